// The pipe manager: adding, changing and removing user materials, removing standard materials,
// adding and deleting user sizes, and the writers of the pipe files.
//
// Every pipe file is rewritten through the safe-replace routine (AnsiTextWriter::Save), and a
// size set that was not read completely is never written back (the set's writers refuse): a
// damaged file stays byte for byte as it was. A save or a removal of a user material that
// touches its material file and its user sizes file changes both as one step
// (qmk::platform::TFileSetChange): after a kill at any point the next start finds the material
// either as it was or as it was saved, never a sizes file without its material.
#include "ui/windows/qmkFormPipeManager.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <QComboBox>
#include <QLineEdit>

#include "foundation/qmkFileHeader.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkStoredText.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "model/qmkClassPipeDiameterSet.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkFileSetChange.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* CrCr = "\r\r";

fs::path PipeTablesFile(const std::string& Name) {
    return fs::path(GetPipeTablesPath() + PathDelim + Name);
}

bool FileExists(const fs::path& File) {
    std::error_code ec;
    return fs::is_regular_file(File, ec);
}

std::string WithExtension(const std::string& Name, const char* Extension) {
    return fs::path(Name).replace_extension(Extension).string();
}

void ShowError(const std::string& Text) {
    MessageDlg(Text, mtError, {mbOK}, mbOK, IgnoreDialogResult);
}

std::string FailedToSaveMaterial(const char* Code) {
    return Translate("Failed to save material") + "." + CrCr + Translate("Error Code:") + " " +
           Code;
}

bool Confirmed(const std::string& Question) {
    return MessageDlg(Question, mtConfirmation, mbYesNo, mbNo, IgnoreDialogResult) == mrYes;
}

// Writes a header line of version "1.05" for Name, then what Lines writes, replacing File
// safely.
template <class TLines> void WritePipeFile(const fs::path& File, bool Deleted, TLines&& Lines) {
    TFileHeader header;
    header.SetData(PipeFileVersion, File.filename().string(), "", Deleted);
    qmk::platform::AnsiTextWriter writer;
    header.SaveToText(writer);
    Lines(writer);
    writer.Save(File);
}

} // namespace

std::string TFormPipeManager::UserMaterialFilename(const std::string& Material,
                                                   const std::string& Schedule) {
    const std::string name = ReplaceInvalidFileNameChars(
        std::string(UserMaterialPrefix) + Material + "_" + Schedule + PipeStandardFileExt);
    if (name.size() <= MaxUserMaterialFilenameBytes) {
        return name;
    }
    // Too long for a file name: cut, at a whole character, and told apart from other cut names
    // by a tag made from the whole name (FNV-1a). The file's material line keeps the whole name.
    const std::string base = name.substr(0, name.size() - std::strlen(PipeStandardFileExt));
    std::uint32_t hash = 2166136261u;
    for (const char c : base) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    std::string tag = "_";
    for (int shift = 28; shift >= 0; shift -= 4) {
        tag += "0123456789abcdef"[(hash >> shift) & 0xF];
    }
    std::size_t keep = MaxUserMaterialFilenameBytes - std::strlen(PipeStandardFileExt) - tag.size();
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) {
        --keep; // not inside a character's bytes
    }
    return base.substr(0, keep) + tag + PipeStandardFileExt;
}

void TFormPipeManager::ShowDuplicateMaterialMessage(const std::string& Material,
                                                    const std::string& Schedule) {
    MessageDlg(ShownText(Material) + " " + "(" + ShownText(Schedule) + ") " + " " +
                   Translate("is already defined in the pipe database") + "." + CrCr +
                   Translate("Please use an alternative material / schedule name") + ".",
               mtConfirmation, {mbOK}, mbOK, IgnoreDialogResult);
}

// ---- Materials panel ----------------------------------------------------------------------------

void TFormPipeManager::ButtonNewMaterialClick() {
    editPanelName_->clear();
    editPanelSchedule_->clear();
    editPanelRoughness_->clear();
    // A typed material has no pipe file until it is saved.
    workingPipe_->PipeDataFilename.clear();
    SetScreenVisible(gCurrentScreen, ScreenAddNewMaterial);
    editPanelName_->setFocus();
}

