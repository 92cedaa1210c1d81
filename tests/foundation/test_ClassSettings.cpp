#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "platform/qmkSafeFile.h"
#include "platform/qmkScriptedDialogs.h"
#include "support/qmkTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using qmk::platform::ScopedDialogService;
using qmk::platform::ScriptedDialogService;
using qmk::test::ReadFileBytes;
using qmk::test::TempDir;
using qmk::test::WriteFileBytes;
using Bytes = std::vector<unsigned char>;

namespace {

void PutInt32(Bytes& bytes, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(u >> shift));
    }
}

// A version string as the stream primitives store it: count, preamble length 2, FF FE, byte
// count, UTF-16LE text.
void PutVersion(Bytes& bytes, const std::string& version) {
    PutInt32(bytes, static_cast<std::int32_t>(version.size()));
    PutInt32(bytes, 2);
    bytes.push_back(0xFF);
    bytes.push_back(0xFE);
    PutInt32(bytes, static_cast<std::int32_t>(2 * version.size()));
    for (char c : version) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(0);
    }
}

// The post-decimals of a hand-built file, by position in the file: the flow rate's (first) is
// 1, the length's (eighth) 8, the atmospheric pressure's (last) 18.
std::int32_t FileDecimals(int position) {
    return position < 17 ? position + 1 : (position == 20 ? 18 : 0);
}

// A configuration file built by hand, fields in the order of the file.
struct ConfigBytes {
    std::string version = "2.1.3";
    std::uint8_t appearance = 1, layout = 1, active = 2;
    std::uint8_t clearButtons = 0, equivalentUnits = 1, quitConfirmation = 0, splash = 0;
    std::int32_t fontScale = 7, paperSize = 1, excelFormat = 2;
    std::uint8_t wheel = 1, tabulated = 0, sortAsc = 1;
    bool withSortByte = true;

    Bytes Build() const {
        Bytes bytes;
        PutVersion(bytes, version);
        for (int i = 0; i < TEnumDecimalsCount; ++i) {
            PutInt32(bytes, FileDecimals(i));
        }
        for (std::uint8_t b : {appearance, layout, active, clearButtons, equivalentUnits,
                               quitConfirmation, splash}) {
            bytes.push_back(b);
        }
        PutInt32(bytes, fontScale);
        PutInt32(bytes, paperSize);
        PutInt32(bytes, excelFormat);
        bytes.push_back(wheel);
        bytes.push_back(tabulated);
        if (withSortByte) {
            bytes.push_back(sortAsc);
        }
        return bytes;
    }
};

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override {
        UserDataList.Clear();
        dialogs_.OnFault = [](const std::string& fault) { ADD_FAILURE() << fault; };
    }
    fs::path ConfigPath() const { return dir_ / "quenmark.cfg"; }
    void WriteConfig(const Bytes& bytes) const { WriteFileBytes(ConfigPath(), bytes); }

    TempDir dir_;
    qmk::ScopedProgramFolder program_{dir_.path().string()};
    ScriptedDialogService dialogs_;
    ScopedDialogService installed_{dialogs_};
};

} // namespace

TEST(Settings, DefaultsAndInitialiseKeepsTheActiveCalculation) {
    TSettings settings;
    EXPECT_EQ(settings.Decimals, DefaultDecimals);
    const int expectedPost[] = {2, 2, 6, 6, 6, 6, 4, 4, 4, 2, 2, 1, 6, 6, 6, 6, 6, 6, 2, 4, 2};
    for (int i = 0; i < TEnumDecimalsCount; ++i) {
        EXPECT_EQ(settings.Decimals[i].PostDecimals, expectedPost[i]) << i;
    }
    EXPECT_EQ(settings.Decimals[DecimalsTemperature].PreDecimals, 3);
    EXPECT_EQ(settings.Decimals[DecimalsZCompressibilityFactor].PreDecimals, 1);
    EXPECT_EQ(EditDecimalsTables[DecimalsKValue], (TDecimalsRecord{3, 4}));
    EXPECT_EQ(EditDecimalsTables[DecimalsPressure], (TDecimalsRecord{6, 6}));
    EXPECT_EQ(settings.ActiveCalculation, CalculationFindPressure);
    EXPECT_EQ(settings.ExcelFileFormat, v2016);
    EXPECT_EQ(settings.ReportPaperSize, 9);

    settings.ActiveCalculation = CalculationFindFlow;
    settings.ConfigLoadError = true;
    settings.LayoutArrangement = LayoutTabArrangement;
    settings.Decimals[DecimalsLength] = {1, 0};
    settings.SortSavedFilesAsc = true;
    settings.Initialise();
    EXPECT_EQ(settings.ActiveCalculation, CalculationFindFlow);
    EXPECT_TRUE(settings.ConfigLoadError);
    EXPECT_EQ(settings.LayoutArrangement, LayoutColumnArrangement);
    EXPECT_EQ(settings.Decimals, DefaultDecimals);
    EXPECT_FALSE(settings.SortSavedFilesAsc);
}

