// The checks before a solve (elevation rise, compressibility factor, fitting and nominal sizes)
// and the validation of results after it.
#include "calculation/qmkClassCalculation.h"

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkGlobals.h"
#include "model/qmkClassPipeDiameterSet.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "support/qmkTestSupport.h"

namespace {

// A quiet NaN compares false with every number, including itself; the cases below use it as an
// input that is not a number (a Z, a loss, a heat ratio).
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Builds a fitting whose metric text is "<size> mm" and whose description is "<partType> bend".
// Fitting(80, "LR90", "3\"", 0.24) reads "LR90 bend" with "80 mm". An empty part type gives "
// bend" with a leading space, which is why later log lines show two spaces in "x1  bend (USER)".
TFitting Fitting(int size_mm, const std::string& partType, const std::string& imperial, double k) {
    TFitting f;
    f.SetFittingData(size_mm, 3, partType, std::to_string(size_mm) + " mm", imperial,
                     partType + " bend", k);
    return f;
}

// Adds a fitting to a set with its file type.
void Add(TFittingSet& set, const TFitting& fitting, int quantity, TFittingFileType type,
         TFittingPosition position = EntryFitting) {
    // The index that AddFitting returns is passed straight to SetFittingFileType, so the type
    // lands on the fitting just added. The GetFitting(1) checks later show that the first fitting
    // added gets index 1.
    set.SetFittingFileType(set.AddFitting(fitting, quantity, position), type);
}

// The standard fittings: long-radius bends of 80, 100 and 150 mm.
TFittingSet StandardBends() {
    TFittingSet set(10);
    // The quantities are 0: this set only supplies sizes and K values to replace from, not
    // fittings on a pipe.
    Add(set, Fitting(80, "LR90", "3\"", 0.24), 0, FittingFileOrvenda);
    Add(set, Fitting(100, "LR90", "4\"", 0.22), 0, FittingFileOrvenda);
    Add(set, Fitting(150, "LR90", "6\"", 0.2), 0, FittingFileOrvenda);
    return set;
}

// Every field starts at a value that ValidateResults must overwrite ("old" and mtError). A call
// that leaves a field untouched therefore shows up in the expectations.
struct Validation {
    std::string text = "old", details = "old", title = "old";
    TMsgDlgType type = mtError;
};

// Wraps ValidateResults and requires it to clear both the details and the title, in every result
// these tests check.
Validation Validate(const TCalculation& c, double sonic_ms = 0) {
    Validation v;
    c.ValidateResults(v.text, v.details, v.title, v.type, sonic_ms);
    EXPECT_EQ(v.details, "");
    EXPECT_EQ(v.title, "");
    return v;
}

// A gas calculation whose last evaluation left the end of the pipe at 10 - loss bar g and the
// gas leaving it at the given velocity.
void GasResult(TCalculation& c, double loss_bar, double exitVelocity_ms) {
    // Air makes the fluid a gas, so the sonic checks and the heat-ratio notice apply, with the
    // heat ratio that SetToAir sets.
    c.Fluid.SetToAir();
    c.Pressure_bar_g = 10;
    c.Pipe.TotalPressureLossWithElevationChange_Bar = loss_bar;
    c.ExitVelocity_ms = exitVelocity_ms;
    // Air density 1.204 kg/m³ is scaled by the absolute exit pressure over the atmosphere. A loss
    // of 2 bar gives 1.204 × 9.01325 / 1.01325 ≈ 10.71 kg/m³.
    c.ExitDensity_kgs_m3 = 1.204 * (10 - loss_bar + 1.01325) / 1.01325;
    // Bar absolute keeps the pressure figures in these messages in bar.
    c.PressureLossUnit = unt_Bar_A;
}

// The notice expected whenever a gas has a specific heat ratio of 0: the sonic check cannot run,
// and only this text is given.
const std::string SpecificHeatText =
    "The Specific Heat Ratio (SHR) of the fluid is set to zero (it has not been defined).\r\rThe "
    "software cannot calculate the sonic flow velocity of the fluid without its Specific Heat "
    "Ratio.\r\rThe software cannot therefore check the calculated results against sonic flow "
    "conditions.\r\rIf the calculated velocity is high, the user should check that the sonic "
    "flow velocity has not been exceeded.";

} // namespace

// ---- Elevation rise ---------------------------------------------------------------------------

TEST(CalculationChecksElevation, OnlyARiseOnTheSearchingKindsIsChecked) {
    // Four kinds times two elevation types gives eight runs. Only a rise on one of the three
    // searching kinds is checked.
    for (const auto kind : {CalculationFindPressure, CalculationFindFlow, CalculationFindDiameter,
                            CalculationFindLength}) {
        for (const auto type : {ElevationRise, ElevationFall}) {
            SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(type));
            TCalculation c(kind);
            c.ElevationChange_m = 100; // water: 9.8 bar to lift
            c.ElevationChangeType = type;
            // A 1 bar loss is well below the lift, so every run that is checked must report
            // insufficient.
            c.PressureLoss_bar_a = 1;
            bool sufficient = false;
            std::string msg = "old";
            c.CheckPressureLossIsSufficientForElevationRise(sufficient, msg);
            // FindPressure computes the loss itself, so it has no given loss to hold against the
            // rise.
            const bool checked = kind != CalculationFindPressure && type == ElevationRise;
            EXPECT_EQ(sufficient, !checked);
            // msg starts as "old", so an empty msg on the unchecked runs shows that the check
            // clears it.
            EXPECT_EQ(msg.empty(), !checked);
        }
    }
}

