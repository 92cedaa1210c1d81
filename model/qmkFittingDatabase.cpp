#include "model/qmkFittingDatabase.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/qmkFileHeader.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkDialogs.h"

namespace fs = std::filesystem;

namespace {

fs::path FittingsFile(const char* Extension) {
    return fs::path(GetFittingTablesPath() + PathDelim + FittingsFileBaseName + Extension);
}

} // namespace

TFittingDatabase::TFittingDatabase() = default;

void TFittingDatabase::LoadFittingData() {
    ++LoadCount_;
    Loaded_ = false;
    Failure_.clear();
    UserFileRead_ = false;
    DatabaseSet_.Clear();
    gStandardFittingSet.Clear();
    try {
        TFileHeader header;
        qmk::platform::AnsiTextReader standard =
            qmk::platform::AnsiTextReader::Open(FittingsFile(StandardFittingsFileExt));
        header.LoadFromText(standard);
        DatabaseSet_.LoadFromTextWithoutQuantity(standard);
        gStandardFittingSet.CopyFittingSet(DatabaseSet_);

        const fs::path userFile = FittingsFile(UserFittingsFileExt);
        std::error_code ec;
        bool userFileRead = true;
        if (fs::exists(userFile, ec)) {
            qmk::platform::AnsiTextReader user = qmk::platform::AnsiTextReader::Open(userFile);
            header.LoadFromText(user);
            // Every fitting that can be read; a file that cannot be read whole is kept aside and
            // rewritten with them (qmkDamagedFile.h).
            TDamagedFileNote note;
            note.File = userFile.string();
            DatabaseSet_.LoadUserFittings_FromTextWithoutQuantity(user, &note.BadLines);
            note.NotText = !user.IsComplete();
            if (note.IsDamaged()) {
                userFileRead = KeepDamagedFileAsideAndRewrite(note, [this] { WriteUserFile(); });
                DamagedFileMessages_.push_back(DamagedFileMessage(note));
            }
        }
        UserFileRead_ = userFileRead;
        Loaded_ = DatabaseSet_.FittingCount() > 0;
        if (!Loaded_) {
            Failure_ = "No fitting was found in \"" +
                       FittingsFile(StandardFittingsFileExt).string() + "\"";
        }
    } catch (const std::exception& e) {
        Loaded_ = false;
        Failure_ = e.what();
    }
}

void TFittingDatabase::SaveUserFittings_ToText() const {
    try {
        const fs::path userFile = FittingsFile(UserFittingsFileExt);
        std::error_code ec;
        if (!UserFileRead_ && fs::exists(userFile, ec)) {
            // Its fittings were never read: writing would lose them.
            throw std::runtime_error("the user fittings file was not loaded");
        }
        WriteUserFile();
    } catch (const std::exception& e) {
        // The reason follows: which file, and what the system or the set refused.
        MessageDlg(Translate("Failed to save fitting") + "." + "\r\r" + e.what(), mtInformation,
                   {mbOK}, mbOK, IgnoreDialogResult);
    }
}

void TFittingDatabase::WriteUserFile() const {
    TFileHeader header;
    header.SetData(UserFittingsFileVersion, "", "", false);
    qmk::platform::AnsiTextWriter writer;
    header.SaveToText(writer);
    DatabaseSet_.SaveUserFittings_ToTextWithoutQuantity(writer);
    writer.Save(FittingsFile(UserFittingsFileExt));
}

std::vector<std::string> TFittingDatabase::TakeDamagedFileMessages() {
    return std::exchange(DamagedFileMessages_, {});
}

TFittingDatabase& FittingDatabase() {
    static TFittingDatabase database;
    return database;
}
