#include "model/qmkClassPump.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/qmkCalculations.h"
#include "model/qmkClassPumpShared.h"

namespace {

using namespace pumpshared;

constexpr int FlowAtHeadSteps = 3000;

double M3sToKgs(double Flow_m3s, double Density_kgs_m3) {
    return ConvertFlow(unt_m3_sec, unt_kg_sec, StandardModel, Flow_m3s, Density_kgs_m3, 0.0,
                       StandardTemperature_K, StandardAtmosphere_bar_a);
}

double KgsToM3s(double Flow_kgs, double Density_kgs_m3) {
    return ConvertFlow(unt_kg_sec, unt_m3_sec, StandardModel, Flow_kgs, Density_kgs_m3, 0.0,
                       StandardTemperature_K, StandardAtmosphere_bar_a);
}

// The conversions of the evaluations, which never raise: 0 for a density not above 0, a value
// that is not finite passed on as it is.
double FluidHeadToBar(double Head_mHd, double Density_kgs_m3) {
    if (!IsPositive(Density_kgs_m3)) {
        return 0.0;
    }
    if (!std::isfinite(Head_mHd)) {
        return Head_mHd;
    }
    try {
        return ConvertPressure(unt_m_hd_fluid, unt_Bar_G, Head_mHd, 0.0, Density_kgs_m3);
    } catch (const EQuenmarkException&) {
        return 0.0;
    }
}

double WaterHeadToFluidHead(double Head_mH2O, double Density_kgs_m3) {
    if (!IsPositive(Density_kgs_m3)) {
        return 0.0;
    }
    if (!std::isfinite(Head_mH2O)) {
        return Head_mH2O;
    }
    try {
        return ConvertDifferentialPressure(unt_m_H2O, unt_m_hd_fluid, Head_mH2O, Density_kgs_m3);
    } catch (const EQuenmarkException&) {
        return 0.0;
    }
}

// The NPSHr display unit that goes with a head display unit; none for units outside the table.
std::optional<TUnit> NPSHrUnitForHeadUnit(TUnit HeadUnit) {
    switch (HeadUnit) {
    case unt_Bar_G:
    case unt_kPa_G:
    case unt_mm_H2O:
    case unt_mm_Hg:
    case unt_m_hd_fluid:
        return unt_m_hd_fluid;
    case unt_Psi_G:
    case unt_in_H2O:
    case unt_in_Hg:
    case unt_ft_hd_fluid:
        return unt_ft_hd_fluid;
    case unt_mm_hd_fluid:
        return unt_mm_hd_fluid;
    case unt_in_hd_fluid:
        return unt_in_hd_fluid;
    default:
        return std::nullopt;
    }
}

// The set head of a fixed-head pump, its flag and unit after their housekeeping: converted to
// metres of fluid when it is shown as a fluid head, to metres of water when it is not; a column
// of water in metres or feet is shown in millimetres or inches.
void UpdateSetHead(bool& Stored_mH2O, double& Head, TUnit& DisplayUnit, double Density_kgs_m3) {
    if (Stored_mH2O && IsFluidHeadUnit(DisplayUnit)) {
        Head = ConvertDifferentialPressure(unt_m_H2O, unt_m_hd_fluid, Head, Density_kgs_m3);
        Stored_mH2O = false;
    } else if (!Stored_mH2O && !IsFluidHeadUnit(DisplayUnit)) {
        Head = ConvertDifferentialPressure(unt_m_hd_fluid, unt_m_H2O, Head, Density_kgs_m3);
        Stored_mH2O = true;
    }
    if (DisplayUnit == unt_m_H2O) {
        DisplayUnit = unt_mm_H2O;
    } else if (DisplayUnit == unt_ft_H2O) {
        DisplayUnit = unt_in_H2O;
    }
}

void ClearPointSet(TPumpPoints& set) {
    set.FlowDisplayUnit = unt_ft3_sec;
    set.HeadDisplayUnit = unt_ft_hd_fluid;
    set.NPSHrDisplayUnit = unt_ft_hd_fluid;
    set.PowerDisplayUnit = unt_HP;
    set.SetHead_Stored_mH2O = false;
    set.SetNPSHr_Stored_mH2O = false;
}

void ZeroPoints(TPumpPoints& set) {
    set.PointsCount = 0;
    set.Points.fill(TPumpPoint{});
}

// Copies speed, diameter, count, points and the two flags.
void CopyPointData(const TPumpPoints& from, TPumpPoints& to) {
    to.PointsCount = from.PointsCount;
    to.Points = from.Points;
    to.SetHead_Stored_mH2O = from.SetHead_Stored_mH2O;
    to.SetNPSHr_Stored_mH2O = from.SetNPSHr_Stored_mH2O;
}

} // namespace

// =============================================================================================
// Construction and copying

TPump::TPump()
    : PumpCurve_Qm3s_mHd(MaxPumpPoints), PumpCurve_Qkgs_mHd(MaxPumpPoints),
      PumpCurve_Qkgs_Bar(MaxPumpPoints), PumpCurve_mHd_Qkgs(MaxPumpPoints),
      PumpEfficiencyCurve(MaxPumpPoints), PumpMinDiamCurrentSpeedEfficiencyCurve(MaxPumpPoints),
      PumpBaseDiamCurrentSpeedEfficiencyCurve(MaxPumpPoints),
      PumpMaxDiamCurrentSpeedEfficiencyCurve(MaxPumpPoints),
      PumpMinDiamCurve_Qkgs_mHd(MaxPumpPoints), PumpBaseDiamCurve_Qkgs_mHd(MaxPumpPoints),
      PumpMaxDiamCurve_Qkgs_mHd(MaxPumpPoints), PumpNPSHrCurve(MaxPumpPoints),
      PumpPowerKwCurve(MaxPumpPoints), PumpBaseDataNPSHrCurve(MaxPumpPoints),
      PumpBaseDataEfficiencyCurve(MaxPumpPoints) {
    Clear();
}

std::int32_t TPump::RunningCount() const {
    return std::clamp(PumpPoints.PointsCount, 0, MaxPumpPoints);
}

std::int32_t TPump::BaseCount() const {
    return std::clamp(BaseDataPumpPoints.PointsCount, 0, MaxPumpPoints);
}