TEST(CalculationChecksElevation, TheLossMustExceedTheLiftOfTheFluid) {
    TCalculation c(CalculationFindFlow);
    c.ElevationChange_m = 10;
    c.PressureLossUnit = unt_Bar_A;
    // The lift of a water column is rho × g × h converted from Pa to bar, with water at 998 kg/m³.
    const double lift_bar = 998.0 * 9.80665 * 10 / 1e5; // 0.97870367 bar
    bool sufficient = true;
    std::string msg;

    // A loss of 0.5 bar is below the 0.9787 bar lift. The message prints the given loss in short
    // form and the lift to six significant digits.
    c.PressureLoss_bar_a = 0.5;
    c.CheckPressureLossIsSufficientForElevationRise(sufficient, msg);
    EXPECT_FALSE(sufficient);
    EXPECT_EQ(msg, "The specified pressure loss of 0.5 bar is too low.\r\rThe pressure loss due "
                   "to elevation rise is 0.978704 bar.\r\rIncrease the pressure loss allowed or "
                   "reduce the rise in elevation.");

    // Equal within 1e-10 is not enough; a little more is.
    c.PressureLoss_bar_a = lift_bar + 5e-11;
    // The required margin over the lift lies between 5e-11 and 1e-9 bar, so a loss that only
    // matches the lift is refused.
    c.CheckPressureLossIsSufficientForElevationRise(sufficient, msg);
    EXPECT_FALSE(sufficient);
    // msg still holds the earlier failure text here, so the empty expectation below proves that a
    // success clears it.
    c.PressureLoss_bar_a = lift_bar + 1e-9;
    c.CheckPressureLossIsSufficientForElevationRise(sufficient, msg);
    EXPECT_TRUE(sufficient);
    EXPECT_EQ(msg, "");

    // In metres of the fluid the lift is the rise itself.
    c.PressureLossUnit = unt_m_hd_fluid;
    // The stored loss is in bar and is shown in the fluid's metres of head. 0.4894 bar divided by
    // 0.09787 bar per metre is 5 m.hd, against a 10 m rise.
    c.PressureLoss_bar_a = lift_bar / 2;
    c.CheckPressureLossIsSufficientForElevationRise(sufficient, msg);
    EXPECT_EQ(msg, "The specified pressure loss of 5 m.hd is too low.\r\rThe pressure loss due to "
                   "elevation rise is 10 m.hd.\r\rIncrease the pressure loss allowed or reduce the "
                   "rise in elevation.");
}

TEST(CalculationChecksElevation, AGasColumnWeighsAsTheGasAtItsAveragePressure) {
    // Air from 50 bar g with a loss of 10 bar over a 1000 m rise; its own Z (a stale custom 0.5)
    // is not that of the ideal gas it is calculated as.
    TCalculation c(CalculationFindLength);
    c.Fluid.SetToAir();
    c.Pressure_bar_g = 50;
    c.ZCompressibilityFactor = 0.5;
    c.ElevationChange_m = 1000;
    // The absolute pressures at the two ends: 50 + 1.01325 bar a at the start, and 10 bar lower at
    // the end.
    const double a = 51.01325, b = 41.01325;
    // The mean pressure of a gas line, 2/3 (a + b − ab/(a + b)). Here (92.0265 − 22.735) × 2/3 ≈
    // 46.19 bar a.
    const double average = 2.0 / 3.0 * (a + b - a * b / (a + b));
    // Ideal-gas air at the mean pressure weighs 1.204 × 46.19 / 1.01325 ≈ 54.9 kg/m³. A 1000 m
    // column of it is about 5.38 bar.
    const double lift_bar = 1.204 * average / 1.01325 * 9.80665 * 1000 / 1e5;
    bool sufficient = false;
    std::string msg;
    c.PressureLoss_bar_a = 10;
    c.CheckPressureLossIsSufficientForElevationRise(sufficient, msg);
    EXPECT_TRUE(sufficient) << msg; // 10 bar against a lift of about 5.4 bar
    // Both asserts pin the premise: 10 bar lies between the lift and twice the lift, so only the Z
    // in use can decide the result.
    ASSERT_LT(lift_bar, 10);
    ASSERT_GT(2 * lift_bar, 10); // but a Z of 0.5 would double it

    // Under the custom model the user's Z counts.
    c.ZCompressibilityModel = CustomZModel;
    // Same inputs. A Z of 0.5 doubles the gas density, so the lift rises to about 10.8 bar and
    // exceeds the 10 bar allowed.
    c.CheckPressureLossIsSufficientForElevationRise(sufficient, msg);
    EXPECT_FALSE(sufficient);
}

// ---- Compressibility factor ---------------------------------------------------------------------

TEST(CalculationChecksZ, OnlyACustomZOfAGasMustBeAboveZero) {
    // One row per fluid, model and Z, with whether the check must pass.
    struct Case {
        bool gas;
        TZCompressibilityModel model;
        double z;
        bool valid;
    };
    // Only a gas under the custom model is checked. 0, −0.5 and NaN fail there, and 0.0001 passes.
    // A Z of 0 is accepted under the other models and for the default fluid, which the
    // liquid-velocity test shows to be a liquid.
    const Case cases[] = {
        {true, CustomZModel, 0, false},    {true, CustomZModel, -0.5, false},
        {true, CustomZModel, NaN, false},  {true, CustomZModel, 0.0001, true},
        {true, IdealGasLawModel, 0, true}, {true, CNGAModel, 0, true},
        {false, CustomZModel, 0, true},
    };
    for (const Case& k : cases) {
        TCalculation c(CalculationFindPressure);
        if (k.gas) {
            c.Fluid.SetToAir();
        }
        c.ZCompressibilityModel = k.model;
        c.ZCompressibilityFactor = k.z;
        // valid starts at the opposite of the expected result, so a check that never writes it
        // fails the expectation.
        bool valid = !k.valid;
        std::string msg = "old";
        c.CheckZCompressibilityFactorIsValid(valid, msg);
        EXPECT_EQ(valid, k.valid) << k.gas << " " << int(k.model) << " " << k.z;
        EXPECT_EQ(msg.empty(), k.valid);
    }
}

