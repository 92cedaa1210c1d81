// UTF-8 and UTF-16 conversions for the edges of the engine (binary streams, text files, widgets).
// Nothing here fails: a malformed UTF-8 sequence, an encoded surrogate, an overlong form, a code
// point beyond U+10FFFF and a lone UTF-16 surrogate each become U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qmk::platform {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. A malformed sequence gives U+FFFD and
// moves past its longest valid prefix (at least one byte). `pos` must be less than text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) noexcept;

// Appends the UTF-8 form of `codePoint`; surrogates and values beyond U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// `text` with every malformed sequence replaced by U+FFFD; valid text comes back unchanged.
std::string SanitiseUtf8(std::string_view text);

// Number of code points in `text` (each malformed sequence counts as one).
std::size_t Utf8Length(std::string_view text) noexcept;

// Byte offset of the code point with index `index`; text.size() when `index` is at or past the
// end.
std::size_t Utf8Offset(std::string_view text, std::size_t index) noexcept;

// The code points of `text` with Unicode simple case folding applied (the C and S mappings of
// CaseFolding.txt): two texts that differ only in letter case fold to the same.
std::u32string FoldedCodePoints(std::string_view text);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace qmk::platform
