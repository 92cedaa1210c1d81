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

// The physical limits of the fluid properties and gas conditions a user enters, each value in
// its base unit. Every window that takes one refuses a value outside its limit, and a calculation
// is not solved with one, whatever file it came from.
enum TPhysicalLimit : std::uint8_t {
    LimitTemperature_K,             // above absolute zero
    LimitAbsolutePressure_bar_a,    // above absolute zero
    LimitDensity_kgs_m3,            // above 0
    LimitViscosity,                 // above 0, centipoise or centistokes
    LimitPipelineEfficiency,        // above 0, at most 1 (the drag factor too)
    LimitZCompressibilityFactor,    // above 0, at most 1.9
    LimitAtmosphericPressure_bar_a, // 0.3 to 1.2, each bound within 1e-10
};

// Whether Value lies within the limit; a value that is not a number never does.
bool IsWithinPhysicalLimit(TPhysicalLimit Limit, double Value);

// The sentence that names the field and its limit, translated, without a final point: Field
// (translated by the caller, "The temperature") followed by "must be above absolute zero
// (-273.15 °C)", "must be greater than 0", "must be greater than 0 and less than or equal to 1.0"
// or "must be in the range 0.3 bar.a to 1.2 bar.a". The bounds of the temperature and pressures
// are shown in Unit, a gauge pressure with AtmosphericPressure_bar_a (in their base units when
// no unit is given).
std::string PhysicalLimitSentence(TPhysicalLimit Limit, const std::string& Field,
                                  std::optional<TUnit> Unit = std::nullopt,
                                  double AtmosphericPressure_bar_a = 1.01325);

// `Text` without any space.
std::string RemoveSpaces(std::string_view Text);

// `Text` without spaces, in lower case, without "." and without "-": the form in which material
// and schedule names are compared.
std::string NormaliseForComparison(std::string_view Text);
