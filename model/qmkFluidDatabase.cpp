#include "model/qmkFluidDatabase.h"

#include <exception>
#include <utility>

#include "foundation/qmkUtils.h"

namespace {

bool IsFluidType(TFluidType TheFluidType) {
    return TheFluidType == FluidTypeLiquid || TheFluidType == FluidTypeGas;
}

} // namespace

TFluidDatabase::TFluidDatabase() : Sets_{TFluidDataSet(Capacity), TFluidDataSet(Capacity)} {}

void TFluidDatabase::LoadFluids() {
    ++LoadCount_;
    for (const TFluidType type : {FluidTypeLiquid, FluidTypeGas}) {
        Loaded_[Slot(type)] = false;
        Failures_[Slot(type)].clear();
        Defaults_[Slot(type)] = DefaultFluidKey{};
        Sets_[Slot(type)].ClearFluidDataArray();
    }
    LoadFluidType(FluidTypeLiquid);
    LoadFluidType(FluidTypeGas);
}

void TFluidDatabase::LoadFluidType(TFluidType TheFluidType) {
    TFluidDataSet& set = Sets_[Slot(TheFluidType)];
    const std::string standardFile = GetFluidDataFilename(TheFluidType, false);
    try {
        // Every fluid that can be read; a file that cannot be read whole is kept aside and
        // rewritten with the fluids of it that were read (qmkDamagedFile.h). The standard file
        // goes first, so that a rewrite of it holds only its own fluids.
        for (const bool user : {false, true}) {
            TDamagedFileNote note;
            set.LoadFluidDataFile(GetFluidDataFilename(TheFluidType, user), FluidFileHeader, &note);
            if (note.IsDamaged()) {
                KeepDamagedFileAsideAndRewrite(
                    note, [&] { set.SaveFluidDataFile(TheFluidType, user, note.File); });
                if (note.KeptAs.empty()) {
                    set.MarkReadIncomplete(user); // not written: that would lose what it holds
                }
                DamagedFileMessages_.push_back(DamagedFileMessage(note));
            }
        }
        if (set.FluidCount() > 0) {
            Loaded_[Slot(TheFluidType)] = true;
            set.SortFluidDataSet(SortAscending);
            SetDefaultFluidIndex(TheFluidType);
        } else {
            Failures_[Slot(TheFluidType)] =
                "No fluid was found in \"" + standardFile + "\": it is missing or empty";
        }
    } catch (const std::exception& e) {
        Loaded_[Slot(TheFluidType)] = false;
        Failures_[Slot(TheFluidType)] = e.what();
    }
}

const std::string& TFluidDatabase::LoadFailure(TFluidType TheFluidType) const {
    static const std::string none;
    return IsFluidType(TheFluidType) ? Failures_[Slot(TheFluidType)] : none;
}

bool TFluidDatabase::IsFluidDataLoaded(TFluidType TheFluidType) const {
    return IsFluidType(TheFluidType) && Loaded_[Slot(TheFluidType)];
}

void TFluidDatabase::SetDefaultFluidIndex(TFluidType TheFluidType) {
    if (!IsFluidType(TheFluidType)) {
        return;
    }
    const TFluidDataSet& set = Sets_[Slot(TheFluidType)];
    DefaultFluidKey& key = Defaults_[Slot(TheFluidType)];
    if (TheFluidType == FluidTypeLiquid) {
        const int id = set.FindEntryNameIDAndTemperaturePressure(
            DefaultLiquidName, DefaultLiquidTemperature_K, DefaultLiquidPressure_bar_g, false);
        if (id != -1) {
            key.Index = id - 1;
        }
    } else if (set.FluidCount() > 0) {
        key.Index = 0;
    }
    if (key.Index >= 0 && key.Index < set.FluidCount()) {
        const TFluidDataRec& rec = set.GetFluidDataRec(key.Index + 1);
        key.Name = rec.Fluid.name;
        key.Temperature_K = rec.Fluid.degrees_K;
        key.Pressure_bar_g = rec.Fluid.pressure_bar_g;
        key.IsUserFluid = rec.Is_UserFluidData;
        key.Chosen = true;
    }
}

int TFluidDatabase::DefaultFluidIndex(TFluidType TheFluidType) const {
    if (!IsFluidType(TheFluidType)) {
        return 0;
    }
    const TFluidDataSet& set = Sets_[Slot(TheFluidType)];
    const DefaultFluidKey& key = Defaults_[Slot(TheFluidType)];
    if (key.Chosen) {
        const int id = set.FindEntryNameIDAndTemperaturePressure(
            key.Name, key.Temperature_K, key.Pressure_bar_g, key.IsUserFluid);
        if (id != -1) {
            return id - 1;
        }
    }
    return key.Index < set.FluidCount() ? key.Index : 0;
}

void TFluidDatabase::GetDefaultFluid(TFluid& TheFluid, TFluidType TheFluidType) const {
    if (!IsFluidType(TheFluidType)) {
        return;
    }
    const TFluidDataSet& set = Sets_[Slot(TheFluidType)];
    if (set.FluidCount() < 1) {
        return;
    }
    TheFluid.CopyFluid(set.GetFluidDataRec(DefaultFluidIndex(TheFluidType) + 1).Fluid);
}

TFluidDataSet& TFluidDatabase::GetFluidDataSet(TFluidType TheFluidType) {
    return Sets_[Slot(TheFluidType)];
}

const TFluidDataSet& TFluidDatabase::GetFluidDataSet(TFluidType TheFluidType) const {
    return Sets_[Slot(TheFluidType)];
}

std::vector<std::string> TFluidDatabase::TakeDamagedFileMessages() {
    return std::exchange(DamagedFileMessages_, {});
}

TFluidDatabase& FluidDatabase() {
    static TFluidDatabase database;
    return database;
}
