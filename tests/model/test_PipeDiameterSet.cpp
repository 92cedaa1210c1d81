#include "model/qmkClassPipeDiameterSet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkLocale.h"
#include "platform/qmkScriptedDialogs.h"

using qmk::platform::AnsiTextReader;
using qmk::platform::AnsiTextWriter;
using qmk::platform::ScopedDecimalSeparator;
using qmk::platform::ScopedDialogService;
using qmk::platform::ScriptedDialogService;

namespace {

TPipe Pipe(const std::string& name, double outer_m) {
    TPipe pipe;
    pipe.Material = "Carbon Steel";
    pipe.ScheduleClass = "Sch 40";
    pipe.Name = name;
    pipe.NominalDiameterMetric = 25;
    pipe.OuterDiameter_m = outer_m;
    return pipe;
}

// The names of the entries in slot order, each followed by "*" when it is a user entry.
std::vector<std::string> Names(const TPipeDiameterSet& set) {
    std::vector<std::string> names;
    for (int id = 1; id <= set.PipeCount(); ++id) {
        names.push_back(set.GetPipeDiameterData(id).Name +
                        (set.GetPipeDiameterFileType(id) == PipeFileUser ? "*" : ""));
    }
    return names;
}

// A diameter line of version 1.05 with nominal size `dn`.
std::string Line(int dn, const std::string& material = "Carbon Steel") {
    return material + "~|~Sch 40~|~0.001799213~|~" + std::to_string(dn) + "~|~" +
           std::to_string(dn) + " mm~|~1\"~|~0.133070866~|~1.314960630~|~1.681497010";
}

std::vector<std::string> Lines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(Line(i));
    }
    return lines;
}

template <typename F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

class PipeDiameterSet : public ::testing::Test {
protected:
    PipeDiameterSet() {
        dialogs_.OnFault = [](const std::string& fault) { ADD_FAILURE() << fault; };
    }
    ScriptedDialogService dialogs_;
    ScopedDialogService installed_{dialogs_};
    ScopedDecimalSeparator separator_{','};
};

} // namespace

TEST_F(PipeDiameterSet, AddMarksUserAndRefusesWhenFull) {
    TPipeDiameterSet set(2);
    TPipeDiameterSet standard(1);
    AnsiTextReader file({Line(25)});
    ASSERT_TRUE(standard.LoadFromText_DiameterData(file, "a.qmpi", "1.05"));
    ASSERT_EQ(standard.GetPipeDiameterFileType(1), PipeFileOrvenda);

    EXPECT_EQ(set.AddPipeDiameterData(standard.GetPipeDiameterData(1)), 1);
    EXPECT_EQ(set.GetPipeDiameterFileType(1), PipeFileUser);
    EXPECT_EQ(set.GetPipeDiameterData(1).PipeDataFilename, "a.qmpi");
    EXPECT_EQ(set.AddPipeDiameterData(Pipe("B", 0.2)), 2);
    EXPECT_EQ(ErrorOf([&] { set.AddPipeDiameterData(Pipe("C", 0.3)); }),
              "TPipeDiameterSet.AddPipeDiameterData Failed: May have reached Max number of Pipes "
              "allowed");
    EXPECT_EQ(set.PipeCount(), 2);
    EXPECT_EQ(set.GetPipeDiameterData(2).Name, "B");
}

TEST_F(PipeDiameterSet, RemoveMovesContentsAndChecksTheId) {
    TPipeDiameterSet set(5);
    for (const char* name : {"A", "B", "C"}) {
        set.AddPipeDiameterData(Pipe(name, 0.1));
    }
    set.SetPipeFileType(2, PipeFileOrvenda);
    TPipe& first = set.GetPipeDiameterData(1);
    set.RemovePipeDiameterData(1);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"B", "C*"}));
    EXPECT_EQ(first.Name, "B");                     // a reference stays on its slot
    EXPECT_EQ(set.GetPipeDiameterData(3).Name, ""); // the freed slot is cleared

    for (int id : {0, 3, -1}) {
        EXPECT_EQ(ErrorOf([&] { set.RemovePipeDiameterData(id); }),
                  "TPipeDiameterSet.RemovePipeDiameterData Failed: Specified Id may not be valid")
            << id;
    }
    EXPECT_EQ(set.PipeCount(), 2);
    for (int id : {0, 6}) {
        EXPECT_EQ(ErrorOf([&] { set.GetPipeDiameterData(id); }),
                  "TPipeDiameterSet.GetPipeDiameterData Failed: Specified Id may not be valid");
    }
}