void TPump::Clear() {
    Name = "Pump";
    PumpType = PumpFixedSpeed;
    SetFlowRate_m3s = 0.0;
    SetFlowRate_kgs = 0.0;
    SetFlowRateDisplayUnit = unt_m3_sec;
    SetFixedHead_Stored_mH2O = false;
    SetFixedHead_FluidHead_m = 0.0;
    SetFixedHeadDisplayUnit = unt_m_hd_fluid;
    Speed_rpm = 0;
    PreferredOpRegionFromPercent = 0;
    PreferredOpRegionToPercent = 0;
    x = 0;
    y = 0;
    PumpImageIndex = 0;
    PumpColorIndex = 0;
    PumpScale = 1.0;

    ClearPointSet(PumpPoints);
    BaseDataSpeed_rpm = 0;
    BaseDataImpellerDiameter_m = 0.0;
    ClearPointSet(BaseDataPumpPoints);
    ClearPumpCurves();

    Notes.assign(1, " ");
    ImpellerDiameter_m = 0.0;
    ImpellerDiameterDisplayUnit = unt_mm;
    PumpCatalog.clear();
    PumpManufacturer.clear();
    PumpTypeKind.clear();
    PumpMotorRpm = 0;
    PumpSpeedMinRpm = 0;
    PumpSpeedMaxRpm = 0;
    PumpSize.clear();
    PumpImpellerDiameterMin_m = 0.0;
    PumpImpellerDiameterMax_m = 0.0;
    PumpStages = 0;
    PumpSpeedRpmGraph = Speed_rpm;
    PumpImpellerDiameterGraph_m = ImpellerDiameter_m;

    ResetToAffinityLawPredictions();
    PumpNPSHStartMinDiamNpshPercentIncrease = 0.0;
    PumpNPSHEndMinDiamNpshPercentIncrease = 0.0;
    PumpNPSHStartMaxDiamNpshPercentIncrease = 0.0;
    PumpNPSHEndMaxDiamNpshPercentIncrease = 0.0;

    PumpGraphOptions = TPumpGraphOptions{};

    TImportedPumpSheet& sheet = ImportedPumpSheet;
    sheet.Imported = false;
    sheet.SaveImportedBitmap = false;
    sheet.PumpSheetOpacity = 100;
    sheet.xAxisMinImageX = 0;
    sheet.xAxisMinImageY = 0;
    sheet.xAxisMaxImageX = 0;
    sheet.xAxisMaxImageY = 0;
    sheet.yAxisMinImageX = 0;
    sheet.yAxisMinImageY = 0;
    sheet.yAxisMaxImageX = 0;
    sheet.yAxisMaxImageY = 0;
    sheet.xMin = 0.0;
    sheet.xMax = 0.0;
    sheet.yMin = 0.0;
    sheet.yMax = 0.0;
    sheet.xUnits = unt_m3_sec;
    sheet.yUnits = unt_m_hd_fluid;
    sheet.PumpSpeed_rpm = 0;
    sheet.PumpImpellerDiameter_m = 0.0;
}

void TPump::ClearPumpCurves() {
    ZeroPoints(BaseDataPumpPoints);
    ClearPumpCurvesButNotBasePoints();
}

void TPump::ClearPumpCurvesButNotBasePoints() {
    ZeroPoints(PumpPoints);
    for (TQuadraticCurves* curve :
         {&PumpCurve_Qm3s_mHd, &PumpCurve_Qkgs_mHd, &PumpCurve_Qkgs_Bar, &PumpCurve_mHd_Qkgs,
          &PumpEfficiencyCurve, &PumpMinDiamCurrentSpeedEfficiencyCurve,
          &PumpBaseDiamCurrentSpeedEfficiencyCurve, &PumpMaxDiamCurrentSpeedEfficiencyCurve,
          &PumpMinDiamCurve_Qkgs_mHd, &PumpBaseDiamCurve_Qkgs_mHd, &PumpMaxDiamCurve_Qkgs_mHd,
          &PumpNPSHrCurve, &PumpPowerKwCurve}) {
        curve->Clear();
    }
}

// After a failed read the fields that Clear leaves alone may hold part of the damaged block;
// they go back to their initial values too.
void TPump::ResetAfterFailedRead() {
    Clear();
    PumpFileVersionString.clear();
    PumpEfficiencyMaxSpeedEfficPercentIncrease = 0.0;
    ImportedLogoLoaded = false;
    ImportedPumpSheet.pointsCount = 0;
    ImportedPumpSheet.Points.fill(TPumpSheetPoint{});
    ImportedPumpSheet.EfficPoints.fill(0.0);
    ImportedPumpSheet.NPSHrPoints_mHd.fill(0.0);
}

