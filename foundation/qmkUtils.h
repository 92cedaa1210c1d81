// Where every file of the program lives, the machine identifier, generated file names and a
// few small file-system routines.
//
// The program folder holds the program, the optional data-path file "quenmarkdata.ini", the
// language file and the Documentation folder. The data folder holds the configuration file,
// the database folders (FluidTables, PipeTables, FittingTables), RecentFiles and AutoSaveFiles;
// it is the program folder unless the data-path file names another ("datapath:<folder>").
//
// On Linux:
// - the program folder is the folder of the running executable (/proc/self/exe); `make run`
//   starts build/bin/quenmark, beside which the build copies the standard databases, so with
//   no data-path file the data folder is build/bin;
// - the common documents folder ({PUBLICDOCUMENTSDIR}, {APPLICATIONSUPPORTDIR}) is the user's
//   data folder, $XDG_DATA_HOME or else ~/.local/share; an installation whose program folder is
//   read-only ships a data-path file such as "datapath:{PUBLICDOCUMENTSDIR}Quenmark" and puts
//   the databases there;
// - a relative "datapath" value is taken relative to the program folder;
// - the machine identifier is the first 12 hexadecimal digits of /etc/machine-id in upper case;
//   failing that, the address of the first network interface (by name, loopback excluded);
//   failing that, "100000000000".
// Names are UTF-8 strings; folder results end with "/" where noted.
#pragma once

#include "foundation/qmkConstants.h"
#include "foundation/qmkUnits.h"

#include <string>
#include <vector>

inline constexpr char PathDelim = '/';
inline constexpr const char* UserDataFileName = "quenmarkdata.ini";
inline constexpr const char* UserDataPathName = "datapath";
// The machine identifier when none can be obtained.
inline constexpr const char* FallbackMachineIdentifier = "100000000000";

enum TSearchOption : std::uint8_t { soTopDirectoryOnly, soAllDirectories };

// Folder of the running program, ending with "/".
std::string GetProgramFolder();
// The data folder, ending with "/": the "datapath" entry of UserDataList, else the program
// folder.
std::string GetDataPath();
// The folder of the configuration file: GetDataPath.
std::string GetConfigPath();
// The database folders, without a final "/". The argument does not matter.
std::string GetFluidTablesPath(TFluidType FluidType = FluidTypeLiquid);
std::string GetPipeTablesPath(bool IsUserFile = false);
std::string GetFittingTablesPath(bool IsUserFile = false);
// GetDataPath + "RecentFiles", without a final "/".
std::string GetRecentFilesPath();
// GetDataPath + "AutoSaveFiles/".
std::string GetAutoSavePath();
// GetProgramFolder + "Documentation" (the build puts it there), else the one of the standard
// data (GetStandardDataFolder + "Documentation", where it is installed) when that one is there;
// without a final "/".
std::string GetDocumentationPath();
// The user's data folder ($XDG_DATA_HOME, else ~/.local/share), ending with "/"; the program
// folder when there is no home folder.
std::string GetPublicDocumentsPath();
// The program's standard data, ending with "/": the standard databases (FluidTables,
// PipeTables, FittingTables) and the data-path file, in "../share/quenmark/" from the program
// folder, as installed (<prefix>/bin and <prefix>/share/quenmark) and as in the build folder
// (build/bin and build/share/quenmark). Empty when there is no such folder.
std::string GetStandardDataFolder();
// The data-path file: GetProgramFolder + "quenmarkdata.ini" when that file is there, else the
// one of the standard data (GetStandardDataFolder + "quenmarkdata.ini") when that one is, else
// GetProgramFolder + "quenmarkdata.ini".
std::string GetUserDataFilename();

// The full name of the standard or user liquid or gas database file.
std::string GetFluidDataFilename(TFluidType FluidType, bool IsUserFile);

// Reads the data-path file into UserDataList, replaces the folder placeholders in its values
// ("{INSTALLDIR}", "{PUBLICDOCUMENTSDIR}", "{APPLICATIONSUPPORTDIR}", in any letter case) and
// drops a "datapath" entry that names no existing folder, with a message in ErrorText. Without
// the file, UserDataList stays empty. The file may be UTF-8 with or without its byte-order mark,
// UTF-16 with its mark, or Windows-1252; a file that is there but cannot be read or decoded
// completely (a NUL included) is the "Failed to process user data file" error. Then creates the
// RecentFiles and AutoSaveFiles folders of the data folder when they are missing (failures
// ignored). Never raises.
void LoadUserDataFile(bool& ErrorFlag, std::string& ErrorText);

// 12 upper-case hexadecimal digits, the same on every start of the machine.
std::string GetMachineIdentifier();
// "yyyymmddhhnnss" of the local time and two random 9-digit numbers: 32 characters.
std::string GetRandomFileName();
// True only when a probe file can be created, written and flushed in Folder. Never raises and
// never leaves a file behind, not even when the process is killed while probing: the probe has
// no name (where the file system offers none such, the system is asked whether this process may
// write there). When it gives false,
// Reason (when given) receives the system's reason (qmk::platform::SystemErrorText).
bool IsFolderWritable(const std::string& Folder, std::string* Reason = nullptr);
// The name of the automatic save of a calculation, without folder: the calculation's name, the
// machine identifier and its extension ("Find Flow" + identifier + ".qmkf").
std::string GetAutoSaveFileName(TEnumCalculations Calculation);

// Creates the folder (one level) when it does not exist; a failure is ignored.
void CreateFolderIfMissing(const std::string& Folder);
// Deletes every file directly in an existing folder (not in sub-folders); failures ignored.
void DeleteAllFilesInFolder(const std::string& Folder);
// Adds to List the bare names of the files in Folder (and its sub-folders with
// soAllDirectories) that match Pattern ("*" and "?" wildcards, letter case ignored) and are not
// hidden (names starting with "."), then sorts List by name, letter case ignored. Nothing is
// added when the folder is missing.
void GetFileNameListSortAlphabeticallyAsc(const std::string& Folder, const std::string& Pattern,
                                          TSearchOption SearchOption,
                                          std::vector<std::string>& List);
// Text with every character that a file name may not hold (control characters and
// " * / : < > ? \ |) replaced by "_"; the length is kept.
std::string ReplaceInvalidFileNameChars(const std::string& Text);
// Found is true when the extension of FileName (from its last point, point included) is one of
// the four calculation extensions exactly (letter case counts); Calculation is then its kind,
// otherwise it is left unchanged. Never raises.
void GetCalculationFromFileExtension(const std::string& FileName, TEnumCalculations& Calculation,
                                     bool& Found);

namespace qmk {

// For tests: GetProgramFolder answers `folder` (a "/" is added when missing) while the object
// lives, and the previous answer after.
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const std::string& folder);
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    std::string previous_;
};

// For tests: where GetMachineIdentifier looks while the object lives.
class ScopedMachineIdentifierSources {
public:
    ScopedMachineIdentifierSources(const std::string& machineIdFile,
                                   const std::string& networkInterfacesFolder);
    ~ScopedMachineIdentifierSources();
    ScopedMachineIdentifierSources(const ScopedMachineIdentifierSources&) = delete;
    ScopedMachineIdentifierSources& operator=(const ScopedMachineIdentifierSources&) = delete;

private:
    std::string previousFile_;
    std::string previousFolder_;
};

} // namespace qmk
