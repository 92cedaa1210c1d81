// The main menu: the menu bar with its items, captions and shortcuts, the Copy buttons' menu, and
// the commands that live only in the menu (units systems, documents, web site, About, Exit).
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkConstants.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUnits.h"
#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkWidgetUtils.h"
#include "platform/qmkDialogs.h"
#include "resources/qmkImageList.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <functional>
#include <string>

using qmk::resources::TImageListEntry;

namespace {

// The address the Help menu shows: the web address without its scheme.
std::string WebAddressWithoutScheme() {
    const std::string address = ProgramWebAddress;
    const std::size_t scheme = address.find("://");
    return scheme == std::string::npos ? address : address.substr(scheme + 3);
}

QString Caption(const char* Text, const std::string& Suffix = {}) {
    return QString::fromStdString(Translate(Text) + Suffix);
}

// A (sub)menu and the action that opens it, both named Name.
QMenu* NameMenu(QMenu* Menu, const char* Name, const QIcon& Icon = {}) {
    Menu->setObjectName(QLatin1String(Name));
    Menu->menuAction()->setObjectName(QLatin1String(Name));
    Menu->setIcon(Icon);
    return Menu;
}

QIcon MenuIcon(TImageListEntry Entry) {
    return qmk::resources::ImageListIcon(Entry, QSize(16, 16));
}

QAction* AddItem(QMenu* Menu, const QString& Name, const QString& Text,
                 const QKeySequence& Shortcut, std::function<void()> Handler,
                 const QIcon& Icon = {}) {
    QAction* item = Menu->addAction(Icon, Text);
    item->setObjectName(Name);
    item->setShortcut(Shortcut);
    if (Handler) {
        QObject::connect(item, &QAction::triggered, Menu,
                         [Handler = std::move(Handler)] { Handler(); });
    }
    return item;
}

QKeySequence Ctrl(Qt::Key Key) {
    return QKeySequence(Qt::CTRL | Key);
}
QKeySequence CtrlShift(Qt::Key Key) {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Key);
}

constexpr std::array<Qt::Key, TEnumCalculationsCount> SaveShortcutKeys = {Qt::Key_P, Qt::Key_F,
                                                                          Qt::Key_D, Qt::Key_L};
constexpr std::array<Qt::Key, TEnumCalculationsCount> GoToShortcutKeys = {Qt::Key_F1, Qt::Key_F2,
                                                                          Qt::Key_F3, Qt::Key_F4};

// One item per kind in Menu, named Pattern with the kind's panel word, captioned with the kind's
// short name (or long name) followed by Suffix.
void AddKindItems(QMenu* Menu, const char* Pattern, bool LongNames, const std::string& Suffix,
                  const std::function<QKeySequence(int)>& Shortcut,
                  const std::function<void(TEnumCalculations)>& Handler) {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        AddItem(Menu, TFormMain::PanelControlName(Kind, QLatin1String(Pattern)),
                Caption(LongNames ? CalculationNames[kind] : CalculationShortNames[kind], Suffix),
                Shortcut ? Shortcut(kind) : QKeySequence(), [Handler, Kind] { Handler(Kind); });
    }
}