void TPump::CopyPump(const TPump& ThePump) {
    if (&ThePump == this) {
        return;
    }
    PumpFileVersionMarker = ThePump.PumpFileVersionMarker;
    PumpFileVersionString = ThePump.PumpFileVersionString;
    Name = ThePump.Name;
    PumpType = ThePump.PumpType;
    SetFlowRate_m3s = ThePump.SetFlowRate_m3s;
    SetFlowRate_kgs = ThePump.SetFlowRate_kgs;
    SetFlowRateDisplayUnit = ThePump.SetFlowRateDisplayUnit;
    SetFixedHead_Stored_mH2O = ThePump.SetFixedHead_Stored_mH2O;
    SetFixedHead_FluidHead_m = ThePump.SetFixedHead_FluidHead_m;
    SetFixedHeadDisplayUnit = ThePump.SetFixedHeadDisplayUnit;
    Speed_rpm = ThePump.Speed_rpm;
    PreferredOpRegionFromPercent = ThePump.PreferredOpRegionFromPercent;
    PreferredOpRegionToPercent = ThePump.PreferredOpRegionToPercent;
    x = ThePump.x;
    y = ThePump.y;
    PumpImageIndex = ThePump.PumpImageIndex;
    PumpColorIndex = ThePump.PumpColorIndex;
    PumpScale = ThePump.PumpScale == 0.0 ? 1.0 : ThePump.PumpScale;
    PumpPoints = ThePump.PumpPoints;
    BaseDataSpeed_rpm = ThePump.BaseDataSpeed_rpm;
    BaseDataImpellerDiameter_m = ThePump.BaseDataImpellerDiameter_m;
    BaseDataPumpPoints = ThePump.BaseDataPumpPoints;

    PumpCurve_Qm3s_mHd.CopyCurve(ThePump.PumpCurve_Qm3s_mHd);
    PumpCurve_Qkgs_mHd.CopyCurve(ThePump.PumpCurve_Qkgs_mHd);
    PumpCurve_Qkgs_Bar.CopyCurve(ThePump.PumpCurve_Qkgs_Bar);
    PumpCurve_mHd_Qkgs.CopyCurve(ThePump.PumpCurve_mHd_Qkgs);
    PumpEfficiencyCurve.CopyCurve(ThePump.PumpEfficiencyCurve);
    PumpMinDiamCurrentSpeedEfficiencyCurve.CopyCurve(
        ThePump.PumpMinDiamCurrentSpeedEfficiencyCurve);
    PumpBaseDiamCurrentSpeedEfficiencyCurve.CopyCurve(
        ThePump.PumpBaseDiamCurrentSpeedEfficiencyCurve);
    PumpMaxDiamCurrentSpeedEfficiencyCurve.CopyCurve(
        ThePump.PumpMaxDiamCurrentSpeedEfficiencyCurve);
    PumpMinDiamCurve_Qkgs_mHd.CopyCurve(ThePump.PumpMinDiamCurve_Qkgs_mHd);
    PumpBaseDiamCurve_Qkgs_mHd.CopyCurve(ThePump.PumpBaseDiamCurve_Qkgs_mHd);
    PumpMaxDiamCurve_Qkgs_mHd.CopyCurve(ThePump.PumpMaxDiamCurve_Qkgs_mHd);
    PumpNPSHrCurve.CopyCurve(ThePump.PumpNPSHrCurve);
    PumpPowerKwCurve.CopyCurve(ThePump.PumpPowerKwCurve);
    PumpBaseDataNPSHrCurve.CopyCurve(ThePump.PumpBaseDataNPSHrCurve);
    PumpBaseDataEfficiencyCurve.CopyCurve(ThePump.PumpBaseDataEfficiencyCurve);

    Notes = ThePump.Notes;
    ImpellerDiameter_m = ThePump.ImpellerDiameter_m;
    ImpellerDiameterDisplayUnit = ThePump.ImpellerDiameterDisplayUnit;
    PumpCatalog = ThePump.PumpCatalog;
    PumpManufacturer = ThePump.PumpManufacturer;
    PumpTypeKind = ThePump.PumpTypeKind;
    PumpMotorRpm = ThePump.PumpMotorRpm;
    PumpSpeedMinRpm = ThePump.PumpSpeedMinRpm;
    PumpSpeedMaxRpm = ThePump.PumpSpeedMaxRpm;
    PumpSize = ThePump.PumpSize;
    PumpImpellerDiameterMin_m = ThePump.PumpImpellerDiameterMin_m;
    PumpImpellerDiameterMax_m = ThePump.PumpImpellerDiameterMax_m;
    PumpStages = ThePump.PumpStages;
    PumpSpeedRpmGraph = ThePump.PumpSpeedRpmGraph;
    PumpImpellerDiameterGraph_m = ThePump.PumpImpellerDiameterGraph_m;
    CopyGraphOptions(ThePump);
    PumpEfficiencyMaxSpeedEfficPercentIncrease = ThePump.PumpEfficiencyMaxSpeedEfficPercentIncrease;
    PumpNPSHStartMinDiamNpshPercentIncrease = ThePump.PumpNPSHStartMinDiamNpshPercentIncrease;
    PumpNPSHEndMinDiamNpshPercentIncrease = ThePump.PumpNPSHEndMinDiamNpshPercentIncrease;
    PumpNPSHStartMaxDiamNpshPercentIncrease = ThePump.PumpNPSHStartMaxDiamNpshPercentIncrease;
    PumpNPSHEndMaxDiamNpshPercentIncrease = ThePump.PumpNPSHEndMaxDiamNpshPercentIncrease;
    ImportedPumpSheet = ThePump.ImportedPumpSheet;
    ImportedLogoLoaded = ThePump.ImportedLogoLoaded;
    ImportedLogoBitmap = ThePump.ImportedLogoBitmap;
}

void TPump::CopyGraphOptions(const TPump& ThePump) {
    FlowHeadCurveMaxImpellerMultipliers = ThePump.FlowHeadCurveMaxImpellerMultipliers;
    FlowHeadCurveMinImpellerMultipliers = ThePump.FlowHeadCurveMinImpellerMultipliers;
    EfficiencyCurveMaxImpellerMultipliers = ThePump.EfficiencyCurveMaxImpellerMultipliers;
    EfficiencyCurveMinImpellerMultipliers = ThePump.EfficiencyCurveMinImpellerMultipliers;
    EfficiencyMinImpellerPointMultipliers = ThePump.EfficiencyMinImpellerPointMultipliers;
    EfficiencyMaxImpellerPointMultipliers = ThePump.EfficiencyMaxImpellerPointMultipliers;
    PumpGraphOptions = ThePump.PumpGraphOptions;
}

void TPump::CopyBaseDataFromRunningData() {
    BaseDataSpeed_rpm = Speed_rpm;
    BaseDataImpellerDiameter_m = ImpellerDiameter_m;
    CopyPointData(PumpPoints, BaseDataPumpPoints);
}

void TPump::CopyRunningDataFromBaseData() {
    Speed_rpm = BaseDataSpeed_rpm;
    ImpellerDiameter_m = BaseDataImpellerDiameter_m;
    CopyPointData(BaseDataPumpPoints, PumpPoints);
}

void TPump::CopyBaseDataFromRunningDataOnlyIfRunningOnBaseData() {
    if (!isRunningOnBaseData()) {
        return;
    }
    CopyBaseDataFromRunningData();
    BaseDataPumpPoints.FlowDisplayUnit = PumpPoints.FlowDisplayUnit;
    BaseDataPumpPoints.HeadDisplayUnit = PumpPoints.HeadDisplayUnit;
    BaseDataPumpPoints.NPSHrDisplayUnit = PumpPoints.NPSHrDisplayUnit;
    BaseDataPumpPoints.PowerDisplayUnit = PumpPoints.PowerDisplayUnit;
}

bool TPump::isRunningOnBaseData() const {
    return Speed_rpm == BaseDataSpeed_rpm && ImpellerDiameter_m == BaseDataImpellerDiameter_m;
}

// =============================================================================================
// Points and set values

void TPump::AddPumpCurvePointFlowm3s(double Flow_m3s, double Head_mHd, double EfficiencyPercent,
                                     double NPSHr_mHd, double FluidDensity_kgs_m3) {
    const std::int32_t n = RunningCount();
    if (n >= MaxPumpPoints) {
        throw EPumpClass(
            "TPump.AddPumpCurvePointFlowm3s Failed: Max number of Pump points reached.");
    }
    const double flow_kgs = M3sToKgs(Flow_m3s, FluidDensity_kgs_m3);
    PumpPoints.Points[n + 1] = {Flow_m3s, flow_kgs, Head_mHd, EfficiencyPercent, NPSHr_mHd};
    PumpPoints.PointsCount = n + 1;
    calcPumpCurves(FluidDensity_kgs_m3);
}

