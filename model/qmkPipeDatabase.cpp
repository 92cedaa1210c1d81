/*
 * Loads the pipe database and chooses the default pipe. LoadAllMaterials empties everything, puts
 * the folder right and reads the materials. It then tries the standard default and falls back to
 * material 1. Both choices go through LoadPipeDiameterSetFromText, which refills the one shared
 * size set, so a choice that loads leaves it holding that material's sizes. PipeDatabase hands out
 * one function-local object.
 */
#include "model/qmkPipeDatabase.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "foundation/qmkFileHeader.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkDialogs.h"

namespace fs = std::filesystem;

namespace {

fs::path PipeTablesFile(const std::string& Filename) {
    return fs::path(GetPipeTablesPath() + PathDelim + Filename);
}

// The error_code overload makes a path that cannot be examined count as missing instead of
// raising; a folder counts as missing too.
bool IsExistingFile(const fs::path& File) {
    std::error_code ec;
    return fs::is_regular_file(File, ec);
}

} // namespace

TPipeDatabase::TPipeDatabase()
    : NominalSizeSet_(MaterialCapacity, NominalSizeCapacity), DiameterSet_(DiameterSetCapacity) {
    DefaultPipe_.Length_m = DefaultPipeLength_m;
}

void TPipeDatabase::LoadAllMaterials() {
    // Cleared first so that a load that raises leaves it false; LoadCount_ counts failed loads
    // too.
    Loaded_ = false;
    ++LoadCount_;
    try {
        NominalSizeSet_.Clear();
        DiameterSet_.Clear();
        DefaultPipe_.Clear();
        DefaultMaterial_.clear();
        DefaultSchedule_.clear();
        RepairPipeFolder();
        NominalSizeSet_.LoadFromPipeDiameterSetData();
        ReattachOrphanedUserSizes();
        if (!ChooseStandardDefaultPipe()) {
            ChooseFirstMaterialAsDefault();
        }
        // The length is set after the choice, whichever way it went, and again in the handler.
        DefaultPipe_.Length_m = DefaultPipeLength_m;
        Loaded_ = NominalSizeSet_.MaterialCount() > 0;
    } catch (const std::exception&) {
        DefaultPipe_.Length_m = DefaultPipeLength_m;
        MessageDlg("Error loading materials.", mtWarning, {mbOK}, mbOK, IgnoreDialogResult);
    }
}

// Size 6 of the standard steel material, when its file is there, not marked deleted and holds
// six sizes.
bool TPipeDatabase::ChooseStandardDefaultPipe() {
    // The header is read only to see whether the file is marked deleted. The sizes are then read
    // by LoadPipeDiameterSetFromText together with the user sizes, so user sizes count towards the
    // six.
    const fs::path file = PipeTablesFile(DefaultPipeDataFilename);
    if (!IsExistingFile(file)) {
        return false;
    }
    TFileHeader header;
    try {
        qmk::platform::AnsiTextReader reader = qmk::platform::AnsiTextReader::Open(file);
        header.LoadFromText(reader);
    } catch (const std::exception&) {
        return false; // an unreadable file is passed over like a missing one
    }
    if (header.IsDeleted || !LoadPipeDiameterSetFromText(DefaultPipeDataFilename) ||
        DiameterSet_.PipeCount() < DefaultPipeSizeId) {
        return false;
    }
    TakeDefaultPipe(DefaultPipeSizeId);
    DefaultMaterial_ = DefaultPipe_.Material;
    DefaultSchedule_ = DefaultPipe_.ScheduleClass;
    return true;
}

void TPipeDatabase::ChooseFirstMaterialAsDefault() {
    if (NominalSizeSet_.MaterialCount() < 1) {
        return;
    }
    // Material 1 is 1-based. Its name and schedule become the default even when its sizes cannot
    // be read, and the default pipe then stays cleared.
    DefaultMaterial_ = NominalSizeSet_.GetPipeMaterialNameString(1);
    DefaultSchedule_ = NominalSizeSet_.GetPipeMaterialScheduleString(1);
    if (LoadPipeDiameterSetFromText(NominalSizeSet_.GetPipeMaterialFilenameString(1)) &&
        DiameterSet_.PipeCount() >= 1) {
        TakeDefaultPipe(1);
    }
}

void TPipeDatabase::TakeDefaultPipe(int SizeId) {
    DefaultPipe_.CopyWithoutComponents(DiameterSet_.GetPipeDiameterData(SizeId));
    // The taken size also becomes the current one.
    CurrentPipeSizeId = SizeId;
}

bool TPipeDatabase::LoadPipeDiameterSetFromText(const std::string& Filename) {
    bool loaded = false;
    std::string reading = Filename;
    // The file that could not be read whole: named in the warning.
    std::string damaged;
    try {
        DiameterSet_.Clear();
        TFileHeader header;
        const fs::path named = PipeTablesFile(Filename);
        // A user sizes file named itself is read only as user sizes, never also as a standard
        // file.
        const bool namesUserFile = named.extension() == PipeUserFileExt;
        if (!Filename.empty() && !namesUserFile && IsExistingFile(named)) {
            qmk::platform::AnsiTextReader reader = qmk::platform::AnsiTextReader::Open(named);
            header.LoadFromText(reader);
            const int malformed = DiameterSet_.MalformedLineCount();
            DiameterSet_.LoadFromText_DiameterData(reader, Filename, header.VersionReference);
            // The count is compared with its value before this read, so only lines malformed in
            // this file mark it damaged. A reader that did not get the whole file marks it too.
            if (DiameterSet_.MalformedLineCount() > malformed || !reader.IsComplete()) {
                damaged = Filename;
            }
            loaded = true;
        }
        // For a Filename already ending in the user extension this is the same path, so that file
        // is read once, as user sizes.
        const fs::path userFile = fs::path(named).replace_extension(PipeUserFileExt);
        if (!Filename.empty() && IsExistingFile(userFile)) {
            reading = userFile.filename().string();
            qmk::platform::AnsiTextReader reader = qmk::platform::AnsiTextReader::Open(userFile);
            header.LoadFromText(reader);
            if (!DiameterSet_.LoadUserPipes_DiameterData_FromText(reader, Filename,
                                                                  header.VersionReference) &&
                damaged.empty()) {
                damaged = reading;
            }
            loaded = true;
        }
    } catch (const std::exception&) {
        // A raise names the file being read at the time, and the call returns false even when the
        // standard file was read before.
        damaged = reading;
        loaded = false;
    }
    if (!damaged.empty()) {
        // The sizes that could be read are kept; the set is marked, so it is never written back.
        MessageDlg(Translate("Cannot load pipe and diameter data. File is not valid") + "." +
                       "\r\r" + damaged,
                   mtWarning, {mbOK}, mbOK, IgnoreDialogResult);
    }
    if (!loaded) {
        return false;
    }
    // Only a missing selection is set; an existing id is kept.
    if (CurrentPipeSizeId == 0 && DiameterSet_.PipeCount() > 0) {
        CurrentPipeSizeId = 1;
    }
    return loaded;
}

void TPipeDatabase::GetDefaultPipe(TPipe& ThePipe) const {
    ThePipe.CopyWithoutComponents(DefaultPipe_);
}

std::vector<std::string> TPipeDatabase::TakeDamagedFileMessages() {
    return std::exchange(DamagedFileMessages_, {});
}

TPipeDatabase& PipeDatabase() {
    // Built at the first call and kept to the end of the run; C++ constructs it once, even when
    // several threads call.
    static TPipeDatabase database;
    return database;
}
