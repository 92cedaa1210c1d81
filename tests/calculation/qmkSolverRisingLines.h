// Short lines whose rise takes nearly all of the loss, with standard fittings of the shipped
// fitting database on a pipe of the shipped pipe database, most with their loss rounded to three
// digits as a user types it from a report: inverse solves that once waited behind the progress
// message or were called impossible. Find diameter brings the fittings to the nominal size of every
// trial diameter, so the loss steps where the size changes; in the critical band the loss of a gas
// line whose fittings outweigh its pipe falls as the flow rises. The solver's tests and its
// benchmark take the same lines, and the round-trip sweep the same databases.
#pragma once

#include "calculation/qmkClassCalculation.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "platform/qmkScriptedDialogs.h"
#include "qmkSolverTestLine.h"
#include "support/qmkTestSupport.h"

namespace qmk::test {

// The shipped pipe and fitting databases, loaded once from a copy of the data folder.
struct TStandardDatabases {
    TPipeDatabase pipes;
    TFittingDatabase fittings;
    const TPipeNominalSizeSet& Sizes() const { return pipes.GetPipeNominalSizeSet(); }
    const TFittingSet& StandardFittings() const { return fittings.gStandardFittingSet; }
};

inline const TStandardDatabases& StandardDatabases() {
    static const std::unique_ptr<TStandardDatabases> databases = [] {
        namespace fs = std::filesystem;
        auto loaded = std::make_unique<TStandardDatabases>();
        const TempDir dir;
        for (const char* folder : {"PipeTables", "FittingTables"}) {
            fs::copy(DataDir() / folder, dir / folder, fs::copy_options::recursive);
        }
        const TUserDataList userData = UserDataList;
        UserDataList.Clear();
        {
            const ScopedProgramFolder program(dir.path().string());
            platform::ScriptedDialogService dialogs;
            dialogs.AnswerUnscriptedWithDefaultButton(true);
            const platform::ScopedDialogService installed(dialogs);
            loaded->pipes.LoadAllMaterials();
            loaded->fittings.LoadFittingData();
        }
        UserDataList = userData;
        if (!loaded->pipes.IsPipeDataLoaded() || !loaded->fittings.IsFittingDataLoaded()) {
            throw std::runtime_error("The shipped pipe and fitting databases did not load");
        }
        return loaded;
    }();
    return *databases;
}

enum class TRisingFluid { Water, Diesel, Air, NaturalGas };

struct TStandardFittingEntry {
    int quantity;
    const char* partType; // of the fitting database, at the pipe's nominal size
    TFittingPosition position;
    int metricSize = 0; // mm, where the fitting is of another size than the pipe's
};

struct TRisingCase {
    const char* name;
    TEnumCalculations kind;
    double target_bar;
    TRisingFluid fluid;
    TMethodOfCalculationCompressible equation;
    TZCompressibilityModel zModel;
    const char* material; // and schedule, as the pipe database compares them
    const char* schedule;
    double D, L, e, P1, massFlow_kgs, rise, efficiency, customZ;
    std::vector<TStandardFittingEntry> fittings;
};

// The calculation of the line, its flow set; the target loss is the caller's to set.
inline void PrepareRisingLine(TCalculation& c, const TRisingCase& k) {
    switch (k.fluid) {
    case TRisingFluid::Water:
        c.Fluid.SetToWater();
        c.Fluid.centistokes = c.Fluid.centipoise / c.Fluid.density_kgs_m3 * 1000;
        break;
    case TRisingFluid::Diesel:
        c.Fluid.SetToWater();
        c.Fluid.name = "Diesel";
        c.Fluid.density_kgs_m3 = 814.536;
        c.Fluid.centipoise = 2.647;
        c.Fluid.centistokes = 2.647 / 814.536 * 1000;
        break;
    case TRisingFluid::Air:
        c.Fluid.SetToAir();
        break;
    case TRisingFluid::NaturalGas:
        SetToNaturalGas(c.Fluid);
        break;
    }
    c.GasMethodOfCalculation = k.equation;
    c.ZCompressibilityModel = k.zModel;
    SetPipeAndStart(c, k);
    c.Pipe.Material = k.material;
    c.Pipe.ScheduleClass = k.schedule;
    const TStandardDatabases& databases = StandardDatabases();
    c.SetNominalPipeSize(databases.Sizes());
    const TFittingSet& standard = databases.StandardFittings();
    for (const TStandardFittingEntry& entry : k.fittings) {
        const int size = entry.metricSize > 0 ? entry.metricSize : c.Pipe.NominalDiameterMetric;
        int found = -1;
        for (int id = 1; id <= standard.FittingCount() && found < 0; ++id) {
            const TFitting& fitting = standard.GetFitting(id);
            if (fitting.PartTypeStr == entry.partType && fitting.MetricSize == size) {
                found = id;
            }
        }
        if (found < 0) {
            throw std::runtime_error(std::string("No standard fitting ") + entry.partType +
                                     " of the size of the pipe of " + k.name);
        }
        const int id = c.Pipe.FittingSet.AddFitting(standard.GetFitting(found), entry.quantity,
                                                    entry.position);
        c.Pipe.FittingSet.SetFittingFileType(id, FittingFileOrvenda);
    }
    SetStartDensityAndFlow(c, k.massFlow_kgs);
}

inline const std::vector<TRisingCase>& RisingLines() {
    constexpr auto Entry = EntryFitting;
    constexpr auto Exit = ExitFitting;
    constexpr auto Liquid = GeneralIsothermalFlowEquation; // not used by a liquid
    static const std::vector<TRisingCase> cases = {
        // Water at Re 300 in 3 m of 2" Sch 40 steel, 6 cm of rise: the friction is a few
        // millionths of a bar, and the loss steps by as much where the nominal size changes.
        {"Water, 2\" Sch 40, rise 0.06 m",
         CalculationFindDiameter,
         0.00589,
         TRisingFluid::Water,
         Liquid,
         IdealGasLawModel,
         "carbonsteel",
         "sch40",
         0.052501799999999994,
         3,
         4.5700010200000003e-05,
         3,
         0.012395186078895067, // Re 300
         0.06,
         0.92,
         1,
         {{3, "Elbow90Std", Exit},
          {4, "TeeRun", Exit},
          {1, "FootValvePoppet", Exit},
          {3, "FootValveHinged", Entry}}},
        // Diesel at Re 800 in 100 m of 12" STD steel, 10 m of rise: found at 141.28 mm, next to
        // the step from 5" to 6".
        {"Diesel, 12\" STD, rise 10 m",
         CalculationFindDiameter,
         0.799,
         TRisingFluid::Diesel,
         Liquid,
         IdealGasLawModel,
         "carbonsteel",
         "std",
         0.3048,
         100,
         4.57e-5,
         0.1,
         0.50693090916702044, // Re 800
         10,
         0.92,
         1,
         {{3, "CheckSwing", Entry},
          {1, "ValvePlug3WayRun", Exit},
          {1, "Elbow90LR", Exit},
          {4, "ValvePlug", Entry},
          {3, "ValveGate", Exit}}},
        // Gas lines in the critical band whose fittings outweigh the pipe: the loss falls as the
        // flow rises, and a search that takes the power law crawls down towards the step at 2300.
        {"Weymouth, critical band",
         CalculationFindFlow,
         0.00047,
         TRisingFluid::Air,
         WeymouthIsothermalFlowEquation,
         CustomZModel,
         "carbonsteel",
         "sch30",
         0.0134366,
         1.4757909172724091,
         4.57e-05,
         27.159416948079528,
         0.00046781989983069055,
         0.10768333707609855,
         0.90787099688788275,
         0.86001707751509504,
         {{4, "TeeBranch", Entry}, {2, "ValveGlobe", Entry}}},
        {"Panhandle A with CNGA, critical band",
         CalculationFindFlow,
         6.16e-05,
         TRisingFluid::Air,
         PanhandleAIsomthermalFlowEquation,
         CNGAModel,
         "cpvc",
         "sch40",
         0.254508,
         51.278937659755819,
         1.5e-06,
         1.151981796000521,
         0.0093480543695558613,
         0.23831002084426345,
         0.99350618119081391,
         0.87921779713241766,
         {{3, "Mitre45", Exit},
          {2, "Elbow90Std", Exit},
          {4, "FootValvePoppet", Exit},
          {1, "Elbow90Std", Entry}}},
        {"IGT, critical band",
         CalculationFindFlow,
         0.000405,
         TRisingFluid::NaturalGas,
         IGTIsothermalFlowEquation,
         IdealGasLawModel,
         "pe100",
         "sdr11",
         0.1021999999176,
         30.499084769436781,
         1.5e-06,
         2.9449566506507892,
         0.0023651874859247283,
         1.487779966422673,
         0.89737627498725581,
         0.97134736658466259,
         {{3, "FootValvePoppet", Exit}, {3, "EntranceSharp", Entry}, {1, "CheckLiftAngle", Exit}}},
        // Gas lines whose fittings' equivalent length steps with the nominal size.
        {"Complete isothermal, size step",
         CalculationFindDiameter,
         0.00979,
         TRisingFluid::NaturalGas,
         CompleteIsothermalFlowEquation,
         IdealGasLawModel,
         "pvc",
         "sch40",
         0.254508,
         7.3793518051015319,
         1.5e-06,
         18.568015264801467,
         0.00099417328100254924,
         7.3793518051015319,
         0.85321800698326988,
         0.89055182041498093,
         {{2, "ValveGlobe", Exit}, {3, "CheckSwing", Exit}}},
        {"AGA, size step",
         CalculationFindDiameter,
         0.00043,
         TRisingFluid::Air,
         AGAIsothermalFlowEquation,
         IdealGasLawModel,
         "hdpe",
         "dr135",
         0.4327652,
         3.5062797792607023,
         1.5e-06,
         23.403154084038903,
         0.0052422837577420405,
         0.15104305011475599,
         0.96285495428136403,
         0.84310620408229775,
         {{4, "ValveAngle", Exit}}},
        // Laminar AGA trials below a Reynolds number of about 95 cannot be evaluated, those just
        // above give a flow the line does not carry: the search bisected up to that edge.
        {"AGA, laminar edge",
         CalculationFindFlow,
         0.000898,
         TRisingFluid::NaturalGas,
         AGAIsothermalFlowEquation,
         IdealGasLawModel,
         "hdpe",
         "dr7",
         0.052146200000000004,
         40.612408597826118,
         1.5e-06,
         10.732752783468461,
         0.0001691254281837183,
         1.1284964914586064,
         0.96407222219852629,
         0.86476271972147478,
         {{2, "ValveBall", Entry},
          {4, "ValveAngle", Exit},
          {4, "CheckSwingClearway", Exit},
          {4, "ValveDiaphragmWeir", Entry}}},
        // Laminar AGA lines near the edge, whose factor settles too slowly for the gas solve of a
        // trial to carry the flow: the loss of such a trial says nothing of the line, the AGA
        // equation with the factor of the flow tells whether the line carries more or less than
        // the flow at the end pressure the target leaves. Find length was called impossible
        // (every trial of a Reynolds number of 131 and 95 alike) or found it behind the progress
        // message, as find flow did.
        {"AGA with a custom Z, laminar length",
         CalculationFindLength,
         6.05e-05,
         TRisingFluid::NaturalGas,
         AGAIsothermalFlowEquation,
         CustomZModel,
         "pvc",
         "sch120",
         0.018034000000000001,
         19.167342413225906,
         1.5e-06,
         1.0379442416912115,
         2.036704032623709e-05,
         0.36739252204245426,
         0.9222000310893258,
         0.96242429758285386,
         {{2, "FootValveHinged", Exit},
          {1, "Elbow90LR", Entry},
          {4, "Return180", Entry},
          {2, "Exit", Exit}}},
        {"AGA, length at the edge",
         CalculationFindLength,
         0.00234,
         TRisingFluid::Air,
         AGAIsothermalFlowEquation,
         IdealGasLawModel,
         "pe100",
         "sdr11",
         0.32740000001199998,
         1.4033523349724779,
         1.5e-06,
         34.210249740046692,
         0.00044176261950600244,
         0.56919325973741952,
         0.95601848785494692,
         0.91777417659949212,
         {{4, "CheckLiftAngle", Exit}}},
        {"AGA with CNGA, laminar length",
         CalculationFindLength,
         0.000791,
         TRisingFluid::NaturalGas,
         AGAIsothermalFlowEquation,
         CNGAModel,
         "carbonsteel",
         "sch10",
         0.042722799999999998,
         4.8306724190286223,
         4.57e-05,
         1.4038805163463162,
         3.5384498155395046e-05,
         4.8306724190286223,
         0.96565739165497866,
         0.98440882638695149,
         {{3, "FootValveHinged", Entry}}},
        {"AGA, laminar flow",
         CalculationFindFlow,
         5.67e-05,
         TRisingFluid::Air,
         AGAIsothermalFlowEquation,
         IdealGasLawModel,
         "pvc",
         "sch40",
         0.062712600000000007,
         4.0241347802643874,
         1.5e-06,
         1.2698319307790082,
         9.5065696057932089e-05,
         0.21302761690669436,
         0.9224127381642776,
         0.82605678372070745,
         {{1, "ValvePlug3WayBranch", Exit},
          {4, "ValvePlug3WayBranch", Exit},
          {1, "CheckSwingClearway", Entry},
          {4, "EntranceSharp", Exit},
          {4, "CheckSwing", Exit}}},
        // The loss steps down across the target where the nominal size changes, and a size
        // beyond the trials that bounded the search holds the line: the loss steps up at the
        // change of size before, and the size below has less loss than the target at its widest
        // (IGT at a Reynolds number of 11,000, Panhandle B at 4,200). The fittings as entered are
        // those of the stand-in diameter, 0.3 m.
        {"IGT with CNGA, the line in another size",
         CalculationFindDiameter,
         0.0268,
         TRisingFluid::Air,
         IGTIsothermalFlowEquation,
         CNGAModel,
         "pe100",
         "sdr17",
         0.3,
         2.0543668612177086,
         1.5e-06,
         92.037840158420835,
         0.0098717125894616509,
         1.1861859034216109,
         0.95954579029042042,
         0.90343203488359125,
         {{1, "EntranceRounded", Entry, 350},
          {4, "CheckLift", Entry, 350},
          {3, "CheckSwingClearway", Exit, 350},
          {3, "CheckTiltingDisc15", Exit, 350},
          {1, "CheckTiltingDisc5", Exit, 350}}},
        {"Panhandle B, the line in another size",
         CalculationFindDiameter,
         0.0159,
         TRisingFluid::Air,
         PanhandleBIsomthermalFlowEquation,
         IdealGasLawModel,
         "pe100",
         "sdr11",
         0.3,
         39.101500663332565,
         1.5e-06,
         2.474726384041313,
         0.0033949947869118032,
         39.101500663332565,
         0.88267734843094148,
         0.84600096709177919,
         {{2, "ValveGate", Exit, 350},
          {2, "EntranceSharp", Entry, 350},
          {3, "CheckLift", Entry, 350}}},
        // The loss of the general equation steps down at 3500 as the diameter narrows, and the
        // search came down to a change of nominal size beyond it whose step holds the target: the
        // line lies in the critical band, whose ends lie on either side of the target.
        {"General, size step beyond the critical band",
         CalculationFindDiameter,
         0.0048125462,
         TRisingFluid::Air,
         GeneralIsothermalFlowEquation,
         IdealGasLawModel,
         "coppertube",
         "typek",
         0.010210799999999999,
         7.2580565794280529,
         1.5e-06,
         2.0547707463525202,
         0.00048477890177959918,
         7.2580565794280529,
         0.94758521774452842,
         0.80101846559613965,
         {{3, "Elbow90LR", Exit}, {3, "Bend90R3D", Entry}}},
        // Water at Re 1000 in 76 m of 12" Sch 40 galvanised steel, 7.6 m of rise: the search came
        // down to a change of nominal size at a Reynolds number of 3685, the line lies in the
        // critical band.
        {"Water, size step beyond the critical band",
         CalculationFindDiameter,
         0.749,
         TRisingFluid::Water,
         Liquid,
         IdealGasLawModel,
         "galvanisedsteel",
         "sch40",
         0.30322520000000003,
         76.335453518636669,
         0.000152,
         12.258640406686544,
         0.24364775041303799,
         7.6482826268341499,
         0.92,
         1,
         {{1, "ValveDiaphragmStraight", Exit},
          {3, "ValvePlug3WayBranch", Exit},
          {4, "Return180", Entry}}},
    };
    return cases;
}

} // namespace qmk::test
