#include "platform/qmkAnsiTextFile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/qmkTestSupport.h"

using namespace qmk::platform;
using qmk::test::ReadFileText;
using qmk::test::TempDir;
using qmk::test::WriteFileText;
using Lines = std::vector<std::string>;

TEST(AnsiTextFile, LineEnds) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"a~|~b\r\nc\r\n", {"a~|~b", "c"}},
        {"a\nc\n", {"a", "c"}},
        {"a\r\nb\nc", {"a", "b", "c"}}, // mixed, last line without a line end
        {"\r\n\r\n", {"", ""}},
        {"a\r", {"a"}},
        {"a\rb\rc", {"a", "b", "c"}}, // CR alone ends a line too
        {"a\rb\n", {"a", "b"}},
        {"a\r\r\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: two line ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        bool complete = false;
        EXPECT_EQ(DecodeAnsiText(c.bytes, &complete), c.lines);
        EXPECT_TRUE(complete);
        EXPECT_EQ(DecodeAnsiText("\xEF\xBB\xBF" + c.bytes), c.lines);
    }
}

TEST(AnsiTextFile, Windows1252Characters) {
    // 20 °C, m², m³, ½, €, a quote pair, the undefined 81 and Ÿ.
    const std::string bytes = "20 \xB0"
                              "C m\xB2 m\xB3 \xBD \x80 \x93q\x94 \x81 \x9F\r\n";
    const std::string text =
        "20 \xC2\xB0"
        "C m\xC2\xB2 m\xC2\xB3 \xC2\xBD \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D "
        "\xC2\x81 \xC5\xB8";
    EXPECT_EQ(DecodeAnsiText(bytes), Lines{text});
    EXPECT_EQ(EncodeAnsiText({text}), bytes);

    // Every byte but the line ends survives reading and writing unchanged.
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            all += static_cast<char>(b);
        }
    }
    const Lines decoded = DecodeAnsiText(all);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(EncodeAnsiText(decoded), all + "\r\n");
}

TEST(AnsiTextFile, Utf8WhenACharacterHasNoWindows1252Byte) {
    const Lines lines = {"Water 20 \xC2\xB0"
                         "C",
                         "\xCE\xA9 ohm", "\xE2\x86\x92"};
    const std::string encoded = EncodeAnsiText(lines);
    EXPECT_EQ(encoded, "\xEF\xBB\xBFWater 20 \xC2\xB0"
                       "C\r\n\xCE\xA9 ohm\r\n\xE2\x86\x92\r\n");
    EXPECT_EQ(DecodeAnsiText(encoded), lines);
    // Malformed UTF-8 in a file with the mark is read as U+FFFD, never as raw bytes.
    EXPECT_EQ(DecodeAnsiText("\xEF\xBB\xBF"
                             "a\xFF"
                             "b"),
              Lines{"a\xEF\xBF\xBD"
                    "b"});
}

TEST(AnsiTextFile, LineEndsInsideALineAreWrittenAsSpaces) {
    EXPECT_EQ(EncodeAnsiText({"a\nb\rc", ""}), "a b c\r\n\r\n");
}

TEST(AnsiTextFile, FilesReadWrittenAndRefused) {
    TempDir dir;
    const auto file = dir / "water.qmli";
    WriteFileText(file, "1.05~|~water.qmli~|~\nWater~|~20\xB0"
                        "C\n");
    AnsiTextReader reader = AnsiTextReader::Open(file);
    EXPECT_EQ(reader.ReadLine(), "1.05~|~water.qmli~|~");
    EXPECT_EQ(reader.LineNumber(), 1u);
    std::string line;
    EXPECT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "Water~|~20\xC2\xB0"
                    "C");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(line, "");
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.LineNumber(), 2u);

    AnsiTextWriter writer;
    for (const auto& l : reader.Lines()) {
        writer.WriteLine(l);
    }
    writer.Save(file);
    EXPECT_EQ(ReadFileText(file), "1.05~|~water.qmli~|~\r\nWater~|~20\xB0"
                                  "C\r\n");
    EXPECT_EQ(ReadAnsiTextFile(file), reader.Lines());

    EXPECT_THROW(ReadAnsiTextFile(dir / "missing.qmli"), EInputOutputError);
    EXPECT_THROW(ReadAnsiTextFile(dir.path()), EInputOutputError);
    EXPECT_THROW(WriteAnsiTextFile(dir / "missing" / "a.qmli", {"x"}), EInputOutputError);
}