void BuildFileMenu(TFormMain& Form, QMenu* File) {
    AddItem(
        File, QStringLiteral("MenuItemFileOpen"), Caption("Load"), Ctrl(Qt::Key_L),
        [&Form] { Form.MenuItemFileOpenClick(); }, MenuIcon(qmk::resources::ImageOpen));
    File->addSeparator();
    QMenu* save = NameMenu(File->addMenu(Caption("Save")), "MenuItemFileSave",
                           MenuIcon(qmk::resources::ImageSaveAs));
    AddKindItems(
        save, "MenuItemFileSave%1", false, "...",
        [](int kind) { return CtrlShift(SaveShortcutKeys[kind]); },
        [&Form](TEnumCalculations Kind) { Form.SaveCalculation(Kind, false); });
    File->addSeparator();
    QMenu* excel = NameMenu(File->addMenu(Caption("Excel Report")), "MenuItemFileExcelReport",
                            MenuIcon(qmk::resources::ImageExcel));
    AddKindItems(excel, "MenuItemFileExcelReport%1", false, {}, nullptr,
                 [&Form](TEnumCalculations Kind) { Form.MenuItemFileExcelReportClick(Kind); });
    QMenu* pdf = NameMenu(File->addMenu(Caption("PDF Report")), "MenuItemFilePDFReport",
                          MenuIcon(qmk::resources::ImagePDF));
    AddKindItems(pdf, "MenuItemFilePDFReport%1", false, {}, nullptr,
                 [&Form](TEnumCalculations Kind) { Form.MenuItemFilePDFReportClick(Kind); });
    File->addSeparator();
    QMenu* screenshot =
        NameMenu(File->addMenu(Caption("Create Screenshot")), "MenuItemFileCreateScreenshot",
                 MenuIcon(qmk::resources::ImageScreenshot));
    AddKindItems(screenshot, "MenuItemFileCreateScreenshot%1", false, {}, nullptr,
                 [&Form](TEnumCalculations Kind) { Form.MenuItemFileCreateScreenshotClick(Kind); });
    // Positions 8 to 12 of the drop-down: the recent files with their separator, shown only
    // while the list holds files.
    QAction* recentSeparator = File->addSeparator();
    recentSeparator->setObjectName(QStringLiteral("MenuItemFileRecentFileSeparator"));
    recentSeparator->setVisible(false);
    for (int position = 1; position <= 4; ++position) {
        QAction* recent = AddItem(File, QStringLiteral("MenuItemFileRecentFile%1").arg(position),
                                  QString(), QKeySequence(), nullptr);
        QObject::connect(recent, &QAction::triggered, File,
                         [&Form, recent] { Form.MenuItemFileRecentFileClick(recent); });
        recent->setVisible(false);
    }
    File->addSeparator();
    AddItem(
        File, QStringLiteral("MenuItemMSWFileExit"),
        Caption("Exit", std::string(" ") + ProgramName), Ctrl(Qt::Key_Q),
        [&Form] { Form.MenuItemMSWFileExitClick(); }, MenuIcon(qmk::resources::ImageClose));
}

void BuildUnitsAndViewMenus(TFormMain& Form, QMenu* Units, QMenu* View) {
    AddItem(Units, QStringLiteral("MenuItemUnitsMetric"), Caption("Metric Units"), Ctrl(Qt::Key_M),
            [&Form] { Form.MenuItemUnitsMetricClick(); });
    AddItem(Units, QStringLiteral("MenuItemUnitsImperial"), Caption("Imperial Units"),
            Ctrl(Qt::Key_I), [&Form] { Form.MenuItemUnitsImperialClick(); });
    Units->addSeparator();
    AddItem(
        Units, QStringLiteral("MenuItemUnitsSpecifyUnits"), Caption("Specify Units", "..."),
        QKeySequence(), [&Form] { Form.MenuItemUnitsSpecifyUnitsClick(); },
        MenuIcon(qmk::resources::ImageUnits));

    AddItem(View, QStringLiteral("MenuItemViewTabs"), Caption("Tabs"), CtrlShift(Qt::Key_T),
            [&Form] { Form.ShowTabsArrangement(); });
    AddItem(View, QStringLiteral("MenuItemViewColumns"), Caption("Columns"), CtrlShift(Qt::Key_C),
            [&Form] { Form.ShowColumnsArrangement(); });
    View->addSeparator();
    QMenu* goTo =
        NameMenu(View->addMenu(Caption("Go To Calculation")), "MenuItemViewGoToCalculation");
    AddKindItems(
        goTo, "MenuItemViewGoToCalculation%1", true, {},
        [](int kind) { return QKeySequence(GoToShortcutKeys[kind]); },
        [&Form](TEnumCalculations Kind) {
            Form.GoToCalculation(Kind, false);
            // The keyboard goes on in the panel gone to: its first input that takes the focus.
            for (QWidget* control : Form.TabOrderForCalculation(Kind)) {
                if (control->isVisible() && control->isEnabled()) {
                    control->setFocus(Qt::ShortcutFocusReason);
                    break;
                }
            }
        });
}

