// The recent-files list of the main window and its entries in the File menu.
#include "ui/main/qmkFormMain.h"

#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/widgets/qmkTimer.h"
#include "platform/qmkDialogs.h"
#include "ui/main/qmkRecentFilesMenu.h"

#include <QAction>
#include <QMenu>

namespace {

// The File menu's drop-down: the separator before the recent files at 8, the files from 9.
constexpr int RecentFilesMenuPosition = 9;
constexpr int RecentFilesCapacity = 4;
constexpr int RecentFilesDisplaySize = 50;

} // namespace

TRecentFileStrings& TFormMain::RecentFileStrings() {
    if (!gRecentFileStrings) {
        gRecentFileStrings = std::make_unique<TRecentFileStrings>(
            "RecentFiles.txt", RecentFilesCapacity, RecentFilesDisplaySize);
    }
    return *gRecentFileStrings;
}

TQmkTimer& TFormMain::TimerRecreateOSMenu() {
    if (timerRecreateOSMenu_ == nullptr) {
        timerRecreateOSMenu_ = new TQmkTimer(this);
        timerRecreateOSMenu_->setObjectName(QStringLiteral("TimerRecreateOSMenu"));
        connect(timerRecreateOSMenu_, &TQmkTimer::Timer, this,
                [this] { TimerRecreateOSMenuTimer(); });
    }
    return *timerRecreateOSMenu_;
}

void TFormMain::InitialiseRecentFiles() {
    TRecentFileStrings& list = RecentFileStrings();
    if (TRecentFileStrings::DoesRecentFilesFolderExist()) {
        list.LoadFile();
        ShowRecentFileStringsOnMenu(list, findChild<QMenu*>(QStringLiteral("MenuItemFile")),
                                    RecentFilesMenuPosition);
    } else {
        AddAfterLaunchMessage(TRecentFileStrings::RecentFilesFolderMissingMessage(), mtWarning,
                              {mbOK}, mbOK, false);
    }
}

void TFormMain::AddRecentFile(const std::string& TheFileString) {
    try {
        RecentFileStrings().AddFileString(TheFileString);
        RecentFileStrings().SaveFile();
    } catch (const std::exception& error) {
        // The list in memory and the menu still have the file; the user hears of it once.
        if (!recentFilesWriteFailureReported_) {
            recentFilesWriteFailureReported_ = true;
            MessageDlg(Translate("Could not save the list of recent files") + "." + "\r\r" +
                           error.what(),
                       mtWarning, {mbOK}, mbOK);
        }
    }
    TimerRecreateOSMenu().SetInterval(100);
}

void TFormMain::TimerRecreateOSMenuTimer() {
    TimerRecreateOSMenu().SetInterval(0);
    try {
        ShowRecentFileStringsOnMenu(RecentFileStrings(),
                                    findChild<QMenu*>(QStringLiteral("MenuItemFile")),
                                    RecentFilesMenuPosition);
    } catch (const std::exception&) {
        // The menu keeps what it showed.
    }
}

void TFormMain::MenuItemFileRecentFileClick(QAction* Sender) {
    auto* menu = findChild<QMenu*>(QStringLiteral("MenuItemFile"));
    if (menu == nullptr || Sender == nullptr) {
        return;
    }
    const auto position = static_cast<int>(menu->actions().indexOf(Sender));
    const std::string path =
        RecentFileStrings().GetFileString(position - (RecentFilesMenuPosition - 1));
    if (path.empty()) {
        return;
    }
    try {
        LoadCalculationFileAndPopulateAsNeeded(path);
    } catch (const std::exception&) {
        MessageDlg(Translate("Failed to load file") + ":" + "\r" + path, mtError, {mbOK}, mbOK);
    }
}
