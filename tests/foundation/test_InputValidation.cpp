#include "foundation/qmkInputValidation.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsWithinPhysicalLimit(c.limit, c.value), c.within)
            << static_cast<int>(c.limit) << " " << c.value;
    }

    // The bound in the unit the user sees it in.
    const ScopedDecimalSeparator point('.');
    EXPECT_EQ(PhysicalLimitSentence(LimitTemperature_K, "The temperature", unt_degrees_C),
              "The temperature must be above absolute zero (-273.15 \xC2\xB0"
              "C) and less than or equal to 9726.85 \xC2\xB0"
              "C");
    EXPECT_EQ(PhysicalLimitSentence(LimitTemperature_K, "T", unt_degrees_F),
              "T must be above absolute zero (-459.67 \xC2\xB0"
              "F) and less than or equal to 17540.33 \xC2\xB0"
              "F");
    EXPECT_EQ(PhysicalLimitSentence(LimitTemperature_K, "T"),
              "T must be above absolute zero (0 \xC2\xB0"
              "K) and less than or equal to 10000 \xC2\xB0"
              "K");
    EXPECT_EQ(PhysicalLimitSentence(LimitAbsolutePressure_bar_a, "P", unt_Bar_G, 1.01325),
              "P must be above absolute zero (-1.01325 bar.g) and less than or equal to "
              "9998.98675 bar.g");
    EXPECT_EQ(PhysicalLimitSentence(LimitGasPressure_bar_g, "G", unt_Bar_A, 1),
              "G must be less than or equal to 1001 bar.a");
    // A head of the fluid needs the fluid's density: the bounds stay in bar.
    EXPECT_EQ(PhysicalLimitSentence(LimitAbsolutePressure_bar_a, "P", unt_m_hd_fluid),
              "P must be above absolute zero (0 bar.a) and less than or equal to 10000 bar.a");
    EXPECT_EQ(PhysicalLimitSentence(LimitDensity_kgs_m3, "The density"),
              "The density must be greater than 0 and less than or equal to 25000 kg/m\xC2\xB3");
    EXPECT_EQ(PhysicalLimitSentence(LimitDensity_kgs_m3, "D", unt_lb_ft3),
              "D must be greater than 0 and less than or equal to 1560.699014 lb/ft\xC2\xB3");
    EXPECT_EQ(PhysicalLimitSentence(LimitViscosity_cP, "V"),
              "V must be greater than 0 and less than or equal to 10000000 cP");
    EXPECT_EQ(PhysicalLimitSentence(LimitPipelineEfficiency, "E"),
              "E must be greater than 0 and less than or equal to 1.0");
    EXPECT_EQ(PhysicalLimitSentence(LimitAtmosphericPressure_bar_a, "A", unt_Psi_A),
              "A must be in the range 4.351132 psi.a to 17.404529 psi.a");
    const ScopedDecimalSeparator comma(',');
    EXPECT_EQ(PhysicalLimitSentence(LimitZCompressibilityFactor, "Z"),
              "Z must be greater than 0 and less than or equal to 1,9");
}
