// Filling the results panel of a panel from its calculation: the result-only rows (flow type,
// Reynolds number, factors, losses, the five fitting slots, the gas densities and viscosity,
// the nominal size), then the arrangement of the rows that apply to the fluid and the options.
// The shared members of the input side write their result rows in results mode.
#include "ui/main/qmkFormMain.h"

#include "foundation/qmkUnitLists.h"
#include "resources/qmkFittingSymbols.h"
#include "ui/main/qmkFormMainPopulateShared.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>

#include <algorithm>

using namespace qmk::ui::populate;

namespace {

// Every member in this file that takes a mode gets results mode through this name, so the shared
// input-side members write the results copies of their rows.
constexpr TEnumCalculationMode Results = CalculationModeResults;
// The height ArrangeResultsTransmissionFactorRow gives its row when the row applies; 0 stands for
// a row that is left out.
constexpr int RowHeight = RowLayoutHeight;

// A row that the fluid or the options leave out has no height and is hidden; a row that
// applies is shown with its height and top margin.
void SetRowHeightAndTopMargin(QWidget* Row, int Height, int TopMargin) {
    if (Row == nullptr) {
        return;
    }
    // A height of 0 both flattens the row and, below, hides it, so the column closes up over it;
    // callers pass (0, 0) for a liquid's gas-only rows.
    Row->setFixedHeight(Height);
    if (QLayout* layout = Row->layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setTop(TopMargin);
        layout->setContentsMargins(margins);
    }
    // Visibility follows the height alone: a zero-height row cannot be shown through this helper.
    Row->setVisible(Height > 0);
}

void SetTopMargin(QWidget* Row, int TopMargin) {
    if (Row == nullptr) {
        return;
    }
    // Unlike SetRowHeightAndTopMargin, this leaves the height to the caller and always shows the
    // row, undoing an earlier zero-height hide when the fluid changes back to a gas.
    Row->show();
    if (QLayout* layout = Row->layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setTop(TopMargin);
        layout->setContentsMargins(margins);
    }
}

void SetVisible(QWidget* Control, bool Visible) {
    if (Control != nullptr) {
        Control->setVisible(Visible);
    }
}

// An expander arrow that a row does not need keeps its place, so that the row's texts stay in
// line with those of the other rows.
void SetExpanderVisible(QWidget* Expander, bool Visible) {
    if (Expander != nullptr) {
        QSizePolicy policy = Expander->sizePolicy();
        // Retaining the size when hidden keeps the arrow's column width, so rows without arrows
        // keep their texts at the same x as rows that have them.
        policy.setRetainSizeWhenHidden(true);
        Expander->setSizePolicy(policy);
        Expander->setVisible(Visible);
        // The tab-stop edit that stands for the arrow on the keyboard goes with it.
        for (QLineEdit* tabStop : Expander->parentWidget()->findChildren<QLineEdit*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            // Only direct children of the arrow's parent whose object name ends in TabStop follow
            // the arrow; other edits in the row keep their visibility.
            if (tabStop->objectName().endsWith(QLatin1String("TabStop"))) {
                tabStop->setVisible(Visible);
            }
        }
    }
}

// A detail line shown or left out; the lines close up under the row's summary line.
void SetDetailLineVisible(QWidget* Line, bool Visible) {
    if (Line == nullptr) {
        return;
    }
    Line->setVisible(Visible);
    if (QWidget* lines = Line->parentWidget()) {
        // Resizing the parent to its size hint right after the change moves the remaining lines up
        // at once, instead of leaving a gap where a hidden line was.
        lines->resize(lines->width(), lines->sizeHint().height());
    }
}

} // namespace

