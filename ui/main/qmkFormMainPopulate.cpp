// Filling the input side of a panel from its calculation, and the members of one field or group
// of fields that the input side and the results side share: in edit mode a member writes the
// panel's input edit or caption (edit-mode text, trailing zeros removed), in results mode the
// value label of the field's result row (results text as it stands).
#include "ui/main/qmkFormMain.h"

#include "foundation/qmkUiTables.h"
#include "foundation/qmkUnitLists.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "ui/main/qmkFormMainPopulateShared.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace qmk::ui::populate;

namespace {

constexpr int FluidLabelMaxLength = 30;

// An input edit: left as it is when the user emptied it and the update is not forced. A value
// that cannot be shown empties it, never leaving the value of the calculation before in it.
template <class TText> void WriteEdit(QLineEdit* Edit, bool ForceUpdate, TText&& Text) {
    if (Edit == nullptr || (!ForceUpdate && Edit->text().isEmpty())) {
        return;
    }
    std::string text;
    try {
        text = RemoveTrailingZeros(Text());
    } catch (...) {
        Edit->clear();
        throw;
    }
    Edit->setText(QString::fromStdString(text));
}

// A value of 0 leaves the edit empty, asking for a value.
void PromptForZero(QLineEdit* Edit) {
    if (Edit != nullptr && Edit->text() == QStringLiteral("0")) {
        SetEditTextAndPrompt(Edit, "?", "");
    }
}

bool IsEdit(TEnumCalculationMode Mode) {
    return Mode == CalculationModeEdit;
}

} // namespace

void TFormMain::PopulateFormCalculationInputs(TEnumCalculations Kind, bool ForceUpdate) {
    TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr) {
        return;
    }
    SetComboBoxChangeEvents(Kind, CalculationModeEdit, false);
    const TScopeExit attachAgain{
        [this, Kind] { SetComboBoxChangeEvents(Kind, CalculationModeEdit, true); }};
    FillComboBoxPressureLossUnits(Kind);
    PopulateFormComboBoxUnitsSystem(Kind);
    FillComboBoxFlowUnits(Kind);
    SetClearEditButtonsVisible();

    bool zSuccess = true;
    bool densitySuccess = true;
    std::string message;
    calculation->SetCompressibilityAndDensityAtStartOfPipeAsNeeded(message, zSuccess,
                                                                   densitySuccess);
    if (!zSuccess || !densitySuccess) {
        // The custom Z or the start pressure was replaced: a stored input changed.
        calculation->MarkChanged();
    }
    ShowCompressibilityAndDensityCalcErrorsAsNeeded(Kind, zSuccess, message, densitySuccess);

    const TEnumCalculationMode edit = CalculationModeEdit;
    PopulateFormMaterialAndPipeSize(Kind, edit);
    PopulateFormInternalRoughnessValue(Kind, edit, ForceUpdate);
    PopulateFormInternalDiameterValue(Kind, edit, ForceUpdate);
    PopulateFormLengthValue(Kind, edit, ForceUpdate);
    PopulateFormPipeFittings(Kind);
    PopulateFormElevationChangeValue(Kind, edit, ForceUpdate);
    PopulateFormElevationChangeType(Kind);
    PopulateFormFlowRateType(Kind, edit);
    PopulateFormFlowRateValue(Kind, edit, ForceUpdate);
    PopulateFormFlowRateUnit(Kind, edit);
    PopulateFormPressureLossValue(Kind, ForceUpdate);
    PopulateFormPressureLossUnit(Kind);
    PopulateFormVelocityUnit(Kind, edit);
    PopulateFormFluidVelocities(Kind, edit);
    PopulateFormInternalRoughnessUnit(Kind, edit);
    PopulateFormInternalDiameterUnit(Kind, edit);
    PopulateFormLengthUnit(Kind, edit);
    PopulateFormElevationChangeUnit(Kind, edit);
    PopulateFormFluidProperties(Kind, edit, true);
}

// ---- The value family ----

void TFormMain::PopulateFormInternalRoughnessValue(TEnumCalculations Kind,
                                                   TEnumCalculationMode Mode, bool ForceUpdate) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormInternalRoughnessValue - failed to set value", [&] {
        if (IsEdit(Mode)) {
            WriteEdit(gPanels[Kind].InternalRoughnessEdit, ForceUpdate,
                      [c] { return c->GetInternalRoughnessValue(CalculationModeEdit, false); });
        } else {
            SetText(*this, Kind, IdLabelResultsInternalRoughnessValue,
                    c->GetInternalRoughnessValue(CalculationModeResults, false));
        }
    });
}

void TFormMain::PopulateFormInternalDiameterValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                                  bool ForceUpdate) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormInternalDiameterValue - failed to set value", [&] {
        if (Kind == CalculationFindDiameter) {
            // The diameter is the answer here, in its result unit.
            SetText(*this, Kind, IdLabelResultsDiameterValue,
                    c->GetInternalDiameterValue(CalculationModeResults, true, false));
        } else if (IsEdit(Mode)) {
            WriteEdit(gPanels[Kind].InternalDiameterEdit, ForceUpdate, [c] {
                return c->GetInternalDiameterValue(CalculationModeEdit, false, false);
            });
        } else {
            SetText(*this, Kind, IdLabelResultsInternalDiameterValue,
                    c->GetInternalDiameterValue(CalculationModeResults, false, false));
        }
    });
}

void TFormMain::PopulateFormLengthValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                        bool ForceUpdate) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormLengthValue - failed to set value", [&] {
        if (IsEdit(Mode)) {
            WriteEdit(gPanels[Kind].LengthEdit, ForceUpdate,
                      [c] { return c->GetLengthValue(CalculationModeEdit, false, false); });
        } else {
            SetText(
                *this, Kind, IdLabelResultsLengthValue,
                c->GetLengthValue(CalculationModeResults, Kind == CalculationFindLength, false));
        }
    });
}

void TFormMain::PopulateFormElevationChangeValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                                 bool ForceUpdate) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormElevationChangeValue - failed to set value", [&] {
        if (IsEdit(Mode)) {
            // The size only: rise or fall is the box beside it.
            WriteEdit(gPanels[Kind].ElevationChangeEdit, ForceUpdate,
                      [c] { return c->GetElevationChangeValueAbs(CalculationModeEdit, false); });
        } else {
            SetText(*this, Kind, IdLabelResultsElevationChangeValue,
                    c->GetElevationChangeValue(CalculationModeResults, false));
        }
    });
}

void TFormMain::PopulateFormFlowRateValue(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                          bool ForceUpdate) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    QLineEdit* edit = gPanels[Kind].FlowEdit;
    if (IsEdit(Mode) && edit != nullptr && !ForceUpdate && edit->text().isEmpty() &&
        Kind != CalculationFindLength) {
        PopulateFormFluidVelocities(Kind, Mode);
        return;
    }
    Guarded(*c, "PopulateFormFlowRateValue - failed to set value", [&] {
        const auto flowText = [c](TFlowType Type, TUnit Unit) {
            return c->GetFlowRateValueForAFlowRateTypeAndUnit(CalculationModeResults, Type, Unit,
                                                              false);
        };
        if (IsEdit(Mode)) {
            if (edit != nullptr) {
                WriteEdit(edit, ForceUpdate,
                          [c] { return c->GetFlowRateValue(CalculationModeEdit, false); });
                PromptForZero(edit);
            }
        } else if (Kind == CalculationFindFlow) {
            SetText(*this, Kind, IdLabelResultsVolumeFlowValue,
                    flowText(VolumeFlow, c->ResultsFlowUnit));
            SetText(*this, Kind, IdLabelResultsMassFlowValue,
                    flowText(MassFlow, c->ResultsMassFlowUnit));
            if (c->Fluid.FluidIsGas) {
                SetText(*this, Kind, IdLabelResultsFlowEntryCompressedValue,
                        flowText(VolumeFlow, c->ResultsFlowUnit));
                SetText(*this, Kind, IdLabelResultsFlowExitCompressedValue,
                        c->GetExitFlowValueForAFlowRateTypeAndUnit(
                            CalculationModeResults, VolumeFlow, c->ResultsFlowUnit, false));
                SetText(*this, Kind, IdLabelResultsStandardFlowValue,
                        flowText(GasFlow, c->ResultsGasFlowUnit));
            }
        } else {
            TPanelControlId values[] = {IdLabelResultsFlow1Value, IdLabelResultsFlow2Value,
                                        IdLabelResultsFlow3Value};
            for (TPanelControlId value : values) {
                SetText(*this, Kind, value, {});
            }
            const std::span<const TFlowType> order =
                FlowTypeDisplayOrder(c->Fluid.FluidIsGas, c->FlowRateType);
            for (std::size_t i = 0; i < order.size() && i < std::size(values); ++i) {
                SetText(*this, Kind, values[i],
                        flowText(order[i], c->GetFlowUnitForAFlowRateType(order[i], false)));
            }
        }
    });
    PopulateFormFluidVelocities(Kind, Mode);
}

