#include "foundation/qmkStoredText.h"

#include "foundation/qmkTranslate.h"
#include "platform/qmkUnicode.h"

namespace {

constexpr std::string_view SeparatorStart = "~|";
constexpr std::string_view EncodedReplacement = "\xEF\xBF\xBD"; // U+FFFD itself

std::string CodePointText(char32_t CodePoint) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "U+";
    const int width = CodePoint > 0xFFFF ? 6 : 4;
    for (int shift = 4 * (width - 1); shift >= 0; shift -= 4) {
        text += digits[(CodePoint >> shift) & 0xF];
    }
    return text;
}

bool IsControlByte(unsigned char Byte) {
    return Byte < 0x20 || Byte == 0x7F;
}

} // namespace

TStoredTextCheck CheckLineText(std::string_view Text) {
    for (std::size_t pos = 0; pos < Text.size();) {
        const std::size_t start = pos;
        const char32_t codePoint = qmk::platform::DecodeUtf8(Text, pos);
        if (codePoint == '\r' || codePoint == '\n') {
            return {TStoredTextProblem::LineBreak, codePoint};
        }
        if (codePoint == 0) {
            return {TStoredTextProblem::NullCharacter, 0};
        }
        // A malformed sequence decodes as U+FFFD too: only the character's own bytes are text.
        if (codePoint == qmk::platform::ReplacementCharacter &&
            Text.substr(start, pos - start) != EncodedReplacement) {
            return {TStoredTextProblem::NotText, 0};
        }
    }
    return {};
}

TStoredTextCheck CheckDatabaseFieldText(std::string_view Text) {
    if (const TStoredTextCheck line = CheckLineText(Text); line.Refused()) {
        return line;
    }
    if (Text.find(DatabaseFieldSeparator) != std::string_view::npos) {
        return {TStoredTextProblem::FieldSeparator, 0};
    }
    if (Text.ends_with(SeparatorStart)) {
        return {TStoredTextProblem::SeparatorStartAtEnd, 0};
    }
    return {};
}

std::string StoredTextProblemText(const TStoredTextCheck& Check) {
    switch (Check.Problem) {
    case TStoredTextProblem::None:
        return {};
    case TStoredTextProblem::LineBreak:
        return Translate("may not contain a line break") + " (" + CodePointText(Check.CodePoint) +
               ")";
    case TStoredTextProblem::NullCharacter:
        return Translate("may not contain a null character") + " (" + CodePointText(0) + ")";
    case TStoredTextProblem::NotText:
        if (Check.CodePoint != 0) {
            return Translate("may not contain an unpaired surrogate") + " (" +
                   CodePointText(Check.CodePoint) + ")";
        }
        return Translate("may not contain bytes that are not UTF-8 text");
    case TStoredTextProblem::FieldSeparator:
        return Translate("may not contain the field separator") + " \"" +
               std::string(DatabaseFieldSeparator) + "\"";
    case TStoredTextProblem::SeparatorStartAtEnd:
        return Translate("may not end with") + " \"" + std::string(SeparatorStart) + "\"";
    }
    return {};
}

std::string StoredTextRefusal(const std::string& Subject, const TStoredTextCheck& Check) {
    return Subject + " " + StoredTextProblemText(Check) + ".";
}

std::string ShownText(std::string_view Text, std::size_t MaxCharacters) {
    const std::string text = qmk::platform::SanitiseUtf8(Text);
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++characters) {
        if (characters == MaxCharacters) {
            shown += "...";
            break;
        }
        const char32_t codePoint = qmk::platform::DecodeUtf8(text, pos);
        qmk::platform::AppendUtf8(shown, codePoint < 0x20 || codePoint == 0x7F ? U' ' : codePoint);
    }
    return shown;
}

std::string EncodeLineText(std::string_view Text) {
    if (!CheckLineText(Text).Refused() && !Text.starts_with('"')) {
        return std::string(Text);
    }
    static const char digits[] = "0123456789ABCDEF";
    const auto escapeByte = [](std::string& out, unsigned char byte) {
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    };
    std::string out = "\"";
    for (std::size_t pos = 0; pos < Text.size();) {
        const std::size_t start = pos;
        const char32_t codePoint = qmk::platform::DecodeUtf8(Text, pos);
        const std::string_view bytes = Text.substr(start, pos - start);
        const bool malformed =
            codePoint == qmk::platform::ReplacementCharacter && bytes != EncodedReplacement;
        if (codePoint == '\\' || codePoint == '"') {
            out += '\\';
            out += static_cast<char>(codePoint);
        } else if (malformed || (codePoint < 0x80 && IsControlByte(bytes.front()))) {
            for (const char byte : bytes) {
                escapeByte(out, static_cast<unsigned char>(byte));
            }
        } else {
            out += bytes;
        }
    }
    out += '"';
    return out;
}

std::string DecodeLineText(std::string_view Line) {
    if (Line.size() < 2 || !Line.starts_with('"') || !Line.ends_with('"')) {
        return std::string(Line);
    }
    const auto hexValue = [](char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    const std::string_view inner = Line.substr(1, Line.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '"') {
            return std::string(Line); // a quote that no backslash escapes: not our form
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= inner.size()) {
            return std::string(Line);
        }
        const char next = inner[++i];
        if (next == '\\' || next == '"') {
            out += next;
        } else if (next == 'x' && i + 2 < inner.size() && hexValue(inner[i + 1]) >= 0 &&
                   hexValue(inner[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(inner[i + 1]) * 16 + hexValue(inner[i + 2]));
            i += 2;
        } else {
            return std::string(Line);
        }
    }
    return out;
}