TEST_F(ConfigFile, SavedFileHasTheTabledLayout) {
    TSettings settings;
    const auto& order = ConfigFileDecimalsOrder;
    for (int i = 0; i < TEnumDecimalsCount; ++i) {
        settings.Decimals[order[i]].PostDecimals = FileDecimals(i);
    }
    settings.OSXAppearance = OSXAppearanceGraphite;
    settings.LayoutArrangement = LayoutTabArrangement;
    settings.ActiveCalculation = CalculationFindDiameter;
    settings.ShowClearEditButtons = false;
    settings.UseEquivalentUnits = true;
    settings.QuitConfirmation = false;
    settings.ShowSplashScreen = false;
    settings.ReportFontSizeScale = 7;
    settings.ReportPaperSize = 1;
    settings.ExcelFileFormat = v2010;
    settings.EnableComboBoxMouseWheel = true;
    settings.ReportTabulatedUnits = false;
    settings.SortSavedFilesAsc = true;
    settings.SaveConfig();

    const Bytes written = ReadFileBytes(ConfigPath());
    EXPECT_EQ(written.size(), 130u);
    EXPECT_EQ(written, ConfigBytes{}.Build());
    // The first stored decimals are the flow rate's, the eighth the length's.
    EXPECT_EQ(order[0], DecimalsFlowRate);
    EXPECT_EQ(order[7], DecimalsLength);
    EXPECT_EQ(order[20], DecimalsAtmosphericPressure);
    EXPECT_TRUE(dialogs_.Dialogs().empty());
}

TEST_F(ConfigFile, ReadBackRestoresEveryStoredFieldAndDefaultPreDecimals) {
    TSettings saved;
    saved.Decimals[DecimalsVelocity].PostDecimals = 5;
    saved.ActiveCalculation = CalculationFindLength;
    saved.ExcelFileFormat = v2019;
    saved.ReportFontSizeScale = -3;
    saved.SortSavedFilesAsc = true;
    saved.SaveConfig();

    TSettings loaded;
    loaded.Decimals[DecimalsVelocity].PreDecimals = 2; // not stored: comes back as default
    loaded.LoadConfig();
    EXPECT_EQ(loaded.Decimals, saved.Decimals);
    EXPECT_EQ(loaded.ActiveCalculation, CalculationFindLength);
    EXPECT_EQ(loaded.ExcelFileFormat, v2019);
    EXPECT_EQ(loaded.ReportFontSizeScale, -3);
    EXPECT_TRUE(loaded.SortSavedFilesAsc);

    const ConfigBytes stored;
    WriteConfig(stored.Build());
    loaded.LoadConfig();
    EXPECT_EQ(loaded.Decimals[DecimalsFlowRate].PostDecimals, 1);
    EXPECT_EQ(loaded.Decimals[DecimalsLength].PostDecimals, 8);
    EXPECT_EQ(loaded.Decimals[DecimalsAtmosphericPressure].PostDecimals, 18);
    EXPECT_EQ(loaded.OSXAppearance, OSXAppearanceGraphite);
    EXPECT_EQ(loaded.LayoutArrangement, LayoutTabArrangement);
    EXPECT_EQ(loaded.ActiveCalculation, CalculationFindDiameter);
    EXPECT_FALSE(loaded.ShowClearEditButtons);
    EXPECT_TRUE(loaded.UseEquivalentUnits);
    EXPECT_FALSE(loaded.QuitConfirmation);
    EXPECT_FALSE(loaded.ShowSplashScreen);
    EXPECT_EQ(loaded.ReportFontSizeScale, 7);
    EXPECT_EQ(loaded.ReportPaperSize, 1);
    EXPECT_EQ(loaded.ExcelFileFormat, v2010);
    EXPECT_TRUE(loaded.EnableComboBoxMouseWheel);
    EXPECT_FALSE(loaded.ReportTabulatedUnits);
}