void TFormMain::PopulateFormPressureLossValue(TEnumCalculations Kind, bool ForceUpdate) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormPressureLossValue - failed to set value", [&] {
        if (Kind == CalculationFindPressure) {
            SetText(*this, Kind, IdLabelResultsTotalPressureDropValue,
                    c->GetPressureDropValue(CalculationModeResults, true, false));
            return;
        }
        QLineEdit* edit = gPanels[Kind].PressureLossEdit;
        WriteEdit(edit, ForceUpdate,
                  [c] { return c->GetPressureLossValue(CalculationModeEdit, false); });
        PromptForZero(edit);
        SetText(*this, Kind, IdLabelResultsPressureLossValue,
                c->GetPressureLossValue(CalculationModeResults, false));
    });
}

void TFormMain::PopulateFormPressureValue(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormPressureValue - failed to set value", [&] {
        if (IsEdit(Mode)) {
            WriteEdit(gPanels[Kind].PressureEdit, true,
                      [c] { return c->GetEntryPressureValue(CalculationModeEdit, false); });
        } else {
            const std::string entry = c->GetEntryPressureValue(CalculationModeResults, false);
            const std::string exit = c->GetExitPressureValue(CalculationModeResults, false);
            SetText(*this, Kind, IdLabelResultsDefinedFluidPressureValue, entry);
            SetText(*this, Kind, IdLabelResultsEntryPressureValue, entry);
            SetText(*this, Kind, IdLabelResultsExitPressureValue, exit);
            SetText(*this, Kind, IdLabelResultsPressureValue, exit);
        }
        PopulateFormResultsFluidPressure(Kind);
    });
}

void TFormMain::PopulateFormResultsFluidPressure(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    std::string title;
    std::string value;
    if (c->Fluid.FluidIsGas) {
        if (IsResultsRowExpanded(Kind, ResultsRowExitPressure)) {
            title = Translate("Pressure");
        } else {
            title = Translate("Exit Pressure");
            value = c->GetExitPressureValue(CalculationModeResults, false);
        }
    }
    SetText(*this, Kind, IdLabelResultsFluidPressureTitle, title);
    SetText(*this, Kind, IdLabelResultsPressureValue, value);
}

// ---- The fluid group ----

void TFormMain::PopulateFormFluidProperties(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                            bool IncludePressureValue) {
    PopulateFormFluidValue(Kind, Mode);
    PopulateFormAtmosphereValue(Kind);
    PopulateFormMethodOfCalculation(Kind, Mode);
    PopulateFormPipelineEfficiency(Kind);
    PopulateFormModelOfCompressibility(Kind, Mode);
    PopulateFormZCompressibilityFactor(Kind, Mode, false);
    if (IncludePressureValue) {
        PopulateFormPressureValue(Kind, Mode);
    }
    PopulateFormViscosityValueAndUnit(Kind, Mode);
    PopulateFormDensityValueAndUnit(Kind, Mode, false);
    PopulateFormPressureUnit(Kind, Mode);
    PopulateFormAtmosphereUnit(Kind);
}

void TFormMain::PopulateFormFluidValue(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormFluidValue - failed to set value", [&] {
        if (IsEdit(Mode)) {
            PositionCalculationInputRows(Kind, c->Fluid.FluidIsGas);
            QLabel* temperature = Label(*this, Kind, IdLabelFluidHeaderTemperature);
            QLabel* fluid = Label(*this, Kind, IdLabelFluidValue);
            SetText(temperature, {});
            SetText(fluid, c->GetFluidString(CalculationModeEdit, true, true));
            if (fluid != nullptr && fluid->text().size() > FluidLabelMaxLength) {
                // A long name alone, its temperature under it.
                SetText(fluid, c->GetFluidString(CalculationModeEdit, false, false));
                SetText(temperature,
                        "(" + c->GetFluidTemperatureValue(CalculationModeEdit, true) + ")");
            }
            // The read-only edit under the label holds the name too: screen readers read it.
            if (QLineEdit* edit = gPanels[Kind].FluidEdit; edit != nullptr && fluid != nullptr) {
                edit->setText(fluid->text());
            }
        } else {
            SetText(*this, Kind, IdLabelResultsFluidValue,
                    c->GetFluidString(CalculationModeResults, false, false));
            SetText(*this, Kind, IdLabelResultsFluidTemperatureValue,
                    ConvertValueToString(unt_degrees_K, c->TemperatureUnit,
                                         GetDecimals(CalculationModeResults, DecimalsTemperature),
                                         c->Temperature_k));
            const std::string symbol = GetUnitSymbol(c->TemperatureUnit);
            SetText(*this, Kind, IdLabelResultsFluidTemperatureUnits, symbol);
            std::string title = Translate("Fluid");
            if (!IsResultsRowExpanded(Kind, ResultsRowFluid)) {
                title += " (" +
                         RemoveTrailingZeros(ConvertValueToString(unt_degrees_K, c->TemperatureUnit,
                                                                  2, c->Temperature_k)) +
                         symbol + ")";
            }
            SetText(*this, Kind, IdLabelResultsFluidTitle, title);
        }
        c->PreviousFluidIsGas = c->Fluid.FluidIsGas;
    });
}

