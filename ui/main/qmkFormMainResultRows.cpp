// The results panel of a calculation panel: its tool bar, the column of result rows (nine of
// them expandable), the answer rows of the kind and the close button; the row metric and fonts
// of the rows; and the heights of the expandable rows.
//
// The rows stand in one table, top to bottom, each with the panels that have it. A row is its
// layout, a centred child of the same height holding the row's rectangle (its white fill) and
// its lines: the summary line and, for an expandable row, the detail lines that open under it.
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkInactiveVeil.h"

#include "foundation/qmkTranslate.h"
#include "foundation/widgets/qmkAccessibility.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "resources/qmkImageList.h"
#include "ui/main/qmkCalculationPanel.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <span>

using namespace qmk::ui::panels;
using namespace qmk::resources;

namespace {

constexpr int RowHeight = 28;
constexpr int ExpanderWidth = 22; // the arrow of an expandable row
constexpr int DetailIndent = 36;  // detail lines stand under their row's title
constexpr int ResultTitleWidth = 138;
constexpr int ResultUnitWidth = 84;

// One line of a row. A value is read under its title as shown; a detail whose title repeats
// in the panel is read under its row's word as well ("Fluid, Density").
struct TLineSpec {
    TName Layout;
    TName Title;
    const char* TitleText = nullptr;
    TName Value;
    TName Units;
    TName UnitsBox;
    TName Caption;
    const char* RowWord = nullptr;
};

enum TRowFill { FillInputEcho, FillResult };

struct TRowSpec {
    int Index; // 0..8 for an expandable row, -1 otherwise
    unsigned Kinds;
    TName Layout;
    TName Rectangle;
    TRowFill Fill;
    int TopMargin;
    int Extra; // 5 for the rows of the kind's answer
    TLineSpec Summary;
    std::span<const TLineSpec> Details = {};
    TName Header = {};
    TName Expander = {};
    TName TabStop = {};
};

// A line with title, value and units labels named after one field of the rows.
constexpr TLineSpec Field(const char* Title, const char* Value, const char* Units, const char* Text,
                          unsigned Kinds = PFDL, const char* Layout = nullptr,
                          const char* RowWord = nullptr) {
    return {Named(Layout, Kinds),
            Named(Title, Kinds),
            Text,
            Named(Value, Kinds),
            Named(Units, Kinds),
            {},
            {},
            RowWord};
}

constexpr TLineSpec MethodDetails[] = {
    {Named("Layout%1ResultsEfficiencyDrag"),
     Named("Label%1ResultsPipelineEfficiencyTitle"),
     nullptr,
     Named("Label%1ResultsPipelineEfficiencyValue"),
     {},
     {},
     {},
     nullptr},
    {{},
     PerKind("Label%1ResultsZCompressiblityModel", "Label%1ResultsZCompressiblityModel",
             "Label%1ResultsModelOfCompressibilityTitle",
             "Label%1ResultsModelOfCompressibilityTitle"),
     "Z Model",
     Named("Label%1ResultsModelOfCompressibilityValue"),
     {},
     {},
     {},
     nullptr},
    Field("Label%1ResultsZTitle", "Label%1ResultsZValue", nullptr, "Z ="),
};
constexpr TLineSpec MaterialDetails[] = {
    Field("Label%1ResultsScheduleTitle", "Label%1ResultsScheduleValue", nullptr,
          "Schedule / Class"),
    Field("Label%1ResultsNominalSizeTitle", "Label%1ResultsNominalSizeValue",
          "Label%1ResultsNominalSizeUnits", "Nominal Size", P | F | L),
    Field("Label%1ResultsInternalRoughnessTitle", "Label%1ResultsInternalRoughnessValue",
          "Label%1ResultsInternalRoughnessUnits", "Internal Roughness"),
};
constexpr TLineSpec FluidDetails[] = {
    Field("Label%1ResultsFluidTemperatureTitle", "Label%1ResultsFluidTemperatureValue",
          "Label%1ResultsFluidTemperatureUnits", "Temperature", PFDL,
          "Layout%1ResultsFluidTemperature"),
    Field("Label%1ResultsFluidDensityTitle", "Label%1ResultsFluidDensityValue",
          "Label%1ResultsFluidDensityUnits", "Density", PFDL, "Layout%1ResultsFluidDensity",
          "Fluid"),
    Field("Label%1ResultsFluidViscosityTitle", "Label%1ResultsFluidViscosityValue",
          "Label%1ResultsFluidViscosityUnits", "Viscosity", PFDL, "Layout%1ResultsFluidViscosity",
          "Fluid"),
};
constexpr TLineSpec DefinedPressureDetails[] = {
    Field("Label%1ResultsCompressedDensityTitle", "Label%1ResultsCompressedDensityValue",
          "Label%1ResultsCompressedDensityUnits", "Density", PFDL, nullptr, "Compressed"),
    Field("Label%1ResultsCompressedViscosityTitle", "Label%1ResultsCompressedViscosityValue",
          "Label%1ResultsCompressedViscosityUnits", "Viscosity", PFDL, nullptr, "Compressed"),
    Field("Label%1ResultsAtmosphericPressureTitle", "Label%1ResultsAtmosphericPressureValue",
          "Label%1ResultsAtmosphericPressureUnits", "Atmosphere"),
};
constexpr TLineSpec FlowDetails[] = {
    {{},
     Named("Label%1ResultsFlow2Title"),
     nullptr,
     Named("Label%1ResultsFlow2Value"),
     Named("Label%1ResultsFlow2Units"),
     {},
     {},
     nullptr},
    {{},
     Named("Label%1ResultsFlow3Title"),
     nullptr,
     Named("Label%1ResultsFlow3Value"),
     Named("Label%1ResultsFlow3Units"),
     {},
     {},
     nullptr},
};
constexpr TLineSpec VelocityDetails[] = {
    Field("Label%1ResultsEntryVelocityTitle", "Label%1ResultsEntryVelocityValue",
          "Label%1ResultsEntryVelocityUnits", "Entry Velocity"),
    Field("Label%1ResultsExitVelocityTitle", "Label%1ResultsExitVelocityValue",
          "Label%1ResultsExitVelocityUnits", "Exit Velocity"),
};
constexpr TLineSpec ExitPressureDetails[] = {
    Field("Label%1ResultsEntryPressureTitle", "Label%1ResultsEntryPressureValue",
          "Label%1ResultsEntryPressureUnits", "Entry Pressure"),
    Field("Label%1ResultsExitPressureTitle", "Label%1ResultsExitPressureValue",
          "Label%1ResultsExitPressureUnits", "Exit Pressure"),
    Field("Label%1ResultsEntryFlowDensityTitle", "Label%1ResultsEntryFlowDensityValue",
          "Label%1ResultsEntryFlowDensityUnits", "Entry Density"),
    Field("Label%1ResultsExitFlowDensityTitle", "Label%1ResultsExitFlowDensityValue",
          "Label%1ResultsExitFlowDensityUnits", "Exit Density"),
};
constexpr TLineSpec ExitFlowDetails[] = {
    {{},
     Named("Label%1ResultsEntryFlowCompressedTitle", P | D | L),
     "Entry Compressed",
     PerKind("Label%1ResultsEntryCompressedFlowValue", nullptr,
             "Label%1ResultsEntryFlowCompressedValue", "Label%1ResultsEntryFlowCompressedValue"),
     Named("Label%1ResultsEntryCompressedFlowUnits", P | D | L),
     {},
     {},
     nullptr},
    {{},
     Named("Label%1ResultsExitFlowCompressedTitle", P | D | L),
     "Exit Compressed",
     PerKind("Label%1ResultsExitCompressedFlowValue", nullptr,
             "Label%1ResultsExitFlowCompressedValue", "Label%1ResultsExitFlowCompressedValue"),
     Named("Label%1ResultsExitCompressedFlowUnits", P | D | L),
     {},
     {},
     nullptr},
    Field("Label%1ResultsMassFlowTitle", "Label%1ResultsMassFlowValue",
          "Label%1ResultsMassFlowUnits", "Mass Flow", P | D | L, nullptr, "Exit Flow"),
    Field("Label%1ResultsStandardFlowTitle", "Label%1ResultsStandardFlowValue",
          "Label%1ResultsStandardFlowUnits", "Standard Flow", P | D | L, nullptr, "Exit Flow"),
};

// A plain row of one line.
constexpr TRowSpec PlainRow(unsigned Kinds, const char* Layout, const char* Rectangle,
                            TRowFill Fill, int TopMargin, TLineSpec Line) {
    return {-1, Kinds, Named(Layout, Kinds), Named(Rectangle, Kinds), Fill, TopMargin, 0, Line};
}
// A row that answers the kind's question, with a unit combo box.
constexpr TRowSpec AnswerRow(unsigned Kinds, const char* Layout, const char* Rectangle,
                             const char* Title, const char* Value, const char* UnitsBox,
                             const char* Text) {
    return {-1,
            Kinds,
            Named(Layout, Kinds),
            Named(Rectangle, Kinds),
            FillResult,
            2,
            5,
            {{},
             Named(Title, Kinds),
             Text,
             Named(Value, Kinds),
             {},
             Named(UnitsBox, Kinds),
             {},
             nullptr}};
}

// The rows, top to bottom: the inputs echoed first, then the fluid and its state, the flow's
// character, the losses, and the kind's answer last.
constexpr TRowSpec ResultRows[] = {
    {ResultsRowMethodOfCalculation, PFDL, Named("Layout%1ResultsMethodOfCalc"),
     Named("Rectangle%1ResultsCalculationMethod"), FillInputEcho, 2, 0,
     TLineSpec{
         {}, {}, nullptr, Named("Label%1ResultsMethodOfCalculationValue"), {}, {}, {}, nullptr},
     MethodDetails, Named("Layout%1ResultsMethodOfCalculation"),
     Named("SpeedButton%1ResultsMethodOfCalculationExpander"),
     Named("Edit%1ResultsMethodOfCalculationExpanderTabStop")},
    {ResultsRowMaterial, PFDL, Named("Layout%1ResultsMaterial"),
     Named("Rectangle%1ResultsMaterial"), FillInputEcho, 2, 0,
     Field("Label%1ResultsMaterialTitle", "Label%1ResultsMaterialValue", nullptr, "Material"),
     MaterialDetails, Named("Layout%1ResultsMaterialName"),
     Named("SpeedButton%1ResultsMaterialExpander"), Named("Edit%1ResultsMaterialExpanderTabStop")},
    PlainRow(P | F | L, "Layout%1ResultsInternalDiameter", "Rectangle%1ResultsInternalDiameter",
             FillInputEcho, 2,
             Field("Label%1ResultsInternalDiameterTitle", "Label%1ResultsInternalDiameterValue",
                   "Label%1ResultsInternalDiameterUnits", "Internal Diameter", P | F | L)),
    PlainRow(D, "Layout%1ResultsPressureLoss", "Rectangle%1ResultsPressureLoss", FillInputEcho, 2,
             Field("Label%1ResultsPressureLossTitle", "Label%1ResultsPressureLossValue",
                   "Label%1ResultsPressureLossUnits", "Pressure Loss", D)),
    PlainRow(P | F | D, "Layout%1ResultsLength", "Rectangle%1ResultsLength", FillInputEcho, 2,
             Field("Label%1ResultsLengthTitle", "Label%1ResultsLengthValue",
                   "Label%1ResultsLengthUnits", "Length", P | F | D)),
    PlainRow(L, "Layout%1ResultsPressureLoss", "Rectangle%1ResultsPressureLoss", FillInputEcho, 2,
             Field("Label%1ResultsPressureLossTitle", "Label%1ResultsPressureLossValue",
                   "Label%1ResultsPressureLossUnits", "Pressure Loss", L)),
    PlainRow(PFDL, "Layout%1ResultsElevationChange", "Rectangle%1ResultsElevationChange",
             FillInputEcho, 2,
             Field("Label%1ResultsElevationChangeTitle", "Label%1ResultsElevationChangeValue",
                   "Label%1ResultsElevationChangeUnits", "Elevation Change")),
    {ResultsRowFluid, PFDL, Named("Layout%1ResultsFluid"), Named("Rectangle%1ResultsFluid"),
     FillInputEcho, 2, 0,
     Field("Label%1ResultsFluidTitle", "Label%1ResultsFluidValue", nullptr, "Fluid"), FluidDetails,
     Named("Layout%1ResultsFluidName"), Named("SpeedButton%1ResultsFluidExpander"),
     Named("Edit%1ResultsFluidExpanderTabStop")},
    {ResultsRowDefinedFluidPressure, PFDL, Named("Layout%1ResultsDefinedPressure"),
     Named("Rectangle%1ResultsFluidPressure"), FillInputEcho, 2, 0,
     Field("Label%1ResultsDefinedFluidPressureTitle", "Label%1ResultsDefinedFluidPressureValue",
           "Label%1ResultsDefinedFluidPressureUnits", "Compressed@"),
     DefinedPressureDetails, Named("Layout%1ResultsPressureValue"),
     Named("SpeedButton%1ResultsDefinedFluidPressureExpander"),
     Named("Edit%1ResultsDefinedFluidPressureExpanderTabStop")},
    {ResultsRowFlow, P | D | L, Named("Layout%1ResultsFlow", P | D | L),
     Named("Rectangle%1ResultsFlow", P | D | L), FillInputEcho, 2, 0,
     Field("Label%1ResultsFlow1Title", "Label%1ResultsFlow1Value", "Label%1ResultsFlow1Units",
           "Flow", P | D | L),
     FlowDetails, Named("Layout%1ResultsFlow1", P | D | L),
     Named("SpeedButton%1ResultsFlow1Expander", P | D | L),
     Named("Edit%1ResultsFlowExpanderTabStop", P | D | L)},
    PlainRow(F, "Layout%1ResultsPressureLoss", "Rectangle%1ResultsFlow", FillInputEcho, 2,
             Field("Label%1ResultsPressureLossTitle", "Label%1ResultsPressureLossValue",
                   "Label%1ResultsPressureLossUnits", "Pressure Loss", F)),
    PlainRow(
        PFDL, "Layout%1ResultsFlowType", "Rectangle%1ResultsFlowType", FillResult, 0,
        Field("Label%1ResultsFlowTypeTitle", "Label%1ResultsFlowTypeValue", nullptr, "Flow Type")),
    PlainRow(PFDL, "Layout%1ResultsReynoldsNumber", "Rectangle%1ResultsReynoldsNumber", FillResult,
             2,
             Field("Label%1ResultsReynoldsNumberTitle", "Label%1ResultsReynoldsNumberValue",
                   nullptr, "Reynolds Number")),
    PlainRow(PFDL, "Layout%1ResultsFrictionFactor", "Rectangle%1ResultsFrictionFactor", FillResult,
             2,
             Field("Label%1ResultsFrictionFactorTitle", "Label%1ResultsFrictionFactorValue",
                   nullptr, "Friction Factor")),
    PlainRow(PFDL, "Layout%1ResultsTransmissionFactor", "Rectangle%1ResultsTransmissionFactor",
             FillResult, 2,
             Field("Label%1ResultsTransmissionFactorTitle", "Label%1ResultsTransmissionFactorValue",
                   nullptr, "Transmission Factor")),
    {ResultsRowFluidVelocity, PFDL, Named("Layout%1ResultsFluidVelocity"),
     Named("Rectangle%1ResultsFluidVelocity"), FillResult, 2, 0,
     Field("Label%1ResultsFluidVelocityTitle", "Label%1ResultsFluidVelocityValue",
           "Label%1ResultsFluidVelocityUnits", "Fluid Velocity"),
     VelocityDetails, Named("Layout%1ResultsFluidVelocitySummary"),
     Named("SpeedButton%1ResultsFluidVelocityExpander"),
     Named("Edit%1ResultsFluidVelocityExpanderTabStop")},
    {ResultsRowExitPressure, PFDL, Named("Layout%1ResultsFluidExitPressure"),
     Named("Rectangle%1ResultsExitPressure"), FillResult, 2, 0,
     Field("Label%1ResultsFluidPressureTitle", "Label%1ResultsPressureValue",
           "Label%1ResultsPressureUnits", "Exit Pressure"),
     ExitPressureDetails, Named("Layout%1ResultsPressureSummary"),
     Named("SpeedButton%1ResultsExitPressureExpander"),
     Named("Edit%1ResultsFluidPressureExpanderTabStop")},
    {ResultsRowExitFlow, P | D | L, Named("Layout%1ResultsFlowExpandable", P | D | L),
     Named("Rectangle%1ResultsExitFlowExpander", P | D | L), FillResult, 2, 0,
     TLineSpec{
         {},
         PerKind("Label%1ResultsExitFlowExpander", nullptr, "Label%1ResultsExitFlowExpanderTitle",
                 "Label%1ResultsExitFlowExpanderTitle"),
         "Exit Flow",
         PerKind("Label%1ResultsExitCompressedFlowValueExpander", nullptr,
                 "Label%1ResultsExitFlowExpanderValue", "Label%1ResultsExitFlowExpanderValue"),
         Named("Label%1ResultsExitFlowExpanderUnits", P | D | L),
         {},
         Named("Label%1ResultsExitFlowTypeExpander", P | D | L),
         nullptr},
     ExitFlowDetails, Named("Layout%1ResultExitFlowExpander", P | D | L),
     Named("SpeedButton%1ResultsFlowExpander", P | D | L),
     Named("Edit%1ResultsExitFlowExpanderTabStop", P | D | L)},
    PlainRow(PFDL, "Layout%1ResultsFrictionLoss", "Rectangle%1ResultsFrictionLoss", FillResult, 2,
             Field("Label%1ResultsFrictionLossTitle", "Label%1ResultsFrictionLossValue",
                   "Label%1ResultsFrictionLossUnits", "Friction Loss")),
    {ResultsRowFittings,
     PFDL,
     Named("Layout%1ResultsFittingLoss"),
     Named("Rectangle%1ResultFittingLoss"),
     FillResult,
     0,
     0,
     Field("Label%1ResultsFittingLossTitle", "Label%1ResultsFittingLossValue",
           "Label%1ResultsFittingLossUnits", "Fittings Loss"),
     {},
     Named("Layout%1ResultsFittingLossTotal"),
     Named("SpeedButton%1ResultsFittingsExpander"),
     Named("Edit%1ResultsFittingLossExpanderTabStop")},
    PlainRow(PFDL, "Layout%1ResultsElevationLoss", "Rectangle%1ResultsElevationLoss", FillResult, 0,
             Field("Label%1ResultsElevationLossTitle", "Label%1ResultsElevationLossValue",
                   "Label%1ResultsElevationLossUnits", "Elevation Loss")),
    AnswerRow(P, "Layout%1ResultsTotalPressureDrop", "Rectangle%1ResultsTotalPressureDrop",
              "Label%1ResultsTotalPressureDropTitle", "Label%1ResultsTotalPressureDropValue",
              "ComboBox%1ResultsTotalPressureDropUnits", "Pressure Drop"),
    AnswerRow(F, "Layout%1ResultsFlowEntryCompressed", "Rectangle%1ResultsFlowEntryCompressed",
              "Label%1ResultsFlowEntryCompressedTitle", "Label%1ResultsFlowEntryCompressedValue",
              "ComboBox%1ResultsFlowEntryCompressedUnits", "Entry Compressed"),
    AnswerRow(F, "Layout%1ResultsFlowExitCompressed", "Rectangle%1ResultsFlowExitCompressed",
              "Label%1ResultsFlowExitCompressedTitle", "Label%1ResultsFlowExitCompressedValue",
              "ComboBox%1ResultsFlowExitCompressedUnits", "Exit Compressed"),
    AnswerRow(F, "Layout%1ResultsVolumeFlow", "Rectangle%1ResultsVolumeFlow",
              "Label%1ResultsVolumeFlowTitle", "Label%1ResultsVolumeFlowValue",
              "ComboBox%1ResultsVolumeFlowUnits", "Volume Flow"),
    AnswerRow(F, "Layout%1ResultsMassFlow", "Rectangle%1ResultsMassFlow",
              "Label%1ResultsMassFlowTitle", "Label%1ResultsMassFlowValue",
              "ComboBox%1ResultsMassFlowUnits", "Mass Flow"),
    AnswerRow(F, "Layout%1ResultsStandardFlow", "Rectangle%1ResultsStandardFlow",
              "Label%1ResultsStandardFlowTitle", "Label%1ResultsStandardFlowValue",
              "ComboBox%1ResultsStandardFlowUnits", "Standard Flow"),
    AnswerRow(D, "Layout%1ResultsDiameter", "Rectangle%1ResultsDiameter",
              "Label%1ResultsDiameterTitle", "Label%1ResultsDiameterValue",
              "ComboBox%1ResultsDiameterUnits", "Diameter"),
    AnswerRow(L, "Layout%1ResultsLength", "Rectangle%1ResultsLength", "Label%1ResultsLengthTitle",
              "Label%1ResultsLengthValue", "ComboBox%1ResultsLengthUnits", "Length"),
};

// Keeps the children of a container without a layout as wide as it is; the lines of a row
// keep their own height, so that the row clips them while it is collapsed.
class TFillWidthFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            auto* container = static_cast<QWidget*>(watched);
            for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (container->layout() != nullptr && container->layout()->indexOf(child) >= 0) {
                    continue; // placed by the layout
                }
                const int height = child->layout() != nullptr
                                       ? std::max(child->sizeHint().height(), child->height())
                                       : child->height();
                child->resize(container->width(), height);
            }
        }
        return false;
    }
};

