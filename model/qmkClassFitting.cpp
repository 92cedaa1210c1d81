/*
 * Holds one fitting's data and converts it between the in-memory fields, a fixed-width sort key, a
 * binary block and one "~|~"-separated text line. GetTextLine checks every text field and K before
 * it joins anything. SetFromTextLine splits off six fields and takes the rest as K, then parses
 * and checks everything into a temporary. Only after all checks pass does it assign the temporary,
 * so a refused line leaves the fitting as it was. Load uses the same read-aside-then-assign
 * pattern, and FormatFittingKValue fixes how K is rounded and written in the text line.
 */
#include "model/qmkClassFitting.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "foundation/qmkClassFileStreamer.h"
#include "foundation/qmkInputValidation.h"
#include "foundation/qmkStoredText.h"
#include "foundation/qmkUnits.h"
#include "platform/qmkLocale.h"

namespace {

constexpr std::string_view Separator = FittingFieldSeparator;
constexpr const char* FormatErrorMessage =
    "TFitting.LoadFromText Failed: String format may not be correct";

// Only spaces and tabs are stripped, so any other character at either end, such as a CR, stays and
// makes the number parsers below fail.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A decimal 32-bit integer, optionally signed, with blanks around it.
bool ParseInteger(std::string_view text, std::int32_t& value) {
    text = TrimBlanks(text);
    // std::from_chars accepts a leading '-' but not '+', so one '+' is dropped here before
    // parsing.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop == end demands that the whole trimmed text is the number, so "12a" or "1 2" is refused,
    // not read as 12 or 1.
    return !text.empty() && error == std::errc() && stop == end;
}

// K: the first "," or "." that is not the locale's separator becomes it, then the text is read
// as a real in the locale's format. Not-a-number and infinite values are refused.
bool ParseKValue(std::string_view field, double& value) {
    std::string text(TrimBlanks(field));
    // From here on the text holds at most the locale's own separator, unless it had more than one
    // separator.
    ConvertToLocalDecimalSeparator(text);
    const char separator = qmk::platform::DecimalSeparator();
    // std::from_chars always reads '.' as the decimal point, whatever the locale, so a locale
    // separator other than '.' must be turned back into '.' first.
    if (separator != '.') {
        if (text.find('.') != std::string::npos) {
            return false; // a second separator of the other kind: no number in this locale
        }
        // With a ',' locale, "0,40" becomes "0.40" and parses as 0.4.
        if (const auto at = text.find(separator); at != std::string::npos) {
            text[at] = '.';
        }
    }
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    // Refuses an empty field and a doubled sign such as "++1".
    if (digits.empty() || digits.front() == '+') {
        return false;
    }
    const char* end = digits.data() + digits.size();
    double parsed;
    const auto [stop, error] = std::from_chars(digits.data(), end, parsed);
    // from_chars also reads "inf" and "nan", so the isfinite check is what keeps them out.
    if (error != std::errc() || stop != end || !std::isfinite(parsed)) {
        return false;
    }
    // value is written only on success, so a refused field leaves the caller's value as it was.
    value = parsed;
    return true;
}

std::string ToText(std::int32_t value) {
    // 16 characters hold any int32, since the longest, "-2147483648", is 11.
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

std::string FormatFittingKValue(double KValue) {
    std::array<char, 64> buffer;
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    // Round to 7 significant digits.
    auto result = std::to_chars(first, last, KValue, std::chars_format::scientific, 6);
    // Scientific form with precision 6 gives one digit before the point and six after, which is 7
    // significant digits, and reading that text back does the rounding. For example, 0.123456789
    // gives "1.234568e-01", which reads back as 0.1234568.
    double rounded = KValue;
    std::from_chars(first, result.ptr, rounded);
    // From 1e7 on, fixed form would need more than 7 digits, so shortest scientific form is used,
    // e.g. 12345678 becomes "1.234568e+07".
    if (std::fabs(rounded) >= 1e7) {
        result = std::to_chars(first, last, rounded, std::chars_format::scientific);
        return std::string(first, result.ptr);
    }
    // Four decimals, then up to two trailing zeros dropped: 0.4 gives "0.4000" then "0.40", 0.125
    // gives "0.1250" then "0.125", and 0.1234568 gives "0.1235".
    result = std::to_chars(first, last, rounded, std::chars_format::fixed, 4);
    std::string text(first, result.ptr);
    // At least 2 decimals, at most 4: drop the zeros of the last two places.
    for (int i = 0; i < 2 && text.back() == '0'; ++i) {
        text.pop_back();
    }
    // A small negative value such as -0.00001 gives "-0.0000", then "-0.00", and this step turns
    // it into "0.00".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1); // no "-0.00"
    }
    return text;
}

void TFitting::Clear() {
    ImageIndex = -1;
    MetricSize = -1;
    PartTypeStr.clear();
    MetricDiameter.clear();
    ImperialDiameter.clear();
    Description.clear();
    KValue = 0.0;
}

void TFitting::CopyFitting(const TFitting& The_Fitting) {
    // Skipping self-assignment keeps a self-copy a no-op.
    if (this != &The_Fitting) {
        *this = The_Fitting;
    }
}

void TFitting::SetFittingData(std::int32_t The_MetricSize, std::int32_t The_ImageIndex,
                              const std::string& The_PartTypeStr,
                              const std::string& The_MetricDiameter,
                              const std::string& The_ImperialDiameter,
                              const std::string& The_Description, double The_KValue) {
    MetricSize = The_MetricSize;
    ImageIndex = The_ImageIndex;
    PartTypeStr = The_PartTypeStr;
    MetricDiameter = The_MetricDiameter;
    ImperialDiameter = The_ImperialDiameter;
    Description = The_Description;
    KValue = The_KValue;
}

std::string TFitting::GetSizedField(int Field) const {
    std::string text;
    switch (Field) {
    case 0:
        text = ToText(ImageIndex);
        PadLeft(text, 4);
        break;
    case 1:
        text = ToText(MetricSize);
        PadLeft(text, 4);
        break;
    case 2:
        text = PartTypeStr;
        PadRight(text, 40);
        break;
    case 3:
        text = MetricDiameter;
        PadLeft(text, 16);
        break;
    case 4:
        text = ImperialDiameter;
        PadLeft(text, 16);
        break;
    case 5:
        text = Description;
        PadRight(text, 80);
        break;
    case 6:
        text = FormatFixedDecimals(2, KValue);
        PadLeft(text, 16);
        break;
    default:
        break;
    }
    return text;
}

std::string TFitting::GetSortString(int Field1, int Field2, int Field3, int Fitting_ID) const {
    // For example, fields 1, 2, 5 and id 7 give the padded size, part type and description, then
    // "\t7". The trailing id makes keys of equal fittings differ.
    return GetSizedField(Field1) + GetSizedField(Field2) + GetSizedField(Field3) + '\t' +
           ToText(Fitting_ID);
}

void TFitting::Save(std::ostream& TheFileStream) const {
    StreamWriteInteger(TheFileStream, MetricSize);
    StreamWriteInteger(TheFileStream, ImageIndex);
    StreamWriteString(TheFileStream, PartTypeStr);
    StreamWriteString(TheFileStream, MetricDiameter);
    StreamWriteString(TheFileStream, ImperialDiameter);
    StreamWriteString(TheFileStream, Description);
    StreamWriteDouble(TheFileStream, KValue);
}

void TFitting::Load(std::istream& TheFileStream) {
    // The block is read into a temporary, so if a stream primitive raises partway, this fitting
    // keeps its old values.
    TFitting read;
    StreamReadInteger(TheFileStream, read.MetricSize);
    StreamReadInteger(TheFileStream, read.ImageIndex);
    StreamReadString(TheFileStream, read.PartTypeStr);
    StreamReadString(TheFileStream, read.MetricDiameter);
    StreamReadString(TheFileStream, read.ImperialDiameter);
    StreamReadString(TheFileStream, read.Description);
    StreamReadDouble(TheFileStream, read.KValue);
    *this = std::move(read);
}

std::string TFitting::GetTextLine() const {
    // All four texts and K are checked before the line is built, so a refused fitting throws
    // without producing a partial line.
    const std::pair<const std::string*, const char*> texts[] = {
        {&PartTypeStr, "part type"},
        {&MetricDiameter, "metric size"},
        {&ImperialDiameter, "imperial size"},
        {&Description, "description"}};
    for (const auto& [text, name] : texts) {
        if (const TStoredTextCheck check = CheckDatabaseFieldText(*text); check.Refused()) {
            throw EFittingClass(
                StoredTextRefusal(std::string("TFitting.SaveToText Failed: The ") + name, check));
        }
    }
    if (!std::isfinite(KValue)) {
        throw EFittingClass("TFitting.SaveToText Failed: KValue is not a finite number");
    }
    // MetricSize comes first and ImageIndex second, which is the order SetFromTextLine expects in
    // fields[0] and fields[1].
    std::string line = ToText(MetricSize);
    for (const std::string& field : {ToText(ImageIndex), PartTypeStr, MetricDiameter,
                                     ImperialDiameter, Description, FormatFittingKValue(KValue)}) {
        line += Separator;
        line += field;
    }
    return line;
}

void TFitting::SetFromTextLine(const std::string& Line) {
    std::string_view rest = Line;
    std::array<std::string_view, 6> fields;
    // Exactly six separators are consumed, and everything after the sixth is the K field. A line
    // with fewer than six separators is refused. With more than six, the extra separator stays in
    // the K text and ParseKValue refuses it.
    for (auto& field : fields) {
        const auto at = rest.find(Separator);
        if (at == std::string_view::npos) {
            throw EFittingClass(FormatErrorMessage);
        }
        field = rest.substr(0, at);
        rest.remove_prefix(at + Separator.size());
    }
    TFitting read;
    // Both integers and K are parsed into the temporary first, and any failure throws before this
    // fitting is touched.
    if (!ParseInteger(fields[0], read.MetricSize) || !ParseInteger(fields[1], read.ImageIndex) ||
        !ParseKValue(rest, read.KValue)) {
        throw EFittingClass(FormatErrorMessage);
    }
    // A text the writer would refuse (a NUL, bytes that are no text) is no fitting line either.
    for (std::size_t i = 2; i < fields.size(); ++i) {
        if (CheckDatabaseFieldText(fields[i]).Refused()) {
            throw EFittingClass(FormatErrorMessage);
        }
    }
    // Text fields are stored exactly as they stand, with no trimming, unlike the two integers and
    // K.
    read.PartTypeStr = fields[2];
    read.MetricDiameter = fields[3];
    read.ImperialDiameter = fields[4];
    read.Description = fields[5];
    *this = std::move(read);
}

void TFitting::SaveToText(qmk::platform::AnsiTextWriter& F) const {
    // The line is built, and may throw, before anything is written to the file.
    F.WriteLine(GetTextLine());
}

void TFitting::LoadFromText(qmk::platform::AnsiTextReader& F) {
    // A line that is refused throws from SetFromTextLine and leaves the fitting unchanged.
    SetFromTextLine(F.ReadLine());
}
