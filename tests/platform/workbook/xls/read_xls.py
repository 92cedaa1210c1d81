#!/usr/bin/python3
"""Reads an .xls workbook back for the tests and prints what it holds, one item a line.

Cells, formats, merges, column widths and row heights are read by xlrd, a reader of its own.
The compound file's structure, the page set-up and the pictures, which xlrd does not read, are
read here from the bytes: the structure is checked sector by sector (every chain, every size,
the allocation table and its extension sectors), and olefile must open the file as well.

Usage: read_xls.py FILE [PICTURE_FOLDER]
       read_xls.py --compound FILE (the compound file's structure and streams only)
Lines (tab-separated, rows and columns from 1):
  sheet NAME
  cell ROW COLUMN KIND VALUE FORMAT...
  merge FIRST_ROW FIRST_COLUMN LAST_ROW LAST_COLUMN
  column COLUMN WIDTH / row ROW HEIGHT / default-row HEIGHT
  page PAPER ORIENTATION SCALE FIT_WIDTH FIT_HEIGHT FIT MARGINS... FOOTER
  picture NAME FIRST_COLUMN DX FIRST_ROW DY LAST_COLUMN DX LAST_ROW DY FILE
  property NAME VALUE
  structure FAT_SECTORS DIFAT_SECTORS MINI_SECTORS
  stream NAME SIZE CRC32
The shared string index is checked against the strings. A structural fault is printed as "fault TEXT" and makes the exit status 1.
"""
import os
import struct
import sys
import zlib

import olefile
import xlrd

faults = []


def fault(text):
    faults.append(text)