// Keeps a results panel as wide as the panel it lies in and as high as the input column it
// slides over: it lies over them without a layout, so that it can slide, and would otherwise
// keep the size it had when it was last placed (from a column's collapsed strip, or a tab not
// shown yet, about 100 px).
class TResultsFollowInputs : public QObject {
public:
    TResultsFollowInputs(QWidget* Results, QWidget* InputColumn)
        : QObject(Results), results_(Results), inputColumn_(InputColumn) {
        Results->parentWidget()->installEventFilter(this);
        InputColumn->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            results_->resize(results_->parentWidget()->width(), inputColumn_->height());
        }
        return false;
    }

private:
    QWidget* results_;
    QWidget* inputColumn_;
};

// An empty place in a line: where an expander or a units label stands in other lines, or the
// indent of a detail line.
void AddLead(QWidget* Line, QHBoxLayout* Layout, int Width) {
    auto* lead = new QWidget(Line);
    lead->setFixedSize(Width, 1);
    Layout->addWidget(lead);
}

// Builds one line into Parent: [expander or indent] title value units.
TResultLine BuildLine(QWidget* Parent, QHBoxLayout* Line, const TPanelNames& Name,
                      const TLineSpec& Spec) {
    const TEnumCalculations Kind = Name.Kind();
    TResultLine line;
    const QString titleText = Spec.TitleText != nullptr ? Tr(Spec.TitleText) : QString();
    const bool hasUnits = Spec.UnitsBox[Kind] != nullptr || Spec.Units[Kind] != nullptr;
    if (Spec.Title[Kind] != nullptr) {
        line.Title = NewLabel(Parent, Name(Spec.Title), titleText);
        // A number stands in the value column; a text without a unit (a model's or a fluid's
        // name) may take the room a short title leaves, its right edge where the numbers' is.
        if (hasUnits) {
            line.Title->setMinimumWidth(ResultTitleWidth);
        }
        Line->addWidget(line.Title);
    }
    if (Spec.Value[Kind] != nullptr) {
        line.Value = NewLabel(Parent, Name(Spec.Value));
        line.Value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line.Value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (line.Title == nullptr) {
            line.Value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (Spec.Caption[Kind] != nullptr) {
            // The small caption stands under the value.
            auto* stack = new QWidget(Parent);
            auto* stackLayout = new QVBoxLayout(stack);
            stackLayout->setContentsMargins(0, 0, 0, 0);
            stackLayout->setSpacing(0);
            line.Value->setParent(stack);
            stackLayout->addWidget(line.Value);
            line.Caption = NewLabel(stack, Name(Spec.Caption));
            line.Caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
            stackLayout->addWidget(line.Caption);
            Line->addWidget(stack, 1);
        } else {
            Line->addWidget(line.Value, 1);
        }
    }
    if (Spec.UnitsBox[Kind] != nullptr) {
        line.UnitsBox = NewComboBox(Parent, Name(Spec.UnitsBox), titleText);
        line.UnitsBox->setFixedWidth(ResultUnitWidth + 8);
        Line->addWidget(line.UnitsBox);
        if (line.Title != nullptr) {
            qmk::ui::SetAccessibleUnitBox(line.UnitsBox, line.Title); // "Pressure Drop unit"
        }
    } else if (Spec.Units[Kind] != nullptr) {
        line.Units = NewLabel(Parent, Name(Spec.Units));
        line.Units->setFixedWidth(ResultUnitWidth);
        Line->addWidget(line.Units);
    } else {
        // The units column, kept empty: a text value longer than its column may run into it.
        Line->addSpacerItem(
            new QSpacerItem(ResultUnitWidth, 1, QSizePolicy::Preferred, QSizePolicy::Minimum));
    }
    // "Reynolds Number, 24 316", "Internal Diameter, 26.64 mm": the value under its title as
    // shown (a line without a title, the equation of the method row, reads as its text).
    if (line.Value != nullptr && line.Title != nullptr) {
        QWidget* unit =
            line.UnitsBox != nullptr ? static_cast<QWidget*>(line.UnitsBox) : line.Units;
        const QString name = Spec.RowWord != nullptr
                                 ? Tr(Spec.RowWord) + QStringLiteral(", ") + titleText
                                 : QString();
        qmk::ui::SetAccessibleValue(line.Value, line.Title, unit, name);
    }
    return line;
}

// The words of the nine expandable rows, by index, that their expanders are named by.
constexpr std::array<const char*, ResultsRowCount> ExpandableRowWords = {"Method of Calculation",
                                                                         "Material",
                                                                         "Fluid",
                                                                         "Compressed",
                                                                         "Flow",
                                                                         "Velocity",
                                                                         "Pressure",
                                                                         "Exit Flow",
                                                                         "Fittings Loss"};

// A line container of one row height, its lead (the expander or the indent) first.
QHBoxLayout* NewLineLayout(QWidget* Line) {
    Line->setFixedHeight(RowHeight);
    auto* layout = new QHBoxLayout(Line);
    layout->setContentsMargins(4, 0, 8, 0);
    layout->setSpacing(6);
    return layout;
}

} // namespace