void TFormMain::PopulateFormCalculationResults(TEnumCalculations Kind) {
    // A kind without a calculation leaves its results panel as it is, with combo events untouched.
    if (CalculationOf(Kind) == nullptr) {
        return;
    }
    // Combo change events are detached while the panel is filled, so that setting items and
    // indexes runs no change handlers; the scope guard reattaches them on every exit, an exception
    // included.
    SetComboBoxChangeEvents(Kind, Results, false);
    const TScopeExit attachAgain{[this, Kind] { SetComboBoxChangeEvents(Kind, Results, true); }};
    // The pressure-loss unit list is refilled first, while events are detached, so that
    // PopulateFormPressureLossUnit further down selects from the current list.
    FillComboBoxPressureLossUnits(Kind);

    // Members shared with the input side write the results copies of the pipe, length, elevation
    // and flow rate rows.
    PopulateFormMaterialAndPipeSize(Kind, Results);
    PopulateFormInternalRoughnessValue(Kind, Results, true);
    PopulateFormNominalSizeValue(Kind);
    PopulateFormInternalDiameterValue(Kind, Results, true);
    PopulateFormLengthValue(Kind, Results, true);
    PopulateFormElevationChangeValue(Kind, Results, true);
    PopulateFormFlowRateType(Kind, Results);
    PopulateFormFlowRateValue(Kind, Results, true);

    // Values that come only from the solved calculation: flow type, Reynolds number and the two
    // factors.
    PopulateFormFlowTypeValue(Kind);
    PopulateFormReynoldsNumber(Kind);
    PopulateFormFrictionFactor(Kind);
    PopulateFormTransmissionFactor(Kind);

    PopulateFormFluidVelocities(Kind, Results);
    PopulateFormResultsFlows(Kind);

    // Losses in column order: friction, fittings with their slot rows, elevation, then the total
    // and its unit.
    PopulateFormFrictionLoss(Kind);
    PopulateFormFittingsLoss(Kind);
    PopulateFormResultsFittings(Kind);
    PopulateFormElevationLoss(Kind);
    PopulateFormPressureLossValue(Kind, true);
    PopulateFormPressureLossUnit(Kind);

    PopulateFormVelocityUnit(Kind, Results);
    PopulateFormResultsFlowUnits(Kind);
    PopulateFormFlowRateUnit(Kind, Results);
    PopulateFormInternalDiameterUnit(Kind, Results);
    PopulateFormElevationChangeUnit(Kind, Results);
    PopulateFormLengthUnit(Kind, Results);
    PopulateFormNominalSizeUnit(Kind);
    PopulateFormInternalRoughnessUnit(Kind, Results);
    PopulateFormFrictionLossUnit(Kind);
    PopulateFormFittingsLossUnit(Kind);
    PopulateFormElevationLossUnit(Kind);

    // Gas-only values; the arrangement below decides whether their rows are seen.
    PopulateFormCompressedDensityValueAndUnit(Kind);
    PopulateFormCompressedViscosityValueAndUnit(Kind);
    PopulateFormEntryFlowDensityValueAndUnit(Kind);
    PopulateFormExitFlowDensityValueAndUnit(Kind);

    PopulateFormFluidProperties(Kind, Results, true);

    // Arrangement comes after every value is written: these members only show, hide and size rows
    // by the fluid and the options, and write no values.
    ArrangeResultsDefinedPressureRow(Kind);
    ArrangeResultsMethodOfCalculationRows(Kind);
    EmptyPopulateResultsStep();
    ArrangeResultsFluidRows(Kind);
    ArrangeResultsFluidVelocityRow(Kind);
    ArrangeResultsExitPressureRow(Kind);
    ArrangeResultsFlowExpandableRow(Kind);
    ArrangeResultsTransmissionFactorRow(Kind);
    // Of these two only one acts for a given kind: the first only for CalculationFindFlow, the
    // second for every other kind.
    ArrangeFindFlowResultsFlowRows(Kind);
    ArrangeResultsFlowRow(Kind);
}

void TFormMain::PopulateFormCalculation(TEnumCalculations Kind) {
    // The results units are taken from the input units before either side is filled, so both sides
    // show their values in the same units; inputs are written before results.
    UpdateResultsUnitsFromInputUnits(Kind);
    PopulateFormCalculationInputs(Kind, true);
    PopulateFormCalculationResults(Kind);
}

void TFormMain::PopulateFormAllCalculations() {
    // Every kind from 0 up to TEnumCalculationsCount - 1; a kind without a calculation makes each
    // member return early.
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        PopulateFormCalculation(static_cast<TEnumCalculations>(kind));
    }
    // Changed decimals and units fields flash once, after all panels are filled, rather than once
    // per panel.
    FlashUpdatedDecimalsFields();
    FlashUpdatedUnitsFields();
}

