#include "model/qmkClassFluidDataSet.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qmkLocale.h"

using qmk::platform::ScopedDecimalSeparator;

namespace {

TFluid Air() {
    TFluid fluid;
    fluid.SetToAir();
    return fluid;
}

TFluid Named(const std::string& name, bool gas, double kelvin, double bar_g = 0.0) {
    TFluid fluid = gas ? Air() : TFluid();
    fluid.name = name;
    fluid.degrees_K = kelvin;
    fluid.pressure_bar_g = bar_g;
    return fluid;
}

TFluidDataRec Rec(const TFluid& fluid, bool user = false) {
    return TFluidDataRec{fluid, user};
}

void ExpectNear(double actual, double expected, double relative = 1e-12) {
    EXPECT_NEAR(actual, expected, relative * std::fabs(expected)) << expected;
}

// The message of the EFluidDataSetClass that `action` raises.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EFluidDataSetClass& e) {
        return e.what();
    }
    return "no error";
}

std::vector<std::string> Names(const TFluidDataSet& set) {
    std::vector<std::string> names;
    for (int id = 1; id <= set.FluidCount(); ++id) {
        const TFluidDataRec& rec = set.GetFluidDataRec(id);
        names.push_back(rec.Fluid.name + (rec.Is_UserFluidData ? "*" : ""));
    }
    return names;
}

} // namespace

