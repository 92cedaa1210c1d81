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
// (and drag factor), the custom Z, the atmospheric pressure and the pipe's roughness, diameter,
// length and elevation change. This one table is what every window refuses at entry and what a
// calculation is checked against before it is solved, whatever file it came from, so that the
// two can never differ.
enum TPhysicalLimit : std::uint8_t {
    LimitTemperature_K,             // above absolute zero, at most 10,000 K
    LimitAbsolutePressure_bar_a,    // above absolute zero, at most 10,000 bar a
    LimitGasPressure_bar_g,         // a gas at most 1,000 bar g
    LimitDensity_kgs_m3,            // above 0, at most 25,000 kg/m³
    LimitViscosity_cP,              // above 0, at most 10,000,000 cP
    LimitPipelineEfficiency,        // above 0, at most 1 (the drag factor too)
    LimitZCompressibilityFactor,    // above 0, at most 1.9
    LimitAtmosphericPressure_bar_a, // 0.3 to 1.2 bar a, each bound within 1e-10
    LimitInternalRoughness_m,       // 0 (a smooth pipe) to 1 m
    LimitInternalDiameter_m,        // above 0, at most 100 m
    LimitLength_m,                  // above 0, at most 16,094,582 m
    LimitElevationChange_m,         // 0 to 15,000 m, the size of a rise or a fall
};

// One limit in its base unit.
struct TPhysicalRange {
    double Low;       // excluded; included when LowIncluded
    double High;      // included
    bool LowIncluded; // both bounds then hold within Tolerance
    // An excluded Low takes what lies within Tolerance above it too: absolute zero typed in
    // another unit comes back from its conversion a few 1e-14 away (-273.15 °C is 2e-14 K), and
    // 5e-324 shows as 0.
    double Tolerance;
    TUnit BaseUnit; // unt_m for the efficiency, Z and the viscosity (in centipoise), which no
                    // TUnit names
};

// The limits. Every bound has its reason beside it.
constexpr TPhysicalRange PhysicalLimitRange(TPhysicalLimit Limit) {
    constexpr double none = -std::numeric_limits<double>::infinity(); // no lower bound
    constexpr double zero = 1e-9;    // the tolerance of an excluded 0
    constexpr double bounds = 1e-10; // the atmosphere's, as the options window compares it
    switch (Limit) {
    case LimitTemperature_K:
        // No solid exists above some 4,300 K (hafnium carbonitride melts there), so no pipe
        // holds a hotter flow: 10,000 K leaves a wide margin and still refuses 1e308 K.
        return {0, 10000, false, zero, unt_degrees_K};
    case LimitAbsolutePressure_bar_a:
        // The highest pressures of industrial pipe work (water-jet cutting, isostatic presses)
        // stay below some 7,000 bar.
        return {0, 10000, false, zero, unt_Bar_A};
    case LimitGasPressure_bar_g:
        // Above this the gas equations give states that no pipe holds (air at 10^6 bar g would
        // be denser than lead).
        return {none, 1000, false, 0, unt_Bar_G};
    case LimitDensity_kgs_m3:
        // The densest element, osmium, has 22,590 kg/m³ and mercury 13,534 kg/m³.
        return {0, 25000, false, zero, unt_kg_m3};
    case LimitViscosity_cP:
        // The most viscous fluids moved through pipes (bitumen, heavy tars, polymer melts) stay
        // below some 1e6 cP; 1e7 cP leaves a margin of ten.
        return {0, 1.0e7, false, zero, unt_m};
    case LimitPipelineEfficiency:
        return {0, 1.0, false, zero, unt_m};
    case LimitZCompressibilityFactor:
        return {0, 1.9, false, zero, unt_m};
    case LimitAtmosphericPressure_bar_a:
        // Below the summit of the highest mountain and above the deepest mine.
        return {0.3, 1.2, true, bounds, unt_Bar_A};
    case LimitInternalRoughness_m:
        // A smooth pipe has none. The friction equations hold up to a relative roughness of
        // about 0.05 (where the friction chart ends): some 0.75 m in the widest conduits built,
        // about 15 m across, and the roughest of them (tunnels blasted through rock and left
        // unlined) stay below it. 1 m refuses a roughness typed in the wrong unit (45 inches for
        // 45 mm) and no real pipe.
        return {0, 1.0, true, 0, unt_m};
    case LimitInternalDiameter_m:
        // The widest conduits ever built (tunnels and penstocks) are some 15 m across: 100 m
        // leaves a wide margin and still refuses a diameter that is an entry error.
        return {0, 100.0, false, 0, unt_m};
    case LimitLength_m:
        // The longest pipelines built run less than 10,000 km. 10,000 miles leaves a margin and
        // is the longest line find length tries, so that every line can be found again by its
        // own inverse solve.
        return {0, 16094582.0, false, 0, unt_m};
    case LimitElevationChange_m:
        // No point of the earth's surface lies 9 km above sea level, and the deepest wells reach
        // some 12.3 km down (their tubing is a line too): 15 km keeps every rise or fall there is
        // and refuses an entry error. The size alone: rise or fall is chosen beside it.
        return {0, 15000.0, true, 0, unt_m};
    }
    return {0, 0, false, 0, unt_m};
}

