// The main window's automatic saves: read at the first show (an unreadable one moved aside, so
// that it is never overwritten), the calculation file named on the command line, the reset of
// all calculations, and the saves at close.
//
// Beside each automatic save lies its note ("<automatic save>.file"): the full name of the file
// the calculation came from or was last saved as, and whether it was changed since, so that the
// calculations come back from a restart still named after their files (caption, reports, the
// folder of the save dialog) and still asking before a load replaces unsaved changes. A
// calculation without a file has no note.
#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkStoredText.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkKeepAside.h"
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkFormMainLife.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* CR = "\r";
constexpr const char* CRCR = "\r\r";

std::string AutoSaveFilename(TEnumCalculations Kind) {
    return GetAutoSavePath() + GetAutoSaveFileName(Kind);
}

bool IsPresent(const std::string& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

// Whether the file reads as a calculation of the kind (of this version or an earlier one),
// whatever the load that ran before made of it.
bool IsReadableCalculationFile(TEnumCalculations Kind, const std::string& File) {
    TCalculation scratch(Kind);
    bool versionError = false;
    std::string versionErrorMsg;
    return scratch.LoadFromFile(File, versionError, versionErrorMsg);
}

void ShowError(const std::string& Text) {
    MessageDlg(Text, mtError, {mbOK}, mbOK, IgnoreDialogResult);
}

constexpr const char* NoteChanged = "changed";
constexpr const char* NoteSaved = "saved";

} // namespace

std::string qmk::ui::AutoSaveNoteFilename(TEnumCalculations Kind) {
    return AutoSaveFilename(Kind) + ".file";
}

void qmk::ui::WriteAutoSaveNote(TEnumCalculations Kind, const TCalculation& Calculation) {
    const fs::path note = AutoSaveNoteFilename(Kind);
    if (Calculation.CurrentFilenameFullPath.empty()) {
        std::error_code ec;
        fs::remove(note, ec); // none left to name a file the calculation no longer has
        return;
    }
    // A name with a line break (which the system allows) goes quoted, to read back whole.
    qmk::platform::WriteAnsiTextFile(note,
                                     {EncodeLineText(Calculation.CurrentFilenameFullPath),
                                      Calculation.UpdatedSinceLoad ? NoteChanged : NoteSaved});
}

void qmk::ui::RestoreAutoSaveNote(TEnumCalculations Kind, TCalculation& Calculation) {
    const fs::path note = AutoSaveNoteFilename(Kind);
    std::error_code ec;
    if (!fs::is_regular_file(note, ec)) {
        return;
    }
    try {
        bool complete = false;
        const std::vector<std::string> lines = qmk::platform::ReadAnsiTextFile(note, &complete);
        // Only a whole note that names a file still there: a moved or deleted file is named no
        // more, as a new calculation is not.
        const std::string file = lines.empty() ? std::string() : DecodeLineText(lines[0]);
        if (!complete || lines.size() != 2 || file.empty() ||
            (lines[1] != NoteChanged && lines[1] != NoteSaved) || !fs::is_regular_file(file, ec)) {
            return;
        }
        Calculation.CurrentFilenameFullPath = file;
        Calculation.UpdatedSinceLoad = lines[1] == NoteChanged;
    } catch (const std::exception&) {
        // An unreadable note leaves the calculation without a name, as before notes existed.
    }
}

const std::string& TFormMain::AutoSaveKeptAs(TEnumCalculations Kind) const {
    return autoSaveKeptAs_[static_cast<std::size_t>(Kind) % autoSaveKeptAs_.size()];
}

bool TFormMain::KeepUnreadableAutoSave(TEnumCalculations Kind) {
    const std::string target = qmk::platform::KeepFileAside(AutoSaveFilename(Kind));
    if (target.empty()) {
        // Kept where it is: the close does not write over it.
        autoSaveBlocked_[Kind] = true;
        return false;
    }
    autoSaveKeptAs_[Kind] = target;
    return true;
}

void TFormMain::LoadAutoSavedCalculations() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        const bool present = IsPresent(AutoSaveFilename(Kind));
        bool success = false;
        try {
            LoadCalculationOfName(Kind, success, true);
        } catch (...) {
            success = false;
            ShowError(Translate("Failed to load calculation") + ".");
        }
        if (!present || (success && IsReadableCalculationFile(Kind, AutoSaveFilename(Kind)))) {
            if (success) {
                qmk::ui::RestoreAutoSaveNote(Kind, *Calculations[Kind]);
            }
            continue;
        }
        // Unreadable or of a later version: the calculation keeps its defaults and the file is
        // kept under another name, so that the close writes a new one beside it.
        const std::string file = AutoSaveFilename(Kind);
        const bool moved = KeepUnreadableAutoSave(Kind);
        AddAfterLaunchMessage(
            Translate("Failed to load calculation") + ": " + Translate(CalculationNames[Kind]) +
                "." + CRCR +
                (moved ? Translate("The automatic save was kept as") + ":" + CR +
                             autoSaveKeptAs_[Kind]
                       : Translate("The automatic save was kept and will not be overwritten") +
                             ":" + CR + file),
            mtWarning, {mbOK}, mbOK, false);
    }
}