void TFormPipeManager::ButtonEditMaterialClick() {
    if (IsStandardMaterialDefined(workingPipe_->Material, workingPipe_->ScheduleClass)) {
        MessageDlg(Translate("Standard materials cannot be edited"), mtInformation, {mbOK}, mbOK,
                   IgnoreDialogResult);
        return;
    }
    // The current material, as the database holds it, in the edits.
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    if (gCurrentMaterialIndex >= 1 && gCurrentMaterialIndex <= set.MaterialCount()) {
        workingPipe_->Material = set.GetPipeMaterialNameString(gCurrentMaterialIndex);
        workingPipe_->ScheduleClass = set.GetPipeMaterialScheduleString(gCurrentMaterialIndex);
        workingPipe_->InnerRoughness_m =
            set.GetPipeMaterialInternalRoughness(gCurrentMaterialIndex);
        workingPipe_->PipeDataFilename = set.GetPipeMaterialFilenameString(gCurrentMaterialIndex);
    }
    ShowWorkingPipeInPanel();
    SetScreenVisible(gCurrentScreen, ScreenEditMaterial);
}

void TFormPipeManager::ButtonDeleteMaterialClick() {
    DeleteCurrentMaterial();
    FocusInertControl();
}

// "Cancel" of screens 4 and 5 (also Escape).
void TFormPipeManager::ButtonMaterialEditorCancelClick() {
    FocusInertControl();
    gMaterialChosen = false;
    gPipeChosen = false;
    if (gPreviousScreen == ScreenFormMain) {
        ProcessMaterialSelection(false);
    }
    editingMissingMaterial_ = false;
    ShowWorkingPipeInPanel();
    SetScreenVisible(gCurrentScreen, ScreenMaterialDatabase);
}

void TFormPipeManager::ButtonSaveMaterialClick() {
    bool valid = false;
    ValidateAndUpdateMaterialPropertiesAsNeeded(valid);
    if (!valid) {
        return;
    }
    bool saved = false;
    SaveMaterial(gCurrentScreen == ScreenAddNewMaterial || editingMissingMaterial_, saved);
    if (saved) {
        editingMissingMaterial_ = false;
        TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
        gCurrentMaterialIndex =
            set.GetMaterialArrayIndex(workingPipe_->Material, workingPipe_->ScheduleClass);
        if (gCurrentMaterialIndex > 0) {
            workingPipe_->PipeDataFilename =
                set.GetPipeMaterialFilenameString(gCurrentMaterialIndex);
            bool loaded = false;
            LoadPipeDiameterSetFromText(set.GetPipeMaterialFilenameString(gCurrentMaterialIndex),
                                        loaded);
        }
        PopulateStringGridPipeDiameterData();
        PopulateMaterialSelectorComboBox();
        SelectMaterialInSelectors(gCurrentMaterialIndex);
        SetScreenVisible(gCurrentScreen, gPreviousScreen);
    }
    FocusInertControl();
}

// ---- SaveMaterial -------------------------------------------------------------------------------

namespace {

// The bytes of a pipe file: the header of version "1.05" naming Name, then what Lines writes.
template <class TLines> std::string PipeFileBytes(const std::string& Name, TLines&& Lines) {
    TFileHeader header;
    header.SetData(PipeFileVersion, Name, "", false);
    qmk::platform::AnsiTextWriter writer;
    header.SaveToText(writer);
    Lines(writer);
    return qmk::platform::EncodeAnsiText(writer.Lines());
}

} // namespace

