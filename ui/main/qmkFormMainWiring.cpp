// The panels' controls wired to the main window: each event calls one shared operation with the
// panel's kind (and where needed a field or a row). The combo boxes' change handlers can be
// detached around selections made by the program.
//
// The operations at the end of this file are the entry points of commands that the data
// managers, the calculate command, the results display and the file commands complete; until
// then they leave everything as it is.
#include "ui/main/qmkFormMain.h"

#include "foundation/widgets/qmkWidgetUtils.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace qmk::ui::panels;

namespace {

// Calls its handler when the watched edit loses the keyboard focus: the commit of an input
// happens when the user leaves it, never on Return alone.
class TFocusOutFilter : public QObject {
public:
    TFocusOutFilter(QObject* owner, std::function<void()> handler)
        : QObject(owner), handler_(std::move(handler)) {
        // By this name the window's destructor removes it (a focus-out while the controls go).
        setObjectName(QStringLiteral("InputFocusOutFilter"));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            handler_();
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

// Calls its handler when the watched control is clicked (pressed and released over it); for
// labels, which take no click of their own.
class TClickFilter : public QObject {
public:
    TClickFilter(QObject* owner, std::function<void()> handler)
        : QObject(owner), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* widget = static_cast<QWidget*>(watched);
            const auto* release = static_cast<QMouseEvent*>(event);
            if (widget->rect().contains(release->position().toPoint())) {
                handler_();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> handler_;
};

// The property of a listed combo box that tells whether its change handler is attached.
constexpr const char* ChangeAttachedProperty = "qmkChangeHandlerAttached";

// The combo boxes of a panel whose change handlers the program detaches, by mode.
std::vector<QComboBox*> ListedComboBoxes(const TCalculationPanel& Panel,
                                         TEnumCalculationMode Mode) {
    std::vector<QComboBox*> boxes;
    if (Mode == CalculationModeEdit) {
        boxes = {Panel.UnitsSystem,
                 Panel.InternalRoughnessUnits,
                 Panel.InternalDiameterUnits,
                 Panel.PressureLossUnits,
                 Panel.LengthUnits,
                 Panel.ElevationChangeUnits,
                 Panel.ElevationChangeType,
                 Panel.PressureUnits,
                 Panel.FlowUnits,
                 Panel.FlowRateType};
    } else {
        boxes = {Panel.ResultsTotalPressureDropUnits,  Panel.ResultsFlowEntryCompressedUnits,
                 Panel.ResultsFlowExitCompressedUnits, Panel.ResultsVolumeFlowUnits,
                 Panel.ResultsMassFlowUnits,           Panel.ResultsStandardFlowUnits,
                 Panel.ResultsDiameterUnits,           Panel.ResultsLengthUnits};
    }
    std::erase(boxes, nullptr);
    return boxes;
}

} // namespace

void TFormMain::SetComboBoxChangeEvents(TEnumCalculations Kind, TEnumCalculationMode Mode,
                                        bool Attach) {
    if (Kind >= TEnumCalculationsCount ||
        (Mode != CalculationModeEdit && Mode != CalculationModeResults)) {
        return;
    }
    for (QComboBox* box : ListedComboBoxes(gPanels[Kind], Mode)) {
        box->setProperty(ChangeAttachedProperty, Attach);
    }
    comboBoxChangeEventsAttached_[Kind][Mode] = Attach;
}

bool TFormMain::AreComboBoxChangeEventsAttached(TEnumCalculations Kind,
                                                TEnumCalculationMode Mode) const {
    if (Kind >= TEnumCalculationsCount ||
        (Mode != CalculationModeEdit && Mode != CalculationModeResults)) {
        return false;
    }
    return comboBoxChangeEventsAttached_[Kind][Mode];
}

void TFormMain::ConnectComboBoxChange(TEnumCalculations Kind, QComboBox* ComboBox) {
    if (ComboBox == nullptr) {
        return;
    }
    ComboBox->setProperty(ChangeAttachedProperty, true);
    const TCalculationPanel& panel = gPanels[Kind];
    std::function<void()> handler;
    if (ComboBox == panel.UnitsSystem) {
        handler = [this, Kind] { ProcessUnitsSystemChange(Kind); };
    } else if (ComboBox == panel.FlowRateType) {
        handler = [this, Kind] { ProcessFlowRateTypeChange(Kind); };
    } else if (ComboBox == panel.ElevationChangeType) {
        handler = [this, Kind] { ProcessElevationChangeTypeChange(Kind); };
    } else {
        handler = [this, Kind, ComboBox] { ProcessUnitsComboBoxChange(Kind, ComboBox); };
    }
    connect(ComboBox, &QComboBox::currentIndexChanged, this, [ComboBox, handler] {
        if (ComboBox->property(ChangeAttachedProperty).toBool()) {
            handler();
        }
    });
}

void TFormMain::WireCalculationPanel(TEnumCalculations Kind) {
    TCalculationPanel& panel = gPanels[Kind];
    comboBoxChangeEventsAttached_[Kind] = {true, true};

    // Header tool bar.
    connect(panel.LoadButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessLoadCalculation(Kind); });
    connect(panel.SaveButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessSaveCalculation(Kind); });
    connect(panel.ScreenshotButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessScreenshot(Kind); });
    // The panel's buttons that open a window act on the active calculation. A click makes their
    // panel the active one as the mouse goes down on it; a key, or a screen reader's Press,
    // presses no mouse: their panel is made active here first, as that press would.
    const auto onOwnPanel = [this, Kind](void (TFormMain::*Handler)()) {
        return [this, Kind, Handler] {
            if (GetActiveCalculation() != Kind) {
                SelectCalculation(Kind, true, false);
            }
            (this->*Handler)();
        };
    };
    connect(panel.UnitsButton, &QToolButton::clicked, this,
            onOwnPanel(&TFormMain::MenuItemUnitsSpecifyUnitsClick));