// ---- Single-value rows ----

void TFormMain::PopulateFormFlowTypeValue(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        // The flow type is shown as the pipe stores it, with no unit label.
        SetText(*this, Kind, IdLabelResultsFlowTypeValue, c->Pipe.FlowType);
    }
}

void TFormMain::PopulateFormReynoldsNumber(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        SetText(*this, Kind, IdLabelResultsReynoldsNumberValue, c->GetReynoldsNumberValue());
    }
}

void TFormMain::PopulateFormFrictionFactor(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        SetText(*this, Kind, IdLabelResultsFrictionFactorValue, c->GetFrictionFactorValue(Results));
    }
}

void TFormMain::PopulateFormTransmissionFactor(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        SetText(*this, Kind, IdLabelResultsTransmissionFactorValue,
                c->GetTransmissionFactorValue(Results));
    }
}

void TFormMain::PopulateFormFrictionLoss(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        // If the value cannot be produced, the label keeps its earlier text and Guarded shows the
        // message, unless the calculation holds a value outside its physical limits, in which case
        // nothing is shown.
        Guarded(*c, "PopulateFormFrictionLoss - failed to set value", [&] {
            SetText(*this, Kind, IdLabelResultsFrictionLossValue,
                    c->GetFrictionLossValue(Results, true, false));
        });
    }
}

void TFormMain::PopulateFormFrictionLossUnit(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        // The friction, fittings, fittings entry and exit, and elevation loss units all take
        // GetPressureLossUnitString(true), so every loss in the results reads in one unit.
        SetText(*this, Kind, IdLabelResultsFrictionLossUnits, c->GetPressureLossUnitString(true));
    }
}

void TFormMain::PopulateFormElevationLoss(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        Guarded(*c, "PopulateFormElevationLoss - failed to set value", [&] {
            SetText(*this, Kind, IdLabelResultsElevationLossValue,
                    c->GetElevationLossValue(Results, true, false));
        });
    }
}

void TFormMain::PopulateFormElevationLossUnit(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        Guarded(*c, "PopulateFormElevationLossUnit - failed to set value", [&] {
            SetText(*this, Kind, IdLabelResultsElevationLossUnits,
                    c->GetPressureLossUnitString(true));
        });
    }
}

void TFormMain::PopulateFormFittingsLossUnit(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        SetText(*this, Kind, IdLabelResultsFittingLossUnits, c->GetPressureLossUnitString(true));
    }
}

namespace {

// A value and unit row of the results: Value from the calculation, Unit its caption.
template <class TValue, class TUnitText>
void PopulateValueAndUnit(const TFormMain& Form, const TCalculation& Calculation,
                          TEnumCalculations Kind, const char* Message, TPanelControlId ValueLabel,
                          TPanelControlId UnitLabel, TValue&& Value, TUnitText&& Unit) {
    // Both lambdas run inside one guard, value first: if the value throws, the unit label is not
    // written either.
    Guarded(Calculation, Message, [&] {
        SetText(Form, Kind, ValueLabel, Value());
        SetText(Form, Kind, UnitLabel, Unit());
    });
}

} // namespace

void TFormMain::PopulateFormCompressedDensityValueAndUnit(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        // The compressed row takes the entry density, as the entry flow row below does; both use
        // the density unit's symbol.
        PopulateValueAndUnit(
            *this, *c, Kind,
            "PopulateFormCompressedDensityValueAndUnit - failed to set value and unit",
            IdLabelResultsCompressedDensityValue, IdLabelResultsCompressedDensityUnits,
            [c] { return c->GetEntryDensityValue(Results, false); },
            [c] { return GetUnitSymbol(c->DensityUnit); });
    }
}

void TFormMain::PopulateFormEntryFlowDensityValueAndUnit(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        PopulateValueAndUnit(
            *this, *c, Kind,
            "PopulateFormEntryFlowDensityValueAndUnit - failed to set value and unit",
            IdLabelResultsEntryFlowDensityValue, IdLabelResultsEntryFlowDensityUnits,
            [c] { return c->GetEntryDensityValue(Results, false); },
            [c] { return GetUnitSymbol(c->DensityUnit); });
    }
}

