// The processing message, an overlay over the whole window in the colours of a kind that tells
// the user a calculation or a copy is under way and keeps the pointer off the panels meanwhile;
// and the copy of a calculation into the other panels from the results toolbar's Copy button.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "resources/qmkImageList.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <chrono>

using namespace qmk::ui::panels;

namespace {

// Indexed by kind: entry i names kind i in the copy message, the overwrite question and the
// failure message.
constexpr std::array<const char*, TEnumCalculationsCount> LongNames = {
    "Find Pressure Drop", "Find Flow", "Find Diameter", "Find Length"};
// The overlay box's background for each kind, as ARGB values passed to QColor::fromRgba.
constexpr std::array<std::uint32_t, TEnumCalculationsCount> OverlayColours = {
    0xFFFAEBD7, 0xFFFFF8DC, 0xFFF0FFF0, 0xFFC2E5F0};
// Which swoosh each kind shows: 30 picks the 30 picture and any other value the 60 one.
constexpr std::array<int, TEnumCalculationsCount> SwooshOpacities = {30, 60, 60, 30};
// How long each target's copy waits after its message is shown, through the solver's pause.
constexpr std::chrono::milliseconds CopyPause{1000};
constexpr QSize PopupSize(325, 100);

// The wait the program uses after a progress message (the solver's pause), so that a test that
// replaced it does not wait either.
void PauseAsTheSolverDoes(std::chrono::milliseconds Duration) {
    // As used here, SetProgressPause hands back the pause it replaces, so setting an empty one and
    // putting the result straight back reads the current pause without changing it.
    TCalculationPause pause = TCalculation::SetProgressPause({});
    TCalculation::SetProgressPause(pause);
    // With no pause installed nothing waits.
    if (pause) {
        pause(Duration);
    }
}

// Hides the processing message when a command ends, on every path.
class TProcessingMsgGuard {
public:
    TProcessingMsgGuard(TFormMain& Form, TEnumCalculations Kind) : form_(Form), kind_(Kind) {}
    // Calls ShowProcessingMsg with Show false, which only hides the overlay, whatever the message
    // or kind.
    ~TProcessingMsgGuard() { form_.ShowProcessingMsg("", false, kind_); }
    TProcessingMsgGuard(const TProcessingMsgGuard&) = delete;
    TProcessingMsgGuard& operator=(const TProcessingMsgGuard&) = delete;

private:
    TFormMain& form_;
    TEnumCalculations kind_;
};

} // namespace