// Whether Value lies within the limit, its tolerance counted; a value that is not a number never
// does.
bool IsWithinPhysicalLimit(TPhysicalLimit Limit, double Value);

// How a limited value and its bounds are shown: in Unit (the limit's base unit when none), a
// pressure against AtmosphericPressure_bar_a and a head of fluid at Density_kgs_m3, the viscosity
// in centipoise or, with Centistokes, in centistokes at Density_kgs_m3. Where the unit cannot be
// reached (a head or centistokes without a density, a value beyond the largest double in it)
// the limit's base unit is shown instead.
struct TLimitUnit {
    std::optional<TUnit> Unit;
    double AtmosphericPressure_bar_a = 1.01325;
    double Density_kgs_m3 = 0;
    bool Centistokes = false;
};

// A bound of the limit (High, or Low) as a message writes it: in the unit Shown names, with at
// most 6 decimals and its symbol ("-459.67 °F"; "1.0" and "1.9" for the efficiency and Z, which
// have no unit). It is rounded to its own side of the limit as the field reads a typed text
// back: typed exactly as written, a bound that belongs to the range is accepted, and one that
// does not (absolute zero) is refused.
std::string PhysicalLimitBoundText(TPhysicalLimit Limit, bool High, const TLimitUnit& Shown = {});

// A value held, as a message names it: in the unit Shown names (the limit's base unit where the
// value is beyond the largest double in it), with at most 6 decimals, the last one stepped so
// that it never reads as a value on the other side of its limit (10000.0000001 K as
// 10000.000001 K, not 10000 K); "1e+308" beyond fixed notation, and "NAN", "INF" or "-INF" when
// it is no number.
std::string PhysicalLimitValueText(TPhysicalLimit Limit, double Value,
                                   const TLimitUnit& Shown = {});

// The sentence that names the field, the value it holds (when given) and its limit, translated,
// without a final point: Field (translated by the caller, "The temperature"), then ", " the value
// "," when given, then "must be above absolute zero (-273.15 °C) and less than or equal to
// 9726.85 °C", "must be less than or equal to 1000 bar.g", "must be greater than 0 and less than
// or equal to 25000 kg/m³" (1.0 for the efficiency, 1.9 for Z) or "must be in the range 0.3 bar.a
// to 1.2 bar.a", in the unit Shown names.
std::string PhysicalLimitSentence(TPhysicalLimit Limit, const std::string& Field,
                                  std::optional<double> Value, const TLimitUnit& Shown = {});

// `Text` without any space.
std::string RemoveSpaces(std::string_view Text);

// `Text` without spaces, in lower case, without "." and without "-": the form in which material
// and schedule names are compared.
std::string NormaliseForComparison(std::string_view Text);