void TFormMain::PopulateFormExitFlowDensityValueAndUnit(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        PopulateValueAndUnit(
            *this, *c, Kind,
            "PopulateFormExitFlowDensityValueAndUnit - failed to set value and unit",
            IdLabelResultsExitFlowDensityValue, IdLabelResultsExitFlowDensityUnits,
            [c] { return c->GetExitDensityValue(Results, false); },
            [c] { return GetUnitSymbol(c->DensityUnit); });
    }
}

void TFormMain::PopulateFormCompressedViscosityValueAndUnit(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        // The viscosity unit text comes from GetViscosityUnitName, where the density rows use
        // GetUnitSymbol.
        PopulateValueAndUnit(
            *this, *c, Kind,
            "PopulateFormCompressedViscosityValueAndUnit - failed to set value and unit",
            IdLabelResultsCompressedViscosityValue, IdLabelResultsCompressedViscosityUnits,
            [c] { return c->GetViscosityValue(Results, false); },
            [c] { return std::string(GetViscosityUnitName(c->ViscosityUnit)); });
    }
}

void TFormMain::PopulateFormNominalSizeValue(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    // For Find Diameter this member writes nothing to the nominal size label.
    if (c == nullptr || Kind == CalculationFindDiameter) {
        return;
    }
    Guarded(*c, "PopulateFormNominalSizeValue - failed to set value", [&] {
        SetText(*this, Kind, IdLabelResultsNominalSizeValue, c->GetNominalSizeValue(false));
    });
}

// ---- Fittings ----

void TFormMain::PopulateFormFittingsLoss(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    Guarded(*c, "PopulateFormFittingsLoss - failed to set value", [&] {
        const TCalculationPanel& panel = gPanels[Kind];
        SetText(*this, Kind, IdLabelResultsFittingLossTitle, Translate("Fittings Loss"));
        SetText(*this, Kind, IdLabelResultsFittingLossValue,
                c->GetFittingsLossValue(Results, true, false));
        // The pipe's total fitting count drives both the quantity text and whether the row can
        // expand.
        const int count = c->Pipe.GetTotalFittingCount();
        SetText(panel.FittingsQty, std::to_string(count));
        QWidget* expander = panel.Expanders[ResultsRowFittings];
        // With no fittings the quantity and the arrow are hidden (the arrow keeping its place) and
        // the row is closed with time 0, so an empty list cannot stay open.
        SetVisible(panel.FittingsQty, count > 0);
        SetExpanderVisible(expander, count > 0);
        if (count <= 0) {
            ToggleResultsAttribute(Kind, ResultsRowFittings, true, 0);
        }
    });
}

void TFormMain::PopulateFormResultsFittings(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    // Only an expanded row is repositioned and resized; a closed row just gets its slot texts
    // below.
    if (IsResultsRowExpanded(Kind, ResultsRowFittings)) {
        const TFittingSet& fittings = c->Pipe.FittingSet;
        if (fittings.FittingCount() >= 1) {
            PositionResultsFittingRows(Kind);
            // The number of detail lines comes from the counts of entry and exit fittings through
            // GetFittingsResultRowCount.
            SetExpandableResultsRowHeight(Kind, ResultsRowFittings, true,
                                          GetFittingsResultRowCount(fittings.countEntryFittings(),
                                                                    fittings.countExitFittings()));
        } else {
            // What a click on the expanded row's arrow does: it closes.
            ToggleResultsAttribute(Kind, ResultsRowFittings, true, 0.2);
        }
    }
    // The slots are written whether or not the row is open, so opening it later shows current
    // texts.
    PopulateFormResultsFittingRows(Kind);
}

void TFormMain::PopulateFormResultsFittingRows(TEnumCalculations Kind) {
    // The slot count is read from a default-built panel, so the loop covers ids 1 up to that
    // count, filled or not; PopulateFormResultsFittingRow blanks the unused ones.
    for (int fitting = 1; fitting <= static_cast<int>(TCalculationPanel{}.FittingSlots.size());
         ++fitting) {
        PopulateFormResultsFittingRow(Kind, fitting);
    }
    PopulateFormResultsFittingsTotalKValues(Kind);
    PopulateFormResultsFittingsEntryExitLoss(Kind);
}

