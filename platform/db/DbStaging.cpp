#include "platform/db/DbStaging.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

bool SqlFail(sqlite3* db, CString& error)
{
    error = CString::FromUtf8("Erreur de la base de données : ") + CString::FromUtf8(db ? sqlite3_errmsg(db) : "");
    return false;
}

int KindOfDeclaredType(const char* declared)
{
    CString t(declared ? declared : "");
    t.MakeUpper();
    if (t.Find("BOOL") >= 0)
        return VT_BOOL;
    if (t.Find("DATE") >= 0 || t.Find("TIME") >= 0)
        return VT_DATE;
    if (t.Find("MONEY") >= 0 || t.Find("CURRENCY") >= 0)
        return VT_CY;
    if (t.Find("INT") >= 0)
        return VT_I4;
    if (t.Find("REAL") >= 0 || t.Find("FLOA") >= 0 || t.Find("DOUB") >= 0 || t.Find("NUMERIC") >= 0 ||
        t.Find("DECIMAL") >= 0)
        return VT_R8;
    if (t.Find("BLOB") >= 0)
        return VT_BLOB;
    return VT_BSTR;
}

} // namespace

CDbStaging::~CDbStaging() { Close(); }

void CDbStaging::Close()
{
    if (m_rowStmt)
        sqlite3_finalize(m_rowStmt);
    m_rowStmt = nullptr;
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

std::string CDbStaging::QuoteIdentifier(const CString& name)
{
    std::string quoted = "\"";
    for (char c : name.ToUtf8()) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

bool CDbStaging::OpenMemory(CString& error)
{
    Close();
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        SqlFail(m_db, error);
        Close();
        return false;
    }
    return true;
}

bool CDbStaging::OpenFile(const CString& path, CString& error)
{
    Close();
    if (sqlite3_open_v2(path.ToUtf8().c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = CString::FromUtf8("Le fichier ") + path + CString::FromUtf8(" n'est pas une base de données valide.");
        Close();
        return false;
    }
    return true;
}

bool CDbStaging::Stage(const CString& table, const DbTable& data, CString& error)
{
    if (data.columns.empty()) {
        error = CString::FromUtf8("La table ne contient aucun champ.");
        return false;
    }
    std::string create = "CREATE TABLE " + QuoteIdentifier(table) + " (";
    std::string insert = "INSERT INTO " + QuoteIdentifier(table) + " VALUES (";
    for (size_t c = 0; c < data.columns.size(); ++c) {
        create += (c ? ", " : "") + QuoteIdentifier(data.columns[c].name);
        insert += c ? ", ?" : "?";
    }
    create += ")";
    insert += ")";
    if (sqlite3_exec(m_db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return SqlFail(m_db, error);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return SqlFail(m_db, error);
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    for (const auto& row : data.rows) {
        for (size_t c = 0; c < data.columns.size(); ++c) {
            const int i = int(c) + 1;
            static const CDbVariant null = CDbVariant::Null();
            // The row's own value: its text is bound without a copy.
            const CDbVariant& v = c < row.size() ? row[c] : null;
            switch (v.vt) {
            case VT_BSTR: {
                // ASCII text is bound as it is; the rest in UTF-8.
                const std::string& ansi = v.strVal.str();
                if (std::all_of(ansi.begin(), ansi.end(), [](char ch) { return (ch & 0x80) == 0; })) {
                    sqlite3_bind_text(stmt, i, ansi.data(), int(ansi.size()), SQLITE_STATIC);
                } else {
                    const std::string utf8 = v.strVal.ToUtf8();
                    sqlite3_bind_text(stmt, i, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
                }
                break;
            }
            case VT_BOOL:
            case VT_UI1:
            case VT_I2:
            case VT_I4:
            case VT_INT:
            case VT_UI2:
            case VT_UI4:
            case VT_UINT: sqlite3_bind_int64(stmt, i, v.intVal); break;
            case VT_R4:
            case VT_R8:
            case VT_CY:
            case VT_DATE: sqlite3_bind_double(stmt, i, v.dblVal); break;
            default: sqlite3_bind_null(stmt, i); break;
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            ok = SqlFail(m_db, error);
            break;
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(m_db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool CDbStaging::ReadColumns(const CString& table, std::vector<DbColumn>& columns, CString& error)
{
    columns.clear();
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT * FROM " + QuoteIdentifier(table) + " LIMIT 0";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return SqlFail(m_db, error);
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n && c < DbLimits::kMaxFields; ++c)
        columns.push_back(
            {CString::FromUtf8(sqlite3_column_name(stmt, c)), KindOfDeclaredType(sqlite3_column_decltype(stmt, c))});
    sqlite3_finalize(stmt);
    return true;
}

bool CDbStaging::ListTables(const CString& path, CStringArray& names, CString& error)
{
    CDbStaging db;
    if (!db.OpenFile(path, error))
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.m_db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\' ORDER BY rowid",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return SqlFail(db.m_db, error);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names.Add(CString::FromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    return true;
}

bool CDbStaging::Select(const CString& table, const CString& tail, std::vector<long long>& rowIds, CString& error)
{
    rowIds.clear();
    // The row id comes last, so that a position in an ORDER BY names a field.
    const std::string sql = "SELECT *, rowid FROM " + QuoteIdentifier(table) + tail.ToUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return SqlFail(m_db, error);
    const int last = sqlite3_column_count(stmt) - 1;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        rowIds.push_back(sqlite3_column_int64(stmt, last));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        rowIds.clear();
        return SqlFail(m_db, error);
    }
    return true;
}

bool CDbStaging::ReadRow(const CString& table, long long rowId, const std::vector<DbColumn>& columns,
                         std::vector<CDbVariant>& values)
{
    values.assign(columns.size(), CDbVariant::Null());
    if (!m_rowStmt || m_rowTable != table) {
        if (m_rowStmt)
            sqlite3_finalize(m_rowStmt);
        m_rowStmt = nullptr;
        const std::string sql = "SELECT * FROM " + QuoteIdentifier(table) + " WHERE rowid = ?";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_rowStmt, nullptr) != SQLITE_OK)
            return false;
        m_rowTable = table;
    }
    sqlite3_reset(m_rowStmt);
    sqlite3_bind_int64(m_rowStmt, 1, rowId);
    if (sqlite3_step(m_rowStmt) != SQLITE_ROW)
        return false;
    const int n = std::min<int>(sqlite3_column_count(m_rowStmt), int(columns.size()));
    for (int c = 0; c < n; ++c) {
        const int kind = columns[size_t(c)].vt;
        CDbVariant& v = values[size_t(c)];
        switch (sqlite3_column_type(m_rowStmt, c)) {
        case SQLITE_INTEGER: {
            const long long i = sqlite3_column_int64(m_rowStmt, c);
            if (kind == VT_R4 || kind == VT_R8 || kind == VT_CY || kind == VT_DATE) {
                v = CDbVariant(double(i));
                v.vt = kind;
            } else if (kind == VT_BOOL || kind == VT_UI1 || kind == VT_I2 || kind == VT_I4) {
                v = CDbVariant::Of(kind, i);
            } else if (i >= INT32_MIN && i <= INT32_MAX) {
                v = CDbVariant::Of(VT_I4, i);
            } else {
                v = CDbVariant(double(i));
            }
            break;
        }
        case SQLITE_FLOAT:
            v = CDbVariant(sqlite3_column_double(m_rowStmt, c));
            if (kind == VT_R4 || kind == VT_CY || kind == VT_DATE)
                v.vt = kind;
            break;
        case SQLITE_TEXT:
            v = CDbVariant(CString::FromUtf8(std::string_view(
                reinterpret_cast<const char*>(sqlite3_column_text(m_rowStmt, c)), size_t(sqlite3_column_bytes(m_rowStmt, c)))));
            break;
        default: break; // null and blobs
        }
    }
    sqlite3_reset(m_rowStmt);
    return true;
}