void BuildToolsAndHelpMenus(TFormMain& Form, QMenu* Tools, QMenu* Verification, QMenu* Help) {
    AddItem(
        Tools, QStringLiteral("MenuItemToolsSettings"), Caption("Settings"), Ctrl(Qt::Key_S),
        [&Form] { Form.MenuItemToolsSettingsClick(); }, MenuIcon(qmk::resources::ImageOptions));
    // The test-result generator is never offered in the menu.
    AddItem(Tools, QStringLiteral("MenuItemGenerateTestResults"),
            Caption("Generate Test Results..."), QKeySequence(), nullptr)
        ->setVisible(false);

    // The documents of the Documentation folder beside the program; a missing one is reported
    // when chosen (OpenDocument).
    const std::string pdf = " PDF";
    AddItem(Verification, QStringLiteral("MenuItemVerificationNonCompressibleResultsVerification"),
            Caption("Liquids - Non-Compressible Results", pdf), QKeySequence(),
            [&Form] { Form.MenuItemVerificationNonCompressibleResultsVerificationClick(); });
    AddItem(Verification, QStringLiteral("MenuItemVerificationCompressibleGasResultsVerification"),
            Caption("Gases - Compressible Results", pdf), QKeySequence(),
            [&Form] { Form.MenuItemVerificationCompressibleGasResultsVerificationClick(); });
    AddItem(Verification, QStringLiteral("MenuItemVerificationCompressibileFlowEquations"),
            Caption("Gases - Compressible Flow Equations", pdf), QKeySequence(),
            [&Form] { Form.MenuItemVerificationCompressibileFlowEquationsClick(); });
    AddItem(Help, QStringLiteral("MenuItemMSWHelpQMKHelp"), Caption("User Guide", pdf),
            QKeySequence(), [&Form] { Form.MenuItemDocumentationUserGuideClick(); });
    Help->addSeparator();
    AddItem(Help, QStringLiteral("MenuItemMSWHelpBrochure"), Caption("Quenmark Brochure", pdf),
            QKeySequence(), [&Form] { Form.MenuItemMSWHelpBrochureClick(); });
    Help->addSeparator();
    AddItem(Help, QStringLiteral("MenuItemMSWHelpOrvendaWebsite"),
            Caption("Go to", " " + WebAddressWithoutScheme()), QKeySequence(),
            [&Form] { Form.MenuItemMSWHelpOrvendaWebsiteClick(); });
    Help->addSeparator();
    AddItem(
        Help, QStringLiteral("MenuItemMSWHelpAbout"),
        Caption("About", std::string(" ") + ProgramName), Ctrl(Qt::Key_A),
        [&Form] { Form.MenuItemMSWHelpAboutClick(); }, MenuIcon(qmk::resources::ImageQmkIcon));
}

// Gives each shown menu of the bar a mnemonic (Alt+letter): its caption's first letter that no
// menu before it took, else its first free letter. The captions are translated texts, so the
// letters are chosen from the text as translated, never written into the translation keys.
void AssignMenuMnemonics(QMenuBar* Bar) {
    QString taken;
    for (QAction* menu : Bar->actions()) {
        if (!menu->isVisible()) {
            continue;
        }
        QString caption = menu->text();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar letter = caption[i].toLower();
            if (caption[i] == QLatin1Char('&')) {
                ++i; // a doubled ampersand stands for itself
                continue;
            }
            if (letter.isLetterOrNumber() && !taken.contains(letter)) {
                taken += letter;
                caption.insert(i, QLatin1Char('&'));
                break;
            }
        }
        menu->setText(caption);
    }
}

// F10 opens the menu bar on its first menu, as desktop programs do.
void AddMenuBarKey(TFormMain& Form, QMenuBar* Bar) {
    auto* open = new QAction(&Form);
    open->setObjectName(QStringLiteral("ActionOpenMenuBar"));
    open->setShortcut(QKeySequence(Qt::Key_F10));
    open->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(open, &QAction::triggered, Bar, [Bar] {
        for (QAction* menu : Bar->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                Bar->setActiveAction(menu);
                return;
            }
        }
    });
    Form.addAction(open);
}

// The menu bar; its File menu is returned, which the recent files are shown in.
QMenu* BuildMainMenu(TFormMain& Form, QMenuBar* Bar) {
    Bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = NameMenu(Bar->addMenu(Caption("File")), "MenuItemFile");
    QMenu* units = NameMenu(Bar->addMenu(Caption("Units")), "MenuItemUnits");
    QMenu* view = NameMenu(Bar->addMenu(Caption("View")), "MenuItemView");
    QMenu* tools = NameMenu(Bar->addMenu(Caption("Tools")), "MenuItemTools");
    QMenu* verification = NameMenu(Bar->addMenu(Caption("Verification")), "MenuItemVerification");
    QMenu* help = NameMenu(Bar->addMenu(Caption("Help")), "MenuItemMSWHelp");
    // The application menu and second Help menu of another platform's menu bar: never shown.
    NameMenu(Bar->addMenu(QLatin1String(ProgramName)), "MenuItemOSXApplication")
        ->menuAction()
        ->setVisible(false);
    NameMenu(Bar->addMenu(Caption("Help")), "MenuItemOSXHelp")->menuAction()->setVisible(false);

    BuildFileMenu(Form, file);
    BuildUnitsAndViewMenus(Form, units, view);
    BuildToolsAndHelpMenus(Form, tools, verification, help);
    AssignMenuMnemonics(Bar);
    AddMenuBarKey(Form, Bar);
    return file;
}

