// The fluid manager's data without its window: the liquid and gas data sets (standard fluids
// from "qmn_Liquids.qmli" and "qmn_Gases.qmga", user fluids from ".qmliu" and ".qmgau", in the
// FluidTables folder), their loaded flags and the default fluid of each type.
//
// One object lives for the whole run (FluidDatabase()). LoadFluids reloads it in place, so
// references to the sets stay valid.
//
// The default liquid is the standard liquid "Water" at 293.15 K and 0 bar g, or the first liquid
// when there is none; the default gas is the first gas. Each is chosen after loading and
// sorting, and stays the same fluid when the set is later sorted again or fluids are added or
// deleted before it: GetDefaultFluid finds it again by its name, temperature, pressure and mark.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/qmkFileHeader.h"
#include "foundation/qmkUnits.h"
#include "model/qmkClassFluid.h"
#include "model/qmkClassFluidDataSet.h"

class TFluidDatabase {
public:
    static constexpr int Capacity = 2000;
    // The default liquid.
    static constexpr const char* DefaultLiquidName = "Water";
    static constexpr double DefaultLiquidTemperature_K = 293.15;
    static constexpr double DefaultLiquidPressure_bar_g = 0.0;

    TFluidDatabase();
    TFluidDatabase(const TFluidDatabase&) = delete;
    TFluidDatabase& operator=(const TFluidDatabase&) = delete;

    // Empties both sets and reads, for liquids and then for gases, the standard and then the
    // user file (a missing file is skipped); a set holding a fluid afterwards is loaded, sorted
    // (SortAscending) and gets its default fluid. Never raises and shows nothing of its own: a
    // file that cannot be opened leaves its type not loaded, with the fluids read before it. A
    // file that cannot be read whole gives every fluid that can be read; the file as it was is
    // kept aside and the file rewritten with them (qmkDamagedFile.h), and its message waits in
    // TakeDamagedFileMessages.
    void LoadFluids();
    // How many times LoadFluids has run.
    int LoadCount() const { return LoadCount_; }
    // The messages about damaged fluid files that the loads since the last call met; the main
    // window shows them once it is up.
    std::vector<std::string> TakeDamagedFileMessages();
    // Whether the last load of the type's files raised nothing and found at least one fluid;
    // false for a value outside TFluidType.
    bool IsFluidDataLoaded(TFluidType TheFluidType) const;
    // Why the last load of the type's files left it not loaded: the file and the reason, as the
    // file layer raised it; empty when it loaded.
    const std::string& LoadFailure(TFluidType TheFluidType) const;

    // Copies the default fluid of the type into TheFluid (TFluid::CopyFluid); nothing for a
    // value outside TFluidType or an empty set.
    void GetDefaultFluid(TFluid& TheFluid, TFluidType TheFluidType) const;
    // The 0-based index of the type's default fluid in its set (0 for an empty set).
    int DefaultFluidIndex(TFluidType TheFluidType) const;
    // Chooses the type's default fluid from its set as it is now.
    void SetDefaultFluidIndex(TFluidType TheFluidType);

    TFluidDataSet& GetFluidDataSet(TFluidType TheFluidType);
    const TFluidDataSet& GetFluidDataSet(TFluidType TheFluidType) const;

    // The sort direction of both sets; the window's header click flips it.
    bool SortAscending = true;
    // The header of the fluid file read or written last.
    TFileHeader FluidFileHeader;

private:
    // What finds the default fluid again: the fields of FindEntryNameIDAndTemperaturePressure.
    struct DefaultFluidKey {
        int Index = 0; // 0-based, as chosen
        std::string Name;
        double Temperature_K = 0;
        double Pressure_bar_g = 0;
        bool IsUserFluid = false;
        bool Chosen = false;
    };

    void LoadFluidType(TFluidType TheFluidType);
    static std::size_t Slot(TFluidType TheFluidType) { return TheFluidType == FluidTypeGas; }

    std::array<TFluidDataSet, 2> Sets_; // liquids, gases
    std::array<bool, 2> Loaded_{};
    std::array<std::string, 2> Failures_{};
    std::array<DefaultFluidKey, 2> Defaults_{};
    int LoadCount_ = 0;
    std::vector<std::string> DamagedFileMessages_;
};

// The one fluid database of the program.
TFluidDatabase& FluidDatabase();