void TFormMain::PopulateFormResultsFittingRow(TEnumCalculations Kind, int TheFittingId) {
    const TCalculation* c = CalculationOf(Kind);
    // Ids are 1-based: 0, or any id above the slot count, writes nothing.
    if (c == nullptr || TheFittingId < 1 ||
        TheFittingId > static_cast<int>(gPanels[Kind].FittingSlots.size())) {
        return;
    }
    const TResultFittingSlot& slot = gPanels[Kind].FittingSlots[TheFittingId - 1];
    const TFittingSet& fittings = c->Pipe.FittingSet;
    // A slot past the set's fitting count is blanked: two spaces for the K value, empty size text,
    // and index -1, which SetFittingSymbol draws as a transparent picture.
    if (fittings.FittingCount() < TheFittingId) {
        SetText(slot.KValue, "  ");
        SetText(slot.NomAndQty, {});
        SetFittingSymbol(slot.Symbol, -1, {});
        return;
    }
    const TFitting& fitting = fittings.GetFitting(TheFittingId);
    const std::int32_t quantity = fittings.GetQuantity(TheFittingId);
    const std::string quantityText = "x " + std::to_string(quantity);
    // The size text follows the diameter unit, metric text for a metric unit and imperial
    // otherwise; every space is then removed, e.g. "50 mm" becomes "50mm".
    std::string size =
        IsMetricUnit(c->InternalDiameterUnit) ? fitting.MetricDiameter : fitting.ImperialDiameter;
    std::erase(size, ' ');
    const int decimals = GetDecimals(Results, DecimalsKValue);
    const std::string detail =
        "(" + FormatFixedDecimals(decimals, fitting.KValue) + " " + quantityText + ")";
    // With 2 decimals, a K value of 0.75 and quantity 4, the slot reads "3.00  (0.75 x 4)": the
    // product first, then the single K value and the quantity.
    SetText(slot.KValue, FormatFixedDecimals(decimals, quantity * fitting.KValue) + "  " + detail);
    SetText(slot.NomAndQty, size + " " + quantityText);
    SetFittingSymbol(slot.Symbol, fitting.ImageIndex, fitting.Description);
}

void TFormMain::PopulateFormResultsFittingsTotalKValues(TEnumCalculations Kind) {
    if (const TCalculation* c = CalculationOf(Kind)) {
        // The entry and exit totals come already formatted as strings from the calculation.
        SetText(*this, Kind, IdLabelResultsEntryTotalKValue,
                c->GetFittingAtPositionTotalKValueString(EntryFitting));
        SetText(*this, Kind, IdLabelResultsExitTotalKValue,
                c->GetFittingAtPositionTotalKValueString(ExitFitting));
    }
}

void TFormMain::PopulateFormResultsFittingsEntryExitLoss(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    // A loss that cannot be converted (a head of a fluid without density, from a file) is told
    // as the other losses are, and the rest of the panel is still shown.
    Guarded(*c, "PopulateFormResultsFittingsEntryExitLoss - failed to set value", [&] {
        SetText(*this, Kind, IdLabelResultsFittingsEntryLossValue,
                c->GetFittingAtPositionLossValue(Results, EntryFitting, true, false));
        SetText(*this, Kind, IdLabelResultsFittingsExitLossValue,
                c->GetFittingAtPositionLossValue(Results, ExitFitting, true, false));
    });
    // The unit labels are written outside the guard, so they are set even when a loss value
    // failed.
    const std::string unit = c->GetPressureLossUnitString(true);
    SetText(*this, Kind, IdLabelResultsFittingsEntryLossUnits, unit);
    SetText(*this, Kind, IdLabelResultsFittingsExitLossUnits, unit);
}

