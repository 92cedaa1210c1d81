#include "foundation/qmkInputValidation.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkUnitLists.h"
#include "foundation/qmkUnits.h"
#include "platform/qmkLocale.h"

using qmk::platform::ScopedDecimalSeparator;

namespace {

const std::string PreMessage = "Maximum number of pre-decimal digits reached.\r\r"
                               "Delete some pre-decimal digits and then update the value.";
const std::string PostMessage = "Maximum number of post-decimal digits reached.\r\r"
                                "Delete some post-decimal digits and then update the value.";

} // namespace

TEST(InputValidation, FloatTextUnderBothSeparators) {
    struct Case {
        char separator;
        std::string text;
        bool zeroAllowed, negativeAllowed;
        double value;
        bool ok;
    };
    const std::vector<Case> cases = {
        {'.', "12.5", false, false, 12.5, true},
        {'.', "12,5", false, false, 12.5, true},
        {',', "12,5", false, false, 12.5, true},
        {',', "12.5", false, false, 12.5, true},
        {'.', ".5", false, false, 0.5, true},
        {'.', "7.", false, false, 7, true},
        {'.', "1e5", true, true, -1, false},
        {'.', " 12", true, true, -1, false},
        {'.', "12 ", true, true, -1, false},
        {'.', "+5", true, true, -1, false},
        {'.', "12abc", true, true, -1, false},
        {'.', "1.2.3", true, true, -1, false},
        {',', "1.2.3", true, true, -1, false},
        {',', "1,2,3", true, true, -1, false},
        {'.', "1,000.5", true, true, -1, false}, // only the first "," is exchanged
        {'.', "5-", true, true, -1, false},
        {'.', "--5", true, true, -1, false},
        {'.', "", true, true, -1, false},
        {'.', "-", true, true, -1, false},
        {'.', ".", true, true, -1, false},
        {'.', std::string(400, '9'), true, true, -1, false}, // beyond the largest double
        {'.', "0", false, true, 0, false},
        {'.', "0.000", true, true, 0, true},
        {'.', "-3.25", true, false, -3.25, false},
        {',', "-3,25", true, true, -3.25, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " [" + c.text + "]");
        ScopedDecimalSeparator separator(c.separator);
        bool ok = !c.ok;
        EXPECT_EQ(GetTextFloatValue(c.text, ok, c.zeroAllowed, c.negativeAllowed), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    // Negative zero is zero, not below zero.
    bool ok = true;
    const double negativeZero = GetTextFloatValue("-0", ok, false, false);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_TRUE(GetTextFloatValue("-0", ok, true, false) == 0 && ok);
}

TEST(InputValidation, EditValues) {
    bool ok = true;
    EXPECT_EQ(GetEditFloatValue("-", ok, true, true), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetEditFloatValue("", ok, true, true), -1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetEditFloatValue("-2,5", ok, true, true), -2.5);
    EXPECT_TRUE(ok);

    struct Case {
        std::string text;
        bool zeroAllowed, negativeAllowed;
        std::int32_t value;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"42", false, false, 42, true},        {"-2147483648", true, true, INT32_MIN, true},
        {"2147483648", true, true, -1, false}, {"-7", true, false, -7, false},
        {"0", false, true, 0, false},          {"1.5", true, true, -1, false},
        {" 1", true, true, -1, false},         {"+1", true, true, -1, false},
        {"1-", true, true, -1, false},         {"-", true, true, -1, false},
        {"", true, true, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ok = !c.ok;
        EXPECT_EQ(GetEditIntegerValue(c.text, ok, c.zeroAllowed, c.negativeAllowed), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(InputValidation, SeparatorExchangeAndCharacterTests) {
    {
        ScopedDecimalSeparator point('.');
        std::string text = "1,5,6";
        ConvertToLocalDecimalSeparator(text);
        EXPECT_EQ(text, "1.5,6");
        EXPECT_EQ(ConvertToPointDecimalSeparator("1,5"), "1,5");
        EXPECT_TRUE(IsValidFloatText("-12.5"));
        EXPECT_FALSE(IsValidFloatText("12,5"));
        EXPECT_TRUE(IsDecimalSeparatorOnly("."));
        EXPECT_FALSE(IsDecimalSeparatorOnly(","));
    }
    ScopedDecimalSeparator comma(',');
    std::string text = "1.5.6";
    ConvertToLocalDecimalSeparator(text);
    EXPECT_EQ(text, "1,5.6");
    EXPECT_EQ(ConvertToPointDecimalSeparator("1,5,6"), "1.5,6");
    EXPECT_TRUE(IsValidFloatText("-12,5"));
    EXPECT_FALSE(IsValidFloatText("12.5"));
    EXPECT_TRUE(IsValidFloatText(""));
    EXPECT_TRUE(IsValidIntegerText("-12"));
    EXPECT_FALSE(IsValidIntegerText("12,0"));
    EXPECT_TRUE(IsDecimalSeparatorOnly(","));
    EXPECT_FALSE(IsDecimalSeparatorOnly(",,"));
}

TEST(InputValidation, KeyFilterLimits) {
    enum Expect { Accepted, Refused, RefusedPre, RefusedPost };
    struct Case {
        char separator;
        std::string text;
        int caret, selectionStart, selectionLength;
        char32_t key;
        bool negative;
        int pre, post;
        Expect expect;
    };
    const std::vector<Case> cases = {
        // Pre-decimal digits.
        {'.', "12345", 5, 0, 0, '6', false, 6, 2, Accepted},
        {'.', "123456", 6, 0, 0, '7', false, 6, 2, RefusedPre},
        {'.', "123456", 0, 0, 0, '7', false, 6, 2, RefusedPre},
        {'.', "-12345", 6, 0, 0, '6', true, 6, 2, RefusedPre}, // the minus counts
        {'.', "123456.", 7, 0, 0, '1', false, 6, 2, Accepted}, // after the point
        {'.', "123456.5", 6, 0, 0, '1', false, 6, 2, RefusedPre},
        {'.', "1234567", 7, 0, 0, '8', false, 6, 2, RefusedPre}, // already too long
        {'.', "123456", 2, 1, 2, '9', false, 6, 2, Accepted},    // replaces two digits
        // Post-decimal digits.
        {'.', "12.34", 5, 0, 0, '5', false, 6, 2, RefusedPost},
        {'.', "12.34", 3, 0, 0, '5', false, 6, 2, RefusedPost},
        {'.', "12.34", 2, 0, 0, '5', false, 6, 2, Accepted}, // before the point
        {'.', "12.34", 0, 0, 0, '5', false, 6, 2, Accepted},
        {'.', "123456.34", 6, 0, 0, '5', false, 6, 2, RefusedPre}, // one dialog only
        {'.', "12.34", 5, 3, 2, '5', false, 6, 2, Accepted},       // both decimals selected
        {'.', "1.23", 1, 0, 1, '5', false, 6, 2, Accepted},        // replaces the "1"
        {',', "12,34", 5, 0, 0, '5', false, 6, 2, RefusedPost},
        {'.', "12.", 3, 0, 0, '5', false, 6, 0, RefusedPost},
        // Signs, separators and other keys.
        {'.', "12.3", 4, 0, 0, '.', false, 6, 2, Refused},
        {'.', "12", 2, 0, 0, '.', false, 6, 2, Accepted},
        {'.', "12", 2, 0, 0, ',', false, 6, 2, Refused},
        {',', "12", 2, 0, 0, ',', false, 6, 2, Accepted},
        {'.', "1.2", 3, 1, 1, '.', false, 6, 2, Accepted}, // the selected point is replaced
        {'.', "-1", 2, 0, 0, '-', true, 6, 2, Refused},
        {'.', "1", 0, 0, 0, '-', true, 6, 2, Accepted},
        {'.', "1", 0, 0, 0, '-', false, 6, 2, Refused},
        {'.', "-1", 1, 0, 1, '-', true, 6, 2, Accepted},
        {'.', "12", 2, 0, 0, 'a', true, 6, 2, Refused},
        {'.', "12", 2, 0, 0, 0, true, 6, 2, Refused},
        {'.', "12", 2, 0, 0, 0x00B0, true, 6, 2, Refused},
        {'.', "123456.78", 9, 0, 0, 8, false, 6, 2, Accepted},
        {'.', "123456.78", 9, 0, 0, 9, false, 6, 2, Accepted},
        {'.', "123456.78", 9, 0, 0, 13, false, 6, 2, Accepted},
        // Not an edit: no text and no caret.
        {'.', "", -1, 0, 0, '5', false, 6, 2, Accepted},
        // Characters before the caret that are not ASCII count as one each.
        {'.',
         "\xC2\xB0"
         "1.23",
         5, 0, 0, '4', false, 6, 2, RefusedPost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " caret " + std::to_string(c.caret) + " key " +
                     std::to_string(static_cast<int>(c.key)));
        ScopedDecimalSeparator separator(c.separator);
        const TKeyPressVerdict verdict =
            EditKeyPressFloat({c.text, c.caret, c.selectionStart, c.selectionLength}, c.key,
                              c.negative, c.pre, c.post);
        EXPECT_EQ(verdict.Accepted, c.expect == Accepted);
        EXPECT_EQ(verdict.Message, c.expect == RefusedPre    ? PreMessage
                                   : c.expect == RefusedPost ? PostMessage
                                                             : "");
    }
}

// What a paste may put into a numeric edit: only what the key filter could have let through.
TEST(InputValidation, PastedTextsAreHeldToWhatTypingCouldEnter) {
    struct Case {
        char Separator;
        const char* Text;
        bool Negative;
        bool Accepted;
    };
    const Case cases[] = {
        {'.', "", false, true},
        {'.', "1.5", false, true},
        {'.', "123456.123456", false, true},
        {'.', "-123456.5", true, true},
        {'.', "1,500", false, false}, // a grouping comma, never a decimal point here
        {',', "1,500", false, true},  // the separator of the locale
        {',', "1.500", false, false},
        {'.', "12345678901", false, false}, // eleven digits past the six before the point
        {'.', "1234567", false, false},
        {'.', "1.1234567", false, false}, // seven after it
        {'.', "-3", false, false},
        {'.', "--3", true, false},
        {'.', "1.2.3", false, false},
        {'.', " 12", false, false},
        {'.', "1e5", false, false},
        {'.', "+5", false, false},
        {'.', "\xD9\xA3", false, false}, // a digit of another script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " with " + c.Separator);
        ScopedDecimalSeparator separator(c.Separator);
        EXPECT_EQ(IsKeyPressFloatText(c.Text, c.Negative, 6, 6), c.Accepted);
    }
}

TEST(InputValidation, DroppedKeysSayWhy) {
    ScopedDecimalSeparator separator('.');
    struct Case {
        const char* Text;
        char32_t Key;
        bool Negative;
        const char* Hint;
    };
    const Case cases[] = {
        {"12", U'a', false, "Only digits and the decimal separator can be typed here"},
        {"12", U' ', true, "Only digits, the decimal separator and a minus sign can be typed here"},
        {"12", U',', false, "The decimal separator is \".\""},
        {"1.2", U'.', false, "The value already has a decimal separator"},
        {"-12", U'-', true, "The value already has a minus sign"},
        {"12", U'-', false, "This value cannot be negative"},
        {"12", U'.', false, ""}, // let through
        {"12", U'3', false, ""},
        {"1234567", U'3', false, ""}, // a digit's refusal has its own message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " key " + std::to_string(static_cast<int>(c.Key)));
        const TEditKeyState state{c.Text, static_cast<int>(std::string(c.Text).size()), 0, 0};
        EXPECT_EQ(KeyPressFloatHint(state, c.Key, c.Negative), c.Hint);
    }
}

TEST(InputValidation, FileNameKeysAndNormalisedTexts) {
    for (char32_t key :
         {U'"', U'*', U'/', U':', U'<', U'>', U'?', U'\\', U'|', U'\t', char32_t(1)}) {
        char32_t k = key;
        BlockInvalidFileNameChar(k);
        EXPECT_EQ(k, 0u) << static_cast<int>(key);
    }
    for (char32_t key : {U'a', U'.', U' ', U'-', char32_t(0x00B0)}) {
        char32_t k = key;
        BlockInvalidFileNameChar(k);
        EXPECT_EQ(k, key);
    }

    EXPECT_EQ(RemoveSpaces(" Sch 40  Std "), "Sch40Std");
    EXPECT_EQ(NormaliseForComparison("Sch. 40 - Std"), "sch40std");
    EXPECT_EQ(NormaliseForComparison("\xC3\x84"
                                     "DELSTAHL-\xC5\x81"),
              "\xC3\xA4"
              "delstahl\xC5\x82");

    std::string text = "\xC2\xB0"
                       "C";
    PadLeft(text, 4);
    EXPECT_EQ(text, "  \xC2\xB0"
                    "C");
    PadRight(text, 5);
    EXPECT_EQ(text, "  \xC2\xB0"
                    "C ");
    PadLeft(text, 2);
    EXPECT_EQ(text, "  \xC2\xB0"
                    "C ");
}

TEST(InputValidation, PhysicalLimitsAndTheirBounds) {
    struct Case {
        TPhysicalLimit limit;
        double value;
        bool within;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {LimitTemperature_K, 0.001, true},
        {LimitTemperature_K, 0, false},
        {LimitTemperature_K, 2.27e-14, false}, // 0 K typed in another unit and converted
        {LimitTemperature_K, 5e-324, false},   // shown as 0
        {LimitTemperature_K, -26.85, false},
        {LimitTemperature_K, nan, false},
        {LimitTemperature_K, HUGE_VAL, false},
        {LimitTemperature_K, 10000, true},
        {LimitTemperature_K, std::nextafter(10000.0, HUGE_VAL), false},
        {LimitTemperature_K, 1e308, false},
        {LimitAbsolutePressure_bar_a, 1e-8, true},
        {LimitAbsolutePressure_bar_a, 0, false},
        {LimitAbsolutePressure_bar_a, -HUGE_VAL, false},
        {LimitAbsolutePressure_bar_a, 10000, true},
        {LimitAbsolutePressure_bar_a, 10000.001, false},
        {LimitGasPressure_bar_g, -5, true}, // its low side is the absolute pressure's
        {LimitGasPressure_bar_g, 1000, true},
        {LimitGasPressure_bar_g, std::nextafter(1000.0, HUGE_VAL), false},
        {LimitGasPressure_bar_g, nan, false},
        {LimitDensity_kgs_m3, 1308, true},
        {LimitDensity_kgs_m3, 0, false},
        {LimitDensity_kgs_m3, 5e-324, false},
        {LimitDensity_kgs_m3, 25000, true},
        {LimitDensity_kgs_m3, 25000.001, false},
        {LimitViscosity_cP, -1, false},
        {LimitViscosity_cP, 0.0088, true}, // hydrogen
        {LimitViscosity_cP, 1e7, true},
        {LimitViscosity_cP, std::nextafter(1e7, HUGE_VAL), false},
        {LimitPipelineEfficiency, 1, true},
        {LimitPipelineEfficiency, 0.0001, true},
        {LimitPipelineEfficiency, 0, false},
        {LimitPipelineEfficiency, 5e-324, false},
        {LimitPipelineEfficiency, 1.0001, false},
        {LimitZCompressibilityFactor, 1.9, true},
        {LimitZCompressibilityFactor, 0, false},
        {LimitZCompressibilityFactor, 1.91, false},
        {LimitZCompressibilityFactor, -HUGE_VAL, false},
        {LimitAtmosphericPressure_bar_a, 0.3 - 5e-11, true},
        {LimitAtmosphericPressure_bar_a, 1.2 + 5e-11, true},
        {LimitAtmosphericPressure_bar_a, 0.29, false},
        {LimitAtmosphericPressure_bar_a, 1.21, false},
        {LimitAtmosphericPressure_bar_a, 5e-324, false},
        {LimitInternalRoughness_m, 0, true}, // a smooth pipe
        {LimitInternalRoughness_m, -1e-5, false},
        {LimitInternalRoughness_m, 1, true},
        {LimitInternalRoughness_m, 1.001, false},
        {LimitInternalDiameter_m, 0, false},
        {LimitInternalDiameter_m, 1e-200, true}, // its velocity is the solve's to judge
        {LimitInternalDiameter_m, 100, true},
        {LimitInternalDiameter_m, std::nextafter(100.0, HUGE_VAL), false},
        {LimitLength_m, 0.001, true},
        {LimitLength_m, -5, false},
        {LimitLength_m, 16094582, true},
        {LimitLength_m, 1e308, false},
        {LimitElevationChange_m, 0, true},
        {LimitElevationChange_m, 15000, true},
        {LimitElevationChange_m, -5, false}, // a fall is held as its size
        {LimitElevationChange_m, nan, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWithinPhysicalLimit(c.limit, c.value), c.within)
            << static_cast<int>(c.limit) << " " << c.value;
    }

    // The value held and the bounds in the unit the user sees them in.
    const ScopedDecimalSeparator point('.');
    EXPECT_EQ(PhysicalLimitSentence(LimitTemperature_K, "The temperature", 5, {unt_degrees_C}),
              "The temperature, -268.15 \xC2\xB0"
              "C, must be above absolute zero (-273.15 \xC2\xB0"
              "C) and less than or equal to 9726.85 \xC2\xB0"
              "C");
    EXPECT_EQ(PhysicalLimitSentence(LimitTemperature_K, "T", std::nullopt, {unt_degrees_F}),
              "T must be above absolute zero (-459.67 \xC2\xB0"
              "F) and less than or equal to 17540.33 \xC2\xB0"
              "F");
    EXPECT_EQ(PhysicalLimitSentence(LimitTemperature_K, "T", 10000.0000001),
              "T, 10000.000001 \xC2\xB0"
              "K, must be above absolute zero (0 \xC2\xB0"
              "K) and less than or equal to 10000 \xC2\xB0"
              "K");
    EXPECT_EQ(PhysicalLimitSentence(LimitAbsolutePressure_bar_a, "P", nan, {unt_Bar_G, 1.01325}),
              "P, NAN, must be above absolute zero (-1.01325 bar.g) and less than or equal to "
              "9998.98675 bar.g");
    // Rounded to their own sides: absolute zero down, the highest pressure down.
    EXPECT_EQ(PhysicalLimitSentence(LimitAbsolutePressure_bar_a, "P", 20000, {unt_Psi_G}),
              "P, 290060.791845 psi.g, must be above absolute zero (-14.69595 psi.g) and less "
              "than or equal to 145023.047947 psi.g");
    EXPECT_EQ(PhysicalLimitSentence(LimitGasPressure_bar_g, "G", -HUGE_VAL, {unt_Bar_A, 1}),
              "G, -INF, must be less than or equal to 1001 bar.a");
    // A head of the fluid needs the fluid's density: without one the bounds stay in bar.
    EXPECT_EQ(PhysicalLimitSentence(LimitAbsolutePressure_bar_a, "P", 0, {unt_m_hd_fluid}),
              "P, 0 bar.a, must be above absolute zero (0 bar.a) and less than or equal to 10000 "
              "bar.a");
    EXPECT_EQ(PhysicalLimitSentence(LimitAbsolutePressure_bar_a, "P", 20000,
                                    {unt_m_hd_fluid_A, 1.01325, 1000}),
              "P, 203943.242596 m.hd.a, must be above absolute zero (0 m.hd.a) and less than or "
              "equal to 101971.621297 m.hd.a");
    EXPECT_EQ(PhysicalLimitSentence(LimitDensity_kgs_m3, "The density", 5e-324),
              "The density, 0 kg/m\xC2\xB3, must be greater than 0 and less than or equal to 25000 "
              "kg/m\xC2\xB3");
    EXPECT_EQ(PhysicalLimitSentence(LimitDensity_kgs_m3, "D", std::nullopt, {unt_lb_ft3}),
              "D must be greater than 0 and less than or equal to 1560.699014 lb/ft\xC2\xB3");
    EXPECT_EQ(PhysicalLimitSentence(LimitViscosity_cP, "V", 2e7),
              "V, 20000000 cP, must be greater than 0 and less than or equal to 10000000 cP");
    EXPECT_EQ(
        PhysicalLimitSentence(LimitViscosity_cP, "V", 2e7,
                              {.Unit = std::nullopt, .Density_kgs_m3 = 998, .Centistokes = true}),
        "V, 20040080.160321 cSt, must be greater than 0 and less than or equal to "
        "10020040.08016 cSt");
    // Centistokes without a density to convert them are centipoise.
    EXPECT_EQ(PhysicalLimitSentence(LimitViscosity_cP, "V", 2e7,
                                    {.Unit = std::nullopt, .Centistokes = true}),
              "V, 20000000 cP, must be greater than 0 and less than or equal to 10000000 cP");
    EXPECT_EQ(PhysicalLimitSentence(LimitPipelineEfficiency, "E", 0),
              "E, 0, must be greater than 0 and less than or equal to 1.0");
    // The lowest atmosphere rounded up, so that it is taken when typed.
    EXPECT_EQ(PhysicalLimitSentence(LimitAtmosphericPressure_bar_a, "A", 5, {unt_Psi_A}),
              "A, 72.518872 psi.a, must be in the range 4.351133 psi.a to 17.404529 psi.a");
    EXPECT_EQ(PhysicalLimitSentence(LimitInternalRoughness_m, "R", -1e-5, {unt_inch}),
              "R, -0.000394 inch, must be in the range 0 inch to 39.370078 inch");
    // 1e308 m is more inches than a double holds: named in metres.
    EXPECT_EQ(PhysicalLimitSentence(LimitInternalDiameter_m, "D", 1e308, {unt_inch}),
              "D, 1e+308 m, must be greater than 0 and less than or equal to 3937.007874 inch");
    EXPECT_EQ(PhysicalLimitSentence(LimitLength_m, "L", 2e7, {unt_ft}),
              "L, 65616797.900263 ft, must be greater than 0 and less than or equal to "
              "52803746.71916 ft");
    // Outside its limit, never written as a value within it.
    EXPECT_EQ(PhysicalLimitSentence(LimitElevationChange_m, "H", -1e-7, {unt_m}),
              "H, -0.000001 m, must be in the range 0 m to 15000 m");
    EXPECT_EQ(PhysicalLimitSentence(LimitAbsolutePressure_bar_a, "P", 0, {unt_Psi_G}),
              "P, -14.69595 psi.g, must be above absolute zero (-14.69595 psi.g) and less than or "
              "equal to 145023.047947 psi.g");
    const ScopedDecimalSeparator comma(',');
    EXPECT_EQ(PhysicalLimitSentence(LimitZCompressibilityFactor, "Z", 2.5),
              "Z, 2,5, must be greater than 0 and less than or equal to 1,9");
    EXPECT_EQ(PhysicalLimitSentence(LimitElevationChange_m, "H", 15000.5, {unt_ft}),
              "H, 49214,238845 ft, must be in the range 0 ft to 49212,598425 ft");
}

// Each bound a message writes, in each unit of each field that names it, typed into that field
// as it is written and read back as the field reads it: a bound that belongs to the range is
// accepted, and absolute zero is refused, under either decimal separator.
TEST(InputValidation, EveryBoundTypedAsAMessageWritesItLiesOnItsOwnSide) {
    // How a field turns the number typed in its unit into the limit's base unit.
    using TEntry = std::function<double(TUnit Unit, double Typed)>;
    const auto length = [](TUnit unit, double typed) { return ConvertValue(unit, unt_m, typed); };
    const auto pressureAt = [](double atmosphere, TUnit base) -> TEntry {
        return [=](TUnit unit, double typed) {
            const double gauge = ConvertPressure(unit, unt_Bar_G, typed, atmosphere, 998);
            return base == unt_Bar_G ? gauge
                                     : ConvertPressure(unt_Bar_G, base, gauge, atmosphere, 998);
        };
    };
    struct Field {
        const char* what;
        TPhysicalLimit limit;
        std::vector<TUnit> units; // none: the field has no unit
        TLimitUnit shown;         // but its unit
        TEntry entry;
    };
    const auto list = [](TEnumTypeOfUnit kind) {
        const auto units = GetUnitList(kind);
        return std::vector<TUnit>(units.begin(), units.end());
    };
    const auto same = [](TUnit, double typed) { return typed; };
    std::vector<Field> fields = {
        {"temperature",
         LimitTemperature_K,
         list(UnitOfTemperature),
         {},
         [](TUnit unit, double typed) { return ConvertValue(unit, unt_degrees_K, typed); }},
        // The fluid manager's pressure, against the standard atmosphere.
        {"fluid pressure",
         LimitAbsolutePressure_bar_a,
         list(UnitOfGaugePressure),
         {},
         [](TUnit unit, double typed) { return ConvertValue(unit, unt_Bar_G, typed) + 1.01325; }},
        {"density",
         LimitDensity_kgs_m3,
         list(UnitOfDensity),
         {},
         [](TUnit unit, double typed) { return ConvertValue(unit, unt_kg_m3, typed); }},
        {"viscosity in centipoise", LimitViscosity_cP, {}, {}, same},
        {"efficiency", LimitPipelineEfficiency, {}, {}, same},
        {"Z", LimitZCompressibilityFactor, {}, {}, same},
        {"atmospheric pressure",
         LimitAtmosphericPressure_bar_a,
         list(UnitOfAtmosphericPressure),
         {},
         [](TUnit unit, double typed) {
             return ConvertGaugeAbsolutePressure(unit, unt_Bar_A, typed, 1.01325);
         }},
        {"roughness", LimitInternalRoughness_m, list(UnitOfRoughness), {}, length},
        {"diameter", LimitInternalDiameter_m, list(UnitOfDiameter), {}, length},
        {"length", LimitLength_m, list(UnitOfLength), {}, length},
        {"elevation", LimitElevationChange_m, list(UnitOfElevation), {}, length},
    };
    // The main window's pressure at the start of the pipe and the gas's, at the standard
    // atmosphere, in the mountains and in a mine.
    for (const double atmosphere : {1.01325, 0.7, 1.19}) {
        fields.push_back({"start pressure",
                          LimitAbsolutePressure_bar_a,
                          list(UnitOfPressure),
                          {std::nullopt, atmosphere, 998},
                          pressureAt(atmosphere, unt_Bar_A)});
        fields.push_back({"gas pressure",
                          LimitGasPressure_bar_g,
                          list(UnitOfPressure),
                          {std::nullopt, atmosphere, 998},
                          pressureAt(atmosphere, unt_Bar_G)});
    }
    // Centistokes at the density of a gas, of water and of mercury.
    for (const double density : {1.2, 998.0, 13534.0}) {
        fields.push_back({"viscosity in centistokes",
                          LimitViscosity_cP,
                          {},
                          {.Unit = std::nullopt, .Density_kgs_m3 = density, .Centistokes = true},
                          [density](TUnit, double typed) { return typed * density / 1000.0; }});
    }
    for (const char separator : {'.', ','}) {
        const ScopedDecimalSeparator scoped(separator);
        for (const Field& field : fields) {
            std::vector<std::optional<TUnit>> units(field.units.begin(), field.units.end());
            if (units.empty()) {
                units.push_back(std::nullopt);
            }
            for (const std::optional<TUnit>& unit : units) {
                TLimitUnit shown = field.shown;
                shown.Unit = unit;
                const std::string sentence =
                    PhysicalLimitSentence(field.limit, "F", std::nullopt, shown);
                const TPhysicalRange range = PhysicalLimitRange(field.limit);
                for (const bool high : {false, true}) {
                    // The bounds a message writes: the highest always, the lowest where it is
                    // not simply 0 (or none).
                    const bool written = high || field.limit == LimitTemperature_K ||
                                         field.limit == LimitAbsolutePressure_bar_a ||
                                         range.LowIncluded;
                    if (!written) {
                        continue;
                    }
                    const std::string text = PhysicalLimitBoundText(field.limit, high, shown);
                    SCOPED_TRACE(std::string(field.what) + " " + (high ? "high " : "low ") + text +
                                 " in \"" + sentence + "\"");
                    EXPECT_NE(sentence.find(text), std::string::npos);
                    const std::string symbol = field.shown.Centistokes ? "cSt"
                                               : unit                  ? GetUnitSymbol(*unit)
                                               : field.limit == LimitViscosity_cP ? "cP"
                                                                                  : "";
                    EXPECT_TRUE(text.ends_with(symbol.empty() ? "" : " " + symbol));
                    bool ok = false;
                    const double typed =
                        GetTextFloatValue(text.substr(0, text.find(' ')), ok, true, true);
                    ASSERT_TRUE(ok);
                    const double base = field.entry(unit.value_or(unt_m), typed);
                    EXPECT_EQ(IsWithinPhysicalLimit(field.limit, base), high || range.LowIncluded)
                        << base;
                }
            }
        }
    }
}