void TFormPipeManager::SaveMaterial(bool IsNew, bool& Saved) {
    Saved = false;
    TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    const std::string material = workingPipe_->Material;
    const std::string schedule = workingPipe_->ScheduleClass;
    const int current = gCurrentMaterialIndex;
    std::string oldName; // the file of the material changed, when it is a change

    if (!IsNew) {
        const bool changed = material != set.GetPipeMaterialNameString(current) ||
                             schedule != set.GetPipeMaterialScheduleString(current);
        if (IsStandardMaterialDefined(material, schedule) ||
            (changed && IsUserMaterialDefined(material, schedule))) {
            ShowDuplicateMaterialMessage(material, schedule);
            return;
        }
        const std::string currentFile = set.GetPipeMaterialFilenameString(current);
        // Only a user material's own file is ever replaced.
        if (currentFile.empty() || !TPipeNominalSizeSet::IsUserMaterial(currentFile) ||
            !FileExists(PipeTablesFile(currentFile))) {
            return;
        }
        oldName = currentFile;
    }

    const std::string newName = UserMaterialFilename(material, schedule);
    if (IsStandardMaterialDefined(material, schedule)) {
        ShowDuplicateMaterialMessage(material, schedule);
        return;
    }
    if (FileExists(PipeTablesFile(newName)) && newName != oldName) {
        ShowError(Translate("Failed to save material") + "." + CrCr + ShownText(material) + " " +
                  "(" + ShownText(schedule) + ") " + Translate("already exists") + ".");
        return;
    }
    // A changed material's user sizes are read whole before anything changes: a file that
    // cannot be read stays as it is and the material is not changed.
    const std::string oldSizesName =
        oldName.empty() ? std::string() : WithExtension(oldName, PipeUserFileExt);
    const bool carrySizes = !oldName.empty() && FileExists(PipeTablesFile(oldSizesName));
    TPipeDiameterSet& sizes = PipeDiameterSet();
    if (carrySizes) {
        bool loaded = false;
        LoadPipeDiameterSetFromText(oldSizesName, loaded);
        if (!loaded || sizes.IsReadIncomplete()) {
            ShowError(FailedToSaveMaterial("03"));
            return;
        }
    }

    // The material line: the material only, nominal size -1, through a one-entry set whose
    // entry is marked standard (the standard writer writes only such entries).
    TPipe line;
    line.Clear();
    line.Material = material;
    line.ScheduleClass = schedule;
    line.InnerRoughness_m = workingPipe_->InnerRoughness_m;
    line.NominalDiameterMetric = -1;
    line.PipeDataFilename = newName;
    TPipeDiameterSet one(1);
    one.AddPipeDiameterData(line);
    one.SetPipeFileType(1, PipeFileOrvenda);
    try {
        qmk::platform::TFileSetChange change(GetPipeTablesPath());
        change.Write(newName, PipeFileBytes(newName, [&](qmk::platform::AnsiTextWriter& W) {
                         one.SaveToText_DiameterData(W);
                     }));
        if (!oldName.empty() && oldName != newName) {
            change.Remove(oldName);
        }
        if (carrySizes) {
            // The user sizes take the material's new name, schedule and roughness, in the
            // user sizes file of its new name.
            const std::string newSizesName = WithExtension(newName, PipeUserFileExt);
            for (int id = 1; id <= sizes.PipeCount(); ++id) {
                TPipe& size = sizes.GetPipeDiameterData(id);
                size.Material = material;
                size.ScheduleClass = schedule;
                size.InnerRoughness_m = line.InnerRoughness_m;
                size.PipeDataFilename = newName;
            }
            change.Write(newSizesName,
                         PipeFileBytes(newSizesName, [&](qmk::platform::AnsiTextWriter& W) {
                             sizes.SaveUserPipes_DiameterData_ToText(W);
                         }));
            if (newSizesName != oldSizesName) {
                change.Remove(oldSizesName);
            }
        }
        change.Commit();
    } catch (const std::exception& error) {
        ShowError(FailedToSaveMaterial("04") + CrCr + error.what());
        if (carrySizes) {
            // The sizes as they are on disk again, without the names given above.
            bool loaded = false;
            LoadPipeDiameterSetFromText(oldName, loaded);
        }
        return;
    }
    if (IsNew) {
        set.AddToPipeMaterialSetData(material, schedule, line.InnerRoughness_m, newName);
        set.AddOnPipeDiameterSetData(one);
    } else {
        set.UpdateMaterial(current, material, schedule, line.InnerRoughness_m, newName);
    }
    set.BubbleSortPipeMaterialDataByMaterial();
    gCurrentMaterialIndex = set.GetMaterialArrayIndex(material, schedule);
    Saved = true;
}

// ---- DeleteCurrentMaterial ----------------------------------------------------------------------