def esc(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


# ---- The compound file, sector by sector ---------------------------------------------------------

FREE, END, FATSECT, DIFSECT = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFC


def read_compound(data):
    if data[:8] != b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1":
        fault("no compound file signature")
        return {}
    (minor, major, order, shift, mini_shift) = struct.unpack_from("<HHHHH", data, 24)
    if (major, order, shift, mini_shift) != (3, 0xFFFE, 9, 6):
        fault("unexpected header %r" % ((major, order, shift, mini_shift),))
    (n_fat, dir_start, _, cutoff, minifat_start, n_minifat, difat_start, n_difat) = \
        struct.unpack_from("<IIIIIIII", data, 44)
    if cutoff != 4096:
        fault("mini stream cutoff %d" % cutoff)
    if (len(data) - 512) % 512:
        fault("file size %d is not a whole number of sectors" % len(data))
    n_sectors = (len(data) - 512) // 512

    def sector(i):
        if i >= n_sectors:
            fault("sector %d past the end" % i)
            return b"\0" * 512
        return data[512 + 512 * i: 1024 + 512 * i]

    fat_sectors = list(struct.unpack_from("<109I", data, 76))
    difat_sectors = []
    nxt = difat_start
    while nxt != END and len(difat_sectors) <= n_difat:
        difat_sectors.append(nxt)
        entries = struct.unpack_from("<128I", sector(nxt))
        fat_sectors += entries[:127]
        nxt = entries[127]
    if len(difat_sectors) != n_difat:
        fault("%d extension sectors chained, header says %d" % (len(difat_sectors), n_difat))
    listed = [s for s in fat_sectors if s != FREE]
    if len(listed) != n_fat or any(s == FREE for s in fat_sectors[:n_fat]):
        fault("%d allocation table sectors listed, header says %d" % (len(listed), n_fat))
    fat = []
    for s in listed:
        fat += struct.unpack_from("<128I", sector(s))
    if len(fat) < n_sectors:
        fault("allocation table shorter than the file")
    for s in listed:
        if fat[s] != FATSECT:
            fault("allocation table sector %d not marked" % s)
    for s in difat_sectors:
        if fat[s] != DIFSECT:
            fault("extension sector %d not marked" % s)
    for s in range(n_sectors, len(fat)):
        if fat[s] != FREE:
            fault("entry %d past the file is in use" % s)

    used = {}

    def chain(start, owner):
        out = []
        s = start
        while s != END:
            if s >= n_sectors or s in used:
                fault("chain of %s broken at sector %d" % (owner, s))
                break
            used[s] = owner
            out.append(s)
            s = fat[s]
        return out

    def read_chain(start, size, owner):
        sectors = chain(start, owner)
        if len(sectors) != (size + 511) // 512:
            fault("%s has %d sectors for %d bytes" % (owner, len(sectors), size))
        return b"".join(sector(s) for s in sectors)[:size]

    directory = b"".join(sector(s) for s in chain(dir_start, "directory"))
    entries = []
    for off in range(0, len(directory), 128):
        e = directory[off: off + 128]
        name_len, kind, colour, left, right, child = struct.unpack_from("<HBBIII", e, 64)
        start, size = struct.unpack_from("<IQ", e, 116)
        name = e[: max(0, name_len - 2)].decode("utf-16-le")
        entries.append((name, kind, colour, left, right, child, start, size))
    root = entries[0]
    if root[1] != 5:
        fault("first directory entry is not the root")
    ministream = read_chain(root[6], root[7], "mini stream") if root[7] else b""
    minifat = []
    if n_minifat:
        minifat_bytes = b"".join(sector(s) for s in chain(minifat_start, "mini table"))
        if len(minifat_bytes) != 512 * n_minifat:
            fault("mini allocation table has the wrong length")
        minifat = list(struct.unpack("<%dI" % (len(minifat_bytes) // 4), minifat_bytes))
    mini_used = set()
    print("structure\t%d\t%d\t%d" % (n_fat, n_difat, len(ministream) // 64))

    # The root's children: a binary tree ordered by name length, then upper-case name.
    def key(i):
        return (len(entries[i][0]), entries[i][0].upper())

    streams = {}

    def walk(i, low, high, depth):
        if i == FREE:
            return 0
        if i >= len(entries) or i in streams:
            fault("directory tree broken at %d" % i)
            return 0
        name, kind, colour, left, right, child, start, size = entries[i]
        if (low is not None and key(i) <= key(low)) or (high is not None and key(i) >= key(high)):
            fault("directory entry %r out of order" % name)
        if colour == 0 and any(c != FREE and entries[c][2] == 0 for c in (left, right)):
            fault("red entry %r has a red child" % name)
        if size >= 4096:
            streams[i] = read_chain(start, size, name)
        elif size:
            out = b""
            s = start
            while s != END:
                if s >= len(minifat) or s in mini_used:
                    fault("mini chain of %r broken at %d" % (name, s))
                    break
                mini_used.add(s)
                out += ministream[64 * s: 64 * s + 64]
                s = minifat[s]
            if len(out) != (size + 63) // 64 * 64:
                fault("%r has %d mini sectors for %d bytes" % (name, len(out) // 64, size))
            streams[i] = out[:size]
        else:
            streams[i] = b""
        black = 1 if colour == 1 else 0
        a = walk(left, low, i, depth + 1)
        b = walk(right, i, high, depth + 1)
        if a != b:
            fault("black heights differ below %r" % name)
        return a + black

    walk(root[5], None, None, 0)
    out = {}
    for i, content in streams.items():
        print("stream\t%s\t%d\t%08X" % (esc(entries[i][0]), len(content), zlib.crc32(content)))
        out[entries[i][0]] = content
    for s in range(n_sectors):
        if s not in used and fat[s] not in (FREE, FATSECT, DIFSECT):
            fault("sector %d is chained but belongs to no stream" % s)
    return out


# ---- Records xlrd does not read ----------------------------------------------------------------

def records(stream, start, with_positions=False):
    pos = start
    while pos + 4 <= len(stream):
        rid, length = struct.unpack_from("<HH", stream, pos)
        data = stream[pos + 4: pos + 4 + length]
        yield (rid, data, pos) if with_positions else (rid, data)
        pos += 4 + length
        if rid == 0x000A:
            return


def check_string_index(workbook):
    """The index of the shared strings: every eighth (or more) string's stream position and its
    place in its record, where the string's header starts."""
    starts = []  # (stream position, offset in its record) of each string
    index = None
    in_sst = False
    for rid, data, pos in records(workbook, 0, True):
        if rid == 0x00FC:
            in_sst, unique = True, struct.unpack_from("<I", data, 4)[0]
            cursor, remaining, char_size = 8, 0, 1
        elif rid == 0x003C and in_sst:
            cursor = 0
            if remaining:
                char_size = 2 if data[0] & 1 else 1
                cursor = 1
        elif rid == 0x00FF:
            index = data
            in_sst = False
            continue
        else:
            in_sst = False
            continue
        while cursor < len(data):
            if remaining:
                take = min(remaining, (len(data) - cursor) // char_size)
                if take == 0:
                    fault("a character splits between string records")
                    break
                cursor += take * char_size
                remaining -= take
                continue
            if cursor + 3 > len(data):
                fault("a string header splits between string records")
                break
            starts.append((pos + 4 + cursor, 4 + cursor))
            remaining = struct.unpack_from("<H", data, cursor)[0]
            flags = data[cursor + 2]
            if flags & 0x0C:
                fault("a shared string has rich text or phonetic runs")
            char_size = 2 if flags & 1 else 1
            cursor += 3
    if index is None:
        fault("no shared string index")
        return
    if len(starts) != unique:
        fault("%d shared strings read, %d declared" % (len(starts), unique))
    per_bucket = struct.unpack_from("<H", index, 0)[0]
    buckets = [struct.unpack_from("<IH", index, 2 + 8 * n) for n in range((len(index) - 2) // 8)]
    expected = starts[::per_bucket] if per_bucket else []
    if per_bucket < 8 or buckets != expected:
        fault("the shared string index does not point at its strings")


def unicode_string(data, pos, count_size):
    count = data[pos] if count_size == 1 else struct.unpack_from("<H", data, pos)[0]
    flags = data[pos + count_size]
    pos += count_size + 1
    if flags & 1:
        return data[pos: pos + 2 * count].decode("utf-16-le")
    return data[pos: pos + count].decode("latin-1")


def escher(data, pos, end, found):
    """Walks drawing records, collecting pictures, shapes' names and anchors."""
    while pos + 8 <= end:
        ver_inst, kind, length = struct.unpack_from("<HHI", data, pos)
        body = pos + 8
        if ver_inst & 0xF == 0xF:
            escher(data, body, min(end, body + length), found)
        elif kind == 0xF007:  # a picture store entry
            blip = body + 36
            bver, bkind, blen = struct.unpack_from("<HHI", data, blip)
            if bkind != 0xF01E:
                fault("picture of type %x is not a PNG" % bkind)
            found["blips"].append(data[blip + 8 + 17: blip + 8 + blen])
        elif kind == 0xF00B and found.get("shape") is not None:
            count = ver_inst >> 4
            complex_pos = body + 6 * count
            for n in range(count):
                pid, value = struct.unpack_from("<HI", data, body + 6 * n)
                if pid & 0x8000:
                    text = data[complex_pos: complex_pos + value]
                    complex_pos += value
                    if pid & 0x3FFF == 0x0380:
                        found["shape"]["name"] = text.decode("utf-16-le").rstrip("\0")
                elif pid & 0x3FFF == 0x0104:
                    found["shape"]["blip"] = value
        elif kind == 0xF00A:
            spid, flags = struct.unpack_from("<II", data, body)
            found["shape"] = {} if ver_inst >> 4 == 75 else None
        elif kind == 0xF010 and found.get("shape") is not None:
            found["shape"]["anchor"] = struct.unpack_from("<H8H", data, body)
            found["shapes"].append(found["shape"])
        pos = body + length


def read_sheet_records(workbook, folder, base):
    drawing_group = b""
    sheet_at = None
    group_open = False
    for rid, data in records(workbook, 0):
        if rid == 0x0085:
            sheet_at = struct.unpack_from("<I", data, 0)[0]
        if rid == 0x00EB:
            drawing_group += data
            group_open = True
        elif rid == 0x003C and group_open:
            drawing_group += data
        else:
            group_open = False
    page = {"header": "", "footer": ""}
    drawing = b""
    for rid, data in records(workbook, sheet_at):
        if rid in (0x0026, 0x0027, 0x0028, 0x0029):
            page[rid] = struct.unpack("<d", data)[0]
        elif rid == 0x0014 and data:
            page["header"] = unicode_string(data, 0, 2)
        elif rid == 0x0015 and data:
            page["footer"] = unicode_string(data, 0, 2)
        elif rid == 0x00A1:
            page["setup"] = struct.unpack_from("<6H2H2dH", data)
        elif rid == 0x0081:
            page["wsbool"] = struct.unpack("<H", data)[0]
        elif rid == 0x00EC:
            drawing += data
    paper, scale, _, fit_w, fit_h, flags, _, _, header, footer, _ = page["setup"]
    print("page\t%d\t%s\t%d\t%d\t%d\t%d\t%.6g\t%.6g\t%.6g\t%.6g\t%.6g\t%.6g\t%s" % (
        paper, "portrait" if flags & 2 else "landscape", scale, fit_w, fit_h,
        1 if page["wsbool"] & 0x100 else 0, page[0x26], page[0x27], page[0x28], page[0x29],
        header, footer, esc(page["footer"])))
    found = {"blips": [], "shapes": []}
    escher(drawing_group, 0, len(drawing_group), found)
    escher(drawing, 0, len(drawing), found)
    for n, shape in enumerate(found["shapes"]):
        path = os.path.join(folder, "%s.picture%d.png" % (base, n + 1))
        with open(path, "wb") as f:
            f.write(found["blips"][shape["blip"] - 1])
        a = shape["anchor"]
        print("picture\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s" % (
            esc(shape.get("name", "")), a[1] + 1, a[2], a[3] + 1, a[4], a[5] + 1, a[6],
            a[7] + 1, a[8], path))


# ---- Cells and formats, by xlrd ----------------------------------------------------------------

def colour(book, index):
    rgb = book.colour_map.get(index)
    return "auto" if rgb is None else "%02X%02X%02X" % rgb


def format_text(book, xf):
    font = book.font_list[xf.font_index]
    b = xf.border
    fill = "none" if xf.background.fill_pattern == 0 else colour(
        book, xf.background.pattern_colour_index)

    def side(style, index):
        return "none" if style == 0 else "%d/%s" % (style, colour(book, index))

    a = xf.alignment
    return "\t".join([
        font.name, str(font.height), str(int(font.weight >= 700)), str(int(font.italic)),
        colour(book, font.colour_index), fill,
        side(b.top_line_style, b.top_colour_index), side(b.bottom_line_style, b.bottom_colour_index),
        side(b.left_line_style, b.left_colour_index), side(b.right_line_style, b.right_colour_index),
        str(a.hor_align), str(a.vert_align), str(a.text_wrapped), str(a.indent_level),
        esc(book.format_map[xf.format_key].format_str)])


def main():
    if sys.argv[1] == "--compound":
        with open(sys.argv[2], "rb") as f:
            read_compound(f.read())
        olefile.OleFileIO(sys.argv[2], raise_defects=olefile.DEFECT_INCORRECT).close()
        for text in faults:
            print("fault\t%s" % text)
        return 1 if faults else 0
    path = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(path)
    with open(path, "rb") as f:
        data = f.read()
    streams = read_compound(data)
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    meta = ole.get_metadata()
    for name in ("title", "subject", "author", "keywords", "company"):
        value = getattr(meta, name)
        if value:
            print("property\t%s\t%s" % (name, esc(value.decode(
                "cp1252" if meta.codepage == 1252 else "utf-8"))))
    if ole.openstream("Workbook").read() != streams.get("Workbook"):
        fault("olefile reads another workbook stream")
    ole.close()

    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    print("sheet\t%s" % esc(sheet.name))
    kinds = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank"}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            value = "%.17g" % cell.value if cell.ctype == xlrd.XL_CELL_NUMBER else \
                esc(cell.value) if cell.ctype == xlrd.XL_CELL_TEXT else ""
            print("cell\t%d\t%d\t%s\t%s\t%s" % (r + 1, c + 1, kinds.get(cell.ctype, "other"), value,
                                                format_text(book, book.xf_list[cell.xf_index])))
    for r1, r2, c1, c2 in sheet.merged_cells:
        print("merge\t%d\t%d\t%d\t%d" % (r1 + 1, c1 + 1, r2, c2))
    for c, info in sorted(sheet.colinfo_map.items()):
        print("column\t%d\t%d" % (c + 1, info.width))
    for r, info in sorted(sheet.rowinfo_map.items()):
        print("row\t%d\t%d" % (r + 1, info.height))
    print("default-row\t%d" % sheet.default_row_height)
    read_sheet_records(streams["Workbook"], folder, os.path.basename(path))
    check_string_index(streams["Workbook"])
    for text in faults:
        print("fault\t%s" % text)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