// ---- Fitting sizes ------------------------------------------------------------------------------

TEST(CalculationChecksFittings, FittingsOfAnotherSizeAreCountedAndLogged) {
    TCalculation c(CalculationFindPressure);
    // The pipe is 100 mm, so only the 100 mm bend matches it.
    c.Pipe.NominalDiameterMetric = 100;
    Add(c.Pipe.FittingSet, Fitting(100, "LR90", "4\"", 0.22), 2, FittingFileOrvenda);
    Add(c.Pipe.FittingSet, Fitting(80, "LR90", "3\"", 0.24), 3, FittingFileOrvenda);
    // A user fitting at the exit with a size of 50 mm; positions other than the entry are checked
    // as well.
    Add(c.Pipe.FittingSet, Fitting(50, "", "2\"", 1.5), 1, FittingFileUser, ExitFitting);

    bool ok = true;
    int qty = -1;
    // The log already holds a line, so the check must append to it rather than replace it.
    TCalculationLog log{"earlier line"};
    c.CheckFittingSizesConsistent(ok, "", &log, true, qty);
    EXPECT_FALSE(ok);
    // The count is of mismatched entries (2), not of their quantities (3 + 1 = 4).
    EXPECT_EQ(qty, 2);
    // Each logged line reads "x<quantity> <description>: <imperial> (<metric>) k = <K to 2
    // decimals>". User fittings carry "(USER)", and the matching 100 mm bend is absent.
    EXPECT_EQ(log, (TCalculationLog{"earlier line", "x3 LR90 bend: 3\" (80 mm) k = 0.24",
                                    "x1  bend (USER): 2\" (50 mm) k = 1.50"}));

    // Without a log, or without logging, only the count.
    c.CheckFittingSizesConsistent(ok, "", nullptr, true, qty);
    // A null log still yields the count.
    EXPECT_EQ(qty, 2);
    log.clear();
    // Logging switched off leaves a given log untouched even while fittings still mismatch.
    c.CheckFittingSizesConsistent(ok, "", &log, false, qty);
    EXPECT_EQ(qty, 2);
    EXPECT_TRUE(log.empty());

    // One fitting without a nominal size lets the whole set pass.
    Add(c.Pipe.FittingSet, Fitting(0, "", "", 3.0), 1, FittingFileUser);
    // With a size-0 fitting in the set the result turns to ok, with a count of 0 and no log lines,
    // although the 80 mm and 50 mm fittings still differ from the pipe.
    c.CheckFittingSizesConsistent(ok, "", &log, true, qty);
    EXPECT_TRUE(ok);
    EXPECT_EQ(qty, 0);
    EXPECT_TRUE(log.empty());
}

TEST(CalculationChecksFittings, UpdateReplacesStandardFittingsWhereTheDatabaseHasTheSize) {
    // The database the update picks replacement fittings from, keyed here by part type and size.
    const TFittingSet standard = StandardBends();
    TCalculation c(CalculationFindDiameter);
    c.Pipe.NominalDiameterMetric = 150;
    // This bend is expected to become the 150 mm LR90 from the database, taking its K of 0.2. It
    // keeps its quantity of 3, its exit position and its file type.
    Add(c.Pipe.FittingSet, Fitting(80, "LR90", "3\"", 0.24), 3, FittingFileOrvenda, ExitFitting);
    Add(c.Pipe.FittingSet, Fitting(80, "SR90", "3\"", 0.5), 1, FittingFileOrvenda);
    Add(c.Pipe.FittingSet, Fitting(50, "", "2\"", 1.5), 2, FittingFileUser);
    // A copy taken before the update, so the check afterwards can tell which fittings changed
    // size.
    TFittingSet previous(5);
    previous.CopyFittingSet(c.Pipe.FittingSet);

    c.UpdateFittingsToMatchPipeSizes(TPipeNominalSizeSet(1, 1), standard, "");
    const TFittingSet& set = c.Pipe.FittingSet;
    EXPECT_EQ(set.GetFitting(1).MetricSize, 150);
    EXPECT_EQ(set.GetFitting(1).KValue, 0.2);
    EXPECT_EQ(set.GetQuantity(1), 3);
    EXPECT_EQ(set.GetFittingPosition(1), ExitFitting);
    EXPECT_EQ(set.GetFittingFileType(1), FittingFileOrvenda);
    // With no short-radius bend in the database, this fitting keeps its 80 mm size.
    EXPECT_EQ(set.GetFitting(2).MetricSize, 80); // no short-radius bend in the database
    EXPECT_EQ(set.GetFitting(3).MetricSize, 50); // a user fitting has no part type to match

    bool ok = true;
    int succeeded = -1, failed = -1;
    TCalculationLog failures, successes;
    // Fittings whose size differs from the previous copy count as succeeded and are logged as
    // "From ... to ...". Fittings whose size still differs from the pipe count as failed, and any
    // failure makes ok false.
    c.CheckFittingSizesConsistentAndUpdates(ok, "", &failures, &successes, true, previous,
                                            succeeded, failed);
    EXPECT_FALSE(ok);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 2);
    // The success line names the description, then the old and new imperial and metric sizes, each
    // section ending in "\r".
    EXPECT_EQ(successes, TCalculationLog{"LR90 bend:\rFrom 3\" (80 mm) to 6\" (150 mm)\r"});
    EXPECT_EQ(failures, (TCalculationLog{"x1 SR90 bend: 3\" (80 mm) k = 0.50",
                                         "x2  bend (USER): 2\" (50 mm) k = 1.50"}));

    // A previous set shorter than the pipe's compares only the entries it has.
    TFittingSet none(5);
    // An empty previous set gives no successes, while the failures are still counted from the
    // pipe's own fittings.
    c.CheckFittingSizesConsistentAndUpdates(ok, "", nullptr, nullptr, true, none, succeeded,
                                            failed);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(failed, 2);
}