void TPump::AddPumpCurvePointFlowkgs(double Flow_kgs, double Head_mHd, double EfficiencyPercent,
                                     double NPSHr_mHd, double FluidDensity_kgs_m3) {
    const std::int32_t n = RunningCount();
    if (n >= MaxPumpPoints) {
        throw EPumpClass(
            "TPump.AddPumpCurvePointFlowkgs Failed: Max number of Pump points reached.");
    }
    const double flow_m3s = KgsToM3s(Flow_kgs, FluidDensity_kgs_m3);
    PumpPoints.Points[n + 1] = {flow_m3s, Flow_kgs, Head_mHd, EfficiencyPercent, NPSHr_mHd};
    PumpPoints.PointsCount = n + 1;
    calcPumpCurves(FluidDensity_kgs_m3);
}

void TPump::RemovePumpCurvePoint(std::int32_t PointId, double FluidDensity_kgs_m3) {
    const std::int32_t n = RunningCount();
    if (PointId < 1 || PointId > n) {
        throw EPumpClass("TPump.RemovePumpCurvePoint Failed: Point Id outside of current Points "
                         "that are defined.");
    }
    for (std::int32_t i = PointId; i < n; ++i) {
        PumpPoints.Points[i] = PumpPoints.Points[i + 1];
    }
    PumpPoints.Points[n] = TPumpPoint{};
    PumpPoints.PointsCount = n - 1;
    calcPumpCurves(FluidDensity_kgs_m3);
}

void TPump::SetEquivalentFlowAndMassFlowRate(double TheDensity_kgs_m3s) {
    if (isSetFlowRateUsingMassFlow()) {
        SetFlowRate_m3s = KgsToM3s(SetFlowRate_kgs, TheDensity_kgs_m3s);
    } else {
        SetFlowRate_kgs = M3sToKgs(SetFlowRate_m3s, TheDensity_kgs_m3s);
    }
    calcPumpCurves(TheDensity_kgs_m3s);
}

void TPump::SetEquivalentMassFlowRateFromVolumeFlowForAllPumpPoints(double TheDensity_kgs_m3s) {
    // Converted first, so that a refused density changes nothing.
    std::array<double, MaxPumpPoints + 1> running{};
    std::array<double, MaxPumpPoints + 1> base{};
    for (int i = 1; i <= MaxPumpPoints; ++i) {
        running[i] = M3sToKgs(PumpPoints.Points[i].Flow_m3s, TheDensity_kgs_m3s);
        base[i] = M3sToKgs(BaseDataPumpPoints.Points[i].Flow_m3s, TheDensity_kgs_m3s);
    }
    for (int i = 1; i <= MaxPumpPoints; ++i) {
        PumpPoints.Points[i].Flow_kgs = running[i];
        BaseDataPumpPoints.Points[i].Flow_kgs = base[i];
    }
}

bool TPump::isPumpCurveShowingInMassFlow() const {
    return IsMassFlowUnit(PumpPoints.FlowDisplayUnit);
}

bool TPump::isSetFlowRateUsingMassFlow() const {
    return IsMassFlowUnit(SetFlowRateDisplayUnit);
}

// =============================================================================================
// Curves

double TPump::HeadInFluid(const TPumpPoints& set, const TPumpPoint& point,
                          double FluidDensity_kgs_m3) const {
    return set.SetHead_Stored_mH2O ? WaterHeadToFluidHead(point.Head_mHd, FluidDensity_kgs_m3)
                                   : point.Head_mHd;
}

double TPump::SetHeadInFluid(double FluidDensity_kgs_m3) const {
    return SetFixedHead_Stored_mH2O
               ? WaterHeadToFluidHead(SetFixedHead_FluidHead_m, FluidDensity_kgs_m3)
               : SetFixedHead_FluidHead_m;
}

void TPump::RefreshMassFlows(bool IncludeBase, double FluidDensity_kgs_m3) {
    const std::int32_t n = RunningCount();
    for (std::int32_t i = 1; i <= n; ++i) {
        if (IncludeBase) {
            BaseDataPumpPoints.Points[i].Flow_kgs =
                M3sToKgs(BaseDataPumpPoints.Points[i].Flow_m3s, FluidDensity_kgs_m3);
        }
        PumpPoints.Points[i].Flow_kgs =
            M3sToKgs(PumpPoints.Points[i].Flow_m3s, FluidDensity_kgs_m3);
    }
}

void TPump::calcPumpFlowHeadCurves(double FluidDensity_kgs_m3) {
    RefreshMassFlows(false, FluidDensity_kgs_m3);
    const std::int32_t n = RunningCount();
    if (n < 3) {
        return;
    }
    PumpCurve_Qm3s_mHd.Clear();
    PumpCurve_Qkgs_mHd.Clear();
    PumpCurve_Qkgs_Bar.Clear();
    for (std::int32_t i = 1; i <= n; ++i) {
        const TPumpPoint& p = PumpPoints.Points[i];
        const double head = HeadInFluid(PumpPoints, p, FluidDensity_kgs_m3);
        PumpCurve_Qm3s_mHd.CurvePoints[i] = {p.Flow_m3s, head};
        PumpCurve_Qkgs_mHd.CurvePoints[i] = {p.Flow_kgs, head};
        PumpCurve_Qkgs_Bar.CurvePoints[i] = {p.Flow_kgs, FluidHeadToBar(head, FluidDensity_kgs_m3)};
    }
    PumpCurve_Qm3s_mHd.CalculateCurveCoeffs(n);
    PumpCurve_Qkgs_mHd.CalculateCurveCoeffs(n);
    PumpCurve_Qkgs_Bar.CalculateCurveCoeffs(n);
}

