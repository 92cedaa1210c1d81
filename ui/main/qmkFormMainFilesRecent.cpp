// The recent-files list of the main window and its entries in the File menu.
#include "ui/main/qmkFormMain.h"

#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkTimer.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkSafeFile.h"
#include "ui/main/qmkRecentFilesMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The File menu's drop-down: the separator before the recent files at 8, the files from 9.
constexpr int RecentFilesMenuPosition = 9;
constexpr int RecentFilesCapacity = 4;
constexpr int RecentFilesDisplaySize = 50;

// Why a recent-file entry cannot be opened as a calculation at all, before anything is asked:
// no name, an extension of no calculation, a file that is gone, a folder or one this user may
// not read. Empty when it can be opened (a damaged content is the load's to report).
std::string RecentEntryProblem(const std::string& Path) {
    if (Path.empty()) {
        return Translate("No filename specified");
    }
    TEnumCalculations kind = CalculationFindPressure;
    bool found = false;
    GetCalculationFromFileExtension(Path, kind, found);
    if (!found) {
        return Translate("Unknown calculation type");
    }
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return qmk::platform::SystemErrorText(errno);
    }
    struct stat info {};
    const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(fd);
    return folder ? qmk::platform::SystemErrorText(EISDIR) : std::string();
}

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
        ShowRecentFileStringsOnMenu(list, menuItemFile_, RecentFilesMenuPosition);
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
        ShowRecentFileStringsOnMenu(RecentFileStrings(), menuItemFile_, RecentFilesMenuPosition);
    } catch (const std::exception&) {
        // The menu keeps what it showed.
    }
}

void TFormMain::MenuItemFileRecentFileClick(QAction* Sender) {
    if (menuItemFile_ == nullptr || Sender == nullptr) {
        return;
    }
    const auto position = static_cast<int>(menuItemFile_->actions().indexOf(Sender));
    const int entry = position - (RecentFilesMenuPosition - 1);
    if (entry < 1 || entry > RecentFileStrings().RecentFileCount()) {
        return;
    }
    const std::string path = RecentFileStrings().GetFileString(entry);
    // An entry that cannot be opened is told with its reason before any question about unsaved
    // changes, and offered for removal from the list.
    if (const std::string problem = RecentEntryProblem(path); !problem.empty()) {
        if (MessageDlg(Translate("Failed to load file") + ":" + "\r" + path + "\r\r" + problem +
                           "." + "\r\r" + Translate("Remove it from the list of recent files") +
                           "?",
                       mtConfirmation, {mbYes, mbNo}, mbYes) == mrYes) {
            RecentFileStrings().DeleteFileString(entry);
            try {
                RecentFileStrings().SaveFile();
            } catch (const std::exception&) {
                // The list in memory and the menu go without it; the file keeps it till a save.
            }
            TimerRecreateOSMenuTimer();
        }
        return;
    }
    try {
        LoadCalculationFileAndPopulateAsNeeded(path);
    } catch (const std::exception&) {
        MessageDlg(Translate("Failed to load file") + ":" + "\r" + path, mtError, {mbOK}, mbOK);
    }
}