TEST(CalculationChecksFittings, ASizelessFittingStopsTheUpdate) {
    TCalculation c(CalculationFindDiameter);
    c.Pipe.NominalDiameterMetric = 150;
    Add(c.Pipe.FittingSet, Fitting(80, "LR90", "3\"", 0.24), 1, FittingFileOrvenda);
    // A user fitting of size 0 follows the 80 mm bend in the set.
    Add(c.Pipe.FittingSet, Fitting(0, "", "", 2.0), 1, FittingFileUser);
    c.UpdateFittingsToMatchPipeSizes(TPipeNominalSizeSet(1, 1), StandardBends(), "");
    // The bend keeps 80 mm although the database has a 150 mm LR90: a sizeless fitting anywhere in
    // the set stops the whole update, including for the fittings listed before it.
    EXPECT_EQ(c.Pipe.FittingSet.GetFitting(1).MetricSize, 80);
}

// ---- Nominal size
// ---------------------------------------------------------------------------------

TEST(CalculationChecksNominalSize, AMismatchNamesTheValidSizeInTheUnitsSystem) {
    TPipeNominalSizeSet database(10, 10);
    TPipeDiameterSet sizes(5);
    // Two Sch 40 steel sizes, DN 25 and DN 50, each with its own metric and imperial text.
    for (const auto& [dn, outer_m, wall_m, imperial] :
         {std::tuple{25, 0.0334, 0.00338, "1\""}, std::tuple{50, 0.0603, 0.00391, "2\""}}) {
        TPipe size;
        size.Material = "Steel";
        size.ScheduleClass = "Sch 40";
        size.NominalDiameterMetric = dn;
        size.NominalDiameterMetricString = std::to_string(dn) + " mm";
        size.NominalDiameterImperialString = imperial;
        size.OuterDiameter_m = outer_m;
        size.WallThickness_m = wall_m;
        // Inner diameter = outer − 2 × wall: 0.0334 − 0.00676 = 0.02664 m for DN 25, and 0.0603 −
        // 0.00782 = 0.05248 m for DN 50.
        size.InnerDiameter_m = outer_m - 2 * wall_m;
        size.WeightPerMetre_kg = 5;
        sizes.AddPipeDiameterData(size);
    }
    // The sizes must be accepted before the material is registered against them with its
    // roughness.
    ASSERT_TRUE(database.AddOnPipeDiameterSetData(sizes));
    database.AddToPipeMaterialSetData("Steel", "Sch 40", 4.57e-5, "Steel.qmpi");
    TCalculation c(CalculationFindPressure);
    TPipe pipe;
    pipe.Material = "Steel";
    pipe.ScheduleClass = "Sch 40";

    bool valid = true;
    std::string msg = "kept";
    std::int32_t ndm = 0;
    std::string ndms, ndis;
    // 0.0525 m is close to DN 50's 0.05248 m, so the size stands. msg keeps "kept", and ndm
    // reports 50.
    c.ValidateNominalSizeForInternalDiameter(database, 50, 0.0525, pipe, unt_mm, valid, msg, ndm,
                                             ndms, ndis);
    EXPECT_TRUE(valid);
    EXPECT_EQ(msg, "kept");
    EXPECT_EQ(ndm, 50);

    // 0.0266 m lies close to DN 25's 0.02664 m, not to DN 50's. The check refuses DN 50 and
    // reports 25 as the size that fits.
    c.ValidateNominalSizeForInternalDiameter(database, 50, 0.0266, pipe, unt_mm, valid, msg, ndm,
                                             ndms, ndis);
    EXPECT_FALSE(valid);
    EXPECT_EQ(ndm, 25);
    EXPECT_EQ(msg, "Nominal size does not equate with internal diameter.\r\rValid nominal size: 25 "
                   "mm");
    // With inch units the message names the valid size by its imperial text instead of the metric
    // one.
    c.ValidateNominalSizeForInternalDiameter(database, 50, 0.0266, pipe, unt_inch, valid, msg, ndm,
                                             ndms, ndis);
    EXPECT_EQ(msg, "Nominal size does not equate with internal diameter.\r\rValid nominal size: "
                   "1\"");
}

// ---- Validation of results
// ------------------------------------------------------------------------

TEST(CalculationValidation, ALiquidFasterThanSoundInWaterGetsANotice) {
    for (const auto kind : {CalculationFindPressure, CalculationFindLength}) {
        TCalculation c(kind);
        // Exactly 1482 m/s draws no notice, while 1482.1 m/s does, so only a liquid velocity above
        // 1482 m/s is flagged. In both cases the type stays information.
        c.Pipe.Velocity_ms = 1482.0;
        Validation v = Validate(c);
        EXPECT_EQ(v.text, "");
        EXPECT_EQ(v.type, mtInformation);
        c.Pipe.Velocity_ms = 1482.1;
        v = Validate(c);
        EXPECT_EQ(v.type, mtInformation);
        EXPECT_EQ(v.text,
                  "The liquid velocity is very high.\r\rThe speed of sound in water at 20°C is "
                  "1482m/s.\r\rQuenmark does not calculate the exact speed of sound for "
                  "liquids.\r\rPlease check the given results do not exceed speed of sound for "
                  "your liquid.");
    }
}

