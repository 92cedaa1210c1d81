#include "platform/workbook/qmkCompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "platform/workbook/qmkByteWriter.h"
#include "platform/workbook/qmkWorkbookError.h"

namespace qmk::platform {

namespace {

constexpr std::size_t SectorSize = 512;
constexpr std::size_t MiniSectorSize = 64;
constexpr std::size_t MiniStreamCutoff = 4096;
constexpr std::size_t EntrySize = 128;
constexpr std::size_t HeaderFatEntries = 109;
constexpr std::size_t EntriesPerSector = SectorSize / 4;

constexpr std::uint32_t FreeSector = 0xFFFFFFFFu;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFEu;
constexpr std::uint32_t FatSector = 0xFFFFFFFDu;
constexpr std::uint32_t DifatSector = 0xFFFFFFFCu;
constexpr std::uint32_t NoStream = 0xFFFFFFFFu;

enum EntryType : unsigned { Empty = 0, Stream = 2, Root = 5 };
enum NodeColour : unsigned { Red = 0, Black = 1 };

std::size_t Sectors(std::size_t bytes, std::size_t size) {
    return (bytes + size - 1) / size;
}

char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// The order of the directory's tree: shorter names first, then by upper-case characters.
bool NameBefore(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return Upper(a[i]) < Upper(b[i]);
        }
    }
    return false;
}

struct Entry {
    std::u16string Name;
    EntryType Type = Empty;
    NodeColour Colour = Black;
    std::uint32_t Left = NoStream;
    std::uint32_t Right = NoStream;
    std::uint32_t Child = NoStream;
    std::uint32_t Start = EndOfChain;
    std::uint64_t Size = 0;
};

// A balanced red-black tree of the sorted entries [first, last): every node black except the
// deepest level of a tree that is not full, so each path holds the same number of black nodes.
std::uint32_t BuildTree(std::vector<Entry>& entries, const std::vector<std::uint32_t>& sorted,
                        std::size_t first, std::size_t last, int depth, int redDepth) {
    if (first >= last) {
        return NoStream;
    }
    const std::size_t middle = first + (last - first) / 2;
    Entry& node = entries[sorted[middle]];
    node.Colour = depth == redDepth ? Red : Black;
    const std::uint32_t left = BuildTree(entries, sorted, first, middle, depth + 1, redDepth);
    const std::uint32_t right = BuildTree(entries, sorted, middle + 1, last, depth + 1, redDepth);
    entries[sorted[middle]].Left = left;
    entries[sorted[middle]].Right = right;
    return sorted[middle];
}

void WriteEntry(ByteWriter& out, const Entry& entry) {
    for (const char16_t c : entry.Name) {
        out.U16(c);
    }
    out.Zeros(64 - 2 * entry.Name.size());
    out.U16(entry.Name.empty() ? 0 : static_cast<unsigned>(2 * entry.Name.size() + 2));
    out.U8(entry.Type);
    out.U8(entry.Type == Empty ? Red : entry.Colour);
    out.U32(entry.Left);
    out.U32(entry.Right);
    out.U32(entry.Child);
    out.Zeros(16 + 4 + 8 + 8); // class id, state bits, creation and modification times
    out.U32(entry.Type == Empty ? 0 : entry.Start);
    out.U64(entry.Size);
}

// Chains `count` sectors from `first` in the allocation table.
void Chain(std::vector<std::uint32_t>& table, std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        table[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : EndOfChain;
    }
}

} // namespace

