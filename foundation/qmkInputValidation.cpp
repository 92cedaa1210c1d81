#include "foundation/qmkInputValidation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "foundation/qmkTranslate.h"
#include "platform/qmkLocale.h"
#include "platform/qmkUnicode.h"

using qmk::platform::DecimalSeparator;

namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

void Pad(std::string& text, int width, bool left) {
    const auto length = static_cast<long long>(qmk::platform::Utf8Length(text));
    if (length < width) {
        const std::string spaces(static_cast<std::size_t>(width - length), ' ');
        text = left ? spaces + text : text + spaces;
    }
}

// The real in `text`, which holds only digits, "-" and the separator.
bool ParseReal(std::string_view text, double& value) {
    std::string point(text);
    std::replace(point.begin(), point.end(), DecimalSeparator(), '.');
    const char* end = point.data() + point.size();
    const auto [stop, error] = std::from_chars(point.data(), end, value);
    return error == std::errc() && stop == end;
}

double CheckSign(double value, bool& Ok, bool ZeroAllowed, bool NegativeAllowed) {
    if ((value == 0 && !ZeroAllowed) || (value < 0 && !NegativeAllowed)) {
        Ok = false;
    }
    return value;
}

double FloatValue(std::string_view Text, bool& Ok, bool ZeroAllowed, bool NegativeAllowed,
                  bool minusAloneIsZero) {
    Ok = false;
    std::string text(Text);
    ConvertToLocalDecimalSeparator(text);
    if (text.empty()) {
        return -1;
    }
    if (minusAloneIsZero && text == "-") {
        return 0;
    }
    double value;
    if (!IsValidFloatText(text) || !ParseReal(text, value)) {
        return -1;
    }
    Ok = true;
    return CheckSign(value, Ok, ZeroAllowed, NegativeAllowed);
}

std::string MaximumDigitsMessage(const char* reached, const char* remedy) {
    return Translate(reached) + "." + "\r\r" + Translate(remedy) + ".";
}

// Lower case of letters of the Latin, Greek and Cyrillic alphabets; other characters unchanged.
char32_t LowerCase(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        return c + 32;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 80;
    }
    if (c == 0x130) {
        return 'i';
    }
    if (c == 0x178) {
        return 0xFF;
    }
    const bool evenUpper =
        (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1)) {
        return c + 1;
    }
    return c;
}

// Digits a bound or value is written with, as the edits take them.
constexpr int LimitDecimals = 6;

bool IsPressureLimit(TPhysicalLimit Limit) {
    return Limit == LimitAbsolutePressure_bar_a || Limit == LimitGasPressure_bar_g ||
           Limit == LimitAtmosphericPressure_bar_a;
}

bool IsDimensionless(TPhysicalLimit Limit) {
    return Limit == LimitPipelineEfficiency || Limit == LimitZCompressibilityFactor;
}

// A number as a message writes it: at most 6 decimals, without trailing zeros.
std::string LimitNumber(double Value) {
    return RemoveTrailingZeros(FormatFixedDecimals(LimitDecimals, Value));
}

