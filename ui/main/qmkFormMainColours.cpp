// The panels' colours, the active and inactive look, and the two flash timers.
//
// Colours reach the panels' controls through their palettes: a rectangle's fill is its Window
// colour (drawn as its background), its stroke its WindowText colour (drawn by a plain frame);
// a label's font colour is its WindowText colour. An inactive panel's controls are dimmed by the
// panel's veils laid in front of them (ui/main/qmkInactiveVeil.h) and its pictures drawn grey in
// place (ui/main/qmkTintedImage.h), no control through a graphics effect.
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkInactiveVeil.h"
#include "ui/main/qmkPanelBuilder.h"
#include "ui/main/qmkPanelLook.h"
#include "ui/main/qmkTintedImage.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkUiTables.h"
#include "foundation/widgets/qmkTimer.h"
#include "resources/qmkImageList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <initializer_list>
#include <utility>
#include <vector>

using namespace qmk::ui::look;

namespace {

// The look of a panel: active, inactive.
struct TLook {
    // Font colour of the header's kind title.
    QRgb Accent;
    // Font colour given to IdLineHeader.
    QRgb HeaderLine;
    // Font colour of every control listed in LookLabels.
    QRgb Label;
    // Arrow colour of the panel's result-row expanders and of its flow expander.
    QRgb Expander;
    // Tint of the panel's units picture.
    QRgb UnitsButtonImage;
    // Handed to both veils as the opacity at which the dimmed controls are drawn.
    qreal ControlOpacity;
    // Opacity of LookPlainImages and the pipe fittings picture, unless the picture lies inside a
    // dimmed control.
    qreal ImageOpacity;
    // Opacity of the veils themselves.
    qreal OverlayOpacity;
    // Whether the listed pictures are drawn grey.
    bool Monochrome;
};
// Active: controls and pictures at full opacity, a veil of opacity 0, pictures in colour, and the
// header line in the accent colour.
constexpr TLook ActiveLook{
    Accent, Accent, CaptionColour(true), HighlightColour, UnitsImageColour, 1.0, 1.0, 0.0, false};
// Inactive: controls at 0.7 and outside pictures at 0.8. The veils are at 0.2 of the panel's
// background colour (given to them in InitialiseCalculationColours), and pictures are grey.
constexpr TLook InactiveLook{Grey, LightGrey, CaptionColour(false), Grey, Grey, 0.7, 0.8,
                             0.2,  true};

// Labels that take the label colour (where the panel has them).
constexpr TPanelControlId LookLabels[] = {IdLabelHeaderTitleFind,
                                          IdLabelHeaderSelectedMaterial,
                                          IdLabelInternalRoughness,
                                          IdLabelInternalDiameter,
                                          IdLabelLength,
                                          IdLabelElevationChange,
                                          IdLabelFluidHeader,
                                          IdLabelFluidHeaderTemperature,
                                          IdLabelFlow,
                                          IdLabelFlowRateType,
                                          IdLabelPressureLoss,
                                          IdLabelPipeFittings,
                                          IdLabelVelocity,
                                          IdLabelResults,
                                          IdLabelResultsFlow1Title,
                                          IdLabelResultsFlow1Value,
                                          IdLabelResultsFlow1Units,
                                          IdLabelResultsFlow2Title,
                                          IdLabelResultsFlow2Value,
                                          IdLabelResultsFlow2Units,
                                          IdLabelResultsFlow3Title,
                                          IdLabelResultsFlow3Value,
                                          IdLabelResultsFlow3Units,
                                          IdLabelResultsPressureLossTitle,
                                          IdLabelResultsPressureLossValue,
                                          IdLabelResultsPressureLossUnits,
                                          IdLabelResultsFlowEntryCompressedValue,
                                          IdLabelResultsFlowExitCompressedValue,
                                          IdLabelResultsVolumeFlowValue,
                                          IdLabelResultsMassFlowValue,
                                          IdLabelResultsStandardFlowValue,
                                          IdLabelResultsTotalPressureDropValue,
                                          IdLabelResultsDiameterValue,
                                          IdLabelResultsLengthValue};

// The captions of the inputs: the panel's caption colour, grey while the flow-rate calculator
// is open.
constexpr TPanelControlId InputCaptions[] = {IdLabelHeaderSelectedMaterial,
                                             IdLabelInternalRoughness,
                                             IdLabelInternalDiameter,
                                             IdLabelLength,
                                             IdLabelPressureLoss,
                                             IdLabelPipeFittings,
                                             IdLabelElevationChange,
                                             IdLabelFluidHeader,
                                             IdLabelFluidHeaderTemperature,
                                             IdLabelFlow,
                                             IdLabelFlowRateType};

// Controls that take the control opacity, besides every edit and combo box of the inputs.
constexpr TPanelControlId LookControls[] = {
    IdLayoutViscosityAndDensity,   IdButtonMaterial,
    IdLabelButtonMaterial,         IdButtonInternalDiameter,
    IdLabelButtonInternalDiameter, IdButtonPipeFittings,
    IdLabelButtonPipeFittings,     IdButtonOptions,
    IdButtonResultsClose,          IdButtonFlowCalculatorOK,
    IdButtonFlowCalculatorCancel,  IdLabelComboBoxElevationChange};

// The highlight frames, drawn in front of the controls they mark.
constexpr TPanelControlId HighlightFrames[] = {
    IdRectangleDensityHighlight,           IdRectangleFlowValueHighlight,
    IdRectangleFluidValueHighlight,        IdRectangleInternalDiameterHighlight,
    IdRectangleInternalRoughnessHighlight, IdRectanglePressureLossValueHighlight,
    IdRectanglePressureValueHighlight,     IdRectangleViscosityHighlight,
    IdRectangleDesktopEquationHighlight,   IdRectangleDesktopZCompressibilityHighlight};

// Images turned grey when inactive.
constexpr TPanelControlId LookMonochromeImages[] = {IdImageButtonMaterial,
                                                    IdImageButtonInternalDiameter,
                                                    IdImageComboBoxElevationChange,
                                                    IdImageButtonLiquids,
                                                    IdImageButtonGases,
                                                    IdImageButtonOptions,
                                                    IdImageLoad,
                                                    IdImageButtonScreenshot,
                                                    IdImageResultsToolbarPDF,
                                                    IdImageResultsToolbarExcel,
                                                    IdImageResultsToolbarCopy,
                                                    IdImageResultsDecimals,
                                                    IdImageButtonFlowCalculatorOK,
                                                    IdImageButtonFlowCalculatorCancel};

// Images that take the image opacity.
constexpr TPanelControlId LookPlainImages[] = {IdImageResultsToolbarCloseResults,
                                               IdImageButtonGases};

} // namespace