void TPump::calcPumpCurves(double FluidDensity_kgs_m3) {
    RefreshMassFlows(true, FluidDensity_kgs_m3);
    const std::int32_t n = RunningCount();
    if (n < 3) {
        return;
    }
    calcPumpFlowHeadCurves(FluidDensity_kgs_m3);

    // Efficiency and shaft power: the first point (shut-off) never counts.
    PumpEfficiencyCurve.Clear();
    PumpPowerKwCurve.Clear();
    std::int32_t count = 0;
    for (std::int32_t i = 2; i <= n; ++i) {
        const TPumpPoint& p = PumpPoints.Points[i];
        if (!(p.EfficiencyPercent > 0.0)) {
            continue;
        }
        double power = 0.0;
        if (FluidDensity_kgs_m3 > 0.0 && p.EfficiencyPercent > 0.1) {
            power = CalcHydraulicPowerKw(PumpCurve_Qkgs_mHd.CalculateY(p.Flow_kgs),
                                         FluidDensity_kgs_m3, p.Flow_kgs / FluidDensity_kgs_m3) /
                    (p.EfficiencyPercent / 100.0);
        }
        ++count;
        PumpEfficiencyCurve.CurvePoints[count] = {p.Flow_kgs, p.EfficiencyPercent};
        PumpPowerKwCurve.CurvePoints[count] = {p.Flow_kgs, power};
    }
    if (count >= 3) {
        PumpEfficiencyCurve.CalculateCurveCoeffs(count);
        PumpPowerKwCurve.CalculateCurveCoeffs(count);
    } else {
        PumpEfficiencyCurve.Clear();
        PumpPowerKwCurve.Clear();
    }

    PumpNPSHrCurve.Clear();
    count = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const TPumpPoint& p = PumpPoints.Points[i];
        if (p.NPSHr_mHd >= 0.0) {
            PumpNPSHrCurve.CurvePoints[++count] = {p.Flow_kgs, p.NPSHr_mHd};
        }
    }
    if (count >= 3) {
        PumpNPSHrCurve.CalculateCurveCoeffs(count);
    } else {
        PumpNPSHrCurve.Clear();
    }
}

void TPump::calcPumpCurveFlowAndEfficFromRunningData(double FluidDensity_kgs_m3,
                                                     TQuadraticCurves& ThePumpCurve_Qkgs_mHd,
                                                     TQuadraticCurves& ThePumpEfficiencyCurve) {
    RefreshMassFlows(false, FluidDensity_kgs_m3);
    const std::int32_t n = std::min(RunningCount(), ThePumpCurve_Qkgs_mHd.MaxCurvePoints);
    if (n < 3) {
        return;
    }
    ThePumpCurve_Qkgs_mHd.Clear();
    for (std::int32_t i = 1; i <= n; ++i) {
        const TPumpPoint& p = PumpPoints.Points[i];
        ThePumpCurve_Qkgs_mHd.CurvePoints[i] = {p.Flow_kgs,
                                                HeadInFluid(PumpPoints, p, FluidDensity_kgs_m3)};
    }
    ThePumpCurve_Qkgs_mHd.CalculateCurveCoeffs(n);

    ThePumpEfficiencyCurve.Clear();
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= n && count < ThePumpEfficiencyCurve.MaxCurvePoints; ++i) {
        const TPumpPoint& p = PumpPoints.Points[i];
        if (p.EfficiencyPercent >= 0.0) {
            ThePumpEfficiencyCurve.CurvePoints[++count] = {p.Flow_kgs, p.EfficiencyPercent};
        }
    }
    if (count >= 3) {
        ThePumpEfficiencyCurve.CalculateCurveCoeffs(count);
    } else {
        ThePumpEfficiencyCurve.Clear();
    }
}

namespace {

// Fits `curve` through the base points whose chosen value is not negative.
template <typename Value>
void FitBaseCurve(const TPumpPoints& base, std::int32_t n, TQuadraticCurves& curve, Value value) {
    curve.Clear();
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const TPumpPoint& p = base.Points[i];
        if (value(p) >= 0.0) {
            curve.CurvePoints[++count] = {p.Flow_kgs, value(p)};
        }
    }
    if (count >= 3) {
        curve.CalculateCurveCoeffs(count);
    } else {
        curve.Clear();
    }
}

} // namespace

void TPump::calcPumpBaseDataNPSHCurve() {
    FitBaseCurve(BaseDataPumpPoints, BaseCount(), PumpBaseDataNPSHrCurve,
                 [](const TPumpPoint& p) { return p.NPSHr_mHd; });
}

void TPump::calcPumpBaseDataEfficiencyCurve() {
    FitBaseCurve(BaseDataPumpPoints, BaseCount(), PumpBaseDataEfficiencyCurve,
                 [](const TPumpPoint& p) { return p.EfficiencyPercent; });
}

// =============================================================================================
// Evaluation

double TPump::calcPumpHead_mHd_Fluid(double Flow_m3s, double FluidDensity_kgs_m3) const {
    switch (PumpType) {
    case PumpFixedHead:
        return SetHeadInFluid(FluidDensity_kgs_m3);
    case PumpFixedSpeed: {
        if (RunningCount() < 3) {
            return 0.0;
        }
        const double head = PumpCurve_Qm3s_mHd.CalculateY(std::fabs(Flow_m3s));
        return head < 0.0 ? 0.0 : head;
    }
    case PumpFixedFlow:
    default:
        return 0.0;
    }
}

double TPump::calcPumpHead_Bar(double Flow_kgs, double FluidDensity_kgs_m3) const {
    if (!IsPositive(FluidDensity_kgs_m3)) {
        return 0.0;
    }
    return FluidHeadToBar(
        calcPumpHead_mHd_Fluid(Flow_kgs / FluidDensity_kgs_m3, FluidDensity_kgs_m3),
        FluidDensity_kgs_m3);
}

double TPump::calcPumpNPSHr_mHd_Fluid(double Flow_m3s, double FluidDensity_kgs_m3) const {
    if (PumpType != PumpFixedSpeed || RunningCount() < 3 || !IsPositive(FluidDensity_kgs_m3)) {
        return 0.0;
    }
    const double npshr = PumpNPSHrCurve.CalculateY(Flow_m3s * FluidDensity_kgs_m3);
    return npshr < 0.0 ? 0.0 : npshr;
}

double TPump::calcPumpEfficiency(double Flow_m3s, double FluidDensity_kgs_m3) const {
    if (PumpType != PumpFixedSpeed || RunningCount() < 3 || !IsPositive(FluidDensity_kgs_m3)) {
        return 0.0;
    }
    const double efficiency = PumpEfficiencyCurve.CalculateY(Flow_m3s * FluidDensity_kgs_m3);
    return efficiency < 0.0 ? 0.0 : efficiency;
}

double TPump::calcPumpFlow_m3s(double Head_mHd) const {
    const std::int32_t n = RunningCount();
    if (n < 1) {
        return 0.0;
    }
    const double first = PumpPoints.Points[1].Flow_m3s;
    const double step = (PumpPoints.Points[n].Flow_m3s - first) / FlowAtHeadSteps;
    for (int k = 0; k < FlowAtHeadSteps; ++k) {
        const double q = first + k * step;
        const double h = PumpCurve_Qm3s_mHd.CalculateY(q);
        if (0.9999 * Head_mHd < h && h < 1.0001 * Head_mHd) {
            return q < 0.0 ? 0.0 : q;
        }
    }
    return 0.0;
}