std::string BuildCompoundFile(const std::vector<CompoundStream>& streams) {
    std::vector<Entry> entries(1);
    entries[0].Name = u"Root Entry";
    entries[0].Type = Root;
    for (const CompoundStream& stream : streams) {
        if (stream.Name.empty() || stream.Name.size() > 31) {
            throw EWorkbookError("A compound file stream name must have 1 to 31 characters");
        }
        Entry entry;
        entry.Name = stream.Name;
        entry.Type = Stream;
        entry.Size = stream.Bytes.size();
        entries.push_back(std::move(entry));
    }

    // Sectors: the large streams, the mini stream, the mini allocation table, the directory,
    // then the allocation table and its extension sectors.
    std::size_t sector = 0;
    std::vector<std::size_t> streamSectors(streams.size());
    std::size_t miniSectors = 0;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::size_t size = streams[i].Bytes.size();
        if (size >= MiniStreamCutoff) {
            entries[i + 1].Start = static_cast<std::uint32_t>(sector);
            streamSectors[i] = Sectors(size, SectorSize);
            sector += streamSectors[i];
        } else if (size > 0) {
            entries[i + 1].Start = static_cast<std::uint32_t>(miniSectors);
            streamSectors[i] = Sectors(size, MiniSectorSize);
            miniSectors += streamSectors[i];
        }
    }
    const std::size_t miniStreamStart = sector;
    const std::size_t miniStreamSectors = Sectors(miniSectors * MiniSectorSize, SectorSize);
    sector += miniStreamSectors;
    const std::size_t miniFatStart = sector;
    const std::size_t miniFatSectors = Sectors(miniSectors * 4, SectorSize);
    sector += miniFatSectors;
    const std::size_t directoryStart = sector;
    const std::size_t directorySectors = Sectors(entries.size() * EntrySize, SectorSize);
    sector += directorySectors;

    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;
    for (;;) {
        const std::size_t needed = Sectors(sector + fatSectors + difatSectors, EntriesPerSector);
        const std::size_t extension = needed > HeaderFatEntries
                                          ? Sectors(needed - HeaderFatEntries, EntriesPerSector - 1)
                                          : 0;
        if (needed == fatSectors && extension == difatSectors) {
            break;
        }
        fatSectors = needed;
        difatSectors = extension;
    }
    const std::size_t fatStart = sector;
    const std::size_t difatStart = fatStart + fatSectors;
    const std::size_t totalSectors = difatStart + difatSectors;

    std::vector<std::uint32_t> fat(fatSectors * EntriesPerSector, FreeSector);
    std::vector<std::uint32_t> miniFat(miniFatSectors * EntriesPerSector, FreeSector);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (streamSectors[i] == 0) {
            continue;
        }
        Chain(streams[i].Bytes.size() >= MiniStreamCutoff ? fat : miniFat, entries[i + 1].Start,
              streamSectors[i]);
    }
    Chain(fat, miniStreamStart, miniStreamSectors);
    Chain(fat, miniFatStart, miniFatSectors);
    Chain(fat, directoryStart, directorySectors);
    std::fill_n(fat.begin() + static_cast<std::ptrdiff_t>(fatStart), fatSectors, FatSector);
    std::fill_n(fat.begin() + static_cast<std::ptrdiff_t>(difatStart), difatSectors, DifatSector);

    entries[0].Start =
        miniStreamSectors > 0 ? static_cast<std::uint32_t>(miniStreamStart) : EndOfChain;
    entries[0].Size = miniSectors * MiniSectorSize;
    std::vector<std::uint32_t> sorted(streams.size());
    std::iota(sorted.begin(), sorted.end(), 1u);
    std::sort(sorted.begin(), sorted.end(), [&entries](std::uint32_t a, std::uint32_t b) {
        return NameBefore(entries[a].Name, entries[b].Name);
    });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        if (!NameBefore(entries[sorted[i - 1]].Name, entries[sorted[i]].Name)) {
            throw EWorkbookError("A compound file cannot hold two streams of the same name");
        }
    }
    int depth = 0; // of the deepest level of the balanced tree
    while ((std::size_t{2} << depth) - 1 < sorted.size()) {
        ++depth;
    }
    const bool full = (std::size_t{2} << depth) - 1 == sorted.size();
    entries[0].Child = BuildTree(entries, sorted, 0, sorted.size(), 0, full ? -1 : depth);

    ByteWriter out;
    out.Bytes().reserve((totalSectors + 1) * SectorSize);
    out.Append(std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    out.Zeros(16);
    out.U16(0x003E); // minor version
    out.U16(0x0003); // major version: 512-byte sectors
    out.U16(0xFFFE); // little-endian
    out.U16(9);      // sector size 2^9
    out.U16(6);      // mini sector size 2^6
    out.Zeros(6);
    out.U32(0); // directory sectors: not counted in version 3
    out.U32(static_cast<std::uint32_t>(fatSectors));
    out.U32(static_cast<std::uint32_t>(directoryStart));
    out.U32(0); // transactions: none
    out.U32(MiniStreamCutoff);
    out.U32(miniFatSectors > 0 ? static_cast<std::uint32_t>(miniFatStart) : EndOfChain);
    out.U32(static_cast<std::uint32_t>(miniFatSectors));
    out.U32(difatSectors > 0 ? static_cast<std::uint32_t>(difatStart) : EndOfChain);
    out.U32(static_cast<std::uint32_t>(difatSectors));
    for (std::size_t i = 0; i < HeaderFatEntries; ++i) {
        out.U32(i < fatSectors ? static_cast<std::uint32_t>(fatStart + i) : FreeSector);
    }

    const auto padSector = [&out] {
        out.Zeros((SectorSize - out.Size() % SectorSize) % SectorSize);
    };
    for (const CompoundStream& stream : streams) {
        if (stream.Bytes.size() >= MiniStreamCutoff) {
            out.Append(stream.Bytes);
            padSector();
        }
    }
    for (const CompoundStream& stream : streams) {
        if (!stream.Bytes.empty() && stream.Bytes.size() < MiniStreamCutoff) {
            out.Append(stream.Bytes);
            out.Zeros((MiniSectorSize - stream.Bytes.size() % MiniSectorSize) % MiniSectorSize);
        }
    }
    padSector();
    for (const std::uint32_t next : miniFat) {
        out.U32(next);
    }
    entries.resize(directorySectors * SectorSize / EntrySize); // unused entries stay empty
    for (const Entry& entry : entries) {
        WriteEntry(out, entry);
    }
    for (const std::uint32_t next : fat) {
        out.U32(next);
    }
    // Extension sectors: 127 allocation table sectors each and the next extension sector.
    for (std::size_t d = 0; d < difatSectors; ++d) {
        for (std::size_t i = 0; i < EntriesPerSector - 1; ++i) {
            const std::size_t index = HeaderFatEntries + d * (EntriesPerSector - 1) + i;
            out.U32(index < fatSectors ? static_cast<std::uint32_t>(fatStart + index) : FreeSector);
        }
        out.U32(d + 1 < difatSectors ? static_cast<std::uint32_t>(difatStart + d + 1) : EndOfChain);
    }
    return std::move(out.Bytes());
}

} // namespace qmk::platform