void TFormMain::BuildResultRow(TCalculationPanel& Panel, QWidget* Parent, QVBoxLayout* Column,
                               const void* RowSpec) {
    const auto& spec = *static_cast<const TRowSpec*>(RowSpec);
    const TEnumCalculations kind = Panel.Kind;
    const TPanelNames name(Panel);

    auto* row = name(spec.Layout).Apply(new QWidget(Parent));
    row->setFixedHeight(RowHeight + spec.Extra);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, spec.TopMargin, 0, 0);
    rowLayout->setSpacing(0);
    auto* centred = new QWidget(row);
    centred->setObjectName(name(spec.Layout).Text + QStringLiteral("Centered"));
    rowLayout->addWidget(centred);
    rowLayout->addStretch();
    Column->addWidget(row);
    Panel.RowLayouts.push_back({row, centred, spec.Extra, spec.TopMargin});

    QFrame* rectangle = NewRectangle(centred, name(spec.Rectangle));
    rectangle->setFrameShape(QFrame::NoFrame);
    (spec.Fill == FillInputEcho ? Panel.InputEchoRectangles : Panel.ResultRectangles)
        .push_back(rectangle);

    // The lines: a frame that the row metric does not reach, so that the lines keep their own
    // height while the row opens and closes around them.
    auto* lines = new QFrame(centred);
    const bool fittings = spec.Index == ResultsRowFittings;
    QVBoxLayout* linesLayout = nullptr;
    if (!fittings) {
        linesLayout = new QVBoxLayout(lines);
        linesLayout->setContentsMargins(0, 0, 0, 0);
        linesLayout->setSpacing(0);
    }
    auto* centredGrid = new QGridLayout(centred);
    centredGrid->setContentsMargins(0, 0, 0, 0);
    centredGrid->addWidget(rectangle, 0, 0);
    lines->setFrameShape(QFrame::NoFrame);
    lines->raise();
    centred->installEventFilter(new TFillWidthFilter(centred));

    auto* summary = new QWidget(lines);
    if (spec.Header[kind] != nullptr) {
        name(spec.Header).Apply(summary);
        summary->setCursor(Qt::PointingHandCursor);
    }
    QHBoxLayout* summaryLayout = NewLineLayout(summary);
    if (spec.Expander[kind] != nullptr) {
        auto* expander = new TExpanderButton(summary);
        name(spec.Expander).Apply(expander);
        summaryLayout->addWidget(expander);
        QLineEdit* tabStop = NewTabStopEdit(summary, name(spec.TabStop));
        tabStop->move(0, 0);
        if (spec.Index >= 0) {
            Panel.ExpandableRows[spec.Index] = row;
            Panel.ExpandableRowsCentered[spec.Index] = centred;
            Panel.Expanders[spec.Index] = expander;
            Panel.ExpandableRowHeaders[spec.Index] = summary;
            Panel.ExpanderTabStops[spec.Index] = tabStop;
        }
    } else {
        AddLead(summary, summaryLayout, ExpanderWidth);
    }
    TResultLine summaryLine = BuildLine(summary, summaryLayout, name, spec.Summary);
    Panel.Lines.push_back(summaryLine);
    if (spec.Expander[kind] != nullptr) {
        NameExpander(Panel.Expanders[spec.Index], Panel.ExpanderTabStops[spec.Index],
                     Tr(ExpandableRowWords[spec.Index]));
    }
    if (spec.Index == ResultsRowMethodOfCalculation) {
        Panel.ResultsOptionsButton = NewToolButton(summary, name("SpeedButton%1ResultsOptions"),
                                                   name("Image%1ResultsOptions"), ImageOptions,
                                                   QSize(48, 48), QSize(26, 26));
        if (auto* image = qobject_cast<QLabel*>(Panel.Controls[IdImageResultsOptions])) {
            image->setFixedSize(20, 20);
        }
        Panel.ResultsOptionsButton->setAccessibleName(Tr("Specify Gas Options"));
        summaryLayout->addWidget(Panel.ResultsOptionsButton);
    }

    if (!fittings) {
        linesLayout->addWidget(summary);
        for (const TLineSpec& detail : spec.Details) {
            if (detail.Value[kind] == nullptr && detail.Title[kind] == nullptr) {
                continue;
            }
            auto* lineWidget = new QWidget(lines);
            if (detail.Layout[kind] != nullptr) {
                name(detail.Layout).Apply(lineWidget);
            }
            QHBoxLayout* lineLayout = NewLineLayout(lineWidget);
            AddLead(lineWidget, lineLayout, DetailIndent);
            Panel.Lines.push_back(BuildLine(lineWidget, lineLayout, name, detail));
            linesLayout->addWidget(lineWidget);
        }
        return;
    }
    BuildFittingRows(Panel, lines, summary, summaryLayout);
}

