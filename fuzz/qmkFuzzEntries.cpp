/*
 * Runs named checks over arbitrary input bytes. Each check feeds the bytes to one of the program's
 * readers: stream primitives, database text files, the configuration, binary blocks of model
 * objects, whole folders and calculation files. It then asserts what must hold afterwards. A
 * failed read changes nothing or leaves a cleared object, counts stay within capacities, texts are
 * UTF-8, and whatever was read writes and reads back to the same bytes or lines. Many checks take
 * the first byte as a choice of variant, and those that touch files set up a ReaderEnvironment and
 * write the input into the scratch folder before reading. Every assertion goes through FuzzCheck,
 * which calls the handler installed by SetFuzzFailureHandler and then aborts; the Targets table is
 * what FuzzTargets and FindFuzzTarget look names up in.
 */
#include "fuzz/qmkFuzzEntries.h"
#include "fuzz/qmkFuzzEnvironment.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassFileStreamer.h"
#include "foundation/qmkClassLanguage.h"
#include "foundation/qmkClassRecentFileStrings.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkFileHeader.h"
#include "foundation/qmkUtils.h"
#include "model/qmkClassComponentPressure.h"
#include "model/qmkClassFitting.h"
#include "model/qmkClassFittingSet.h"
#include "model/qmkClassFlowControl.h"
#include "model/qmkClassFluid.h"
#include "model/qmkClassFluidDataSet.h"
#include "model/qmkClassPipe.h"
#include "model/qmkClassPipeDiameterSet.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "model/qmkClassPump.h"
#include "model/qmkClassQuadraticCurves.h"
#include "platform/qmkAnsiTextFile.h"
#include "platform/qmkDialogs.h"
#include "platform/qmkLocale.h"
#include "platform/qmkMemoryStream.h"
#include "platform/qmkScriptedDialogs.h"
#include "platform/qmkUnicode.h"

