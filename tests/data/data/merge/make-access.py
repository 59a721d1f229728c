#!/usr/bin/python3
# Writes the Access databases of the merge-source and data-manager tests, no
# Access writer being packaged for Debian: a Jet 4 file (dates.mdb) and an
# ACE one (inventaire.accdb), each with its catalogue and one table, every
# page written by hand. Run from this folder; the outputs are committed.
#
# Pages: 0 the header, 1 the catalogue's page maps, 2 the catalogue's
# definition, 3 its records, 4 the table's definition, 5 its page maps,
# 6 its records. Every table's page map is row 0 of a page of its own.
import datetime
import struct

PAGE = 4096
LONG, INT, MONEY, DOUBLE, DATE, TEXT, OLE, MEMO = 0x04, 0x03, 0x05, 0x07, 0x08, 0x0A, 0x0B, 0x0C
FIXED = {LONG: 4, INT: 2, MONEY: 8, DOUBLE: 8, DATE: 8}


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    out, i, j = bytearray(), 0, 0
    for b in data:
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) & 255])
    return bytes(out)


def serial(value):
    """An automation date: days since 30 December 1899, the time as a fraction."""
    if isinstance(value, datetime.datetime):
        delta = value - datetime.datetime(1899, 12, 30)
        return delta.days + delta.seconds / 86400
    return float((value - datetime.date(1899, 12, 30)).days)


def header(version, created):
    page = bytearray(PAGE)
    page[0:4] = b"\x00\x01\x00\x00"
    page[4:20] = b"Standard ACE DB\0" if version >= 2 else b"Standard Jet DB\0"
    struct.pack_into("<I", page, 0x14, version)
    struct.pack_into("<H", page, 0x3C, 1252)  # the text's code page
    struct.pack_into("<I", page, 0x3E, 0)  # pages not encoded
    # No password: the creation date's day number laid over the 40 bytes.
    days = struct.pack("<i", int(created))
    for i in range(40):
        page[0x42 + i] = days[i % 4]
    struct.pack_into("<H", page, 0x6E, 0x409)
    struct.pack_into("<d", page, 0x72, created)
    page[0x18:0x18 + 128] = rc4(struct.pack("<I", 0x6B39DAC7), bytes(page[0x18:0x18 + 128]))
    return page


def rows_page(kind, owner, rows):
    """A page of rows, laid from its end down: a data page or a page of maps."""
    page = bytearray(PAGE)
    page[0], page[1] = kind, 1
    struct.pack_into("<I", page, 4, owner)
    struct.pack_into("<H", page, 12, len(rows))
    end = PAGE
    for i, row in enumerate(rows):
        end -= len(row)
        assert end > 14 + 2 * len(rows), "rows overflow the page"
        page[end:end + len(row)] = row
        struct.pack_into("<H", page, 14 + 2 * i, end)
    struct.pack_into("<H", page, 2, end - (14 + 2 * len(rows)))
    return page


