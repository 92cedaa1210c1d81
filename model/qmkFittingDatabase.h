// The fitting manager's data without its window: the fitting database (the standard fittings of
// "Qmn_Fittings.qmfi" followed by the user fittings of "Qmn_Fittings.qmfiu", both in the
// FittingTables folder), the copy of the standard fittings alone that the calculate command uses
// to update fittings to the pipe's size (gStandardFittingSet), and the loaded flag.
//
// One object lives for the whole run (FittingDatabase()). LoadFittingData reloads it in place,
// so references to the sets stay valid.
#pragma once

#include <string>
#include <vector>

#include "model/qmkClassFittingSet.h"

class TFittingDatabase {
public:
    static constexpr int Capacity = 5000;

    TFittingDatabase();
    TFittingDatabase(const TFittingDatabase&) = delete;
    TFittingDatabase& operator=(const TFittingDatabase&) = delete;

    // Empties both sets, reads the standard file into the database, copies it into
    // gStandardFittingSet, then appends the user file when it exists. Never raises and shows
    // nothing: a missing or broken standard file ends the load there and leaves the loaded flag
    // false. A user file that cannot be read whole gives every fitting that can be read; the
    // file as it was is kept aside and the file rewritten with them (qmkDamagedFile.h), and its
    // message waits in TakeDamagedFileMessages.
    void LoadFittingData();
    // How many times LoadFittingData has run.
    int LoadCount() const { return LoadCount_; }
    // Whether the last load raised nothing and left at least one fitting in the database.
    bool IsFittingDataLoaded() const { return Loaded_; }
    // Why the last load left the database not loaded: the file and the reason, as the file
    // layer raised it; empty when it loaded.
    const std::string& LoadFailure() const { return Failure_; }

    // Rewrites the user file: a header of version "6.35", then every user fitting of the
    // database in order. A failure shows the information "Failed to save fitting." and leaves
    // the old file whole; the database keeps its change. A user file that the last load did not
    // read completely is never rewritten (that fails the same way), so its fittings are not
    // lost.
    void SaveUserFittings_ToText() const;

    // The messages about damaged user files that the loads since the last call met; the main
    // window shows them once it is up.
    std::vector<std::string> TakeDamagedFileMessages();

    // Standard fittings, then user fittings.
    TFittingSet& GetFittingDatabaseSet() { return DatabaseSet_; }
    const TFittingSet& GetFittingDatabaseSet() const { return DatabaseSet_; }

    // The standard fittings only, never a user fitting.
    TFittingSet gStandardFittingSet{Capacity};

private:
    // The header and the user fittings into the user file, replaced safely; raises.
    void WriteUserFile() const;

    TFittingSet DatabaseSet_{Capacity};
    bool Loaded_ = false;
    int LoadCount_ = 0;
    std::string Failure_;
    bool UserFileRead_ = false; // the last load read the user file or kept a copy of it
    std::vector<std::string> DamagedFileMessages_;
};

// The one fitting database of the program.
TFittingDatabase& FittingDatabase();