namespace qmk::fuzz {
namespace {

namespace fs = std::filesystem;
using qmk::platform::MemoryInputStream;

// ---- Failure reporting ---------------------------------------------------------------------

std::atomic<FuzzFailureHandler> failureHandler{nullptr};

// Being noreturn, this lets FuzzCheck end on a failed condition without a return path. std::abort
// ends the process at once, without running destructors or atexit handlers, and the marked stderr
// line is the only record of which check failed.
[[noreturn]] void AbortWith(const std::string& what) {
    std::fprintf(stderr, "==fuzz check failed== %s\n", what.c_str());
    std::abort();
}

// ---- Helpers -------------------------------------------------------------------------------

template <typename Save> std::string SavedBytes(Save save) {
    // Opened for both reading and writing in binary mode, so the write functions get a plain
    // ostream, no newline translation happens, and str() returns exactly the bytes the callback
    // wrote. Every round-trip check below compares these strings byte for byte.
    std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
    save(out);
    return out.str();
}

// Matches either CR or LF. A value holding one cannot come back unchanged from the line-based
// files, so checks that compare text after a save and reload skip such values.
bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// A few flows and values around and far from the usual ones, for evaluating what was loaded.
constexpr std::array<double, 8> ProbeValues = {0.0,    0.01,  -0.01,  1.0,
                                               1e-300, 1e300, 5e-324, 123456.789};

// ---- Stream primitives -----------------------------------------------------------------------

// The input is a sequence of (selector byte, the bytes of the primitive it selects). Every value
// read is written and read back: a string to the same text, a real to the same bits. Selectors
// 4 and 5 move the memory stream (an 8-byte offset and a direction byte follow), at most eight
// times per input so that the input always ends.
void FuzzStreamPrimitives(const std::uint8_t* data, std::size_t size) {
    // Selectors and the bytes of the primitives they select come from this one stream, so each
    // case consumes its own bytes and the next get() reads the selector that follows them.
    MemoryInputStream stream(data, size);
    // A seek can move back, for example offset 0 from the beginning, and replay the same selectors
    // forever. Counting seeks and returning on the ninth keeps every input finite.
    int seeks = 0;
    for (;;) {
        // get() returns an int so that end of input (eof) stays distinct from every byte value 0
        // to 255.
        const int selector = stream.get();
        if (selector == std::char_traits<char>::eof()) {
            return;
        }
        try {
            // Only the selector's remainder counts. For example, 10 % 6 = 4 is a seek, 255 % 6 = 3
            // falls to the default and reads a string, and 6 % 6 = 0 reads a byte. Remainders 3
            // and above 5 cannot occur, so the default case takes exactly remainder 3.
            switch (selector % 6) {
            case 4:
            case 5: {
                // The offset is read as raw bytes into a char buffer and copied with memcpy. This
                // avoids reading an int64 through a char pointer, and the offset takes the host's
                // byte order.
                std::int64_t offset = 0;
                char bytes[sizeof offset] = {};
                stream.read(bytes, sizeof bytes);
                const int direction = stream.get();
                // Both reads are checked together. When either ran out of bytes the function
                // returns before the counter moves, and because of that return the direction below
                // is always a byte 0 to 255, never eof.
                if (!stream || ++seeks > 8) {
                    return;
                }
                std::memcpy(&offset, bytes, sizeof offset);
                // The position is taken before the seek so that a refused seek can be shown not to
                // have moved the stream.
                const std::streamoff before = stream.tellg();
                static constexpr std::array<std::ios_base::seekdir, 3> directions = {
                    std::ios_base::beg, std::ios_base::cur, std::ios_base::end};
                // The direction byte picks beg, cur or end by its remainder: 7 % 3 = 1 seeks from
                // the current position, 2 from the end. The cast to unsigned keeps the remainder
                // non-negative.
                stream.seekg(offset, directions[static_cast<unsigned>(direction) % 3]);
                // A refused seek sets failbit. clear() is needed before tellg, since tellg on a
                // failed stream reports -1 rather than the position.
                if (!stream) {
                    stream.clear();
                    // The break keeps reading selectors from the unchanged position.
                    FuzzCheck(stream.tellg() == before, "a refused seek does not move");
                    break;
                }
                // A seek the stream accepted must land between the first byte and one past the
                // last; an offset such as -5 from the beginning, or size + 1 from it, must have
                // been refused above.
                const std::streamoff after = stream.tellg();
                FuzzCheck(after >= 0 && after <= static_cast<std::streamoff>(size),
                          "a seek stays within the bytes");
                break;
            }
            case 0: {
                // The value read is written to a fresh buffer and read back, so the check covers
                // the writer and reader pair on whatever byte the input gave, not only on values a
                // writer produced.
                std::uint8_t value = 0;
                // When the input runs out mid-value, the reader is expected to throw
                // EInputOutputError, which ends the run at the handler at the bottom of the loop.
                StreamReadByte(stream, value);
                std::uint8_t again = 0;
                std::stringstream copy(
                    SavedBytes([&](std::ostream& s) { StreamWriteByte(s, value); }));
                StreamReadByte(copy, again);
                FuzzCheck(again == value, "a byte reads back as written");
                break;
            }
            case 1: {
                // The same read, write and read-back as for a byte, on a 32-bit integer.
                std::int32_t value = 0;
                StreamReadInteger(stream, value);
                std::int32_t again = 0;
                std::stringstream copy(
                    SavedBytes([&](std::ostream& s) { StreamWriteInteger(s, value); }));
                StreamReadInteger(copy, again);
                FuzzCheck(again == value, "an integer reads back as written");
                break;
            }
            case 2: {
                double value = 0;
                // A real read from raw bytes can be any bit pattern, including NaN payloads,
                // infinities and negative zero.
                StreamReadDouble(stream, value);
                const std::string bytes =
                    SavedBytes([&](std::ostream& s) { StreamWriteDouble(s, value); });
                // Whatever the value, the writer must emit exactly eight bytes, so a real never
                // changes the length of a block it sits in.
                FuzzCheck(bytes.size() == 8, "a real is 8 bytes");
                std::stringstream copy(bytes);
                // Starting the copy at 1 rather than 0 means a read that stored nothing passes
                // only when the input value was itself 1.0.
                double again = 1;
                StreamReadDouble(copy, again);
                // memcmp compares bits, not values. A NaN would fail a == comparison with itself,
                // and -0.0 would equal 0.0, so neither would show a changed bit pattern.
                FuzzCheck(std::memcmp(&again, &value, sizeof value) == 0,
                          "a real reads back bit for bit");
                break;
            }
            default: {
                // Filled beforehand so that the check in the handler below sees the reader clear
                // the string on failure, rather than a string that was empty all along.
                std::string value = "not read";
                try {
                    StreamReadString(stream, value);
                } catch (const EQuenmarkException&) {
                    // The string must be emptied even when reading it fails. Rethrowing hands the
                    // exception to the handlers after the switch, which decide whether the loop
                    // goes on.
                    FuzzCheck(value.empty(), "a string that fails to read is empty");
                    throw;
                }
                // Only a string that was read in full is checked and written back.
                CheckUtf8(value, "a string read is UTF-8");
                const std::string bytes =
                    SavedBytes([&](std::ostream& s) { StreamWriteString(s, value); });
                std::stringstream copy(bytes);
                std::string again;
                StreamReadString(copy, again);
                // The written form must read back to the same text, and the copy must have nothing
                // left after it, so the reader consumes exactly what the writer wrote.
                FuzzCheck(again == value, "a string read once reads back as written");
                FuzzCheck(copy.peek() == std::char_traits<char>::eof(),
                          "a written string is read to its last byte");
                break;
            }
            }
        } catch (const EClassFileStreamer&) {
            // A damaged string: the stream goes on where the reader stopped.
            if (!stream) {
                // A stream that is still good continues with the next selector at the byte where
                // the string reader stopped. A stream left failed cannot read further, so the run
                // ends.
                return;
            }
        } catch (const qmk::platform::EInputOutputError&) {
            return; // the bytes ran out
        }
    }
}

// ---- Text-file header ------------------------------------------------------------------------

// The bytes as a database text file: its lines, and the header read from the first of them.
void FuzzFileHeader(const std::uint8_t* data, std::size_t size) {
    // Set by the decoder: true when the whole text was decoded into the lines, false when decoding
    // stopped early.
    bool complete = false;
    const std::vector<std::string> lines =
        qmk::platform::DecodeAnsiText(AsText(data, size), &complete);
    for (const std::string& line : lines) {
        CheckUtf8(line, "a text line read is UTF-8");
        FuzzCheck(!HasLineBreak(line), "a text line holds no line end");
        // The NUL rule holds only for a complete read. An incomplete read may carry a NUL in what
        // it kept.
        FuzzCheck(!complete || line.find('\0') == std::string::npos,
                  "a text line of a complete read holds no NUL");
    }
    // The lines of a complete read are written and read back unchanged, completely.
    if (complete) {
        // Encoding the lines and decoding them again must give the same lines and again report a
        // complete read. This round trip is attempted only when the first decode was complete.
        bool again = false;
        FuzzCheck(qmk::platform::DecodeAnsiText(qmk::platform::EncodeAnsiText(lines), &again) ==
                          lines &&
                      again,
                  "text lines read back as written");
    }

    // The header is preset with values of its own, so a load that leaves a field alone is caught
    // by the read-back comparisons that follow.
    qmk::platform::AnsiTextReader reader(lines);
    TFileHeader header;
    header.SetData("9.99", "old", "date", true);
    try {
        // A header that cannot be parsed raises EFileHeaderClass and ends the run. Any other
        // exception leaves the function.
        header.LoadFromText(reader);
    } catch (const EFileHeaderClass&) {
        return;
    }
    // The header takes exactly its own line: 1 for a file of one or more lines, and 0 for an empty
    // file, since min(1, 0) is 0.
    FuzzCheck(reader.LineNumber() == std::min<std::size_t>(1, lines.size()),
              "the header reads one line");

    qmk::platform::AnsiTextWriter writer;
    header.SaveToText(writer);
    // Saving must produce exactly one line whatever was loaded, so the rest of a database file
    // stays aligned after the header.
    FuzzCheck(writer.Lines().size() == 1, "the header writes one line");
    qmk::platform::AnsiTextReader again(writer.Lines());
    TFileHeader reread;
    // The written line is loaded into a fresh header, not into the one already filled, so every
    // field compared below comes from the line.
    reread.LoadFromText(again);
    // The line cannot carry a field that ends with "~|" before a separator: the separator's
    // "~" then ends the field early. Such a header comes only from a line whose version or file
    // name runs to its end; what is read back from it must then write the same line again.
    const auto endsWithBar = [](const std::string& field) { return field.ends_with("~|"); };
    // The field-by-field comparison runs only when no field ends in "~|". The deleted state also
    // puts the file date under that rule, which it does not for a header that is not deleted.
    if (!endsWithBar(header.VersionReference) && !endsWithBar(header.Filename) &&
        !(header.IsDeleted && endsWithBar(header.FileDate))) {
        FuzzCheck(reread.VersionReference == header.VersionReference &&
                      reread.Filename == header.Filename && reread.FileDate == header.FileDate &&
                      reread.IsDeleted == header.IsDeleted,
                  "a header read once reads back as written");
    } else {
        // The header read from the line is saved and loaded once more. That third header must
        // equal the second, so after one rewrite the line no longer changes.
        qmk::platform::AnsiTextWriter rewriter;
        reread.SaveToText(rewriter);
        qmk::platform::AnsiTextReader third(rewriter.Lines());
        TFileHeader stable;
        stable.LoadFromText(third);
        FuzzCheck(stable.VersionReference == reread.VersionReference &&
                      stable.Filename == reread.Filename && stable.FileDate == reread.FileDate &&
                      stable.IsDeleted == reread.IsDeleted,
                  "a rewritten header line is stable");
    }
}

// ---- Settings --------------------------------------------------------------------------------

bool SameSettings(const TSettings& a, const TSettings& b) {
    // Compares every setting the configuration holds, ConfigLoadError included. A failed load that
    // only records its error still counts as a change.
    return a.Decimals == b.Decimals && a.ConfigLoadError == b.ConfigLoadError &&
           a.OSXAppearance == b.OSXAppearance && a.LayoutArrangement == b.LayoutArrangement &&
           a.ActiveCalculation == b.ActiveCalculation &&
           a.ShowClearEditButtons == b.ShowClearEditButtons &&
           a.UseEquivalentUnits == b.UseEquivalentUnits &&
           a.QuitConfirmation == b.QuitConfirmation && a.ShowSplashScreen == b.ShowSplashScreen &&
           a.ReportFontSizeScale == b.ReportFontSizeScale &&
           a.ReportPaperSize == b.ReportPaperSize && a.ExcelFileFormat == b.ExcelFileFormat &&
           a.EnableComboBoxMouseWheel == b.EnableComboBoxMouseWheel &&
           a.ReportTabulatedUnits == b.ReportTabulatedUnits &&
           a.SortSavedFilesAsc == b.SortSavedFilesAsc;
}

// The bytes as the configuration file in the data folder.
void FuzzSettings(const std::uint8_t* data, std::size_t size) {
    // The environment is created before the input is written, so the configuration lands where
    // LoadConfig and SaveConfig look for it, and dialogs raised during the run are recorded rather
    // than shown.
    ReaderEnvironment environment;
    ScratchFolder::WriteBytes(TSettings::GetConfigFilename(), AsText(data, size));

    TSettings settings;
    // Three settings are moved off their defaults first. A load that resets everything to defaults
    // instead of leaving a failed load alone then differs from the snapshot taken next.
    settings.ActiveCalculation = CalculationFindFlow;
    settings.SortSavedFilesAsc = true;
    settings.Decimals[DecimalsLength].PostDecimals = 9;
    const TSettings before = settings;
    try {
        settings.LoadConfig();
    } catch (const EQuenmarkException&) {
        FuzzCheck(SameSettings(settings, before),
                  "a configuration that fails to load changes nothing");
        return;
    }
    // The layout must lie strictly below LayoutSwipeArrangement, so a loaded configuration never
    // holds that value or any later one. The other enumerations must lie within their counts.
    FuzzCheck(settings.OSXAppearance < TOSXAppearanceEnumCount &&
                  settings.LayoutArrangement < LayoutSwipeArrangement &&
                  settings.ActiveCalculation < TEnumCalculationsCount &&
                  settings.ExcelFileFormat >= 0 && settings.ExcelFileFormat < TExcelFileFormatCount,
              "a loaded configuration holds only known enumeration values");
    for (int kind = 0; kind < TEnumDecimalsCount; ++kind) {
        // PreDecimals must come out equal to the defaults whatever the file says. Only
        // PostDecimals is taken from the file, and it must lie from 0 to MaxConfigDecimals.
        FuzzCheck(settings.Decimals[kind].PreDecimals == DefaultDecimals[kind].PreDecimals &&
                      settings.Decimals[kind].PostDecimals >= 0 &&
                      settings.Decimals[kind].PostDecimals <= MaxConfigDecimals,
                  "loaded decimals are within their range");
    }

    // An empty dialog list means nothing during the whole run, the load included, raised a dialog.
    // A save that fails is expected to show one.
    settings.SaveConfig();
    FuzzCheck(environment.Dialogs().Dialogs().empty(), "a loaded configuration saves");
    TSettings reread;
    // A fresh object loads what was just saved, and every compared field must match, so save
    // followed by load is lossless for anything a load can produce.
    reread.LoadConfig();
    FuzzCheck(SameSettings(reread, settings), "a loaded configuration reads back as saved");
}

// ---- Fluid block -----------------------------------------------------------------------------

void FuzzFluidBlock(const std::uint8_t* data, std::size_t size) {
    // A fluid block read from raw bytes. A load that throws ends the run with no check, since
    // nothing is asserted about a fluid left half read.
    MemoryInputStream stream(data, size);
    TFluid fluid;
    try {
        // The same version string is passed to every load in this function, so the block is read
        // in one layout throughout.
        fluid.Load(stream, "2.1.3");
    } catch (const EQuenmarkException&) {
        return;
    }
    (void)fluid.GetFluidType();
    (void)fluid.density_KgPerLitre();
    // The comparison is made on saved bytes, not on fields, so it covers everything Save writes.
    const std::string saved = SavedBytes([&](std::ostream& s) { fluid.Save(s); });
    MemoryInputStream again(saved);
    TFluid reread;
    // Set to air first, so fields the second load fails to set would keep air's values and show up
    // in its saved bytes.
    reread.SetToAir();
    reread.Load(again, "2.1.3");
    FuzzCheck(SavedBytes([&](std::ostream& s) { reread.Save(s); }) == saved,
              "a fluid block read once reads back as written");
}

// ---- Fluid databases -------------------------------------------------------------------------

using FluidLoader = void (TFluidDataSet::*)(qmk::platform::AnsiTextReader&);
using FluidSaver = void (TFluidDataSet::*)(qmk::platform::AnsiTextWriter&) const;

// One database file format: its text reader, its text writer, and the extension a file of that
// format carries.
struct FluidFileKind {
    // Member function pointers, called as (set.*kind.Load)(reader) so that one code path drives
    // each format.
    FluidLoader Load;
    FluidSaver Save; // nullptr for the earlier format, which has no writer
    const char* Extension;
};

// The table has five entries, indexed by the choice's low three bits modulo five.
constexpr std::array<FluidFileKind, 5> FluidFileKinds = {{
    {&TFluidDataSet::LoadFromText_LiquidsDataSet, &TFluidDataSet::SaveToText_LiquidsDataSet,
     ".qmli"},
    {&TFluidDataSet::LoadFromText_UserLiquidsDataSet, &TFluidDataSet::SaveToText_UserLiquidsDataSet,
     ".qmliu"},
    {&TFluidDataSet::LoadFromText_GasesDataSet, &TFluidDataSet::SaveToText_GasesDataSet, ".qmga"},
    {&TFluidDataSet::LoadFromText_UserGasesDataSet, &TFluidDataSet::SaveToText_UserGasesDataSet,
     ".qmgau"},
    {&TFluidDataSet::LoadFromText_V639FluidsDataSet, nullptr, ".txt"},
}};

// Ids run from 1 to FluidCount inclusive. Each fluid becomes its text line, so two sets can be
// compared line by line.
std::vector<std::string> FluidLines(const TFluidDataSet& set) {
    std::vector<std::string> lines;
    for (int id = 1; id <= set.FluidCount(); ++id) {
        lines.push_back(TFluidDataSet::GetStringFromFluid(set.GetFluidDataRec(id).Fluid));
    }
    return lines;
}

// The fluid lines with the standard or user mark of each entry.
std::vector<std::string> FluidLinesAndMarks(const TFluidDataSet& set) {
    std::vector<std::string> lines = FluidLines(set);
    for (int id = 1; id <= set.FluidCount(); ++id) {
        // The mark lets the comparisons tell a user fluid from a standard one with the same line,
        // so a sort that swapped the flag between entries is caught.
        lines[id - 1] += set.GetFluidDataRec(id).Is_UserFluidData ? " user" : " standard";
    }
    return lines;
}

// The first byte chooses the reader (bits 0-2), the decimal separator (bit 3), the capacity of
// the set (bits 4-5: 2000, 1, 3 or 8 slots) and whether a first file of three fluids is already
// in the set (bit 6) or the bytes are read as a whole file with its header line (bit 7). The
// rest is the file's text.
void FuzzFluidDatabase(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    // An input without a first byte has no choice and is skipped.
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    // The low three bits give 0 to 7 and the remainder by five picks the kind. Choices 5, 6 and 7
    // therefore select the first three kinds again, so those are taken twice as often as the last
    // two.
    const FluidFileKind& kind = FluidFileKinds[(choice & 7u) % FluidFileKinds.size()];
    // The separator applies only while this object lives, so every load and save in the function
    // sees it and later runs do not.
    qmk::platform::ScopedDecimalSeparator separator((choice & 8u) ? ',' : '.');
    constexpr std::array<int, 4> capacities = {2000, 1, 3, 8};
    // Bits 4 and 5 pick the capacity. For example, 0x30 >> 4 = 3 gives 8 slots, and 0x10 gives 1
    // slot, too few for the three preloaded fluids.
    const int capacity = capacities[(choice >> 4) & 3u];
    ReaderEnvironment environment;

    TFluidDataSet set(capacity);
    if (choice & 64u) {
        qmk::platform::AnsiTextReader first(std::vector<std::string>{
            "Water~|~H2O~|~293.150~|~0.000~|~998.000~|~1.002~|~2.400000~|~0",
            "Air~|~N/A~|~293.150~|~0.000~|~1.204~|~0.018~|~1.401968~|~1",
            "Oil~|~N/A~|~313.150~|~1.000~|~870.000~|~30.000~|~0.100000~|~0"});
        try {
            // A failure here is ignored. A set of 1 or 3 slots may refuse or cut the three lines
            // short, and the state left behind becomes the starting point for the load under test.
            set.LoadFromText_LiquidsDataSet(first);
        } catch (const EQuenmarkException&) {
        }
    }
    // Snapshots taken after the preload, so only what the load under test does is compared. The
    // dialog count is taken here too, so dialogs the preload raised do not count.
    const int countBefore = set.FluidCount();
    const std::vector<std::string> linesBefore = FluidLines(set);
    const std::size_t dialogsBefore = environment.Dialogs().Dialogs().size();

    bool failed = false;
    try {
        if (choice & 128u) {
            // The whole input, first byte included as text, is written as a file with the chosen
            // kind's extension. LoadFluidDataFile reads it from the fluid tables folder, and
            // kind.Load is not called on this path.
            const std::string file = GetFluidTablesPath() + "/fuzz" + kind.Extension;
            ScratchFolder::WriteBytes(file, AsText(data, size));
            TFileHeader header;
            // For a file that exists, the result must be true. A bad file is expected to surface
            // as an exception or a dialog, not as a false result.
            FuzzCheck(set.LoadFluidDataFile(file, header), "an existing fluid file is read");
        } else {
            // The decoded lines go straight to the chosen format's reader through the member
            // pointer, with no header line taken first.
            qmk::platform::AnsiTextReader reader(qmk::platform::DecodeAnsiText(AsText(data, size)));
            (set.*kind.Load)(reader);
        }
    } catch (const EQuenmarkException&) {
        failed = true;
    }
    // Must hold whether the load worked or not.
    FuzzCheck(set.FluidCount() >= 0 && set.FluidCount() <= set.MaxFluidCount(),
              "the count stays within the capacity");
    // The too-large dialog is the other way a loader says that it added nothing.
    if (failed || environment.Dialogs().Dialogs().size() != dialogsBefore) {
        // A load counts as failed when it threw or when it showed a dialog. In either case the set
        // must say it is incomplete and keep the same count and lines it had before.
        FuzzCheck(set.IsReadIncomplete(), "a set read incompletely says so");
        FuzzCheck(set.FluidCount() == countBefore && FluidLines(set) == linesBefore,
                  "a fluid file that fails to load adds nothing");
        return;
    }

    // What the fluid manager does next: sort, look up, write back.
    TFluidDataSet other = set;
    // Snapshot in loading order, taken before either sort, so both sorted lists can be checked
    // against it.
    const std::vector<std::string> loaded = FluidLinesAndMarks(set);
    // One set sorts ascending and its copy descending, from the same starting order.
    set.SortFluidDataSet(true);
    other.SortFluidDataSet(false);
    const std::vector<std::string> ascending = FluidLinesAndMarks(set);
    std::vector<std::string> descending = FluidLinesAndMarks(other);
    std::reverse(descending.begin(), descending.end());
    // A permutation check ensures sorting neither drops, duplicates nor alters an entry; the marks
    // make the user flag part of each entry.
    FuzzCheck(std::is_permutation(ascending.begin(), ascending.end(), loaded.begin(), loaded.end()),
              "sorting keeps the fluids");
    // Comparing whole lines after reversal requires the two sorts to agree on the relative order
    // of every pair, ties included.
    FuzzCheck(descending == ascending, "sorting descending gives exactly the reverse order");
    if (set.FluidCount() > 0) {
        const TFluid& last = set.GetFluidDataRec(set.FluidCount()).Fluid;
        // Only an id of at least 1 is required. With duplicate names, FindEntryNameId may return
        // another entry carrying that name.
        FuzzCheck(set.FindEntryNameId(last.name) >= 1, "a loaded fluid is found by its name");
    }
    // A set that once failed to read a file never writes one (the savers refuse).
    if (kind.Save == nullptr || set.IsReadIncomplete()) {
        return;
    }
    qmk::platform::AnsiTextWriter writer;
    (set.*kind.Save)(writer);
    // Sized to exactly the fluids written, but at least 1, so a set saved with no fluids still
    // gets a capacity of one slot (max(0, 1) = 1).
    TFluidDataSet reread(std::max(set.FluidCount(), 1));
    qmk::platform::AnsiTextReader again(writer.Lines());
    (reread.*kind.Load)(again);
    // The reread lines are compared with the writer's own lines. The saver must therefore write
    // one line per fluid and nothing else, and the reader must keep each line unchanged.
    FuzzCheck(FluidLines(reread) == writer.Lines(), "fluid lines read back as written");
}

// ---- Recent-files list -----------------------------------------------------------------------

// The bytes as the list's file in the RecentFiles folder.
void FuzzRecentFiles(const std::uint8_t* data, std::size_t size) {
    ReaderEnvironment environment;
    // A list of four entries, by the count check below.
    TRecentFileStrings list("RecentFiles.txt", 4, 50);
    // The input is written to the path the list reads from, so LoadFile sees the input as the
    // list's file.
    ScratchFolder::WriteBytes(list.GetRecentFileStringsPath(), AsText(data, size));
    list.LoadFile();
    FuzzCheck(list.RecentFileCount() >= 0 && list.RecentFileCount() <= 4,
              "the count stays within the capacity");

    // The File menu: separator at item 8, the files from item 9 on.
    std::vector<TRecentFileMenuItem> menu(13);
    // With the files starting at item 9, item 8 is the separator.
    list.ShowRecentFileStringsOnMenu(menu, 9);
    for (int item = 0; item < 13; ++item) {
        // For example, with 2 files, items 8, 9 and 10 are visible and items 11 and 12 hidden.
        // With no files, no item is visible, separator included.
        FuzzCheck(menu[item].Visible == (list.RecentFileCount() > 0 && item >= 8 &&
                                         item <= 8 + list.RecentFileCount()),
                  "the menu shows the separator and one item per file");
        CheckUtf8(menu[item].Text, "a menu text is UTF-8");
    }
    // Positions run from 0 to one past the last file and the widths include 0 and a negative
    // value, so out-of-range requests must still give UTF-8 text.
    for (int pos = 0; pos <= list.RecentFileCount() + 1; ++pos) {
        for (int maxChars : {50, 12, 5, 0, -7}) {
            CheckUtf8(list.GetFileStringForMenuDisplay(pos, maxChars), "a menu text is UTF-8");
        }
    }

    std::vector<std::string> files;
    // Names are taken before the save so they can be compared with what the reread list holds.
    for (int pos = 1; pos <= list.RecentFileCount(); ++pos) {
        files.push_back(list.GetFileString(pos));
    }
    list.SaveFile();
    TRecentFileStrings reread("RecentFiles.txt", 4, 50);
    reread.LoadFile();
    // The count must survive the save even for names holding a line break. Only the text of such
    // names is excused below.
    FuzzCheck(reread.RecentFileCount() == list.RecentFileCount(),
              "the list reads back with its count");
    for (int pos = 1; pos <= reread.RecentFileCount(); ++pos) {
        if (!HasLineBreak(files[pos - 1])) {
            FuzzCheck(reread.GetFileString(pos) == files[pos - 1],
                      "the list reads back as written");
        }
    }
    // After any load, an added name must go to position 1.
    list.AddFileString("/home/user/new.qmkp");
    FuzzCheck(list.GetFileString(1) == "/home/user/new.qmkp", "an added file is on top");
}

// ---- Language file ---------------------------------------------------------------------------

// The first byte chooses the language asked for; the rest is the language file.
void FuzzLanguage(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    // Indexed by choice % 6. The list includes an empty id and an unknown one.
    static constexpr std::array<const char*, 6> ids = {"", "en", "de", "en-us", "fr", "x"};
    ReaderEnvironment environment;
    // The input becomes the language file itself, written where Load reads it.
    ScratchFolder::WriteBytes(GetLanguageFilename(), AsText(data, size));
    TLanguage language;
    // A user language is set before Load so that Load runs with one already in place.
    language.SetUserLanguageId("de");
    language.Load(ids[choice % ids.size()]);
    // A load that reports an error must leave no translations, so a partly read file never
    // installs some of its entries.
    FuzzCheck(language.LoadError().empty() || language.TranslationCount() == 0,
              "a damaged language file installs nothing");
    // Sample texts, the empty one included, must translate to UTF-8 whatever the file held.
    for (const char* text : {"Calculate", "", "=", "Failed to save configuration"}) {
        CheckUtf8(language.TranslateText(text), "a translation is UTF-8");
    }
}

// ---- Quadratic curves ------------------------------------------------------------------------

void EvaluateCurve(const TQuadraticCurves& curve) {
    // Every evaluation runs at each probe value, from 0 and tiny values to 1e300 and the smallest
    // subnormal. Results are discarded; only a crash or an abort through a check counts.
    for (double x : ProbeValues) {
        (void)curve.GetCurveNumber(x);
        (void)curve.CalculateY(x);
        (void)curve.CalculateYfromStraightLine(x);
        (void)curve.CalculateX(x);
        (void)curve.CalculateXBackwardsFromEndOfCurve(x, 10.0);
        (void)curve.CalculateDifferentialDYDX(x);
    }
    // Each stored point is evaluated at its own X and Y. The second bound keeps the index at
    // MaxCurvePoints or below even if PointsCount were larger.
    for (std::int32_t i = 1; i <= curve.PointsCount && i < curve.MaxCurvePoints + 1; ++i) {
        (void)curve.CalculateY(curve.CurvePoints[i].X);
        (void)curve.CalculateX(curve.CurvePoints[i].Y);
    }
    double x = 0;
    double maxY = 0;
    // Searches the widest finite range for the X at maximum Y, writing both outputs.
    curve.CalculateXAtMaxY(-1e300, 1e300, x, maxY);
}

// A curve block of ten points, as every curve of a pump has.
void FuzzQuadraticCurves(const std::uint8_t* data, std::size_t size) {
    MemoryInputStream stream(data, size);
    // Built with room for ten points, as the existing comment notes.
    TQuadraticCurves curve(10);
    try {
        curve.Load(stream, "2.1.3");
    } catch (const EQuenmarkException&) {
        // A load that throws must leave the curve with no points, not with the points read before
        // the failure.
        FuzzCheck(curve.PointsCount == 0, "a curve that fails to load is cleared");
        return;
    }
    // The count after a successful load must lie within the curve's capacity.
    FuzzCheck(curve.PointsCount >= 0 && curve.PointsCount <= curve.MaxCurvePoints,
              "a loaded curve has the points it can hold");
    EvaluateCurve(curve);

    // Editing runs on a copy, so the curve that is saved below is still the one as loaded.
    TQuadraticCurves copy(10);
    copy.CopyCurve(curve);
    std::int32_t pointNum = 0;
    // Inserts a point and then removes the first one, on whatever points the input gave, including
    // a full or empty curve.
    copy.InsertCurvePoint(0.5, 1.0, pointNum);
    copy.RemoveCurvePoint(1);

    // Saved, loaded into a fresh curve and saved again. The two byte strings must be equal, so the
    // block is stable after one pass.
    const std::string saved = SavedBytes([&](std::ostream& s) { curve.Save(s, "2.1.3"); });
    MemoryInputStream again(saved);
    TQuadraticCurves reread(10);
    reread.Load(again, "2.1.3");
    FuzzCheck(SavedBytes([&](std::ostream& s) { reread.Save(s, "2.1.3"); }) == saved,
              "a curve block read once reads back as written");
}

// ---- Pump block and pump import file ---------------------------------------------------------

// What the owner of a loaded pump does with it: refit its curves and evaluate it.
void EvaluatePump(TPump& pump, double density) {
    // calcPumpCurves refits the curves for the density. Failure is tolerated, and every evaluation
    // below still runs on the pump as it stands.
    try {
        pump.calcPumpCurves(density);
    } catch (const EQuenmarkException&) {
        // The conversion error of a density not above 0 or of a flow beyond the reals: the
        // owner reports it. The evaluations below must still not fail.
    }
    // Each head, NPSH, efficiency, flow and differential function runs at every probe flow. Only a
    // crash or a failed check matters, not the values returned.
    for (double flow : ProbeValues) {
        (void)pump.calcPumpHead_mHd_Fluid(flow, density);
        (void)pump.calcPumpHead_Bar(flow, density);
        (void)pump.calcPumpNPSHr_mHd_Fluid(flow, density);
        (void)pump.calcPumpEfficiency(flow, density);
        (void)pump.calcPumpFlow_m3s(flow);
        (void)pump.calcPumpHead_mHd_Fluid_DifferentialQm3s(flow, density);
        (void)pump.calcPumpHead_Bar_DifferentialQkgs(flow, density);
    }
    (void)pump.GetFlowAtBEP_m3s(density);
    (void)pump.GetPercentAtBEP();
    (void)pump.GetPointNumWithBEP_m3s();
    // The outputs are zeroed and the unit set to cubic metres per second before the call fills
    // them.
    double flowMin = 0;
    double flowMax = 0;
    TUnit unit = unt_m3_sec;
    pump.CalcBEPFlow(density, flowMin, flowMax, unit);
    // The printed memo and the pump's name must be UTF-8, even when the pump came from arbitrary
    // bytes.
    std::vector<std::string> memo;
    pump.PrintData(memo);
    for (const std::string& line : memo) {
        CheckUtf8(line, "a pump memo line is UTF-8");
    }
    CheckUtf8(pump.Name, "a pump name is UTF-8");
}

// Two realistic densities, zero and a negative one. Bits 1-2 of a choice pick one: for example,
// choice 6 gives (6 >> 1) & 3 = 3, so the density is -5.0.
constexpr std::array<double, 4> Densities = {998.0, 1.204, 0.0, -5.0};

// The first byte chooses whether the block starts with the version marker (bit 0) and the
// fluid density (bits 1-2); the rest is the pump block.
void FuzzPumpBlock(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    // Bit 0 sets whether the block carries its version marker, for the load and both saves alike.
    const bool withVersion = (choice & 1u) != 0;
    const double density = Densities[(choice >> 1) & 3u];
    MemoryInputStream stream(data, size);
    TPump pump;
    // Load reports failure through its result rather than by throwing, and here only its result is
    // examined.
    const bool loaded = pump.Load(stream, "2.1.3", density, withVersion);
    if (!loaded) {
        // A pump that failed to load must not carry a version string.
        FuzzCheck(pump.PumpFileVersionString.empty(), "a pump that fails to load has no version");
    }
    // Evaluated whether or not the load worked, so a pump left by a failed load must still
    // evaluate.
    EvaluatePump(pump, density);

    // The pump is saved even after a failed load, and those bytes must load and save back
    // unchanged like any others.
    const std::string saved =
        SavedBytes([&](std::ostream& s) { pump.Save(s, "2.1.3", density, withVersion); });
    MemoryInputStream again(saved);
    TPump reread;
    // Whatever Save wrote must load, with the same version flag and density.
    FuzzCheck(reread.Load(again, "2.1.3", density, withVersion), "a saved pump loads");
    FuzzCheck(SavedBytes([&](std::ostream& s) { reread.Save(s, "2.1.3", density, withVersion); }) ==
                  saved,
              "a pump block read once reads back as written");
}

// The bytes as a pump import file.
void FuzzPumpImport(const std::uint8_t* data, std::size_t size) {
    // The import reads from a file, so the input is written to a fixed name in the scratch folder
    // first.
    const fs::path file = Scratch().Path() / "pump-import.txt";
    ScratchFolder::WriteBytes(file, AsText(data, size));
    TPump pump;
    // As with a pump block, failure shows in the result and must leave no version string.
    const bool loaded = pump.LoadFromPumpImportFile(file);
    if (!loaded) {
        FuzzCheck(pump.PumpFileVersionString.empty(), "a pump that fails to import has no version");
    }
    // Derives the mass flows from the volume flows at water's density and copies the base data
    // from the running data, then evaluates at that same density.
    pump.SetEquivalentMassFlowRateFromVolumeFlowForAllPumpPoints(998.0);
    pump.CopyBaseDataFromRunningData();
    EvaluatePump(pump, 998.0);
}

// ---- Component pressure and flow control blocks ----------------------------------------------

// The first byte chooses the layout (bit 0: the current one with its version marker) and the
// fluid density (bits 1-2); the rest is the component block.
void FuzzComponentBlock(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    // Bit 0 chooses the current layout, with its version marker, or the earlier one. Bits 1-2
    // choose the density as for a pump.
    const bool currentLayout = (choice & 1u) != 0;
    const double density = Densities[(choice >> 1) & 3u];
    MemoryInputStream stream(data, size);
    TComponentPressure component;
    // Failure shows in the result only, and a component that failed to load must carry no version
    // string.
    const bool loaded = component.Load(stream, "2.1.3", currentLayout);
    if (!loaded) {
        FuzzCheck(component.ComponentFileVersionString.empty(),
                  "a component that fails to load has no version");
    }

    // Run whether or not the load worked, at the chosen density, which may be zero or negative.
    component.SetEquivalentFlowAndMassFlowRate(density);
    CheckUtf8(component.getComponentTypeString(), "a component type text is UTF-8");
    // Formatting the value converts units and may throw for the density or the value. The
    // exception is caught and the run goes on.
    try {
        (void)component.getComponentValueString(unt_Bar_G, 1.01325, density);
        (void)component.getComponentValueStringSetDecimals(unt_m_hd_fluid, 1.01325, density, 3);
    } catch (const EQuenmarkException&) {
        // A conversion that refuses the density or the value.
    }
    // Every loss function runs at each probe flow, with a real diameter and with zero.
    for (double flow : ProbeValues) {
        for (double diameter : {0.1, 0.0}) {
            (void)component.calcLoss_mHd_Fluid(flow, density, diameter);
            (void)component.calcLoss_Bar(flow, density, diameter);
            (void)component.calcLoss_Bar_DifferentialQkgs(flow, density, diameter);
        }
    }
    bool negative = false;
    // Scans the curve for negative values. The flag is not checked, only that the scan completes.
    component.CheckIfCurveContainsNegativeValues(negative);

    // Save always writes the current layout, which Load reads with LoadFileVersion.
    const std::string saved =
        SavedBytes([&](std::ostream& s) { component.Save(s, "2.1.3", true); });
    MemoryInputStream again(saved);
    TComponentPressure reread;
    // Whatever Save wrote must load, and saving the reloaded component must give the same bytes.
    FuzzCheck(reread.Load(again, "2.1.3", true), "a saved component loads");
    FuzzCheck(SavedBytes([&](std::ostream& s) { reread.Save(s, "2.1.3", true); }) == saved,
              "a component block read once reads back as written");
}

void FuzzFlowControlBlock(const std::uint8_t* data, std::size_t size) {
    MemoryInputStream stream(data, size);
    TFlowControl valve;
    try {
        // A block that throws ends the run, with nothing asserted about its state.
        valve.Load(stream, "2.1.3");
    } catch (const EQuenmarkException&) {
        return;
    }
    (void)valve.GetControlValveTypeString();
    // A default fluid serves for the flow conversions below.
    TFluid fluid;
    // Each gas model works on a fresh copy, so the valve saved below keeps the data as loaded and
    // the first model's results do not feed the second.
    for (TGasFlowTemperaturePressureModel model : {std_0degC_101325Pa, std_15degC_101325Pa}) {
        TFlowControl copy;
        copy.CopyFlowControl(valve);
        try {
            // The conversion may throw for the loaded values. Such errors are ignored; only a
            // crash or a failed check counts.
            copy.SetEquivalentFlowAndMassFlowRate(fluid, 1.01325, model);
        } catch (const EQuenmarkException&) {
        }
    }

    // Saved, loaded into a fresh valve and saved again. The two byte strings must match.
    const std::string saved = SavedBytes([&](std::ostream& s) { valve.Save(s, "2.1.3"); });
    MemoryInputStream again(saved);
    TFlowControl reread;
    reread.Load(again, "2.1.3");
    FuzzCheck(SavedBytes([&](std::ostream& s) { reread.Save(s, "2.1.3"); }) == saved,
              "a flow-control block read once reads back as written");
}

// ---- Fittings and fitting sets ---------------------------------------------------------------

// The first byte chooses the binary block (even) or a line of the fitting database (odd); the
// rest is the block or the text.
void FuzzFitting(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    TFitting fitting;
    // An even choice reads the input as a binary block; an odd one reads it as text lines.
    if (choice % 2 == 0) {
        MemoryInputStream stream(data, size);
        // The bytes of a default fitting, taken before the load. A failed load must leave the
        // fitting saving exactly these bytes.
        const std::string cleared = SavedBytes([&](std::ostream& s) { fitting.Save(s); });
        try {
            // On success, the block must be stable: saved, reloaded into a fresh fitting and saved
            // again to the same bytes.
            fitting.Load(stream);
        } catch (const EQuenmarkException&) {
            FuzzCheck(SavedBytes([&](std::ostream& s) { fitting.Save(s); }) == cleared,
                      "a fitting block that fails to load changes nothing");
            return;
        }
        const std::string saved = SavedBytes([&](std::ostream& s) { fitting.Save(s); });
        MemoryInputStream again(saved);
        TFitting reread;
        reread.Load(again);
        FuzzCheck(SavedBytes([&](std::ostream& s) { reread.Save(s); }) == saved,
                  "a fitting block read once reads back as written");
    } else {
        qmk::platform::AnsiTextReader reader(qmk::platform::DecodeAnsiText(AsText(data, size)));
        // The line of a default fitting, taken before the load, so that a failed text load can be
        // shown to leave the fitting as it was.
        const std::string cleared = fitting.GetTextLine();
        try {
            fitting.LoadFromText(reader);
        } catch (const EQuenmarkException&) {
            FuzzCheck(fitting.GetTextLine() == cleared,
                      "a fitting line that fails to load changes nothing");
            return;
        }
        std::string line;
        try {
            // A fitting read from a line must be able to write one. If GetTextLine throws
            // EFittingClass, FuzzCheck(false) ends the run.
            line = fitting.GetTextLine();
        } catch (const EFittingClass&) {
            FuzzCheck(false, "a fitting read from a line writes a line");
        }
        TFitting reread;
        // The written line, set on a fresh fitting, must give back exactly the same line.
        reread.SetFromTextLine(line);
        FuzzCheck(reread.GetTextLine() == line, "a fitting line read once reads back as written");
    }
    // Field indices run from -1 to 7, one of them below zero, and each must still give UTF-8 text.
    for (int field = -1; field <= 7; ++field) {
        CheckUtf8(fitting.GetSizedField(field), "a fitting field is UTF-8");
    }
    (void)fitting.GetSortString(6, 1, 5, 12);
}

// Each entry as its fitting block, quantity, file type and position.
std::vector<std::string> FittingEntries(const TFittingSet& set) {
    // Each entry becomes its fitting's block bytes followed by its quantity and the two type
    // bytes. The sort checks then compare whole entries, not only the fittings.
    std::vector<std::string> entries;
    for (int id = 1; id <= set.FittingCount(); ++id) {
        entries.push_back(SavedBytes([&](std::ostream& s) {
            set.GetFitting(id).Save(s);
            StreamWriteInteger(s, set.GetQuantity(id));
            StreamWriteByte(s, set.GetFittingFileType(id));
            StreamWriteByte(s, set.GetFittingPosition(id));
        }));
    }
    return entries;
}

std::string FittingSetBlock(const TFittingSet& set) {
    // The whole set as a binary block, used to show a failed load changed nothing and to compare
    // round trips.
    return SavedBytes([&](std::ostream& s) { set.Save(s, "2.1.3"); });
}

// The first byte chooses the binary block of a pipe's set of 5 (bit 0 clear) or a fitting
// database file (bit 0 set) read into a set of 5000, 3, 40 or 200 entries (bits 1-2), with its
// lines read as standard fittings, or as user fittings after three standard ones (bit 3).
void FuzzFittingSet(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    // An even choice reads the input as the binary block of a pipe's fitting set; an odd one reads
    // it as a database file.
    if (choice % 2 == 0) {
        MemoryInputStream stream(data, size);
        TFittingSet set(PipeFittingSetSize);
        // The block of the empty set, taken before the load. A failed load must leave the set
        // saving exactly these bytes.
        const std::string cleared = FittingSetBlock(set);
        try {
            set.Load(stream, "2.1.3");
        } catch (const EQuenmarkException&) {
            FuzzCheck(FittingSetBlock(set) == cleared,
                      "a fitting-set block that fails to load changes nothing");
            return;
        }
        // On success, the count must stay within capacity, the totals must be computable, and the
        // block must be stable when saved, reloaded and saved again.
        FuzzCheck(set.FittingCount() >= 0 && set.FittingCount() <= set.MaxFittingCount(),
                  "the count stays within the capacity");
        (void)set.CalculateTotal_KValue();
        (void)set.CalculateEntryFittingsKValue();
        (void)set.CalculateExitFittingsKValue();
        (void)set.GetFittingCountIncludingQuantities();
        const std::string saved = FittingSetBlock(set);
        MemoryInputStream again(saved);
        TFittingSet reread(PipeFittingSetSize);
        reread.Load(again, "2.1.3");
        FuzzCheck(FittingSetBlock(reread) == saved,
                  "a fitting-set block read once reads back as written");
        return;
    }

    // The fitting manager's 5000, and small sets that fill up.
    constexpr std::array<int, 4> capacities = {5000, 3, 40, 200};
    // Bits 1-2 pick the capacity. For example, choice 3 gives (3 >> 1) & 3 = 1, a set of three
    // entries.
    const int capacity = capacities[(choice >> 1) & 3u];
    const bool user = (choice & 8u) != 0;
    ReaderEnvironment environment;
    // The header line is taken from this reader first, so the set loaders start at the line after
    // it.
    qmk::platform::AnsiTextReader reader(qmk::platform::DecodeAnsiText(AsText(data, size)));
    TFileHeader header;
    try {
        // A file whose header cannot be parsed ends the run before any set is built.
        header.LoadFromText(reader);
    } catch (const EFileHeaderClass&) {
        return;
    }
    TFittingSet set(capacity);
    // Three standard fittings go in first, so the user lines follow them. In a set of three the
    // set is then already full when the user lines come.
    if (user) {
        qmk::platform::AnsiTextReader standard(
            std::vector<std::string>{"6~|~1~|~Elbow90Std~|~6 mm~|~1/8\"~|~Elbow 90~|~0.9900",
                                     "0~|~7~|~GateValve~|~~|~~|~Gate valve~|~0.1500",
                                     "50~|~20~|~CheckValve~|~50 mm~|~2\"~|~Check valve~|~1.9000"});
        (void)set.LoadFromTextWithoutQuantity(standard);
    }
    // Snapshots taken after the preload, so only the load under test is compared.
    const int countBefore = set.FittingCount();
    const std::string blockBefore = FittingSetBlock(set);
    bool complete = false;
    try {
        complete = user ? set.LoadUserFittings_FromTextWithoutQuantity(reader)
                        : set.LoadFromTextWithoutQuantity(reader);
    } catch (const EQuenmarkException&) {
        // A load that throws must mark the set as failed and unable to be saved as text, and must
        // leave every entry as it was.
        FuzzCheck(set.HasReadFailure() && !set.CanSaveToText(), "a failed read marks the set");
        FuzzCheck(set.FittingCount() == countBefore && FittingSetBlock(set) == blockBefore,
                  "a fitting file that fails to load changes no entry");
        return;
    }
    // The returned flag and CanSaveToText must agree: a set read only in part refuses to be
    // written.
    FuzzCheck(complete == set.CanSaveToText(), "a set read incompletely says so");
    FuzzCheck(set.FittingCount() >= 0 && set.FittingCount() <= set.MaxFittingCount(),
              "the count stays within the capacity");

    // What the fitting manager does next: sort by its columns, count, write back.
    const std::vector<std::string> entries = FittingEntries(set);
    // Each column sorts the set in place, starting from the previous column's order. The copy,
    // taken just before each sort, is sorted the other way, so every pair compared starts from the
    // same order.
    for (int column : {0, 3, 5, 8, 2}) {
        TFittingSet other = set;
        set.SortFittingSet(column, true);
        other.SortFittingSet(column, false);
        const std::vector<std::string> sorted = FittingEntries(set);
        std::vector<std::string> reversed = FittingEntries(other);
        std::reverse(reversed.begin(), reversed.end());
        FuzzCheck(std::is_permutation(sorted.begin(), sorted.end(), entries.begin(), entries.end()),
                  "sorting keeps the entries");
        FuzzCheck(reversed == sorted, "sorting descending gives exactly the reverse order");
    }
    (void)set.GetFittingSetSymbolType(true, true);
    (void)set.countContractionFittings();
    (void)set.countUserFittings();
    // A set read only in part is not written back.
    if (!complete) {
        return;
    }
    qmk::platform::AnsiTextWriter writer;
    if (user) {
        set.SaveUserFittings_ToTextWithoutQuantity(writer);
    } else {
        set.SaveToTextWithoutQuantity(writer);
    }
    // The written lines are read by the standard reader even for a user set and written by the
    // standard saver. The user saver's lines must therefore match what the standard saver writes
    // for the same fittings.
    TFittingSet reread(std::max(set.FittingCount(), 1));
    qmk::platform::AnsiTextReader again(writer.Lines());
    (void)reread.LoadFromTextWithoutQuantity(again);
    qmk::platform::AnsiTextWriter rewriter;
    reread.SaveToTextWithoutQuantity(rewriter);
    FuzzCheck(rewriter.Lines() == writer.Lines(), "fitting lines read back as written");
}

// ---- Pipe block and pipe diameter line -------------------------------------------------------

std::string PipeBlock(const TPipe& pipe) {
    // A pipe as its binary block, used for the failed-load and round-trip comparisons.
    return SavedBytes([&](std::ostream& s) { pipe.Save(s, "2.1.3"); });
}

// What the calculation does with a loaded pipe: evaluate it for water and for air.
void EvaluatePipe(TPipe& pipe) {
    // A default fluid and one set to air, so the pipe is solved for both kinds of fluid.
    TFluid water;
    TFluid air;
    air.SetToAir();
    const auto evaluate = [&](const TFluid& fluid, TMethodOfSolution method) {
        try {
            // The same fixed conditions in every call; only the fluid and the method of solution
            // change.
            pipe.CalcPipeInfo(fluid, unt_m, method, GeneralIsothermalFlowEquation, 288.15, 101325.0,
                              1.0, IdealGasLawModel, 1.0, 0.0, 10.0, 5.0, 0.0, 1.01325);
        } catch (const EQuenmarkException&) {
            // The conversions refuse results beyond the reals; a used pump or component that
            // is missing raises EPipeClass. The caller reports either.
        }
    };
    // One incompressible method for water, then two compressible methods for air.
    evaluate(water, LinearTheoryThenNewton);
    evaluate(air, CompressibleNodeAdjust);
    evaluate(air, CompressibleFlowAdjust);
    bool ok = false;
    std::string message;
    try {
        // Compares the pipe's inner and outer sizes in millimetres. A thrown exception is ignored,
        // as are the outputs.
        pipe.CheckPipeSizeIDMatchOD(unt_mm, ok, message);
    } catch (const EQuenmarkException&) {
    }
}

void FuzzPipeBlock(const std::uint8_t* data, std::size_t size) {
    MemoryInputStream stream(data, size);
    TPipe pipe;
    // The block of a default pipe, taken before the load. A failed load must leave the pipe saving
    // exactly these bytes.
    const std::string cleared = PipeBlock(pipe);
    try {
        pipe.Load(stream, "2.1.3");
    } catch (const EQuenmarkException&) {
        FuzzCheck(PipeBlock(pipe) == cleared, "a pipe block that fails to load changes nothing");
        return;
    }
    // Saved, reloaded into a fresh pipe and saved again. The two blocks must match.
    const std::string saved = PipeBlock(pipe);
    MemoryInputStream again(saved);
    TPipe reread;
    reread.Load(again, "2.1.3");
    FuzzCheck(PipeBlock(reread) == saved, "a pipe block read once reads back as written");
    // Evaluated only after the round trip, so whatever CalcPipeInfo may store in the pipe does not
    // enter the bytes compared.
    EvaluatePipe(pipe);
}

// The first byte chooses the file version ("1.05" even, "1.04" odd); the rest is the line.
void FuzzPipeDiameterLine(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    // The version the input line is read as. An even choice gives "1.05", an odd one "1.04".
    const std::string version = choice % 2 == 0 ? "1.05" : "1.04";
    qmk::platform::AnsiTextReader reader(qmk::platform::DecodeAnsiText(AsText(data, size)));
    TPipe pipe;
    // Named beforehand so that a failed load can be shown to clear the pipe, name included.
    pipe.Name = "kept";
    bool success = true;
    pipe.LoadDiameterDataFromText(reader, "/data/PipeTables/Steel.qmpi", version, success);
    // Failure shows only in success, which must then come with the name emptied.
    if (!success) {
        FuzzCheck(pipe.Name.empty(), "a diameter line that fails to load clears the pipe");
        return;
    }
    qmk::platform::AnsiTextWriter writer;
    try {
        // A pipe read from a line must be able to write one. A thrown exception fails the check.
        pipe.SaveDiameterDataToText(writer);
    } catch (const EQuenmarkException&) {
        FuzzCheck(false, "a pipe read from a diameter line writes one");
    }
    TPipe reread;
    qmk::platform::AnsiTextReader again(writer.Lines());
    // The written line is read as version "1.05" whatever the input was read as, so the writer
    // must use the layout "1.05" reads.
    reread.LoadDiameterDataFromText(again, "/data/PipeTables/Steel.qmpi", "1.05", success);
    FuzzCheck(success, "a written diameter line reads back");
    qmk::platform::AnsiTextWriter rewriter;
    // Written once more from the reread pipe, the line must be unchanged.
    reread.SaveDiameterDataToText(rewriter);
    FuzzCheck(rewriter.Lines() == writer.Lines(),
              "a diameter line read once reads back as written");
}

// ---- Pipe database -------------------------------------------------------------------------

std::vector<std::string> PipeLines(const TPipeDiameterSet& set) {
    // Each size becomes its diameter line, or a placeholder when it cannot be written, with "
    // user" added for a user size. This lets the sort checks compare entries and their origin.
    std::vector<std::string> lines;
    for (int id = 1; id <= set.PipeCount(); ++id) {
        qmk::platform::AnsiTextWriter writer;
        try {
            set.GetPipeDiameterData(id).SaveDiameterDataToText(writer);
        } catch (const EQuenmarkException&) {
            writer.WriteLine("(cannot be written)");
        }
        lines.push_back(writer.Lines().front() + (set.GetPipeDiameterFileType(id) ? " user" : ""));
    }
    return lines;
}

// The first byte chooses a standard material file (bit 0 clear) or a user sizes file (bit 0 set)
// read into a set of 5000, 3, 40 or 200 entries (bits 1-2), after two sizes already in the set
// (bit 3). The rest is the file: its header line, then the size lines.
void FuzzPipeDiameterSet(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    // Bit 0 chooses the user sizes reader; bits 1-2 the capacity; bit 3 whether two sizes are
    // loaded first.
    const bool user = (choice & 1u) != 0;
    constexpr std::array<int, 4> capacities = {5000, 3, 40, 200};
    const int capacity = capacities[(choice >> 1) & 3u];
    ReaderEnvironment environment;
    // The header line is taken first, and its version is passed to the set loader below.
    qmk::platform::AnsiTextReader reader(qmk::platform::DecodeAnsiText(AsText(data, size)));
    TFileHeader header;
    try {
        header.LoadFromText(reader);
    } catch (const EFileHeaderClass&) {
        return;
    }

    TPipeDiameterSet set(capacity);
    // Two sizes go in before the load under test. In a set of three, the file then has one slot
    // left.
    if (choice & 8u) {
        qmk::platform::AnsiTextReader first(std::vector<std::string>{
            "PVC~|~Sch 40~|~0.000059055~|~6~|~6 mm~|~1/8\"~|~0.068~|~0.405~|~0.043695164",
            "PVC~|~Sch 40~|~0.000059055~|~8~|~8 mm~|~1/4\"~|~0.088~|~0.54~|~0.075843029"});
        (void)set.LoadFromText_DiameterData(first, "PVC.qmpi", "1.05");
    }
    // Snapshots taken after the preload, so only the load under test is compared.
    const int countBefore = set.PipeCount();
    const std::vector<std::string> before = PipeLines(set);
    bool complete = false;
    try {
        // Both readers take the version the file's own header gave.
        complete = user
                       ? set.LoadUserPipes_DiameterData_FromText(reader, "PVC.qmpiu",
                                                                 header.VersionReference)
                       : set.LoadFromText_DiameterData(reader, "PVC.qmpi", header.VersionReference);
    } catch (const EQuenmarkException&) {
        // Only the user reader may throw; the standard reader reports trouble through its result.
        // A throw must mark the set incomplete and leave its sizes as they were.
        FuzzCheck(user, "the standard file reader raises nothing");
        FuzzCheck(set.IsReadIncomplete(), "a failed read marks the set");
        FuzzCheck(set.PipeCount() == countBefore && PipeLines(set) == before,
                  "a user pipe file that fails to load adds nothing");
        return;
    }
    FuzzCheck(set.PipeCount() >= 0 && set.PipeCount() <= set.MaxPipeCount(),
              "the count stays within the capacity");
    // A false result must come with the set marking itself incomplete.
    if (!complete) {
        FuzzCheck(set.IsReadIncomplete(), "a set read incompletely says so");
    }

    const std::vector<std::string> loaded = PipeLines(set);
    {
        // The descending copy lives only inside this block.
        TPipeDiameterSet other = set;
        set.SortPipeSet(true);
        other.SortPipeSet(false);
        const std::vector<std::string> sorted = PipeLines(set);
        std::vector<std::string> reversed = PipeLines(other);
        std::reverse(reversed.begin(), reversed.end());
        // Sorting ascending must keep every size and its origin; sorting descending must give
        // exactly the reverse order.
        FuzzCheck(std::is_permutation(sorted.begin(), sorted.end(), loaded.begin(), loaded.end()),
                  "sorting keeps the sizes");
        FuzzCheck(reversed == sorted, "sorting descending gives exactly the reverse order");
    }
    // The sizes are handed to a nominal-size table, which must take them without failing whatever
    // they hold. The result is discarded.
    TPipeNominalSizeSet table(10, 50);
    (void)table.AddOnPipeDiameterSetData(set);
    // A set read only in part is not written back.
    if (set.IsReadIncomplete()) {
        return;
    }
    qmk::platform::AnsiTextWriter writer;
    if (user) {
        set.SaveUserPipes_DiameterData_ToText(writer);
    } else {
        set.SaveToText_DiameterData(writer);
    }
    // The written lines are always reread by the user reader at PipeFileVersion and written by the
    // user saver. For a standard set, the standard saver's lines must come through that path
    // unchanged.
    TPipeDiameterSet reread(std::max(set.PipeCount(), 1));
    qmk::platform::AnsiTextReader again(writer.Lines());
    (void)reread.LoadUserPipes_DiameterData_FromText(again, "PVC.qmpiu", PipeFileVersion);
    qmk::platform::AnsiTextWriter rewriter;
    reread.SaveUserPipes_DiameterData_ToText(rewriter);
    FuzzCheck(rewriter.Lines() == writer.Lines(), "pipe lines read back as written");
}

// The first byte chooses which file of the PipeTables folder the rest of the input is: the
// nominal-size file, a further standard material file, a user material file or the user sizes
// of the sound material. The folder is then loaded as the pipe manager and the solver use it.
void FuzzPipeDatabase(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    ReaderEnvironment environment;
    // A folder prepared for this run only, so no file from an earlier input is read.
    const fs::path folder = FreshPipeTablesFolder();
    static constexpr std::array<const char*, 4> names = {"NominalSizes.qmpin", "Fuzz_Material.qmpi",
                                                         "UserMaterialFuzz.qmpi",
                                                         "PVC_Astm_Sch40.qmpiu"};
    // choice % 4 picks which file the input becomes. The last name is the user sizes of the
    // material written two lines below.
    const std::string name = names[choice % names.size()];
    // The nominal-size file is written from the built-in text unless the input takes its place.
    if (name != names[0]) {
        ScratchFolder::WriteBytes(folder / names[0], NominalSizesText);
    }
    // The standard material file is written in every case; the input is written last, so it
    // replaces any file of the same name.
    ScratchFolder::WriteBytes(folder / "PVC_Astm_Sch40.qmpi", MaterialText);
    ScratchFolder::WriteBytes(folder / name, AsText(data, size));

    TPipeNominalSizeSet table(500, 5000);
    // Reads the whole folder as the program would, whatever the input file held.
    table.LoadFromPipeDiameterSetData();
    FuzzCheck(table.PipeCount() >= 0 && table.PipeCount() <= table.MaxPipeCount() &&
                  table.MaterialCount() >= 0 && table.MaterialCount() <= table.MaxMaterialCount(),
              "the counts stay within the capacities");
    // The default sizes must be among the sizes loaded, so their last index cannot pass the count.
    FuzzCheck(table.LastDefaultPipeIndex() <= table.PipeCount(),
              "the nominal sizes are among the sizes");

    // What the solver and the pipe manager ask of it.
    for (int m = 0; m <= table.MaterialCount() + 1; ++m) {
        // Material indices run from 0 to one past the last, so out-of-range indices must still
        // give strings.
        const std::string material = table.GetPipeMaterialNameString(m);
        const std::string schedule = table.GetPipeMaterialScheduleString(m);
        // Inner diameters of zero, realistic, huge and negative values are all passed to the
        // matching and index lookups.
        for (double inner : {0.0, 0.005, 0.05, 0.5, 1e300, -1.0}) {
            double wall = 0;
            double outer = 0;
            double weight = 0;
            std::int32_t nominal = 0;
            std::string metric;
            std::string imperial;
            bool found = false;
            table.GetMatchingDiameterData(material, schedule, inner, wall, outer, weight, nominal,
                                          metric, imperial, found);
            (void)table.getIDPipeNominalSizeSetIndex(inner, material, schedule);
            (void)table.getODPipeNominalSizeSetIndex(inner, material, schedule);
        }
    }
    std::string material;
    std::string schedule;
    std::string filename;
    // A material and schedule lookup by name, with its outputs discarded.
    table.getMaterialAndScheduleString("Carbon", "Sch", material, schedule, filename);
    // Indices from 0 to one past the last size.
    for (int i = 0; i <= table.PipeCount() + 1; ++i) {
        (void)table.getPipeNominalSizeData(i);
    }
    qmk::platform::AnsiTextWriter writer;
    try {
        // Writing may refuse a size whose values cannot be written; that exception is ignored.
        table.SaveToTextPipeNominalSizeData(writer);
    } catch (const EPipeNominalSizeSetClass&) {
        // A size whose values cannot be written.
    }
}

// ---- Calculation file ------------------------------------------------------------------------

std::string CalculationFileBytes(const TCalculation& calculation, const fs::path& file) {
    // Saves to the given path and reads the file back whole in binary mode. Every call with the
    // same path overwrites that file.
    calculation.SaveToFile(file.string());
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first byte chooses the kind of calculation (bits 0-1), by the file's extension as the main
// window does, and whether it is then solved (bit 2); the rest is the calculation file.
void FuzzCalculationFile(const std::uint8_t* data, std::size_t size) {
    std::uint8_t choice = 0;
    if (!TakeChoice(data, size, choice)) {
        return;
    }
    // The low two bits give a calculation kind from 0 to 3, which also picks the file extension.
    const auto kind = static_cast<TEnumCalculations>(choice & 3u);
    ReaderEnvironment environment;
    // A function-local static, so the lambda runs on the first call only. It installs a progress
    // pause that does nothing, so a solve never waits, and the setting stays for the rest of the
    // process.
    static const TCalculationPause noPause = [] {
        TCalculation::SetProgressPause([](std::chrono::milliseconds) {});
        return TCalculationPause();
    }();
    (void)noPause;
    // Two files per kind: one for the input and one for each save. Both carry the kind's
    // extension, as a file the main window opens would.
    const fs::path file =
        Scratch().Path() / (std::string("fuzz") + CalculationFileExtensions[kind]);
    const fs::path saved =
        Scratch().Path() / (std::string("saved") + CalculationFileExtensions[kind]);
    ScratchFolder::WriteBytes(file, AsText(data, size));

    TCalculation calculation(kind);
    // The bytes of a new calculation of this kind, taken before the load. A failed load must leave
    // the calculation saving exactly these bytes.
    const std::string fresh = CalculationFileBytes(calculation, saved);
    bool versionError = false;
    std::string versionMessage;
    // Failure shows in the result; versionError tells a file of a later version from a damaged
    // one.
    const bool loaded = calculation.LoadFromFile(file.string(), versionError, versionMessage);
    if (!loaded) {
        // Either kind of failure must leave the calculation as new. Only the failure message
        // differs.
        FuzzCheck(CalculationFileBytes(calculation, saved) == fresh,
                  versionError ? "a file of a later version changes nothing"
                               : "a calculation file that fails to load leaves a new calculation");
        CheckUtf8(versionMessage, "the version message is UTF-8");
        return;
    }
    // The loaded calculation is saved to the second path. The reread then loads from that path,
    // which the next CalculationFileBytes call overwrites with the reread's own save.
    const std::string bytes = CalculationFileBytes(calculation, saved);
    TCalculation reread(kind);
    FuzzCheck(reread.LoadFromFile(saved.string(), versionError, versionMessage),
              "a saved calculation loads");
    FuzzCheck(CalculationFileBytes(reread, saved) == bytes,
              "a calculation file read once reads back as written");

    // What the main window does with it: show its texts and, when asked, solve it.
    // Reals are taken as stored, so a value may lie beyond what a unit conversion can give;
    // the accessors then pass the conversion error on, and the program's exception dialog
    // reports it.
    try {
        // Converts stored values and may throw; the exception is caught and the run goes on.
        CheckUtf8(calculation.GetGasOptionsString(), "the gas options text is UTF-8");
    } catch (const EQuenmarkException&) {
    }
    // Bit 2 asks for a solve.
    if (choice & 4u) {
        // An empty nominal-size table and fitting set. The solve uses only what the calculation
        // file holds.
        const TPipeNominalSizeSet noSizes(0, 0);
        const TFittingSet noFittings(0);
        bool success = false;
        std::string message;
        try {
            calculation.CalcResults(success, message, noSizes, noFittings, {}, {});
            const TPipe& pipe = calculation.Pipe;
            // A solve that reports success must give finite results and a flow type other than
            // "Too Large". A failed solve is not held to these.
            FuzzCheck(!success || (std::isfinite(calculation.PressureLoss_bar_a) &&
                                   std::isfinite(pipe.TotalPressureLossWithElevationChange_Bar) &&
                                   std::isfinite(pipe.Velocity_ms) && pipe.FlowType != "Too Large"),
                      "a solved calculation has finite results");
            // The message is empty exactly when the solve worked.
            FuzzCheck(success == message.empty(),
                      "a failed solve says why, a solve that worked not");
        } catch (const EQuenmarkException&) {
            // The flow conversion refuses the stored flow; the main window reports it.
        }
        // The results are checked for validity after any solve attempt, even one that threw, and
        // the message this leaves must be UTF-8.
        bool invalid = false;
        calculation.CheckForInvalidPipeResults(invalid, message);
        CheckUtf8(message, "a solver message is UTF-8");
    }
}

// Each target pairs a name, its function and a description. FuzzTargets returns them in this
// order, and FindFuzzTarget searches them by name.
constexpr std::array<FuzzTarget, 23> Targets = {{
    {"stream_primitives", FuzzStreamPrimitives, "the byte, integer, real and string readers"},
    {"file_header", FuzzFileHeader, "a database text file and its header line"},
    {"settings", FuzzSettings, "the configuration file"},
    {"fluid_block", FuzzFluidBlock, "the fluid block"},
    {"fluid_database", FuzzFluidDatabase, "the fluid database files"},
    {"recent_files", FuzzRecentFiles, "the recent-files list's file"},
    {"language", FuzzLanguage, "the language file"},
    {"quadratic_curves", FuzzQuadraticCurves, "the curve block"},
    {"pump_block", FuzzPumpBlock, "the pump block"},
    {"pump_import", FuzzPumpImport, "the pump import file"},
    {"component_block", FuzzComponentBlock, "the component block"},
    {"flow_control_block", FuzzFlowControlBlock, "the flow-control block"},
    {"fitting", FuzzFitting, "the fitting block and the fitting line"},
    {"fitting_set", FuzzFittingSet, "the fitting-set block and the fitting database files"},
    {"pipe_block", FuzzPipeBlock, "the pipe block"},
    {"pipe_diameter_line", FuzzPipeDiameterLine, "a line of a pipe database file"},
    {"pipe_diameter_set", FuzzPipeDiameterSet, "a standard or user pipe file"},
    {"pipe_database", FuzzPipeDatabase, "the PipeTables folder"},
    {"calculation_file", FuzzCalculationFile, "the calculation file"},
    {"data_path", FuzzDataPath, "the data-path file"},
    {"restore_materials", FuzzRestoreMaterials, "the standard pipe files, read and rewritten"},
    {"gas_data", FuzzGasData, "a gas data file"},
    {"file_set_journal", FuzzFileSetJournal, "the journal of a change of several files"},
}};

} // namespace

// A view over the whole table. The table is constexpr and lives for the whole program, so the span
// never dangles.
std::span<const FuzzTarget> FuzzTargets() {
    return Targets;
}

// Linear search with exact name matching. The first match is returned; an unknown name, or an
// empty one that matches nothing, gives nullptr.
const FuzzTarget* FindFuzzTarget(std::string_view Name) {
    for (const FuzzTarget& target : Targets) {
        if (Name == target.Name) {
            return &target;
        }
    }
    return nullptr;
}

// Swapped atomically. The previous handler is returned so a caller can put it back; passing
// nullptr removes the handler.
FuzzFailureHandler SetFuzzFailureHandler(FuzzFailureHandler Handler) {
    return failureHandler.exchange(Handler);
}

// A true condition returns at once. Otherwise the installed handler, if any, gets the message, and
// then the process aborts. A handler that returns cannot keep the run going; only one that does
// not return stops the abort.
void FuzzCheck(bool Condition, const char* What) {
    if (Condition) {
        return;
    }
    if (FuzzFailureHandler handler = failureHandler.load()) {
        handler(What);
    }
    AbortWith(What);
}

} // namespace qmk::fuzz
