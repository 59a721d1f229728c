// Access files (.mdb, .accdb) through mdbtools, read only. A damaged file
// can make mdbtools allocate without end: the program reads them through
// the reader program.
#include "platform/db/DbReaders.h"

#include "platform/db/DbReaderProcess.h"

#include "platform/win/LateLibrary.h"

#include "LateLibraries.h"

#include <mdbtools.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kAccessDamaged =
    "La base de données Access est endommagée ou chiffrée : elle ne peut pas être lue.";

#define PAVO_MDB_FUNCTIONS(F) \
    F(mdb_open) F(mdb_close) F(mdb_set_date_fmt) F(mdb_read_table) F(mdb_free_tabledef) F(mdb_read_columns) \
    F(mdb_bind_column) F(mdb_bind_column_by_name) F(mdb_rewind_table) F(mdb_fetch_row) F(mdb_is_system_table) \
    F(mdb_find_pg_row) F(mdb_get_int32) F(mdb_unicode2ascii)

struct MdbApi {
    PAVO_MDB_FUNCTIONS(PAVO_LATE_MEMBER)
};

LateLibrary& MdbLibraryFile()
{
    static LateLibrary library(PAVO_LIBRARY_MDB, AFX_IDS_LATE_DATA);
    return library;
}

// mdbtools, opened at the first Access file; null when it cannot be: the
// library's message is then the reader's answer.
const MdbApi* MdbLibrary()
{
    return MdbLibraryFile().Table<MdbApi>([](LateLibrary& lib, MdbApi& api) {
        return PAVO_MDB_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true;
    }, false);
}