void TFormMain::PopulateFormAtmosphereValue(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormAtmosphereValue - failed to set value", [&] {
        SetText(*this, Kind, IdLabelResultsAtmosphericPressureValue,
                c->GetAtmosphericPressureValue(CalculationModeResults, false));
    });
}

void TFormMain::PopulateFormAtmosphereUnit(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormAtmosphereUnit - failed to set value", [&] {
        SetText(*this, Kind, IdLabelResultsAtmosphericPressureUnits,
                GetPressureUnitName(c->AtmosphericPressureUnit));
    });
}

void TFormMain::PopulateFormMethodOfCalculation(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    if (IsEdit(Mode)) {
        SetText(gPanels[Kind].EquationLabel, c->GetMethodOfCalculationString(true));
    } else {
        SetText(*this, Kind, IdLabelResultsMethodOfCalculationValue,
                c->GetMethodOfCalculationString(false));
    }
}

void TFormMain::PopulateFormPipelineEfficiency(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    SetText(*this, Kind, IdLabelResultsPipelineEfficiencyTitle,
            c->GetPipelineEfficiencyTitleString());
    SetText(*this, Kind, IdLabelResultsPipelineEfficiencyValue,
            RemoveTrailingZeros(c->GetPipelineEfficiencyString(CalculationModeResults)));
}

void TFormMain::PopulateFormModelOfCompressibility(TEnumCalculations Kind,
                                                   TEnumCalculationMode Mode) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr || IsEdit(Mode)) {
        return;
    }
    const auto model = static_cast<std::size_t>(c->ZCompressibilityModel);
    SetText(*this, Kind, IdLabelResultsModelOfCompressibilityValue,
            model < ZCompressibilityModelNames.size() ? ZCompressibilityModelNames[model] : "");
}

void TFormMain::PopulateFormZCompressibilityFactor(TEnumCalculations Kind,
                                                   TEnumCalculationMode Mode, bool Highlight) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormZCompressibilityFactor - failed to set value", [&] {
        if (IsEdit(Mode)) {
            SetText(*this, Kind, IdLabelDesktopZCompressionFactor,
                    "Z = " + RemoveTrailingZeros(
                                 c->GetZCompressibilityFactorString(CalculationModeEdit)));
        } else {
            SetText(
                *this, Kind, IdLabelResultsZValue,
                RemoveTrailingZeros(c->GetZCompressibilityFactorString(CalculationModeResults)));
        }
        HighlightInputZCompressibility(Kind, Highlight);
    });
}

void TFormMain::PopulateFormViscosityValueAndUnit(TEnumCalculations Kind,
                                                  TEnumCalculationMode Mode) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormViscosityValueAndUnit - failed to set value", [&] {
        const std::string unit = GetViscosityUnitName(c->ViscosityUnit);
        if (IsEdit(Mode)) {
            SetText(*this, Kind, IdLabelViscosityValue,
                    RemoveTrailingZeros(c->GetViscosityValue(CalculationModeEdit, false)));
            SetText(*this, Kind, IdLabelViscosityUnit, unit);
        } else {
            SetText(*this, Kind, IdLabelResultsFluidViscosityValue,
                    c->GetViscosityValue(CalculationModeResults, false));
            SetText(*this, Kind, IdLabelResultsFluidViscosityUnits, unit);
        }
    });
}

void TFormMain::PopulateFormDensityValueAndUnit(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                                bool Highlight) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormDensityValueAndUnit - failed to set value", [&] {
        const std::string unit = GetUnitSymbol(c->DensityUnit);
        if (IsEdit(Mode)) {
            SetText(*this, Kind, IdLabelDensityValue,
                    RemoveTrailingZeros(c->GetEntryDensityValue(CalculationModeEdit, false)));
            SetText(*this, Kind, IdLabelDensityUnit, unit);
        } else {
            SetText(*this, Kind, IdLabelResultsFluidDensityValue,
                    c->GetFluidDensityValue(CalculationModeResults, false));
            SetText(*this, Kind, IdLabelResultsFluidDensityUnits, unit);
        }
        HighlightInputDensity(Kind, Highlight);
    });
}

