// The fuzz targets of files the program finds by their names: the data-path file beside the
// program, and the standard pipe files that restoring the standard materials reads and rewrites.
#include <cstdlib>
#include <iterator>
#include <vector>

#include "foundation/qmkFileHeader.h"
#include "foundation/qmkGlobals.h"
#include "fuzz/qmkFuzzEnvironment.h"
#include "model/qmkClassPipeDiameterSet.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "platform/qmkAnsiTextFile.h"

namespace qmk::fuzz {
namespace {

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos
               ? std::string()
               : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// `text` with every `placeholder` replaced, letter case ignored.
std::string ReplaceIgnoringCase(std::string text, const std::string& placeholder,
                                const std::string& replacement) {
    const auto lower = [](std::string s) {
        for (char& c : s) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return s;
    };
    const std::string key = lower(placeholder);
    for (std::size_t at = lower(text).find(key); at != std::string::npos;
         at = lower(text).find(key, at + replacement.size())) {
        text.replace(at, placeholder.size(), replacement);
    }
    return text;
}

// Whether every value of the data-path file that may name a data folder names none outside the
// scratch folder: the program creates its sub-folders in the data folder, and a fuzzer must
// never make it write anywhere else. Every decoding the reader may choose counts.
bool DataFoldersStayInScratch(std::string_view bytes) {
    std::error_code ec;
    const fs::path scratch = fs::weakly_canonical(Scratch().Path(), ec);
    std::vector<std::string> lines = qmk::platform::DecodeAnsiText(bytes);
    if (qmk::platform::SanitiseUtf8(bytes) == bytes) {
        lines.emplace_back(bytes); // the whole as UTF-8: its lines are searched below
    }
    const std::string program = GetProgramFolder();
    const std::string publicFolder = GetPublicDocumentsPath();
    for (const std::string& text : lines) {
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find_first_of("\r\n", start);
            end = end == std::string::npos ? text.size() : end;
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            const auto colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            std::string value = Trim(line.substr(colon + 1));
            value = ReplaceIgnoringCase(value, "{INSTALLDIR}", program);
            value = ReplaceIgnoringCase(value, "{PUBLICDOCUMENTSDIR}", publicFolder);
            value = ReplaceIgnoringCase(value, "{APPLICATIONSUPPORTDIR}", publicFolder);
            if (value.find('\0') != std::string::npos) {
                return false;
            }
            const fs::path folder(value.starts_with('/') ? value : program + value);
            if (!fs::is_directory(folder, ec)) {
                continue;
            }
            const fs::path real = fs::weakly_canonical(folder, ec);
            const auto [inside, rest] =
                std::mismatch(scratch.begin(), scratch.end(), real.begin(), real.end());
            if (ec || inside != scratch.end()) {
                return false;
            }
        }
    }
    return true;
}

// The sizes of a standard pipe file as the program reads them, written as it writes them; empty
// when the file cannot be read completely.
std::vector<std::string> PipeFileSizes(std::string_view bytes) {
    bool complete = false;
    qmk::platform::AnsiTextReader reader(qmk::platform::DecodeAnsiText(bytes, &complete), complete);
    TFileHeader header;
    header.LoadFromText(reader);
    TPipeDiameterSet set(5000);
    qmk::platform::AnsiTextWriter writer;
    if (set.LoadFromText_DiameterData(reader, "fuzz.qmpi", header.VersionReference)) {
        set.SaveToText_DiameterData(writer);
    }
    return writer.Lines();
}

} // namespace

