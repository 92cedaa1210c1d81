// Numeric input and text normalisation: what the user types becomes a number here, the numeric
// edits decide here which keys they take, and the database readers and writers exchange the
// decimal separator here.
//
// "The separator" is the decimal separator of the user's locale,
// qmk::platform::DecimalSeparator(): '.' or ','. Numbers are converted with std::from_chars on
// the whole text, never with the C locale. Nothing here throws: conversions report failure
// through `Ok` and the value -1, key filters through their verdict.
//
// Widgets are not known here: the edit routines take the edit's text (and, for the key filter,
// its caret and selection). The widget layer passes them in and applies the verdict.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/qmkUnits.h"

// Prepends / appends spaces until `Text` has at least `Width` characters.
void PadLeft(std::string& Text, int Width);
void PadRight(std::string& Text, int Width);

// With the separator ".", the first "," of `Text` becomes "."; with ",", the first "." becomes
// ",". Used on every number read from a database file.
void ConvertToLocalDecimalSeparator(std::string& Text);

// `Text` with its first separator replaced by "." (for the numbers of fitting and pipe lines).
std::string ConvertToPointDecimalSeparator(const std::string& Text);

// True when every character is a digit, "-" or (floats only) the separator; true for "".
bool IsValidFloatText(std::string_view Text);
bool IsValidIntegerText(std::string_view Text);

// True when `Text` is exactly the separator.
bool IsDecimalSeparatorOnly(std::string_view Text);

// The number in `Text`; "," and "." are both taken as the decimal point. An empty text, a text
// with anything but digits, one "-" and one separator (blanks, "+", an exponent), or one that is
// no number ("1.2.3", "5-") gives -1 with `Ok` false. A number gives itself with `Ok` true,
// unless it is exactly 0 and !ZeroAllowed, or below 0 and !NegativeAllowed: then `Ok` is false
// and the number is still returned.
double GetTextFloatValue(std::string_view Text, bool& Ok, bool ZeroAllowed, bool NegativeAllowed);

// The same for the text of an edit (an empty text for anything that is not an edit), except that
// "-" alone, a negative number being typed, gives 0 with `Ok` false.
double GetEditFloatValue(std::string_view EditText, bool& Ok, bool ZeroAllowed,
                         bool NegativeAllowed);

// The 32-bit integer in the text of an edit: digits and "-" only, no separator exchange; failure
// gives -1 with `Ok` false; zero and negative values as for reals.
std::int32_t GetEditIntegerValue(std::string_view EditText, bool& Ok, bool ZeroAllowed,
                                 bool NegativeAllowed);

// What the key filter needs of a numeric edit. Positions count characters and are 0-based; a
// caret of -1 stands for a sender that is not an edit (whose text is then empty).
struct TEditKeyState {
    std::string Text;
    int CaretPosition = -1;
    int SelectionStart = 0;
    int SelectionLength = 0;
};

// The filter's verdict: whether the key goes through and, when a digit limit refused it, the
// message for the information dialog (empty otherwise).
struct TKeyPressVerdict {
    bool Accepted = false;
    std::string Message;
};

// The key filter of numeric edits, for one key typed into `Edit`. Lets through digits, the
// separator, "-" (NegativeAllowed only), backspace (8), tab (9) and carriage return (13). The key
// replaces the selection, so the text is judged without it and the caret stands where the
// selection began. A "-" or separator is refused when the text already has one. A digit is
// refused with a message when MaxPreDecimals characters (a "-" counts) already stand before the
// point and the caret is before the point, or when MaxPostDecimals digits already follow the
// point and the caret is after it.
TKeyPressVerdict EditKeyPressFloat(const TEditKeyState& Edit, char32_t KeyChar,
                                   bool NegativeAllowed, int MaxPreDecimals, int MaxPostDecimals);

// Why EditKeyPressFloat drops a key that has no message of its own, as a short translated hint
// for the user (no final point): a character the edit does not take, a second separator or "-",
// a "-" where the value cannot be negative. Empty for a key it lets through and for a digit,
// whose refusals have their messages.
std::string KeyPressFloatHint(const TEditKeyState& Edit, char32_t KeyChar, bool NegativeAllowed);

// Whether the key filter could have let `Text` through, typed key by key: only digits, the
// separator and "-" (NegativeAllowed only), at most one separator and one "-", at most
// MaxPreDecimals digits before the separator and MaxPostDecimals after it. A pasted text is held
// to it, so that a paste cannot enter what typing cannot (a "," read as a decimal point where
// "." is the separator, more digits than the edit takes).
bool IsKeyPressFloatText(std::string_view Text, bool NegativeAllowed, int MaxPreDecimals,
                         int MaxPostDecimals);