// ---- Pipe, fittings and the selectors ----

void TFormMain::PopulateFormMaterialAndPipeSize(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    std::string material = Translate("No Material");
    std::string schedule;
    if (!c->Pipe.Material.empty()) {
        material = c->Pipe.Material;
        schedule = c->Pipe.ScheduleClass;
    }
    if (IsEdit(Mode)) {
        SetText(*this, Kind, IdLabelHeaderSelectedMaterial, material);
        SetText(*this, Kind, IdLabelHeaderSelectedPipe, schedule);
        return;
    }
    // A collapsed row shows the schedule beside the material.
    const std::string text =
        IsResultsRowExpanded(Kind, ResultsRowMaterial) ? material : material + " " + schedule;
    SetText(*this, Kind, IdLabelResultsMaterialValue, text);
    SetText(*this, Kind, IdLabelResultsScheduleValue, schedule);
}

void TFormMain::PopulateFormPipeFittings(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    const int count = c->Pipe.FittingSet.FittingCount() == 0 ? 0 : c->Pipe.GetTotalFittingCount();
    SetText(*this, Kind, IdLabelPipeFittings,
            count > 0 ? "(" + Translate("Fittings") + ": " + std::to_string(count) + ")"
                      : "(" + Translate("No Fittings") + ")");
}

void TFormMain::PopulateFormElevationChangeType(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    QComboBox* box = IsKind(Kind) ? gPanels[Kind].ElevationChangeType : nullptr;
    if (c == nullptr || box == nullptr) {
        return;
    }
    // A selection by the program, never a change by the user.
    SetComboBoxItemIndexSilently(box, static_cast<int>(c->ElevationChangeType));
    if (QLabel* caption = gPanels[Kind].ElevationChangeTypeLabel) {
        caption->setText(box->currentText());
    }
}

void TFormMain::PopulateFormFlowRateType(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    FillComboBoxFlowRateType(Kind);
    // Also in results mode, while the input side's handlers are attached.
    SetComboBoxItemIndexSilently(gPanels[Kind].FlowRateType, static_cast<int>(c->FlowRateType));
    SetFlowRateTypeLabels(Kind, Mode);
}

void TFormMain::SetFlowRateTypeLabels(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr || Kind == CalculationFindFlow) {
        return;
    }
    const bool gas = c->Fluid.FluidIsGas;
    if (IsEdit(Mode)) {
        SetText(*this, Kind, IdLabelFlowRateType,
                "(" + Translate(FlowRateTypeCaption(gas, c->FlowRateType)) + ")");
        if (QLabel* caption = Label(*this, Kind, IdLabelComboBoxFlowRateType)) {
            const QComboBox* box = gPanels[Kind].FlowRateType;
            caption->setText(box != nullptr ? box->currentText() : QString());
            caption->setIndent(c->FlowRateType == VolumeFlow ? 3 : 5);
        }
        return;
    }
    const std::span<const TFlowType> order = FlowTypeDisplayOrder(gas, c->FlowRateType);
    TPanelControlId titles[] = {IdLabelResultsFlow1Title, IdLabelResultsFlow2Title,
                                IdLabelResultsFlow3Title};
    for (std::size_t i = 0; i < std::size(titles); ++i) {
        SetText(*this, Kind, titles[i],
                i < order.size() ? Translate(FlowRateTypeTitle(gas, order[i])) : std::string());
    }
}

void TFormMain::ShowCompressibilityAndDensityCalcErrorsAsNeeded(TEnumCalculations Kind,
                                                                bool ZSuccess,
                                                                std::string MsgString,
                                                                bool DensitySuccess) {
    if (ZSuccess && DensitySuccess) {
        return;
    }
    if (MsgString.empty()) {
        MsgString =
            Translate(
                "Cannot calculate the Z compressibility and/or density at the start of the pipe") +
            ".";
    }
    MessageDlg(MsgString, mtInformation, {mbOK}, mbOK, [this, Kind, ZSuccess, DensitySuccess](int) {
        if (!ZSuccess) {
            PopulateFormZCompressibilityFactor(Kind, CalculationModeEdit, false);
            FlashInputZCompressibility();
        }
        if (!DensitySuccess) {
            PopulateFormPressureValue(Kind, CalculationModeEdit);
            HighlightInputPressureValue();
        }
    });
}
