#include "model/qmkClassFittingSet.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/qmkFileHeader.h"
#include "platform/qmkLocale.h"
#include "platform/qmkMemoryStream.h"
#include "support/qmkTestSupport.h"

using qmk::platform::AnsiTextReader;
using qmk::platform::AnsiTextWriter;
using qmk::platform::MemoryInputStream;
using qmk::platform::ScopedDecimalSeparator;

namespace {

TFitting Fit(int size, int image, const std::string& part, double k,
             const std::string& description = "") {
    TFitting f;
    f.SetFittingData(size, image, part, "", "", description, k);
    return f;
}

// The descriptions of the entries, in slot order: a short picture of the whole set.
std::vector<std::string> Descriptions(const TFittingSet& set) {
    std::vector<std::string> out;
    for (int id = 1; id <= set.FittingCount(); ++id) {
        out.push_back(set.GetFitting(id).Description);
    }
    return out;
}

// A set holding one entry per description, sizes 10, 20, ...
TFittingSet SetOf(const std::vector<std::string>& descriptions, int capacity = 5) {
    TFittingSet set(capacity);
    int size = 10;
    for (const auto& d : descriptions) {
        set.AddFitting(Fit(size, 1, "P", 0.5, d), 1, EntryFitting);
        size += 10;
    }
    return set;
}

std::string Block(const TFittingSet& set) {
    std::ostringstream out(std::ios::binary);
    set.Save(out, "2.1.3");
    return out.str();
}

template <typename F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

AnsiTextReader FittingLines(const std::filesystem::path& file) {
    AnsiTextReader reader = AnsiTextReader::Open(file);
    TFileHeader header;
    header.LoadFromText(reader);
    return reader;
}

const std::string InvalidId =
    " Failed: Specified FittingId may not be valid (or is not a used Fitting)";

} // namespace

TEST(FittingSet, AddUpToCapacityThenRefuse) {
    TFittingSet set(5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(set.AddFitting(Fit(10 * i, i, "P", 0.1, std::to_string(i)), i, ExitFitting), i);
        EXPECT_EQ(set.GetFittingFileType(i), FittingFileUser);
        EXPECT_EQ(set.GetFittingPosition(i), ExitFitting);
        EXPECT_EQ(set.GetQuantity(i), i);
    }
    EXPECT_EQ(ErrorOf([&] { set.AddFitting(Fit(1, 1, "P", 1), 1, EntryFitting); }),
              "TFittingSet.AddFitting Failed: May have reached Max number of Fittings allowed");
    EXPECT_EQ(Descriptions(set), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    // The entry holds a copy: changing the original later changes nothing.
    TFitting original = Fit(1, 1, "P", 1, "copy");
    TFittingSet other(1);
    other.AddFitting(original, 1, EntryFitting);
    original.Description = "changed";
    EXPECT_EQ(other.GetFitting(1).Description, "copy");
}

TEST(FittingSet, RemoveKeepsOrderAndRefusesBadIds) {
    struct Case {
        int id;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {1, {"b", "c"}},
        {2, {"a", "c"}},
        {3, {"a", "b"}},
    };
    for (const auto& c : cases) {
        TFittingSet set = SetOf({"a", "b", "c"});
        set.UpdateFittingQuantity(3, 7);
        set.SetFittingFileType(3, FittingFileOrvenda);
        set.RemoveFitting(c.id);
        EXPECT_EQ(Descriptions(set), c.left);
        if (c.id < 3) { // the former third entry moved with its quantity and file type
            EXPECT_EQ(set.GetQuantity(2), 7);
            EXPECT_EQ(set.GetFittingFileType(2), FittingFileOrvenda);
        }
        EXPECT_EQ(set.FindFittingReference("P", 30), c.id == 3 ? -1 : 2);
    }
    TFittingSet set = SetOf({"a", "b", "c"});
    for (int id : {0, -1, 4, 5, 6}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ErrorOf([&] { set.RemoveFitting(id); }), "TFittingSet.RemoveFitting" + InvalidId);
        EXPECT_EQ(Descriptions(set), (std::vector<std::string>{"a", "b", "c"}));
    }
}

