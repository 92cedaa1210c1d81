// The pipe manager's data without its window: the pipe database in memory (materials and nominal
// sizes), the sizes of the current material and the default pipe that new and cleared
// calculations take.
//
// One object lives for the whole run (PipeDatabase()). LoadAllMaterials reloads it in place:
// the database, the size set and the default pipe stay the same objects, so references that
// the windows hold stay valid across a reload.
//
// The default pipe is size 6 of the standard material file "Steel_Ansi_Sch40.qmpi" when that
// file exists, is not marked deleted and gives at least six sizes; otherwise size 1 of material
// 1 of the database; with no material at all a cleared pipe. Its length is always 10 m.
//
// Messages go through the dialog service: "Error loading materials." when loading raises,
// "Cannot load pipe and diameter data. File is not valid." when a material's sizes cannot be
// read, and the readers' own warnings.
#pragma once

#include <string>
#include <vector>

#include "model/qmkClassPipe.h"
#include "model/qmkClassPipeDiameterSet.h"
#include "model/qmkClassPipeNominalSizeSet.h"

class TPipeDatabase {
public:
    static constexpr int MaterialCapacity = 500;
    static constexpr int NominalSizeCapacity = 5000;
    static constexpr int DiameterSetCapacity = 5000;
    // The standard material of the default pipe, and which of its sizes.
    static constexpr const char* DefaultPipeDataFilename = "Steel_Ansi_Sch40.qmpi";
    static constexpr int DefaultPipeSizeId = 6;
    static constexpr double DefaultPipeLength_m = 10.0;

    TPipeDatabase();
    TPipeDatabase(const TPipeDatabase&) = delete;
    TPipeDatabase& operator=(const TPipeDatabase&) = delete;

    // (Re)loads the database from the PipeTables folder and chooses the default pipe. Never
    // raises: a failure shows "Error loading materials." and keeps what was loaded.
    // Before reading, the folder is put right: a change of several files that a kill left
    // unfinished is completed or undone (qmk::platform::RecoverFileSetChanges; a record of such
    // a change that cannot be used is kept aside and named, and changes nothing; one whose
    // change the system refuses, also when tried again, is kept aside and named with what it
    // changed and what it could not, and never used again), and a user
    // material or user sizes file that cannot be read whole is kept aside and rewritten with
    // what could be read (qmkDamagedFile.h; a user material file without a readable material
    // line is only moved aside). After reading, a user sizes file without its material file
    // gets that file back, made from its first size, unless the database holds that material
    // already; otherwise it is named. What was found waits in TakeDamagedFileMessages.
    void LoadAllMaterials();
    // The messages about the folder that the loads since the last call met; the main window
    // shows them once it is up.
    std::vector<std::string> TakeDamagedFileMessages();
    // Whether the last LoadAllMaterials raised nothing and found at least one material. Whether
    // it read every file is GetPipeNominalSizeSet().IsLoadIncomplete().
    bool IsPipeDataLoaded() const { return Loaded_; }
    // How many times LoadAllMaterials has run: a holder of a material index sees from it that
    // the materials may have moved.
    int LoadCount() const { return LoadCount_; }

    // Fills the size set with the sizes of the material whose file (in the PipeTables folder,
    // without folder) is Filename: the standard sizes of that file, then the user sizes of the
    // file of the same name with the extension ".qmpiu". Returns whether either file was read
    // without raising; a file that raised or could not be read whole shows "Cannot load pipe
    // and diameter data. File is not valid." with its name (the sizes that could be read stay,
    // and the set refuses to be written back). A Filename with the extension ".qmpiu" names a
    // user sizes file itself: only that file is read, once, as user sizes.
    // After a load without failure CurrentPipeSizeId becomes 1 when it was 0 and the set holds
    // a size.
    bool LoadPipeDiameterSetFromText(const std::string& Filename);

    // Copies the default pipe into ThePipe without its components.
    void GetDefaultPipe(TPipe& ThePipe) const;
    const TPipe& DefaultPipe() const { return DefaultPipe_; }
    const std::string& DefaultMaterial() const { return DefaultMaterial_; }
    const std::string& DefaultSchedule() const { return DefaultSchedule_; }

    TPipeNominalSizeSet& GetPipeNominalSizeSet() { return NominalSizeSet_; }
    const TPipeNominalSizeSet& GetPipeNominalSizeSet() const { return NominalSizeSet_; }
    // The sizes of the material loaded last.
    TPipeDiameterSet& GetPipeDiameterSet() { return DiameterSet_; }
    const TPipeDiameterSet& GetPipeDiameterSet() const { return DiameterSet_; }

    // The 1-based id of the selected size in GetPipeDiameterSet(); 0 for none. The window
    // selects sizes; loading sets it as described above.
    int CurrentPipeSizeId = 0;

private:
    bool ChooseStandardDefaultPipe();
    void ChooseFirstMaterialAsDefault();
    void TakeDefaultPipe(int SizeId);
    // qmkPipeDatabaseRepair.cpp
    void RepairPipeFolder();
    void ReattachOrphanedUserSizes();

    TPipeNominalSizeSet NominalSizeSet_;
    TPipeDiameterSet DiameterSet_;
    TPipe DefaultPipe_;
    std::string DefaultMaterial_;
    std::string DefaultSchedule_;
    bool Loaded_ = false;
    int LoadCount_ = 0;
    std::vector<std::string> DamagedFileMessages_;
};

// The one pipe database of the program.
TPipeDatabase& PipeDatabase();