TEST(FluidDataSet, FluidLinesInBothSeparators) {
    TFluid gas = Air();
    gas.name = "Flue gas";
    gas.centipoise = 0.0181234567; // 9 significant digits need 10 decimals
    gas.density_kgs_m3 = 123456.789123;
    gas.degrees_K = 1000.0;
    gas.pressure_bar_g = -0.5;
    gas.specificHeatRatio = 1.3;
    TFluid thin;
    thin.vapourPressure_bar_a = 0.0;
    thin.centipoise = 0.0;

    struct Case {
        TFluid fluid;
        char separator;
        std::string line;
    };
    const std::vector<Case> cases = {
        {TFluid(), '.', "Water~|~H2O~|~293.150~|~0.000~|~998.000~|~1.002~|~2.400000~|~0"},
        {TFluid(), ',', "Water~|~H2O~|~293,150~|~0,000~|~998,000~|~1,002~|~2,400000~|~0"},
        {Air(), '.', "Air~|~N/A~|~293.150~|~0.000~|~1.204~|~0.018~|~1.401968~|~1"},
        {gas, '.', "Flue gas~|~N/A~|~1000.000~|~-0.500~|~123456.789~|~0.0181234567~|~1.300000~|~1"},
        {gas, ',', "Flue gas~|~N/A~|~1000,000~|~-0,500~|~123456,789~|~0,0181234567~|~1,300000~|~1"},
        {thin, '.', "Water~|~H2O~|~293.150~|~0.000~|~998.000~|~0.000~|~0.000000~|~0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScopedDecimalSeparator separator(c.separator);
        EXPECT_EQ(TFluidDataSet::GetStringFromFluid(c.fluid), c.line);

        TFluidDataRec back = Rec(c.fluid.FluidIsGas ? TFluid() : Air());
        TFluidDataSet::SetFluidFromString(c.line, back);
        EXPECT_EQ(back.Fluid.name, c.fluid.name);
        EXPECT_EQ(back.Fluid.FluidIsGas, c.fluid.FluidIsGas);
        ExpectNear(back.Fluid.degrees_K, c.fluid.degrees_K, 5e-9);
        ExpectNear(back.Fluid.pressure_bar_g, c.fluid.pressure_bar_g, 5e-9);
        ExpectNear(back.Fluid.density_kgs_m3, c.fluid.density_kgs_m3, 5e-9);
        ExpectNear(back.Fluid.centipoise, c.fluid.centipoise, 5e-9);
    }
}

TEST(FluidDataSet, ReadingWaterDerivesCentistokesAndKeepsFieldsTheLineLacks) {
    TFluidDataRec rec = Rec(TFluid());
    rec.Fluid.specificHeatRatio = 1.25; // not carried by a liquid line
    rec.Fluid.compressedFlowFactor = 0.75;
    TFluidDataSet::SetFluidFromString(
        "Water~|~H2O~|~293.150~|~0.000~|~998.000~|~1.002~|~2.400000~|~0", rec);
    ExpectNear(rec.Fluid.vapourPressure_bar_a, 0.024);
    ExpectNear(rec.Fluid.centistokes, 1.002 / 998.0 * 1000.0); // 1.004008..., not the preset 1.0
    EXPECT_EQ(rec.Fluid.specificHeatRatio, 1.25);
    EXPECT_EQ(rec.Fluid.compressedFlowFactor, 0.75);

    TFluidDataSet::SetFluidFromString("Air~|~N/A~|~293.150~|~0.000~|~1.204~|~0.018~|~1.4~|~1", rec);
    EXPECT_TRUE(rec.Fluid.FluidIsGas);
    EXPECT_EQ(rec.Fluid.specificHeatRatio, 1.4);
    ExpectNear(rec.Fluid.vapourPressure_bar_a, 0.024); // kept from the liquid

    // No density: no kinematic viscosity rather than an infinite one.
    TFluidDataSet::SetFluidFromString("Void~|~-~|~293.150~|~0.000~|~0.000~|~1.000~|~1.0~|~1", rec);
    EXPECT_EQ(rec.Fluid.centistokes, 0.0);
}

TEST(FluidDataSet, NumbersReadWithEitherSeparator) {
    for (char separator : {'.', ','}) {
        ScopedDecimalSeparator scoped(separator);
        for (const std::string line : {"A~|~B~|~300.5~|~1.25~|~800.5~|~2.5~|~12.5~|~0",
                                       "A~|~B~|~300,5~|~1,25~|~800,5~|~2,5~|~12,5~|~0",
                                       "A~|~B~|~ 300.5 ~|~+1.25~|~8.005e2~|~2,5~|~12.5~|~0"}) {
            SCOPED_TRACE(std::string(1, separator) + " " + line);
            TFluidDataRec rec;
            TFluidDataSet::SetFluidFromString(line, rec);
            EXPECT_EQ(rec.Fluid.degrees_K, 300.5);
            EXPECT_EQ(rec.Fluid.pressure_bar_g, 1.25);
            EXPECT_EQ(rec.Fluid.density_kgs_m3, 800.5);
            EXPECT_EQ(rec.Fluid.centipoise, 2.5);
            EXPECT_EQ(rec.Fluid.vapourPressure_bar_a, 0.125);
        }
    }
}

TEST(FluidDataSet, LinesThatAreNotFluidLinesChangeNothing) {
    const std::vector<std::string> lines = {
        "",
        "A~|~B~|~300~|~0~|~800~|~2.5~|~12.5",         // seven fields
        "A~|~B~|~300~|~0~|~800~|~2.5~|~12.5~|~0~|~0", // nine fields
        "A~|~B~|~300~|~0~|~800~|~2.5~|~12.5~|~",      // no kind
        "A~|~B~|~warm~|~0~|~800~|~2.5~|~12.5~|~0",    // not a number
        "A~|~B~|~300~|~0~|~800~|~1.2.3~|~12.5~|~0",   // two separators
        "A~|~B~|~300~|~0~|~~|~2.5~|~12.5~|~0",        // empty number
        "A~|~B~|~300~|~0~|~nan~|~2.5~|~12.5~|~0",     // not finite
        "A~|~B~|~300~|~0~|~800~|~inf~|~12.5~|~0",     //
        "A~|~B~|~300~|~0~|~800~|~1e999~|~12.5~|~0",   // out of range
        "A~|~B~|~300~|~0~|~800~|~2.5~|~0x1p3~|~0",    // hexadecimal
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        TFluidDataRec rec = Rec(Air(), true);
        EXPECT_EQ(ErrorOf([&] { TFluidDataSet::SetFluidFromString(line, rec); }),
                  "TFluidDataSetClass.SetFluidFromString Failed: String format may not be correct");
        EXPECT_TRUE(rec.Fluid.IsEqual(Air()));
        EXPECT_TRUE(rec.Is_UserFluidData);
    }
}

TEST(FluidDataSet, ValuesKeepNineSignificantDigitsThroughALine) {
    const std::vector<double> values = {0.0181234567, 1.23456789e-7, 12345678.9,
                                        293.15,       0.1 + 0.2,     1.0 / 3.0};
    for (double value : values) {
        SCOPED_TRACE(value);
        TFluid gas = Air();
        gas.centipoise = value;
        gas.specificHeatRatio = value;
        TFluidDataRec rec;
        TFluidDataSet::SetFluidFromString(TFluidDataSet::GetStringFromFluid(gas), rec);
        EXPECT_NEAR(rec.Fluid.centipoise, value, 5e-9 * value);
        EXPECT_NEAR(rec.Fluid.specificHeatRatio, value, 5e-9 * value);
    }
}

TEST(FluidDataSet, AddRemoveAndFind) {
    TFluidDataSet set(3);
    EXPECT_EQ(set.MaxFluidCount(), 3);
    EXPECT_EQ(set.AddFluidDataRec(Rec(Named("A", false, 300))), 1);
    EXPECT_EQ(set.AddFluidDataRec(Rec(Named("B", false, 300), true)), 2);
    EXPECT_EQ(set.AddFluidDataRec(Rec(Named("A", false, 310), true)), 3);
    EXPECT_EQ(ErrorOf([&] { set.AddFluidDataRec(Rec(Named("D", false, 300))); }),
              "TFluidDataSet.AddFluidData Failed: May have reached Max number of Fluids allowed");
    EXPECT_EQ(Names(set), (std::vector<std::string>{"A", "B*", "A*"}));

    EXPECT_EQ(set.FindEntryNameId("A"), 3);
    EXPECT_EQ(set.FindEntryNameId("a"), -1);
    EXPECT_EQ(set.FindEntryNameIDAndTemperaturePressure("A", 300, 0, false), 1);
    EXPECT_EQ(set.FindEntryNameIDAndTemperaturePressure("A", 300, 0, true), -1);
    EXPECT_EQ(set.FindEntryNameIDAndTemperaturePressure("A", std::nextafter(310.0, 400.0), 0, true),
              -1);

    for (int bad : {-1, 0, 4}) {
        EXPECT_EQ(ErrorOf([&] { set.RemoveFluidDataRec(bad); }),
                  "TFluidDataSet.RemoveFluidData Failed: Specified Id may not be valid")
            << bad;
    }
    EXPECT_EQ(set.FluidCount(), 3);
    set.RemoveFluidDataRec(1);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"B*", "A*"}));
    EXPECT_TRUE(set.GetFluidDataRec(3).Fluid.IsEqual(TFluid())); // the freed slot is water
    EXPECT_FALSE(set.GetFluidDataRec(3).Is_UserFluidData);
    EXPECT_THROW(set.RemoveFluidDataRec(3), EFluidDataSetClass); // a slot, but not in use
    EXPECT_EQ(set.FluidCount(), 2);
    EXPECT_THROW(set.GetFluidDataRec(4), EFluidDataSetClass);

    // The slot's own record: a change through it is a change of the set.
    set.GetFluidDataRec(1).Fluid.name = "Renamed";
    EXPECT_EQ(set.FindEntryNameId("Renamed"), 1);
}

