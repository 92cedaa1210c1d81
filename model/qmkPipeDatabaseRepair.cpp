// What the pipe database does to the PipeTables folder before and after it reads it: changes of
// several files that a kill left unfinished are completed or undone, user files that cannot be
// read whole are kept aside and rewritten with what could be read, and user sizes whose material
// file is missing get it back (or are named).
#include "model/qmkPipeDatabase.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/qmkFileHeader.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUtils.h"
#include "model/qmkDamagedFile.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkFileSetChange.h"
#include "platform/qmkKeepAside.h"
#include "platform/qmkSafeFile.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Text;
}

// The bare names of the folder's files that are not hidden and end with Extension exactly.
std::vector<std::string> NamesEndingIn(const fs::path& Folder, const std::string& Extension) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        if (!name.starts_with('.') && it->is_regular_file(typeError) &&
            it->path().extension() == Extension) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A pipe file: the header of version "1.05" naming it, then the diameter lines of Pipes.
void WritePipeLines(const fs::path& File, const std::vector<const TPipe*>& Pipes) {
    TFileHeader header;
    header.SetData(PipeFileVersion, File.filename().string(), "", false);
    qmk::platform::AnsiTextWriter writer;
    header.SaveToText(writer);
    for (const TPipe* pipe : Pipes) {
        pipe->SaveDiameterDataToText(writer);
    }
    writer.Save(File);
}

// Reads a user file (a user material file or a user sizes file) line by line into Pipes and
// notes what cannot be read.
void ReadUserPipeFile(const fs::path& File, std::deque<TPipe>& Pipes, TDamagedFileNote& Note) {
    Note.File = File.string();
    qmk::platform::AnsiTextReader reader = qmk::platform::AnsiTextReader::Open(File);
    TFileHeader header;
    header.LoadFromText(reader);
    Note.NotText = !reader.IsComplete();
    while (!reader.AtEnd()) {
        const std::string& line = reader.Lines()[reader.LineNumber()];
        if (line.find_first_not_of(" \t") == std::string::npos) {
            reader.ReadLine(); // a blank line holds nothing to lose
            continue;
        }
        TPipe& pipe = Pipes.emplace_back();
        bool read = false;
        pipe.LoadDiameterDataFromText(reader, File.string(), header.VersionReference, read);
        if (!read) {
            Pipes.pop_back();
            Note.BadLines.push_back({reader.LineNumber(), line});
        }
    }
}

// Names, one a line after a line break, at most five of them.
std::string ShownNames(const std::vector<std::string>& Names) {
    constexpr std::size_t ShownNameCount = 5;
    std::string text;
    for (std::size_t i = 0; i < Names.size() && i < ShownNameCount; ++i) {
        text += "\r" + Names[i];
    }
    if (Names.size() > ShownNameCount) {
        text += "\r" + Translate("and") + " " + std::to_string(Names.size() - ShownNameCount) +
                " " + Translate("more");
    }
    return text;
}

// The message about a record of an unfinished change of several pipe files that was not used,
// or that could not be completed.
std::string SetAsideJournalMessage(const qmk::platform::TSetAsideJournal& Journal) {
    using qmk::platform::TJournalFault;
    std::string what = Translate("A record of an unfinished change of pipe files could not be "
                                 "used, so nothing it names was changed");
    std::string why;
    switch (Journal.Fault) {
    case TJournalFault::Unreadable:
        why = Translate("It could not be read") + ": " +
              qmk::platform::SystemErrorText(Journal.Error) + ".";
        break;
    case TJournalFault::NotAFile:
        why = Translate("It is no file, but a folder, a link or the like") + ".";
        break;
    case TJournalFault::TooLarge:
        why = Translate("It is larger than any such record") + ".";
        break;
    case TJournalFault::NotAJournal:
        why = Translate("It is cut short or holds what such a record never holds") + ".";
        break;
    case TJournalFault::ForeignName:
        why = Translate("It names files outside its folder, or files that no change may touch "
                        "(records of changes, their new file contents, copies kept aside)") +
              ".";
        break;
    case TJournalFault::StepRefused:
        what = Translate("A change of pipe files could not be completed, so its record is no "
                         "longer used");
        why = Translate("These files could not be changed, also when tried again") + ":" +
              ShownNames(Journal.RefusedFiles) + "\r" +
              qmk::platform::SystemErrorText(Journal.Error) + ".";
        if (!Journal.ChangedFiles.empty()) {
            why += "\r\r" + Translate("These files of the change were changed") + ":" +
                   ShownNames(Journal.ChangedFiles);
        }
        break;
    }
    std::string text = what + ":" + "\r" + Journal.Journal + "\r\r" + why;
    if (Journal.KeptAs.empty()) {
        text += "\r\r" + Translate("It could not be moved aside, so it stays as it is") + ": " +
                qmk::platform::SystemErrorText(Journal.MoveError);
    } else {
        text += "\r\r" + Translate("It is kept as") + ":" + "\r" + Journal.KeptAs;
    }
    if (!Journal.StagedFiles.empty()) {
        text += "\r\r" + Translate("The new file contents of that change stay beside it") + ":" +
                ShownNames(Journal.StagedFiles);
    }
    return text;
}

} // namespace

