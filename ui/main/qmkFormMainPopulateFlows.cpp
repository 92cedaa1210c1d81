// The flow of a panel in its other forms: the fluid velocity it gives in the pipe, the entry and
// exit velocities and flows of a gas in the results, and the flow-rate calculator of Find
// Pressure and Find Length, which turns a velocity into a flow.
#include "ui/main/qmkFormMain.h"

#include "foundation/qmkUnitLists.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "model/qmkCalculations.h"
#include "ui/main/qmkFormMainPopulateShared.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <numbers>

using namespace qmk::ui::populate;

namespace {

// Fills a calculation panel's velocity and flow labels from its TCalculation, and turns a velocity
// typed into the flow-rate calculator back into a flow. PopulateFormFluidVelocities is the entry
// point. It computes the pipe velocity, writes it to the calculator edit in edit mode or to the
// entry and exit labels in results mode, and then calls the velocity-row, flow-row and calculator
// populators in that order. The calculator result is stored in the calculation's
// FlowRateCalculatorValue, so it is kept even on panels that show no calculator. Most writes run
// inside Guarded with a message naming the method. The constant is passed as the reference
// atmosphere to both gas calls in FluidVelocity.
constexpr double ReferenceAtmosphere_bar_a = 1.01325;

// Only these two kinds have the flow-rate calculator; other kinds skip its edit and labels.
bool HasFlowCalculator(TEnumCalculations Kind) {
    return Kind == CalculationFindPressure || Kind == CalculationFindLength;
}

// The velocity in the pipe, m/s, of the flow the panel holds.
double FluidVelocity(const TCalculation& c) {
    // A liquid's velocity comes straight from its uncompressed volume flow, with no density
    // correction.
    const double diameter = c.Pipe.InnerDiameter_m;
    if (!c.Fluid.FluidIsGas) {
        return CalcVelocityFromFlow(c.UncompressedFlow_m3s, diameter, 1.0);
    }
    const TFluid& fluid = c.Fluid;
    // For a gas, the compressibility factor at the panel's pressure feeds the density at that
    // pressure, so the mass flow can be turned into the actual volume flowing in the pipe.
    const double z = CalcZCompressibilityFactor(
        c.ZCompressibilityModel, c.Pressure_bar_g, fluid.degrees_K, fluid.density_kgs_m3,
        fluid.pressure_bar_g, ReferenceAtmosphere_bar_a, fluid.degrees_K, c.ZCompressibilityFactor);
    const double density = CalcGasDensityAtPressure(fluid.density_kgs_m3, fluid.pressure_bar_g,
                                                    ReferenceAtmosphere_bar_a, fluid.degrees_K, z,
                                                    c.Pressure_bar_g, c.AtmosphericPressure_bar_a);
    // A zero density gives zero flow instead of a division by zero.
    const double flow = density != 0 ? c.Flow_kg_sec / density : 0;
    // Circle area from the inner diameter: 0.1 m gives pi*0.01/4 ≈ 0.007854 m², so 0.01 m³/s flows
    // at about 1.27 m/s.
    const double area = std::numbers::pi * diameter * diameter / 4;
    // A pipe without a diameter carries no velocity, as for a liquid.
    return area > 0 ? flow / area : 0;
}

// The flow of the panel's flow type, in its unit, from a velocity at the start of the pipe.
double FlowFromVelocity(const TCalculation& c, double Velocity_ms) {
    const TFluid& fluid = c.Fluid;
    const TGasFlowTemperaturePressureModel model = c.GasFlowTemperaturePressureModel;
    const double patm = c.AtmosphericPressure_bar_a;
    // Volume flow in m³/s from the velocity and the inner diameter.
    const double volume = CalcFlowFromVelocity(Velocity_ms, c.Pipe.InnerDiameter_m, 1.0);
    // A gas is weighed with its entry density at the panel pressure, and a liquid with the fluid's
    // own density and pressure.
    const double mass =
        fluid.FluidIsGas ? ConvertFlow(unt_m3_sec, unt_kg_sec, model, volume, c.EntryDensity_kgs_m3,
                                       c.Pressure_bar_g, fluid.degrees_K, patm)
                         : ConvertFlow(unt_m3_sec, unt_kg_sec, model, volume, fluid.density_kgs_m3,
                                       fluid.pressure_bar_g, fluid.degrees_K, patm);
    // Standard flow is derived from the mass using the fluid's stored density, pressure and
    // temperature.
    const double standard = ConvertFlow(unt_kg_sec, unt_SCMH, model, mass, fluid.density_kgs_m3,
                                        fluid.pressure_bar_g, fluid.degrees_K, patm);
    // Entry volume flow is recovered from the mass through the entry density, and is zero when
    // that density is zero.
    const double entryVolume = c.EntryDensity_kgs_m3 != 0 ? mass / c.EntryDensity_kgs_m3 : 0;
    // Only the value for the panel's chosen flow type is returned, converted into that type's
    // unit.
    switch (c.FlowRateType) {
    case VolumeFlow:
        return ConvertValue(unt_m3_sec, c.VolumeFlowUnit, entryVolume);
    case MassFlow:
        return ConvertValue(unt_kg_sec, c.MassFlowUnit, mass);
    case GasFlow:
        return ConvertFlow(unt_SCMH, c.GasFlowUnit, model, standard, c.EntryDensity_kgs_m3,
                           c.Pressure_bar_g, c.Temperature_k, patm);
    }
    // Reached only when FlowRateType matches none of the three cases.
    return 0;
}

} // namespace

