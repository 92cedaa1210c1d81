// The main window's life: creation, the first show, the keys it handles itself, closing, and
// the messages shown after launch.
#include "ui/main/qmkFormMainLife.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassLanguage.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkDataFolder.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "foundation/widgets/qmkTimer.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkKeepAside.h"
#include "platform/qt/qmkQtLanguage.h"
#include "ui/main/qmkApplication.h"
#include "ui/main/qmkColumnPlan.h"
#include "ui/main/qmkFormMain.h"
#include "ui/windows/qmkFormSplashScreen.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QWindow>

#include <cmath>

namespace {

constexpr const char* CRCR = "\r\r";
constexpr TUnitsSystem DefaultUnitsSystem = UnitsSystemMetric;
constexpr int AfterLaunchDelay_ms = 2000;
constexpr int StartUpSplashRemaining_ms = 2000;

QRect ScreenGeometry(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

// A length less 10 % of it, the 10 % rounded half to even.
int LessTenPercent(int length) {
    return length - static_cast<int>(std::nearbyint(length / 10.0));
}

void QueueErrorAfterLaunch(const std::string& text) {
    AddAfterLaunchMessage(text, mtError, {mbOK}, mbOK, false);
}

} // namespace

QSize qmk::ui::FirstShowClientSize(QSize Screen, bool ColumnArrangement, int CurrentWidth) {
    int width = CurrentWidth;
    if (ColumnArrangement) {
        width = Screen.width() >= 1280 ? 1640 : LessTenPercent(Screen.width());
    }
    const int height =
        Screen.height() >= 780 ? DesignClientHeight : LessTenPercent(Screen.height());
    return {width, height};
}

// ---- Creation ----

void TFormMain::FormCreate() {
    if (TQmkApplication* application = TQmkApplication::Instance()) {
        application->SetExceptionHandler(
            [this](const std::string& message) { ApplicationExceptionHandlerProcedure(message); });
    }
    LoadUserDataAndConfiguration();
    CreateLanguage();
    CreateCalculations();

    timerShowMessageDialogAfterLaunch_ = new TQmkTimer(this);
    timerShowMessageDialogAfterLaunch_->setObjectName(
        QStringLiteral("TimerShowMessageDialogAfterLaunchAndTerminateAsNeeded"));
    connect(timerShowMessageDialogAfterLaunch_, &TQmkTimer::Timer, this,
            &TFormMain::TimerShowMessageDialogAfterLaunchAndTerminateAsNeededTimer);

    BuildFrame();
    ShowEditStartsWhenUnfocused(this);
    InitialiseMainMenu();
    InitialiseCopyToCalculationMenu();
    SizeWindowAtCreation();
    SetFormCaption();
    InitialiseUnitsSystemComboBoxes();
}

void TFormMain::LoadUserDataAndConfiguration() {
    // A first start of an installed program: the data folder its data-path file names.
    CreatePublicDataFolderAsNeeded();
    bool error = false;
    std::string errorText;
    LoadUserDataFile(error, errorText);
    if (error) {
        QueueErrorAfterLaunch(errorText);
    }
    // A damaged configuration file is kept aside, as a damaged automatic save is, before the
    // defaults are written at close; its file and the reason come with the message.
    auto keepDamaged = [this](const std::string& reason) {
        const std::string file = TSettings::GetConfigFilename();
        const std::string keptAs = qmk::platform::KeepFileAside(file);
        configKeptAsideNote_ =
            file + "\r" + reason +
            (keptAs.empty() ? std::string()
                            : "\r\r" + Translate("The file was kept as") + ":" + "\r" + keptAs);
        Settings->Initialise();
        Settings->ConfigLoadError = true;
    };
    try {
        Settings->LoadConfig();
    } catch (const std::exception& error) {
        keepDamaged(error.what());
    } catch (...) {
        keepDamaged({});
    }
}

void TFormMain::CreateLanguage() {
    // The program goes on in English whatever happens here.
    try {
        language_ = std::make_unique<TLanguage>(GetLanguageFilename());
        const qmk::platform::QtUserLocaleNames locale = qmk::platform::GetQtUserLocaleNames();
        language_->SetUserLocale(locale.Iso639Name, locale.CountryAbbreviation);
        Language = language_.get();
        language_->Load("");
    } catch (...) {
        if (Language == language_.get()) {
            Language = nullptr;
        }
    }
}

void TFormMain::CreateCalculations() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        calculations_[kind] = std::make_unique<TCalculation>(static_cast<TEnumCalculations>(kind));
        calculations_[kind]->UnitsSystem = UnitsSystemMetric;
        Calculations[kind] = calculations_[kind].get();
    }
}