TEST_F(PipeDiameterSet, SortByOuterDiameter) {
    TPipeDiameterSet set(12);
    set.AddPipeDiameterData(Pipe("A", 0.1));
    set.AddPipeDiameterData(Pipe("B", 0.3));
    set.AddPipeDiameterData(Pipe("C", 0.2));
    set.SetPipeFileType(2, PipeFileOrvenda);
    set.SortPipeSet(false);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"B", "C*", "A*"}));
    set.SortPipeSet(true);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"A*", "C*", "B"}));

    // Equal diameters keep the order of their slot numbers as text: 10 before 2.
    TPipeDiameterSet equal(12);
    for (int i = 1; i <= 10; ++i) {
        equal.AddPipeDiameterData(Pipe(std::to_string(i), i == 2 || i == 10 ? 0.05 : 0.1 * i));
    }
    equal.SortPipeSet(true);
    EXPECT_EQ(equal.GetPipeDiameterData(1).Name, "10");
    EXPECT_EQ(equal.GetPipeDiameterData(2).Name, "2");
}

TEST_F(PipeDiameterSet, StandardThenUserLinesWriteBackApart) {
    TPipeDiameterSet set(10);
    AnsiTextReader standard({Line(15), Line(25)});
    AnsiTextReader user({Line(32)});
    ASSERT_TRUE(set.LoadFromText_DiameterData(standard, "/x/a.qmpi", "1.05"));
    ASSERT_TRUE(set.LoadUserPipes_DiameterData_FromText(user, "/x/a.qmpiu", "1.05"));
    EXPECT_EQ(set.PipeCount(), 3);
    EXPECT_EQ(set.GetPipeDiameterFileType(3), PipeFileUser);
    EXPECT_EQ(set.GetPipeDiameterData(3).PipeDataFilename, "/x/a.qmpiu");

    AnsiTextWriter standardOut, userOut;
    set.SaveToText_DiameterData(standardOut);
    set.SaveUserPipes_DiameterData_ToText(userOut);
    // Written with "." whatever the locale, exactly as read.
    EXPECT_EQ(standardOut.Lines(), (std::vector<std::string>{Line(15), Line(25)}));
    EXPECT_EQ(userOut.Lines(), (std::vector<std::string>{Line(32)}));
}

TEST_F(PipeDiameterSet, LinesWithoutNominalSize) {
    // A standard file keeps no size below 1, but the slot holds the line until the next one.
    TPipeDiameterSet set(5);
    AnsiTextReader material({Line(-1, "PVC"), Line(0, "PVC")});
    EXPECT_TRUE(set.LoadFromText_DiameterData(material, "m.qmpi", "1.05"));
    EXPECT_EQ(set.PipeCount(), 0);
    EXPECT_EQ(set.GetPipeDiameterData(1).Material, "PVC");
    EXPECT_TRUE(dialogs_.Dialogs().empty());

    // A user file keeps them.
    AnsiTextReader user({Line(-1, "PVC")});
    EXPECT_TRUE(set.LoadUserPipes_DiameterData_FromText(user, "m.qmpiu", "1.05"));
    EXPECT_EQ(set.PipeCount(), 1);
}

TEST_F(PipeDiameterSet, EarlierVersionBuildsTheMetricText) {
    TPipeDiameterSet set(5);
    AnsiTextReader file({"Carbon Steel~|~Sch 40~|~0.0018~|~25~|~1\"~|~0.133~|~1.315~|~1.68"});
    ASSERT_TRUE(set.LoadFromText_DiameterData(file, "a.qmpi", "1.04"));
    EXPECT_EQ(set.GetPipeDiameterData(1).NominalDiameterMetricString, "25 mm");
    EXPECT_EQ(set.GetPipeDiameterData(1).NominalDiameterImperialString, "1\"");
}

TEST_F(PipeDiameterSet, StandardFileCapacity) {
    struct Case {
        int lines;
        int count;
        bool complete;
    };
    for (const Case c : {Case{3, 3, true}, Case{4, 0, false}}) {
        SCOPED_TRACE(c.lines);
        dialogs_.Clear();
        if (!c.complete) {
            dialogs_.Answer(mrOk, "File too large. Max Pipes allowed in file is 3.");
        }
        TPipeDiameterSet set(3);
        std::vector<std::string> lines = Lines(c.lines);
        lines.push_back("   "); // blank lines at the end do not count
        AnsiTextReader file(lines);
        EXPECT_EQ(set.LoadFromText_DiameterData(file, "a.qmpi", "1.05"), c.complete);
        EXPECT_EQ(set.PipeCount(), c.count);
        EXPECT_EQ(dialogs_.Dialogs().size(), c.complete ? 0u : 1u);
        AnsiTextWriter out;
        if (c.complete) {
            set.SaveToText_DiameterData(out);
            EXPECT_EQ(out.Lines().size(), 3u);
        } else {
            EXPECT_EQ(ErrorOf([&] { set.SaveToText_DiameterData(out); }),
                      "Code -03: Could not save file.");
            EXPECT_TRUE(out.Lines().empty());
        }
    }
}

