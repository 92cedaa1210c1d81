// Writes the starting corpora of the fuzz targets: blocks saved by the program's own writers,
// and the test fixtures and shipped data files that the text readers read, each with the choice
// byte its target expects in front where it takes one.
//
//   qmk_fuzz_seeds <source folder> <output folder>
//
// writes <output folder>/<target>/<seed>. Text files are cut to 8 KiB: the readers see every
// kind of line in the first few kilobytes, and short inputs keep the fuzzers fast.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassFileStreamer.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkUtils.h"
#include "fuzz/qmkFuzzEntries.h"
#include "model/qmkClassComponentPressure.h"
#include "model/qmkClassFitting.h"
#include "model/qmkClassFittingSet.h"
#include "model/qmkClassFlowControl.h"
#include "model/qmkClassFluid.h"
#include "model/qmkClassPipe.h"
#include "model/qmkClassPump.h"
#include "model/qmkClassQuadraticCurves.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkFileSetChange.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MaxTextSeed = 8192;

fs::path outputRoot;
int written = 0;

void WriteSeed(const std::string& target, const std::string& name, const std::string& bytes) {
    if (qmk::fuzz::FindFuzzTarget(target) == nullptr) {
        std::fprintf(stderr, "qmk_fuzz_seeds: no target %s\n", target.c_str());
        std::exit(1);
    }
    const fs::path folder = outputRoot / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "qmk_fuzz_seeds: cannot write %s\n", (folder / name).c_str());
        std::exit(1);
    }
    ++written;
}

std::string Saved(const std::function<void(std::ostream&)>& save) {
    std::ostringstream out(std::ios::binary);
    save(out);
    return out.str();
}

std::string ReadFile(const fs::path& file, std::size_t limit = MaxTextSeed) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > limit) {
        bytes.resize(limit);
    }
    return bytes;
}

