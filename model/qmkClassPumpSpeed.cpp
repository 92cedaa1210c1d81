// The pump: its speed and impeller-diameter changes by the affinity laws, and the running curves
// they give.
#include "model/qmkClassPump.h"

#include <algorithm>
#include <cmath>

#include "model/qmkCalculations.h"
#include "model/qmkClassPumpShared.h"

namespace {

using namespace pumpshared;

constexpr double DiameterTolerance_m = 1e-6;
// Impeller trim limit of 40 %, with a margin of 0.2 %.
constexpr double MaxImpellerTrimRatio = (40.0 + 0.2) / 100.0;
// A base point is past the BEP from 1.01 x the BEP flow on, at the start of the NPSHr curve up to
// 0.7 x the BEP flow.
constexpr double BEPBranchFactor = 1.01;
constexpr double NPSHrStartFactor = 0.7;

double FirstX(const TQuadraticCurves& curve) {
    return curve.PointsCount >= 1 && curve.MaxCurvePoints >= 1 ? curve.CurvePoints[1].X : 0.0;
}

bool AnyZero(double s1, double s2, double d1, double d2) {
    return s1 == 0.0 || s2 == 0.0 || d1 == 0.0 || d2 == 0.0;
}

} // namespace

// =============================================================================================
// Speed and impeller-diameter changes

void TPump::getPredictedFlowForSpeedAndDiameterChangeStdAffinityLaw(double s1, double s2, double d1,
                                                                    double d2, double q1,
                                                                    double& q2) const {
    q2 = AnyZero(s1, s2, d1, d2) ? 0.0 : q1 * (s2 / s1) * (d2 / d1);
}

void TPump::getPredictedFlowForSpeedAndDiameterChange(double s1, double s2, double d1, double d2,
                                                      double q1, double& q2) const {
    getPredictedFlowForSpeedAndDiameterChangeStdAffinityLaw(s1, s2, d1, d2, q1, q2);
}

void TPump::getPredictedHeadForSpeedAndDiameterChangeStdAffinityLaw(double s1, double s2, double d1,
                                                                    double d2, double h1,
                                                                    double& h2) const {
    if (AnyZero(s1, s2, d1, d2)) {
        h2 = 0.0;
        return;
    }
    const double s = s2 / s1;
    const double d = d2 / d1;
    h2 = h1 * s * s * d * d;
}

void TPump::getPredictedHeadForSpeedAndDiameterChange(double s1, double s2, double d1, double d2,
                                                      double h1, double h1Max, double& h2) const {
    if (AnyZero(s1, s2, d1, d2)) {
        h2 = 0.0;
        return;
    }
    const double t = std::fabs(d1 - d2) / d1;
    const TPumpMultiplierPair& M =
        d2 >= d1 ? FlowHeadCurveMaxImpellerMultipliers : FlowHeadCurveMinImpellerMultipliers;
    const double g = 1.0 + t * t * M[2];
    // The flow-dependent correction grows from the shut-off head; without one there is none.
    const double c = h1Max != 0.0 ? (h1Max - h1) / h1Max : 0.0;
    const double k = 1.0 + 20.0 * c * c * t * M[1];
    const double s = s2 / s1;
    const double d = d2 / d1;
    h2 = h1 * s * s * d * d * g * g * k;
}

void TPump::getPredictedPowerBeforeBEPForSpeedAndDiameterChange(
    double s1, double s2, double d1, double d2, double f1, double /*f2*/, double /*fStart*/,
    double /*fMax*/, double fBEP, double /*h1*/, double /*h2*/, double p1, double& p2) const {
    if (AnyZero(s1, s2, d1, d2)) {
        p2 = 0.0;
        return;
    }
    const double t = std::fabs(d1 - d2) / d1;
    const TPumpMultiplierPair& E =
        d2 >= d1 ? EfficiencyCurveMaxImpellerMultipliers : EfficiencyCurveMinImpellerMultipliers;
    const double m = f1 >= BEPBranchFactor * fBEP ? 1.0 + t * t * E[2] : 1.0 + t * t * E[1];
    const double s = s2 / s1;
    const double d = d2 / d1;
    p2 = p1 * s * s * s * d * d * d * m * m * m;
}