// The number a text typed into an edit gives; NaN for one that is none.
double Typed(const std::string& Text) {
    bool ok = false;
    const double value = GetTextFloatValue(Text, ok, true, true);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

// The shortest text that reads back as Value exactly, with the separator.
std::string ExactNumber(double Value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, Value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    std::replace(text.begin(), text.end(), '.', DecimalSeparator());
    return text;
}

// A limited value in the unit a message shows it in, and back, as the field's entry converts it.
class TShownUnit {
public:
    TShownUnit(TPhysicalLimit Limit, const TLimitUnit& Shown) : limit_(Limit), shown_(Shown) {
        if (Limit == LimitViscosity_cP) {
            centistokes_ = Shown.Centistokes && Shown.Density_kgs_m3 > 0 &&
                           std::isfinite(Shown.Density_kgs_m3);
        } else if (!IsDimensionless(Limit)) {
            unit_ = Shown.Unit.value_or(PhysicalLimitRange(Limit).BaseUnit);
        }
    }
    // In the limit's own unit from here on: a unit the value cannot be shown in.
    void FallBack() {
        centistokes_ = false;
        unit_ = PhysicalLimitRange(limit_).BaseUnit;
    }
    double FromBase(double Value) const { return Convert(Value, true); }
    double ToBase(double Value) const { return Convert(Value, false); }
    // Value (in this unit) with at most 6 decimals, stepped by its last decimal toward Direction
    // while Wanted does not hold of what the text gives back as the field reads it, coarser where
    // the digits of a double end first; its shortest exact form if no step helps.
    template <class TWanted>
    std::string Written(double Value, double Direction, TWanted&& Wanted) const {
        const auto wanted = [&](const std::string& Text) {
            const double back = ToBase(Typed(Text));
            return !std::isnan(back) && Wanted(back);
        };
        std::string text = LimitNumber(Value);
        double step = std::pow(10.0, -LimitDecimals);
        for (int attempt = 0; attempt < 32 && !wanted(text); ++attempt) {
            const std::string next = LimitNumber(Typed(text) + Direction * step);
            if (next == text) {
                step *= 10;
            }
            text = next;
        }
        return wanted(text) ? text : ExactNumber(Value);
    }
    std::string Symbol() const {
        if (limit_ == LimitViscosity_cP) {
            return centistokes_ ? "cSt" : "cP";
        }
        return IsDimensionless(limit_) ? std::string() : GetUnitSymbol(unit_);
    }

private:
    // NaN when the conversion fails.
    double Convert(double Value, bool FromBaseUnit) const {
        if (limit_ == LimitViscosity_cP) {
            if (!centistokes_) {
                return Value;
            }
            // As the fluid's viscosities are converted.
            const double density = shown_.Density_kgs_m3;
            return FromBaseUnit ? Value / density * 1000.0 : Value * density / 1000.0;
        }
        const TUnit base = PhysicalLimitRange(limit_).BaseUnit;
        if (IsDimensionless(limit_) || unit_ == base) {
            return Value;
        }
        const TUnit from = FromBaseUnit ? base : unit_;
        const TUnit to = FromBaseUnit ? unit_ : base;
        try {
            return IsPressureLimit(limit_)
                       ? ConvertPressure(from, to, Value, shown_.AtmosphericPressure_bar_a,
                                         shown_.Density_kgs_m3)
                       : ConvertValue(from, to, Value);
        } catch (const std::exception&) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }

    TPhysicalLimit limit_;
    TLimitUnit shown_;
    TUnit unit_ = unt_m;
    bool centistokes_ = false;
};

} // namespace

bool IsWithinPhysicalLimit(TPhysicalLimit Limit, double Value) {
    const TPhysicalRange range = PhysicalLimitRange(Limit);
    if (!std::isfinite(Value)) {
        return false;
    }
    if (range.LowIncluded) {
        return Value >= range.Low - range.Tolerance && Value <= range.High + range.Tolerance;
    }
    return Value > range.Low + range.Tolerance && Value <= range.High;
}

std::string PhysicalLimitBoundText(TPhysicalLimit Limit, bool High, const TLimitUnit& Shown) {
    const TPhysicalRange range = PhysicalLimitRange(Limit);
    if (IsDimensionless(Limit)) {
        return FormatFixedDecimals(1, High ? range.High : range.Low);
    }
    const double bound = High ? range.High : range.Low;
    TShownUnit unit(Limit, Shown);
    double shown = unit.FromBase(bound);
    if (!std::isfinite(shown) || std::fabs(shown) >= 1e15) {
        unit.FallBack(); // a head of fluid, or centistokes, without a density
        shown = bound;
    }
    // A bound that belongs to the range is accepted when typed as written, one that does not
    // (absolute zero) is refused.
    const bool included = High || range.LowIncluded;
    const double outward = High ? 1.0 : -1.0;
    return unit.Written(
               shown, included ? -outward : outward,
               [&](double Back) { return IsWithinPhysicalLimit(Limit, Back) == included; }) +
           " " + unit.Symbol();
}

std::string PhysicalLimitValueText(TPhysicalLimit Limit, double Value, const TLimitUnit& Shown) {
    if (std::isnan(Value)) {
        return "NAN";
    }
    if (std::isinf(Value)) {
        return Value > 0 ? "INF" : "-INF";
    }
    TShownUnit unit(Limit, Shown);
    double shown = unit.FromBase(Value);
    if (!std::isfinite(shown)) {
        unit.FallBack(); // beyond the largest double in the unit shown
        shown = Value;
    }
    // Never a value outside the limit that reads as one inside it (10000.0000001 K as 10000 K),
    // nor the other way round.
    const bool within = IsWithinPhysicalLimit(Limit, Value);
    const TPhysicalRange range = PhysicalLimitRange(Limit);
    const bool above = within ? shown < unit.FromBase(range.Low) : Value > range.High;
    const std::string text = std::fabs(shown) >= 1e15
                                 ? ExactNumber(shown) // "1e+308"
                                 : unit.Written(shown, above ? 1.0 : -1.0, [&](double Back) {
                                       return IsWithinPhysicalLimit(Limit, Back) == within;
                                   });
    const std::string symbol = unit.Symbol();
    return symbol.empty() ? text : text + " " + symbol;
}