void TPipeDatabase::RepairPipeFolder() {
    const fs::path folder = GetPipeTablesPath();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return;
    }
    for (const qmk::platform::TSetAsideJournal& journal :
         qmk::platform::RecoverFileSetChanges(folder).SetAside) {
        DamagedFileMessages_.push_back(SetAsideJournalMessage(journal));
    }

    std::vector<std::string> userFiles = NamesEndingIn(folder, PipeUserFileExt);
    for (const std::string& name : NamesEndingIn(folder, PipeStandardFileExt)) {
        if (TPipeNominalSizeSet::IsUserMaterial(name)) {
            userFiles.push_back(name);
        }
    }
    for (const std::string& name : userFiles) {
        const fs::path file = folder / name;
        const bool materialFile = file.extension() == PipeStandardFileExt;
        TDamagedFileNote note;
        std::deque<TPipe> pipes;
        try {
            ReadUserPipeFile(file, pipes, note);
        } catch (const std::exception&) {
            continue; // unreadable as a whole: the loader reports it
        }
        if (!note.IsDamaged()) {
            continue;
        }
        if (materialFile && pipes.empty()) {
            // No material line to keep: listed, the file would be a material without a name.
            note.NothingToKeep = true;
            note.KeptAs = qmk::platform::KeepFileAside(file.string());
            note.MovedAside = !note.KeptAs.empty();
        } else {
            KeepDamagedFileAsideAndRewrite(note, [&] {
                std::vector<const TPipe*> kept;
                for (const TPipe& pipe : pipes) {
                    kept.push_back(&pipe);
                }
                WritePipeLines(file, kept);
            });
        }
        DamagedFileMessages_.push_back(DamagedFileMessage(note));
    }
}

void TPipeDatabase::ReattachOrphanedUserSizes() {
    const fs::path folder = GetPipeTablesPath();
    for (const std::string& name : NamesEndingIn(folder, PipeUserFileExt)) {
        const fs::path sizesFile = folder / name;
        const fs::path materialFile = fs::path(sizesFile).replace_extension(PipeStandardFileExt);
        std::error_code ec;
        if (fs::exists(materialFile, ec) || ec) {
            continue;
        }
        std::string message =
            Translate("A user sizes file belongs to no material") + ":" + "\r" + sizesFile.string();
        std::deque<TPipe> sizes;
        TDamagedFileNote ignored;
        try {
            ReadUserPipeFile(sizesFile, sizes, ignored);
        } catch (const std::exception&) {
            sizes.clear();
        }
        bool reattached = false;
        if (TPipeNominalSizeSet::IsUserMaterial(materialFile.filename().string()) &&
            !sizes.empty() && !sizes.front().Material.empty()) {
            // Its material, made again from its first size, unless the database has it already.
            TPipe material;
            material.Clear();
            material.Material = sizes.front().Material;
            material.ScheduleClass = sizes.front().ScheduleClass;
            material.InnerRoughness_m = sizes.front().InnerRoughness_m;
            material.NominalDiameterMetric = -1;
            const std::string key = Lower(material.Material) + "\n" + Lower(material.ScheduleClass);
            bool defined = false;
            for (int i = 1; i <= NominalSizeSet_.MaterialCount(); ++i) {
                defined =
                    defined || Lower(NominalSizeSet_.GetPipeMaterialNameString(i)) + "\n" +
                                       Lower(NominalSizeSet_.GetPipeMaterialScheduleString(i)) ==
                                   key;
            }
            if (!defined) {
                try {
                    WritePipeLines(materialFile, {&material});
                    NominalSizeSet_.AddToPipeMaterialSetData(
                        material.Material, material.ScheduleClass, material.InnerRoughness_m,
                        materialFile.filename().string());
                    NominalSizeSet_.BubbleSortPipeMaterialDataByMaterial();
                    reattached = true;
                    message += "\r\r" + Translate("Its material was made again from its sizes") +
                               ":" + "\r" + material.Material + " " + "(" + material.ScheduleClass +
                               ")" + ".";
                } catch (const std::exception&) {
                    reattached = false;
                }
            }
        }
        if (!reattached) {
            message += "\r\r" +
                       Translate("It was left as it is, and its sizes are not listed "
                                 "under any material") +
                       ".";
        }
        DamagedFileMessages_.push_back(message);
    }
}