void TPump::ResetToAffinityLawPredictions() {
    FlowHeadCurveMaxImpellerMultipliers.fill(0.0);
    FlowHeadCurveMinImpellerMultipliers.fill(0.0);
    EfficiencyCurveMaxImpellerMultipliers.fill(0.0);
    EfficiencyCurveMinImpellerMultipliers.fill(0.0);
    EfficiencyMinImpellerPointMultipliers.fill(1.0);
    EfficiencyMaxImpellerPointMultipliers.fill(1.0);
}

std::int32_t TPump::EfficiencyMaxImpellerPointMultipliersUsed() const {
    return static_cast<std::int32_t>(std::count_if(
        EfficiencyMaxImpellerPointMultipliers.begin() + 1,
        EfficiencyMaxImpellerPointMultipliers.end(), [](double m) { return m != 1.0; }));
}

std::int32_t TPump::EfficiencyMinImpellerPointMultipliersUsed() const {
    return static_cast<std::int32_t>(std::count_if(
        EfficiencyMinImpellerPointMultipliers.begin() + 1,
        EfficiencyMinImpellerPointMultipliers.end(), [](double m) { return m != 1.0; }));
}

bool TPump::IsMinImpellerToMaxImpellerRatioOk() const {
    if (PumpImpellerDiameterMax_m <= 0.0) {
        return true;
    }
    const double ratio = std::fabs(PumpImpellerDiameterMax_m - PumpImpellerDiameterMin_m) /
                         PumpImpellerDiameterMax_m;
    return std::isfinite(ratio) && ratio <= MaxImpellerTrimRatio;
}

double TPump::calcSuctionSpecificSpeed(double TheSpeed_rpm, double TheFlow_kgs,
                                       double TheNPSHr_mHd_Fluid,
                                       double TheFluidDensity_kgs_m3) const {
    if (!IsPositive(TheFluidDensity_kgs_m3)) {
        return 0.0;
    }
    try {
        const double q_gpm =
            ConvertFlow(unt_kg_sec, unt_gpm_USA, StandardModel, TheFlow_kgs, TheFluidDensity_kgs_m3,
                        0.0, StandardTemperature_K, StandardAtmosphere_bar_a);
        const double h_ft = ConvertDifferentialPressure(unt_m_hd_fluid, unt_ft_hd_fluid,
                                                        TheNPSHr_mHd_Fluid, TheFluidDensity_kgs_m3);
        if (q_gpm <= 0.0 || h_ft <= 0.0) {
            return 0.0;
        }
        return TheSpeed_rpm * std::sqrt(q_gpm) / std::pow(h_ft, 0.75);
    } catch (const EQuenmarkException&) {
        return 0.0;
    }
}

double TPump::calcNPSHr_mHd_fromSuctionSpecificSpeed(double TheSuctionSpecificSpeed,
                                                     double TheSpeed_rpm, double TheFlow_kgs,
                                                     double TheFluidDensity_kgs_m3) const {
    if (TheFlow_kgs <= 0.0 || TheSuctionSpecificSpeed <= 0.0 ||
        !IsPositive(TheFluidDensity_kgs_m3)) {
        return 0.0;
    }
    try {
        const double q_gpm =
            ConvertFlow(unt_kg_sec, unt_gpm_USA, StandardModel, TheFlow_kgs, TheFluidDensity_kgs_m3,
                        0.0, StandardTemperature_K, StandardAtmosphere_bar_a);
        const double h_ft =
            std::pow(TheSpeed_rpm * std::sqrt(q_gpm) / TheSuctionSpecificSpeed, 4.0 / 3.0);
        return ConvertDifferentialPressure(unt_ft_hd_fluid, unt_m_hd_fluid, h_ft,
                                           TheFluidDensity_kgs_m3);
    } catch (const EQuenmarkException&) {
        return 0.0;
    }
}

double TPump::calcBaseDataSuctionSpecificSpeed(double TheFluidDensity_kgs_m3) const {
    double flow = 0.0;
    double efficiency = 0.0;
    PumpBaseDataEfficiencyCurve.CalculateXAtMaxY(
        FirstX(PumpBaseDataEfficiencyCurve), LastX(PumpBaseDataEfficiencyCurve), flow, efficiency);
    return calcSuctionSpecificSpeed(
        BaseDataSpeed_rpm, flow, PumpBaseDataNPSHrCurve.CalculateY(flow), TheFluidDensity_kgs_m3);
}

