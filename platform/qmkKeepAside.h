// Keeping a file aside that could not be used: the one rule for the names of kept files.
//
// A file kept aside gets the first free name of "<file>.unreadable", "<file>.2.unreadable", ...
// "<file>.1000.unreadable" beside it, and is never put over an existing file. The names are
// tried in that order, so a file that is kept again and again (at every start, when it cannot
// be put right) never takes more than the names of its different contents.
#pragma once

#include <string>
#include <string_view>

namespace qmk::platform {

// How many names a file may be kept under.
inline constexpr int KeepAsideTries = 1000;

// The N-th name (1-based) a file is kept under: "<File>.unreadable", then "<File>.N.unreadable".
std::string KeptAsideName(const std::string& File, int N);
// The name of the file that Name (a bare name) was kept aside for, when Name is one of its kept
// names (above); empty otherwise.
std::string KeptAsideOriginal(std::string_view Name);

// Moves File (a file, a folder or a link: the entry itself, never what a link points to) to
// its first free kept name, never over an existing file. The new name, or empty when it could
// not be moved (*Error, when given, receives the system's error number then).
std::string KeepFileAside(const std::string& File, int* Error = nullptr);

// Keeps a copy of the bytes of File under its first kept name that is free or already holds
// exactly these bytes: a file that is kept again, unchanged, is not copied again. The copy is
// written whole and flushed under a temporary name before it takes its kept name
// (CreateWholeFile), so a kill leaves no empty or partial copy; File itself stays. The name of
// the copy, or empty when none could be made (then nothing is left behind).
std::string KeepFileCopyAside(const std::string& File);

} // namespace qmk::platform
