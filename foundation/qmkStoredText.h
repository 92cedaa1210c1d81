// The texts a user gives the program that it keeps in its line files: names and descriptions in
// the fluid, fitting and pipe databases, file names in the recent-files list and in the notes
// of the automatic saves.
//
// A line file holds one record per line, and a database record joins its fields with "~|~".
// So that a reader always gives back what was written, one rule decides which texts can be
// kept, and every writer and every window that takes such a text applies it:
//
// - A line may hold any text except a line break (CR, LF), which would end the record, a null
//   character, which makes the file unreadable, and bytes that are no UTF-8 text (an unpaired
//   surrogate among them), which no file encoding keeps.
// - A field of a database record may, in addition, neither hold the separator "~|~" nor end with
//   "~|": the readers split a record at the first separator from the left, so "~|" at the end of
//   a field would join the separator after it one character early. Every other part of the
//   separator, at either end of a field, reads back as it was ("~" at either end, "|~" at the
//   start, "~|" at the start).
//
// Windows refuse such a text as it is entered, with a message that names the character; writers
// raise their unit's error. File names cannot be refused (the system allows line breaks in
// them), so the line files that keep them write such a name quoted, with escapes
// (EncodeLineText), and read it back whole (DecodeLineText).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What joins the fields of a database record.
inline constexpr std::string_view DatabaseFieldSeparator = "~|~";

enum class TStoredTextProblem {
    None,
    LineBreak,           // CR or LF, in CodePoint
    NullCharacter,       // U+0000
    NotText,             // bytes that are no UTF-8, or an unpaired surrogate (in CodePoint)
    FieldSeparator,      // "~|~"
    SeparatorStartAtEnd, // "~|" at the end of a field
};

struct TStoredTextCheck {
    TStoredTextProblem Problem = TStoredTextProblem::None;
    char32_t CodePoint = 0; // the character refused, where there is one
    bool Refused() const { return Problem != TStoredTextProblem::None; }
};

// The first thing in Text that a line cannot keep; Problem None when there is none.
TStoredTextCheck CheckLineText(std::string_view Text);
// The same for a field of a database record ("~|~" lines).
TStoredTextCheck CheckDatabaseFieldText(std::string_view Text);

// What the text may not hold, as the end of a sentence whose subject names the field, translated:
// "may not contain a line break (U+000A)", "may not end with "~|"". Empty for None.
std::string StoredTextProblemText(const TStoredTextCheck& Check);
// The whole sentence: Subject (translated by the caller), a space, the problem and ".".
std::string StoredTextRefusal(const std::string& Subject, const TStoredTextCheck& Check);

// Text as a message can show it: bytes that are no UTF-8 as U+FFFD, every control character
// as a blank, and cut to MaxCharacters characters followed by "..." when longer.
std::string ShownText(std::string_view Text, std::size_t MaxCharacters = 60);

// A file name as one line of a line file: unchanged when CheckLineText accepts it and it does
// not begin with a double quote (so every name written before reads as it did); otherwise in
// double quotes, with "\\" for a backslash, "\"" for a quote and "\xHH" for every byte of a
// control character or of bytes that are no UTF-8.
std::string EncodeLineText(std::string_view Text);
// The text of a line that EncodeLineText wrote; a line that is not a whole quoted text comes
// back as it is.
std::string DecodeLineText(std::string_view Line);