void TPump::UpdateRunningDataForSpeedAndImpellerDiameter(std::int32_t TheSpeed_rpm,
                                                         double TheImpellerDiameter_m,
                                                         double FluidDensity_kgs_m3, bool& Valid) {
    Valid = false;
    const double s1 = BaseDataSpeed_rpm;
    const double s2 = TheSpeed_rpm;
    const double d1 = BaseDataImpellerDiameter_m;
    const double d2 = TheImpellerDiameter_m;
    const double density = FluidDensity_kgs_m3;
    if (AnyZero(s1, s2, d1, d2) || !IsPositive(density)) {
        return;
    }
    Speed_rpm = TheSpeed_rpm;
    ImpellerDiameter_m = TheImpellerDiameter_m;
    const double fBEP = GetFlowAtBaseDataBEP_m3s(density) * density;
    const double Emax = GetPointBaseDataMaxEfficiencywithEffiencyGreaterThanZero();

    // The running points are the base points moved, one for one.
    const std::int32_t n = BaseCount();
    const auto& B = BaseDataPumpPoints.Points;
    auto& P = PumpPoints.Points;
    PumpPoints.PointsCount = n;
    for (std::int32_t i = n + 1; i <= MaxPumpPoints; ++i) {
        P[i] = TPumpPoint{};
    }
    const double fMax = n >= 1 ? B[n].Flow_kgs : 0.0;
    const double speedSpan = static_cast<double>(PumpSpeedMaxRpm) - PumpSpeedMinRpm;

    for (std::int32_t i = 1; i <= n; ++i) {
        double p1 = 0.0;
        if (B[i].EfficiencyPercent != 0.0) {
            p1 = CalcHydraulicPowerKw(B[i].Head_mHd, density, B[i].Flow_kgs / density) /
                 (B[i].EfficiencyPercent / 100.0);
        }
        double qs = 0.0;
        double hs = 0.0;
        getPredictedFlowForSpeedAndDiameterChangeStdAffinityLaw(s1, s2, d1, d2, B[i].Flow_kgs, qs);
        getPredictedHeadForSpeedAndDiameterChangeStdAffinityLaw(s1, s2, d1, d2, B[i].Head_mHd, hs);

        getPredictedFlowForSpeedAndDiameterChange(s1, s2, d1, d2, B[i].Flow_m3s, P[i].Flow_m3s);
        getPredictedFlowForSpeedAndDiameterChange(s1, s2, d1, d2, B[i].Flow_kgs, P[i].Flow_kgs);
        getPredictedHeadForSpeedAndDiameterChange(s1, s2, d1, d2, B[i].Head_mHd, B[1].Head_mHd,
                                                  P[i].Head_mHd);

        double p2 = 0.0;
        getPredictedPowerBeforeBEPForSpeedAndDiameterChange(
            s1, s2, d1, d2, B[i].Flow_kgs, P[i].Flow_kgs, B[2].Flow_kgs, fMax, fBEP, B[i].Head_mHd,
            P[i].Head_mHd, p1, p2);

        if (qs != 0.0 && hs != 0.0) {
            double r = (P[i].Flow_kgs / qs) * (P[i].Head_mHd / hs);
            double hd = 0.0;
            getPredictedHeadForSpeedAndDiameterChange(1.0, 1.0, d1, d2, B[i].Head_mHd,
                                                      B[1].Head_mHd, hd);
            const double k = hd != 0.0 ? 1.0 - B[i].Head_mHd / hd : 0.0;
            const int j = B[i].Flow_kgs >= BEPBranchFactor * fBEP ? 2 : 1;
            if (d2 < d1) {
                r *= k * k * EfficiencyCurveMinImpellerMultipliers[j] + 1.0;
            } else if (d2 > d1) {
                r *= k * k * EfficiencyCurveMaxImpellerMultipliers[j] + 1.0;
            }
            p2 *= r;
        }

        const double ph = CalcHydraulicPowerKw(P[i].Head_mHd, density, P[i].Flow_kgs / density);
        double e = 0.0;
        if (d1 - DiameterTolerance_m < d2 && d2 < d1 + DiameterTolerance_m) {
            e = B[i].EfficiencyPercent;
        } else if (p2 > 0.0) {
            e = ph / p2 * 100.0;
            e *= d2 > d1 ? EfficiencyMaxImpellerPointMultipliers[i]
                         : EfficiencyMinImpellerPointMultipliers[i];
            e = std::min(e, 1.2 * Emax);
            if (e > 100.0) {
                e = Emax;
            }
        }
        if (speedSpan > 0.0) {
            auto u = [&](double s) { return (s - PumpSpeedMinRpm) / speedSpan; };
            e += PumpEfficiencyMaxSpeedEfficPercentIncrease / 100.0 *
                 (u(Speed_rpm) - u(BaseDataSpeed_rpm)) * e;
        }
        P[i].EfficiencyPercent = e;
    }

    for (std::int32_t i = 1; i <= n; ++i) {
        const double nss = calcSuctionSpecificSpeed(s1, B[i].Flow_kgs, B[i].NPSHr_mHd, density);
        P[i].NPSHr_mHd = calcNPSHr_mHd_fromSuctionSpecificSpeed(nss, s2, P[i].Flow_kgs, density);
        const bool atStart = B[i].Flow_kgs <= NPSHrStartFactor * fBEP;
        double t = 0.0;
        double percent = 0.0;
        if (d2 < d1) {
            const double span = d1 - PumpImpellerDiameterMin_m;
            t = span > 0.0 ? (d1 - d2) / span : 0.0;
            percent = atStart ? PumpNPSHStartMinDiamNpshPercentIncrease
                              : PumpNPSHEndMinDiamNpshPercentIncrease;
        } else if (d2 > d1) {
            const double span = PumpImpellerDiameterMax_m - d1;
            t = span > 0.0 ? (d2 - d1) / span : 0.0;
            percent = atStart ? PumpNPSHStartMaxDiamNpshPercentIncrease
                              : PumpNPSHEndMaxDiamNpshPercentIncrease;
        }
        P[i].NPSHr_mHd *= 1.0 + percent / 100.0 * t;
        // NPSHr never falls with flow.
        if (i > 1 && P[i - 1].NPSHr_mHd > P[i].NPSHr_mHd) {
            P[i].NPSHr_mHd = P[i - 1].NPSHr_mHd;
        }
    }
    Valid = true;
}

