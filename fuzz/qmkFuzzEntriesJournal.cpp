// The fuzz target of the journal of a change of several files (qmkFileSetChange.h), which the
// start reads in the PipeTables folder to complete a change a kill left unfinished.
#include <map>
#include <set>
#include <vector>

#include "fuzz/qmkFuzzEnvironment.h"
#include "platform/qmkFileSetChange.h"

namespace qmk::fuzz {
namespace {

using TJournalFolder = std::map<std::string, std::string>; // name, content

TJournalFolder JournalFolderContents(const fs::path& Folder) {
    TJournalFolder contents;
    std::error_code ec;
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        std::string& content = contents[it->path().filename().string()];
        if (it->is_symlink(typeError)) {
            content = "<link>";
        } else if (it->is_regular_file(typeError)) {
            std::ifstream in(it->path(), std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            content = "<other>";
        }
    }
    return contents;
}

} // namespace

// The bytes are the journal ".qmk-change-0123abcd.journal" in a folder that holds two files, a
// staged file of that change, a copy kept aside and what another change kept aside (its journal
// and its staged file), beside a folder of files that are not the change's. The recovery raises
// nothing and touches nothing outside its folder; in it, it either keeps the journal aside and
// changes nothing else, or it completes the journal: what was kept aside is untouched, every
// other file it leaves holds a content the folder held, and no journal is left. A second
// recovery finds nothing.
void FuzzFileSetJournal(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = Scratch().Path() / "Journal";
    const fs::path outside = Scratch().Path() / "JournalOutside";
    const std::string journal = ".qmk-change-0123abcd.journal";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::remove_all(outside, ec);
    fs::create_directories(folder, ec);
    fs::create_directories(outside, ec);
    ScratchFolder::WriteBytes(folder / "a.txt", "A1");
    ScratchFolder::WriteBytes(folder / "b.txt", "B1");
    ScratchFolder::WriteBytes(folder / ".a.txt.1.staged-0123abcd", "A2");
    const TJournalFolder keptAside = {{"a.txt.unreadable", "A0"},
                                      {".qmk-change-89abcdef.journal.unreadable", "J"},
                                      {".c.txt.1.staged-89abcdef", "C2"}};
    for (const auto& [name, content] : keptAside) {
        ScratchFolder::WriteBytes(folder / name, content);
    }
    ScratchFolder::WriteBytes(outside / "victim.txt", "V");
    ScratchFolder::WriteBytes(folder / journal, AsText(data, size));
    const TJournalFolder before = JournalFolderContents(folder);
    const TJournalFolder outsideBefore = JournalFolderContents(outside);
    const std::set<std::string> contentsBefore = {"A1", "B1", "A2"};

    const qmk::platform::TFileSetRecovery recovery = qmk::platform::RecoverFileSetChanges(folder);
    FuzzCheck(JournalFolderContents(outside) == outsideBefore,
              "nothing outside the folder is touched");
    const TJournalFolder after = JournalFolderContents(folder);
    if (!recovery.SetAside.empty()) {
        FuzzCheck(recovery.SetAside.size() == 1 && recovery.Changed.empty(),
                  "a journal kept aside changes nothing");
        TJournalFolder expected = before;
        expected[journal + ".unreadable"] = expected[journal];
        expected.erase(journal);
        FuzzCheck(after == expected, "only the journal kept aside moves");
    } else {
        FuzzCheck(after.count(journal) == 0, "a journal that was used is gone");
        for (const auto& [name, content] : keptAside) {
            const auto left = after.find(name);
            FuzzCheck(left != after.end() && left->second == content,
                      "what was kept aside is never touched");
        }
        for (const auto& [name, content] : after) {
            if (keptAside.count(name) != 0) {
                continue;
            }
            FuzzCheck(qmk::platform::IsFileSetChangeName(name), "every file has a bare name");
            FuzzCheck(contentsBefore.count(content) != 0, "every file holds a content it held");
        }
        for (const std::string& name : recovery.Changed) {
            FuzzCheck(qmk::platform::IsFileSetChangeName(name), "a changed file has a bare name");
        }
    }
    const qmk::platform::TFileSetRecovery again = qmk::platform::RecoverFileSetChanges(folder);
    FuzzCheck(again.SetAside.empty() && again.Changed.empty() &&
                  JournalFolderContents(folder) == after,
              "a second recovery finds nothing to do");
}

} // namespace qmk::fuzz