std::string PhysicalLimitSentence(TPhysicalLimit Limit, const std::string& Field,
                                  std::optional<double> Value, const TLimitUnit& Shown) {
    const auto bound = [&](bool High) { return PhysicalLimitBoundText(Limit, High, Shown); };
    const std::string subject =
        Value ? Field + ", " + PhysicalLimitValueText(Limit, *Value, Shown) + "," : Field;
    switch (Limit) {
    case LimitTemperature_K:
    case LimitAbsolutePressure_bar_a:
        return subject + " " + Translate("must be above absolute zero") + " (" + bound(false) +
               ") " + Translate("and less than or equal to") + " " + bound(true);
    case LimitGasPressure_bar_g:
        return subject + " " + Translate("must be less than or equal to") + " " + bound(true);
    case LimitDensity_kgs_m3:
    case LimitViscosity_cP:
    case LimitPipelineEfficiency:
    case LimitZCompressibilityFactor:
    case LimitInternalDiameter_m:
    case LimitLength_m:
        return subject + " " + Translate("must be greater than") + " 0 " +
               Translate("and less than or equal to") + " " + bound(true);
    case LimitAtmosphericPressure_bar_a:
    case LimitInternalRoughness_m:
    case LimitElevationChange_m:
        return subject + " " + Translate("must be in the range") + " " + bound(false) + " " +
               Translate("to") + " " + bound(true);
    }
    return subject;
}

void PadLeft(std::string& Text, int Width) {
    Pad(Text, Width, true);
}

void PadRight(std::string& Text, int Width) {
    Pad(Text, Width, false);
}

void ConvertToLocalDecimalSeparator(std::string& Text) {
    const char separator = DecimalSeparator();
    const char other = separator == '.' ? ',' : separator == ',' ? '.' : '\0';
    if (other == '\0') {
        return;
    }
    if (const auto at = Text.find(other); at != std::string::npos) {
        Text[at] = separator;
    }
}

std::string ConvertToPointDecimalSeparator(const std::string& Text) {
    std::string text = Text;
    if (const auto at = text.find(DecimalSeparator()); at != std::string::npos) {
        text[at] = '.';
    }
    return text;
}

bool IsValidFloatText(std::string_view Text) {
    const char separator = DecimalSeparator();
    return std::all_of(Text.begin(), Text.end(),
                       [separator](char c) { return IsDigit(c) || c == '-' || c == separator; });
}

bool IsValidIntegerText(std::string_view Text) {
    return std::all_of(Text.begin(), Text.end(), [](char c) { return IsDigit(c) || c == '-'; });
}

bool IsDecimalSeparatorOnly(std::string_view Text) {
    return Text.size() == 1 && Text[0] == DecimalSeparator();
}

double GetTextFloatValue(std::string_view Text, bool& Ok, bool ZeroAllowed, bool NegativeAllowed) {
    return FloatValue(Text, Ok, ZeroAllowed, NegativeAllowed, false);
}

double GetEditFloatValue(std::string_view EditText, bool& Ok, bool ZeroAllowed,
                         bool NegativeAllowed) {
    return FloatValue(EditText, Ok, ZeroAllowed, NegativeAllowed, true);
}

std::int32_t GetEditIntegerValue(std::string_view EditText, bool& Ok, bool ZeroAllowed,
                                 bool NegativeAllowed) {
    Ok = false;
    if (EditText.empty() || !IsValidIntegerText(EditText)) {
        return -1;
    }
    std::int32_t value;
    const char* end = EditText.data() + EditText.size();
    const auto [stop, error] = std::from_chars(EditText.data(), end, value);
    if (error != std::errc() || stop != end) {
        return -1;
    }
    Ok = true;
    if ((value == 0 && !ZeroAllowed) || (value < 0 && !NegativeAllowed)) {
        Ok = false;
    }
    return value;
}