namespace {

// The entry and exit blocks of the fitting-loss row, top to bottom.
constexpr TLineSpec FittingBlocks[] = {
    Field("Label%1ResultsFittingsEntryLossTitle", "Label%1ResultsFittingsEntryLossValue",
          "Label%1ResultsFittingsEntryLossUnits", "Total Entry Loss", PFDL,
          "Layout%1ResultsEntryLoss"),
    Field("Label%1ResultsEntryTotalKTitle", "Label%1ResultsEntryTotalKValue", nullptr,
          "Total Entry K", PFDL, "Layout%1ResultsEntryTotalK"),
    Field("Label%1ResultsFittingsExitLossTitle", "Label%1ResultsFittingsExitLossValue",
          "Label%1ResultsFittingsExitLossUnits", "Total Exit Loss", PFDL,
          "Layout%1ResultsExitLoss"),
    Field("Label%1ResultsExitTotalKTitle", "Label%1ResultsExitTotalKValue", nullptr, "Total Exit K",
          PFDL, "Layout%1ResultsExitTotalK"),
};

// The names of the five fitting slots.
struct TFittingSlotNames {
    TPattern Layout;
    TPattern Symbol;
    TPattern Units;
    TPattern KTitle;
    TPattern KValue;
    TPattern TotalKValue;
    TPattern NomAndQty;
    TPattern SeparatorBottom;
};
constexpr TFittingSlotNames FittingSlotNames[] = {
    {"Layout%1ResultsFitting1", "Image%1ResultsFitting1Symbol", "Label%1ResultsFitting1Units",
     "Label%1ResultsFitting1KTitle", "Label%1ResultsFitting1KValue",
     "Label%1ResultsFitting1TotalKValue", "Label%1ResultsFitting1NomAndQty",
     "Line%1ResultsFitting1SeparatorBottom"},
    {"Layout%1ResultsFitting2", "Image%1ResultsFitting2Symbol", "Label%1ResultsFitting2Units",
     "Label%1ResultsFitting2KTitle", "Label%1ResultsFitting2KValue",
     "Label%1ResultsFitting2TotalKValue", "Label%1ResultsFitting2NomAndQty",
     "Line%1ResultsFitting2SeparatorBottom"},
    {"Layout%1ResultsFitting3", "Image%1ResultsFitting3Symbol", "Label%1ResultsFitting3Units",
     "Label%1ResultsFitting3KTitle", "Label%1ResultsFitting3KValue",
     "Label%1ResultsFitting3TotalKValue", "Label%1ResultsFitting3NomAndQty",
     "Line%1ResultsFitting3SeparatorBottom"},
    {"Layout%1ResultsFitting4", "Image%1ResultsFitting4Symbol", "Label%1ResultsFitting4Units",
     "Label%1ResultsFitting4KTitle", "Label%1ResultsFitting4KValue",
     "Label%1ResultsFitting4TotalKValue", "Label%1ResultsFitting4NomAndQty",
     "Line%1ResultsFitting4SeparatorBottom"},
    {"Layout%1ResultsFitting5", "Image%1ResultsFitting5Symbol", "Label%1ResultsFitting5Units",
     "Label%1ResultsFitting5KTitle", "Label%1ResultsFitting5KValue",
     "Label%1ResultsFitting5TotalKValue", "Label%1ResultsFitting5NomAndQty",
     "Line%1ResultsFitting5SeparatorBottom"},
};

} // namespace