// Every regular file under folder whose name ends with one of the extensions (all when empty).
std::vector<fs::path> FilesUnder(const fs::path& folder, std::vector<std::string> extensions = {}) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (extensions.empty() ||
            std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string SeedName(const fs::path& file) {
    std::string name = file.parent_path().filename().string() + "_" + file.filename().string();
    return name;
}

void StreamSeeds() {
    WriteSeed("stream_primitives", "all-kinds", Saved([](std::ostream& s) {
                  StreamWriteByte(s, 0);
                  StreamWriteByte(s, 7);
                  StreamWriteByte(s, 1);
                  StreamWriteInteger(s, -123456);
                  StreamWriteByte(s, 2);
                  StreamWriteDouble(s, -0.0);
                  StreamWriteByte(s, 3);
                  StreamWriteString(s, "abc");
                  StreamWriteByte(s, 3);
                  StreamWriteString(s, "");
                  StreamWriteByte(s, 3);
                  StreamWriteString(s, "Wasser \xC3\xA4 \xF0\x9F\x92\xA7");
              }));
    WriteSeed("stream_primitives", "bad-count", Saved([](std::ostream& s) {
                  StreamWriteByte(s, 3);
                  StreamWriteInteger(s, -1);
                  StreamWriteByte(s, 3);
                  StreamWriteInteger(s, 5);
                  StreamWriteInteger(s, 2);
                  StreamWriteByte(s, 0xFF);
                  StreamWriteByte(s, 0xFE);
                  StreamWriteInteger(s, 6);
                  s.write("a\0b\0c\0", 6);
              }));
}

void SettingsSeeds(const fs::path& scratch) {
    qmk::ScopedProgramFolder program(scratch.string());
    TSettings settings;
    settings.SaveConfig();
    WriteSeed("settings", "current", ReadFile(TSettings::GetConfigFilename()));
    // A file of the earlier version, without the sort order byte.
    std::string older = Saved([](std::ostream& s) {
        StreamWriteString(s, "2.0.2");
        for (int i = 0; i < TEnumDecimalsCount; ++i) {
            StreamWriteInteger(s, i % 7);
        }
        for (std::uint8_t b : {1, 2, 3, 0, 1, 0, 1}) {
            StreamWriteByte(s, b);
        }
        StreamWriteInteger(s, 4);
        StreamWriteInteger(s, 1);
        StreamWriteInteger(s, 5);
        StreamWriteByte(s, 1);
        StreamWriteByte(s, 0);
    });
    WriteSeed("settings", "version-2.0.2", older);
}

void BlockSeeds() {
    TFluid water;
    TFluid air;
    air.SetToAir();
    WriteSeed("fluid_block", "water", Saved([&](std::ostream& s) { water.Save(s); }));
    WriteSeed("fluid_block", "air", Saved([&](std::ostream& s) { air.Save(s); }));

    TQuadraticCurves three(10);
    three.CurvePoints[1] = {0, 10};
    three.CurvePoints[2] = {1, 9};
    three.CurvePoints[3] = {2, 6};
    three.CalculateCurveCoeffs(3);
    WriteSeed("quadratic_curves", "three-points",
              Saved([&](std::ostream& s) { three.Save(s, "2.1.3"); }));
    TQuadraticCurves ten(10);
    for (int i = 1; i <= 10; ++i) {
        ten.CurvePoints[i] = {0.01 * i, 50.0 - 0.4 * i * i};
    }
    ten.CalculateCurveCoeffs(10);
    WriteSeed("quadratic_curves", "ten-points",
              Saved([&](std::ostream& s) { ten.Save(s, "2.1.3"); }));

    TPump pump;
    pump.Name = "Centrifugal 50-200";
    const double flows[] = {0.0, 0.005, 0.01, 0.015, 0.02};
    const double heads[] = {52, 51, 48, 43, 36};
    const double effs[] = {0, 45, 68, 74, 66};
    const double npsh[] = {1.5, 1.8, 2.3, 3.1, 4.4};
    for (int i = 0; i < 5; ++i) {
        pump.AddPumpCurvePointFlowm3s(flows[i], heads[i], effs[i], npsh[i], 998.0);
    }
    for (bool version : {false, true}) {
        const std::string block =
            Saved([&](std::ostream& s) { pump.Save(s, "2.1.3", 998.0, version); });
        WriteSeed("pump_block", version ? "five-points-versioned" : "five-points",
                  std::string(1, version ? '\x01' : '\x00') + block);
    }
    TPump empty;
    WriteSeed("pump_block", "cleared",
              "\x01" + Saved([&](std::ostream& s) { empty.Save(s, "2.1.3", 998.0, true); }));

    TComponentPressure curve;
    curve.Name = "Strainer";
    curve.PressureType = ComponentPressureCurve;
    curve.AddCurvePointFlowm3s(0.0, 0.0, 998.0);
    curve.AddCurvePointFlowm3s(0.01, 2.0, 998.0);
    curve.AddCurvePointFlowm3s(0.02, 6.0, 998.0);
    TComponentPressure kv;
    kv.Name = "Valve";
    kv.PressureType = ComponentPressureKv;
    kv.Kv = 25.0;
    for (bool version : {false, true}) {
        const std::string prefix(1, version ? '\x01' : '\x00');
        const std::string suffix = version ? "-current" : "-earlier";
        WriteSeed("component_block", "curve" + suffix,
                  prefix + Saved([&](std::ostream& s) { curve.Save(s, "2.1.3", version); }));
        WriteSeed("component_block", "kv" + suffix,
                  prefix + Saved([&](std::ostream& s) { kv.Save(s, "2.1.3", version); }));
    }
    // An earlier-layout block as the earlier writer stored it: no marker, no mass flows.
    WriteSeed("component_block", "earlier-writer", Saved([](std::ostream& s) {
                  StreamWriteByte(s, 0);
                  StreamWriteString(s, "Orifice");
                  StreamWriteInteger(s, 2);
                  StreamWriteByte(s, ComponentPressureCurve);
                  for (int i = 0; i < 4; ++i) {
                      StreamWriteDouble(s, 1.5 * i);
                  }
                  StreamWriteByte(s, 1);
                  StreamWriteByte(s, 0);
                  StreamWriteDouble(s, 2.5);
                  StreamWriteByte(s, unt_m3_sec);
                  StreamWriteByte(s, unt_m_hd_fluid);
                  StreamWriteInteger(s, 2);
                  for (int i = 1; i <= 8; ++i) {
                      StreamWriteDouble(s, 0.01 * i);
                      StreamWriteDouble(s, 1.0 * i * i);
                  }
              }));

    TFlowControl valve;
    WriteSeed("flow_control_block", "cleared",
              Saved([&](std::ostream& s) { valve.Save(s, "2.1.3"); }));
    valve.Name = "PRV-1";
    valve.ControlType = PRV;
    valve.FlowControlFlowType = MassFlow;
    valve.FlowControl_kgs = 2.5;
    valve.RegulatedPressure_Bar_g = 3.0;
    WriteSeed("flow_control_block", "prv", Saved([&](std::ostream& s) { valve.Save(s, "2.1.3"); }));
}

void TextSeeds(const fs::path& source) {
    const fs::path data = source / "data";
    const fs::path fixtures = source / "tests" / "fixtures";

    // Every database text file has the header line.
    for (const fs::path& file :
         FilesUnder(data, {".qmli", ".qmga", ".qmpi", ".qmpin", ".qmfi", ".qmfs", ".qmegp"})) {
        WriteSeed("file_header", SeedName(file), ReadFile(file));
    }

    // Fluid files: read whole with their header (choice bit 7) by the loader of their extension,
    // and their lines alone by every loader.
    const std::vector<std::string> extensions = {".qmli", ".qmliu", ".qmga", ".qmgau", ".txt"};
    std::vector<fs::path> fluidFiles = FilesUnder(data / "FluidTables", {".qmli", ".qmga"});
    for (const fs::path& file : FilesUnder(fixtures / "fluids")) {
        fluidFiles.push_back(file);
    }
    for (const fs::path& file : fluidFiles) {
        const std::string text = ReadFile(file);
        const auto kind = static_cast<std::uint8_t>(
            std::find(extensions.begin(), extensions.end(), file.extension().string()) -
            extensions.begin());
        if (kind < 4) {
            WriteSeed("fluid_database", SeedName(file) + "-file",
                      std::string(1, static_cast<char>(0x80 | kind)) + text);
        }
        const std::size_t firstLine = text.find('\n');
        const std::string lines =
            (kind < 5 && firstLine != std::string::npos) ? text.substr(firstLine + 1) : text;
        WriteSeed("fluid_database", SeedName(file) + "-lines",
                  std::string(1, static_cast<char>(kind < 5 ? kind : 4)) + lines);
        WriteSeed("fluid_database", SeedName(file) + "-lines-small-set",
                  std::string(1, static_cast<char>(0x68 | (kind < 5 ? kind : 0))) + lines);
    }

    for (const fs::path& file : FilesUnder(data / "FluidTables", {".qmegp"})) {
        const std::string text = ReadFile(file);
        WriteSeed("gas_data", SeedName(file) + "-lines", std::string(1, '\0') + text);
        WriteSeed("gas_data", SeedName(file) + "-file-comma", std::string(1, '\3') + text);
    }

    WriteSeed("recent_files", "two", "2\r\n/home/user/Lines/main.qmkp\r\n/tmp/a.qmkq\r\n");
    WriteSeed("recent_files", "empty", "0\r\n");
    WriteSeed("recent_files", "short",
              "3\n/a/very/long/folder/name/that/needs/shortening/"
              "in/the/menu/file-with-a-long-name.qmkp\n");

    for (const fs::path& file : FilesUnder(fixtures / "language")) {
        for (char id = 0; id < 4; ++id) {
            WriteSeed("language", SeedName(file) + "-" + std::to_string(id),
                      std::string(1, id) + ReadFile(file));
        }
    }
    for (const fs::path& file : FilesUnder(fixtures / "pump")) {
        WriteSeed("pump_import", SeedName(file), ReadFile(file));
    }
}

// Lines of a text file after its header line, at most `count`.
std::vector<std::string> LinesAfterHeader(const fs::path& file, std::size_t count) {
    std::istringstream in(ReadFile(file, 1 << 20));
    std::vector<std::string> lines;
    std::string line;
    std::getline(in, line);
    while (lines.size() < count && std::getline(in, line)) {
        lines.push_back(line + "\n");
    }
    return lines;
}

// Data-path files as editors save them: UTF-8 with and without its mark, UTF-16 both ways round,
// CR line ends, placeholders in any letter case.
void DataPathSeeds() {
    const std::string text = "language:fr\r\ndatapath:{InstallDir}Data\r\n";
    WriteSeed("data_path", "utf-8", text);
    WriteSeed("data_path", "utf-8-mark", "\xEF\xBB\xBF" + text);
    WriteSeed("data_path", "cr", "DataPath:{PUBLICDOCUMENTSDIR}Quenmark\rother:a:b\r");
    WriteSeed("data_path", "missing-folder", "datapath:/no/such/folder\ndatapath:Data\n");
    for (const bool bigEndian : {false, true}) {
        std::string wide = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char c : text) {
            wide += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
        }
        WriteSeed("data_path", bigEndian ? "utf-16be" : "utf-16le", wide);
    }
}