// Goes over every kind. It paints each panel from CalculationColours and gives the veils its
// background colour. It shows the column and background, hides the report layouts and the results'
// close rectangle while showing the close layout and button, and fills the kind's record in
// gCalculationColumns. Controls a panel lacks are skipped by the null checks.
void TFormMain::InitialiseCalculationColours() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        const TCalculationColoursRecord& colours = CalculationColours[kind];
        SetFillColour(PanelControl(Kind, IdRectangleBackground), colours.BackgroundColour);
        // The rectangle's stroke takes its fill colour, so no separate frame line shows against
        // the background.
        SetFontColour(PanelControl(Kind, IdRectangleBackground), colours.BackgroundColour);
        for (TPanelControlId overlay :
             {IdRectangleInactiveOverlay, IdRectangleResultsInactiveOverlay}) {
            if (auto* veil = PanelControl<TInactiveVeil>(Kind, overlay)) {
                // The veils take the panel's own background colour, so an inactive panel is washed
                // towards that colour rather than towards grey.
                veil->SetColour(QColor::fromRgba(colours.BackgroundColour));
            }
        }
        SetFillColour(PanelControl(Kind, IdRectangleHeader), colours.HeaderColour);
        // As with the background, the header's stroke matches its fill.
        SetFontColour(PanelControl(Kind, IdRectangleHeader), colours.HeaderColour);
        columnLayouts_[kind]->show();
        if (auto* background = PanelControl(Kind, IdRectangleBackground)) {
            background->show();
        }
        for (TPanelControlId hidden : {IdLayoutResultsCreateExcelReport,
                                       IdLayoutResultsCreatePDFReport, IdRectangleResultsClose}) {
            if (auto* control = PanelControl(Kind, hidden)) {
                control->hide();
            }
        }
        for (TPanelControlId shown : {IdLayoutResultsClose, IdButtonResultsClose}) {
            if (auto* control = PanelControl(Kind, shown)) {
                control->show();
            }
        }
        TCalculationColumn& column = gCalculationColumns[kind];
        column.CalculationName = Kind;
        // The column's x is recorded as the layout holds it at this moment, together with the
        // shared full and collapsed widths.
        column.X = static_cast<float>(columnLayouts_[kind]->x());
        column.FullWidth = static_cast<float>(qmk::ui::FullColumnWidth);
        column.CollapsedWidth = static_cast<float>(qmk::ui::CollapsedColumnWidth);
        if (TCalculation* calculation = Calculations[kind]) {
            // Every calculation starts in metric units; an empty slot is skipped.
            calculation->UnitsSystem = UnitsSystemMetric;
        }
        if (auto* centred = PanelControl(Kind, IdLayoutCalculationCollapsedCentered)) {
            centred->setFixedWidth(qmk::ui::CollapsedColumnWidth);
        }
    }
    // Comes after the loop, once every column has been shown and its record filled in.
    ArrangeColumns(false);
}