TEST_F(PipeDiameterSet, UserFileCapacityKeepsTheCount) {
    TPipeDiameterSet set(3);
    AnsiTextReader standard(Lines(2));
    ASSERT_TRUE(set.LoadFromText_DiameterData(standard, "a.qmpi", "1.05"));
    dialogs_.Answer(mrOk, "Code -02: File too large - Read past max number of Fluid entries.");
    AnsiTextReader user(Lines(2));
    EXPECT_FALSE(set.LoadUserPipes_DiameterData_FromText(user, "a.qmpiu", "1.05"));
    EXPECT_EQ(set.PipeCount(), 2);
    AnsiTextWriter out;
    EXPECT_EQ(ErrorOf([&] { set.SaveUserPipes_DiameterData_ToText(out); }),
              "Code -03a: Could not save file.");
    EXPECT_EQ(dialogs_.PendingAnswers(), 0u);
}

TEST_F(PipeDiameterSet, MalformedLinesAreSkippedAndBlockWriting) {
    for (bool user : {false, true}) {
        SCOPED_TRACE(user);
        TPipeDiameterSet set(5);
        AnsiTextReader file({Line(15), "", "Carbon Steel~|~Sch 40~|~x~|~20", Line(25)});
        const bool complete = user ? set.LoadUserPipes_DiameterData_FromText(file, "a", "1.05")
                                   : set.LoadFromText_DiameterData(file, "a", "1.05");
        EXPECT_FALSE(complete);
        EXPECT_EQ(set.PipeCount(), 2);
        EXPECT_EQ(set.GetPipeDiameterData(2).NominalDiameterMetric, 25);
        EXPECT_EQ(set.MalformedLineCount(), 1);
        EXPECT_TRUE(set.IsReadIncomplete());
        AnsiTextWriter out;
        EXPECT_THROW(set.SaveToText_DiameterData(out), EPipeDiameterSetClass);
        EXPECT_THROW(set.SaveUserPipes_DiameterData_ToText(out), EPipeDiameterSetClass);
        EXPECT_TRUE(out.Lines().empty());

        // Clear forgets the failed read: a good file may then be written back.
        set.Clear();
        EXPECT_EQ(set.GetPipeDiameterData(1).Material, "");
        AnsiTextReader good({Line(15)});
        EXPECT_TRUE(set.LoadFromText_DiameterData(good, "a", "1.05"));
        set.SaveToText_DiameterData(out);
        EXPECT_EQ(out.Lines(), std::vector<std::string>{Line(15)});
    }
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

TEST_F(PipeDiameterSet, WritingAnUnwritablePipeWritesNothing) {
    TPipeDiameterSet set(3);
    set.AddPipeDiameterData(Pipe("A", 0.1));
    TPipe broken = Pipe("B", 0.1);
    broken.Material = "a~|~b";
    set.AddPipeDiameterData(broken);
    AnsiTextWriter out;
    EXPECT_EQ(ErrorOf([&] { set.SaveUserPipes_DiameterData_ToText(out); }),
              "Code -03a: Could not save file.\r\rTPipe.SaveDiameterDataToText Failed: The "
              "material may not contain the field separator \"~|~\".");
    EXPECT_TRUE(out.Lines().empty());
}

TEST_F(PipeDiameterSet, AFileReadIncompletelyBlocksWriting) {
    for (bool user : {false, true}) {
        SCOPED_TRACE(user);
        TPipeDiameterSet set(5);
        AnsiTextReader partial({Line(15), Line(25)}, false);
        const bool complete = user ? set.LoadUserPipes_DiameterData_FromText(partial, "a", "1.05")
                                   : set.LoadFromText_DiameterData(partial, "a", "1.05");
        EXPECT_FALSE(complete);
        EXPECT_EQ(set.PipeCount(), 2);
        EXPECT_TRUE(set.IsReadIncomplete());
        AnsiTextWriter out;
        EXPECT_THROW(set.SaveToText_DiameterData(out), EPipeDiameterSetClass);
        EXPECT_THROW(set.SaveUserPipes_DiameterData_ToText(out), EPipeDiameterSetClass);
        EXPECT_TRUE(out.Lines().empty());
    }
}