void TPump::UpdateRunningDataForSpeedAndImpellerDiameter1(std::int32_t TheSpeed_rpm,
                                                          double TheImpellerDiameter_m,
                                                          double FluidDensity_kgs_m3, bool& Valid) {
    Valid = false;
    if (!IsPositive(FluidDensity_kgs_m3)) {
        return;
    }
    calcPumpBaseDataNPSHCurve();
    calcPumpBaseDataEfficiencyCurve();
    PumpBaseDataSuctionSpecificSpeedAtBEP = calcBaseDataSuctionSpecificSpeed(FluidDensity_kgs_m3);

    struct Impeller {
        double Diameter_m;
        TQuadraticCurves& Head;
        TQuadraticCurves& Efficiency;
    };
    const Impeller impellers[] = {
        {PumpImpellerDiameterMin_m, PumpMinDiamCurve_Qkgs_mHd,
         PumpMinDiamCurrentSpeedEfficiencyCurve},
        {BaseDataImpellerDiameter_m, PumpBaseDiamCurve_Qkgs_mHd,
         PumpBaseDiamCurrentSpeedEfficiencyCurve},
        {PumpImpellerDiameterMax_m, PumpMaxDiamCurve_Qkgs_mHd,
         PumpMaxDiamCurrentSpeedEfficiencyCurve},
    };
    for (const Impeller& impeller : impellers) {
        bool impellerValid = false;
        UpdateRunningDataForSpeedAndImpellerDiameter(TheSpeed_rpm, impeller.Diameter_m,
                                                     FluidDensity_kgs_m3, impellerValid);
        calcPumpCurveFlowAndEfficFromRunningData(FluidDensity_kgs_m3, impeller.Head,
                                                 impeller.Efficiency);
    }
    UpdateRunningDataForSpeedAndImpellerDiameter(TheSpeed_rpm, TheImpellerDiameter_m,
                                                 FluidDensity_kgs_m3, Valid);
    calcPumpCurves(FluidDensity_kgs_m3);
}

