/*
 * Reads gas data files into a table of rows and computes a gas state from that table by
 * interpolation. LoadFromText_GasDataArray reads the whole file, skips the header line and leaves
 * the rest to ReadGasDataLines, which parses each non-blank line with ReadGasDataRow and notes the
 * lines it leaves out. Messages are shown only after the reading is done. CalculateGasData finds
 * four corner rows with FindCorner and refuses the state through several checks. It then runs
 * Interpolate once per property and may replace the density with an ideal-gas one.
 */
#include "model/qmkGasDataFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <string_view>
#include <utility>

#include "foundation/qmkTranslate.h"
#include "foundation/qmkUnits.h"
#include "model/qmkCalculations.h"
#include "platform/qmkDialogs.h"

namespace {

constexpr std::string_view FieldSeparator = "~|~";
constexpr int GasDataFieldCount = 6;
// The atmosphere against which the files' gauge pressures hold.
constexpr double GasDataAtmosphere_bar_a = 1.01325;
// The most line numbers the message about rows left out names.
constexpr std::size_t MostLinesNamed = 10;

// Only spaces and tabs count as blanks: "  1.5\t" gives "1.5", and " \t " gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The number of a field: "." as decimal point, an optional "-" and exponent; the whole field.
bool ReadNumber(std::string_view field, double& value) {
    field = TrimBlanks(field);
    if (field.empty()) {
        return false;
    }
    const char* end = field.data() + field.size();
    // from_chars ignores the locale and refuses a leading "+". The end check refuses trailing text
    // such as "1.5kg", the error check refuses out-of-range values such as "1e400", and isfinite
    // refuses the "inf" and "nan" that from_chars accepts.
    const auto [at, error] = std::from_chars(field.data(), end, value);
    return error == std::errc() && at == end && std::isfinite(value);
}

} // namespace

void TGasDataTable::ClearGasDataArray() {
    Rows.clear();
    DroppedLines.clear();
    Truncated = false;
}

// Field 1 only marks where field 2 starts. The loop stops at the first field that has no separator
// after it, so "1.00~|~Methane" gives an empty name and an empty formula.
TGasDataFileHeader ReadGasDataFileHeader(const std::string& Line) {
    // Fields 1 to 3, each read only when a separator ends it.
    std::array<std::string, 3> fields;
    std::size_t start = 0;
    for (std::string& field : fields) {
        const std::size_t end = Line.find(FieldSeparator, start);
        if (end == std::string::npos) {
            break;
        }
        field = Line.substr(start, end - start);
        start = end + FieldSeparator.size();
    }
    return {fields[1], fields[2]};
}