TKeyPressVerdict EditKeyPressFloat(const TEditKeyState& Edit, char32_t KeyChar,
                                   bool NegativeAllowed, int MaxPreDecimals, int MaxPostDecimals) {
    const char32_t separator = static_cast<unsigned char>(DecimalSeparator());
    const bool isDigit = IsDigit(KeyChar);
    const bool isMinus = KeyChar == '-' && NegativeAllowed;
    const bool isSeparator = KeyChar == separator;
    if (KeyChar == 8 || KeyChar == 9 || KeyChar == 13) {
        return {true, {}};
    }
    if (!isDigit && !isMinus && !isSeparator) {
        return {false, {}};
    }

    // The text as it will be once the key has replaced the selection, in characters.
    std::u32string text;
    for (std::size_t pos = 0; pos < Edit.Text.size();) {
        text += qmk::platform::DecodeUtf8(Edit.Text, pos);
    }
    const auto length = static_cast<long long>(text.size());
    const long long selectionStart = std::clamp<long long>(Edit.SelectionStart, 0, length);
    const long long selectionLength =
        std::clamp<long long>(Edit.SelectionLength, 0, length - selectionStart);
    long long caret = std::min<long long>(Edit.CaretPosition, length);
    if (selectionLength > 0) {
        text.erase(static_cast<std::size_t>(selectionStart),
                   static_cast<std::size_t>(selectionLength));
        caret = selectionStart;
    }

    if (isMinus || isSeparator) {
        return {text.find(KeyChar) == std::u32string::npos, {}};
    }

    // P: the 1-based position of the separator, or one past the end without one.
    const auto at = text.find(separator);
    const long long P = at == std::u32string::npos ? static_cast<long long>(text.size()) + 1
                                                   : static_cast<long long>(at) + 1;
    if (P - 1 >= MaxPreDecimals && caret <= P - 1) {
        return {false,
                MaximumDigitsMessage("Maximum number of pre-decimal digits reached",
                                     "Delete some pre-decimal digits and then update the value")};
    }
    if (static_cast<long long>(text.size()) - P >= MaxPostDecimals && caret >= P) {
        return {false,
                MaximumDigitsMessage("Maximum number of post-decimal digits reached",
                                     "Delete some post-decimal digits and then update the value")};
    }
    return {true, {}};
}

std::string KeyPressFloatHint(const TEditKeyState& Edit, char32_t KeyChar, bool NegativeAllowed) {
    const char32_t separator = static_cast<unsigned char>(DecimalSeparator());
    if (IsDigit(KeyChar) || KeyChar == 8 || KeyChar == 9 || KeyChar == 13) {
        return {};
    }
    const bool minus = KeyChar == '-';
    if (minus && !NegativeAllowed) {
        return Translate("This value cannot be negative");
    }
    if (KeyChar == separator || minus) {
        if (EditKeyPressFloat(Edit, KeyChar, NegativeAllowed, 1, 1).Accepted) {
            return {};
        }
        return minus ? Translate("The value already has a minus sign")
                     : Translate("The value already has a decimal separator");
    }
    if (KeyChar == '.' || KeyChar == ',') {
        return Translate("The decimal separator is") + " \"" + std::string(1, DecimalSeparator()) +
               "\"";
    }
    return NegativeAllowed
               ? Translate("Only digits, the decimal separator and a minus sign can be typed here")
               : Translate("Only digits and the decimal separator can be typed here");
}

bool IsKeyPressFloatText(std::string_view Text, bool NegativeAllowed, int MaxPreDecimals,
                         int MaxPostDecimals) {
    const char separator = DecimalSeparator();
    int before = 0;
    int after = 0;
    bool point = false;
    bool minus = false;
    for (const char c : Text) {
        if (c >= '0' && c <= '9') {
            ++(point ? after : before);
        } else if (c == separator && !point) {
            point = true;
        } else if (c == '-' && NegativeAllowed && !minus) {
            minus = true;
        } else {
            return false; // any other character, a byte of one, or a second separator or "-"
        }
    }
    return before <= MaxPreDecimals && after <= MaxPostDecimals;
}

void BlockInvalidFileNameChar(char32_t& KeyChar) {
    constexpr std::u32string_view forbidden = U"\"*/:<>?\\|";
    if (KeyChar < 0x20 || forbidden.find(KeyChar) != std::u32string_view::npos) {
        KeyChar = 0;
    }
}

std::string RemoveSpaces(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (const char c : Text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

std::string NormaliseForComparison(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t pos = 0; pos < Text.size();) {
        const char32_t c = LowerCase(qmk::platform::DecodeUtf8(Text, pos));
        if (c != ' ' && c != '.' && c != '-') {
            qmk::platform::AppendUtf8(out, c);
        }
    }
    return out;
}