void TFormMain::BuildFittingRows(TCalculationPanel& Panel, QWidget* Lines, QWidget* Summary,
                                 QHBoxLayout* SummaryLayout) {
    // The fitting-loss row places its lines itself (PositionResultsFittingRows): the total row
    // at the top, then the entry and exit blocks and the five fitting slots below it.
    const TPanelNames name(Panel);
    Lines->installEventFilter(new TFillWidthFilter(Lines));
    Lines->setFixedHeight(RowHeight * 13);
    Panel.FittingsQty = NewLabel(Summary, name("Label%1ResultsFittingsQty"));
    SummaryLayout->insertWidget(SummaryLayout->count() - 2, Panel.FittingsQty);
    Summary->setGeometry(0, 0, 0, RowHeight);

    int y = RowHeight;
    for (const TLineSpec& block : FittingBlocks) {
        auto* line = name(block.Layout).Apply(new QWidget(Lines));
        QHBoxLayout* lineLayout = NewLineLayout(line);
        AddLead(line, lineLayout, DetailIndent);
        Panel.Lines.push_back(BuildLine(line, lineLayout, name, block));
        line->setGeometry(0, y, 0, RowHeight);
        y += RowHeight;
    }

    for (int slot = 1; slot <= 5; ++slot) {
        const QString number = QString::number(slot);
        const TFittingSlotNames& names = FittingSlotNames[slot - 1];
        TResultFittingSlot& fitting = Panel.FittingSlots[slot - 1];
        fitting.Layout = name(names.Layout).Apply(new QWidget(Lines));
        QHBoxLayout* lineLayout = NewLineLayout(fitting.Layout);
        AddLead(fitting.Layout, lineLayout, DetailIndent);
        fitting.Symbol = NewLabel(fitting.Layout, name(names.Symbol));
        fitting.Symbol->setFixedSize(24, 16);
        lineLayout->addWidget(fitting.Symbol);
        fitting.Units = NewLabel(fitting.Layout, name(names.Units));
        fitting.KTitle = NewLabel(fitting.Layout, name(names.KTitle));
        fitting.KValue = NewLabel(fitting.Layout, name(names.KValue));
        fitting.TotalKValue = NewLabel(fitting.Layout, name(names.TotalKValue));
        fitting.NomAndQty = NewLabel(fitting.Layout, name(names.NomAndQty));
        // Five slots in one row: each value carries its slot's number.
        const QString slotWord = Tr("Fitting") + QLatin1Char(' ') + number + QStringLiteral(", ");
        qmk::ui::SetAccessibleValue(fitting.KValue, fitting.KTitle, nullptr,
                                    slotWord + Tr("K Value"));
        qmk::ui::SetAccessibleValue(fitting.TotalKValue, nullptr, nullptr,
                                    slotWord + Tr("Total K"));
        lineLayout->addWidget(fitting.Units, 1);
        lineLayout->addWidget(fitting.NomAndQty);
        lineLayout->addWidget(fitting.KTitle);
        lineLayout->addWidget(fitting.KValue);
        lineLayout->addWidget(fitting.TotalKValue);
        fitting.SeparatorBottom = name(names.SeparatorBottom).Apply(new QFrame(fitting.Layout));
        fitting.SeparatorBottom->setFrameShape(QFrame::HLine);
        fitting.SeparatorBottom->setFrameShadow(QFrame::Plain);
        fitting.SeparatorBottom->setGeometry(DetailIndent, RowHeight - 1, 2000, 1);
        fitting.SeparatorBottom->hide();
        fitting.Layout->setGeometry(0, y, 0, RowHeight);
        y += RowHeight;
    }
}