// Switches one panel between ActiveLook and InactiveLook. It recolours the header, labels,
// captions and expanders, swaps the save picture, turns the pictures grey or back, and sets the
// two veils that dim the inputs and the results. Kinds out of range are ignored.
void TFormMain::SetCalculationActiveAppearance(TEnumCalculations Kind, bool Active) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    // The look is applied once per change: selecting the active kind again (the calculate
    // command forces it) leaves a panel that already looks so as it is.
    constexpr const char* AppliedLookProperty = "qmkActiveLookApplied";
    // The applied state is kept as a dynamic property on the column widget. With no column widget
    // the check is skipped, and the look is applied on every call.
    QWidget* column = columnLayouts_[Kind];
    if (column != nullptr) {
        const QVariant applied = column->property(AppliedLookProperty);
        // An invalid property means no look has been applied yet, so the first call always goes
        // through. For example, Active false twice in a row returns early on the second call.
        if (applied.isValid() && applied.toBool() == Active) {
            return;
        }
        column->setProperty(AppliedLookProperty, Active);
    }
    const TLook& look = Active ? ActiveLook : InactiveLook;
    SetFontColour(PanelControl(Kind, IdLabelHeaderTitleKind), look.Accent);
    SetFontColour(PanelControl(Kind, IdLineHeader), look.HeaderLine);
    if (auto* swoosh = PanelControl(Kind, IdImageHeaderSwoosh)) {
        // The swoosh shows only on the active panel.
        swoosh->setVisible(Active);
    }
    // The expander arrows: the input flow expander and those of the result rows.
    const TCalculationPanel& panel = gPanels[Kind];
    // The header icon gets an invalid QColor when active and Qt::gray when inactive. The units
    // picture instead takes the look's UnitsButtonImage colour.
    qmk::ui::SetImageTint(panel.HeaderIcon, Active ? QColor() : QColor(Qt::gray));
    qmk::ui::SetImageTint(panel.UnitsImage, QColor::fromRgba(look.UnitsButtonImage));
    for (TExpanderButton* expander : panel.Expanders) {
        if (expander != nullptr) {
            expander->SetArrowColour(QColor::fromRgba(look.Expander));
        }
    }
    if (panel.FlowExpander != nullptr) {
        panel.FlowExpander->SetArrowColour(QColor::fromRgba(look.Expander));
    }
    if (QWidget* save = PanelControl(Kind, IdImageSave)) {
        // The 16×16 picture is fetched at the widget's device pixel ratio, so it stays sharp on
        // scaled screens. The grey one is a separate image list entry, not a tint.
        const QPixmap image = qmk::resources::ImageListPixmap(
            Active ? qmk::resources::ImageSaveAs : qmk::resources::ImageSaveAsGray, QSize(16, 16),
            save->devicePixelRatioF());
        // The save control may be a label or a button; the pixmap goes where that type shows a
        // picture, and any other type is left unchanged.
        if (auto* label = qobject_cast<QLabel*>(save)) {
            label->setPixmap(image);
        } else if (auto* button = qobject_cast<QAbstractButton*>(save)) {
            button->setIcon(QIcon(image));
        }
    }
    for (TPanelControlId label : LookLabels) {
        SetFontColour(PanelControl(Kind, label), look.Label);
    }
    // Every caption is also in LookLabels. Colouring captions afterwards makes the caption colour,
    // which also depends on the flow-rate calculator, the one that stands.
    ApplyInputCaptionColours(Kind, Active);
    // The controls whose names differ between the panels.
    const qmk::ui::panels::TPanelKindRecord& names = qmk::ui::panels::PanelKind(Kind);
    // The dimmed controls, drawn at the control opacity by the panel's two veils.
    std::vector<QWidget*> dimmed;
    // Ids a panel lacks give null entries; they stay in the list, setImageLook skips them, and
    // they are passed on to the veils as they are.
    for (TPanelControlId control : LookControls) {
        dimmed.push_back(PanelControl(Kind, control));
    }
    for (const qmk::ui::panels::TPattern& control :
         {names.CalculateButton, names.OptionsButtonLabel}) {
        dimmed.push_back(PanelControl(Kind, control.Id));
    }
    if (QWidget* inputs = PanelControl(Kind, IdVertScrollBoxCalculation)) {
        // findChildren searches the whole subtree, so edits in nested layouts are found too. An
        // edit whose direct parent is a combo box is that combo box's own line edit. It is left
        // out because the combo box itself is added below.
        for (QWidget* edit : inputs->findChildren<QLineEdit*>()) {
            if (qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr) {
                dimmed.push_back(edit);
            }
        }
        for (QWidget* comboBox : inputs->findChildren<QComboBox*>()) {
            dimmed.push_back(comboBox);
        }
    }
    // The pictures: grey, and those that are not inside a dimmed control at the image opacity
    // (inside one, the control's opacity is theirs).
    const auto setImageLook = [&dimmed](QWidget* image, qreal opacity, bool grey) {
        for (const QWidget* control : dimmed) {
            if (control != nullptr && control->isAncestorOf(image)) {
                opacity = 1.0;
                break;
            }
        }
        qmk::ui::SetImageLook(qobject_cast<QLabel*>(image), opacity, grey);
    };
    for (TPanelControlId image : LookMonochromeImages) {
        setImageLook(PanelControl(Kind, image), 1.0, look.Monochrome);
    }
    // The calculate picture is treated like LookMonochromeImages: grey when inactive but always at
    // full opacity.
    setImageLook(PanelControl(Kind, names.CalculateImage.Id), 1.0, look.Monochrome);
    for (TPanelControlId image : LookPlainImages) {
        setImageLook(PanelControl(Kind, image), look.ImageOpacity, look.Monochrome);
    }
    // The pipe fittings picture is treated like LookPlainImages.
    setImageLook(PanelControl(Kind, names.PipeFittingsImage.Id), look.ImageOpacity,
                 look.Monochrome);
    // The veils over the inputs and over the results, each in front of its area and over the
    // background the controls there lie on (every dimmed control lies in one of the two).
    std::vector<QFrame*> highlights;
    for (TPanelControlId highlight : HighlightFrames) {
        // Frames a panel lacks come back as null and stay in the list handed to both veils.
        highlights.push_back(PanelControl<QFrame>(Kind, highlight));
    }
    // rest starts as a copy of dimmed and is replaced by what the inputs veil returns. The results
    // veil therefore receives only the controls that returned list holds.
    std::vector<QWidget*> rest = dimmed;
    for (const auto& [overlay, backdrop] :
         {std::pair<TPanelControlId, const QWidget*>{IdRectangleInactiveOverlay, panel.Background},
          std::pair<TPanelControlId, const QWidget*>{IdRectangleResultsInactiveOverlay,
                                                     panel.ResultsBackground}}) {
        if (auto* veil = PanelControl<TInactiveVeil>(Kind, overlay)) {
            rest = veil->SetLook(look.OverlayOpacity, look.ControlOpacity, rest, backdrop,
                                 highlights);
            // Raised above its sibling widgets so it is drawn in front of the controls it dims.
            veil->raise();
            // Hidden while active, though the active look, with overlay opacity 0, is still passed
            // to SetLook first.
            veil->setVisible(!Active);
        }
    }
}