    // Every combo box of the panel: the listed ones can be detached; the flow-rate
    // calculator's velocity unit box is always attached.
    for (const TEnumCalculationMode mode : {CalculationModeEdit, CalculationModeResults}) {
        for (QComboBox* box : ListedComboBoxes(panel, mode)) {
            ConnectComboBoxChange(Kind, box);
        }
    }
    ConnectComboBoxChange(Kind, panel.VelocityUnits);

    // Inputs are committed when the user leaves them.
    const std::pair<QLineEdit*, TEnumAttributes> inputs[] = {
        {panel.InternalRoughnessEdit, AttributeInternalRoughness},
        {panel.InternalDiameterEdit, AttributeInternalDiameter},
        {panel.LengthEdit, AttributeLength},
        {panel.PressureLossEdit, AttributePressureLoss},
        {panel.ElevationChangeEdit, AttributeElevationChange},
        {panel.PressureEdit, AttributePressure},
        {panel.FlowEdit, AttributeFlow},
        {panel.VelocityEdit, AttributeFluidVelocity}};
    for (const auto& [edit, attribute] : inputs) {
        if (edit == nullptr) {
            continue;
        }
        const TEnumAttributes field = attribute;
        edit->installEventFilter(
            new TFocusOutFilter(edit, [this, Kind, field] { CommitModifiedInput(Kind, field); }));
    }
    for (const auto& [edit, attribute] : {std::pair{panel.PressureEdit, AttributePressure},
                                          std::pair{panel.VelocityEdit, AttributeFluidVelocity}}) {
        if (edit != nullptr) {
            const TEnumAttributes field = attribute;
            connect(edit, &QLineEdit::textEdited, this,
                    [this, Kind, field] { ProcessInputFieldTyping(Kind, field); });
        }
    }