TEST(FittingSet, AccessorsCheckTheirId) {
    TFittingSet set = SetOf({"a", "b"});
    const TFittingSet& view = set;
    EXPECT_EQ(ErrorOf([&] { view.GetFitting(3); }), "TFittingSet.GetFitting" + InvalidId);
    EXPECT_EQ(ErrorOf([&] { view.GetQuantity(0); }), "TFittingSet.GetQuantity" + InvalidId);
    EXPECT_ANY_THROW(view.GetFittingPosition(3));
    EXPECT_ANY_THROW(view.GetFittingFileType(-5));
    EXPECT_ANY_THROW(set.UpdateFittingQuantity(3, 1));
    EXPECT_ANY_THROW(set.UpdateFittingPosition(5, ExitFitting));
    EXPECT_ANY_THROW(set.SetFittingFileType(3, FittingFileOrvenda));
    EXPECT_ANY_THROW(set.ReplaceFitting(3, Fit(1, 1, "P", 1)));
    // A reference stays on its slot: the entry that moves into it is seen through it.
    TFitting& second = set.GetFitting(2);
    set.ReplaceFitting(1, Fit(99, 9, "Q", 2, "x"));
    EXPECT_EQ(set.GetFitting(1).MetricSize, 99);
    EXPECT_EQ(set.GetQuantity(1), 1);
    set.AddFitting(Fit(1, 1, "P", 1, "c"), 1, EntryFitting);
    set.RemoveFitting(2);
    EXPECT_EQ(second.Description, "c");
}

TEST(FittingSet, RemoveByPosition) {
    TFittingSet set = SetOf({"e1", "x1", "e2", "x2", "e3"});
    set.UpdateFittingPosition(2, ExitFitting);
    set.UpdateFittingPosition(4, ExitFitting);
    TFittingSet exits(5);
    exits.CopyFittingSet(set);
    set.RemoveEntryFittings();
    EXPECT_EQ(Descriptions(set), (std::vector<std::string>{"x1", "x2"}));
    exits.RemoveExitFittings();
    EXPECT_EQ(Descriptions(exits), (std::vector<std::string>{"e1", "e2", "e3"}));
    EXPECT_EQ(exits.FindFittingReference("P", 50), 3);
    EXPECT_EQ(exits.FindFittingReference("P", 40), -1); // moved away, not left behind
}

TEST(FittingSet, KTotalsAndQuantities) {
    TFittingSet set(5);
    EXPECT_EQ(set.CalculateTotal_KValue(), 0.0);
    set.AddFitting(Fit(50, 1, "A", 0.5), 2, EntryFitting);
    set.AddFitting(Fit(50, 2, "B", 1.5), 1, ExitFitting);
    EXPECT_DOUBLE_EQ(set.CalculateTotal_KValue(), 2.5);
    EXPECT_DOUBLE_EQ(set.CalculateEntryFittingsKValue(), 1.0);
    EXPECT_DOUBLE_EQ(set.CalculateExitFittingsKValue(), 1.5);
    EXPECT_EQ(set.GetFittingCountIncludingQuantities(), 3);
}

TEST(FittingSet, Counters) {
    TFittingSet set(8);
    set.AddFitting(Fit(0, 30, "SuCon", 0.5), 1, EntryFitting);
    set.AddFitting(Fit(-1, 30, "GrCon", 0.5), 1, ExitFitting);
    set.AddFitting(Fit(50, 30, "SuCon", 0.5), 1, EntryFitting); // has a size: not counted
    set.AddFitting(Fit(0, 31, "SuEn", 0.5), 1, ExitFitting);
    set.AddFitting(Fit(0, 31, "GrEn", 0.5), 1, EntryFitting);
    set.AddFitting(Fit(0, 31, "gren", 0.5), 1, EntryFitting); // codes are exact
    set.AddFitting(Fit(50, 7, "Gate", 0.1), 1, EntryFitting);
    set.AddFitting(Fit(50, 20, "Ball", 0.1), 1, ExitFitting);
    for (int id : {1, 3, 8}) {
        set.SetFittingFileType(id, FittingFileOrvenda);
    }
    EXPECT_EQ(set.countBespokeNominalSizeZeroFittings(), 5);
    EXPECT_EQ(set.countContractionFittings(), 2);
    EXPECT_EQ(set.countContractionFittingsAtStartOfPipe(), 1);
    EXPECT_EQ(set.countExpansionFittings(), 2);
    EXPECT_EQ(set.countExpansionFittingsAtStartOfPipe(), 1);
    EXPECT_EQ(set.countEntryFittings(), 5);
    EXPECT_EQ(set.countExitFittings(), 3);
    EXPECT_EQ(set.countEntryFittingsValves(), 1);
    EXPECT_EQ(set.countExitFittingsValves(), 1);
    EXPECT_EQ(set.countUserFittings(), 5);
}