void TFormPipeManager::DeleteCurrentMaterial() {
    TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    const int current = gCurrentMaterialIndex;
    if (current < 1 || current > set.MaterialCount()) {
        return;
    }
    const std::string name = set.GetPipeMaterialNameString(current);
    const std::string schedule = set.GetPipeMaterialScheduleString(current);
    const std::string filename = set.GetPipeMaterialFilenameString(current);
    const bool user = TPipeNominalSizeSet::IsUserMaterial(filename);
    const std::string what = Translate("ALL pipe data for this material") + " " + "(" + name + " " +
                             schedule + ")" + " ";
    const std::string question = user ? what + Translate("will be PERMANENTLY removed") + "." +
                                            CrCr + Translate("This cannot be undone") + "."
                                      : what + Translate("will be removed") + ".";
    if (!Confirmed(question + CrCr + Translate("Continue with removal") + "?") ||
        !Confirmed(Translate("Are you sure you want to remove this material") + "?")) {
        return;
    }
    const std::string fileMissing = Translate("Failed to delete material") + "." + CrCr +
                                    Translate("File does not exist") + ":" + " " + filename;
    const fs::path file = PipeTablesFile(filename);

    if (!user) {
        bool loaded = false;
        LoadPipeDiameterSetFromText(filename, loaded);
        if (!loaded) {
            ShowError(fileMissing);
            return;
        }
        // The file keeps its standard sizes under a header marked deleted; a file that was not
        // read completely is not rewritten.
        try {
            const TPipeDiameterSet& sizes = PipeDiameterSet();
            WritePipeFile(file, true, [&](qmk::platform::AnsiTextWriter& W) {
                sizes.SaveToText_DiameterData(W);
            });
        } catch (const std::exception&) {
            ShowError(Translate("Failed to delete material") + "." + CrCr + filename);
            return;
        }
        gCurrentMaterialIndex = current - 1;
        ReloadAllMaterials();
        PopulateStringGridPipeDiameterData();
        return;
    }

    if (!FileExists(file)) {
        ShowError(fileMissing);
        return;
    }
    // The material file and its user sizes go together, so that no sizes are left without
    // their material.
    try {
        qmk::platform::TFileSetChange change(GetPipeTablesPath());
        change.Remove(filename);
        change.Remove(WithExtension(filename, PipeUserFileExt));
        change.Commit();
    } catch (const std::exception& error) {
        ShowError(Translate("Failed to delete material") + "." + CrCr + error.what());
        return;
    }
    gCurrentMaterialIndex = current - 1;
    ReloadAllMaterials();
    PopulateStringGridPipeDiameterData();
}

// ---- Sizes --------------------------------------------------------------------------------------

void TFormPipeManager::ButtonAddSizeClick() {
    const TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    if (gCurrentMaterialIndex < 1 || gCurrentMaterialIndex > set.MaterialCount()) {
        return;
    }
    workingPipe_->Material = set.GetPipeMaterialNameString(gCurrentMaterialIndex);
    workingPipe_->ScheduleClass = set.GetPipeMaterialScheduleString(gCurrentMaterialIndex);
    workingPipe_->InnerRoughness_m = set.GetPipeMaterialInternalRoughness(gCurrentMaterialIndex);
    workingPipe_->PipeDataFilename = set.GetPipeMaterialFilenameString(gCurrentMaterialIndex);
    ShowWorkingPipeInEditor();
    SetScreenVisible(ScreenPipeDiameterData, ScreenAddNewPipeSize);
    if ((comboNominalSize_->currentIndex() >= 0 || !editDiameter_->text().isEmpty()) &&
        Confirmed(Translate("Clear pipe properties") + "?")) {
        comboNominalSize_->setCurrentIndex(-1);
        editDiameter_->clear();
    }
    FocusInertControl();
}

void TFormPipeManager::ButtonSaveSizeClick() {
    bool valid = false;
    ValidateAndUpdatePipePropertiesAsNeeded(valid);
    if (!valid) {
        return;
    }
    gPipeChosen = true;
    bool saved = false;
    SavePipe(true, saved);
    if (!saved) {
        return;
    }
    ShowCurrentSizesAgain(PipeDiameterSet().PipeCount()); // the new size, last
}