// The bytes are the data-path file. Reading it never raises; what it could not read is reported
// and then nothing of it is used; the data folder is the program folder or an existing folder;
// the file itself is only read.
void FuzzDataPath(const std::uint8_t* data, std::size_t size) {
    ReaderEnvironment environment;
    static const bool publicFolderInScratch = [] {
        const fs::path folder = Scratch().Path() / "public";
        std::error_code ec;
        fs::create_directories(folder, ec);
        return ::setenv("XDG_DATA_HOME", folder.c_str(), 1) == 0;
    }();
    FuzzCheck(publicFolderInScratch, "the public folder lies in the scratch folder");
    const std::string_view bytes = AsText(data, size);
    if (!DataFoldersStayInScratch(bytes)) {
        return;
    }
    const fs::path file = GetUserDataFilename();
    ScratchFolder::WriteBytes(file, bytes);
    bool error = false;
    std::string text;
    LoadUserDataFile(error, text);
    FuzzCheck(error == !text.empty(), "an error comes with its text, and only an error");
    CheckUtf8(text, "the error text is UTF-8");
    for (std::size_t i = 0; i < UserDataList.Count(); ++i) {
        CheckUtf8(UserDataList.Strings(i), "an entry is UTF-8");
        FuzzCheck(UserDataList.Strings(i).find('\0') == std::string::npos, "an entry holds no NUL");
    }
    const std::string dataPath = GetDataPath();
    std::error_code ec;
    FuzzCheck(dataPath.ends_with('/') &&
                  (dataPath == GetProgramFolder() || fs::is_directory(dataPath, ec)),
              "the data folder is the program folder or an existing folder");
    if (text.starts_with("Failed to process user data file")) {
        FuzzCheck(UserDataList.Count() == 0 && dataPath == GetProgramFolder(),
                  "nothing of a file that could not be read is used");
    }
    FuzzCheck(FileBytes(file) == bytes, "the data-path file is only read");
    UserDataList.Clear();
    fs::remove(file, ec);
}

// The first byte chooses the name of a standard pipe file (a plain or a hidden one); the rest is
// that file, in a PipeTables folder that also holds a sound file marked deleted. Restoring the
// standard materials rewrites a file only when it read the whole of it, with the same sizes; it
// restores the sound file whatever the other holds, and raises only its own exception.
void FuzzRestoreMaterials(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    ReaderEnvironment environment;
    const fs::path folder = FreshPipeTablesFolder();
    const std::string name = (choice & 1u) != 0 ? ".Fuzz_Hidden.qmpi" : "Fuzz_Material.qmpi";
    const std::string_view bytes = AsText(data, size);
    ScratchFolder::WriteBytes(folder / name, bytes);
    const std::string sound = MaterialText;
    const std::string deletedSound =
        std::string(sound).insert(sound.find("\r\n"), std::string("~|~Deleted"));
    ScratchFolder::WriteBytes(folder / "PVC_Astm_Sch40.qmpi", deletedSound);

    TPipeNominalSizeSet table(10, 10);
    std::string error;
    try {
        table.RestoreStandardMaterials();
    } catch (const EPipeNominalSizeSetClass& e) {
        error = e.what();
    }
    CheckUtf8(error, "the message is UTF-8");
    FuzzCheck(PipeFileSizes(FileBytes(folder / "PVC_Astm_Sch40.qmpi")) == PipeFileSizes(sound) &&
                  FileBytes(folder / "PVC_Astm_Sch40.qmpi").find("Deleted") == std::string::npos,
              "the sound file is restored with its sizes");

    const std::string after = FileBytes(folder / name);
    if (after == bytes) {
        return;
    }
    bool complete = false;
    (void)qmk::platform::DecodeAnsiText(bytes, &complete);
    FuzzCheck(complete, "only a file read completely is rewritten");
    FuzzCheck(error.find(name) == std::string::npos, "a rewritten file is not named as left");
    const std::vector<std::string> before = PipeFileSizes(bytes);
    FuzzCheck(PipeFileSizes(after) == before, "a rewritten file holds the sizes it held");
    TFileHeader header;
    qmk::platform::AnsiTextReader reader(qmk::platform::DecodeAnsiText(after));
    header.LoadFromText(reader);
    FuzzCheck(!header.IsDeleted && header.VersionReference == "1.05",
              "a rewritten file is marked restored, of the current version");
}

} // namespace qmk::fuzz
