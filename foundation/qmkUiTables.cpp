#include "foundation/qmkUiTables.h"

std::span<const TFlowType> FlowTypeDisplayOrder(bool IsGas, TFlowType FlowRateType) {
    if (IsGas) {
        const auto index = FlowRateType < TGasFlowTypeCount ? FlowRateType : VolumeFlow;
        return GasFlowTypeDisplayOrder[index];
    }
    return LiquidFlowTypeDisplayOrder[FlowRateType == MassFlow ? MassFlow : VolumeFlow];
}

const char* FlowRateTypeCaption(bool IsGas, TFlowType FlowType) {
    if (IsGas) {
        return FlowType < TGasFlowTypeCount ? GasFlowTypeNames[FlowType] : "";
    }
    return FlowType < TLiquidFlowTypeCount ? LiquidFlowTypeTitles[FlowType] : "";
}

const char* FlowRateTypeTitle(bool IsGas, TFlowType FlowType) {
    if (IsGas) {
        return FlowType < TGasFlowTypeCount ? GasFlowTypeTitles[FlowType] : "";
    }
    return FlowType < TLiquidFlowTypeCount ? LiquidFlowTypeTitles[FlowType] : "";
}

const char* GetViscosityUnitName(TUnitViscosity Unit) {
    return Unit < ViscosityUnitNames.size() ? ViscosityUnitNames[Unit] : "";
}