const MdbApi& Mdb() { return *MdbLibrary(); }

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { Mdb().mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;

struct TableDefFree {
    void operator()(MdbTableDef* table) const { Mdb().mdb_free_tabledef(table); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefFree>;

// An open Access file and its tables. The tables' tabledefs point at these
// entries, which outlive them.
struct AccessFile {
    MdbPtr mdb;
    std::vector<std::unique_ptr<MdbCatalogEntry>> tables;
};

// mdbtools walks a table's pages through its usage map without checking
// the map's length: a damaged table whose map is empty (no map at all) or
// shorter than its header is read past its end.
bool UsageMapReadable(const MdbTableDef* table)
{
    return table && table->usage_map && table->map_sz >= 5;
}

// The catalogue's tables, read from its table MSysObjects without the
// objects' properties: mdbtools parses each object's property list with
// no end on a property record of length 0 (it loops there for ever), and
// the merge uses none of them.
bool ReadTableList(AccessFile& file)
{
    MdbCatalogEntry objects{};
    objects.mdb = file.mdb.get();
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
    const TableDefPtr table(Mdb().mdb_read_table(&objects));
    if (!UsageMapReadable(table.get()) || !Mdb().mdb_read_columns(table.get()))
        return false;
    // mdbtools writes up to its bind size into a bound column.
    std::vector<char> id(MDB_BIND_SIZE), name(MDB_BIND_SIZE), type(MDB_BIND_SIZE), flags(MDB_BIND_SIZE);
    if (Mdb().mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Id"), id.data(), nullptr) < 0 ||
        Mdb().mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Name"), name.data(), nullptr) < 0 ||
        Mdb().mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Type"), type.data(), nullptr) < 0 ||
        Mdb().mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Flags"), flags.data(), nullptr) < 0)
        return false;
    Mdb().mdb_rewind_table(table.get());
    while (Mdb().mdb_fetch_row(table.get())) {
        if ((std::atoi(type.data()) & 0x7F) != MDB_TABLE)
            continue;
        if (file.tables.size() >= size_t(DbLimits::kMaxRecords))
            return false;
        auto entry = std::make_unique<MdbCatalogEntry>();
        entry->mdb = file.mdb.get();
        std::snprintf(entry->object_name, sizeof entry->object_name, "%s", name.data());
        entry->object_type = MDB_TABLE;
        entry->table_pg = std::strtoul(id.data(), nullptr, 10) & 0x00FFFFFF;
        entry->flags = int(std::strtol(flags.data(), nullptr, 10));
        if (!Mdb().mdb_is_system_table(entry.get()))
            file.tables.push_back(std::move(entry));
    }
    return true;
}

bool OpenAccess(const CString& path, AccessFile& file, CString& error)
{
    // mdbtools reads the file in pages; a file that is no Access file is
    // refused before any of its counts is used.
    std::string head;
    {
        FILE* f = std::fopen(path.ToUtf8().c_str(), "rb");
        if (!f) {
            error = CString::FromUtf8("Impossible d'ouvrir le fichier ") + path + ".";
            return false;
        }
        char buf[0x20] = {};
        const size_t got = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        head.assign(buf, got);
    }
    const bool jet = head.size() >= 0x20 && head.compare(4, 15, std::string("Standard Jet DB")) == 0;
    const bool ace = head.size() >= 0x20 && head.compare(4, 16, std::string("Standard ACE DB\0", 16)) == 0;
    if (!jet && !ace) {
        error = CString::FromUtf8("Le fichier n'est pas une base de données Access.");
        return false;
    }
    if (!MdbLibrary()) {
        error = CString::FromQString(MdbLibraryFile().Message());
        return false;
    }
    file.mdb.reset(Mdb().mdb_open(path.ToUtf8().c_str(), MDB_NOFLAGS));
    if (!file.mdb || !ReadTableList(file)) {
        error = CString::FromUtf8(kAccessDamaged);
        return false;
    }
    Mdb().mdb_set_date_fmt(file.mdb.get(), "%Y-%m-%d %H:%M:%S");
    return true;
}

int VarTypeOf(int colType)
{
    switch (colType) {
    case MDB_BOOL: return VT_BOOL;
    case MDB_BYTE: return VT_UI1;
    case MDB_INT: return VT_I2;
    case MDB_LONGINT: return VT_I4;
    case MDB_MONEY: return VT_CY;
    case MDB_FLOAT: return VT_R4;
    case MDB_DOUBLE:
    case MDB_NUMERIC: return VT_R8;
    case MDB_DATETIME: return VT_DATE;
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID: return VT_BSTR;
    default: return VT_EMPTY; // binary, OLE and complex columns are not read
    }
}

// mdbtools writes numbers with the C library's locale: either separator is read.
double ParseNumber(const char* text)
{
    std::string s(text);
    for (char& c : s)
        if (c == ',')
            c = '.';
    double value = 0;
    const char* begin = s.c_str();
    while (*begin == ' ')
        ++begin;
    std::from_chars(begin, s.c_str() + s.size(), value);
    return value;
}

CDbVariant ValueOf(int vt, const char* text)
{
    CDbVariant v;
    v.vt = vt;
    switch (vt) {
    case VT_BOOL: v.intVal = std::atoi(text) ? -1 : 0; break;
    case VT_UI1:
    case VT_I2:
    case VT_I4: v.intVal = std::strtoll(text, nullptr, 10); break;
    case VT_CY:
    case VT_R4:
    case VT_R8: v.dblVal = ParseNumber(text); break;
    case VT_DATE: {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 3 || mo < 1 || mo > 12)
            return CDbVariant::Null();
        v.dblVal = OleDateFromYmd(y, mo, d, h, mi, s);
        break;
    }
    case VT_BSTR: v.strVal = CString::FromUtf8(text); break;
    default: return CDbVariant::Null();
    }
    return v;
}

// A memo field's text. mdbtools follows a memo's chain of pieces with no
// end when a piece of four bytes names itself: the chain is followed here,
// each piece once and never beyond the memo's length.
std::string MemoText(MdbHandle* mdb, int start, int size)
{
    const auto pageSize = size_t(mdb->fmt->pg_size);
    if (start < 0 || size < MDB_MEMO_OVERHEAD || size_t(start) + size_t(size) > pageSize)
        return {};
    const auto memoLength = std::uint32_t(Mdb().mdb_get_int32(mdb->pg_buf, start));
    std::string bytes;
    if (memoLength & 0x80000000u) {
        bytes.assign(reinterpret_cast<const char*>(mdb->pg_buf) + start + MDB_MEMO_OVERHEAD,
                     size_t(size) - MDB_MEMO_OVERHEAD);
    } else if ((memoLength & 0xFF000000u) == 0 || (memoLength & 0x40000000u)) {
        const bool onePiece = memoLength & 0x40000000u;
        const size_t length = memoLength & 0x00FFFFFFu;
        std::set<std::uint32_t> seen;
        for (auto pageRow = std::uint32_t(Mdb().mdb_get_int32(mdb->pg_buf, start + 4)); pageRow != 0;) {
            if (!seen.insert(pageRow).second)
                return {};
            void* page = nullptr;
            int rowStart = 0;
            size_t rowLength = 0;
            if (Mdb().mdb_find_pg_row(mdb, int(pageRow), &page, &rowStart, &rowLength) != 0 ||
                size_t(rowStart) + rowLength > pageSize)
                return {};
            const char* row = static_cast<const char*>(page) + rowStart;
            if (onePiece) {
                bytes.assign(row, rowLength);
                break;
            }
            // A piece: the next one's page and row, then its bytes.
            if (rowLength <= 4 || bytes.size() + rowLength - 4 > length)
                break;
            bytes.append(row + 4, rowLength - 4);
            pageRow = std::uint32_t(Mdb().mdb_get_int32(page, rowStart));
        }
    }
    if (bytes.empty())
        return {};
    std::vector<char> text(MDB_BIND_SIZE, '\0');
    Mdb().mdb_unicode2ascii(mdb, bytes.data(), bytes.size(), text.data(), text.size());
    text.back() = '\0';
    return text.data();
}

} // namespace

bool ListAccessTablesHere(const CString& path, CStringArray& names, CString& error)
{
    AccessFile file;
    if (!OpenAccess(path, file, error))
        return false;
    for (const auto& entry : file.tables)
        names.Add(CString::FromUtf8(entry->object_name));
    // A merge source needs a table: a catalogue without one is a lost one.
    if (names.GetSize() == 0) {
        error = CString::FromUtf8(kAccessDamaged);
        return false;
    }
    return true;
}

bool ReadAccessTableHere(const CString& path, const CString& tableName, DbTable& data, CString& error,
                         bool* notFound)
{
    data = DbTable();
    if (notFound)
        *notFound = false;
    AccessFile file;
    if (!OpenAccess(path, file, error))
        return false;
    const std::string name = tableName.ToUtf8();
    MdbCatalogEntry* found = nullptr;
    for (const auto& entry : file.tables)
        if (!found && name == entry->object_name)
            found = entry.get();
    const TableDefPtr tableDef(found ? Mdb().mdb_read_table(found) : nullptr);
    MdbTableDef* const table = tableDef.get();
    if (!table || !Mdb().mdb_read_columns(table)) {
        if (notFound)
            *notFound = true;
        error = CString::FromUtf8("La table ") + tableName + CString::FromUtf8(" est introuvable.");
        return false;
    }
    if (!UsageMapReadable(table)) {
        error = CString::FromUtf8(kAccessDamaged);
        return false;
    }
    const unsigned int count = std::min<unsigned int>(table->num_cols, DbLimits::kMaxFields);
    std::vector<std::unique_ptr<char[]>> bound(count);
    std::vector<int> lengths(count, 0);
    std::vector<int> types(count, VT_EMPTY);
    for (unsigned int j = 0; j < count; ++j) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, j));
        types[j] = VarTypeOf(col->col_type);
        data.columns.push_back({CString::FromUtf8(col->name), types[j] == VT_EMPTY ? VT_BSTR : types[j]});
        // Memos are read here (MemoText); libmdb only marks where they are.
        if (col->col_type == MDB_MEMO)
            continue;
        bound[j] = std::make_unique<char[]>(MDB_BIND_SIZE);
        Mdb().mdb_bind_column(table, int(j) + 1, bound[j].get(), &lengths[j]);
    }
    MakeColumnNamesUnique(data.columns);
    Mdb().mdb_rewind_table(table);
    bool ok = true;
    DbLostCharacters lostCharacters;
    while (Mdb().mdb_fetch_row(table)) {
        if (data.rows.size() >= size_t(DbLimits::kMaxRecords)) {
            error = CString::FromUtf8("La table a trop d'enregistrements.");
            ok = false;
            break;
        }
        std::vector<CDbVariant> row(count, CDbVariant::Null());
        for (unsigned int j = 0; j < count; ++j) {
            std::string memo;
            const char* text = nullptr;
            if (!bound[j]) {
                const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, j));
                memo = MemoText(table->entry->mdb, col->cur_value_start, col->cur_value_len);
                text = memo.empty() ? nullptr : memo.c_str();
            } else if (lengths[j] > 0 && types[j] != VT_EMPTY) {
                bound[j][std::min(lengths[j], MDB_BIND_SIZE - 1)] = '\0';
                text = bound[j].get();
            }
            if (!text)
                continue;
            row[j] = ValueOf(types[j], text);
            if (types[j] == VT_BSTR)
                lostCharacters.Check(QString::fromUtf8(text), data.rows.size() + 1, j);
        }
        data.rows.push_back(std::move(row));
    }
    lostCharacters.AddNote(data);
    return ok;
}

bool ListAccessTables(const CString& path, CStringArray& names, CString& error)
{
    return RunDbReader({"access-tables", path.ToQString()}, CString::FromUtf8(kAccessDamaged), error, &names,
                       nullptr, nullptr);
}

bool ReadAccessTable(const CString& path, const CString& tableName, DbTable& data, CString& error, bool* notFound)
{
    data = DbTable();
    return RunDbReader({"access-read", path.ToQString(), tableName.ToQString()}, CString::FromUtf8(kAccessDamaged),
                       error, nullptr, &data, notFound);
}