void FittingAndPipeSeeds(const fs::path& source) {
    const fs::path fittings = source / "data" / "FittingTables" / "Qmn_Fittings.qmfi";
    // The line seeds are the file's bytes, which the target decodes; the fittings of the block
    // seeds are read from the lines as the program decodes them (Windows-1252 without a mark).
    const std::vector<std::string> fittingLines = LinesAfterHeader(fittings, 40);
    const std::vector<std::string> decoded = qmk::platform::ReadAnsiTextFile(fittings);
    TFittingSet pipeFittings(PipeFittingSetSize);
    for (std::size_t i = 0; i < fittingLines.size() && i + 1 < decoded.size(); i += 8) {
        WriteSeed("fitting", "line-" + std::to_string(i), "\x01" + fittingLines[i]);
        TFitting fitting;
        fitting.SetFromTextLine(decoded[i + 1]);
        WriteSeed("fitting", "block-" + std::to_string(i),
                  std::string(1, '\0') + Saved([&](std::ostream& s) { fitting.Save(s); }));
        if (pipeFittings.FittingCount() < PipeFittingSetSize) {
            pipeFittings.AddFitting(fitting, static_cast<std::int32_t>(i % 3 + 1),
                                    i % 2 ? ExitFitting : EntryFitting);
        }
    }
    WriteSeed("fitting_set", "pipe-set", std::string(1, '\0') + Saved([&](std::ostream& s) {
                                             pipeFittings.Save(s, "2.1.3");
                                         }));
    const std::string file = ReadFile(fittings);
    WriteSeed("fitting_set", "standard-file", "\x01" + file);
    WriteSeed("fitting_set", "standard-file-small-set", "\x03" + file);
    WriteSeed("fitting_set", "user-file", "\x09" + file);

    TPipe plain;
    WriteSeed("pipe_block", "cleared", Saved([&](std::ostream& s) { plain.Save(s, "2.1.3"); }));
    TPipe pipe;
    pipe.Name = "Line 1";
    pipe.Material = "Carbon Steel";
    pipe.ScheduleClass = "Sch 40";
    pipe.InnerDiameter_m = 0.1023;
    pipe.OuterDiameter_m = 0.1143;
    pipe.WallThickness_m = 0.006;
    pipe.InnerRoughness_m = 4.6e-5;
    pipe.Length_m = 120.0;
    pipe.FlowUncompressed_m3s = 0.01;
    pipe.FittingSet.CopyFittingSet(pipeFittings);
    WriteSeed("pipe_block", "with-fittings",
              Saved([&](std::ostream& s) { pipe.Save(s, "2.1.3"); }));

    for (const fs::path& table : FilesUnder(source / "data" / "PipeTables", {".qmpi"})) {
        const std::vector<std::string> lines = LinesAfterHeader(table, 2);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            WriteSeed("pipe_diameter_line", SeedName(table) + "-" + std::to_string(i),
                      std::string(1, '\0') + lines[i]);
        }
    }
    int kept = 0;
    for (const fs::path& table : FilesUnder(source / "data" / "PipeTables", {".qmpi", ".qmpin"})) {
        const std::string text = ReadFile(table, 4096);
        if (table.extension() == ".qmpin") {
            WriteSeed("pipe_database", "nominal-sizes", std::string(1, '\0') + text);
            continue;
        }
        if (kept++ % 4 != 0) {
            continue;
        }
        WriteSeed("pipe_diameter_set", SeedName(table), std::string(1, '\0') + text);
        WriteSeed("pipe_diameter_set", SeedName(table) + "-user-small", "\x0B" + text);
        WriteSeed("pipe_database", SeedName(table), "\x01" + text);
        WriteSeed("pipe_database", SeedName(table) + "-user-sizes", "\x03" + text);
        // Marked deleted, so that restoring the standard materials reads and rewrites it.
        std::string deleted = text;
        deleted.insert(std::min(deleted.find_first_of("\r\n"), deleted.size()), "~|~Deleted");
        WriteSeed("restore_materials", SeedName(table), std::string(1, '\0') + deleted);
        WriteSeed("restore_materials", SeedName(table) + "-hidden", "\x01" + deleted);
    }
    WriteSeed("pipe_database", "user-material",
              "\x02"
              "1.05~|~UserMaterialFuzz.qmpi~|~\r\n"
              "Glass~|~Class A~|~0.000001~|~-1~|~~|~~|~0~|~0~|~0\r\n");
    // Calculation files: a new one of each kind, and a water line and an air line to solve.
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        TCalculation calculation(static_cast<TEnumCalculations>(kind));
        const fs::path file = outputRoot / ".scratch" / "calculation";
        calculation.SaveToFile(file.string());
        WriteSeed("calculation_file", "new-" + std::to_string(kind),
                  std::string(1, static_cast<char>(kind)) + ReadFile(file, 1 << 20));
        calculation.Pipe.CopyWithoutComponents(pipe);
        calculation.UncompressedFlow_m3s = 0.01;
        calculation.PressureLoss_bar_a = 0.5;
        calculation.SaveToFile(file.string());
        WriteSeed("calculation_file", "water-" + std::to_string(kind),
                  std::string(1, static_cast<char>(kind | 4)) + ReadFile(file, 1 << 20));
        calculation.Fluid.SetToAir();
        calculation.SaveToFile(file.string());
        WriteSeed("calculation_file", "air-" + std::to_string(kind),
                  std::string(1, static_cast<char>(kind | 4)) + ReadFile(file, 1 << 20));
    }
    WriteSeed("pipe_diameter_line", "version-1.04",
              "\x01"
              "Carbon Steel~|~Sch 40~|~0.001799213~|~6~|~1/8\"~|~0.068110236~|~0.405511811"
              "~|~0.245694614\r\n");
}