TEST_F(ConfigFile, OlderVersionWithoutSortOrderByte) {
    ConfigBytes old;
    old.version = "2.0.2";
    old.withSortByte = false;
    const Bytes bytes = old.Build();
    EXPECT_EQ(bytes.size(), 129u);
    WriteConfig(bytes);
    for (bool before : {false, true}) {
        TSettings settings;
        settings.SortSavedFilesAsc = before;
        settings.LoadConfig();
        EXPECT_EQ(settings.SortSavedFilesAsc, before);
        EXPECT_EQ(settings.ActiveCalculation, CalculationFindDiameter);
        EXPECT_EQ(settings.ReportPaperSize, 1);
    }

    for (const char* version : {"2.0.3", "2.1.3"}) {
        ConfigBytes current;
        current.version = version;
        current.sortAsc = 1;
        WriteConfig(current.Build());
        TSettings settings;
        settings.LoadConfig();
        EXPECT_TRUE(settings.SortSavedFilesAsc) << version;
    }
}

TEST_F(ConfigFile, StoredBytesReadAsTheyStand) {
    ConfigBytes stored;
    stored.layout = 2; // swipe: columns
    stored.clearButtons = 2;
    stored.splash = 255; // any non-zero byte is true
    Bytes bytes = stored.Build();
    bytes.push_back(0x42); // a later version's extra field: ignored
    WriteConfig(bytes);
    TSettings settings;
    settings.LoadConfig();
    EXPECT_EQ(settings.LayoutArrangement, LayoutColumnArrangement);
    EXPECT_TRUE(settings.ShowClearEditButtons);
    EXPECT_TRUE(settings.ShowSplashScreen);
}

TEST_F(ConfigFile, DamagedFileRaisesAndChangesNothing) {
    std::vector<std::pair<std::string, Bytes>> damaged;
    const Bytes good = ConfigBytes{}.Build();
    for (std::size_t length : {0u, 3u, 23u, 24u, 100u, 129u}) {
        damaged.push_back({"truncated to " + std::to_string(length),
                           Bytes(good.begin(), good.begin() + static_cast<long>(length))});
    }
    const auto withByte = [&](const char* what, std::size_t at, unsigned char value) {
        Bytes bytes = good;
        bytes[at] = value;
        damaged.push_back({what, bytes});
    };
    withByte("appearance 2", 108, 2);
    withByte("layout 3", 109, 3);
    withByte("active calculation 4", 110, 4);
    withByte("spreadsheet format 6", 123, 6);
    withByte("decimals 19", 24, 19);
    withByte("negative decimals", 27, 0x80);
    withByte("bad string count", 3, 0x80);

    for (const auto& [what, bytes] : damaged) {
        WriteConfig(bytes);
        TSettings settings;
        settings.ActiveCalculation = CalculationFindFlow;
        const TSettings before = settings;
        EXPECT_ANY_THROW(settings.LoadConfig()) << what;
        EXPECT_EQ(settings.Decimals, before.Decimals) << what;
        EXPECT_EQ(settings.ActiveCalculation, CalculationFindFlow) << what;
        EXPECT_EQ(settings.OSXAppearance, before.OSXAppearance) << what;
        EXPECT_EQ(settings.QuitConfirmation, before.QuitConfirmation) << what;
    }

    // The main window's recovery: delete, defaults, flag.
    TSettings settings;
    try {
        settings.LoadConfig();
    } catch (...) {
        settings.DeleteConfigFile();
        settings.Initialise();
        settings.ConfigLoadError = true;
    }
    EXPECT_FALSE(fs::exists(ConfigPath()));
    settings.DeleteConfigFile(); // no file: nothing happens
}