void TFormMain::SetFittingSymbol(QLabel* Image, int Index, const std::string& Hint) {
    if (Image == nullptr) {
        return;
    }
    try {
        // A label not yet laid out can report a zero size; a minimum of 1x1 keeps the pixmap and
        // the requested symbol size non-empty.
        const QSize size(std::max(1, Image->width()), std::max(1, Image->height()));
        constexpr qreal ratio = 2.0; // sharp on high-density screens too
        // The picture is drawn at twice the label's size and tagged with ratio 2 below, so it
        // fills the label at its logical size.
        QPixmap picture(size * ratio);
        picture.fill(Qt::transparent);
        // Index -1 keeps the transparent fill as the picture, which is how an empty slot shows
        // nothing.
        if (Index >= 0) {
            const QImage symbol = qmk::resources::FittingSymbolImage(Index, size * ratio);
            if (symbol.isNull()) {
                // An index without a symbol goes to the catch and is reported with its number; the
                // label keeps its former picture and tooltip.
                throw std::runtime_error("no such symbol");
            }
            picture = QPixmap::fromImage(symbol);
        }
        picture.setDevicePixelRatio(ratio);
        Image->setPixmap(picture);
        // The label takes mouse events so that its tooltip, the fitting's description, can appear.
        Image->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        Image->setToolTip(QString::fromStdString(Hint));
        Image->setAccessibleName(QString::fromStdString(Hint));
    } catch (const std::exception&) {
        MessageDlg(Translate("SetFittingSymbol - failed to set image index ") +
                       std::to_string(Index),
                   mtError, {mbOK}, mbOK, IgnoreDialogResult);
    }
}

// ---- Arrangement of the rows ----

void TFormMain::ArrangeResultsDefinedPressureRow(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    QWidget* row = gPanels[Kind].ExpandableRows[ResultsRowDefinedFluidPressure];
    // For a liquid the row is closed with time 0 and flattened to zero, which also hides it.
    if (!c->Fluid.FluidIsGas) {
        ToggleResultsAttribute(Kind, ResultsRowDefinedFluidPressure, true, 0);
        SetRowHeightAndTopMargin(row, 0, 0);
        return;
    }
    SetTopMargin(row, RowLayoutTopMargin);
    // A gas shows 3 detail lines when the results need the atmosphere, otherwise 2; the row stays
    // expanded or closed as it was.
    SetExpandableResultsRowHeight(Kind, ResultsRowDefinedFluidPressure,
                                  IsResultsRowExpanded(Kind, ResultsRowDefinedFluidPressure),
                                  c->IsResultAttributeAtmosphereRequired() ? 3 : 2);
}

void TFormMain::ArrangeResultsMethodOfCalculationRows(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    const TCalculationPanel& panel = gPanels[Kind];
    const bool gas = c->Fluid.FluidIsGas;
    // The arrow and the options button are shown only for a gas; a liquid's row is closed at once
    // but its height is not changed here.
    SetExpanderVisible(panel.Expanders[ResultsRowMethodOfCalculation], gas);
    SetVisible(panel.ResultsOptionsButton, gas);
    if (!gas) {
        ToggleResultsAttribute(Kind, ResultsRowMethodOfCalculation, true, 0);
        return;
    }
    const bool efficiency = c->IsResultAttributePipelineEfficiencyRequired();
    // The efficiency-and-drag line is shown only when the pipeline efficiency is needed, which
    // also makes the row 3 lines instead of 2.
    SetDetailLineVisible(PanelControl(Kind, IdLayoutResultsEfficiencyDrag), efficiency);
    SetExpandableResultsRowHeight(Kind, ResultsRowMethodOfCalculation,
                                  IsResultsRowExpanded(Kind, ResultsRowMethodOfCalculation),
                                  efficiency ? 3 : 2);
}

void TFormMain::ArrangeResultsFluidRows(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    // A gas shows its densities and viscosity under the defined pressure instead.
    for (TPanelControlId row : {IdLayoutResultsFluidDensity, IdLayoutResultsFluidViscosity}) {
        SetDetailLineVisible(PanelControl(Kind, row), !c->Fluid.FluidIsGas);
    }
}

void TFormMain::ArrangeResultsFluidVelocityRow(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    const bool gas = c->Fluid.FluidIsGas;
    // A liquid loses the arrow (its place kept) and the row is closed, but the row itself stays
    // shown; a gas gets two detail lines.
    SetExpanderVisible(gPanels[Kind].Expanders[ResultsRowFluidVelocity], gas);
    if (!gas) {
        ToggleResultsAttribute(Kind, ResultsRowFluidVelocity, true, 0);
        return;
    }
    SetTopMargin(gPanels[Kind].ExpandableRows[ResultsRowFluidVelocity], RowLayoutTopMargin);
    SetExpandableResultsRowHeight(Kind, ResultsRowFluidVelocity,
                                  IsResultsRowExpanded(Kind, ResultsRowFluidVelocity), 2);
}