void TFormMain::InstallPaintingProgressPause() {
    // The solver's pause becomes a local event loop that runs for Duration.
    TCalculation::SetProgressPause([](std::chrono::milliseconds Duration) {
        // The window keeps painting; what the user types or clicks meanwhile is not taken.
        QEventLoop loop;
        // The timer's context is the loop, and its timeout quits it; e.g. 1000 ms keeps the window
        // repainting for a second.
        QTimer::singleShot(Duration, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    });
}

// ---- The processing overlay ----

void TFormMain::BuildProcessingOverlay() {
    // Built once, on first use; without a central widget there is no overlay and ShowProcessingMsg
    // returns at once.
    if (layoutDesktopPopup_ != nullptr || centralWidget() == nullptr) {
        return;
    }
    // A child of the central widget, so it can cover the panels once its geometry is set to the
    // central widget's rect.
    layoutDesktopPopup_ = new QWidget(centralWidget());
    layoutDesktopPopup_->setObjectName(QStringLiteral("LayoutDesktopPopup"));
    // The overlay takes the clicks that would reach the panels under it.
    layoutDesktopPopup_->setAttribute(Qt::WA_NoMousePropagation);
    layoutDesktopPopup_->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(layoutDesktopPopup_);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* centred = new QWidget(layoutDesktopPopup_);
    centred->setObjectName(QStringLiteral("LayoutDesktopPopupCentered"));
    centred->setFixedHeight(PopupSize.height());
    auto* band = new QHBoxLayout(centred);
    band->setContentsMargins(0, 0, 0, 0);
    auto* background = NewRectangle(centred, QStringLiteral("RectangleDesktopPopupBackground"));
    // The background is the widget recoloured per kind in ShowProcessingMsg.
    popupBackground_ = background;
    background->setFixedSize(PopupSize);
    background->setFrameShape(QFrame::Box);
    background->setLineWidth(1);
    QPalette palette = background->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    background->setPalette(palette);
    auto* row = new QHBoxLayout(background);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    QLabel* logo = NewImage(background, QStringLiteral("ImageDesktopPopupQmkLogo"),
                            qmk::resources::ImageQmkIcon, {50, 50});
    row->addWidget(logo);
    QLabel* message = NewLabel(background, QStringLiteral("LabelDesktopPopupMsg"), {}, 15);
    message->setWordWrap(true);
    // The frame's grey is for its border only: the message reads in black.
    QPalette text = message->palette();
    text.setColor(QPalette::WindowText, Qt::black);
    message->setPalette(text);
    row->addWidget(message, 1);
    popupMessage_ = message;
    // Both swooshes are made here and hidden; ShowProcessingMsg shows the one for each kind.
    for (const int opacity : {30, 60}) {
        auto* swoosh = new QLabel(background);
        swoosh->setObjectName(QStringLiteral("ImageDesktopPopupSwoosh%1").arg(opacity));
        swoosh->setPixmap(qmk::resources::SwooshImage(opacity, {60, 84}));
        swoosh->setFixedSize(60, 84);
        swoosh->hide();
        row->addWidget(swoosh);
        (opacity == 30 ? popupSwoosh30_ : popupSwoosh60_) = swoosh;
    }
    // Stretches on both sides, and above and below, centre the fixed-size box within the overlay.
    band->addStretch(1);
    band->addWidget(background);
    band->addStretch(1);
    outer->addStretch(1);
    outer->addWidget(centred);
    outer->addStretch(1);
    layoutDesktopPopup_->hide();
}

void TFormMain::ShowProcessingMsg(const std::string& MsgString, bool Show,
                                  TEnumCalculations TheCalculationName) {
    // Building on demand lets the first message work without separate setup.
    BuildProcessingOverlay();
    if (layoutDesktopPopup_ == nullptr) {
        return;
    }
    // Show false, or a kind out of range, only hides the overlay; TProcessingMsgGuard relies on
    // this.
    if (!Show || TheCalculationName >= TEnumCalculationsCount) {
        layoutDesktopPopup_->hide();
        return;
    }
    // Both swooshes are hidden before one is shown, so a change of kind never leaves two visible.
    popupSwoosh30_->hide();
    popupSwoosh60_->hide();
    popupMessage_->setText(QString::fromStdString(MsgString));
    QPalette palette = popupBackground_->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(OverlayColours[TheCalculationName]));
    popupBackground_->setPalette(palette);
    popupBackground_->setAutoFillBackground(true);
    (SwooshOpacities[TheCalculationName] == 30 ? popupSwoosh30_ : popupSwoosh60_)->show();
    // The geometry is taken on every show, so the overlay covers the window at its current size.
    layoutDesktopPopup_->setGeometry(centralWidget()->rect());
    layoutDesktopPopup_->show();
    layoutDesktopPopup_->raise();
    // Painted at once, before the work that follows blocks the thread.
    layoutDesktopPopup_->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- Copy to other calculations ----

void TFormMain::MenuItemCopyToCalculationClick(TEnumCalculations Kind) {
    // Copies from the kind the menu was opened for to the clicked kind only.
    CopyToOtherCalculations(gCopyToCalculationSource, CalculationBit(Kind));
}

void TFormMain::MenuItemCopyToCalculationClickAll() {
    CopyToOtherCalculations(gCopyToCalculationSource, gCopyToAllCalculations);
}

void TFormMain::ProcessCopyCalculation(TEnumCalculations Kind) {
    ShowCopyToCalculationMenu(Kind);
}

void TFormMain::ShowCopyToCalculationMenu(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    InitialiseCopyToCalculationMenu();
    const TCalculationPanel& panel = gPanels[Kind];
    // With the tab control visible the menu is placed relative to it and below its tab bar;
    // otherwise relative to the kind's column, with no tab height.
    const bool tabs = layoutTabControl_ != nullptr && layoutTabControl_->isVisible();
    const QWidget* originWidget = tabs ? layoutTabControl_ : columnLayouts_[Kind];
    const QPoint origin = originWidget->mapToGlobal(QPoint(0, 0));
    const int tabHeight = tabs ? tabControl_->tabBar()->height() : 0;

    gCopyToCalculationSource = Kind;
    // Every bit of the mask but the source's own, for the copy-to-all item.
    gCopyToAllCalculations = static_cast<TCalculationSet>(0x0F & ~CalculationBit(Kind));
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        // The source's own item is hidden, so a panel is never offered as a copy of itself.
        menuItemsCopyToCalculation_[kind]->setVisible(kind != Kind);
    }
    // Just under the Copy button.
    const QToolButton* copy = panel.ResultsCopyButton;
    const QPoint button = copy->mapTo(panel.Results, QPoint(0, 0));
    const int x = origin.x() + button.x();
    // e.g. origin y 100, header 40, button at y 5 and 24 high, no tabs: y = 100 + 40 + 5 + 24 + 0
    // + 15 = 184.
    const int y =
        origin.y() + panel.Header->height() + button.y() + copy->height() + tabHeight + 15;
    popupMenuCopyCalculation_->popup(QPoint(x, y));
}

