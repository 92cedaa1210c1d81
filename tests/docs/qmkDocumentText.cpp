/*
 * Turns a built PDF into text the tests can search, and into lines and table rows whose cells they
 * can read, by running pdftotext and reading what it prints. Output runs a shell command and
 * collects its output. DocumentText reads the plain text, while PdfLines reads the word boxes of
 * the -bbox output and groups the words into lines by page and top edge. ReadingText drops page
 * numbers at page feet and joins the lines. Tables finds a heading line and splits the lines under
 * it into cells by the headings' left edges, and Find, Leading and Cell then pick a row and read
 * its cells.
 */
#include "qmkDocumentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>

namespace qmk::test::docs {

namespace {

// Entities are replaced in turn, with &amp; last, so "&amp;lt;" becomes "&lt;" and not "<".
std::string Unescaped(std::string Text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
        {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (std::size_t at; (at = Text.find(entity)) != std::string::npos;) {
            Text.replace(at, std::string(entity).size(), character);
        }
    }
    return Text;
}

} // namespace

std::string Output(const std::string& Command) {
    std::string text;
    // pclose is the unique_ptr's deleter, so the pipe is closed on every return; a failed popen
    // gives an empty text.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(Command.c_str(), "r"), pclose);
    if (!pipe) {
        return text;
    }
    std::array<char, 4096> buffer{};
    // Reads 4096-byte chunks until fread returns 0, at the end of the output or on an error.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) {
        text.append(buffer.data(), n);
    }
    return text;
}

// from_chars takes no leading '+', so it is skipped: "+1.5" gives 1.5, and a text that does not
// parse leaves NaN.
double Number(const std::string& Text) {
    double value = NAN;
    const char* begin = Text.data();
    if (!Text.empty() && Text.front() == '+') {
        ++begin;
    }
    std::from_chars(begin, Text.data() + Text.size(), value);
    return value;
}

std::filesystem::path DocumentPath(const std::string& File) {
    return std::filesystem::path(QMK_DOCUMENTATION_DIR) / File;
}

std::string DocumentText(const std::filesystem::path& Pdf) {
    // The path is quoted for the shell and stderr is dropped. Newlines become spaces so that a
    // sentence broken across lines is found as one.
    std::string text = Output("pdftotext -enc UTF-8 '" + Pdf.string() + "' - 2>/dev/null");
    for (char& c : text) {
        c = c == '\n' ? ' ' : c;
    }
    return text;
}

std::string TLine::Text() const {
    std::string text;
    for (const TWord& w : Words) {
        text += (text.empty() ? "" : " ") + w.Text;
    }
    return text;
}

std::vector<TLine> PdfLines(const std::filesystem::path& Pdf) {
    const std::string xhtml =
        Output("pdftotext -bbox -enc UTF-8 '" + Pdf.string() + "' - 2>/dev/null");
    // Matches one word of the -bbox XHTML per line: its four box coordinates and its text.
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">)re"
        R"re(([^<]*)</word>)re");
    std::vector<TWord> words;
    int page = 0;
    std::size_t at = 0;
    for (std::size_t next; (next = xhtml.find('\n', at)) != std::string::npos; at = next + 1) {
        const std::string line = xhtml.substr(at, next - at);
        std::smatch m;
        // Each "<page " line begins a new page, so words are numbered from page 1.
        if (line.find("<page ") != std::string::npos) {
            ++page;
        } else if (std::regex_search(line, m, word)) {
            words.push_back(
                {page, Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]), Unescaped(m[5])});
        }
    }
    // stable_sort keeps pdftotext's order among words of equal page and top.
    std::stable_sort(words.begin(), words.end(), [](const TWord& a, const TWord& b) {
        return a.Page != b.Page ? a.Page < b.Page : a.Top < b.Top;
    });
    std::vector<TLine> lines;
    for (const TWord& w : words) {
        // A word starts a new line when the page changes or its top is more than 1 point from the
        // line's first top; otherwise it joins the line and may lower its bottom.
        if (lines.empty() || lines.back().Page != w.Page ||
            std::fabs(lines.back().Top - w.Top) > 1) {
            lines.push_back({w.Page, w.Top, w.Bottom, {}});
        }
        lines.back().Words.push_back(w);
        lines.back().Bottom = std::max(lines.back().Bottom, w.Bottom);
    }
    for (TLine& line : lines) {
        // Each line's words are then put left to right.
        std::sort(line.Words.begin(), line.Words.end(),
                  [](const TWord& a, const TWord& b) { return a.Left < b.Left; });
    }
    return lines;
}

std::vector<TLine> Document(const std::string& File) {
    const std::filesystem::path pdf = DocumentPath(File);
    // A missing PDF fails the test, which goes on with whatever PdfLines reads.
    EXPECT_TRUE(std::filesystem::is_regular_file(pdf)) << pdf << " was not built";
    return PdfLines(pdf);
}

std::string JoinedText(const std::vector<TLine>& Lines) {
    std::string text;
    for (const TLine& line : Lines) {
        text += line.Text() + " ";
    }
    return text;
}