double TPump::calcPumpHead_mHd_Fluid_DifferentialQm3s(double Flow_m3s,
                                                      double /*FluidDensity_kgs_m3*/) const {
    if (PumpType != PumpFixedSpeed || RunningCount() < 3) {
        return 0.0;
    }
    const double slope = PumpCurve_Qm3s_mHd.CalculateDifferentialDYDX(std::fabs(Flow_m3s));
    return Flow_m3s < 0.0 ? -slope : slope;
}

double TPump::calcPumpHead_mHd_Fluid_DifferentialQkgs(double Flow_kgs,
                                                      double FluidDensity_kgs_m3) const {
    if (PumpType != PumpFixedSpeed || RunningCount() < 3 || !IsPositive(FluidDensity_kgs_m3)) {
        return 0.0;
    }
    const double slope = PumpCurve_Qkgs_mHd.CalculateDifferentialDYDX(std::fabs(Flow_kgs));
    return Flow_kgs / FluidDensity_kgs_m3 < 0.0 ? -slope : slope;
}

double TPump::calcPumpHead_Bar_DifferentialQkgs(double Flow_kgs, double FluidDensity_kgs_m3) const {
    if (PumpType != PumpFixedSpeed || RunningCount() < 3 || !IsPositive(FluidDensity_kgs_m3)) {
        return 0.0;
    }
    const double slope = PumpCurve_Qkgs_Bar.CalculateDifferentialDYDX(std::fabs(Flow_kgs));
    return Flow_kgs / FluidDensity_kgs_m3 < 0.0 ? -slope : slope;
}

double TPump::LinearTheoryCalcMaxPumpHead_Bar(double FluidDensity_kgs_m3) const {
    switch (PumpType) {
    case PumpFixedHead:
        return FluidHeadToBar(SetHeadInFluid(FluidDensity_kgs_m3), FluidDensity_kgs_m3);
    case PumpFixedSpeed:
        if (RunningCount() < 1) {
            return 0.0;
        }
        return FluidHeadToBar(HeadInFluid(PumpPoints, PumpPoints.Points[1], FluidDensity_kgs_m3),
                              FluidDensity_kgs_m3);
    case PumpFixedFlow:
    default:
        return 0.0;
    }
}

void TPump::LinearTheoryGetQuadraticCoeffForFlowKgsAndBar(double FluidDensity_kgs_m3, double& a,
                                                          double& b, double& c) const {
    const std::int32_t n = RunningCount();
    if (n < 2) {
        a = 0.0;
        b = 0.0;
        c = 0.0;
        return;
    }
    auto bar = [&](int i) {
        return FluidHeadToBar(HeadInFluid(PumpPoints, PumpPoints.Points[i], FluidDensity_kgs_m3),
                              FluidDensity_kgs_m3);
    };
    const auto& p = PumpPoints.Points;
    calcQuadraticPumpCoefficents(a, b, c, p[1].Flow_kgs, bar(1), p[2].Flow_kgs, bar(2),
                                 p[n].Flow_kgs, bar(n));
}

double TPump::LinearTheoryCalcStraightLinePumpHead_Bar(double Flow_kgs,
                                                       double FluidDensity_kgs_m3) const {
    if (PumpType == PumpFixedHead) {
        return FluidHeadToBar(SetHeadInFluid(FluidDensity_kgs_m3), FluidDensity_kgs_m3);
    }
    const std::int32_t n = RunningCount();
    if (PumpType != PumpFixedSpeed || n < 1) {
        return 0.0;
    }
    const TPumpPoint& p1 = PumpPoints.Points[1];
    const TPumpPoint& pn = PumpPoints.Points[n];
    const double h1 = HeadInFluid(PumpPoints, p1, FluidDensity_kgs_m3);
    const double hn = HeadInFluid(PumpPoints, pn, FluidDensity_kgs_m3);
    const double dq = pn.Flow_kgs - p1.Flow_kgs;
    const double s = dq == 0.0 ? 0.0 : (hn - h1) / dq;
    return FluidHeadToBar(h1 + s * Flow_kgs, FluidDensity_kgs_m3);
}

void TPump::LinearTheoryCalcStraightLinePumpHead_Bar_mc(double Flow_kgs, double FluidDensity_kgs_m3,
                                                        double& m, double& c) const {
    m = 0.0;
    c = 0.0;
    const std::int32_t n = RunningCount();
    if (PumpType == PumpFixedHead) {
        c = FluidHeadToBar(SetHeadInFluid(FluidDensity_kgs_m3), FluidDensity_kgs_m3);
    } else if (PumpType == PumpFixedSpeed && n >= 1) {
        const TPumpPoint& p1 = PumpPoints.Points[1];
        const TPumpPoint& pn = PumpPoints.Points[n];
        const double h1 =
            FluidHeadToBar(HeadInFluid(PumpPoints, p1, FluidDensity_kgs_m3), FluidDensity_kgs_m3);
        const double hn =
            FluidHeadToBar(HeadInFluid(PumpPoints, pn, FluidDensity_kgs_m3), FluidDensity_kgs_m3);
        c = h1;
        if (pn.Flow_kgs != p1.Flow_kgs) {
            m = (hn - h1) / (pn.Flow_kgs - p1.Flow_kgs);
        }
    }
    if (Flow_kgs < 0.0) {
        m = -m;
        c = -c;
    }
}

double TPump::LinearTheorycalcPumpHead_Bar_DifferentialQkgs(double /*Flow_kgs*/,
                                                            double FluidDensity_kgs_m3) const {
    const std::int32_t n = RunningCount();
    if (PumpType != PumpFixedSpeed || n < 1) {
        return 0.0;
    }
    const TPumpPoint& p1 = PumpPoints.Points[1];
    const TPumpPoint& pn = PumpPoints.Points[n];
    const double h1 =
        FluidHeadToBar(HeadInFluid(PumpPoints, p1, FluidDensity_kgs_m3), FluidDensity_kgs_m3);
    const double hn =
        FluidHeadToBar(HeadInFluid(PumpPoints, pn, FluidDensity_kgs_m3), FluidDensity_kgs_m3);
    if (hn == h1) {
        return 0.0;
    }
    if (pn.Flow_kgs == p1.Flow_kgs) {
        return 1000.0;
    }
    return (h1 - hn) / (pn.Flow_kgs - p1.Flow_kgs);
}