void TFormMain::CopyToOtherCalculations(TEnumCalculations TheCalculationName,
                                        TCalculationSet Targets) {
    const TEnumCalculations source = TheCalculationName;
    if (source >= TEnumCalculationsCount || Calculations[source] == nullptr) {
        return;
    }
    {
        // The guard's scope ends before the source is selected again, so the overlay is hidden by
        // then.
        const TProcessingMsgGuard overlay(*this, source);
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            const auto target = static_cast<TEnumCalculations>(kind);
            TCalculation* calculation = Calculations[kind];
            // The source, kinds not in Targets and kinds without a calculation are skipped.
            if (target == source || (Targets & CalculationBit(target)) == 0 ||
                calculation == nullptr) {
                continue;
            }
            // Unsaved changes of the target are not overwritten without asking.
            if (calculation->UpdatedSinceLoad) {
                bool overwrite = false;
                // overwrite stays false unless the callback receives mrYes, so any other answer
                // skips this target.
                MessageDlg(Translate("The") + " " + Translate(LongNames[kind]) + " " +
                               Translate("calculation has changes that have not been saved") + "." +
                               "\r\r" + Translate("Overwrite it with the copied data") + "?",
                           mtConfirmation, mbYesNo, mbNo,
                           [&overwrite](TModalResult answer) { overwrite = answer == mrYes; });
                if (!overwrite) {
                    continue;
                }
            }
            // A snapshot of the target, put back if any step below throws.
            TCalculation before(target);
            before.Copy(*calculation);
            try {
                ShowProcessingMsg(Translate("Copying to") + " " + Translate(LongNames[kind]) +
                                      "...",
                                  true, source);
                // The target's panel is selected while it is being overwritten.
                SelectCalculation(target, false, true);
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                PauseAsTheSolverDoes(CopyPause);
                // The target's own PreviousFluidIsGas is kept across the clear and both copies.
                const bool previousFluidIsGas = calculation->PreviousFluidIsGas;
                calculation->Clear(true);
                // Copied twice: the first gives ProcessFluidChange the source's fluid, the second
                // puts back any fields ProcessFluidChange changed.
                calculation->Copy(*Calculations[source]);
                ProcessFluidChange(target);
                calculation->Copy(*Calculations[source]);
                // The copy is tied to no file, and MarkChanged marks it as changed.
                calculation->CurrentFilenameFullPath.clear();
                calculation->PreviousFluidIsGas = previousFluidIsGas;
                calculation->MarkChanged();
                PopulateFormCalculationInputs(target, true);
                // The fluid and flow rows are closed at once and the results side is hidden for
                // the target.
                ToggleResultsAttribute(target, ResultsRowFluid, true, 0);
                ToggleResultsAttribute(target, ResultsRowFlow, true, 0);
                ShowHideResults(target, false, true);
            } catch (const std::exception& error) {
                calculation->Copy(before); // a copy that failed half-way leaves the target whole
                MessageDlg(Translate("Failed to copy the calculation to") + " " +
                               Translate(LongNames[kind]) + "." + "\r\r" + error.what(),
                           mtError, {mbOK}, mbOK);
            }
        }
    }
    // The source panel is selected again after every target is done or skipped.
    SelectCalculation(source, true, true);
}
