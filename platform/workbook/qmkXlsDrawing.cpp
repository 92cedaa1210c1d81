#include "platform/workbook/qmkXlsDrawing.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/qmkUnicode.h"
#include "platform/workbook/qmkByteWriter.h"

namespace qmk::platform {

namespace {

// Record types of the drawing format.
enum : unsigned {
    DggContainer = 0xF000,
    BStoreContainer = 0xF001,
    DgContainer = 0xF002,
    SpgrContainer = 0xF003,
    SpContainer = 0xF004,
    FDGGBlock = 0xF006,
    FBSE = 0xF007,
    FDG = 0xF008,
    FSPGR = 0xF009,
    FSP = 0xF00A,
    FOPT = 0xF00B,
    ClientAnchor = 0xF010,
    ClientData = 0xF011,
    BlipPng = 0xF01E,
    SplitMenuColors = 0xF11E,
};

constexpr unsigned ContainerVersion = 0xF;
constexpr unsigned BlipTypePng = 6;
constexpr unsigned BlipPngInstance = 0x6E0; // a PNG with one identifier
constexpr unsigned ShapePictureFrame = 75;
constexpr std::uint32_t FirstShapeId = 1024; // the group shape of drawing 1
constexpr std::size_t UidSize = 16;
constexpr int XlsMaxRows = 65536;
constexpr int XlsMaxColumns = 256;

void Header(ByteWriter& out, unsigned version, unsigned instance, unsigned type,
            std::size_t length) {
    out.U16(version | (instance << 4));
    out.U16(type);
    out.U32(static_cast<std::uint32_t>(length));
}

// A record made of a header and its body.
std::string Atom(unsigned version, unsigned instance, unsigned type, const std::string& body) {
    ByteWriter out;
    Header(out, version, instance, type, body.size());
    out.Append(body);
    return std::move(out.Bytes());
}

// A 128-bit identifier of an image's bytes (two FNV-1a hashes with different seeds).
std::string Uid(const std::vector<unsigned char>& png) {
    ByteWriter out;
    for (const std::uint64_t seed : {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull}) {
        std::uint64_t hash = seed;
        for (const unsigned char byte : png) {
            hash = (hash ^ byte) * 0x100000001B3ull;
        }
        out.U64(hash);
    }
    return std::move(out.Bytes());
}

std::string Utf16Z(const std::string& text) {
    ByteWriter out;
    for (const char16_t c : Utf8ToUtf16(text)) {
        out.U16(c);
    }
    out.U16(0);
    return std::move(out.Bytes());
}

struct Blip {
    const std::vector<unsigned char>* Png = nullptr;
    std::uint32_t References = 0;
};

std::string BlipStore(const std::vector<Blip>& blips) {
    std::string store;
    for (const Blip& blip : blips) {
        const std::string uid = Uid(*blip.Png);
        ByteWriter picture;
        Header(picture, 0, BlipPngInstance, BlipPng, UidSize + 1 + blip.Png->size());
        picture.Append(uid);
        picture.U8(0xFF); // tag
        picture.Append(
            std::string_view(reinterpret_cast<const char*>(blip.Png->data()), blip.Png->size()));
        ByteWriter entry;
        entry.U8(BlipTypePng);
        entry.U8(BlipTypePng);
        entry.Append(uid);
        entry.U16(0xFF); // tag
        entry.U32(static_cast<std::uint32_t>(picture.Size()));
        entry.U32(blip.References);
        entry.U32(0);   // offset in a delay stream: none, the picture follows
        entry.Zeros(4); // unused, name length 0, unused
        entry.Append(picture.Bytes());
        store += Atom(2, BlipTypePng, FBSE, entry.Bytes());
    }
    return Atom(ContainerVersion, static_cast<unsigned>(blips.size()), BStoreContainer, store);
}

std::string GroupRecord(const std::vector<Blip>& blips, std::uint32_t shapes) {
    ByteWriter dgg;
    dgg.U32(FirstShapeId + shapes + 1); // the largest shape identifier in use, and one
    dgg.U32(2);                         // one identifier cluster, and one
    dgg.U32(shapes + 1);                // shapes saved, with the group shape
    dgg.U32(1);                         // drawings saved
    dgg.U32(1);                         // cluster: drawing 1
    dgg.U32(shapes + 1);                // identifiers it uses

    ByteWriter defaults; // text fits its shape, white fill, black line
    for (const auto& [id, value] :
         {std::pair{0x00BFu, 0x00080008u}, std::pair{0x0181u, 0x08000041u},
          std::pair{0x01C0u, 0x08000040u}}) {
        defaults.U16(id);
        defaults.U32(value);
    }
    ByteWriter menuColours;
    for (const std::uint32_t colour : {0x0800000Du, 0x0800000Cu, 0x08000017u, 0x100000F7u}) {
        menuColours.U32(colour);
    }
    const std::string body = Atom(0, 0, FDGGBlock, dgg.Bytes()) + BlipStore(blips) +
                             Atom(3, 3, FOPT, defaults.Bytes()) +
                             Atom(0, 4, SplitMenuColors, menuColours.Bytes());
    return Atom(ContainerVersion, 0, DggContainer, body);
}

// A corner of an anchor: a column, its offset (0 to 1023), a row and its offset (0 to 255). An
// offset at the far edge of a cell (1024 or 256 in the model) is the near edge of the next one.
void AnchorCorner(ByteWriter& out, int column, int columnOffset, int row, int rowOffset) {
    if (columnOffset >= 1024 && column < XlsMaxColumns) {
        ++column;
        columnOffset = 0;
    }
    if (rowOffset >= 256 && row < XlsMaxRows) {
        ++row;
        rowOffset = 0;
    }
    out.U16(static_cast<unsigned>(column - 1));
    out.U16(static_cast<unsigned>(std::min(columnOffset, 1023)));
    out.U16(static_cast<unsigned>(row - 1));
    out.U16(static_cast<unsigned>(std::min(rowOffset, 255)));
}

// The shape container of one picture: its identifier, picture, names and cell anchor.
std::string PictureShape(const SheetImage& image, std::uint32_t shapeId, std::uint32_t blip) {
    ByteWriter shape;
    shape.U32(shapeId);
    shape.U32(0x0A00); // has an anchor, has a shape type

    const std::string name = Utf16Z(image.Name);
    ByteWriter options;
    options.U16(0x4104); // the picture, by its place in the store
    options.U32(blip);
    options.U16(0xC380); // the shape's name (complex: its text follows the table)
    options.U32(static_cast<std::uint32_t>(name.size()));
    options.U16(0xC381); // its alternative text
    options.U32(static_cast<std::uint32_t>(name.size()));
    options.Append(name);
    options.Append(name);

    const ImageAnchor& a = image.Anchor;
    ByteWriter anchor;
    anchor.U16(2); // moves with its cells, keeps its size
    AnchorCorner(anchor, a.FirstColumn, a.FirstColumnOffset, a.FirstRow, a.FirstRowOffset);
    AnchorCorner(anchor, a.LastColumn, a.LastColumnOffset, a.LastRow, a.LastRowOffset);

    const std::string body = Atom(2, ShapePictureFrame, FSP, shape.Bytes()) +
                             Atom(3, 3, FOPT, options.Bytes()) +
                             Atom(0, 0, ClientAnchor, anchor.Bytes()) + Atom(0, 0, ClientData, {});
    return Atom(ContainerVersion, 0, SpContainer, body);
}

std::string PictureObject(std::uint32_t objectId) {
    ByteWriter out;
    out.U16(0x15); // common object data
    out.U16(0x12);
    out.U16(8); // a picture
    out.U16(objectId);
    out.U16(0x6011); // locked, printed, automatic fill and line
    out.Zeros(12);
    out.U16(0x07); // clipboard format
    out.U16(2);
    out.U16(0xFFFF);
    out.U16(0x08); // picture options
    out.U16(2);
    out.U16(0x0001);
    out.U32(0); // end
    return std::move(out.Bytes());
}

} // namespace

XlsDrawing BuildXlsDrawing(const Sheet& sheet) {
    XlsDrawing drawing;
    const auto& images = sheet.Images();
    if (images.empty()) {
        return drawing;
    }
    std::vector<Blip> blips;
    std::map<const std::vector<unsigned char>*, std::uint32_t> blipOf; // 1-based store places
    for (const SheetImage& image : images) {
        const auto same = std::find_if(blips.begin(), blips.end(),
                                       [&image](const Blip& b) { return *b.Png == image.Png; });
        if (same == blips.end()) {
            blips.push_back({&image.Png, 1});
            blipOf[&image.Png] = static_cast<std::uint32_t>(blips.size());
        } else {
            ++same->References;
            blipOf[&image.Png] = static_cast<std::uint32_t>(same - blips.begin()) + 1;
        }
    }
    const auto count = static_cast<std::uint32_t>(images.size());
    drawing.Group = GroupRecord(blips, count);

    std::vector<std::string> shapes;
    std::size_t shapeBytes = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        shapes.push_back(PictureShape(images[i], FirstShapeId + 1 + i, blipOf[&images[i].Png]));
        shapeBytes += shapes.back().size();
        drawing.Objects.push_back(PictureObject(i + 1));
    }
    ByteWriter group;
    group.U32(FirstShapeId);
    group.U32(0x0005); // a group, the sheet's top shape
    const std::string groupShape =
        Atom(ContainerVersion, 0, SpContainer,
             Atom(1, 0, FSPGR, std::string(16, '\0')) + Atom(2, 0, FSP, group.Bytes()));

    // The containers' lengths count every shape, also those in the later drawing records.
    ByteWriter opening;
    const std::size_t shapesLength = groupShape.size() + shapeBytes;
    Header(opening, ContainerVersion, 0, DgContainer, 16 + 8 + shapesLength);
    ByteWriter dg;
    dg.U32(count + 1);            // shapes, with the group shape
    dg.U32(FirstShapeId + count); // the last shape identifier
    opening.Append(Atom(0, 1, FDG, dg.Bytes()));
    Header(opening, ContainerVersion, 0, SpgrContainer, shapesLength);
    opening.Append(groupShape);
    shapes.front() = opening.Bytes() + shapes.front();
    drawing.Shapes = std::move(shapes);
    return drawing;
}

} // namespace qmk::platform