// =============================================================================================
// BEP and efficiency queries

double TPump::GetFlowAtBEP_kgs() const {
    if (PumpEfficiencyCurve.PointsCount < 1) {
        return 0.0;
    }
    double flow = 0.0;
    double efficiency = 0.0;
    PumpEfficiencyCurve.CalculateXAtMaxY(0.0, LastX(PumpEfficiencyCurve), flow, efficiency);
    return flow;
}

double TPump::GetPercentAtBEP() const {
    if (PumpEfficiencyCurve.PointsCount < 1) {
        return 0.0;
    }
    double flow = 0.0;
    double efficiency = 0.0;
    PumpEfficiencyCurve.CalculateXAtMaxY(0.0, LastX(PumpEfficiencyCurve), flow, efficiency);
    return efficiency;
}

double TPump::GetFlowAtBEP_m3s(double FluidDensity_kgs_m3) const {
    if (!IsPositive(FluidDensity_kgs_m3)) {
        return 0.0;
    }
    return GetFlowAtBEP_kgs() / FluidDensity_kgs_m3;
}

double TPump::GetFlowAtBaseDataBEP_m3s(double /*FluidDensity_kgs_m3*/) const {
    double best = 0.0;
    double flow = 0.0;
    for (std::int32_t i = 1; i <= BaseCount(); ++i) {
        const TPumpPoint& p = BaseDataPumpPoints.Points[i];
        if (p.EfficiencyPercent > best) {
            best = p.EfficiencyPercent;
            flow = p.Flow_m3s;
        }
    }
    return flow;
}

std::int32_t TPump::GetPointNumWithBEP_m3s() const {
    double best = 0.0;
    std::int32_t result = 1;
    for (std::int32_t i = 1; i <= RunningCount(); ++i) {
        if (PumpPoints.Points[i].EfficiencyPercent > best) {
            best = PumpPoints.Points[i].EfficiencyPercent;
            result = i;
        }
    }
    return result;
}

void TPump::CalcBEPFlow(double FluidDensity_kgs_m3, double& preferedOpFlowMin,
                        double& preferedOpFlowMax, TUnit& preferedOpFlowDisplayUnit) const {
    preferedOpFlowDisplayUnit = PumpPoints.FlowDisplayUnit;
    preferedOpFlowMin = 0.0;
    preferedOpFlowMax = 0.0;
    if (PreferredOpRegionFromPercent <= 0 || PreferredOpRegionToPercent <= 0) {
        return;
    }
    double bep = 0.0;
    if (PumpEfficiencyCurve.PointsCount > 0) {
        try {
            bep = ConvertFlow(unt_kg_sec, preferedOpFlowDisplayUnit, StandardModel,
                              GetFlowAtBEP_kgs(), FluidDensity_kgs_m3, 0.0, StandardTemperature_K,
                              StandardAtmosphere_bar_a);
        } catch (const EQuenmarkException&) {
            bep = 0.0; // no density for a volume flow, or a unit that is no flow
        }
    }
    preferedOpFlowMin = PreferredOpRegionFromPercent * bep / 100.0;
    preferedOpFlowMax = bep * PreferredOpRegionToPercent / 100.0;
}

double TPump::GetPointMaxFlow_kgs_withEffiencyGreaterThanZero() const {
    double flow = 0.0;
    for (std::int32_t i = 1; i <= RunningCount(); ++i) {
        if (PumpPoints.Points[i].EfficiencyPercent > 0.0) {
            flow = PumpPoints.Points[i].Flow_kgs;
        }
    }
    return flow;
}

double TPump::GetPointMaxPower_Kw_withEffiencyGreaterThanZero() const {
    double power = 0.0;
    for (std::int32_t i = 1; i <= RunningCount(); ++i) {
        const TPumpPoint& p = PumpPoints.Points[i];
        if (p.EfficiencyPercent > 0.0) {
            power = std::max(power, PumpPowerKwCurve.CalculateY(p.Flow_kgs));
        }
    }
    return power;
}

double TPump::GetPointMinEfficiencywithEffiencyGreaterThanZero() const {
    double efficiency = 101.0;
    for (std::int32_t i = 1; i <= RunningCount(); ++i) {
        const double e = PumpPoints.Points[i].EfficiencyPercent;
        if (e > 0.0 && e < efficiency) {
            efficiency = e;
        }
    }
    return efficiency > 100.0 ? 0.0 : efficiency;
}

double TPump::GetMaxEfficiencywithEffiencyGreaterThanZero() const {
    const std::int32_t n = RunningCount();
    if (n < 2) {
        return 0.0;
    }
    double flow = 0.0;
    double efficiency = 0.0;
    PumpEfficiencyCurve.CalculateXAtMaxY(PumpPoints.Points[2].Flow_kgs,
                                         PumpPoints.Points[n].Flow_kgs, flow, efficiency);
    return efficiency < 0.0 ? 0.0 : efficiency;
}

double TPump::GetPointBaseDataMaxEfficiencywithEffiencyGreaterThanZero() const {
    double efficiency = 0.0;
    for (std::int32_t i = 1; i <= BaseCount(); ++i) {
        efficiency = std::max(efficiency, BaseDataPumpPoints.Points[i].EfficiencyPercent);
    }
    return efficiency;
}

bool TPump::isEfficiencyCurveZero() const {
    for (std::int32_t i = 1; i <= RunningCount(); ++i) {
        if (PumpPoints.Points[i].EfficiencyPercent > 0.0) {
            return false;
        }
    }
    return true;
}

bool TPump::isEfficiencyCurveValid() const {
    const std::int32_t n = RunningCount();
    const std::int32_t b = GetPointNumWithBEP_m3s();
    const auto& p = PumpPoints.Points;
    // Efficiency must rise towards the BEP ...
    for (std::int32_t i = 2; i <= b - 1 && i < n; ++i) {
        if (p[i].Flow_kgs > 0.0 && p[i].EfficiencyPercent > 0.001 &&
            p[i].Flow_kgs > BaseDataPumpPoints.Points[2].Flow_kgs &&
            p[i].EfficiencyPercent > 1.01 * p[i + 1].EfficiencyPercent) {
            return false;
        }
    }
    // ... and fall after it.
    for (std::int32_t i = b; i <= n - 1; ++i) {
        if (p[i].EfficiencyPercent > 0.001 &&
            p[i + 1].EfficiencyPercent > 1.01 * p[i].EfficiencyPercent) {
            return false;
        }
    }
    return true;
}