// The journal a change of several files leaves when a kill stops it after the journal was
// written, as the change's own writer wrote it, with its id made the one the target's folder
// holds (0123abcd): a write and a removal, and a change of one write.
void JournalSeeds(const fs::path& scratch) {
    const auto journalOf =
        [&scratch](const std::function<void(qmk::platform::TFileSetChange&)>& steps) {
            const fs::path folder = scratch / "journal";
            fs::remove_all(folder);
            fs::create_directories(folder);
            qmk::platform::TFileSetChange change(folder);
            steps(change);
            {
                qmk::platform::ScopedFileSetChangeKill kill(
                    qmk::platform::FileSetChangeStep::ApplyStep);
                try {
                    change.Commit();
                } catch (const qmk::platform::TSimulatedKill&) {
                }
            }
            for (const auto& entry : fs::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with(".qmk-change-") && name.ends_with(".journal")) {
                    const std::string id = name.substr(12, 8);
                    std::string text = ReadFile(entry.path(), 1 << 20);
                    for (std::size_t at; (at = text.find(id)) != std::string::npos;) {
                        text.replace(at, id.size(), "0123abcd");
                    }
                    return text;
                }
            }
            throw std::runtime_error("the change left no journal");
        };
    WriteSeed("file_set_journal", "write-and-remove",
              journalOf([](qmk::platform::TFileSetChange& change) {
                  change.Write("a.txt", "A2");
                  change.Remove("b.txt");
              }));
    WriteSeed("file_set_journal", "one-write", journalOf([](qmk::platform::TFileSetChange& change) {
                  change.Write("a.txt", "A2");
              }));
    // The removal of a copy kept aside, which no change may touch (the writer refuses to write
    // it: the name is put in afterwards).
    std::string keptCopy =
        journalOf([](qmk::platform::TFileSetChange& change) { change.Remove("b.txt"); });
    keptCopy.replace(keptCopy.find("b.txt"), 5, "a.txt.unreadable");
    WriteSeed("file_set_journal", "removes-a-kept-copy", keptCopy);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qmk_fuzz_seeds <source folder> <output folder>\n");
        return 2;
    }
    const fs::path source = argv[1];
    outputRoot = argv[2];
    const fs::path scratch = outputRoot / ".scratch";
    try {
        fs::create_directories(scratch);
        StreamSeeds();
        SettingsSeeds(scratch);
        BlockSeeds();
        TextSeeds(source);
        FittingAndPipeSeeds(source);
        DataPathSeeds();
        JournalSeeds(scratch);
        fs::remove_all(scratch);
    } catch (const std::exception& error) {
        // A shipped file or a writer the seeds cannot be made from: said, not a crash.
        std::fprintf(stderr, "qmk_fuzz_seeds: %s\n", error.what());
        return 1;
    }
    std::printf("qmk_fuzz_seeds: %d seeds in %s\n", written, outputRoot.c_str());
    return 0;
}