void TFormMain::PopulateFormFluidVelocities(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormFluidVelocitiesAndFlows - failed to set value", [&] {
        // A flow edit at zero or below yields zero velocity without running the gas calculations.
        const double velocity = GetFlowEditValue(Kind) > 0 ? FluidVelocity(*c) : 0;
        if (Mode == CalculationModeEdit && HasFlowCalculator(Kind)) {
            const QComboBox* units = GetFlowCalculatorVelocityUnitsComboBox(Kind);
            std::string text;
            // With no velocity unit selected, the edit is cleared rather than showing an
            // unconverted m/s value.
            if (units != nullptr && units->currentIndex() >= 0) {
                text = RemoveTrailingZeros(FormatFixedDecimals(
                    GetDecimals(CalculationModeEdit, DecimalsVelocity),
                    ConvertValue(unt_m_Sec, GetComboBoxUnitValue(units, UnitOfVelocity),
                                 velocity)));
            }
            if (QLineEdit* edit = GetFlowCalculatorVelocityEdit(Kind)) {
                edit->setText(QString::fromStdString(text));
            }
        }
        if (Mode == CalculationModeResults) {
            std::string entry;
            std::string exit;
            // Liquids leave the entry and exit velocity labels empty.
            if (c->Fluid.FluidIsGas) {
                entry = c->GetGasEntryVelocityValue(CalculationModeResults, false);
                exit = c->GetGasExitVelocityValue(CalculationModeResults, false);
            }
            SetText(*this, Kind, IdLabelResultsEntryVelocityValue, entry);
            SetText(*this, Kind, IdLabelResultsExitVelocityValue, exit);
        }
        // The calculator value is recomputed from the flow edit (UseFlowEditValue true), so the
        // calculator follows the flow entered on the panel.
        PopulateFormResultsFluidVelocity(Kind);
        PopulateFormResultsFlows(Kind);
        PopulateFormFlowRateCalculatorFlowRateValue(Kind, true, false);
    });
}

// Chooses the velocity row's title and value. A liquid shows its one velocity, an expanded gas row
// shows only a title, and a collapsed gas row shows the exit velocity.
void TFormMain::PopulateFormResultsFluidVelocity(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    std::string title;
    std::string value;
    if (!c->Fluid.FluidIsGas) {
        title = Translate("Fluid Velocity");
        value = c->GetLiquidVelocityString(CalculationModeResults, false);
    } else if (IsResultsRowExpanded(Kind, ResultsRowFluidVelocity)) {
        title = Translate("Velocity"); // the entry and exit lines show the values
    } else {
        title = Translate("Exit Velocity");
        value = c->GetGasExitVelocityValue(CalculationModeResults, false);
    }
    SetText(*this, Kind, IdLabelResultsFluidVelocityTitle, title);
    SetText(*this, Kind, IdLabelResultsFluidVelocityValue, value);
}

