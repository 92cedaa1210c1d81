// The program's start and the data managers' stores: each store is loaded once, what was found
// wrong in the data folder waits in the after-launch messages, and a damaged file that cannot be
// put right costs one copy, not one at every start.
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkProgramWindows.h"

#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "support/qmkUiTestFixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using qmk::test::ReadFileText;
using qmk::test::WriteFileText;

namespace {

class StartUpDatabases : public qmk::test::UiTestFixture {
protected:
    void TearDown() override {
        windows_.reset();
        UiTestFixture::TearDown();
    }

    // The program's own start, until the windows other than the main one are made; the texts
    // then queued for after the launch.
    std::vector<std::string> Start() {
        windows_.reset();
        AfterLaunchMessages.clear();
        windows_ = std::make_unique<TProgramWindows>(
            QStringList{}, qmk::ui::TSecondaryWindows::AfterFirstMainWindowFrame);
        windows_->FormMain().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&windows_->FormMain()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return windows_->AreSecondaryWindowsCreated(); }));
        std::vector<std::string> texts;
        for (const TAfterLaunchMessage& message : AfterLaunchMessages) {
            texts.push_back(message.Msg);
        }
        return texts;
    }

    std::unique_ptr<TProgramWindows> windows_;
};

TEST_F(StartUpDatabases, EachStoreIsLoadedOnceAndADamagedFileIsCopiedOnce) {
    // A user fittings file with a line that cannot be read, which cannot be rewritten.
    const fs::path user = fs::path(GetFittingTablesPath()) / "Qmn_Fittings.qmfiu";
    const std::string damaged = "6.35~|~~|~\r\n"
                                "25~|~3~|~LR90~|~25 mm~|~1\"~|~My bend~|~0.45\r\n"
                                "25~|~3~|~LR90~|~25 mm~|~1\"~|~ends~|~|~0.50\r\n";
    WriteFileText(user, damaged);
    fs::permissions(user, fs::perms::owner_read);
    // A record of a change of the pipe files that names a file outside their folder.
    const fs::path outside = fs::path(GetDataPath()) / "outside.txt";
    WriteFileText(outside, "mine");
    const fs::path journal = fs::path(GetPipeTablesPath()) / ".qmk-change-0123abcd.journal";
    WriteFileText(journal, "Quenmark file set change 1\nR\n../outside.txt\nend\n");

    const auto copies = [&user] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(user.parent_path())) {
            if (entry.path().filename().string().ends_with(".unreadable")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        const int fluids = FluidDatabase().LoadCount();
        const int pipes = PipeDatabase().LoadCount();
        const int fittings = FittingDatabase().LoadCount();
        const std::vector<std::string> texts = Start();
        EXPECT_EQ(FluidDatabase().LoadCount(), fluids + 1);
        EXPECT_EQ(PipeDatabase().LoadCount(), pipes + 1);
        EXPECT_EQ(FittingDatabase().LoadCount(), fittings + 1);
        EXPECT_EQ(copies(), std::vector<std::string>{"Qmn_Fittings.qmfiu.unreadable"});
        EXPECT_EQ(ReadFileText(user), damaged);

        // The damaged file is named at every start, the record only at the start that found it.
        std::vector<std::string> aboutFile;
        std::vector<std::string> aboutRecord;
        for (const std::string& text : texts) {
            if (text.find(user.string()) != std::string::npos) {
                aboutFile.push_back(text);
            }
            if (text.find(journal.string()) != std::string::npos) {
                aboutRecord.push_back(text);
            }
        }
        ASSERT_EQ(aboutFile.size(), 1u) << testing::PrintToString(texts);
        EXPECT_NE(aboutFile.front().find("new entries cannot be saved"), std::string::npos)
            << aboutFile.front();
        EXPECT_EQ(aboutRecord.size(), start == 1 ? 1u : 0u) << testing::PrintToString(texts);
        EXPECT_EQ(ReadFileText(outside), "mine");
        EXPECT_FALSE(fs::exists(journal));
    }
    fs::permissions(user, fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