// The filter of edits that name a file: a character no file name may hold (control characters,
// " * / : < > ? \ |) becomes the null character. It judges typed characters only: editing keys
// such as backspace must not be passed through it.
void BlockInvalidFileNameChar(char32_t& KeyChar);

// The physical limits of every value a calculation holds that no line can have outside them:
// the temperatures, the pressures, the fluid's density and viscosity, the pipeline efficiency
// (and drag factor), the custom Z and the atmospheric pressure. This one table is what every
// window refuses at entry and what a calculation is checked against before it is solved,
// whatever file it came from, so that the two can never differ.
enum TPhysicalLimit : std::uint8_t {
    LimitTemperature_K,             // above absolute zero, at most 10,000 K
    LimitAbsolutePressure_bar_a,    // above absolute zero, at most 10,000 bar a
    LimitGasPressure_bar_g,         // a gas at most 1,000 bar g
    LimitDensity_kgs_m3,            // above 0, at most 25,000 kg/m³
    LimitViscosity_cP,              // above 0, at most 10,000,000 cP
    LimitPipelineEfficiency,        // above 0, at most 1 (the drag factor too)
    LimitZCompressibilityFactor,    // above 0, at most 1.9
    LimitAtmosphericPressure_bar_a, // 0.3 to 1.2, each bound within 1e-10
};

// One limit in its base unit.
struct TPhysicalRange {
    double Low;       // excluded; included when LowIncluded
    double High;      // included
    bool LowIncluded; // both bounds then hold within 1e-10
    TUnit BaseUnit;   // unt_m for the efficiency, Z and the viscosity (in centipoise), which no
                      // TUnit names
};

// The limits. Every bound has its reason beside it.
constexpr TPhysicalRange PhysicalLimitRange(TPhysicalLimit Limit) {
    constexpr double none = -std::numeric_limits<double>::infinity(); // no lower bound
    switch (Limit) {
    case LimitTemperature_K:
        // No solid exists above some 4,300 K (hafnium carbonitride melts there), so no pipe
        // holds a hotter flow: 10,000 K leaves a wide margin and still refuses 1e308 K.
        return {0, 10000, false, unt_degrees_K};
    case LimitAbsolutePressure_bar_a:
        // The highest pressures of industrial pipe work (water-jet cutting, isostatic presses)
        // stay below some 7,000 bar.
        return {0, 10000, false, unt_Bar_A};
    case LimitGasPressure_bar_g:
        // Above this the gas equations give states that no pipe holds (air at 10^6 bar g would
        // be denser than lead).
        return {none, 1000, false, unt_Bar_G};
    case LimitDensity_kgs_m3:
        // The densest element, osmium, has 22,590 kg/m³ and mercury 13,534 kg/m³.
        return {0, 25000, false, unt_kg_m3};
    case LimitViscosity_cP:
        // The most viscous fluids moved through pipes (bitumen, heavy tars, polymer melts) stay
        // below some 1e6 cP; 1e7 cP leaves a margin of ten.
        return {0, 1.0e7, false, unt_m};
    case LimitPipelineEfficiency:
        return {0, 1.0, false, unt_m};
    case LimitZCompressibilityFactor:
        return {0, 1.9, false, unt_m};
    case LimitAtmosphericPressure_bar_a:
        // Below the summit of the highest mountain and above the deepest mine.
        return {0.3, 1.2, true, unt_Bar_A};
    }
    return {0, 0, false, unt_m};
}

// Whether Value lies within the limit; a value that is not a number never does, and one within
// 1e-9 of an excluded 0 counts as 0 (absolute zero typed in another unit comes back from its
// conversion a few 1e-14 away, and 5e-324 shows as 0).
bool IsWithinPhysicalLimit(TPhysicalLimit Limit, double Value);

// The sentence that names the field and its limit, translated, without a final point: Field
// (translated by the caller, "The temperature") followed by "must be above absolute zero
// (-273.15 °C) and less than or equal to 9726.85 °C", "must be less than or equal to 1000
// bar.g", "must be greater than 0 and less than or equal to 25000 kg/m³" (1.0 for the
// efficiency, 1.9 for Z) or "must be in the range 0.3 bar.a to 1.2 bar.a". The bounds of the
// temperature and pressures are shown in Unit, a gauge pressure with AtmosphericPressure_bar_a
// (in their base units when no unit is given, or when Unit is a head of fluid, which needs a
// density).
std::string PhysicalLimitSentence(TPhysicalLimit Limit, const std::string& Field,
                                  std::optional<TUnit> Unit = std::nullopt,
                                  double AtmosphericPressure_bar_a = 1.01325);

// `Text` without any space.
std::string RemoveSpaces(std::string_view Text);

// `Text` without spaces, in lower case, without "." and without "-": the form in which material
// and schedule names are compared.
std::string NormaliseForComparison(std::string_view Text);
