// One fitting of the fitting database: a bend, valve, contraction, enlargement or other pipe
// component with its nominal size, part type, size texts, description, symbol and resistance
// coefficient K. Fitting sets hold fittings in their slots (the database and the fittings of a
// pipe).
//
// Two stored forms:
//   binary block  int32 MetricSize, int32 ImageIndex, strings PartTypeStr, MetricDiameter,
//                 ImperialDiameter, Description, double KValue (the stream primitives; note
//                 that MetricSize comes first)
//   text line     MetricSize~|~ImageIndex~|~PartTypeStr~|~MetricDiameter~|~ImperialDiameter
//                 ~|~Description~|~KValue, one line of the fitting database files. K is
//                 rounded to 7 significant digits and written with "." and 2 to 4 decimals
//                 ("0.40", "0.125", "0.1235"); from 1e7 on it is written in exponent form.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkException.h"

QMK_DECLARE_EXCEPTION(EFittingClass);

// The field separator of the database text lines.
inline constexpr const char* FittingFieldSeparator = "~|~";

// Symbols with these ids are valves; all others are bends and other fittings.
inline constexpr std::int32_t FirstValveImageIndex = 7;
inline constexpr std::int32_t LastValveImageIndex = 20;

class TFitting {
public:
    // Id of the symbol that shows the fitting; -1 in a cleared fitting.
    std::int32_t ImageIndex = -1;
    // Nominal size in mm; 0 or less (-1 when cleared) for a fitting without a nominal size.
    std::int32_t MetricSize = -1;
    // Part type code. "SuCon", "GrCon", "SuEn" and "GrEn" (sudden and gradual contractions and
    // enlargements) are the codes the fitting-set counters look for.
    std::string PartTypeStr;
    std::string MetricDiameter;   // size text in metric units, as shown
    std::string ImperialDiameter; // size text in imperial units, as shown
    std::string Description;
    double KValue = 0.0; // resistance coefficient of one fitting

    // Create: a new, cleared fitting.
    TFitting() = default;

    // ImageIndex and MetricSize -1, the texts empty, K 0.
    void Clear();
    void CopyFitting(const TFitting& The_Fitting);
    void SetFittingData(std::int32_t The_MetricSize, std::int32_t The_ImageIndex,
                        const std::string& The_PartTypeStr, const std::string& The_MetricDiameter,
                        const std::string& The_ImperialDiameter, const std::string& The_Description,
                        double The_KValue);

    bool IsValve() const {
        return ImageIndex >= FirstValveImageIndex && ImageIndex <= LastValveImageIndex;
    }

    // The text of one field padded to a fixed width, so that plain text comparison sorts by it:
    //   0 ImageIndex (4, on the left)      1 MetricSize (4, left)    2 PartTypeStr (40, right)
    //   3 MetricDiameter (16, left)        4 ImperialDiameter (16, left)
    //   5 Description (80, right)          6 KValue with 2 decimals and the locale's separator
    //                                        (16, left)
    // Any other field number gives "". A text longer than its width is kept whole.
    std::string GetSizedField(int Field) const;
    // The sized fields Field1, Field2 and Field3, a TAB and Fitting_ID in decimal.
    std::string GetSortString(int Field1, int Field2, int Field3, int Fitting_ID) const;

    // The binary block at the stream's current position. Load changes the fitting only when
    // the whole block was read; it raises what the stream primitives raise.
    void Save(std::ostream& TheFileStream) const;
    void Load(std::istream& TheFileStream);

    // The text line (without line end). Raises EFittingClass "TFitting.SaveToText Failed: ..."
    // for a fitting that cannot be written so that it reads back: a text that
    // CheckDatabaseFieldText refuses (the message names the field and the character) or a K
    // value that is not a finite number.
    std::string GetTextLine() const;
    // Sets the fitting from a text line. Fields are taken as they stand; the two integers and K
    // may have blanks around them; K may use "," or "." as decimal separator. A line that does
    // not have seven fields with integers and a finite K, or whose texts the writer would refuse
    // (CheckDatabaseFieldText: a NUL, bytes that are no text), raises EFittingClass
    // "TFitting.LoadFromText Failed: String format may not be correct" and leaves the fitting
    // unchanged.
    void SetFromTextLine(const std::string& Line);

    // Writes the text line to an open text file; reads the next line of one.
    void SaveToText(qmk::platform::AnsiTextWriter& F) const;
    void LoadFromText(qmk::platform::AnsiTextReader& F);
};

// K as written in the text line: "0.40", "1.125", "0.1235", "1.234568e+07".
std::string FormatFittingKValue(double KValue);
