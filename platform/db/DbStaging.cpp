/*
 * Keeps records in a SQLite database, in memory or in an existing file, and gives them back as
 * CDbVariant values. A database is opened first; Stage can then copy a DbTable into it, Select
 * turns conditions and an order into a list of rowids, and ReadRow fetches one row by its rowid
 * through the rows read ahead. Once a database is open, SQLite asks Authorize about each statement
 * it compiles, and the answer depends on m_access, which an AccessScope raises for one operation.
 * Stage and Execute change the data and so drop the rows read ahead and their prepared statement.
 */
#include "platform/db/DbStaging.h"

#include <sqlite3.h>

#include <QString>

#include <algorithm>

namespace {

// Returns false so that a caller can return its result directly. It must run before the connection
// is closed, since the message belongs to it. The connection can be null when SQLite could not
// even allocate it.
bool SqlFail(sqlite3* db, CString& error)
{
    error = CString::FromUtf8("Erreur de la base de données : ") + CString::FromUtf8(db ? sqlite3_errmsg(db) : "");
    return false;
}

// Looks for words anywhere in the declared type and the first match decides, so the order of the
// tests counts: "smallint" gives VT_I4, "DECIMAL(10,2)" VT_R8, and a type with both DATE and INT
// in it VT_DATE. A column without a declared type, as in the tables Stage creates, gives VT_BSTR.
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

// Binds a value at index i (from 1); ASCII text without a copy.
void BindValue(sqlite3_stmt* stmt, int i, const CDbVariant& v)
{
    switch (v.vt) {
    case VT_BSTR: {
        const std::string& ansi = v.strVal.str();
        if (std::all_of(ansi.begin(), ansi.end(), [](char ch) { return (ch & 0x80) == 0; })) {
            // SQLITE_STATIC makes SQLite keep the pointer itself: the variant must stay alive and
            // unchanged until the bindings are cleared or the statement is finalized.
            sqlite3_bind_text(stmt, i, ansi.data(), int(ansi.size()), SQLITE_STATIC);
        } else {
            const std::string utf8 = v.strVal.ToUtf8();
            // utf8 ends with this block, so SQLite must take its own copy.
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
    // VT_NULL, VT_BLOB and kinds not listed above are stored as null.
    default: sqlite3_bind_null(stmt, i); break;
    }
}

// Jet compared text without regard to case: ASCII is folded here directly,
// other text through Qt's case folding.
int CompareNoCase(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        // Everything before i was ASCII and equal but for case, so i starts a character in both
        // texts and the rest can be decoded from there.
        if ((a[i] | b[i]) & 0x80) {
            const QString qa = QString::fromUtf8(reinterpret_cast<const char*>(a) + i, n1 - i);
            const QString qb = QString::fromUtf8(reinterpret_cast<const char*>(b) + i, n2 - i);
            const int r = qa.compare(qb, Qt::CaseInsensitive);
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        // Setting bit 0x20 turns a capital into its small letter: 'A' (0x41) becomes 'a' (0x61).
        const int ca = a[i] >= 'A' && a[i] <= 'Z' ? a[i] | 0x20 : a[i];
        const int cb = b[i] >= 'A' && b[i] <= 'Z' ? b[i] | 0x20 : b[i];
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // Equal as far as the shorter one goes: the shorter comes first, "Paris" before "Paris 2".
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

} // namespace

// The authorizer's access for one operation, back to reading after it.
class CDbStaging::AccessScope {
public:
    AccessScope(Access& access, Access during) : m_access(access) { m_access = during; }
    // Goes back to Read, not to the access before it, so scopes must not be nested: the end of an
    // inner one would take away the outer one's rights.
    ~AccessScope() { m_access = Access::Read; }
    AccessScope(const AccessScope&) = delete;
    AccessScope& operator=(const AccessScope&) = delete;

private:
    Access& m_access;
};

CDbStaging::~CDbStaging() { Close(); }

// Collation and authorizer belong to a connection, so every open must install them again. The
// authorizer keeps the address of this object, which must stay in place while the database is
// open.
void CDbStaging::InstallHooks()
{
    sqlite3_create_collation(m_db, kNoCaseCollation, SQLITE_UTF8, nullptr, CompareNoCase);
    sqlite3_set_authorizer(m_db, &CDbStaging::Authorize, this);
    m_access = Access::Read;
}

// SQLite calls this while it compiles a statement; a refusal makes the prepare fail before
// anything runs. What a and b hold depends on the action: the table in a for an insert, the
// function in b for a call, the table in b for an ALTER TABLE.
int CDbStaging::Authorize(void* self, int action, const char* a, const char* b, const char*, const char*)
{
    auto* staging = static_cast<CDbStaging*>(self);
    bool allowed = false;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ: allowed = true; break;
    case SQLITE_FUNCTION:
        // Only what the program's own statements call; an ALTER TABLE calls
        // SQLite's own functions on the schema.
        allowed = staging->m_access == Access::Alter ||
                  (b && (sqlite3_stricmp(b, "like") == 0 || sqlite3_stricmp(b, "count") == 0));
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        // Alter is not in this list: under it the only change let through is the update of the
        // schema handled below.
        allowed = staging->m_access == Access::Write || staging->m_access == Access::Stage;
        // The database's own tables stay out of reach (creating the staged
        // table writes its row there).
        if (staging->m_access != Access::Stage && a && sqlite3_strnicmp(a, "sqlite_", 7) == 0)
            allowed = false;
        // An ALTER TABLE rewrites the schema's row of its table.
        if (staging->m_access == Access::Alter && action == SQLITE_UPDATE && a && sqlite3_strnicmp(a, "sqlite_", 7) == 0)
            allowed = true;
        break;
    case SQLITE_CREATE_TABLE: allowed = staging->m_access == Access::Stage; break;
    case SQLITE_TRANSACTION: allowed = staging->m_access == Access::Stage; break;
    case SQLITE_ALTER_TABLE:
        // An exact comparison, case included, with the name Execute stored before compiling.
        allowed = staging->m_access == Access::Alter && b && staging->m_alterTable == b;
        break;
    default: break;
    }
    // The log stops at 10000 entries while the decisions go on. An entry is the sign, the action's
    // number and the two names: a refused insert (18) into t gives "-18 t ".
    if (staging->m_log.size() < 10000) {
        std::string entry = (allowed ? "+" : "-") + std::to_string(action);
        entry += std::string(" ") + (a ? a : "") + " " + (b ? b : "");
        staging->m_log.push_back(entry);
    }
    return allowed ? SQLITE_OK : SQLITE_DENY;
}

std::vector<std::string> CDbStaging::TakeAuthorizerLog()
{
    std::vector<std::string> log;
    // The swap also empties m_log, which gives it room for new entries.
    log.swap(m_log);
    return log;
}

// Any change to the data or the columns must end here, or RowAhead would go on giving the old
// rows. m_rowTable keeps its name, but without a statement RowAhead prepares a new one.
void CDbStaging::ForgetRows()
{
    if (m_rowStmt)
        sqlite3_finalize(m_rowStmt);
    m_rowStmt = nullptr;
    m_rows.clear();
}

void CDbStaging::Close()
{
    // The row statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    ForgetRows();
    m_inMemory = false;
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

// Table and column names cannot be bound as parameters, so they go into the SQL quoted, with each
// quote inside doubled: a"b becomes "a""b".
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
        // A failed open can still leave a connection, which holds the message and has to be closed
        // after it is read.
        SqlFail(m_db, error);
        Close();
        return false;
    }
    InstallHooks();
    m_inMemory = true;
    return true;
}

bool CDbStaging::OpenFile(const CString& path, CString& error)
{
    Close();
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new empty database. The open
    // itself does not read the file's content; the query on sqlite_master does, and so finds out a
    // file of another kind.
    if (sqlite3_open_v2(path.ToUtf8().c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = CString::FromUtf8("Le fichier ") + path + CString::FromUtf8(" n'est pas une base de données valide.");
        Close();
        return false;
    }
    InstallHooks();
    return true;
}

// Uses up data: each row's values are freed once inserted, and only the columns are still whole
// afterwards. Column names must already differ from one another, since CREATE TABLE refuses
// duplicates.
bool CDbStaging::Stage(const CString& table, DbTable& data, CString& error)
{
    if (data.columns.empty()) {
        error = CString::FromUtf8("La table ne contient aucun champ.");
        return false;
    }
    std::string create = "CREATE TABLE " + QuoteIdentifier(table) + " (";
    std::string insert = "INSERT INTO " + QuoteIdentifier(table) + " VALUES (";
    for (size_t c = 0; c < data.columns.size(); ++c) {
        // No type is declared, so SQLite converts nothing and keeps each value in the form it was
        // bound. Three columns give VALUES (?, ?, ?).
        create += (c ? ", " : "") + QuoteIdentifier(data.columns[c].name);
        insert += c ? ", ?" : "?";
    }
    create += ")";
    insert += ")";
    ForgetRows();
    const AccessScope scope(m_access, Access::Stage);
    if (sqlite3_exec(m_db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return SqlFail(m_db, error);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return SqlFail(m_db, error);
    // One transaction for all rows spares a commit for each. The table was created before it, so a
    // ROLLBACK takes back the rows only.
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    bool ok = true;
    for (auto& row : data.rows) {
        for (size_t c = 0; c < data.columns.size(); ++c) {
            const int i = int(c) + 1;
            // A row shorter than the columns is filled with nulls. This must be a named object:
            // with a temporary in the conditional below, row[c] would be copied too, and SQLite
            // would keep a pointer into a copy already gone.
            static const CDbVariant null = CDbVariant::Null();
            // The row's own value: its text is bound without a copy.
            BindValue(stmt, i, c < row.size() ? row[c] : null);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            ok = SqlFail(m_db, error);
            break;
        }
        sqlite3_reset(stmt);
        // The row's texts were bound without a copy.
        sqlite3_clear_bindings(stmt);
        // Swapping with an empty vector frees the memory, which clear() would not, so the records
        // are not held twice as the table fills. It comes after the bindings are cleared, since
        // they point into the row.
        std::vector<CDbVariant>().swap(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(m_db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool CDbStaging::ReadColumns(const CString& table, std::vector<DbColumn>& columns, CString& error)
{
    columns.clear();
    sqlite3_stmt* stmt = nullptr;
    // The statement is compiled but not stepped: names and declared types are known without
    // reading a row.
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
    // In LIKE an underscore stands for any character, so it is escaped; otherwise a user's table
    // named "sqliteX1" would be left out as well. The names are added to those the array already
    // holds.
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

// where and order go into the SQL as they are, and their values come through params in the order
// of the question marks. Access stays at Read here, so the text cannot change the data.
bool CDbStaging::Select(const CString& table, const std::string& where, const std::string& order,
                        const std::vector<CDbVariant>& params, std::vector<long long>& rowIds, CString& error)
{
    rowIds.clear();
    std::string sql = "SELECT rowid FROM " + QuoteIdentifier(table);
    if (!where.empty())
        sql += " WHERE " + where;
    // The rowid as last key settles ties, so records that sort equal keep the same order at each
    // call.
    if (!order.empty())
        sql += " ORDER BY " + order + ", rowid";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return SqlFail(m_db, error);
    for (size_t i = 0; i < params.size(); ++i)
        BindValue(stmt, int(i) + 1, params[i]);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        rowIds.push_back(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    // A loop that ended on an error has only part of the rows; the list is emptied so that it is
    // not taken for the whole result.
    if (rc != SQLITE_DONE) {
        rowIds.clear();
        return SqlFail(m_db, error);
    }
    return true;
}

bool CDbStaging::Execute(const std::string& sql, const std::vector<CDbVariant>& params, Access access,
                         const CString& table, CString& error)
{
    if (!m_db) {
        error = CString::FromUtf8("La base de données n'est pas ouverte.");
        return false;
    }
    // Raised before the prepare, as the authorizer runs during it, and kept through the step,
    // where SQLite may compile the statement again after a change of schema.
    const AccessScope scope(m_access, access);
    m_alterTable = table.ToUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // Blank text compiles to SQLITE_OK and a null statement, hence the second test.
    if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &stmt, &tail) != SQLITE_OK || !stmt)
        return SqlFail(m_db, error);
    // SQLite compiles the first statement only and points tail at the rest. "DELETE FROM t; "
    // passes, while "DELETE FROM t; DELETE FROM u" is refused before either has run.
    for (const char* p = tail; p && *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            sqlite3_finalize(stmt);
            error = CString::FromUtf8("Une seule instruction peut être exécutée à la fois.");
            return false;
        }
    // SQLite would take a parameter left unbound as null, so a missing value is caught here.
    if (sqlite3_bind_parameter_count(stmt) != int(params.size())) {
        sqlite3_finalize(stmt);
        error = CString::FromUtf8("Le nombre de valeurs ne correspond pas à l'instruction.");
        return false;
    }
    for (size_t i = 0; i < params.size(); ++i)
        BindValue(stmt, int(i) + 1, params[i]);
    // One step runs a changing statement whole. A statement that gives back a row answers
    // SQLITE_ROW and counts as a failure.
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return SqlFail(m_db, error);
    // The row statement may have been prepared on the former columns, and
    // the rows read ahead may have changed.
    ForgetRows();
    return true;
}

bool CDbStaging::ExecuteEach(const std::string& sql, const std::vector<std::vector<CDbVariant>>& rows,
                             CString& error)
{
    if (!m_db) {
        error = CString::FromUtf8("La base de données n'est pas ouverte.");
        return false;
    }
    {
        // BEGIN needs Stage. The braces end this scope before Execute opens its own, which allows
        // Write only, so sql cannot end the transaction itself.
        const AccessScope scope(m_access, Access::Stage);
        if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            return SqlFail(m_db, error);
    }
    bool ok = true;
    // The first row that fails stops the loop with its message in error, and the rows before it
    // are rolled back.
    for (const std::vector<CDbVariant>& row : rows)
        if (!Execute(sql, row, Access::Write, CString(), error)) {
            ok = false;
            break;
        }
    const AccessScope scope(m_access, Access::Stage);
    if (ok && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        ok = !SqlFail(m_db, error);
    if (!ok)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// Gives the stored values of one row, or null when it does not exist. The pointer leads into
// m_rows and holds only until the next call or ForgetRows. In memory, a request that follows the
// previous rowid reads a batch: 42 after 41 fetches up to 256 rows, and without gaps 43 to 297
// then come from m_rows.
const std::vector<CDbStaging::StoredValue>* CDbStaging::RowAhead(const CString& table, long long rowId)
{
    const auto byId = [](const StoredRow& row, long long id) { return row.id < id; };
    const bool inOrder = rowId == m_lastAsked + 1;
    m_lastAsked = rowId;
    // Rows of a file are read anew at each call, since another program may have written to it.
    if (m_inMemory && m_rowTable == table && !m_rows.empty() && rowId >= m_rows.front().id &&
        rowId <= m_rows.back().id) {
        // m_rows is sorted by rowid and holds every row between its ends, so an id in that range
        // that is not found does not exist.
        const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), rowId, byId);
        return it != m_rows.end() && it->id == rowId ? &it->values : nullptr;
    }
    m_rows.clear();
    if (!m_db)
        return nullptr;
    if (!m_rowStmt || m_rowTable != table) {
        if (m_rowStmt)
            sqlite3_finalize(m_rowStmt);
        m_rowStmt = nullptr;
        const std::string sql =
            "SELECT rowid, * FROM " + QuoteIdentifier(table) + " WHERE rowid >= ? ORDER BY rowid LIMIT ?";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_rowStmt, nullptr) != SQLITE_OK)
            return nullptr;
        m_rowTable = table;
    }
    // A statement must be reset before it takes new values.
    sqlite3_reset(m_rowStmt);
    sqlite3_bind_int64(m_rowStmt, 1, rowId);
    // Records sorted otherwise would read 256 rows for each one.
    sqlite3_bind_int(m_rowStmt, 2, m_inMemory && inOrder ? 256 : 1);
    while (sqlite3_step(m_rowStmt) == SQLITE_ROW) {
        StoredRow& row = m_rows.emplace_back();
        row.id = sqlite3_column_int64(m_rowStmt, 0);
        // Column 0 is the rowid, so the table's own columns start at 1 in the statement and at 0
        // in values.
        const int n = sqlite3_column_count(m_rowStmt) - 1;
        row.values.resize(size_t(std::max(n, 0)));
        for (int c = 0; c < n; ++c) {
            StoredValue& v = row.values[size_t(c)];
            v.type = sqlite3_column_type(m_rowStmt, c + 1);
            if (v.type == SQLITE_INTEGER)
                v.integer = sqlite3_column_int64(m_rowStmt, c + 1);
            else if (v.type == SQLITE_FLOAT)
                v.real = sqlite3_column_double(m_rowStmt, c + 1);
            else if (v.type == SQLITE_TEXT)
                v.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(m_rowStmt, c + 1)),
                              size_t(sqlite3_column_bytes(m_rowStmt, c + 1)));
        }
    }
    // Ends the read; left open, it would keep its lock on a database file.
    sqlite3_reset(m_rowStmt);
    // The query gives the first row at or after rowId: when 7 is gone, row 8 comes first and the
    // answer for 7 is null.
    return !m_rows.empty() && m_rows.front().id == rowId ? &m_rows.front().values : nullptr;
}

bool CDbStaging::ReadRow(const CString& table, long long rowId, const std::vector<DbColumn>& columns,
                         std::vector<CDbVariant>& values)
{
    // Every column gets a value, null at first, so the caller finds the full size even when the
    // row is missing.
    values.assign(columns.size(), CDbVariant::Null());
    const std::vector<StoredValue>* row = RowAhead(table, rowId);
    if (!row)
        return false;
    // The two sizes can differ: ReadColumns stops at kMaxFields, while the stored row holds all
    // the table's columns.
    const size_t n = std::min(row->size(), columns.size());
    for (size_t c = 0; c < n; ++c) {
        const int kind = columns[c].vt;
        const StoredValue& stored = (*row)[c];
        CDbVariant& v = values[c];
        switch (stored.type) {
        case SQLITE_INTEGER: {
            const long long i = stored.integer;
            // SQLite can store a whole number as an integer in a column meant for reals: 12 in a
            // VT_CY column comes back as 12.0 of kind VT_CY.
            if (kind == VT_R4 || kind == VT_R8 || kind == VT_CY || kind == VT_DATE) {
                v = CDbVariant(double(i));
                v.vt = kind;
            } else if (kind == VT_BOOL || kind == VT_UI1 || kind == VT_I2 || kind == VT_I4) {
                v = CDbVariant::Of(kind, i);
            } else if (i >= INT32_MIN && i <= INT32_MAX) {
                v = CDbVariant::Of(VT_I4, i);
            } else {
                // Beyond 32 bits the number goes into a double: 3000000000 does not fit VT_I4.
                v = CDbVariant(double(i));
            }
            break;
        }
        case SQLITE_FLOAT:
            v = CDbVariant(stored.real);
            // Other kinds leave the value as it was made, so 2.5 in an integer column is not cut
            // to 2.
            if (kind == VT_R4 || kind == VT_CY || kind == VT_DATE)
                v.vt = kind;
            break;
        case SQLITE_TEXT: {
            // Text stays text whatever the column's kind; no number or date is read out of it.
            const std::string_view text(stored.text);
            // ASCII is the same in both code pages: no conversion.
            const bool ascii = std::all_of(text.begin(), text.end(), [](char ch) { return (ch & 0x80) == 0; });
            v = CDbVariant(ascii ? CString(text) : CString::FromUtf8(text));
            break;
        }
        default: break; // null and blobs
        }
    }
    return true;
}