// The active caption colour is used only when the panel is active and its flow-rate calculator is
// closed. For example, an active panel with the calculator open gets CaptionColour(false).
void TFormMain::ApplyInputCaptionColours(TEnumCalculations Kind, bool Active) {
    const QRgb colour = CaptionColour(Active && !IsFlowCalculatorVisible(Kind));
    for (TPanelControlId caption : InputCaptions) {
        SetFontColour(PanelControl(Kind, caption), colour);
    }
}

// Ends a selection flash on gActiveCalculation only. Five input highlight strokes return to
// NoColour, the captions are recoloured as on an active panel (still grey if the calculator is
// open), and the selected-pipe header goes back to grey.
void TFormMain::TimerSelectionFlashTimer() {
    timerSelectionFlash_->SetInterval(0);
    const TEnumCalculations kind = gActiveCalculation;
    for (TPanelControlId rectangle :
         {IdRectangleInternalRoughnessHighlight, IdRectangleInternalDiameterHighlight,
          IdRectangleFluidValueHighlight, IdRectanglePressureValueHighlight,
          IdRectanglePressureLossValueHighlight}) {
        SetFontColour(PanelControl(kind, rectangle), NoColour);
    }
    ApplyInputCaptionColours(kind, true);
    SetFontColour(PanelControl(kind, IdLabelHeaderSelectedPipe), Grey);
    // The highlights of the input and result fields of every panel.
    ClearAllFieldHighlights();
}

// Restores every panel's background fill from CalculationColours at once. One timer therefore
// serves both a single-panel flash and FlashAllCalculationBackgrounds.
void TFormMain::TimerCalculationFlashTimer() {
    timerCalculationFlash_->SetInterval(0);
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        SetFillColour(PanelControl(static_cast<TEnumCalculations>(kind), IdRectangleBackground),
                      CalculationColours[kind].BackgroundColour);
    }
}

// Fills the background with the header colour and sets the flash timer's interval to 1000;
// TimerCalculationFlashTimer puts the fill back. Several calls in a row set the same interval
// again, and the one restore covers every flashed panel.
void TFormMain::FlashCalculationBackground(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    SetFillColour(PanelControl(Kind, IdRectangleBackground), CalculationColours[Kind].HeaderColour);
    timerCalculationFlash_->SetInterval(1000);
}

// Goes through the single-panel routine for each kind, so all panels share the one timer and its
// restore.
void TFormMain::FlashAllCalculationBackgrounds() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        FlashCalculationBackground(static_cast<TEnumCalculations>(kind));
    }
}