void TFormMain::SizeWindowAtCreation() {
    // Full columns for as many as the screen holds, or one tab.
    const QRect screen = ScreenGeometry(this);
    const bool tabs = Settings->LayoutArrangement == LayoutTabArrangement;
    const int columnCount = GetColumnCountForWidth(screen.width());
    const QSize client(qmk::ui::FullColumnWidth * (tabs ? 1 : columnCount),
                       qmk::ui::DesignClientHeight);
    SetClientSize(client.width(), client.height());
    if (tabs || columnCount == TEnumCalculationsCount) {
        // The place of the window's top-left corner, which is its frame's: a top of 0 puts the
        // title bar at the top of the screen, not the client area with the title bar above it.
        const double left = (screen.width() - client.width()) / 2.0;
        const double top = client.height() > 0.85 * screen.height()
                               ? 0.0
                               : (screen.height() - client.height()) / 2.0;
        requestedFramePosition_ = QPoint(screen.x() + static_cast<int>(std::nearbyint(left)),
                                         screen.y() + static_cast<int>(std::nearbyint(top)));
    }
    KeepWindowOnScreen();
}

void TFormMain::KeepWindowOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // Before the window is framed its place is the one asked for, if any; a window the window
    // system places is only sized until then.
    const bool asking = !windowFramed_ && requestedFramePosition_.has_value();
    const QPoint topLeft = asking ? *requestedFramePosition_ : WindowFrameRect(this).topLeft();
    const QPoint placed =
        ShrinkFrameIntoArea(this, WindowFrameMargins(this), topLeft, screen->availableGeometry());
    if (asking || (windowFramed_ && placed != topLeft)) {
        MoveFrameTo(this, placed);
    }
}

void TFormMain::InitialiseUnitsSystemComboBoxes() {
    PopulateUnitsSystemComboBoxes();
}

// ---- First show ----

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFormMain::FormShow() {
    if (mainFormInitialised_) {
        return;
    }
    InitialiseMainFormAsNeeded();
    WatchFirstExposure();
    LoadAutoSavedCalculations();
    LoadCommandLineCalculation();
    PopulateCalculationsAtStart();
    if (SplashScreen != nullptr && SplashScreen->isVisible()) {
        SplashScreen->TimerCloseForm().SetInterval(StartUpSplashRemaining_ms);
    }
    SetFormCaption();
    GoToCalculation(Settings->ActiveCalculation, true);
    ShowEditStartsWhenUnfocused(this); // the edits the first show made, too
    StartAfterLaunchMessagesTimerAsNeeded();
    // The sizes of the first show are final: the window on the screen with them, in the place
    // asked for before the window system frames it (the resizes made it the client area's).
    KeepWindowOnScreen();
}

void TFormMain::WatchFirstExposure() {
    if (QWindow* handle = windowHandle()) {
        handle->installEventFilter(this);
    }
}

void TFormMain::InitialiseMainFormAsNeeded() {
    if (mainFormInitialised_) {
        return;
    }
    mainFormInitialised_ = true;
    RecordInputRowHeights();
    gActiveCalculation = Settings->ActiveCalculation;
    gPreviousActiveCalculation = Settings->ActiveCalculation;
    SizeWindowAtFirstShow();
    layoutIOS_->hide();
    ResetAllCalculations(false);
    InitialiseFormControls();
    QueueDataLoadMessages();
    InitialiseCalculationColours();
    InitialiseTabItems();
    {
        const QSignalBlocker blocker(tabControl_);
        tabControl_->setCurrentIndex(gActiveCalculation);
    }
    if (Settings->LayoutArrangement == LayoutTabArrangement) {
        ShowTabsArrangement();
    } else {
        ShowColumnsArrangement();
    }
    // The file dialogs are made when first used: making one lists a folder and loads its icons.
    SetFormCaption();
    EmptyInitialisationStep();
}

void TFormMain::RecordInputRowHeights() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        TInputRowHeights& heights = gInputRowHeights[kind];
        if (auto* fluidRow = PanelControl(Kind, IdLayoutFluid)) {
            fluidRow->setVisible(true);
            heights.FluidRowHeight = static_cast<float>(fluidRow->height());
        }
        if (auto* pressureRow = PanelControl(Kind, IdLayoutPressureValue)) {
            heights.PressureRowHeight = static_cast<float>(pressureRow->height());
        }
        if (Kind == CalculationFindPressure || Kind == CalculationFindLength) {
            if (auto* flowRow = PanelControl(Kind, IdLayoutFlowExpandable)) {
                heights.FlowExpandableHeight = static_cast<float>(flowRow->height());
            }
        }
        gCalculationColumns[kind].FluidRowHeight = heights.FluidRowHeight;
        gCalculationColumns[kind].PressureValueRowHeight = heights.PressureRowHeight;
        gCalculationColumns[kind].FlowRowHeight = heights.FlowExpandableHeight;
    }
}

void TFormMain::SizeWindowAtFirstShow() {
    const bool columns = Settings->LayoutArrangement == LayoutColumnArrangement;
    const QSize client =
        qmk::ui::FirstShowClientSize(ScreenGeometry(this).size(), columns, ClientSize().width());
    SetClientSize(client.width(), client.height());
    if (columns) {
        gSavedClientWidth = client.width();
    }
}