    // Buttons shared by the four panels act on the active calculation: their own panel's.
    connect(panel.MaterialButton, &QPushButton::clicked, this,
            onOwnPanel(&TFormMain::ButtonMaterialClick));
    if (panel.InternalDiameterButton != nullptr) {
        connect(panel.InternalDiameterButton, &QPushButton::clicked, this,
                onOwnPanel(&TFormMain::ButtonInternalDiameterClick));
    }
    connect(panel.PipeFittingsButton, &QPushButton::clicked, this,
            onOwnPanel(&TFormMain::ButtonPipeFittingsClick));
    connect(panel.LiquidDatabaseButton, &QPushButton::clicked, this,
            onOwnPanel(&TFormMain::ButtonLiquidDatabaseClick));
    connect(panel.GasDatabaseButton, &QPushButton::clicked, this,
            onOwnPanel(&TFormMain::ButtonGasDatabasesClick));
    connect(panel.OptionsButton, &QPushButton::clicked, this,
            onOwnPanel(&TFormMain::ButtonOptionsClick));
    SetOnMouseDownHandler(panel.FluidEdit,
                          [this, Kind](QWidget*) { ProcessFluidValueClick(Kind); });
    connect(panel.CalculateButton, &QPushButton::clicked, this,
            [this, Kind] { ProcessCalculateCommand(Kind); });

    // The flow-rate calculator opens and closes from the flow row's arrow, caption and flow
    // type: a click on the caption or the type is a click on the arrow.
    if (panel.FlowExpander != nullptr) {
        connect(panel.FlowExpander, &QToolButton::clicked, this,
                [this, Kind] { ToggleFlowCalculator(Kind, false); });
        TExpanderButton* expander = panel.FlowExpander;
        SetOnMouseDownHandler(panel.FlowLabel->parentWidget(),
                              [expander](QWidget*) { expander->click(); });
        panel.FlowRateTypeLabel->installEventFilter(
            new TClickFilter(panel.FlowRateTypeLabel, [expander] { expander->click(); }));
        connect(panel.FlowCalculatorCancelButton, &QPushButton::clicked, this,
                [this, Kind] { ProcessFlowCalculatorButton(Kind, false); });
        connect(panel.FlowCalculatorOKButton, &QPushButton::clicked, this,
                [this, Kind] { ProcessFlowCalculatorButton(Kind, true); });
    }

    // Results panel.
    connect(panel.ResultsAnimation, &QAbstractAnimation::finished, this,
            [this, Kind] { FloatAnimationResultsFinish(Kind); });
    connect(panel.ResultsCloseToolButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessCloseResultsClick(Kind); });
    connect(panel.ResultsCloseButton, &QPushButton::clicked, this,
            [this, Kind] { ShowHideResults(Kind, false); });
    connect(panel.ResultsExcelButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessReport(Kind, false); });
    connect(panel.ResultsPDFButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessReport(Kind, true); });
    connect(panel.ResultsCopyButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessCopyCalculation(Kind); });
    connect(panel.ResultsDecimalsButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessResultsDecimals(Kind); });
    connect(panel.ResultsOptionsButton, &QToolButton::clicked, this,
            [this, Kind] { ProcessResultsOptions(Kind); });
    InitialiseInputEntry(Kind);
    // The count of fittings lies on the fittings row's header: its click is the header's.
    for (int row = 0; row < ResultsRowCount; ++row) {
        if (panel.Expanders[row] == nullptr) {
            continue; // rows 4 and 7 of Find Flow
        }
        connect(panel.Expanders[row], &QToolButton::clicked, this,
                [this, Kind, row] { ProcessResultsExpanderClick(Kind, row); });
        // A click on the row's header is a click on its arrow.
        TExpanderButton* expander = panel.Expanders[row];
        SetOnMouseDownHandler(panel.ExpandableRowHeaders[row], [expander](QWidget* sender) {
            if (qobject_cast<QToolButton*>(sender) == nullptr) {
                expander->click();
            }
        });
    }
    BindCalculationPanelEvents(Kind);
}