namespace {

// The flow result row's labels, by kind (Find Pressure names some of them its own way).
struct TFlowRowNames {
    TPanelControlId Title;
    // Value shown beside the row title while the row is collapsed.
    TPanelControlId TitleValue;
    TPanelControlId Entry;
    TPanelControlId Exit;
};

// Find Pressure has its own control ids for the same four labels; every other kind uses the second
// set.
TFlowRowNames FlowRowNames(TEnumCalculations Kind) {
    if (Kind == CalculationFindPressure) {
        return {IdLabelResultsExitFlowExpander, IdLabelResultsExitCompressedFlowValueExpander,
                IdLabelResultsEntryCompressedFlowValue, IdLabelResultsExitCompressedFlowValue};
    }
    return {IdLabelResultsExitFlowExpanderTitle, IdLabelResultsExitFlowExpanderValue,
            IdLabelResultsEntryFlowCompressedValue, IdLabelResultsExitFlowCompressedValue};
}

} // namespace

// Fills the entry, exit, mass and standard flow rows, then sets the title of the collapsible
// exit-flow row.
void TFormMain::PopulateFormResultsFlows(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr || Kind == CalculationFindFlow) {
        return;
    }
    // The flow is an input on these panels: its input units.
    const auto flow = [c](TFlowType Type) {
        return c->GetFlowRateValueForAFlowRateTypeAndUnit(
            CalculationModeResults, Type, c->GetFlowUnitForAFlowRateType(Type, false), false);
    };
    const TFlowRowNames names = FlowRowNames(Kind);
    // Declared outside the guard so the title row can reuse it; it stays empty if the exit-flow
    // call fails.
    std::string exit;
    // A flow that cannot be converted (a fluid state no fluid can have, from a file) is told and
    // the rows keep what they showed.
    Guarded(*c, "PopulateFormResultsFlows - failed to set value", [&] {
        exit = c->GetExitFlowValueForFlowRateType(CalculationModeResults, VolumeFlow, false);
        SetText(*this, Kind, names.Entry, flow(VolumeFlow));
        SetText(*this, Kind, names.Exit, exit);
        SetText(*this, Kind, IdLabelResultsMassFlowValue, flow(MassFlow));
        SetText(*this, Kind, IdLabelResultsStandardFlowValue, flow(GasFlow));
    });

    const bool gas = c->Fluid.FluidIsGas;
    // Only a gas row can be expanded. When it is, the title reads Flow and the value and type
    // caption are hidden, because the entry and exit rows carry them.
    const bool expanded = gas && IsResultsRowExpanded(Kind, ResultsRowExitFlow);
    std::string title;
    if (gas) {
        title = expanded ? Translate("Flow") : Translate("Exit Flow");
    }
    // A liquid gets an empty title.
    SetText(*this, Kind, names.Title, title);
    SetText(*this, Kind, names.TitleValue, expanded ? std::string() : exit);
    if (QWidget* caption = PanelControl(Kind, IdLabelResultsExitFlowTypeExpander)) {
        caption->setVisible(!expanded);
    }
}

// Unit symbols follow the same collapse rule as PopulateFormResultsFlows: the collapsed exit-flow
// row shows the volume unit and the expanded one shows none, so the two methods must change
// together.
void TFormMain::PopulateFormResultsFlowUnits(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr || Kind == CalculationFindFlow) {
        return;
    }
    const auto symbol = [c](TFlowType Type) {
        return GetUnitSymbol(c->GetFlowUnitForAFlowRateType(Type, false));
    };
    SetText(*this, Kind, IdLabelResultsExitFlowExpanderUnits,
            IsResultsRowExpanded(Kind, ResultsRowExitFlow) ? std::string() : symbol(VolumeFlow));
    SetText(*this, Kind, IdLabelResultsEntryCompressedFlowUnits, symbol(VolumeFlow));
    SetText(*this, Kind, IdLabelResultsExitCompressedFlowUnits, symbol(VolumeFlow));
    SetText(*this, Kind, IdLabelResultsMassFlowUnits, symbol(MassFlow));
    SetText(*this, Kind, IdLabelResultsStandardFlowUnits, symbol(GasFlow));
}