std::string ReadingText(const std::string& File) {
    std::vector<TLine> lines = Document(File);
    // Walking from the end means erase shifts only lines already checked. The last line of a page
    // that is all digits is taken as the page number and dropped.
    for (std::size_t i = lines.size(); i-- > 0;) {
        const bool foot = i + 1 == lines.size() || lines[i + 1].Page != lines[i].Page;
        const std::string text = lines[i].Text();
        if (foot && !text.empty() &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Runs of spaces collapse to one, and a space after a lowercase letter and a slash is removed,
    // so "and/ or" split at a line end reads "and/or".
    const std::string text = std::regex_replace(JoinedText(lines), std::regex(" +"), " ");
    return std::regex_replace(text, std::regex("([a-z])/ "), "$1/");
}

std::vector<TTable> Tables(const std::vector<TLine>& Lines,
                           const std::vector<std::string>& Headings) {
    std::vector<TTable> tables;
    for (std::size_t h = 0; h < Lines.size(); ++h) {
        // The headings' columns start where their first words do.
        std::vector<double> columns;
        std::size_t w = 0;
        for (const std::string& heading : Headings) {
            std::string text;
            const std::size_t first = w;
            // Words are joined until the text is at least as long as the heading, so the line is a
            // heading line only when its words spell each heading in order and nothing follows.
            while (w < Lines[h].Words.size() && text.size() < heading.size()) {
                text += (text.empty() ? "" : " ") + Lines[h].Words[w++].Text;
            }
            if (text != heading) {
                break;
            }
            columns.push_back(Lines[h].Words[first].Left);
        }
        if (columns.size() != Headings.size() || w != Lines[h].Words.size()) {
            continue;
        }
        TTable table;
        table.HeadingsLine = h;
        const double size = Lines[h].Size();
        std::map<std::string, int> lastLine; // the line a cell's last word came from
        std::size_t i = h + 1;
        for (; i < Lines.size(); ++i) {
            const TLine& line = Lines[i];
            // A line of another size than the headings ends the table, except the last line of a
            // page, which is passed over so a table may go on onto the next page.
            if (std::fabs(line.Size() - size) > 0.3) {
                // A page's number at its foot: the table may go on on the next page.
                const bool pageFoot = i + 1 < Lines.size() && Lines[i + 1].Page != line.Page;
                if (pageFoot) {
                    continue;
                }
                break;
            }
            if (line.Text() == Lines[h].Text()) {
                continue; // the headings repeated on a new page
            }
            const TLine& previous = Lines[i - 1];
            // A new row starts on the first line, on a new page, or after a gap of more than 2
            // points; closer lines go on filling the same row's cells.
            if (i == h + 1 || line.Page != previous.Page || line.Top - previous.Bottom > 2) {
                table.Rows.emplace_back();
                lastLine.clear();
            }
            for (const TWord& word : line.Words) {
                std::size_t c = 0;
                // A word goes to the last column whose left edge lies at most 1 point right of the
                // word's left edge.
                while (c + 1 < columns.size() && columns[c + 1] <= word.Left + 1) {
                    ++c;
                }
                std::string& cell = table.Rows.back()[Headings[c]];
                // A word wrapped from an earlier line joins its cell without a space after a
                // trailing hyphen, so "pres-" and "sure" give "pres-sure".
                const bool wrapped = !cell.empty() && lastLine[Headings[c]] != static_cast<int>(i);
                cell += cell.empty() || (wrapped && cell.back() == '-') ? "" : " ";
                cell += word.Text;
                lastLine[Headings[c]] = static_cast<int>(i);
            }
        }
        tables.push_back(std::move(table));
        // h jumps to the table's last line so the search resumes after it.
        h = i - 1; // the headings repeated on a later page are the same table's
    }
    return tables;
}

std::vector<TRow> TableRows(const std::vector<TLine>& Lines,
                            const std::vector<std::string>& Headings) {
    std::vector<TRow> rows;
    for (const TTable& table : Tables(Lines, Headings)) {
        rows.insert(rows.end(), table.Rows.begin(), table.Rows.end());
    }
    return rows;
}

TRow Find(const std::vector<TRow>& Rows, const TRow& Key) {
    std::vector<TRow> found;
    for (const TRow& row : Rows) {
        // Every key cell must match exactly; a match count other than one fails the test and gives
        // an empty row.
        if (std::all_of(Key.begin(), Key.end(), [&](const auto& k) {
                const auto cell = row.find(k.first);
                return cell != row.end() && cell->second == k.second;
            })) {
            found.push_back(row);
        }
    }
    EXPECT_EQ(found.size(), 1u) << "rows matching " << testing::PrintToString(Key);
    return found.size() == 1 ? found.front() : TRow{};
}

double Leading(const TRow& Row, const std::string& Heading) {
    const auto cell = Row.find(Heading);
    // Reads the number before the first space, so "12.5 bar" gives 12.5; a missing cell gives NaN.
    return cell == Row.end() ? NAN : Number(cell->second.substr(0, cell->second.find(' ')));
}

std::string Cell(const TRow& Row, const std::string& Heading) {
    const auto cell = Row.find(Heading);
    return cell == Row.end() ? std::string() : cell->second;
}

} // namespace qmk::test::docs