void TFormPipeManager::ButtonDeleteSizeClick() {
    const int id = SelectedSizeId();
    FocusInertControl();
    if (!IsUserSize(id)) {
        ShowError(Translate("Standard pipes cannot be deleted") + ".");
        return;
    }
    if (!Confirmed(Translate("The selected size will be permanently removed") + "." + CrCr +
                   Translate("Continue with removal") + "?")) {
        return;
    }
    PipeDiameterSet().RemovePipeDiameterData(id);
    bool saved = false;
    SavePipe(false, saved);
    if (!saved) {
        return;
    }
    ShowCurrentSizesAgain(id - 1); // the size before the deleted one
}

// The current material's sizes read again from its files, the list refilled with size SizeId
// selected, the size list shown.
void TFormPipeManager::ShowCurrentSizesAgain(int SizeId) {
    Database().CurrentPipeSizeId = SizeId;
    bool loaded = false;
    LoadPipeDiameterSetFromText(
        GetPipeNominalSizeSet().GetPipeMaterialFilenameString(gCurrentMaterialIndex), loaded);
    if (!loaded) {
        WarnFailedToLoadPipeDiameterData();
        return;
    }
    PopulateStringGridPipeDiameterData();
    SetScreenVisible(ScreenAddNewPipeSize, ScreenPipeDiameterData);
}

// Adds the size in the editor to the current material (IsNew) and writes the material's user
// sizes file from the size set.
void TFormPipeManager::SavePipe(bool IsNew, bool& Saved) {
    Saved = false;
    TPipeNominalSizeSet& set = GetPipeNominalSizeSet();
    TPipeDiameterSet& sizes = PipeDiameterSet();
    const std::string materialFile = set.GetPipeMaterialFilenameString(gCurrentMaterialIndex);
    const fs::path target = PipeTablesFile(WithExtension(materialFile, PipeUserFileExt));
    try {
        if (materialFile.empty()) {
            throw std::runtime_error("no current material");
        }
        if (IsNew) {
            // Refused before anything changes when the material's sizes were not read whole.
            if (sizes.IsReadIncomplete()) {
                throw std::runtime_error("incomplete size set");
            }
            TPipe size;
            size.Clear();
            size.Material = workingPipe_->Material;
            size.ScheduleClass = workingPipe_->ScheduleClass;
            size.InnerRoughness_m = workingPipe_->InnerRoughness_m;
            const TPipeNominalSizeData record =
                set.getPipeNominalSizeData(comboNominalSize_->currentIndex() + 1);
            size.NominalDiameterMetric = record.NominalDiameterMetric;
            size.NominalDiameterMetricString = record.NominalDiameterMetricString;
            size.NominalDiameterImperialString = record.NominalDiameterImperialString;
            double wall = 0;
            double outer = 0;
            double weight = 0;
            std::int32_t nominal = 0;
            std::string metricText;
            std::string imperialText;
            bool found = false;
            set.GetMatchingDiameterData(size.Material, size.ScheduleClass,
                                        workingPipe_->InnerDiameter_m, wall, outer, weight, nominal,
                                        metricText, imperialText, found);
            if (found) {
                size.WallThickness_m = wall;
                size.OuterDiameter_m = outer;
                size.WeightPerMetre_kg = weight;
            } else {
                size.OuterDiameter_m = workingPipe_->InnerDiameter_m;
                size.WallThickness_m = 0;
                size.WeightPerMetre_kg = 0;
            }
            size.InnerDiameter_m = size.OuterDiameter_m - 2 * size.WallThickness_m;
            sizes.AddPipeDiameterData(size);
            TPipeDiameterSet one(1);
            one.AddPipeDiameterData(size);
            set.AddOnPipeDiameterSetData(one);
            set.QuickSortPipeNominalSizeDataByMaterialScheduleOD(set.LastDefaultPipeIndex() + 1,
                                                                 set.PipeCount());
        }
        WritePipeFile(target, false, [&](qmk::platform::AnsiTextWriter& W) {
            sizes.SaveUserPipes_DiameterData_ToText(W);
        });
        Saved = true;
    } catch (const std::exception&) {
        Saved = false;
    }
    if (!Saved) {
        ShowError(Translate("Failed to save pipe") + ".");
    }
}