void TFormMain::LoadCommandLineCalculation() {
    if (commandLineArguments_.size() != 1) {
        return;
    }
    const QString argument = commandLineArguments_.front();
    const std::string file =
        argument.isEmpty() ? std::string() : QFileInfo(argument).absoluteFilePath().toStdString();
    bool success = false;
    try {
        LoadCalculationFile(file, success);
    } catch (...) {
        ShowError(Translate("Failed to load file") + ":" + CR + file);
    }
    TEnumCalculations kind = Settings->ActiveCalculation;
    bool found = false;
    GetCalculationFromFileExtension(file, kind, found);
    if (found) {
        Settings->ActiveCalculation = kind;
    }
}

void TFormMain::PopulateCalculationsAtStart() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        try {
            PopulateFormCalculation(Kind);
            continue;
        } catch (...) {
            // Below: this calculation alone is reset.
        }
        const bool kept = IsPresent(AutoSaveFilename(Kind)) && KeepUnreadableAutoSave(Kind);
        ResetCalculation(Kind, true);
        try {
            PopulateFormCalculation(Kind);
        } catch (...) {
            // The defaults show what they can.
        }
        AddAfterLaunchMessage(
            Translate("Failed to load calculation") + ": " + Translate(CalculationNames[Kind]) +
                "." + CRCR +
                Translate("The calculation could not be shown and was reset to default values") +
                "." +
                (kept ? std::string(CRCR) + Translate("The automatic save was kept as") + ":" + CR +
                            autoSaveKeptAs_[Kind]
                      : std::string()),
            mtWarning, {mbOK}, mbOK, false);
    }
    FlashUpdatedDecimalsFields();
    FlashUpdatedUnitsFields();
}

void TFormMain::ComeToTheFront() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

bool TFormMain::CanOpenFileFromAnotherStartNow() const {
    return mainFormInitialised_ && !closing_ && !askingToQuit_ &&
           QApplication::activeModalWidget() == nullptr;
}

void TFormMain::OpenFileFromAnotherStart(const QString& File) {
    ComeToTheFront();
    // A dialog of this program is open: the file waits until it has closed.
    if (!CanOpenFileFromAnotherStartNow()) {
        if (!closing_) {
            QTimer::singleShot(250, this, [this, File] { OpenFileFromAnotherStart(File); });
        }
        return;
    }
    const std::string file = File.toStdString();
    TEnumCalculations kind = Settings->ActiveCalculation;
    bool found = false;
    GetCalculationFromFileExtension(file, kind, found);
    if (!found) {
        bool success = false;
        LoadCalculationFile(file, success); // says that the file is of no known kind
        return;
    }
    LoadCalculationFileAndPopulateAsNeeded(file);
}

void TFormMain::FormSettingsResetAllCalculationsCallback__ConfirmationDialogCallback(
    TModalResult AResult) {
    if (AResult != mrYes) {
        return;
    }
    // This machine's automatic saves are kept aside, never deleted; other machines' saves in a
    // shared folder stay as they are.
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        if (IsPresent(AutoSaveFilename(Kind))) {
            KeepUnreadableAutoSave(Kind);
        }
    }
    ResetAllCalculations(true);
    try {
        PopulateFormAllCalculations();
    } catch (...) {
        ShowError(Translate("Failed to reset calculations to default values") + ".");
    }
    HideAllResults();
    FlashAllCalculationBackgrounds();
    MessageDlg(Translate("All calculations reset to default values") + ".", mtConfirmation, {mbOK},
               mbOK, IgnoreDialogResult);
}

void TFormMain::SaveAllCalculations() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        if (autoSaveBlocked_[Kind]) {
            continue;
        }
        // Each kind on its own: one that fails is reported and the next is still saved.
        try {
            SaveCalculation(Kind, true);
            qmk::ui::WriteAutoSaveNote(Kind, *Calculations[Kind]);
        } catch (...) {
            ShowError(Translate("Failed to save calculation") + " " + Translate("Error Code:") +
                      " " + "02");
        }
    }
}

void TFormMain::FormClose() {
    try {
        const std::string autoSavePath = GetAutoSavePath();
        CreateFolderIfMissing(autoSavePath);
        std::string reason;
        if (IsFolderWritable(autoSavePath, &reason)) {
            SaveAllCalculations();
            Settings->ActiveCalculation = GetActiveCalculation();
        } else {
            ShowError(Translate("Failed to save calculations") + "." + CRCR +
                      Translate("Unable to write to directory") + "." + CRCR + autoSavePath + CR +
                      reason);
        }
    } catch (...) {
        // Whatever went wrong with the calculations, the configuration is still saved.
    }
    try {
        const std::string configPath = GetConfigPath();
        std::string reason;
        if (IsFolderWritable(configPath, &reason)) {
            Settings->SaveConfig();
        } else {
            ShowError(Translate("Failed to save configuration") + "." + CRCR +
                      Translate("Unable to write to directory") + ":" + CRCR + configPath + CR +
                      reason);
        }
    } catch (...) {
        // The window closes all the same.
    }
}
