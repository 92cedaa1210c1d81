// What the fuzz targets share: the scratch folder that stands in for the program and data
// folders, the reader environment, the input helpers and a small sound PipeTables folder.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/qmkUtils.h"
#include "fuzz/qmkFuzzEntries.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkScriptedDialogs.h"
#include "platform/qmkUnicode.h"

namespace qmk::fuzz {

namespace fs = std::filesystem;

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits off the first byte of the input as the target's choices; false for an empty input.
inline bool TakeChoice(const std::uint8_t*& data, std::size_t& size, std::uint8_t& choice) {
    if (size == 0) {
        return false;
    }
    choice = data[0];
    ++data;
    --size;
    return true;
}

// A folder of its own for this process, standing in for the program and data folders of the
// readers that read a file by its name. Removed when the process ends.
class ScratchFolder {
public:
    ScratchFolder() {
        // In memory where the system has such a folder: the readers' files are rewritten with
        // a flush to disk on every input.
        const std::string name = "qmk-fuzz-" + std::to_string(::getpid());
        std::error_code ec;
        path_ = fs::path("/dev/shm") / name;
        if (!fs::create_directories(path_ / "RecentFiles", ec)) {
            fs::path base = fs::temp_directory_path(ec);
            path_ = (ec ? fs::path("/tmp") : base) / name;
            fs::create_directories(path_ / "RecentFiles", ec);
        }
        fs::create_directories(path_ / "FluidTables", ec);
        // A fixed machine identifier: the recent-files list names its file after it.
        WriteBytes(path_ / "machine-id", "0123456789abcdef0123456789abcdef\n");
        fs::create_directories(path_ / "no-interfaces", ec);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

    static void WriteBytes(const fs::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        FuzzCheck(static_cast<bool>(out), "the scratch folder takes the input file");
    }

private:
    fs::path path_;
};

inline const ScratchFolder& Scratch() {
    static const ScratchFolder folder;
    return folder;
}

// The program and data folder point at the scratch folder, dialogs are answered with their
// default button and recorded, and the machine identifier is fixed, while the object lives.
class ReaderEnvironment {
public:
    ReaderEnvironment()
        : program_(Scratch().Path().string()),
          machine_((Scratch().Path() / "machine-id").string(),
                   (Scratch().Path() / "no-interfaces").string()),
          installed_(dialogs_) {
        dialogs_.AnswerUnscriptedWithDefaultButton(true);
    }
    const qmk::platform::ScriptedDialogService& Dialogs() const { return dialogs_; }

private:
    qmk::ScopedProgramFolder program_;
    qmk::ScopedMachineIdentifierSources machine_;
    qmk::platform::ScriptedDialogService dialogs_;
    qmk::platform::ScopedDialogService installed_;
};

// Every text the engine holds is UTF-8, whatever bytes it was read from.
inline void CheckUtf8(const std::string& text, const char* what) {
    FuzzCheck(qmk::platform::SanitiseUtf8(text) == text, what);
}

// A small PipeTables folder: the nominal sizes and one material, both sound.
inline constexpr const char* NominalSizesText =
    "1.05~|~NominalSizes.qmpin~|~\r\n"
    "Nominal Pipe Size~|~STD~|~0.001799213~|~6~|~6 mm~|~1/8\"~|~0.068110236~|~0.405511811~|~"
    "0.245694614\r\n"
    "Nominal Pipe Size~|~STD~|~0.001799213~|~8~|~8 mm~|~1/4\"~|~0.088188976~|~0.539370079~|~"
    "0.425403782\r\n"
    "Nominal Pipe Size~|~STD~|~0.001799213~|~50~|~50 mm~|~2\"~|~0.154~|~2.375~|~3.653\r\n";
inline constexpr const char* MaterialText =
    "1.05~|~PVC_Astm_Sch40.qmpi~|~\r\n"
    "PVC~|~Sch 40~|~0.000059055~|~6~|~6 mm~|~1/8\"~|~0.068~|~0.405~|~0.043695164\r\n"
    "PVC~|~Sch 40~|~0.000059055~|~8~|~8 mm~|~1/4\"~|~0.088~|~0.54~|~0.075843029\r\n"
    "PVC~|~Sch 40~|~0.000059055~|~50~|~50 mm~|~2\"~|~0.154~|~2.375~|~0.762\r\n";

// The PipeTables folder of the data folder, emptied (ReaderEnvironment must live).
inline fs::path FreshPipeTablesFolder() {
    const fs::path folder = GetPipeTablesPath();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

// The targets of the files the program finds by name: the data-path file and the standard pipe
// files that restoring the standard materials rewrites.
void FuzzDataPath(const std::uint8_t* data, std::size_t size);
void FuzzRestoreMaterials(const std::uint8_t* data, std::size_t size);
// The gas data files of the gas data calculator (qmkFuzzEntriesGasData.cpp).
void FuzzGasData(const std::uint8_t* data, std::size_t size);
// The journal of a change of several files (qmkFuzzEntriesJournal.cpp).
void FuzzFileSetJournal(const std::uint8_t* data, std::size_t size);

} // namespace qmk::fuzz