void TPump::UpdateRunningDataForSpeedAndImpellerDiameter2(std::int32_t TheSpeed_rpm,
                                                          double TheImpellerDiameter_m,
                                                          double FluidDensity_kgs_m3, bool& Valid) {
    Valid = false;
    // Without a speed, a base speed or a base impeller the affinity laws give nothing; the
    // running data stay as they are.
    if (!IsPositive(FluidDensity_kgs_m3) || TheSpeed_rpm == 0 || BaseDataSpeed_rpm == 0 ||
        BaseDataImpellerDiameter_m == 0.0) {
        return;
    }
    Speed_rpm = TheSpeed_rpm;
    const double d = TheImpellerDiameter_m;
    const double d1 = BaseDataImpellerDiameter_m;
    const double dMin = PumpImpellerDiameterMin_m;
    const double dMax = PumpImpellerDiameterMax_m;

    if (d == d1) {
        CopyRunningDataFromBaseData();
        ImpellerDiameter_m = d1;
        UpdateRunningDataForSpeedAndImpellerDiameter1(TheSpeed_rpm, d1, FluidDensity_kgs_m3, Valid);
        return;
    }
    if (d <= dMin + DiameterTolerance_m) {
        ImpellerDiameter_m = dMin;
        UpdateRunningDataForSpeedAndImpellerDiameter1(TheSpeed_rpm, dMin, FluidDensity_kgs_m3,
                                                      Valid);
        return;
    }
    if (d1 - DiameterTolerance_m <= d && d <= d1 + DiameterTolerance_m) {
        ImpellerDiameter_m = d1;
        UpdateRunningDataForSpeedAndImpellerDiameter1(TheSpeed_rpm, d1, FluidDensity_kgs_m3, Valid);
        return;
    }
    if (TheSpeed_rpm == BaseDataSpeed_rpm && d >= dMax - DiameterTolerance_m) {
        ImpellerDiameter_m = dMax;
        UpdateRunningDataForSpeedAndImpellerDiameter1(TheSpeed_rpm, dMax, FluidDensity_kgs_m3,
                                                      Valid);
        return;
    }
    if (TheSpeed_rpm == 0 || BaseDataSpeed_rpm == 0 || d == 0.0 || d1 == 0.0) {
        return;
    }
    ImpellerDiameter_m = d;
    bool valid = false;
    UpdateRunningDataForSpeedAndImpellerDiameter1(TheSpeed_rpm, d, FluidDensity_kgs_m3, valid);
    // Between the impeller curves the efficiency is read from the iso-efficiency parabolas.
    const std::int32_t n = RunningCount();
    auto& P = PumpPoints.Points;
    if (n >= 1) {
        P[1].EfficiencyPercent = 0.0;
        for (std::int32_t i = 2; i <= n; ++i) {
            P[i].EfficiencyPercent = getEfficiencyFromQuadraticIsoEfficiencyCurves6(
                P[i].Flow_kgs, P[i].Head_mHd, P[n].Flow_kgs);
        }
        if (n >= 2 && P[n - 1].EfficiencyPercent < P[n].EfficiencyPercent) {
            P[n].EfficiencyPercent = P[n - 1].EfficiencyPercent;
        }
    }
    Speed_rpm = TheSpeed_rpm;
    ImpellerDiameter_m = d;
    calcPumpCurves(FluidDensity_kgs_m3);
    Valid = valid;
}

double TPump::getEfficiencyFromQuadraticIsoEfficiencyCurves6(double TheFlow_kgs, double TheHead_mHd,
                                                             double MaxFlow_kgs) const {
    if (MaxFlow_kgs == 0.0 || !std::isfinite(MaxFlow_kgs)) {
        return 0.0;
    }
    const double r = TheFlow_kgs / MaxFlow_kgs;
    const std::pair<const TQuadraticCurves*, const TQuadraticCurves*> impellers[] = {
        {&PumpMinDiamCurve_Qkgs_mHd, &PumpMinDiamCurrentSpeedEfficiencyCurve},
        {&PumpBaseDiamCurve_Qkgs_mHd, &PumpBaseDiamCurrentSpeedEfficiencyCurve},
        {&PumpMaxDiamCurve_Qkgs_mHd, &PumpMaxDiamCurrentSpeedEfficiencyCurve},
    };
    double head[3];
    double efficiency[3];
    for (int k = 0; k < 3; ++k) {
        const double x = r * LastX(*impellers[k].second);
        head[k] = impellers[k].first->CalculateY(x);
        efficiency[k] = impellers[k].second->CalculateY(x);
    }
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    try {
        calcQuadraticPumpCoefficents(a, b, c, head[0], efficiency[0], head[1], efficiency[1],
                                     head[2], efficiency[2]);
    } catch (const ECalculations&) {
        return 0.0;
    }
    return a * TheHead_mHd * TheHead_mHd + b * TheHead_mHd + c;
}