// Row is assigned only once all six fields parse, so on false it is untouched. "1~|~2~|~3~|~4~|~5"
// fails because its fifth field has no separator after it.
bool ReadGasDataRow(const std::string& Line, TGasDataRec& Row) {
    std::array<double, GasDataFieldCount> values{};
    const std::string_view line(Line);
    std::size_t start = 0;
    for (int i = 0; i < GasDataFieldCount; ++i) {
        std::size_t end = line.find(FieldSeparator, start);
        if (end == std::string_view::npos) {
            if (i < GasDataFieldCount - 1) {
                return false; // fields 1 to 5 end at a separator
            }
            end = line.size();
        }
        if (!ReadNumber(line.substr(start, end - start), values[i])) {
            return false;
        }
        start = end + FieldSeparator.size();
    }
    Row = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

void ReadGasDataLines(qmk::platform::AnsiTextReader& Reader, TGasDataTable& Table) {
    Table.ClearGasDataArray();
    std::string line;
    while (Reader.ReadLine(line)) {
        if (TrimBlanks(line).empty()) {
            continue;
        }
        // Only kept rows count towards the capacity, so left-out lines never use it up. Truncated
        // is set only when a non-blank line follows the 5000th kept row, even a line that would
        // have been left out.
        if (Table.GasDataCount() >= GasDataCapacity) {
            Table.Truncated = true;
            break;
        }
        TGasDataRec row;
        if (ReadGasDataRow(line, row)) {
            Table.Rows.push_back(row);
        } else {
            Table.DroppedLines.push_back(Reader.LineNumber());
        }
    }
}

std::string GasDataDroppedRowsMessage(const std::string& FileName,
                                      const std::vector<std::size_t>& Lines) {
    std::string lines;
    // Twelve left-out lines give the first ten, separated by ", ", followed by " ...".
    for (std::size_t i = 0; i < Lines.size() && i < MostLinesNamed; ++i) {
        lines += (i == 0 ? "" : ", ") + std::to_string(Lines[i]);
    }
    if (Lines.size() > MostLinesNamed) {
        lines += " ...";
    }
    return Translate("Gas data file") + ": " + FileName + "\r\r" +
           Translate("Rows that do not hold six numbers were left out") + "." + "\r\r" +
           Translate("Lines") + ": " + lines;
}

std::string GasDataTooManyRowsMessage(const std::string& FileName) {
    const std::string capacity = std::to_string(GasDataCapacity);
    return "Gas data file: " + FileName + "\r\r" + "Contains more than " + capacity + " rows." +
           "\r\r" + "Loaded first " + capacity + " data points." + "\r\r" +
           "Any data outside of these points cannot be used for calculations.";
}

qmk::platform::AnsiTextReader OpenGasDataFile(const std::string& FileName) {
    bool complete = true;
    std::vector<std::string> lines = qmk::platform::ReadTextFile(FileName, &complete);
    return qmk::platform::AnsiTextReader(std::move(lines), complete);
}

void LoadFromText_GasDataArray(const std::string& FileName, TGasDataTable& Table) {
    // Clearing here and again in the handler means a read that raises leaves an empty table, not
    // the rows read before the failure, and only the failure message shows. Otherwise the left-out
    // rows message comes before the capacity message.
    Table.ClearGasDataArray();
    try {
        qmk::platform::AnsiTextReader reader = OpenGasDataFile(FileName);
        reader.ReadLine(); // the header
        ReadGasDataLines(reader, Table);
    } catch (const std::exception&) {
        Table.ClearGasDataArray();
        MessageDlg(Translate("Cannot load/read gas data file") + ": " + FileName, mtInformation,
                   {mbOK}, mbOK);
        return;
    }
    if (!Table.DroppedLines.empty()) {
        MessageDlg(GasDataDroppedRowsMessage(FileName, Table.DroppedLines), mtInformation, {mbOK},
                   mbOK);
    }
    if (Table.Truncated) {
        MessageDlg(GasDataTooManyRowsMessage(FileName), mtInformation, {mbOK}, mbOK);
    }
}

// ---------------------------------------------------------------------------------------------

namespace {

struct Corner {
    const TGasDataRec* Row = nullptr;
    double T = 0.0;
    double P = 0.0;
};

// One corner scan: a row becomes the candidate when it lies on the corner's side of the state
// and no farther from it than the candidate in either coordinate (so the later of equal rows).
Corner FindCorner(const std::vector<TGasDataRec>& rows, double Tq, double Pq, bool upperT,
                  bool upperP) {
    // The starting bounds lie beyond the table values on the corner's side, so the first row on
    // that side within them becomes the candidate.
    Corner c{nullptr, upperT ? 1e10 : -1e8, upperP ? 1e9 : -1e8};
    for (const TGasDataRec& row : rows) {
        const double t = row.Temperature_degC;
        const double p = row.Pressure_bar_g;
        const bool side = (upperT ? t >= Tq : t <= Tq) && (upperP ? p >= Pq : p <= Pq);
        // Both tests hold per coordinate, so file order decides. For the lower-lower corner of (25
        // degC, 3 bar g), rows (20, 2) then (10, 2.5) give (20, 2). In the reverse order (10, 2.5)
        // is kept, because (20, 2) is farther in pressure.
        const bool nearer = (upperT ? t <= c.T : t >= c.T) && (upperP ? p <= c.P : p >= c.P);
        if (side && nearer) {
            c = {&row, t, p};
        }
    }
    return c;
}

// The bounds may come in either order; the bounds themselves never count, so equal bounds find
// nothing.
bool StrictlyBetween(double value, double a, double b) {
    return (a < value && value < b) || (b < value && value < a);
}

// Whether a row of the table lies strictly between two corners that should be neighbours.
bool TableHasGap(const std::vector<TGasDataRec>& rows, const std::array<Corner, 4>& c) {
    for (const TGasDataRec& row : rows) {
        const double t = row.Temperature_degC;
        const double p = row.Pressure_bar_g;
        // A row's other coordinate is not checked: a pressure that lies between two corners'
        // pressures at any temperature of the table counts as a gap.
        if (StrictlyBetween(p, c[0].P, c[1].P) || StrictlyBetween(p, c[2].P, c[3].P) ||
            StrictlyBetween(t, c[0].T, c[2].T) || StrictlyBetween(t, c[1].T, c[3].T)) {
            return true;
        }
    }
    return false;
}

double Interpolate(const std::array<Corner, 4>& c, double TGasDataRec::*value, double Tq,
                   double Pq) {
    const auto y = [&](int i) { return c[i].Row->*value; };
    // With c[0].T 20, c[2].T 40, Tq 25 and values 1.0 and 0.8: 1.0 + 5/20 * (-0.2) = 0.95. On a
    // grid temperature, corner 0's value is taken.
    const double yL =
        c[2].T == c[0].T ? y(0) : y(0) + (Tq - c[0].T) / (c[2].T - c[0].T) * (y(2) - y(0));
    const double yU =
        c[3].T == c[1].T ? y(1) : y(1) + (Tq - c[1].T) / (c[3].T - c[1].T) * (y(3) - y(1));
    const double d = (c[1].P + c[3].P) / 2 - (c[0].P + c[2].P) / 2;
    // Lower and upper pressures 2 and 4, Pq 3, yL 0.95 and yU 0.85 give 0.95 + 1/2 * (-0.1) =
    // 0.90. In CalculateGasData, d is 0 only when all four corners lie at Pq, and the two lines
    // are then averaged.
    return d == 0 ? (yL + yU) / 2 : yL + (Pq - c[0].P) / d * (yU - yL);
}

} // namespace

TGasDataResult CalculateGasData(const TGasDataTable& Table, double Temperature_degC,
                                double Pressure_bar_g) {
    TGasDataResult result;
    const double Tq = Temperature_degC;
    const double Pq = Pressure_bar_g;
    if (Pq < -1e-19) {
        result.Verdict = GasDataBelowAtmosphere;
        return result;
    }
    const std::vector<TGasDataRec>& rows = Table.Rows;
    // Corner order used by TableHasGap and Interpolate: 0 is lower temperature and lower pressure,
    // 1 is lower temperature and upper pressure, 2 is upper temperature and lower pressure, and 3
    // is upper in both.
    const std::array<Corner, 4> c = {
        FindCorner(rows, Tq, Pq, false, false), FindCorner(rows, Tq, Pq, false, true),
        FindCorner(rows, Tq, Pq, true, false), FindCorner(rows, Tq, Pq, true, true)};
    for (const Corner& corner : c) {
        if (corner.Row == nullptr || corner.Row->Z < GasDataMinimumZ) {
            return result; // outside the table
        }
    }
    if (TableHasGap(rows, c)) {
        return result;
    }
    // Corners that the scans found off a grid could put the state outside the pressure span of
    // the interpolation: that would be an extrapolation.
    const double d = (c[1].P + c[3].P) / 2 - (c[0].P + c[2].P) / 2;
    // With corner 0 at 1 bar g, d equal to 1 and Pq 3, the fraction is (3 - 1) / 1 = 2, above 1,
    // so the state is refused.
    if (d != 0 && ((Pq - c[0].P) / d < 0 || (Pq - c[0].P) / d > 1)) {
        return result;
    }
    result.Density_kgs_m3 = Interpolate(c, &TGasDataRec::Density_kgs_m3, Tq, Pq);
    result.Z = Interpolate(c, &TGasDataRec::Z, Tq, Pq);
    result.Viscosity_cP = Interpolate(c, &TGasDataRec::Viscosity_cP, Tq, Pq);
    result.SpecificHeatRatio = Interpolate(c, &TGasDataRec::SpecificHeatRatio, Tq, Pq);

    // The density from the ideal gas law, from the row at 0 degC and 0 bar g.
    const double TqK = ConvertValue(unt_degrees_C, unt_degrees_K, Tq);
    const double referenceK = ConvertValue(unt_degrees_C, unt_degrees_K, 0.0);
    for (const TGasDataRec& row : rows) {
        // The comparison is exact, and each match overwrites the density, so the last such row
        // wins; without such a row the interpolated density stays.
        if (row.Temperature_degC == 0.0 && row.Pressure_bar_g == 0.0) {
            result.Density_kgs_m3 =
                CalcIdealGasDensity(row.Density_kgs_m3, 0.0, GasDataAtmosphere_bar_a, referenceK,
                                    GasDataAtmosphere_bar_a, Pq, TqK);
        }
    }

    // This check comes first, so both values 0 give GasDataNoTransportData whatever the density. Z
    // is only checked for being finite.
    if (result.Viscosity_cP == 0.0 && result.SpecificHeatRatio == 0.0) {
        result.Verdict = GasDataNoTransportData;
    } else if (!std::isfinite(result.Density_kgs_m3) || result.Density_kgs_m3 <= 0.0 ||
               !std::isfinite(result.Z) || !std::isfinite(result.Viscosity_cP) ||
               !std::isfinite(result.SpecificHeatRatio)) {
        result.Verdict = GasDataInvalidDensity;
    } else {
        result.Verdict = GasDataCalculated;
    }
    return result;
}
