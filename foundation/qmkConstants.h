// Program-wide constants and the enumerations shared by every subsystem. Enumerations whose
// ordinals are stored in files as one byte have them pinned.
#pragma once

#include <array>
#include <cstdint>

inline constexpr const char* ProgramName = "Quenmark";
// The version of this program: written into every calculation and configuration file.
inline constexpr const char* ProgramVersion = "2.1.3";
// The maker's web address (the report's page footer) and the support e-mail address named in
// messages.
inline constexpr const char* ProgramWebAddress = "https://quenmark.example";
inline constexpr const char* ProgramSupportEmail = "support@quenmark.example";

// The four kinds of calculation; indexes the calculation objects, panels, file extensions and
// colours everywhere.
enum TEnumCalculations : std::uint8_t {
    CalculationFindPressure = 0,
    CalculationFindFlow = 1,
    CalculationFindDiameter = 2,
    CalculationFindLength = 3,
};
inline constexpr int TEnumCalculationsCount = 4;

enum TEnumCalculationMode : std::uint8_t { CalculationModeEdit = 0, CalculationModeResults = 1 };

// The kinds of unit field; each selects the unit list of a combo box.
enum TEnumTypeOfUnit : std::uint8_t {
    UnitOfLength,
    UnitOfDiameter,
    UnitOfRoughness,
    UnitOfPressure,
    UnitOfPressureLoss,
    UnitOfAtmosphericPressure,
    UnitOfFlowAll,
    UnitOfMassFlow,
    UnitOfGasFlow,
    UnitOfVelocity,
    UnitOfElevation,
    UnitOfTemperature,
    UnitOfDensity,
    UnitOfViscosity,
    UnitOfFlowGases,
    UnitOfGasPressureLoss,
    UnitOfVapourPressure,
    UnitOfGaugePressure,
    UnitOfNominalSize,
};
inline constexpr int TEnumTypeOfUnitCount = 19;
static_assert(UnitOfNominalSize == TEnumTypeOfUnitCount - 1);

// The kinds of displayed value with their own number of decimals. Stored in the configuration
// file in this order.
enum TEnumDecimals : std::uint8_t {
    DecimalsLength = 0,
    DecimalsDiameter,
    DecimalsRoughness,
    DecimalsPressure,
    DecimalsPressureLoss,
    DecimalsAtmosphericPressure,
    DecimalsFlowRate,
    DecimalsMassFlow,
    DecimalsGasFlow,
    DecimalsVelocity,
    DecimalsElevation,
    DecimalsTemperature,
    DecimalsDensity,
    DecimalsViscosity,
    DecimalsSpecificHeatRatio,
    DecimalsRelativeDensity,
    DecimalsFrictionFactor,
    DecimalsTransmissionFactor,
    DecimalsEfficiencyDrag,
    DecimalsZCompressibilityFactor,
    DecimalsKValue,
};
inline constexpr int TEnumDecimalsCount = 21;
static_assert(DecimalsKValue == 20);

// The input attributes of a calculation, in the order of the per-attribute input rules.
enum TEnumAttributes : std::uint8_t {
    AttributeInternalRoughness = 0,
    AttributeInternalDiameter,
    AttributeLength,
    AttributeElevationChange,
    AttributeTemperature,
    AttributePressure,
    AttributeSpecificHeatRatio,
    AttributeDensity,
    AttributeViscosity,
    AttributeFlow,
    AttributePressureLoss,
    AttributeKValue,
    AttributeEfficiency,
    AttributeZCompressibilityFactor,
    AttributeAtmosphericPressure,
    AttributeFluidVelocity,
    AttributeAtmosphereRequired,
    AttributePipelineEfficiencyRequired,
    AttributePressureDrop,
};

enum TEnumElevationChangeType : std::uint8_t { ElevationRise = 0, ElevationFall = 1 };

// The seven isothermal gas-flow equations (the spellings are the stored names).
enum TMethodOfCalculationCompressible : std::uint8_t {
    GeneralIsothermalFlowEquation = 0,
    CompleteIsothermalFlowEquation = 1,
    AGAIsothermalFlowEquation = 2,
    WeymouthIsothermalFlowEquation = 3,
    PanhandleAIsomthermalFlowEquation = 4,
    PanhandleBIsomthermalFlowEquation = 5,
    IGTIsothermalFlowEquation = 6,
};

enum TZCompressibilityModel : std::uint8_t {
    IdealGasLawModel = 0,
    CustomZModel = 1,
    CNGAModel = 2,
};

// The solution methods that the pipe evaluation accepts.
enum TMethodOfSolution : std::uint8_t {
    LinearTheoryThenNewton = 0,
    CompressibleNodeAdjust = 1,
    CompressibleFlowAdjust = 2,
};

// The pages of the settings window (value = tab index).
enum TEnumSettingsScreen : std::uint8_t {
    SettingsScreenUnits = 0,
    SettingsScreenDecimals,
    SettingsScreenGeneral,
    SettingsScreenReports,
    SettingsScreenReset,
};

// Per-kind constants, indexed by TEnumCalculations.
inline constexpr std::array<const char*, TEnumCalculationsCount> CalculationFileExtensions = {
    ".qmkp", ".qmkf", ".qmkd", ".qmkl"};
inline constexpr std::array<const char*, TEnumCalculationsCount> CalculationFileFilters = {
    "Quenmark - Pressure (*.qmkp)|*.qmkp", "Quenmark - Flow (*.qmkf)|*.qmkf",
    "Quenmark - Diameter (*.qmkd)|*.qmkd", "Quenmark - Length (*.qmkl)|*.qmkl"};
inline constexpr std::array<const char*, TEnumCalculationsCount> CalculationNames = {
    "Find Pressure Drop", "Find Flow", "Find Diameter", "Find Length"};
inline constexpr std::array<const char*, TEnumCalculationsCount> CalculationShortNames = {
    "Find Pressure", "Find Flow", "Find Diameter", "Find Length"};
inline constexpr std::array<const char*, TEnumCalculationsCount> CalculateButtonCaptions = {
    "Calculate Pressure Drop", "Calculate Flow", "Calculate Diameter", "Calculate Length"};

// Folders of the data folder and the program folder.
inline constexpr const char* FluidTablesFolderName = "FluidTables";
inline constexpr const char* PipeTablesFolderName = "PipeTables";
inline constexpr const char* FittingTablesFolderName = "FittingTables";
inline constexpr const char* RecentFilesFolderName = "RecentFiles";
inline constexpr const char* AutoSaveFilesFolderName = "AutoSaveFiles";
inline constexpr const char* DocumentationFolderName = "Documentation";

// The fluid database files, indexed by TFluidType (liquid, gas): stem, standard and user
// extension.
inline constexpr std::array<const char*, 2> FluidDataFileStems = {"qmn_Liquids", "qmn_Gases"};
inline constexpr std::array<const char*, 2> FluidDataFileExtensions = {".qmli", ".qmga"};
inline constexpr std::array<const char*, 2> FluidUserDataFileExtensions = {".qmliu", ".qmgau"};
