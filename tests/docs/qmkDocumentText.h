// The built documents as a reader sees them, read back with poppler's tools: the text with its
// lines joined, the lines with each word's box (pdftotext -bbox), and the tables of a document
// whose heading row reads given headings, each row's cells by heading. A word belongs to the
// column whose heading starts at or left of it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qmk::test::docs {

// The standard output of a command.
std::string Output(const std::string& Command);

// The number a text starts with ("+0.25" reads 0.25); NaN when there is none.
double Number(const std::string& Text);

// A document of the Documentation folder the build wrote.
std::filesystem::path DocumentPath(const std::string& File);

// The text of a document with its lines joined by spaces, so that a sentence the layout wrapped
// is whole.
std::string DocumentText(const std::filesystem::path& Pdf);

struct TWord {
    int Page = 0;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::string Text;
};

struct TLine {
    int Page = 0;
    double Top = 0, Bottom = 0;
    std::vector<TWord> Words;
    std::string Text() const;
    double Size() const { return Bottom - Top; }
};

// The lines of a PDF, top to bottom on each page, each word with its box.
std::vector<TLine> PdfLines(const std::filesystem::path& Pdf);
// The lines of a document of the Documentation folder (a failure when it was not built).
std::vector<TLine> Document(const std::string& File);
// The text of lines joined by spaces.
std::string JoinedText(const std::vector<TLine>& Lines);
// The text of a document of the Documentation folder as one line, as it reads: without the
// pages' numbers at their feet, one space between words, a unit broken after its "/" whole.
std::string ReadingText(const std::string& File);

// The heading rows of the verification documents' tables.
inline const std::vector<std::string> LineHeadings = {
    "Case", "ρ (kg/m³)", "μ (cP)", "D (mm)", "L (m)", "e (mm)", "K", "Δz (m)", "P₁ (bar g)"};
inline const std::vector<std::string> LiquidResultHeadings = {
    "Case",    "Find",      "Given",        "Result",      "Regime",
    "Program", "Reference", "Difference %", "Tolerance %", "Source"};
inline const std::vector<std::string> FrictionHeadings = {
    "Re", "e/D", "Program f", "Colebrook f (fluids)", "Difference %", "Tolerance %"};
inline const std::vector<std::string> GasHeadings = {
    "Equation", "Z", "Find", "Given", "Program", "Reference", "Difference %", "Tolerance %"};

// One row of a table: its cells by heading, the lines of a wrapped cell joined.
using TRow = std::map<std::string, std::string>;

struct TTable {
    std::size_t HeadingsLine = 0; // the index of its heading row among the document's lines
    std::vector<TRow> Rows;
};

// Every table of the document whose heading row reads Headings, in that order. A table's rows
// are the lines after its headings in the headings' type size; a row goes on over lines that
// follow it closely (a wrapped cell) and the next begins after a row's gap.
std::vector<TTable> Tables(const std::vector<TLine>& Lines,
                           const std::vector<std::string>& Headings);
// The rows of all those tables.
std::vector<TRow> TableRows(const std::vector<TLine>& Lines,
                            const std::vector<std::string>& Headings);

// The row whose cells hold these texts; an empty row (and a failure) when there is none or more
// than one.
TRow Find(const std::vector<TRow>& Rows, const TRow& Key);

// The number at the start of a cell ("0.255 *" reads 0.255); NaN for a cell the row lacks.
double Leading(const TRow& Row, const std::string& Heading);

// The cell of a heading; empty when the row lacks it.
std::string Cell(const TRow& Row, const std::string& Heading);

} // namespace qmk::test::docs
