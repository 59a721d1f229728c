// Access files (.mdb, .accdb) through mdbtools, read only. A damaged file
// can make mdbtools allocate without end: the program reads them through
// the reader program.
#include "platform/db/DbReaders.h"

#include "platform/db/DbReaderProcess.h"

#include <mdbtools.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kAccessDamaged =
    "La base de données Access est endommagée ou chiffrée : elle ne peut pas être lue.";

struct MdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbCloser>;

MdbPtr OpenAccess(const CString& path, CString& error)
{
    // mdbtools reads the file in pages; a file that is no Access file is
    // refused before any of its counts is used.
    std::string head;
    {
        FILE* f = std::fopen(path.ToUtf8().c_str(), "rb");
        if (!f) {
            error = CString::FromUtf8("Impossible d'ouvrir le fichier ") + path + ".";
            return nullptr;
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
        return nullptr;
    }
    MdbPtr mdb(mdb_open(path.ToUtf8().c_str(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        error = CString::FromUtf8(kAccessDamaged);
        return nullptr;
    }
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    return mdb;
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

} // namespace

bool ListAccessTablesHere(const CString& path, CStringArray& names, CString& error)
{
    MdbPtr mdb = OpenAccess(path, error);
    if (!mdb)
        return false;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names.Add(CString::FromUtf8(entry->object_name));
    }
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
    MdbPtr mdb = OpenAccess(path, error);
    if (!mdb)
        return false;
    const std::string name = tableName.ToUtf8();
    MdbCatalogEntry* found = nullptr;
    for (unsigned int i = 0; i < mdb->num_catalog && !found; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry) && name == entry->object_name)
            found = entry;
    }
    MdbTableDef* table = found ? mdb_read_table(found) : nullptr;
    if (!table || !mdb_read_columns(table)) {
        if (table)
            mdb_free_tabledef(table);
        if (notFound)
            *notFound = true;
        error = CString::FromUtf8("La table ") + tableName + CString::FromUtf8(" est introuvable.");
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
        bound[j] = std::make_unique<char[]>(MDB_BIND_SIZE);
        mdb_bind_column(table, int(j) + 1, bound[j].get(), &lengths[j]);
    }
    MakeColumnNamesUnique(data.columns);
    mdb_rewind_table(table);
    bool ok = true;
    DbLostCharacters lostCharacters;
    while (mdb_fetch_row(table)) {
        if (data.rows.size() >= size_t(DbLimits::kMaxRecords)) {
            error = CString::FromUtf8("La table a trop d'enregistrements.");
            ok = false;
            break;
        }
        std::vector<CDbVariant> row(count, CDbVariant::Null());
        for (unsigned int j = 0; j < count; ++j)
            if (lengths[j] > 0 && types[j] != VT_EMPTY) {
                bound[j][std::min(lengths[j], MDB_BIND_SIZE - 1)] = '\0';
                row[j] = ValueOf(types[j], bound[j].get());
                if (types[j] == VT_BSTR)
                    lostCharacters.Check(QString::fromUtf8(bound[j].get()), data.rows.size() + 1, j);
            }
        data.rows.push_back(std::move(row));
    }
    lostCharacters.AddNote(data);
    mdb_free_tabledef(table);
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