TEST(FluidDataSet, NamesThatWouldBreakTheFileAreRefused) {
    for (const std::string bad : {"Oil ~|~ heavy", "Oil~|", "~|~"}) {
        SCOPED_TRACE(bad);
        TFluidDataSet set(5);
        TFluid fluid;
        fluid.name = bad;
        EXPECT_NE(ErrorOf([&] { set.AddFluidDataRec(Rec(fluid, true)); }).find("~|"),
                  std::string::npos);
        fluid.name = "Oil";
        fluid.chemicalFormula = bad;
        EXPECT_THROW(set.AddFluidDataRec(Rec(fluid, true)), EFluidDataSetClass);
        EXPECT_THROW(TFluidDataSet::GetStringFromFluid(fluid), EFluidDataSetClass);
        EXPECT_EQ(set.FluidCount(), 0);
    }
    // Near misses still read back as written.
    for (const std::string fine : {"Oil~", "~|Oil", "|~Oil", "Oil|~", "Oil ~ | ~"}) {
        SCOPED_TRACE(fine);
        TFluid fluid;
        fluid.name = fine;
        fluid.chemicalFormula = fine;
        TFluidDataRec back;
        TFluidDataSet::SetFluidFromString(TFluidDataSet::GetStringFromFluid(fluid), back);
        EXPECT_EQ(back.Fluid.name, fine);
        EXPECT_EQ(back.Fluid.chemicalFormula, fine);
    }
    TFluid notANumber;
    notANumber.density_kgs_m3 = std::nan("");
    EXPECT_THROW(TFluidDataSet::GetStringFromFluid(notANumber), EFluidDataSetClass);
}

TEST(FluidDataSet, SortsLiquidsFirstThenByNameTemperatureAndPressure) {
    TFluidDataSet set(20);
    const std::vector<TFluidDataRec> recs = {
        Rec(Named("Methane", true, 1000.0)),
        Rec(Named("water", false, 293.15), true),
        Rec(Named("Methane", true, 300.0)),
        Rec(Named("Water", false, 293.15, 5.0)),
        Rec(Named("Water", false, 293.15, 0.0), true),
        Rec(Named("Acetone", false, 298.15)),
        Rec(Named("Methane", true, 300.0, 10.0)),
        // U+FF21 sorts after U+1F600 in UTF-16 code units, though not in UTF-8 bytes.
        Rec(Named("\xEF\xBC\xA1", true, 300.0)),
        Rec(Named("\xF0\x9F\x98\x80", true, 300.0)),
    };
    for (const auto& rec : recs) {
        set.AddFluidDataRec(rec);
    }
    const std::vector<std::string> ascending = {"Acetone", "Water*",           "Water",
                                                "water*",  "Methane",          "Methane",
                                                "Methane", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"};
    set.SortFluidDataSet(true);
    EXPECT_EQ(Names(set), ascending);
    EXPECT_EQ(set.GetFluidDataRec(5).Fluid.degrees_K, 300.0); // 300 K before 1000 K
    EXPECT_EQ(set.GetFluidDataRec(6).Fluid.pressure_bar_g, 10.0);
    EXPECT_EQ(set.GetFluidDataRec(7).Fluid.degrees_K, 1000.0);
    EXPECT_EQ(set.GetFluidDataRec(3).Fluid.pressure_bar_g, 5.0); // the mark moved with it

    std::vector<TFluid> sorted;
    for (int id = 1; id <= set.FluidCount(); ++id) {
        sorted.push_back(set.GetFluidDataRec(id).Fluid);
    }
    set.SortFluidDataSet(false);
    for (int id = 1; id <= set.FluidCount(); ++id) {
        EXPECT_TRUE(set.GetFluidDataRec(id).Fluid.IsEqual(sorted[sorted.size() - id])) << id;
    }
}