// Sets FlowRateCalculatorValue from one of three sources, in order of priority: the flow edit,
// zero, or the calculator's typed velocity turned into the panel's flow type. On panels that have
// a calculator, it then shows the value with its unit.
void TFormMain::PopulateFormFlowRateCalculatorFlowRateValue(TEnumCalculations Kind,
                                                            bool UseFlowEditValue,
                                                            bool ClearFlowValue) {
    TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormFlowRateCalculatorFlowRateValue - failed to set value", [&] {
        if (UseFlowEditValue) {
            c->FlowRateCalculatorValue = GetFlowEditValue(Kind);
        } else if (ClearFlowValue) {
            c->FlowRateCalculatorValue = 0;
        } else {
            double velocity = 0;
            QLineEdit* edit = GetFlowCalculatorVelocityEdit(Kind);
            const QComboBox* units = GetFlowCalculatorVelocityUnitsComboBox(Kind);
            if (edit != nullptr && units != nullptr) {
                const TAttributeInputRule& rule = AttributeInputRules[AttributeFluidVelocity];
                bool ok = false;
                // The typed velocity is read in the combo's unit and converted to m/s, and the
                // velocity input rule decides whether a negative value is accepted.
                GetEditConvertedValue(edit, GetComboBoxUnitValue(units, UnitOfVelocity), unt_m_Sec,
                                      ok, velocity,
                                      GetDecimals(CalculationModeEdit, DecimalsVelocity), false,
                                      rule.NegativeAccepted, true);
                // An unreadable or rejected velocity counts as zero, which gives a zero flow.
                if (!ok) {
                    velocity = 0;
                }
            }
            c->FlowRateCalculatorValue = FlowFromVelocity(*c, velocity);
        }
        if (!HasFlowCalculator(Kind)) {
            return; // the value is kept for the flow the panel takes; nothing to show
        }
        std::string text;
        // FlowRateType is used as an index into this array, so the array's order must follow the
        // enum's order.
        const TUnit units[] = {c->VolumeFlowUnit, c->MassFlowUnit, c->GasFlowUnit};
        // A flow type beyond the array leaves the value text empty instead of reading out of
        // bounds.
        if (static_cast<unsigned>(c->FlowRateType) < std::size(units)) {
            text = RemoveTrailingZeros(
                       FormatFixedDecimals(GetDecimals(CalculationModeEdit, DecimalsFlowRate),
                                           c->FlowRateCalculatorValue)) +
                   " " + GetUnitSymbol(units[c->FlowRateType]);
        }
        QLabel* flowTitle = Label(*this, Kind, IdLabelFlowCalculatorFlowTitle);
        SetText(flowTitle, Translate("Flow") + " =");
        if (QLabel* pressureTitle = Label(*this, Kind, IdLabelFlowCalculatorPressureTitle);
            pressureTitle != nullptr && flowTitle != nullptr) {
            // The pressure title takes the flow title's preferred width, keeping both titles the
            // same width.
            pressureTitle->setFixedWidth(flowTitle->sizeHint().width());
        }
        SetText(*this, Kind, IdLabelFlowCalculatorFlowValue, text);
        // The entry pressure is shown next to the flow, in edit-mode format.
        SetText(*this, Kind, IdLabelFlowCalculatorPressureValue,
                c->GetEntryPressureValue(CalculationModeEdit, true));
        // A gas reads Entry Velocity, since FlowFromVelocity treats the typed velocity as the one
        // at the start of the pipe.
        SetText(*this, Kind, IdLabelVelocity,
                c->Fluid.FluidIsGas ? Translate("Entry Velocity") : Translate("Velocity"));
    });
}