TEST_F(ConfigFile, NoFileKeepsEverySetting) {
    TSettings settings;
    settings.ReportPaperSize = 1;
    settings.LoadConfig();
    EXPECT_EQ(settings.ReportPaperSize, 1);
    EXPECT_EQ(TSettings::GetConfigFilename(), dir_.path().string() + "/quenmark.cfg");
}

TEST_F(ConfigFile, UnwritableFolderIsReportedAndNothingWritten) {
    qmk::test::WriteFileText(dir_ / "file", "x");
    const std::string folder = (dir_ / "file" / "data").string() + "/";
    qmk::ScopedProgramFolder unwritable(folder);
    dialogs_.Answer(mrOk);
    TSettings().SaveConfig();
    ASSERT_EQ(dialogs_.Dialogs().size(), 1u);
    const auto& shown = dialogs_.Dialogs()[0];
    // The system's reason follows the folder.
    EXPECT_EQ(shown.Text, "Failed to save configuration.\r\rUnable to write to directory:\r\r" +
                              folder + "\r\rNot a directory");
    EXPECT_EQ(shown.Type, mtError);
    EXPECT_EQ(shown.Buttons, TMsgDlgButtons{mbOK});
}

TEST_F(ConfigFile, FailedWriteIsReportedAndKeepsTheOldFile) {
    fs::create_directories(ConfigPath() / "occupied"); // a folder where the file belongs
    dialogs_.Answer(mrOk);
    TSettings().SaveConfig();
    ASSERT_EQ(dialogs_.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs_.Dialogs()[0].Text, "Failed to save configuration.\r\rCannot save \"" +
                                              ConfigPath().string() + "\": Is a directory");
    EXPECT_TRUE(fs::is_directory(ConfigPath() / "occupied"));
}

// The stream primitives of the configuration fail on a full disk: the message says which file
// and why.
TEST_F(ConfigFile, FullDiskIsReportedWithItsReason) {
    dialogs_.Answer(mrOk);
    qmk::platform::ScopedSafeFileFault full(qmk::platform::SafeFileStep::Write, ENOSPC);
    TSettings().SaveConfig();
    ASSERT_EQ(dialogs_.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs_.Dialogs()[0].Text, "Failed to save configuration.\r\rCannot write \"" +
                                              TSettings::GetConfigFilename() +
                                              "\": No space left on device (the disk is full)");
}

// A data folder on a full file system: the probe of the folder fails, and the message says why.
TEST_F(ConfigFile, FullFileSystemIsReportedWithItsReason) {
    std::string whyNot;
    const auto failed = qmk::test::RunWithPrivateMount(
        dir_.path(), {qmk::test::PrivateMount::SmallTmpfs, 64 * 1024}, whyNot,
        [&]() -> std::string {
            // Fill the file system to its last byte.
            std::string filler(4096, 'x');
            {
                std::ofstream out(dir_ / "filler", std::ios::binary);
                while (out.write(filler.data(), static_cast<std::streamsize>(filler.size()))) {
                }
            }
            dialogs_.Answer(mrOk);
            TSettings().SaveConfig();
            if (dialogs_.Dialogs().size() != 1) {
                return "dialogs shown: " + std::to_string(dialogs_.Dialogs().size());
            }
            const std::string& text = dialogs_.Dialogs()[0].Text;
            return text.find("Failed to save configuration.") == 0 &&
                           text.find("(the disk is full)") != std::string::npos
                       ? ""
                       : "message: " + text;
        });
    if (!failed) {
        GTEST_SKIP() << "a full file system not tested (an injected one is): " << whyNot;
    }
    EXPECT_EQ(*failed, "");
    EXPECT_FALSE(fs::exists(ConfigPath()));
}