namespace {

// A row of a gas only: sized for its state with its detail lines, or gone for a liquid.
void ArrangeGasOnlyRow(TFormMain& Form, TEnumCalculations Kind, int Row, int DetailLines) {
    const TCalculation* c = CalculationOf(Kind);
    // Row indexes the panel's expandable rows; a missing widget or calculation leaves everything
    // unchanged.
    QWidget* layout = Form.CalculationPanel(Kind).ExpandableRows[static_cast<std::size_t>(Row)];
    if (c == nullptr || layout == nullptr) {
        return;
    }
    // A liquid's row is closed at once, then flattened and hidden.
    if (!c->Fluid.FluidIsGas) {
        Form.ToggleResultsAttribute(Kind, Row, true, 0);
        SetRowHeightAndTopMargin(layout, 0, 0);
        return;
    }
    // A gas shows the row again, with its top margin, before sizing it for its expanded state.
    SetTopMargin(layout, RowLayoutTopMargin);
    Form.SetExpandableResultsRowHeight(Kind, Row, Form.IsResultsRowExpanded(Kind, Row),
                                       DetailLines);
}

} // namespace

void TFormMain::ArrangeResultsExitPressureRow(TEnumCalculations Kind) {
    // Four detail lines when expanded; hidden for a liquid.
    ArrangeGasOnlyRow(*this, Kind, ResultsRowExitPressure, 4);
}

void TFormMain::ArrangeResultsFlowExpandableRow(TEnumCalculations Kind) {
    ArrangeGasOnlyRow(*this, Kind, ResultsRowExitFlow, 4);
}

void TFormMain::ArrangeResultsTransmissionFactorRow(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr) {
        return;
    }
    // Only a gas calculated with the AGA isothermal flow equation shows the row; a liquid, or a
    // gas by another method, gets height 0 and margin 0 and is hidden.
    const bool shown =
        c->Fluid.FluidIsGas && c->GasMethodOfCalculation == AGAIsothermalFlowEquation;
    SetRowHeightAndTopMargin(PanelControl(Kind, IdLayoutResultsTransmissionFactor),
                             shown ? RowHeight : 0, shown ? RowLayoutTopMargin : 0);
}

void TFormMain::ArrangeFindFlowResultsFlowRows(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    // Only the Find Flow panel has these separate flow rows; ArrangeResultsFlowRow handles the
    // other kinds.
    if (c == nullptr || Kind != CalculationFindFlow) {
        return;
    }
    // The rows stand in the column in the order entry, exit, volume, mass, standard: the
    // rows shown keep that order.
    const bool gas = c->Fluid.FluidIsGas;
    // A gas shows entry, exit and standard flows; a liquid shows volume flow; mass flow shows for
    // both.
    SetVisible(PanelControl(Kind, IdLayoutResultsFlowEntryCompressed), gas);
    SetVisible(PanelControl(Kind, IdLayoutResultsFlowExitCompressed), gas);
    SetVisible(PanelControl(Kind, IdLayoutResultsVolumeFlow), !gas);
    SetVisible(PanelControl(Kind, IdLayoutResultsMassFlow), true);
    SetVisible(PanelControl(Kind, IdLayoutResultsStandardFlow), gas);
}

void TFormMain::ArrangeResultsFlowRow(TEnumCalculations Kind) {
    const TCalculation* c = CalculationOf(Kind);
    // Find Flow's flow rows are arranged by ArrangeFindFlowResultsFlowRows instead.
    if (c == nullptr || Kind == CalculationFindFlow) {
        return;
    }
    // One detail line for a liquid, two for a gas, in the row's current expanded state.
    SetExpandableResultsRowHeight(Kind, ResultsRowFlow, IsResultsRowExpanded(Kind, ResultsRowFlow),
                                  c->Fluid.FluidIsGas ? 2 : 1);
    // Setting the top margin also shows the row.
    SetTopMargin(gPanels[Kind].ExpandableRows[ResultsRowFlow], RowLayoutTopMargin);
}