TEST(FittingSet, SymbolType) {
    struct Case {
        std::vector<int> images;
        bool showBends, showValves;
        TFittingSetSymbolType expected;
    };
    const std::vector<Case> cases = {
        {{}, true, true, FittingSetSymbolNone},
        {{3}, true, true, FittingSetSymbolBend},
        {{3}, false, true, FittingSetSymbolNone},
        {{7}, true, true, FittingSetSymbolValve},
        {{20, 21}, true, true, FittingSetSymbolBendAndValve},
        {{6, 20}, true, false, FittingSetSymbolBend},
        {{6, 20}, false, true, FittingSetSymbolValve},
        {{-1, 8}, true, true, FittingSetSymbolBendAndValve},
    };
    for (const auto& c : cases) {
        TFittingSet set(5);
        for (int image : c.images) {
            set.AddFitting(Fit(50, image, "P", 1), 1, EntryFitting);
        }
        EXPECT_EQ(set.GetFittingSetSymbolType(c.showBends, c.showValves), c.expected);
    }
}

TEST(FittingSet, SameTypeNewSizeWindow) {
    struct Case {
        int stored, pipe;
        bool found;
    };
    const std::vector<Case> cases = {
        {100, 100, true}, {93, 100, true},   {92, 100, false}, {101, 100, false},
        {186, 200, true}, {185, 200, false}, {0, 0, false},    {1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " for " + std::to_string(c.pipe));
        TFittingSet set(5);
        set.AddFitting(Fit(c.stored, 3, "LR90", 0.4, "match"), 1, EntryFitting);
        set.SetFittingFileType(1, FittingFileOrvenda);
        TFitting wanted = Fit(50, 3, "LR90", 0.9, "old");
        bool found = true;
        set.GetFittingSameTypeNewSize(FittingFileOrvenda, c.pipe, wanted, found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(wanted.Description, c.found ? "match" : "old");
    }
}

TEST(FittingSet, SameTypeNewSizeFiltersAndTakesTheLastMatch) {
    TFittingSet set(5);
    set.AddFitting(Fit(95, 3, "LR90", 0.4, "first"), 1, EntryFitting);
    set.AddFitting(Fit(100, 3, "lr90", 0.4, "other case"), 1, EntryFitting);
    set.AddFitting(Fit(100, 3, "LR90", 0.4, "user"), 1, EntryFitting);
    set.AddFitting(Fit(98, 3, "LR90", 0.4, "last"), 1, EntryFitting);
    for (int id : {1, 2, 4}) {
        set.SetFittingFileType(id, FittingFileOrvenda);
    }
    TFitting wanted = Fit(50, 3, "LR90", 0.9);
    bool found = false;
    set.GetFittingSameTypeNewSize(FittingFileOrvenda, 100, wanted, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(wanted.Description, "last");
    EXPECT_EQ(wanted.MetricSize, 98);
}

TEST(FittingSet, References) {
    TFittingSet set = SetOf({"a", "b", "c"});
    set.ReplaceFitting(3, Fit(10, 1, "P", 1, "again"));
    EXPECT_EQ(set.FindFittingReference("P", 10), 3);
    EXPECT_EQ(set.FindFittingReference("P", 20), 2);
    EXPECT_EQ(set.FindFittingReference("p", 20), -1);
    EXPECT_EQ(set.FindFittingReference("P", 30), -1);
    EXPECT_TRUE(set.CheckForDuplicateFittingReference("P", 20));
    EXPECT_FALSE(set.CheckForDuplicateFittingReference("P", 30));
}

TEST(FittingSet, SortByKValueAndReverse) {
    TFittingSet set(5);
    set.AddFitting(Fit(50, 1, "P", 10.0, "ten"), 1, EntryFitting);
    set.AddFitting(Fit(50, 1, "P", 9.5, "nine and a half"), 2, ExitFitting);
    set.AddFitting(Fit(50, 1, "P", 0.75, "small"), 3, EntryFitting);
    set.SetFittingFileType(2, FittingFileOrvenda);
    set.SortFittingSet(7, true);
    EXPECT_EQ(Descriptions(set), (std::vector<std::string>{"small", "nine and a half", "ten"}));
    // Quantity, position and file type move with their fitting.
    EXPECT_EQ(set.GetQuantity(2), 2);
    EXPECT_EQ(set.GetFittingPosition(2), ExitFitting);
    EXPECT_EQ(set.GetFittingFileType(2), FittingFileOrvenda);
    EXPECT_EQ(set.GetFittingFileType(1), FittingFileUser);
    set.SortFittingSet(7, false);
    EXPECT_EQ(Descriptions(set), (std::vector<std::string>{"ten", "nine and a half", "small"}));
}

TEST(FittingSet, SortColumns) {
    TFittingSet set(5);
    set.AddFitting(Fit(100, 2, "Tee", 1.0, "tee"), 1, ExitFitting);
    set.AddFitting(Fit(25, 9, "Gate", 0.2, "gate"), 1, EntryFitting);
    set.AddFitting(Fit(50, 1, "Bend", 0.4, "bend"), 1, ExitFitting);
    set.AddFitting(Fit(100, 1, "Bend", 0.3, "big bend"), 1, EntryFitting);
    struct Case {
        int column;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {0, {"bend", "big bend", "tee", "gate"}},  // symbol, size, part
        {1, {"gate", "bend", "big bend", "tee"}},  // size, symbol, description
        {3, {"bend", "big bend", "gate", "tee"}},  // part, size, description
        {4, {"gate", "bend", "big bend", "tee"}},  // size, part, description
        {6, {"bend", "big bend", "gate", "tee"}},  // description
        {8, {"gate", "big bend", "bend", "tee"}},  // entry first, then size
        {99, {"gate", "bend", "big bend", "tee"}}, // as column 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        set.SortFittingSet(c.column, true);
        EXPECT_EQ(Descriptions(set), c.order);
    }
}

TEST(FittingSet, SortIgnoresCaseTheSameEverywhere) {
    TFittingSet set = SetOf({"bend", "Valve", "apple", "Ábc", "ςc", "Σa", "σb", "ZED"}, 8);
    for (int id = 1; id <= 8; ++id) {
        set.GetFitting(id).MetricSize = 50;
    }
    set.SortFittingSet(6, true);
    EXPECT_EQ(Descriptions(set),
              (std::vector<std::string>{"apple", "bend", "Valve", "ZED", "Ábc", "Σa", "σb", "ςc"}));
}

TEST(FittingSet, EqualEntriesSortByTheTextOfTheirIds) {
    TFittingSet set(12);
    for (int i = 1; i <= 12; ++i) {
        set.AddFitting(Fit(50, 1, "P", 1), i, EntryFitting);
    }
    set.SortFittingSet(0, true);
    std::vector<int> order;
    for (int id = 1; id <= 12; ++id) {
        order.push_back(set.GetQuantity(id));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(FittingSet, CopyIsDeepAndChecksCapacity) {
    TFittingSet source = SetOf({"a", "b", "c"});
    source.UpdateFittingPosition(2, ExitFitting);
    TFittingSet target = SetOf({"x", "y", "z", "w", "v"});
    target.CopyFittingSet(source);
    EXPECT_EQ(Descriptions(target), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(target.GetFittingPosition(2), ExitFitting);
    EXPECT_EQ(target.FindFittingReference("P", 50), -1); // "v" is gone for good
    source.GetFitting(1).Description = "changed";
    EXPECT_EQ(target.GetFitting(1).Description, "a");

    TFittingSet small(2);
    EXPECT_THROW(small.CopyFittingSet(source), EFittingSetClass);
    EXPECT_EQ(small.FittingCount(), 0);
    target.Clear();
    EXPECT_EQ(target.FittingCount(), 0);
    EXPECT_EQ(target.FindFittingReference("P", 10), -1);
}

TEST(FittingSet, BlockBytes) {
    EXPECT_EQ(Block(TFittingSet(5)), std::string(4, '\0'));

    TFittingSet set(5);
    set.AddFitting(Fit(50, 3, "", 0.75), 2, ExitFitting);
    set.SetFittingFileType(1, FittingFileOrvenda);
    std::ostringstream fitting(std::ios::binary);
    set.GetFitting(1).Save(fitting);
    const std::string expected = std::string("\x01\0\0\0", 4) + fitting.str() +
                                 std::string("\x02\0\0\0", 4) + '\x01' + '\x00';
    EXPECT_EQ(Block(set), expected);
}

TEST(FittingSet, BlockRoundTrip) {
    TFittingSet set = SetOf({"a", "b", "c", "d", "e"});
    set.UpdateFittingPosition(4, ExitFitting);
    set.SetFittingFileType(2, FittingFileOrvenda);
    set.UpdateFittingQuantity(5, 50);
    const std::string block = Block(set);
    MemoryInputStream in(block);
    TFittingSet read = SetOf({"old"});
    read.Load(in, "2.1.3");
    EXPECT_EQ(Block(read), block);
    EXPECT_EQ(read.GetFittingPosition(4), ExitFitting);
    EXPECT_EQ(read.GetFittingFileType(2), FittingFileOrvenda);
    EXPECT_EQ(read.GetQuantity(5), 50);
}

TEST(FittingSet, DamagedBlocksLeaveTheSetUnchanged) {
    TFittingSet one = SetOf({"a"});
    const std::string good = Block(one);
    std::string badPosition = good;
    badPosition[badPosition.size() - 2] = '\x02';
    std::string badFileType = good;
    badFileType.back() = '\x05';
    const std::vector<std::string> images = {
        std::string("\xFF\xFF\xFF\xFF", 4), // count -1
        std::string("\x06\0\0\0", 4),       // count above the capacity 5
        badPosition,
        badFileType,
        good.substr(0, good.size() - 1), // cut short
        std::string("\x02\0\0\0", 4) + good.substr(4),
    };
    for (const auto& image : images) {
        TFittingSet set = SetOf({"x", "y"});
        MemoryInputStream in(image);
        EXPECT_ANY_THROW(set.Load(in, "2.1.3"));
        EXPECT_EQ(Descriptions(set), (std::vector<std::string>{"x", "y"}));
    }
    TFittingSet set(5);
    MemoryInputStream in(images[1]);
    EXPECT_THROW(set.Load(in, ""), EFittingSetClass);
}

TEST(FittingSet, ReadsStandardAndUserFiles) {
    TFittingSet set(5000);
    AnsiTextReader standard = FittingLines(qmk::test::FixturesDir() / "fittings/standard.qmfi");
    EXPECT_TRUE(set.LoadFromTextWithoutQuantity(standard));
    ASSERT_EQ(set.FittingCount(), 4);
    EXPECT_EQ(set.GetFitting(1).Description, "Long radius 90° bend"); // Windows-1252 text
    EXPECT_EQ(set.GetFitting(1).ImperialDiameter, "2\"");
    EXPECT_DOUBLE_EQ(set.GetFitting(4).KValue, 1.125);
    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(set.GetQuantity(id), 0);
        EXPECT_EQ(set.GetFittingFileType(id), FittingFileOrvenda);
        EXPECT_EQ(set.GetFittingPosition(id), EntryFitting);
    }

    AnsiTextReader user({"25~|~3~|~LR90~|~25 mm~|~1\"~|~Mine~|~0.45", "", " "});
    EXPECT_TRUE(set.LoadUserFittings_FromTextWithoutQuantity(user));
    ASSERT_EQ(set.FittingCount(), 5);
    EXPECT_EQ(set.GetFittingFileType(5), FittingFileUser);
    EXPECT_TRUE(set.CanSaveToText());

    // A header alone gives an empty set.
    AnsiTextReader empty;
    EXPECT_TRUE(set.LoadFromTextWithoutQuantity(empty));
    EXPECT_EQ(set.FittingCount(), 0);
}

TEST(FittingSet, ReadErrorsNameTheLineAndBlockWriting) {
    TFittingSet set(5000);
    AnsiTextReader standard = FittingLines(qmk::test::FixturesDir() / "fittings/standard.qmfi");
    set.LoadFromTextWithoutQuantity(standard);
    AnsiTextReader user = FittingLines(qmk::test::FixturesDir() / "fittings/user_bad_line.qmfiu");
    EXPECT_EQ(ErrorOf([&] { set.LoadUserFittings_FromTextWithoutQuantity(user); }),
              "Code -01u: Error on line number 4");
    EXPECT_EQ(set.FittingCount(), 4);
    EXPECT_TRUE(set.HasReadFailure());
    AnsiTextWriter writer;
    EXPECT_EQ(ErrorOf([&] { set.SaveUserFittings_ToTextWithoutQuantity(writer); }),
              "Code -03u: Could not save file.");
    EXPECT_EQ(ErrorOf([&] { set.SaveToTextWithoutQuantity(writer); }),
              "Code -03: Could not save file.");
    EXPECT_TRUE(writer.Lines().empty());

    // A failing standard file leaves the entries as they were.
    AnsiTextReader bad({"50~|~3~|~LR90~|~a~|~b~|~c~|~0.4", "50~|~3~|~LR90~|~a~|~b~|~c"});
    EXPECT_EQ(ErrorOf([&] { set.LoadFromTextWithoutQuantity(bad); }),
              "Code -01: Error on line number 2");
    EXPECT_EQ(set.FittingCount(), 4);
    EXPECT_EQ(set.GetFitting(1).Description, "Long radius 90° bend");
}

TEST(FittingSet, FilesLargerThanTheSetAreMarkedTruncated) {
    TFittingSet set(3);
    AnsiTextReader standard = FittingLines(qmk::test::FixturesDir() / "fittings/standard.qmfi");
    EXPECT_FALSE(set.LoadFromTextWithoutQuantity(standard));
    EXPECT_EQ(set.FittingCount(), 3);
    EXPECT_TRUE(set.IsTruncated());
    AnsiTextWriter writer;
    EXPECT_THROW(set.SaveUserFittings_ToTextWithoutQuantity(writer), EFittingClass);

    // A full set takes no user line; blank lines do not count as left out.
    TFittingSet full(2);
    AnsiTextReader two({"1~|~1~|~A~|~~|~~|~~|~1", "2~|~1~|~A~|~~|~~|~~|~1", "", ""});
    EXPECT_TRUE(full.LoadFromTextWithoutQuantity(two));
    AnsiTextReader blanks({"", "  "});
    EXPECT_TRUE(full.LoadUserFittings_FromTextWithoutQuantity(blanks));
    EXPECT_TRUE(full.CanSaveToText());
    AnsiTextReader more({"3~|~1~|~A~|~~|~~|~~|~1"});
    EXPECT_FALSE(full.LoadUserFittings_FromTextWithoutQuantity(more));
    EXPECT_EQ(full.FittingCount(), 2);
    EXPECT_FALSE(full.CanSaveToText());

    // A copy keeps the mark; a new read of the standard file or Clear forgets it.
    TFittingSet copy(2);
    copy.CopyFittingSet(full);
    EXPECT_TRUE(copy.IsTruncated());
    AnsiTextReader again({"1~|~1~|~A~|~~|~~|~~|~1"});
    EXPECT_TRUE(full.LoadFromTextWithoutQuantity(again));
    EXPECT_TRUE(full.CanSaveToText());
    copy.Clear();
    EXPECT_TRUE(copy.CanSaveToText());
}

TEST(FittingSet, WritesStandardAndUserLinesApart) {
    ScopedDecimalSeparator comma(',');
    TFittingSet set(10);
    set.AddFitting(Fit(50, 3, "LR90", 0.4, "standard bend"), 1, EntryFitting);
    set.AddFitting(Fit(25, 8, "Globe", 6.5, "user valve"), 3, ExitFitting);
    set.AddFitting(Fit(0, 30, "SuCon", 0.125, "standard contraction"), 1, EntryFitting);
    set.SetFittingFileType(1, FittingFileOrvenda);
    set.SetFittingFileType(3, FittingFileOrvenda);

    AnsiTextWriter standard;
    set.SaveToTextWithoutQuantity(standard);
    EXPECT_EQ(standard.Lines(),
              (std::vector<std::string>{"50~|~3~|~LR90~|~~|~~|~standard bend~|~0.40",
                                        "0~|~30~|~SuCon~|~~|~~|~standard contraction~|~0.125"}));

    qmk::test::TempDir dir;
    const auto file = dir / "Qmn_Fittings.qmfiu";
    AnsiTextWriter user;
    TFileHeader header;
    header.SetData(UserFittingsFileVersion, "", "", false);
    header.SaveToText(user);
    set.SaveUserFittings_ToTextWithoutQuantity(user);
    user.Save(file);
    EXPECT_EQ(qmk::test::ReadFileText(file),
              "6.35~|~~|~\r\n25~|~8~|~Globe~|~~|~~|~user valve~|~6.50\r\n");

    TFittingSet read(10);
    AnsiTextReader reader = FittingLines(file);
    EXPECT_TRUE(read.LoadUserFittings_FromTextWithoutQuantity(reader));
    ASSERT_EQ(read.FittingCount(), 1);
    EXPECT_EQ(read.GetFitting(1).Description, "user valve");
    EXPECT_DOUBLE_EQ(read.GetFitting(1).KValue, 6.5);

    // One fitting that cannot be written stops the whole file, before any line.
    set.GetFitting(2).Description = "a~|~b";
    AnsiTextWriter refused;
    EXPECT_EQ(ErrorOf([&] { set.SaveUserFittings_ToTextWithoutQuantity(refused); }),
              "Code -03u: Could not save file.\r\rTFitting.SaveToText Failed: The description "
              "may not contain the field separator \"~|~\".");
    EXPECT_TRUE(refused.Lines().empty());
}

TEST(FittingSet, ShippedStandardFileReadsWholeAndWritesBackUnchanged) {
    const auto file = qmk::test::DataDir() / "FittingTables" / "Qmn_Fittings.qmfi";
    const std::size_t fittingLines = AnsiTextReader::Open(file).Lines().size() - 1;
    TFittingSet set(5000);
    AnsiTextReader reader = FittingLines(file);
    ASSERT_TRUE(set.LoadFromTextWithoutQuantity(reader));
    ASSERT_EQ(static_cast<std::size_t>(set.FittingCount()), fittingLines);
    EXPECT_GT(fittingLines, 0u);

    // Every K value keeps its value through the writer's 2 to 4 decimals.
    ScopedDecimalSeparator comma(',');
    AnsiTextWriter writer;
    set.SaveToTextWithoutQuantity(writer);
    TFittingSet again(5000);
    AnsiTextReader written(writer.Lines());
    ASSERT_TRUE(again.LoadFromTextWithoutQuantity(written));
    ASSERT_EQ(again.FittingCount(), set.FittingCount());
    for (int id = 1; id <= set.FittingCount(); ++id) {
        const TFitting& a = set.GetFitting(id);
        const TFitting& b = again.GetFitting(id);
        ASSERT_EQ(a.GetTextLine(), b.GetTextLine());
        ASSERT_EQ(a.KValue, b.KValue) << a.Description;
    }
}

// A file read only in part (here UTF-16 without its mark) leaves the set unwritable.
TEST(FittingSet, AFileReadIncompletelyBlocksWriting) {
    TFittingSet set(50);
    AnsiTextReader partial({"25~|~3~|~LR90~|~25 mm~|~1\"~|~Mine~|~0.45"}, false);
    EXPECT_FALSE(set.LoadFromTextWithoutQuantity(partial));
    EXPECT_EQ(set.FittingCount(), 1);
    EXPECT_FALSE(set.CanSaveToText());
    AnsiTextWriter writer;
    EXPECT_EQ(ErrorOf([&] { set.SaveToTextWithoutQuantity(writer); }),
              "Code -03: Could not save file.");
    EXPECT_TRUE(writer.Lines().empty());
}