TEST(AnsiTextFile, EncodingsAndCompleteness) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
        bool complete;
    };
    const std::vector<Case> cases = {
        {"UTF-16LE with its mark",
         "\xFF\xFE"
         "a\0\r\0\n\0\xB0\0"s,
         {"a", "\xC2\xB0"},
         true},
        {"UTF-16BE with its mark",
         "\xFE\xFF"
         "\0a\0\r\0b"s,
         {"a", "b"},
         true},
        {"UTF-16 with an odd byte count",
         "\xFF\xFE"
         "a\0b"s,
         {"a\xEF\xBF\xBD"},
         false},
        {"UTF-16 with a lone surrogate",
         "\xFF\xFE"
         "\x00\xD8"s,
         {"\xEF\xBF\xBD"},
         false},
        {"malformed UTF-8 after its mark",
         "\xEF\xBB\xBF"
         "a\xFF"s,
         {"a\xEF\xBF\xBD"},
         false},
        {"UTF-16 without a mark", "a\0\r\0\n\0"s, {"a\0"s, "\0"s, "\0"s}, false},
        {"a NUL in a Windows-1252 line", "ab\0c\r\n"s, {"ab\0c"s}, false},
        {"8 KiB without a line end", std::string(8192, 'x'), {std::string(8192, 'x')}, true},
        {"more without a line end", std::string(8193, 'x'), {std::string(8193, 'x')}, false},
        {"long, with CR line ends",
         std::string(9000, 'x') + "\ry",
         {std::string(9000, 'x'), "y"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool complete = !c.complete;
        EXPECT_EQ(DecodeAnsiText(c.bytes, &complete), c.lines);
        EXPECT_EQ(complete, c.complete);
    }

    // The reader of a file says whether its read was complete.
    TempDir dir;
    WriteFileText(dir / "cr.qmli", "1.05~|~cr.qmli~|~\rWater~|~1\rOil~|~2\r");
    const AnsiTextReader cr = AnsiTextReader::Open(dir / "cr.qmli");
    EXPECT_TRUE(cr.IsComplete());
    EXPECT_EQ(cr.Lines().size(), 3u);
    WriteFileText(dir / "utf16.qmli", "\xFF\xFE"
                                      "a\0\n"s);
    EXPECT_FALSE(AnsiTextReader::Open(dir / "utf16.qmli").IsComplete());
}

TEST(AnsiTextFile, WrittenTextReadsBackWhole) {
    // Text whose Windows-1252 bytes would open with a byte-order mark goes as UTF-8.
    for (const char* first : {"\xC3\xBF\xC3\xBE"
                              "x",
                              "\xC3\xBE\xC3\xBF", "\xC3\xAF\xC2\xBB\xC2\xBF"}) {
        const Lines lines = {first, "b"};
        const std::string bytes = EncodeAnsiText(lines);
        EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << bytes;
        bool complete = false;
        EXPECT_EQ(DecodeAnsiText(bytes, &complete), lines);
        EXPECT_TRUE(complete);
    }
    // A NUL is written as a space, so the file written is complete when read.
    EXPECT_EQ(EncodeAnsiText({std::string("a\0b", 3)}), "a b\r\n");
}

TEST(AnsiTextFile, TextFilesOfAnyEditor) {
    using namespace std::string_literals;
    TempDir dir;
    const auto file = dir / "any.ini";
    struct Case {
        std::string bytes;
        std::string line;
    };
    for (const auto& c : std::vector<Case>{
             {"datapath:/d/J\xC3\xB6rg\r\n", "datapath:/d/J\xC3\xB6rg"}, // UTF-8
             {"\xEF\xBB\xBF"
              "datapath:/d/\xC3\xB6",
              "datapath:/d/\xC3\xB6"}, // UTF-8, mark
             {"\xFF\xFE"
              "d\0:\0\xF6\0"s,
              "d:\xC3\xB6"},                                     // UTF-16LE
             {"datapath:/d/J\xF6rg", "datapath:/d/J\xC3\xB6rg"}, // Windows-1252
         }) {
        SCOPED_TRACE(c.line);
        WriteFileText(file, c.bytes);
        bool complete = false;
        EXPECT_EQ(ReadTextFile(file, &complete), Lines{c.line});
        EXPECT_TRUE(complete);
    }
}