double TPump::GetMinFlowLine_kgs() const {
    const std::int32_t n = RunningCount();
    if (n < 1) {
        return 0.0;
    }
    const double span = std::fabs(PumpImpellerDiameterMax_m - PumpImpellerDiameterMin_m);
    const double offset = std::fabs(ImpellerDiameter_m - PumpImpellerDiameterMin_m);
    const double t = span == 0.0 || offset == 0.0 ? 0.0 : offset / span;
    const double percent =
        PumpGraphOptions.MinDiamMinFlowPercent +
        t * (PumpGraphOptions.MaxDiamMinFlowPercent - PumpGraphOptions.MinDiamMinFlowPercent);
    return percent / 100.0 * PumpPoints.Points[n].Flow_kgs;
}

double TPump::GetMinFlowLine_m3s(double FluidDensity_kgs_m3) const {
    if (!IsPositive(FluidDensity_kgs_m3)) {
        return 0.0;
    }
    return GetMinFlowLine_kgs() / FluidDensity_kgs_m3;
}

// =============================================================================================
// Units housekeeping

TUnit TPump::getPowerDisplayUnit() {
    const TUnit flow = PumpPoints.FlowDisplayUnit;
    const bool metric =
        (flow >= unt_m3_sec && flow <= unt_L_hour) || (flow >= unt_kg_sec && flow <= unt_kg_hour);
    PumpPoints.PowerDisplayUnit = metric ? unt_KW : unt_HP;
    return PumpPoints.PowerDisplayUnit;
}

void TPump::GetImpellerDiameterIncrement(double& ImpellerDiameterIncrement_m,
                                         TUnit TheImpellerDiameterUnit) const {
    // A fortieth of an inch for imperial lengths, a millimetre otherwise.
    ImpellerDiameterIncrement_m =
        TheImpellerDiameterUnit == unt_ft || TheImpellerDiameterUnit == unt_inch ? 0.000635 : 0.001;
}

void TPump::UpdateToStoredFluidHeadIfDisplaySetFluidHead(double FluidDensity_kgs_m3) {
    // Worked on copies and assigned at the end, so that a refused conversion changes nothing.
    bool setStored = SetFixedHead_Stored_mH2O;
    double setHead = SetFixedHead_FluidHead_m;
    TUnit setUnit = SetFixedHeadDisplayUnit;
    UpdateSetHead(setStored, setHead, setUnit, FluidDensity_kgs_m3);

    TPumpPoints running = PumpPoints;
    if (running.SetHead_Stored_mH2O && IsFluidHeadUnit(running.HeadDisplayUnit)) {
        for (int i = 1; i <= MaxPumpPoints; ++i) {
            running.Points[i].Head_mHd = ConvertDifferentialPressure(
                unt_m_H2O, unt_m_hd_fluid, running.Points[i].Head_mHd, FluidDensity_kgs_m3);
        }
        running.SetHead_Stored_mH2O = false;
    }
    if (running.SetNPSHr_Stored_mH2O) {
        for (int i = 1; i <= MaxPumpPoints; ++i) {
            running.Points[i].NPSHr_mHd = ConvertDifferentialPressure(
                unt_m_H2O, unt_m_hd_fluid, running.Points[i].NPSHr_mHd, FluidDensity_kgs_m3);
        }
        running.SetNPSHr_Stored_mH2O = false;
    }
    running.NPSHrDisplayUnit =
        NPSHrUnitForHeadUnit(running.HeadDisplayUnit).value_or(unt_m_hd_fluid);

    SetFixedHead_Stored_mH2O = setStored;
    SetFixedHead_FluidHead_m = setHead;
    SetFixedHeadDisplayUnit = setUnit;
    PumpPoints = running;
}

void TPump::ConvertBaseDataTomHeadFluidOrmH2ODependingOnRunningCurveHeadDisplayUnit(
    double FluidDensity_kgs_m3) {
    bool setStored = SetFixedHead_Stored_mH2O;
    double setHead = SetFixedHead_FluidHead_m;
    TUnit setUnit = SetFixedHeadDisplayUnit;
    UpdateSetHead(setStored, setHead, setUnit, FluidDensity_kgs_m3);

    TPumpPoints running = PumpPoints;
    TPumpPoints base = BaseDataPumpPoints;
    const bool runningShowsFluidHead = IsFluidHeadUnit(running.HeadDisplayUnit);
    if (base.SetHead_Stored_mH2O && runningShowsFluidHead) {
        for (int i = 1; i <= MaxPumpPoints; ++i) {
            base.Points[i].Head_mHd = ConvertDifferentialPressure(
                unt_m_H2O, unt_m_hd_fluid, base.Points[i].Head_mHd, FluidDensity_kgs_m3);
        }
        base.SetHead_Stored_mH2O = false;
        running.SetHead_Stored_mH2O = false;
    } else if (!base.SetHead_Stored_mH2O && !runningShowsFluidHead) {
        for (int i = 1; i <= MaxPumpPoints; ++i) {
            base.Points[i].Head_mHd = ConvertDifferentialPressure(
                unt_m_hd_fluid, unt_m_H2O, base.Points[i].Head_mHd, FluidDensity_kgs_m3);
        }
        base.SetHead_Stored_mH2O = true;
        running.SetHead_Stored_mH2O = true;
    }
    base.FlowDisplayUnit =
        IsMassFlowUnit(running.FlowDisplayUnit) ? unt_m3_sec : running.FlowDisplayUnit;
    base.HeadDisplayUnit = running.HeadDisplayUnit;
    base.PowerDisplayUnit = running.PowerDisplayUnit;
    if (base.SetNPSHr_Stored_mH2O) {
        for (int i = 1; i <= MaxPumpPoints; ++i) {
            base.Points[i].NPSHr_mHd = ConvertDifferentialPressure(
                unt_m_H2O, unt_m_hd_fluid, base.Points[i].NPSHr_mHd, FluidDensity_kgs_m3);
        }
        base.SetNPSHr_Stored_mH2O = false;
        running.SetNPSHr_Stored_mH2O = false;
    }
    base.NPSHrDisplayUnit = unt_m_hd_fluid;
    running.NPSHrDisplayUnit =
        NPSHrUnitForHeadUnit(base.HeadDisplayUnit).value_or(running.NPSHrDisplayUnit);

    SetFixedHead_Stored_mH2O = setStored;
    SetFixedHead_FluidHead_m = setHead;
    SetFixedHeadDisplayUnit = setUnit;
    PumpPoints = running;
    BaseDataPumpPoints = base;
}