TEST(CalculationValidation, FindPressureDropOfAGas) {
    TCalculation c(CalculationFindPressure);
    // A 2 bar loss from 10 bar g at 30 m/s is far below the 343 m/s given as the sonic velocity.
    GasResult(c, 2, 30);
    Validation v = Validate(c, 343);
    EXPECT_EQ(v.text, "");
    EXPECT_EQ(v.type, mtInformation);

    // At the sonic velocity, with the largest flow before it.
    c.ExitVelocity_ms = 343.2;
    // These sonic-condition values feed the maximum-flow text that is appended to the message
    // below.
    c.MassFlowAtSonicCondition_kg_sec = 2.5;
    c.PressureLossAtSonicCondition_bar_a = 1.5;
    // The exit velocity equals the sonic velocity here, and that already counts as exceeding it.
    v = Validate(c, 343.2);
    EXPECT_EQ(v.type, mtConfirmation);
    std::string maximum;
    c.GetSonicConditionMaximumFlowString(maximum);
    // The exit velocity is printed with 2 decimals, and the sonic velocity and heat ratio with 6.
    // The maximum-flow text follows the last sentence.
    EXPECT_EQ(v.text, "The Exit Velocity of 343.20 m/sec exceeds the calculated sonic velocity of "
                      "343.200000 m/sec based on the defined fluid Specific Heat Ratio of "
                      "1.401968.\r\rCannot calculate pressure drop for the conditions entered." +
                          maximum);
    EXPECT_FALSE(maximum.empty());

    // An end pressure at 1 % of the atmosphere or below: no result, whatever the velocity.
    GasResult(c, 10 + 0.995 * 1.01325, 500);
    // The loss sets the end at 0.005 × 1.01325 ≈ 0.005 bar a, which is 0.5 % of the atmosphere.
    // That pressure message takes precedence over the notice about the ratio.
    c.Fluid.specificHeatRatio = 0; // an undefined ratio does not hide it
    v = Validate(c, 343);
    EXPECT_EQ(v.type, mtConfirmation);
    EXPECT_EQ(v.text, "The specified flow rate will generate more pressure loss than there is "
                      "available pressure.\r\rThe calculated pressure at the end of the pipe would "
                      "need to be less than absolute zero.\r\rPressures less than 0.0 bar.a are "
                      "not physically possible.\r\rEither decrease the flow rate or increase the "
                      "pipe diameter.");
    // A loss that is not a number gives the same confirmation.
    c.Pipe.TotalPressureLossWithElevationChange_Bar = NaN; // unknown: too low
    EXPECT_EQ(Validate(c, 343).type, mtConfirmation);

    // Just above 1 % of the atmosphere and without a ratio: the notice about the ratio only.
    GasResult(c, 10 + 0.98 * 1.01325, 500);
    // The end now sits at 0.02 × 1.01325 ≈ 0.02 bar a, 2 % of the atmosphere. With no ratio, the
    // 500 m/s exit velocity is not compared with anything.
    c.Fluid.specificHeatRatio = 0;
    v = Validate(c, 343);
    EXPECT_EQ(v.type, mtInformation);
    EXPECT_EQ(v.text, SpecificHeatText);
}

TEST(CalculationValidation, TheEndPressureMessageNamesTheLossUnitOfFindPressureDrop) {
    TCalculation findPressure(CalculationFindPressure);
    findPressure.PressureLossUnit = unt_Psi_A;
    // The unit in this message is read from the shared FindPressure calculation in Calculations,
    // not from c, which GasResult set to bar.
    TCalculation* previous = Calculations[CalculationFindPressure];
    Calculations[CalculationFindPressure] = &findPressure;
    TCalculation c(CalculationFindPressure);
    // A 20 bar loss from 10 bar g would put the end below absolute zero.
    GasResult(c, 20, 10);
    const Validation v = Validate(c, 343);
    // The entry is restored while findPressure still exists, so the shared table never points at a
    // destroyed object once this test ends.
    Calculations[CalculationFindPressure] = previous;
    EXPECT_NE(v.text.find("Pressures less than 0.0 psi.a are not"), std::string::npos) << v.text;
}

TEST(CalculationValidation, TheSearchingKindsCheckTheirOwnSonicVelocity) {
    // The speed of sound at the exit state of GasResult(c, 2, ...): sqrt(k p / rho).
    const double p_Pa = (10 - 2 + 1.01325) * 1e5;
    // For an ideal gas, rho is proportional to p, so this sonic velocity is sqrt(1.401968 × 101325
    // / 1.204) ≈ 343.5 m/s at any pressure.
    const double sonic = std::sqrt(1.401968 * p_Pa / (1.204 * (10 - 2 + 1.01325) / 1.01325));
    for (const auto kind : {CalculationFindFlow, CalculationFindDiameter, CalculationFindLength}) {
        SCOPED_TRACE(kind);
        TCalculation c(kind);
        // Just under the sonic velocity, so no message is expected.
        GasResult(c, 2, sonic * 0.999);
        c.MassFlowAtSonicCondition_kg_sec = 2.5;
        // The 1e9 passed here would hide any excess, so a confirmation below can only come from a
        // sonic velocity the kind works out from its own exit state.
        Validation v = Validate(c, 1e9); // the argument is not used
        EXPECT_EQ(v.text, "");
        // 0.1 % over the sonic velocity is enough for a confirmation on each of the three kinds.
        c.ExitVelocity_ms = sonic * 1.001;
        v = Validate(c, 1e9);
        EXPECT_EQ(v.type, mtConfirmation);
        // Each kind names what it searches for in the "Cannot calculate ..." sentence.
        const char* sentence = kind == CalculationFindFlow       ? "flow"
                               : kind == CalculationFindDiameter ? "diameter"
                                                                 : "length";
        EXPECT_NE(v.text.find("Cannot calculate " + std::string(sentence) +
                              " for the conditions entered."),
                  std::string::npos)
            << v.text;
        // The maximum-flow text is appended only for FindFlow, although all three kinds have a
        // sonic mass flow set.
        EXPECT_EQ(v.text.find("maximum flow") != std::string::npos, kind == CalculationFindFlow);

        // Without a ratio there is no sonic velocity to compare with.
        c.Fluid.specificHeatRatio = 0;
        v = Validate(c, 0);
        EXPECT_EQ(v.type, mtInformation);
        EXPECT_EQ(v.text, SpecificHeatText);
        // A ratio that is not a number counts as given: no sonic velocity comes of it.
        c.Fluid.specificHeatRatio = NaN;
        // A NaN ratio gives a NaN sonic velocity. The result is still a confirmation, with "NAN"
        // printed for both the sonic velocity and the ratio.
        v = Validate(c, 0);
        EXPECT_EQ(v.type, mtConfirmation);
        EXPECT_NE(v.text.find("exceeds the calculated sonic velocity of NAN m/sec based on the "
                              "defined fluid Specific Heat Ratio of NAN."),
                  std::string::npos)
            << v.text;
    }
}

