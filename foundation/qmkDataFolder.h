// The user's data folder of an installed program: the data-path file beside the program names
// it under the public documents folder ("datapath:{PUBLICDOCUMENTSDIR}Quenmark"), so that the
// automatic saves, the user's databases, the recent files and the configuration live apart from
// the program and survive a new build or installation.
#pragma once

#include <string>

// The sub-folders of a data folder, in the order they are created.
inline constexpr const char* DataSubFolderNames[] = {"FluidTables", "PipeTables", "FittingTables",
                                                     "RecentFiles", "AutoSaveFiles"};

// Creates Folder and its sub-folders where they are missing (parents included). Returns whether
// the folder and every sub-folder exist afterwards; never raises.
bool CreateDataFolderAsNeeded(const std::string& Folder);

// The data folder that the data-path file names under the public documents folder, with its
// sub-folders, each created where missing; run before the data-path file is read, so that a first
// start finds the folder it names. A data path elsewhere (another placeholder, an absolute or a
// relative folder) is left to the data-path file's own check. Without a data-path file, or with
// one that cannot be read, nothing happens. Never raises.
void CreatePublicDataFolderAsNeeded();
