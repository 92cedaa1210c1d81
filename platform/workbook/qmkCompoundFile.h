// A compound document: the container file of the binary spreadsheet format, a small file system
// of streams in 512-byte sectors chained by a sector allocation table (version 3 of the format).
//
// Streams of 4096 bytes or more take whole sectors; smaller ones share the mini stream in 64-byte
// mini sectors. The allocation table grows past the 109 sectors the header can list through
// chained extension sectors, so a file has no size limit short of the format's own.
#pragma once

#include <string>
#include <vector>

namespace qmk::platform {

struct CompoundStream {
    std::u16string Name; // up to 31 characters
    std::string Bytes;
};

// The bytes of a compound document that holds `streams` at its root, in any order of names.
// Throws EWorkbookError for a name that is empty, too long or given twice.
std::string BuildCompoundFile(const std::vector<CompoundStream>& streams);

} // namespace qmk::platform
