// The "ANSI" text files of the databases (fluids, fittings, pipes) and of the other line files.
//
// Reading: a file that starts with a byte-order mark is read in its encoding: EF BB BF UTF-8,
// FF FE UTF-16LE, FE FF UTF-16BE; any other file is Windows-1252, the five bytes that code page
// leaves undefined (81, 8D, 8F, 90, 9D) taken as the control characters of the same number. CR LF,
// LF alone and CR alone each end a line. A last line without a line end still counts; a file that
// ends with a line end has no empty line after it.
//
// A read is complete when the lines are surely the whole of the file: it is not when the file
// cannot be decoded (malformed UTF-8 or UTF-16 after its mark, whose parts are then U+FFFD; a NUL
// character, which no text field may hold, as in UTF-16 without its mark or a binary file), nor
// when a file of more than 8 KiB holds no line end at all. A set read from an incomplete file is
// never written back, so that saving cannot destroy what the program could not read.
//
// Writing: Windows-1252 when every character of every line has a Windows-1252 byte, otherwise
// UTF-8 with its byte-order mark, so nothing typed is lost. Every line ends with CR LF. A CR or LF
// inside a line would split the record on reading and a NUL would make the file unreadable, so
// each is written as a space; the writers of records refuse such a text before it gets here
// (foundation/qmkStoredText.h), so that no text a user gave changes. Files are
// written through SafeReplaceFile: the old file stays whole when writing fails.
//
// Lines inside the program are UTF-8. Failures throw qmk::platform::EInputOutputError.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qmkInputOutputError.h"

namespace qmk::platform {

// Whole files. `Complete`, when given, receives whether the read was complete.
std::vector<std::string> ReadAnsiTextFile(const std::filesystem::path& file,
                                          bool* Complete = nullptr);
void WriteAnsiTextFile(const std::filesystem::path& file, const std::vector<std::string>& lines);
// A text file that may come from any editor: as ReadAnsiTextFile, except that a file without a
// byte-order mark whose bytes are valid UTF-8 is read as UTF-8.
std::vector<std::string> ReadTextFile(const std::filesystem::path& file, bool* Complete = nullptr);

// The same conversions on bytes in memory.
std::vector<std::string> DecodeAnsiText(std::string_view bytes, bool* Complete = nullptr);
std::string EncodeAnsiText(const std::vector<std::string>& lines);

// A text file open for reading, line after line.
class AnsiTextReader {
public:
    AnsiTextReader() = default;
    explicit AnsiTextReader(std::vector<std::string> lines, bool complete = true)
        : lines_(std::move(lines)), complete_(complete) {}
    // Reads the whole file at once; throws EInputOutputError when it cannot be read.
    static AnsiTextReader Open(const std::filesystem::path& file);

    // Whether the lines are the whole file (see above); a reader that is not must mark what it
    // reads as incomplete.
    bool IsComplete() const { return complete_; }

    bool AtEnd() const { return next_ >= lines_.size(); }
    // The next line; at the end an empty line, and the position stays at the end.
    std::string ReadLine();
    // The next line into `line`; false, with `line` empty, at the end.
    bool ReadLine(std::string& line);
    // The 1-based number of the line read last (0 before the first).
    std::size_t LineNumber() const { return next_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool complete_ = true;
};

// A text file open for writing: lines are collected and the file is written whole by Save.
class AnsiTextWriter {
public:
    void WriteLine(std::string_view line) { lines_.emplace_back(line); }
    const std::vector<std::string>& Lines() const { return lines_; }
    // Writes every line to `file` with WriteAnsiTextFile.
    void Save(const std::filesystem::path& file) const { WriteAnsiTextFile(file, lines_); }

private:
    std::vector<std::string> lines_;
};

} // namespace qmk::platform