bool TPump::ExistsEfficiencyOnMinBaseMaxCurve(double TheEfficiency) const {
    for (const TQuadraticCurves* curve :
         {&PumpMinDiamCurrentSpeedEfficiencyCurve, &PumpBaseDiamCurrentSpeedEfficiencyCurve,
          &PumpMaxDiamCurrentSpeedEfficiencyCurve}) {
        if (!(curve->CalculateX(TheEfficiency) > 0.0 &&
              curve->CalculateXBackwardsFromEndOfCurve(TheEfficiency, 0.0) > 0.0)) {
            return false;
        }
    }
    return true;
}

void TPump::GetFlowAndHeadPointsAtEfficency(double TheEfficiency, double FluidDensity_kgs_m3,
                                            double& flow1_kgs, double& head1_mHd, double& flow2_kgs,
                                            double& head2_mHd) const {
    GetLHSFlowAndHeadPointsAtEfficency(TheEfficiency, FluidDensity_kgs_m3, flow1_kgs, head1_mHd);
    GetRHSFlowAndHeadPointsAtEfficency(TheEfficiency, FluidDensity_kgs_m3, flow2_kgs, head2_mHd);
}

void TPump::GetLHSFlowAndHeadPointsAtEfficency(double TheEfficiency, double /*FluidDensity_kgs_m3*/,
                                               double& flow1_kgs, double& head1_mHd) const {
    flow1_kgs = PumpEfficiencyCurve.CalculateX(TheEfficiency);
    head1_mHd = PumpCurve_Qkgs_mHd.CalculateY(flow1_kgs);
}

void TPump::GetRHSFlowAndHeadPointsAtEfficency(double TheEfficiency, double /*FluidDensity_kgs_m3*/,
                                               double& flow1_kgs, double& head1_mHd) const {
    flow1_kgs = PumpEfficiencyCurve.CalculateXBackwardsFromEndOfCurve(TheEfficiency, 0.0);
    head1_mHd = PumpCurve_Qkgs_mHd.CalculateY(flow1_kgs);
}

void TPump::GetLHSFlowAndHeadPointsBeforeBEPAtEfficency(double TheEfficiency,
                                                        double FluidDensity_kgs_m3,
                                                        double& flow1_kgs,
                                                        double& head1_mHd) const {
    flow1_kgs = PumpEfficiencyCurve.CalculateX(TheEfficiency);
    if (flow1_kgs > GetFlowAtBEP_m3s(FluidDensity_kgs_m3) * FluidDensity_kgs_m3) {
        flow1_kgs = 0.0;
        head1_mHd = 0.0;
        return;
    }
    head1_mHd = PumpCurve_Qkgs_mHd.CalculateY(flow1_kgs);
}

void TPump::GetRHSFlowAndHeadPointsAfterBEPAtEfficency(
    double TheEfficiency, double FluidDensity_kgs_m3, double& flow1_kgs, double& head1_mHd,
    double XPercentAllowedAfterEndOfCurvePoints) const {
    flow1_kgs = PumpEfficiencyCurve.CalculateXBackwardsFromEndOfCurve(
        TheEfficiency, XPercentAllowedAfterEndOfCurvePoints);
    if (flow1_kgs < GetFlowAtBEP_m3s(FluidDensity_kgs_m3) * FluidDensity_kgs_m3) {
        flow1_kgs = 0.0;
        head1_mHd = 0.0;
        return;
    }
    head1_mHd = PumpCurve_Qkgs_mHd.CalculateY(flow1_kgs);
}

bool TPump::isEfficiencyIsobarDrawingInfoValid() const {
    const double eMin = GetPointMinEfficiencywithEffiencyGreaterThanZero();
    const double eMax = GetMaxEfficiencywithEffiencyGreaterThanZero();
    double smallestPercent = 0.0;
    double largestPercent = 0.0;
    if (ImpellerDiameter_m > 0.0 && BaseDataImpellerDiameter_m != 0.0) {
        smallestPercent = PumpImpellerDiameterMin_m / BaseDataImpellerDiameter_m * 100.0;
        largestPercent = PumpImpellerDiameterMax_m / BaseDataImpellerDiameter_m * 100.0;
    }
    return eMax - eMin > 0.0 && eMin > 0.0 && eMin < 100.0 && eMax > 0.0 && eMax < 100.0 &&
           smallestPercent >= 65.0 && smallestPercent <= 100.0 && largestPercent >= 100.0 &&
           largestPercent <= 140.0 && IsMinImpellerToMaxImpellerRatioOk() &&
           PumpImpellerDiameterMin_m <= ImpellerDiameter_m &&
           ImpellerDiameter_m <= PumpImpellerDiameterMax_m;
}