void TFormMain::QueueDataLoadMessages() {
    const bool liquids = FluidDatabase().IsFluidDataLoaded(FluidTypeLiquid);
    const bool gases = FluidDatabase().IsFluidDataLoaded(FluidTypeGas);
    // The message, then on the next line the file and the reason that the load met.
    const std::string& liquidsWhy = FluidDatabase().LoadFailure(FluidTypeLiquid);
    const std::string& gasesWhy = FluidDatabase().LoadFailure(FluidTypeGas);
    if (!liquids && !gases) {
        QueueErrorAfterLaunch(Translate("Failed to load fluid (liquids & gases) data") + "." +
                              CRCR + liquidsWhy + CRCR + gasesWhy);
    } else if (!liquids) {
        QueueErrorAfterLaunch(Translate("Failed to load fluid (liquids) data") + "." + CRCR +
                              liquidsWhy);
    } else if (!gases) {
        QueueErrorAfterLaunch(Translate("Failed to load fluid (gases) data") + "." + CRCR +
                              gasesWhy);
    }
    if (!FittingDatabase().IsFittingDataLoaded()) {
        QueueErrorAfterLaunch(Translate("Failed to load fitting data") + "." + CRCR +
                              FittingDatabase().LoadFailure());
    }
    // User files that could not be read whole: what was loaded, where the old file was kept.
    for (auto take : {+[] { return FluidDatabase().TakeDamagedFileMessages(); },
                      +[] { return PipeDatabase().TakeDamagedFileMessages(); },
                      +[] { return FittingDatabase().TakeDamagedFileMessages(); }}) {
        for (const std::string& message : take()) {
            AddAfterLaunchMessage(message, mtWarning, {mbOK}, mbOK, false);
        }
    }
    if (Settings->ConfigLoadError) {
        QueueErrorAfterLaunch(Translate("Failed to load config data") + "." + CRCR +
                              Translate("Configuration options set to default values") + "." +
                              CRCR + configKeptAsideNote_);
    }
}

void TFormMain::PopulateUnitsSystemComboBoxes() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        if (auto* box = PanelControl<QComboBox>(static_cast<TEnumCalculations>(kind),
                                                IdComboBoxUnitsSystem)) {
            PopulateUnitsSystemComboBox(box, DefaultUnitsSystem);
        }
    }
}

// ---- After launch ----

void TFormMain::StartAfterLaunchMessagesTimerAsNeeded() {
    if (!AfterLaunchMessages.empty()) {
        timerShowMessageDialogAfterLaunch_->SetInterval(AfterLaunchDelay_ms);
    }
}

void TFormMain::TimerShowMessageDialogAfterLaunchAndTerminateAsNeededTimer() {
    timerShowMessageDialogAfterLaunch_->SetInterval(0);
    const auto show = [] { ShowAfterLaunchMessages([] { QCoreApplication::quit(); }); };
    if (SplashScreen != nullptr && SplashScreen->isVisible()) {
        // The start-up splash closes at about this moment and then brings this window to the
        // front: the messages follow it, so that none is hidden behind the window.
        connect(SplashScreen, &TFormSplashScreen::Closed, this, show, Qt::SingleShotConnection);
        return;
    }
    show();
}

// ---- Keys and size ----

void TFormMain::keyPressEvent(QKeyEvent* event) {
    // Enter on a focused button presses it (a button of a window is no dialog's default one,
    // so it passes the key on to here).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
        enter && button != nullptr && button->isVisible() && button->isEnabled()) {
        button->click();
        return;
    }
    if (!FormKeyDown(event->key())) {
        QMainWindow::keyPressEvent(event);
    }
}

bool TFormMain::FormKeyDown(int Key) {
    const TEnumCalculations kind = GetActiveCalculation();
    const bool escape = Key == Qt::Key_Escape;
    if (!escape && Key != Qt::Key_Return && Key != Qt::Key_Enter) {
        return false;
    }
    if (IsFlowCalculatorVisible(kind)) {
        const TCalculationPanel& panel = gPanels[kind];
        if (QAbstractButton* pressed =
                escape ? panel.FlowCalculatorCancelButton : panel.FlowCalculatorOKButton) {
            pressed->click();
        }
    }
    const TCalculation* calculation = Calculations[kind];
    if (escape && calculation != nullptr && calculation->IsResultsMode) {
        ShowHideResults(kind, false);
    }
    return true;
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TFormMain::FormResize() {
    ArrangeColumns(false);
    PositionCalculationLayouts();
}

// ---- Closing ----

void TFormMain::ExitApplication() {
    close();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // From here on a file of another start is refused: that start opens it itself once this
    // program has ended.
    closing_ = true;
    FormClose();
    event->accept();
}

bool TFormMain::FormCloseQuery() {
    return GetUserExitApplicationPermission();
}

bool TFormMain::GetUserExitApplicationPermission() {
    if (!Settings->QuitConfirmation) {
        return true;
    }
    bool quit = false;
    // While the question is open a file of another start waits for the answer.
    askingToQuit_ = true;
    try {
        MessageDlg(Translate("Quit Quenmark") + "?", mtConfirmation, {mbYes, mbNo}, mbNo,
                   [&quit](TModalResult result) { quit = result == mrYes; });
    } catch (...) {
        askingToQuit_ = false;
        throw;
    }
    askingToQuit_ = false;
    return quit;
}