TEST(CalculationValidation, MaximumFlowBeforeTheSonicCondition) {
    TCalculation c(CalculationFindFlow);
    c.Fluid.SetToAir();
    c.PressureLossUnit = unt_Bar_A;
    std::string text = "old";
    // No sonic-condition values have been set here, so the text comes back empty, replacing "old".
    c.GetSonicConditionMaximumFlowString(text);
    EXPECT_EQ(text, "");

    c.MassFlowAtSonicCondition_kg_sec = 2.5;
    // The expected SCMH figure comes from the same conversion, using air at 1.204 kg/m³, 293.15 K
    // and 1.01325 bar a, with the 15 °C standard condition.
    const std::string scmh = ConvertFlowToString(unt_kg_sec, unt_SCMH, 6, 2.5, 1.204, 0, 293.15,
                                                 1.01325, std_15degC_101325Pa);
    c.GetSonicConditionMaximumFlowString(text);
    // The flow is given in kg/sec with 6 decimals, then in SCMH, each on its own line after a
    // blank line.
    EXPECT_EQ(text, "\r\rThe maximum flow just before the sonic condition is:\r2.500000 kg/sec\r" +
                        scmh + " SCMH");

    // A negative mass flow drops the flow lines. The pressure drop at the sonic condition is given
    // instead, in the calculation's loss unit with 6 decimals.
    c.MassFlowAtSonicCondition_kg_sec = -1;
    c.PressureLossAtSonicCondition_bar_a = 1.5;
    c.GetSonicConditionMaximumFlowString(text);
    EXPECT_EQ(text, "\r\rThis would create a pressure drop of:\r1.500000 bar");
}

// ---- Inputs no solve can take -------------------------------------------------------------------

