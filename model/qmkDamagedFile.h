// A database file of the user's that could not be read whole: a line that does not parse, or
// bytes that are no text.
//
// Such a file never locks the user out and loses nothing. Its readers load every entry that can
// be read; the file as it was is kept beside it (KeepFileCopyAside: "<file>.unreadable"), and
// the file is rewritten with the entries that were read, so that adding and saving go on as
// usual and the next start finds a sound file. A message names the file, the lines that could
// not be read and where the old file was kept. When no copy could be kept, the file stays as it
// is and is never written, since saving would lose what it holds. A file that cannot be
// rewritten (read-only, or holding more entries than its set has room for) is found damaged
// again at every start; its copy is made once, not at every start.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct TDamagedFileNote {
    struct TBadLine {
        std::size_t Number = 0; // 1-based, as a text editor counts (the header is line 1)
        std::string Text;       // the line as it was read
    };
    std::string File;               // full path
    std::vector<TBadLine> BadLines; // in file order
    bool NotText = false;           // the file holds what is not text (a NUL, bytes of no encoding)
    std::string KeptAs;             // the copy of the file as it was; empty when none was made
    bool Rewritten = false;         // the file now holds the entries that were read
    bool MovedAside = false;        // nothing in it could be read: it was moved to KeptAs
    bool NothingToKeep = false;     // nothing in it could be read: it had to be moved (MovedAside)
    std::string RewriteFailure;     // why it could not be rewritten

    bool IsDamaged() const { return NotText || !BadLines.empty(); }
};

// Keeps a copy of Note.File aside (once for each content: a copy of these very bytes that is
// there already serves) and, when that succeeded, rewrites the file with what Write writes
// (through the safe-replace routine). Fills KeptAs, Rewritten and RewriteFailure; returns
// whether a copy was kept, that is whether the file may now be written.
bool KeepDamagedFileAsideAndRewrite(TDamagedFileNote& Note, const std::function<void()>& Write);

// The message about the file, translated: the file, the lines that could not be read (at most
// five, with their text shortened to 60 characters), what was loaded, where the old file was
// kept or that no copy could be kept, and whether new entries can be saved to it (only when it
// was rewritten).
std::string DamagedFileMessage(const TDamagedFileNote& Note);
