// Gas data files (".qmegp" in the FluidTables folder) and the gas data calculation on them.
//
// A gas data file tabulates one gas over temperatures and gauge pressures. Fields are separated
// by "~|~":
//
//   1.00~|~Methane~|~CH4~|~anything
//   -40.0~|~0.000~|~0.838542~|~0.995997~|~0.0089640~|~1.329676
//
// Line 1 is the header: field 1 is not used, field 2 is the gas name, field 3 the formula. A
// header field is read only when a separator follows it, so "1.00~|~Methane~|~CH4" gives the
// name Methane and an empty formula. Each further line is one row of six numbers: temperature
// degC, pressure bar g (against 1.01325 bar a), density kg/m3, Z, viscosity cP and specific heat
// ratio; the sixth field ends at a separator or at the end of the line, and text after it is
// ignored.
//
// Numbers are read with "." as the decimal point whatever the user's locale (the files travel
// between machines); blanks around a field are ignored. Blank lines are skipped. A row that does
// not hold six finite numbers is left out, and one message names the file and the lines left
// out, so that a damaged row never enters the table as a data point. At most 5000 rows are read.
//
// The calculation picks four corner rows around the state asked for and interpolates between
// them; it never extrapolates: a state outside the table, or between rows that are not
// neighbours in the table (a gap in the table, such as a region where the gas is no longer a
// gas), is refused.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/qmkAnsiTextFile.h"

// The extension of gas data files.
inline constexpr const char* GasDataFileExtension = ".qmegp";
// The most rows read from one file.
inline constexpr int GasDataCapacity = 5000;

// One row: temperature degC, pressure bar g, density kg/m3, Z, viscosity cP, specific heat ratio.
struct TGasDataRec {
    double Temperature_degC = 0.0;
    double Pressure_bar_g = 0.0;
    double Density_kgs_m3 = 0.0;
    double Z = 1.0;
    double Viscosity_cP = 0.0;
    double SpecificHeatRatio = 0.0;
};

// The rows of one file and what the reading left out.
struct TGasDataTable {
    std::vector<TGasDataRec> Rows; // in file order, at most GasDataCapacity
    // The 1-based line numbers (the header is line 1) of rows left out.
    std::vector<std::size_t> DroppedLines;
    // The file held data rows beyond GasDataCapacity; they were not read.
    bool Truncated = false;

    int GasDataCount() const { return static_cast<int>(Rows.size()); }
    // The cleared state: no rows, nothing left out.
    void ClearGasDataArray();
};

// The gas name and formula of a header line (see above).
// Opens a gas data file for reading. Such files come from anywhere (the user copies them into
// the folder), so a file without a byte-order mark whose bytes are UTF-8 is read as UTF-8
// (qmk::platform::ReadTextFile), any other as the database files are.
qmk::platform::AnsiTextReader OpenGasDataFile(const std::string& FileName);

struct TGasDataFileHeader {
    std::string GasName;
    std::string GasFormula;
};
TGasDataFileHeader ReadGasDataFileHeader(const std::string& Line);

// One data line as a row; false when it is not six finite numbers ("." as decimal point).
bool ReadGasDataRow(const std::string& Line, TGasDataRec& Row);

// Reads the lines after the header of an open file into Table (cleared first): see above.
// Shows no message.
void ReadGasDataLines(qmk::platform::AnsiTextReader& Reader, TGasDataTable& Table);

// Reads the file (full path) into Table and shows, through the dialog service, an information
// message for each thing the user must know: a file that cannot be read ("Cannot load/read gas
// data file: " and its name; the table is then empty), rows left out (the file and their lines),
// rows beyond the capacity (the file and the 5000 rows used).
void LoadFromText_GasDataArray(const std::string& FileName, TGasDataTable& Table);

// The texts of those messages (translated sentences), for the window and the tests.
std::string GasDataDroppedRowsMessage(const std::string& FileName,
                                      const std::vector<std::size_t>& Lines);
std::string GasDataTooManyRowsMessage(const std::string& FileName);

// ---------------------------------------------------------------------------------------------
// The calculation

enum TGasDataVerdict {
    GasDataCalculated,      // the values hold
    GasDataBelowAtmosphere, // the pressure is below 0 bar g
    GasDataOutsideTable,    // no row on a side, a corner with Z below 0.6, or a gap
    GasDataNoTransportData, // interpolated viscosity and specific heat ratio both 0
    GasDataInvalidDensity,  // the density is not a finite number above 0
};

struct TGasDataResult {
    TGasDataVerdict Verdict = GasDataOutsideTable;
    double Density_kgs_m3 = 0.0; // ideal-gas density (or the interpolated one, see below)
    double Z = 0.0;
    double Viscosity_cP = 0.0;
    double SpecificHeatRatio = 0.0;
};

// The lowest Z a corner row may have.
inline constexpr double GasDataMinimumZ = 0.6;

// The gas at Temperature_degC and Pressure_bar_g from the table:
// - a pressure below 0 bar g (by more than 1e-19) is refused;
// - four corner rows are searched, in file order, each the nearest on its side of the state
//   (lower or upper temperature, lower or upper pressure; a row at the state counts for every
//   side, and among equal rows the later one wins);
// - the state is refused when a side has no row, a corner's Z is below 0.6, or a row of the
//   table lies strictly between two corners that should be neighbours (a pressure between the
//   lower and upper pressure at either temperature, or a temperature between the lower and upper
//   temperature at either pressure): the table has a gap there; so is a state that would lie
//   outside the span of the pressure interpolation (corners found off a grid);
// - density, Z, viscosity and specific heat ratio are interpolated linearly in temperature along
//   the lower and the upper pressure, then in pressure (with corner 1's pressure as the base);
// - when the table has a row at exactly 0 degC and 0 bar g, the density is the ideal-gas density
//   from that row's density (the last such row) at the state, atmosphere 1.01325 bar a;
// - viscosity and specific heat ratio both 0 are refused, and so is a density that is not a
//   finite number above 0.
TGasDataResult CalculateGasData(const TGasDataTable& Table, double Temperature_degC,
                                double Pressure_bar_g);