// Calculation files with values the panels refuse on entry: loaded, they fail to solve with a
// message that names the fault, never with a result.
TEST(CalculationChecksInputs, AbsurdLoadedCalculationsFailWithAMessage) {
    // Each row names a fault, the kind it is solved as, a captureless lambda (which converts to
    // the function pointer) that spoils a solved line, and a line of the expected message.
    struct Case {
        const char* what;
        TEnumCalculations kind;
        void (*spoil)(TCalculation&);
        const char* message; // a line the message must hold
    };
    // Values are shown in the units the message uses. For example, −0.1 m is shown as −100 mm,
    // −1e-5 m as −0.01 mm, and −26.85 K as −300 °C (−26.85 − 273.15). A value as small as 5e-324
    // is shown as 0.
    const Case cases[] = {
        {"no diameter", CalculationFindPressure,
         [](TCalculation& c) { c.Pipe.InnerDiameter_m = 0; },
         "The internal diameter of the pipe, 0 mm, must be greater than 0 and less than or equal "
         "to 100000 mm."},
        {"a negative diameter", CalculationFindLength,
         [](TCalculation& c) { c.Pipe.InnerDiameter_m = -0.1; },
         "The internal diameter of the pipe, -100 mm, must be greater than 0"},
        {"a negative length", CalculationFindFlow, [](TCalculation& c) { c.Pipe.Length_m = -5; },
         "The length of the pipe, -5 m, must be greater than 0 and less than or equal to 16094582 "
         "m."},
        {"no length", CalculationFindDiameter, [](TCalculation& c) { c.Pipe.Length_m = 0; },
         "The length of the pipe, 0 m, must be greater than 0"},
        {"a negative roughness", CalculationFindPressure,
         [](TCalculation& c) { c.Pipe.InnerRoughness_m = -1e-5; },
         "The internal roughness of the pipe, -0.01 mm, must be in the range 0 mm to 1000 mm."},
        {"a negative K", CalculationFindPressure,
         [](TCalculation& c) { c.Pipe.FittingSet.GetFitting(1).KValue = -0.5; },
         "The K value of a fitting must not be negative: LR90 bend."},
        {"a negative quantity", CalculationFindPressure,
         [](TCalculation& c) { c.Pipe.FittingSet.UpdateFittingQuantity(1, -2); },
         "The quantity of a fitting must not be negative: LR90 bend."},
        {"no viscosity: an infinite Reynolds number", CalculationFindPressure,
         [](TCalculation& c) { c.Fluid.centipoise = 0; },
         "The viscosity of the fluid, 0 cP, must be greater than 0 and less than or equal to "
         "10000000 cP."},
        {"an infinite flow", CalculationFindPressure,
         [](TCalculation& c) { c.UncompressedFlow_m3s = INFINITY; }, "Invalid Flow."},
        {"a loss that is not a number", CalculationFindFlow,
         [](TCalculation& c) { c.PressureLoss_bar_a = NaN; }, "Invalid Pressure Loss."},
        {"an infinite velocity", CalculationFindPressure,
         [](TCalculation& c) { c.Pipe.InnerDiameter_m = 1e-200; }, "Invalid Velocity."},
        // What an audit still found solved: a flow backwards (it gave -0.708 bar), an
        // atmosphere below vacuum, and magnitudes that only overflow (0 bar, 1e306 bar).
        {"a negative flow", CalculationFindPressure,
         [](TCalculation& c) { c.SetAllFlowRateValues(-0.004, unt_m3_sec, VolumeFlow); },
         "The flow must not be negative."},
        {"an atmospheric pressure of -1 bar", CalculationFindDiameter,
         [](TCalculation& c) { c.AtmosphericPressure_bar_a = -1; },
         "The atmospheric pressure, -1 bar.a, must be in the range 0.3 bar.a to 1.2 bar.a."},
        {"no atmospheric pressure", CalculationFindPressure,
         [](TCalculation& c) { c.AtmosphericPressure_bar_a = 0; },
         "The atmospheric pressure, 0 bar.a, must be in the range 0.3 bar.a to 1.2 bar.a."},
        // What Calculate still solved: an atmosphere just outside the earth's, or one that is
        // all but 0 (shown as "0 bar a"), and a custom Z above 1.9.
        {"an atmospheric pressure just below 0.3 bar a", CalculationFindPressure,
         [](TCalculation& c) { c.AtmosphericPressure_bar_a = 0.29999; },
         "The atmospheric pressure, 0.29999 bar.a, must be in the range 0.3 bar.a to 1.2 bar.a."},
        {"an atmospheric pressure just above 1.2 bar a", CalculationFindFlow,
         [](TCalculation& c) { c.AtmosphericPressure_bar_a = 1.20001; },
         "The atmospheric pressure, 1.20001 bar.a, must be in the range 0.3 bar.a to 1.2 bar.a."},
        {"an atmospheric pressure of 5e-324 bar a", CalculationFindLength,
         [](TCalculation& c) { c.AtmosphericPressure_bar_a = 5e-324; },
         "The atmospheric pressure, 0 bar.a, must be in the range 0.3 bar.a to 1.2 bar.a."},
        {"a custom Z of 1.90001", CalculationFindPressure,
         [](TCalculation& c) {
             // A custom Z is only checked for a gas, so the fluid becomes air first.
             c.Fluid.SetToAir();
             c.ZCompressibilityModel = CustomZModel;
             c.ZCompressibilityFactor = 1.90001;
         },
         "The Z compressibility factor must be greater than 0 and less than or equal to 1.9."},
        {"a custom Z of 2", CalculationFindDiameter,
         [](TCalculation& c) {
             c.Fluid.SetToAir();
             c.ZCompressibilityModel = CustomZModel;
             c.ZCompressibilityFactor = 2;
         },
         "The Z compressibility factor must be greater than 0 and less than or equal to 1.9."},
        {"a start pressure at absolute zero", CalculationFindPressure,
         [](TCalculation& c) { c.Pressure_bar_g = -1.01325; },
         "The pressure at the start of the pipe, -1.01325 bar.g, must be above absolute zero "
         "(-1.01325 bar.g)"},
        {"a diameter of 1e308 m", CalculationFindPressure,
         [](TCalculation& c) { c.Pipe.InnerDiameter_m = 1e308; },
         "The internal diameter of the pipe, 1e+308 m, must be greater than 0 and less than or "
         "equal to 100000 mm."},
        {"an elevation change of 1e308 m", CalculationFindPressure,
         [](TCalculation& c) { c.ElevationChange_m = 1e308; },
         "The elevation change, 1e+308 m, must be in the range 0 m to 15000 m."},
        {"a viscosity of 1e308 cP", CalculationFindLength,
         [](TCalculation& c) { c.Fluid.centipoise = 1e308; },
         "The viscosity of the fluid, 1e+308 cP, must be greater than 0 and less than or equal to "
         "10000000 cP."},
        {"a density beyond any fluid's", CalculationFindFlow,
         [](TCalculation& c) { c.Fluid.density_kgs_m3 = 30000; },
         "The density of the fluid, 30000 kg/m³, must be greater than 0 and less than or equal to "
         "25000 kg/m³."},
        {"a line longer than find length tries", CalculationFindFlow,
         [](TCalculation& c) { c.Pipe.Length_m = 2e7; },
         "The length of the pipe, 20000000 m, must be greater than 0 and less than or equal to "
         "16094582 m."},
        // A liquid below absolute zero solved, then could not show its standard flow.
        {"a fluid below absolute zero", CalculationFindPressure,
         [](TCalculation& c) { c.Fluid.degrees_K = -26.85; },
         "The temperature of the fluid, -300 \xC2\xB0"
         "C, must be above absolute zero (-273.15 \xC2\xB0"
         "C) and less than or equal to 9726.85 \xC2\xB0"
         "C."},
        {"a fluid at absolute zero pressure", CalculationFindDiameter,
         [](TCalculation& c) { c.Fluid.pressure_bar_g = -1.01325; },
         "The pressure of the fluid, -1.01325 bar.g, must be above absolute zero (-1.01325 bar.g) "
         "and less than or equal to 9998.98675 bar.g."},
        // A gas line with no efficiency passes nothing: once "No result found".
        {"no pipeline efficiency", CalculationFindPressure,
         [](TCalculation& c) {
             c.Fluid.SetToAir();
             // Weymouth is one of the equations that uses the pipeline efficiency, so a value of 0
             // is reported against it.
             c.GasMethodOfCalculation = WeymouthIsothermalFlowEquation;
             c.PipelineEfficiency = 0;
         },
         "The pipeline efficiency, 0, must be greater than 0 and less than or equal to 1.0."},
        {"a drag factor above 1", CalculationFindFlow,
         [](TCalculation& c) {
             c.Fluid.SetToAir();
             // Under the AGA equation the same PipelineEfficiency field is named the drag factor
             // in the message.
             c.GasMethodOfCalculation = AGAIsothermalFlowEquation;
             c.PipelineEfficiency = 1.5;
         },
         "The drag factor, 1.5, must be greater than 0 and less than or equal to 1.0."},
    };
    // The temporary directory holds the saved file, which each case overwrites.
    qmk::test::TempDir dir;
    // An empty size database and an empty fitting database, so CalcResults has nothing to replace
    // fittings from.
    const TPipeNominalSizeSet noSizes(1, 1);
    const TFittingSet noFittings(1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TCalculation c(test.kind);
        c.Fluid.SetToWater();
        c.Pipe.InnerDiameter_m = 0.1;
        c.Pipe.Length_m = 100;
        c.Pipe.InnerRoughness_m = 4.57e-5;
        // A size-0 fitting passes the fitting-size check. Its part type gives "LR90 bend", which
        // the K and quantity messages name.
        c.Pipe.FittingSet.AddFitting(Fitting(0, "LR90", "", 0.3), 2, EntryFitting);
        bool zOk = true, densityOk = true;
        std::string message;
        // Z and density at the start of the pipe must be set before the first solve.
        c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(message, zOk, densityOk);
        c.SetAllFlowRateValues(0.01, unt_m3_sec, VolumeFlow);
        c.PressureLoss_bar_a = 0.5;
        bool success = false;
        // The unspoiled line must solve, so that the failure after spoiling can only come from the
        // spoiled value.
        c.CalcResults(success, message, noSizes, noFittings, nullptr, nullptr);
        ASSERT_TRUE(success) << message; // the sound line solves

        test.spoil(c);
        const std::string file = (dir / "absurd.qmkp").string();
        // The spoiled value goes through a save and a load, because the cases stand for files
        // holding values that the panels refuse on entry.
        c.SaveToFile(file);
        TCalculation loaded(test.kind);
        bool versionError = false;
        std::string versionMessage;
        ASSERT_TRUE(loaded.LoadFromFile(file, versionError, versionMessage));
        loaded.CalcResults(success, message, noSizes, noFittings, nullptr, nullptr);
        EXPECT_FALSE(success);
        // Only one line of the message is matched, because the other checks may add text of their
        // own.
        EXPECT_NE(message.find(test.message), std::string::npos) << message;
        // A custom Z is told with where to change it.
        EXPECT_TRUE(message.ends_with("Please verify the input values.") ||
                    message.ends_with("in the gas calculation options."))
            << message;
    }
}