void TFormMain::BuildResultsPanel(TCalculationPanel& Panel, QWidget* Parent) {
    const TEnumCalculations kind = Panel.Kind;
    const TPanelNames name(Panel);

    auto* results = name("Layout%1Results").Apply(new QWidget(Parent));
    Panel.Results = results;
    auto* resultsGrid = new QGridLayout(results);
    resultsGrid->setContentsMargins(0, 0, 0, 0);
    Panel.ResultsBackground = NewRectangle(results, name("Rectangle%1ResultsBackground"));
    resultsGrid->addWidget(Panel.ResultsBackground, 0, 0);
    auto* body = new QWidget(results);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    resultsGrid->addWidget(body, 0, 0);

    // Tool bar: close, title, reports, copy, decimals.
    auto* toolbar = new QWidget(body);
    name("Layout%1ResultsTitleCentered").Apply(toolbar);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(6, 4, 6, 4);
    toolbarLayout->setSpacing(4);
    Panel.ResultsCloseToolButton = new QToolButton(toolbar);
    name("SpeedButton%1ResultsToolbarCloseResults").Apply(Panel.ResultsCloseToolButton);
    Panel.ResultsCloseToolButton->setAutoRaise(true);
    Panel.ResultsCloseToolButton->setFixedHeight(32);
    Panel.ResultsCloseToolButton->setMinimumWidth(80);
    {
        auto* inside = new QHBoxLayout(Panel.ResultsCloseToolButton);
        inside->setContentsMargins(4, 2, 6, 2);
        inside->setSpacing(4);
        QLabel* image =
            NewImage(Panel.ResultsCloseToolButton, name("Image%1ResultsToolbarCloseResults"),
                     ImageClose, QSize(48, 48));
        image->setFixedSize(24, 24);
        inside->addWidget(image);
        QLabel* text = NewLabel(Panel.ResultsCloseToolButton,
                                name("Label%1ResultsToolbarCloseResultsText"), {}, 13);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(text);
    }
    toolbarLayout->addWidget(Panel.ResultsCloseToolButton);
    QLineEdit* closeTabStop =
        NewTabStopEdit(toolbar, name("Edit%1ResultsToolbarCloseResultsTabStop"));
    closeTabStop->setAccessibleName(Tr("Close Results"));
    toolbarLayout->addWidget(closeTabStop);
    QLabel* title = NewLabel(toolbar, name("Label%1Results"), {}, 18);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    toolbarLayout->addWidget(title, 1, Qt::AlignCenter);
    const QSize tool(28, 28);
    Panel.ResultsExcelButton =
        NewToolButton(toolbar, name("SpeedButton%1ResultsToolbarExcel"),
                      name("Image%1ResultsToolbarExcel"), ImageExcel, QSize(16, 16), tool);
    Panel.ResultsPDFButton =
        NewToolButton(toolbar, name("SpeedButton%1ResultsToolbarPDF"),
                      name("Image%1ResultsToolbarPDF"), ImagePDF, QSize(16, 16), tool);
    Panel.ResultsCopyButton =
        NewToolButton(toolbar, name("SpeedButton%1ResultsToolbarCopy"),
                      name("Image%1ResultsToolbarCopy"), ImageCopyCalculation, QSize(16, 16), tool);
    Panel.ResultsDecimalsButton =
        NewToolButton(toolbar, name("SpeedButton%1ResultsToolbarDecimals"),
                      name("Image%1ResultsDecimals"), ImageResultsDecimals, QSize(16, 16), tool);
    for (QToolButton* button : {Panel.ResultsExcelButton, Panel.ResultsPDFButton,
                                Panel.ResultsCopyButton, Panel.ResultsDecimalsButton}) {
        toolbarLayout->addWidget(button);
    }
    if (kind == CalculationFindPressure) {
        QFrame* titleClose = NewRectangle(toolbar, name("Rectangle%1ResultsTitleClose"));
        titleClose->hide();
    }
    NewLabel(toolbar, name("Label%1ResultsTitleClose"))->hide();
    bodyLayout->addWidget(toolbar);
    auto* toolbarLine = new QFrame(body);
    toolbarLine->setFrameShape(QFrame::HLine);
    toolbarLine->setFrameShadow(QFrame::Sunken);
    bodyLayout->addWidget(toolbarLine);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(6, 4, 6, 4);
    column->setSpacing(0);
    for (const TRowSpec& row : ResultRows) {
        if ((row.Kinds & KindBit(kind)) != 0) {
            BuildResultRow(Panel, content, column, &row);
        }
    }

    // Closing the results, and the report commands of the touch layout (kept hidden).
    auto* close = new QWidget(content);
    name("Layout%1ResultsClose").Apply(close);
    auto* closeLayout = new QHBoxLayout(close);
    closeLayout->setContentsMargins(0, 10, 0, 4);
    Panel.ResultsCloseButton =
        NewImageButton(close, name("Button%1ResultsClose"), name("ImageButton%1ResultsClose"),
                       ImageClose, QSize(48, 48), name("LabelButton%1ResultsClose"));
    if (auto* image = qobject_cast<QLabel*>(Panel.Controls[IdImageButtonResultsClose])) {
        image->setFixedSize(20, 20);
    }
    Panel.ResultsCloseButton->setMinimumHeight(34);
    closeLayout->addWidget(Panel.ResultsCloseButton);
    QFrame* closeRectangle = NewRectangle(close, name("Rectangle%1ResultsClose"));
    auto* closeRectangleLayout = new QHBoxLayout(closeRectangle);
    closeRectangleLayout->addWidget(NewLabel(closeRectangle, name("Label%1ResultsClose")));
    closeRectangle->hide();
    column->addWidget(close);
    struct TReportNames {
        TPattern Layout, Rectangle, Label;
    };
    static constexpr TReportNames reports[] = {
        {"Layout%1ResultsCreateExcelReport", "Rectangle%1ResultsCreateExcelReport",
         "Label%1ResultsCreateExcelReport"},
        {"Layout%1ResultsCreatePDFReport", "Rectangle%1ResultsCreatePDFReport",
         "Label%1ResultsCreatePDFReport"}};
    for (const auto& [layoutName, rectangleName, labelName] : reports) {
        auto* layout = name(layoutName).Apply(new QWidget(content));
        auto* layoutBox = new QHBoxLayout(layout);
        QFrame* rectangle = NewRectangle(layout, name(rectangleName));
        auto* rectangleBox = new QHBoxLayout(rectangle);
        rectangleBox->addWidget(NewLabel(rectangle, name(labelName)));
        layoutBox->addWidget(rectangle);
        layout->hide();
        column->addWidget(layout);
    }
    // The answer's unit boxes, as the rows kept them.
    const auto box = [&Panel](TPanelControlId Id) {
        return qobject_cast<QComboBox*>(Panel.Controls[Id]);
    };
    Panel.ResultsTotalPressureDropUnits = box(IdComboBoxResultsTotalPressureDropUnits);
    Panel.ResultsFlowEntryCompressedUnits = box(IdComboBoxResultsFlowEntryCompressedUnits);
    Panel.ResultsFlowExitCompressedUnits = box(IdComboBoxResultsFlowExitCompressedUnits);
    Panel.ResultsVolumeFlowUnits = box(IdComboBoxResultsVolumeFlowUnits);
    Panel.ResultsMassFlowUnits = box(IdComboBoxResultsMassFlowUnits);
    Panel.ResultsStandardFlowUnits = box(IdComboBoxResultsStandardFlowUnits);
    Panel.ResultsDiameterUnits = box(IdComboBoxResultsDiameterUnits);
    Panel.ResultsLengthUnits = box(IdComboBoxResultsLengthUnits);
    Panel.ResultsScrollBoxPadding =
        NewPadding(content, name("Rectangle%1ResultsVertScrollBoxPadding"));
    column->addWidget(Panel.ResultsScrollBoxPadding);
    column->addStretch(1);
    Panel.ResultsScrollBox = NewScrollBox(body, name("VertScrollBox%1Results"), content);
    bodyLayout->addWidget(Panel.ResultsScrollBox, 1);

    QFrame* inactive = name("Rectangle%1ResultsInactiveOverlay").Apply(new TInactiveVeil(results));
    inactive->hide();
    resultsGrid->addWidget(inactive, 0, 0);

    if (Panel.CalculationScrollBox != nullptr) {
        new TResultsFollowInputs(results, Panel.CalculationScrollBox);
    }
    Panel.ResultsAnimation = new QPropertyAnimation(results, "pos", results);
    name("FloatAnimation%1Results").Apply(Panel.ResultsAnimation);
    results->hide();
}

// ---- Row metric and the heights of the expandable rows ----

void TFormMain::InitialiseCalculationRowLayout(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    TCalculationPanel& panel = gPanels[Kind];
    for (const TResultRowLayout& row : panel.RowLayouts) {
        SetRowLayoutHeight(row.Layout, row.Extra, row.TopMargin);
        if (row.Centred != nullptr) {
            row.Centred->setFixedHeight(row.Layout->height() - row.TopMargin);
        }
    }
    for (const TResultLine& line : panel.Lines) {
        if (line.Caption != nullptr) {
            SetRowFontSizesWithCaption(line.Title, line.Caption, line.Value, line.Units);
        } else {
            SetRowFontSizes(line.Title, line.Value, line.Units);
        }
    }
    for (const TResultFittingSlot& slot : panel.FittingSlots) {
        SetCompactRowFontSizes(slot.Units, slot.KTitle, slot.KValue, slot.TotalKValue,
                               slot.NomAndQty);
    }
}