// Every panel switches through its own units-system box, whose handler first commits what the
// user typed in the old units.
void ApplyUnitsSystem(TFormMain& Form, TUnitsSystem UnitsSystem) {
    Form.SetUnitsSystemOfAllCalculations(UnitsSystem);
}

} // namespace

void TFormMain::InitialiseMainMenu() {
    if (menuItemFile_ != nullptr) {
        return;
    }
    menuItemFile_ = BuildMainMenu(*this, menuBar());
    InitialiseRecentFiles();
}

void TFormMain::InitialiseCopyToCalculationMenu() {
    if (popupMenuCopyCalculation_ != nullptr) {
        return;
    }
    QMenu* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenuCopyCalculation"));
    const QIcon icon = MenuIcon(qmk::resources::ImageCopyCalculation);
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        const std::string caption = std::string("Copy Data to ") + CalculationShortNames[kind];
        menuItemsCopyToCalculation_[kind] = AddItem(
            menu, PanelControlName(Kind, QStringLiteral("MenuItemCopyToCalculation%1")),
            Caption(caption.c_str()), QKeySequence(),
            [this, Kind] { MenuItemCopyToCalculationClick(Kind); }, icon);
    }
    menu->addSeparator()->setObjectName(QStringLiteral("MenuItemCopyToCalculationSeparator"));
    AddItem(
        menu, QStringLiteral("MenuItemCopyToCalculationAll"),
        Caption("Copy Data to All Calculations"), QKeySequence(),
        [this] { MenuItemCopyToCalculationClickAll(); }, icon);
    popupMenuCopyCalculation_ = menu;
}

void TFormMain::MenuItemUnitsMetricClick() {
    ApplyUnitsSystem(*this, UnitsSystemMetric);
}

void TFormMain::MenuItemUnitsImperialClick() {
    ApplyUnitsSystem(*this, UnitsSystemImperial);
}

void TFormMain::MenuItemDocumentationUserGuideClick() {
    OpenDocument("QuenmarkForWindowsUserGuide.pdf");
}

void TFormMain::MenuItemMSWHelpBrochureClick() {
    OpenDocument("QuenmarkBrochure.pdf");
}

void TFormMain::MenuItemVerificationNonCompressibleResultsVerificationClick() {
    OpenDocument("QuenmarkNonCompressibleResultsVerification.pdf");
}

void TFormMain::MenuItemVerificationCompressibleGasResultsVerificationClick() {
    OpenDocument("QuenmarkCompressibleResultsVerification.pdf");
}

void TFormMain::MenuItemVerificationCompressibileFlowEquationsClick() {
    OpenDocument("QuenmarkCompressibleEquations.pdf");
}

void TFormMain::OpenDocument(const std::string& DocumentFileName) {
    std::string path;
    try {
        path = GetDocumentationPath() + PathDelim + DocumentFileName;
        // The desktop would accept a missing file and fail later, out of sight.
        if (std::filesystem::is_regular_file(path) && OpenWithShell(path)) {
            return;
        }
    } catch (...) {
        // The error dialog below.
    }
    MessageDlg(Translate("Failed to open document") + ":" + "\r" + path, mtError, {mbOK}, mbOK);
}

void TFormMain::MenuItemMSWHelpOrvendaWebsiteClick() {
    if (!OpenWithShell(ProgramWebAddress)) {
        MessageDlg(Translate("Failed to open web browser to view") + ":" + "\r" +
                       WebAddressWithoutScheme(),
                   mtError, {mbOK}, mbOK);
    }
}

void TFormMain::MenuItemMSWHelpAboutClick() {
    ShowSplashScreenAsNeeded();
}

void TFormMain::MenuItemMSWFileExitClick() {
    ExitApplication();
}

void TFormMain::SetShellOpenFileHook(TShellOpenFileHook Hook) {
    shellOpenFile_ = std::move(Hook);
}

bool TFormMain::OpenWithShell(const std::string& FileName) const {
    return shellOpenFile_ ? shellOpenFile_(FileName) : ShellOpenFile(FileName);
}