// Each bound is the largest value a line can have: the value itself passes the input check, the
// next double above it is refused. A fall counts by its size, as a rise does.
TEST(CalculationChecksInputs, EachBoundPassesItselfAndRefusesTheNextValueUp) {
    // Each row gives a field, a kind, the field's largest accepted value in the field's own units,
    // and a setter.
    struct Case {
        const char* what;
        TEnumCalculations kind;
        double limit;
        void (*set)(TCalculation&, double);
    };
    // The limits are in the field's own units: 100 m of diameter is shown as 100000 mm, 1 m of
    // roughness as 1000 mm, and 10000 K as 9726.85 °C. The atmospheric case passes at 1.2 + 1e-10
    // bar a, not at 1.2.
    const Case cases[] = {
        {"diameter", CalculationFindPressure, 100,
         [](TCalculation& c, double v) { c.Pipe.InnerDiameter_m = v; }},
        {"length", CalculationFindDiameter, 16094582,
         [](TCalculation& c, double v) { c.Pipe.Length_m = v; }},
        {"roughness", CalculationFindLength, 1,
         [](TCalculation& c, double v) { c.Pipe.InnerRoughness_m = v; }},
        {"elevation fall", CalculationFindFlow, 15000,
         [](TCalculation& c, double v) {
             // The elevation change is set with a fall, so the bound applies to its size whatever
             // its direction.
             c.ElevationChangeType = ElevationFall;
             c.ElevationChange_m = v;
         }},
        {"viscosity", CalculationFindPressure, 1e7,
         [](TCalculation& c, double v) { c.Fluid.centipoise = v; }},
        {"density", CalculationFindLength, 25000,
         [](TCalculation& c, double v) { c.Fluid.density_kgs_m3 = v; }},
        {"temperature", CalculationFindFlow, 10000,
         [](TCalculation& c, double v) { c.Fluid.degrees_K = v; }},
        {"start pressure", CalculationFindDiameter, 10000,
         [](TCalculation& c, double v) { c.Pressure_bar_g = v - c.AtmosphericPressure_bar_a; }},
        {"atmospheric pressure", CalculationFindPressure, 1.2 + 1e-10,
         [](TCalculation& c, double v) { c.AtmosphericPressure_bar_a = v; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TCalculation c(test.kind);
        // The same water line as the loaded-file test: 0.1 m across and 100 m long, so only the
        // field under test is near its bound.
        c.Fluid.SetToWater();
        c.Pipe.InnerDiameter_m = 0.1;
        c.Pipe.Length_m = 100;
        c.SetAllFlowRateValues(0, unt_m3_sec, VolumeFlow); // no flow is a line too
        bool valid = false;
        std::string message;
        test.set(c, test.limit);
        // Only the input check runs, without a solve.
        c.CheckInputsCanBeSolved(valid, message);
        EXPECT_TRUE(valid) << message;
        // nextafter towards infinity gives the smallest double above the limit, so no value
        // between the two is left untested.
        test.set(c, std::nextafter(test.limit, INFINITY));
        c.CheckInputsCanBeSolved(valid, message);
        EXPECT_FALSE(valid);
        // Either bound wording counts: "less than or equal to" for a top limit, "must be in the
        // range" for a range.
        EXPECT_TRUE(message.find("less than or equal to") != std::string::npos ||
                    message.find("must be in the range") != std::string::npos)
            << message;
    }
}