def usage_map(pages):
    bitmap = bytearray(64)
    for p in pages:
        bitmap[p // 8] |= 1 << (p % 8)
    return b"\x00" + struct.pack("<I", 0) + bytes(bitmap)


def text_bytes(value):
    """Text as Access stores it: compressed (one byte a character) when it can be."""
    if all(0 < ord(c) < 256 for c in value):
        return b"\xff\xfe" + value.encode("latin-1")
    return value.encode("utf-16-le")


def long_value(data):
    """A memo or OLE value held in its row: its length flagged, no page."""
    return struct.pack("<III", 0x80000000 | len(data), 0, 0) + data


def definition(system, columns, rows, maps_page):
    fixed_at, var_index = 0, 0
    entries, names = bytearray(), bytearray()
    for number, (name, kind) in enumerate(columns):
        fixed = kind in FIXED
        entry = bytearray(25)
        entry[0] = kind
        struct.pack_into("<H", entry, 5, number)
        struct.pack_into("<H", entry, 7, 0 if fixed else var_index)
        struct.pack_into("<H", entry, 9, number)
        struct.pack_into("<H", entry, 11, 0x409)
        entry[15] = 0x03 if fixed else 0x02  # fixed length, may be null
        entry[16] = 0x01 if kind == TEXT else 0x00
        struct.pack_into("<H", entry, 21, fixed_at if fixed else 0)
        struct.pack_into("<H", entry, 23, FIXED.get(kind, 510 if kind == TEXT else 0))
        if fixed:
            fixed_at += FIXED[kind]
        else:
            var_index += 1
        entries += entry
        encoded = name.encode("utf-16-le")
        names += struct.pack("<H", len(encoded)) + encoded
    page = bytearray(PAGE)
    page[0], page[1] = 0x02, 0x01
    struct.pack_into("<I", page, 16, rows)
    page[40] = 0x53 if system else 0x4E
    struct.pack_into("<H", page, 41, len(columns))
    struct.pack_into("<H", page, 43, var_index)
    struct.pack_into("<H", page, 45, len(columns))
    struct.pack_into("<I", page, 55, maps_page << 8 | 0)  # its page map, row 0
    struct.pack_into("<I", page, 59, maps_page << 8 | 1)  # its free-space map
    body = bytes(entries) + bytes(names) + b"\xff\xff"
    page[63:63 + len(body)] = body
    struct.pack_into("<I", page, 8, 63 + len(body))
    struct.pack_into("<H", page, 2, PAGE - 63 - len(body))
    return page


def row(columns, values):
    fixed, variable, starts, present = bytearray(), bytearray(), [], 0
    for number, ((name, kind), value) in enumerate(zip(columns, values)):
        if value is not None:
            present |= 1 << number
        if kind in FIXED:
            if value is None:
                fixed += bytes(FIXED[kind])
            elif kind == LONG:
                fixed += struct.pack("<I", value & 0xFFFFFFFF)
            elif kind == INT:
                fixed += struct.pack("<h", value)
            elif kind == MONEY:
                fixed += struct.pack("<q", round(value * 10000))
            elif kind == DOUBLE:
                fixed += struct.pack("<d", value)
            elif kind == DATE:
                fixed += struct.pack("<d", serial(value))
            continue
        if value is None:
            data = b""
        elif kind == TEXT:
            data = text_bytes(value)
        elif kind == MEMO:
            data = long_value(text_bytes(value))
        else:
            data = long_value(value)
        starts.append(len(variable))
        variable += data
    base = 2 + len(fixed)
    offsets = [base + s for s in starts] + [base + len(variable)]
    mask = present.to_bytes((len(columns) + 7) // 8, "little")
    tail = b"".join(struct.pack("<H", o) for o in reversed(offsets)) + struct.pack("<H", len(starts)) + mask
    return struct.pack("<H", len(columns)) + bytes(fixed) + bytes(variable) + tail


def properties(description):
    """An object's property list as Access keeps it in the catalogue."""
    name = "Description".encode("utf-16-le")
    names = struct.pack("<H", len(name)) + name
    names_chunk = struct.pack("<IH", 6 + len(names), 0x80) + names
    value = description.encode("utf-16-le")
    record = struct.pack("<HBBHH", 8 + len(value), 0, TEXT, 0, len(value)) + value
    # Its length, its kind, its length again, then no name: the object's own.
    length = 12 + len(record)
    list_chunk = struct.pack("<IHIH", length, 0, length, 0) + record
    return b"MR2\0" + names_chunk + list_chunk


CATALOGUE = [("Id", LONG), ("ParentId", LONG), ("Name", TEXT), ("Type", INT),
             ("DateCreate", DATE), ("DateUpdate", DATE), ("Flags", LONG), ("LvProp", OLE)]


def database(path, version, table, columns, records, description):
    created = serial(datetime.datetime(2024, 3, 15, 9, 30))
    when = datetime.datetime(2024, 3, 15, 9, 30)
    catalogue_rows = [
        row(CATALOGUE, [2, 0x0F000001, "MSysObjects", 1, when, when, 0x80000002, None]),
        row(CATALOGUE, [4, 0x0F000001, table, 1, when, when, 0, properties(description)]),
    ]
    empty_map = usage_map([])
    pages = [
        header(version, created),
        rows_page(0x01, 0, [usage_map([3]), empty_map]),
        definition(True, CATALOGUE, len(catalogue_rows), 1),
        rows_page(0x01, 2, catalogue_rows),
        definition(False, columns, len(records), 5),
        rows_page(0x01, 0, [usage_map([6]), empty_map]),
        rows_page(0x01, 4, [row(columns, r) for r in records]),
    ]
    with open(path, "wb") as f:
        for page in pages:
            f.write(page)


D, T = datetime.date, datetime.datetime
database("dates.mdb", 1, "DateTest",
         [("IDCol", LONG), ("DateTimeCol", DATE), ("DateCol", DATE), ("TimeCol", DATE),
          ("LongTextCol", MEMO), ("ShortTextCol", TEXT)],
         [[1, D(2021, 12, 2), D(2021, 12, 2), D(2021, 12, 2), "Bonjour", "Bonjour"],
          [2, T(9999, 12, 31, 23, 59, 59), D(9999, 12, 31), T(1899, 12, 30, 23, 59, 59), "Année 9999", "Année 9999"],
          [3, T(1850, 7, 14, 10, 0), D(1850, 7, 14), T(1899, 12, 30, 10, 0), "Avant 1900", "Avant 1900"],
          [4, D(999, 1, 1), D(999, 1, 1), T(1899, 12, 30, 6, 30), "Avant l'an mille", "Avant l'an mille"],
          [5, T(2000, 2, 29, 12, 0), D(2000, 2, 29), T(1899, 12, 30, 12, 0), "Noël à Besançon", "Œuvre"],
          [6, None, None, None, None, None]],
         "Dates aux limites")
database("inventaire.accdb", 2, "Inventaire",
         [("Reference", LONG), ("Designation", TEXT), ("Marque", TEXT), ("Achat", DATE),
          ("Prix", MONEY), ("Quantite", INT), ("Poids", DOUBLE), ("Remarques", MEMO)],
         [[1201, "Agrafeuse", "Rapidex", D(1997, 9, 2), 1995.5, 12, 0.25, "Révisée en 2023"],
          [1202, "Massicot", "Coupex", D(2003, 1, 17), 249.9, 1, 7.5, None],
          [1203, "Plastifieuse", "Thermolux", D(2019, 6, 30), 89, 3, 2.125, "Garantie prolongée"]],
         "Matériel du bureau")
