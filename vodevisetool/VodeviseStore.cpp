/*
 * Keeps one file open, as an SQLite connection or as the path of an Access file, and one of its
 * tables in memory as display texts. Open lists the tables, LoadTable then fills fields, texts and
 * rowids, and the record methods work on the table loaded last. An edit goes to the file first and
 * reaches memory only when SQLite has accepted it; m_rows and m_rowIds grow and shrink together,
 * so one index finds a record's texts and its row. Create and ExportTo build a whole file under a
 * scratch name and rename it into place.
 */
#include "vodevisetool/VodeviseStore.h"

#include "platform/db/DbReaders.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace {

// Finalizes a statement when its VsStmt goes out of scope, so the early returns below need no
// cleanup of their own. unique_ptr does not call it for a null pointer.
struct VsStmtCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using VsStmt = std::unique_ptr<sqlite3_stmt, VsStmtCloser>;

// Compiles one SQL text. On failure the result is null and error holds SQLite's message, copied
// out at once because the next call on db may replace it; on success error stays as it was, so
// callers test the pointer.
VsStmt VsPrepare(sqlite3* db, const QString& sql, QString& error)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return VsStmt(stmt);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when this
// returns and the statement runs later. An empty text is bound as a text of length 0, not as null;
// SetText relies on that.
void VsBindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// SQLite keeps a column's declared type as free text, so the kind is found by searching for parts
// of words, and the first match wins: "BIGINT" is a long, and so is "FLOATING POINT", because
// "POINT" holds "INT" and that test comes before "FLOA". Anything unmatched, an empty declaration
// included, is text.
int VsTypeOfDeclared(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains("BOOL"))
        return kFieldBoolean;
    if (t.contains("DATE") || t.contains("TIME"))
        return kFieldDate;
    if (t.contains("INT"))
        return kFieldLong;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("NUM") || t.contains("DEC"))
        return kFieldDouble;
    return kFieldText;
}

// Gives an Access column its field type. Whatever has no case here, such as VT_BSTR or VT_BLOB, is
// treated as text.
int VsTypeOfVariant(int vt)
{
    switch (vt) {
    case VT_BOOL: return kFieldBoolean;
    case VT_UI1: return kFieldByte;
    case VT_I2: return kFieldInteger;
    case VT_I4: return kFieldLong;
    case VT_CY: return kFieldCurrency;
    case VT_R4: return kFieldSingle;
    case VT_R8: return kFieldDouble;
    case VT_DATE: return kFieldDate;
    default: return kFieldText;
    }
}

// Names the type a column is declared with in an exported file, which LoadTable also notes for
// Access columns. The three integer widths share INTEGER and the two float widths share REAL, so
// the width is not kept.
const char* VsDeclaredOfVariant(int vt)
{
    switch (vt) {
    case VT_BOOL: return "BOOLEAN";
    case VT_UI1:
    case VT_I2:
    case VT_I4: return "INTEGER";
    case VT_CY: return "MONEY";
    case VT_R4:
    case VT_R8: return "REAL";
    case VT_DATE: return "DATETIME";
    default: return "TEXT";
    }
}

// Goes by the type of the stored value, not of the column: SQLite lets each row hold a different
// type in the same column.
CDbVariant VsColumn(sqlite3_stmt* stmt, int c)
{
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, c);
        // The variant's integer is an int. A wider value, say 3000000000, is carried as a double,
        // which is exact only up to 2^53.
        if (v >= INT32_MIN && v <= INT32_MAX)
            return CDbVariant(int(v));
        return CDbVariant(double(v));
    }
    case SQLITE_FLOAT:
        return CDbVariant(sqlite3_column_double(stmt, c));
    case SQLITE_TEXT: {
        // The text is fetched before its length is asked for: sqlite3_column_bytes then gives the
        // size of the UTF-8 form just made. Passing the length also keeps zero characters inside a
        // text from ending it early.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        CDbVariant v;
        v.vt = VT_BSTR;
        v.strVal = CString::FromQString(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
        return v;
    }
    case SQLITE_BLOB: {
        // Only the fact that there is a blob is passed on, not its bytes; VariantToText shows it
        // as an empty text.
        CDbVariant v;
        v.vt = VT_BLOB;
        return v;
    }
    default:
        return CDbVariant::Null();
    }
}

// A sibling of path that no other file uses, for writing before the rename.
QString VsScratchBeside(const QString& path)
{
    // For "a.db" this tries "a.db.tmp0", then "a.db.tmp1" and so on. The name stays in the folder
    // of path because std::rename cannot move a file to another file system.
    for (int i = 0;; ++i) {
        const QString candidate = path + QString(".tmp%1").arg(i);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Last step of Create and ExportTo, run when the scratch file is complete and closed. If the
// rename fails, the scratch file is removed, so no stray copy stays behind.
bool VsRenameOver(const QString& from, const QString& to, QString& error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        error = QString::fromUtf8("The file %1 cannot be written.").arg(QDir::toNativeSeparators(to));
        QFile::remove(from);
        return false;
    }
    return true;
}

QString VsDateText(double oleDate)
{
    const qint64 days = qint64(std::floor(oleDate));
    const QDate date = QDate(1899, 12, 30).addDays(days);
    const int seconds = int(std::llround((oleDate - double(days)) * 86400.0));
    return date.toString("yyyy-MM-dd") + QTime(0, 0).addSecs(seconds).toString(" HH:mm:ss");
}

} // namespace

// Names cannot be bound like values, so each one that enters an SQL text passes through here: a"b
// becomes "a""b", and the quote inside no longer ends the name.
QString QuoteSqlName(const QString& name)
{
    QString quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

QString VariantToText(const CDbVariant& value)
{
    // Null, an empty text and a blob all come out as an empty string, so the views cannot tell
    // them apart. Floats get six decimals, 2.5 giving "2.500000"; currency and dates follow the
    // user's locale, and a date loses its time of day.
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return QString();
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_INT:
        return QString::number(value.intVal);
    case VT_R4:
    case VT_R8:
        return QString::asprintf("%f", value.dblVal);
    case VT_CY:
        return QLocale().toCurrencyString(value.dblVal);
    case VT_DATE: {
        const QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(value.dblVal)));
        return QLocale().toString(date, QLocale::ShortFormat);
    }
    case VT_BSTR:
        return value.strVal.ToQString();
    case VT_BOOL:
        return value.intVal ? "TRUE" : "FALSE";
    default:
        return QString();
    }
}

VodeviseStore::~VodeviseStore() { Close(); }

bool VodeviseStore::IsAccessPath(const QString& path)
{
    // Decided by the last suffix alone, in either case; the content is not looked at. Open chooses
    // its reader by this answer.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == "mdb" || suffix == "accdb";
}

bool VodeviseStore::Create(const QString& path, const std::vector<VodeviseFieldDef>& fields, bool allowEmptyText,
                           QString& error)
{
    // SQLite has no table without columns, so this is refused before a scratch file is made.
    if (fields.empty()) {
        error = QString::fromUtf8("The table must have at least one field.");
        return false;
    }
    QString create = "CREATE TABLE \"Table\" (";
    for (size_t i = 0; i < fields.size(); ++i) {
        const VodeviseFieldDef& f = fields[i];
        const QString name = QuoteSqlName(f.name);
        create += i ? ", " : "";
        // Two kinds of column are made: long integers, and text for every other type, with
        // f.length as the limit.
        if (f.type == kFieldLong) {
            // INTEGER affinity turns the text "12" into the number 12 but leaves "abc" a text and
            // 2.5 a real, which the typeof test then refuses. The IS NULL part is needed because
            // typeof gives 'null' for an empty field, and AddRecord inserts nulls.
            create += name + " INTEGER CHECK (" + name + " IS NULL OR (typeof(" + name + ") = 'integer' AND " +
                      name + " BETWEEN -2147483648 AND 2147483647))";
        } else {
            // Joined, not QString::arg: a name may hold "%1" or "%2".
            create += name + " TEXT CHECK (" + name + " IS NULL OR length(" + name +
                      ") <= " + QString::number(f.length) + ")";
            // Null still passes: a field may have no value even where the empty text is refused.
            if (!allowEmptyText)
                create += " CHECK (" + name + " IS NULL OR length(" + name + ") > 0)";
        }
    }
    create += ")";

    // From here until the rename, path itself is not touched.
    const QString scratch = VsScratchBeside(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(scratch).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        error = QString::fromUtf8("The file %1 cannot be created.").arg(QDir::toNativeSeparators(path));
        // SQLite usually hands out a connection even when opening fails, and it must be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        QFile::remove(scratch);
        return false;
    }
    char* message = nullptr;
    // A field list SQLite cannot accept, such as two fields of the same name, is reported here
    // with SQLite's own message.
    const int rc = sqlite3_exec(db, create.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = QString::fromUtf8("The table cannot be created: %1").arg(QString::fromUtf8(message ? message : ""));
        sqlite3_free(message);
    }
    // Closed before the file is removed or renamed, on success and on failure alike.
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(scratch);
        return false;
    }
    return VsRenameOver(scratch, path, error);
}

bool VodeviseStore::Open(const QString& path, QString& error)
{
    // The new file is opened and its tables are listed before Close lets go of the old one, so a
    // failed Open leaves the current file and its loaded table in place.
    QStringList tables;
    if (IsAccessPath(path)) {
        CStringArray names;
        CString failure;
        if (!ListAccessTables(CString::FromQString(path), names, failure)) {
            error = failure.ToQString();
            return false;
        }
        for (int i = 0; i < names.GetSize(); ++i)
            tables << names[i].ToQString();
        Close();
        // Must follow Close, which clears the flag. No connection exists for an Access file, so
        // this flag is also what makes IsOpen true.
        m_readOnly = true;
    } else {
        if (!QFileInfo(path).isFile()) {
            error = QString::fromUtf8("The file %1 cannot be found.").arg(QDir::toNativeSeparators(path));
            return false;
        }
        sqlite3* db = nullptr;
        // SQLite opens nearly any file without looking inside; the query makes it read the header
        // and the schema, so a file that is no database is turned away here. Without
        // SQLITE_OPEN_CREATE, no new file appears by accident.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            error = QString::fromUtf8("The file %1 is not a valid vodevise.")
                        .arg(QDir::toNativeSeparators(path));
            return false;
        }
        QString failure;
        // Leaves out SQLite's own tables, such as sqlite_sequence. The underscore is escaped
        // because LIKE takes it for any one character, which would also hide a user's table named
        // "sqliteX".
        VsStmt stmt = VsPrepare(db,
                                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                "ESCAPE '\\' ORDER BY rowid",
                                failure);
        while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
        stmt.reset();
        Close();
        m_db = db;
    }
    // Set after Close, which empties both members. No table is loaded yet: Fields and RecordCount
    // stay empty until LoadTable.
    m_path = path;
    m_tables = tables;
    return true;
}

void VodeviseStore::Close()
{
    // Runs before every successful Open and in the destructor, and may be called again when
    // nothing is open. References handed out by Path, Text or Record do not outlive it.
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
    m_readOnly = false;
    m_path.clear();
    m_tables.clear();
    m_table.clear();
    m_fields.clear();
    m_declared.clear();
    m_rows.clear();
    m_rowIds.clear();
}

bool VodeviseStore::LoadTable(const QString& table, QString& error)
{
    // Everything is read into locals and moved into the members at the end, so a failed read
    // leaves the table loaded before.
    std::vector<VodeviseField> fields;
    std::vector<QString> declared;
    std::vector<std::vector<QString>> rows;
    std::vector<long long> rowIds;
    if (m_readOnly) {
        DbTable data;
        CString failure;
        if (!ReadAccessTable(CString::FromQString(m_path), CString::FromQString(table), data, failure)) {
            error = failure.ToQString();
            return false;
        }
        for (const DbColumn& c : data.columns) {
            fields.push_back({c.name.ToQString(), VsTypeOfVariant(c.vt)});
            declared.push_back(VsDeclaredOfVariant(c.vt));
        }
        rows.reserve(data.rows.size());
        for (const auto& row : data.rows) {
            std::vector<QString> texts;
            texts.reserve(row.size());
            for (const CDbVariant& v : row)
                texts.push_back(VariantToText(v));
            rows.push_back(std::move(texts));
            // Access rows have no rowid here. The 0 only keeps the list as long as m_rows; the
            // methods that use rowids stop at m_readOnly first.
            rowIds.push_back(0);
        }
    } else {
        // The rowid is added as column 0 so that SetText and DeleteRecord can find the row again.
        // The table's own columns therefore start at 1, and column c is field c - 1.
        VsStmt stmt = VsPrepare(m_db, "SELECT rowid, * FROM " + QuoteSqlName(table) + " ORDER BY rowid", error);
        if (!stmt)
            return false;
        const int n = sqlite3_column_count(stmt.get());
        for (int c = 1; c < n; ++c) {
            // Null when a column was declared without a type; the empty text then makes it a text
            // field.
            const char* type = sqlite3_column_decltype(stmt.get(), c);
            declared.push_back(QString::fromUtf8(type ? type : ""));
            fields.push_back({QString::fromUtf8(sqlite3_column_name(stmt.get(), c)), VsTypeOfDeclared(declared.back())});
        }
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            rowIds.push_back(sqlite3_column_int64(stmt.get(), 0));
            std::vector<QString> texts;
            texts.reserve(size_t(n - 1));
            for (int c = 1; c < n; ++c)
                texts.push_back(VariantToText(VsColumn(stmt.get(), c)));
            rows.push_back(std::move(texts));
        }
        // The loop also ends on an error, and then a partly read table must not replace the loaded
        // one.
        if (rc != SQLITE_DONE) {
            error = QString::fromUtf8(sqlite3_errmsg(m_db));
            return false;
        }
    }
    m_table = table;
    m_fields = std::move(fields);
    m_declared = std::move(declared);
    m_rows = std::move(rows);
    m_rowIds = std::move(rowIds);
    return true;
}

bool VodeviseStore::AddRecord(QString& error)
{
    if (m_readOnly) {
        error = QString::fromUtf8("This Access file is open read-only.");
        return false;
    }
    if (!Exec("INSERT INTO " + QuoteSqlName(m_table) + " DEFAULT VALUES", error))
        return false;
    // The rowid SQLite just gave the row on this connection. Its texts start out empty, which is
    // how VariantToText shows null.
    m_rowIds.push_back(sqlite3_last_insert_rowid(m_db));
    m_rows.emplace_back(m_fields.size());
    return true;
}

bool VodeviseStore::SetText(int record, int field, const QString& text, QString& error)
{
    if (m_readOnly) {
        error = QString::fromUtf8("This Access file is open read-only.");
        return false;
    }
    // An index out of range changes nothing and gives no message: error keeps what the caller
    // passed in.
    if (record < 0 || record >= RecordCount() || field < 0 || field >= int(m_fields.size()))
        return false;
    // True for each type but text, dates and booleans included: their blanks are trimmed, and an
    // emptied field becomes null.
    const bool number = m_fields[size_t(field)].type != kFieldText;
    VsStmt stmt = VsPrepare(m_db,
                            "UPDATE " + QuoteSqlName(m_table) + " SET " + QuoteSqlName(m_fields[size_t(field)].name) +
                                " = ? WHERE rowid = ?",
                            error);
    if (!stmt)
        return false;
    const QString value = number ? text.trimmed() : text;
    // A file made elsewhere may lack the checks a created vodevise has: a
    // long-integer field refuses other texts here too.
    if (m_fields[size_t(field)].type == kFieldLong && !value.isEmpty()) {
        // " 42 " arrives here trimmed and passes; "abc" does not parse, and "3000000000" parses
        // but lies above 2147483647.
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok || n < INT32_MIN || n > INT32_MAX) {
            error = QString::fromUtf8("\"%1\" is not a whole number the field \"%2\" accepts "
                                      "(from -2147483648 to 2147483647).\nThe value was not saved.")
                        .arg(value, m_fields[size_t(field)].name);
            return false;
        }
    }
    // An emptied number is no value; an emptied text stays a text, which a
    // field that refuses zero-length texts then refuses.
    if (number && value.isEmpty())
        sqlite3_bind_null(stmt.get(), 1);
    else
        VsBindText(stmt.get(), 1, value);
    sqlite3_bind_int64(stmt.get(), 2, m_rowIds[size_t(record)]);
    // No transaction is open, so the new value is committed by this step; there is no separate
    // save.
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) {
        const QString name = m_fields[size_t(field)].name;
        // The low byte is the primary code. An extended code such as 275, a failed CHECK, is 256 +
        // 19 and still counts as SQLITE_CONSTRAINT, which is 19.
        if ((rc & 0xff) != SQLITE_CONSTRAINT)
            error = QString::fromUtf8(sqlite3_errmsg(m_db));
        else if (m_fields[size_t(field)].type == kFieldLong)
            error = QString::fromUtf8("\"%1\" is not a whole number the field \"%2\" accepts "
                                      "(from -2147483648 to 2147483647).")
                        .arg(value, name);
        else if (value.isEmpty())
            error = QString::fromUtf8("The field \"%1\" does not accept an empty text.").arg(name);
        else
            error = QString::fromUtf8("The text is too long for the field \"%1\".").arg(name);
        error += QString::fromUtf8("\nThe value was not saved.");
        return false;
    }
    // The stored value as the file now gives it (a number loses its blanks).
    VsStmt read = VsPrepare(m_db,
                            "SELECT " + QuoteSqlName(m_fields[size_t(field)].name) + " FROM " + QuoteSqlName(m_table) +
                                " WHERE rowid = ?",
                            error);
    // "007" typed into a long-integer field is stored as 7, and the view then shows "7".
    if (read) {
        sqlite3_bind_int64(read.get(), 1, m_rowIds[size_t(record)]);
        if (sqlite3_step(read.get()) == SQLITE_ROW)
            m_rows[size_t(record)][size_t(field)] = VariantToText(VsColumn(read.get(), 0));
    }
    return true;
}

bool VodeviseStore::DeleteRecord(int record, QString& error)
{
    if (m_readOnly) {
        error = QString::fromUtf8("This Access file is open read-only.");
        return false;
    }
    if (record < 0 || record >= RecordCount())
        return false;
    VsStmt stmt = VsPrepare(m_db, "DELETE FROM " + QuoteSqlName(m_table) + " WHERE rowid = ?", error);
    if (!stmt)
        return false;
    sqlite3_bind_int64(stmt.get(), 1, m_rowIds[size_t(record)]);
    if (sqlite3_step(stmt.get()) != SQLITE_DONE) {
        error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    // Only after the file has lost the row. Later records move down by one, so an index kept from
    // before now names the next record.
    m_rows.erase(m_rows.begin() + record);
    m_rowIds.erase(m_rowIds.begin() + record);
    return true;
}

bool VodeviseStore::Exec(const QString& sql, QString& error)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text from sqlite3_exec belongs to the caller; it is copied first and then released
        // with sqlite3_free, which accepts null.
        error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool VodeviseStore::ExportTo(const QString& path, QString& error) const
{
    const QString scratch = VsScratchBeside(path);
    sqlite3* db = nullptr;
    // Until the rename only the scratch file has been written, so path keeps what it held.
    auto fail = [&](const QString& why) {
        error = why;
        sqlite3_close(db);
        QFile::remove(scratch);
        return false;
    };
    if (sqlite3_open_v2(QFile::encodeName(scratch).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8("The file %1 cannot be created.").arg(QDir::toNativeSeparators(path)));
    // One transaction for all tables also spares SQLite a commit, with its wait for the disk,
    // after each inserted row.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    for (const QString& table : m_tables) {
        DbTable data;
        if (m_readOnly) {
            CString failure;
            if (!ReadAccessTable(CString::FromQString(m_path), CString::FromQString(table), data, failure))
                return fail(failure.ToQString());
        } else {
            QString failure;
            VsStmt stmt = VsPrepare(m_db, "SELECT * FROM " + QuoteSqlName(table) + " ORDER BY rowid", failure);
            if (!stmt)
                return fail(failure);
            // Columns are rebuilt from name and type alone. From an SQLite file, long and double
            // kinds become INTEGER and REAL, and the others are declared TEXT.
            for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c) {
                const char* type = sqlite3_column_decltype(stmt.get(), c);
                const int kind = VsTypeOfDeclared(QString::fromUtf8(type ? type : ""));
                data.columns.push_back({CString::FromQString(QString::fromUtf8(sqlite3_column_name(stmt.get(), c))),
                                        kind == kFieldLong ? VT_I4 : kind == kFieldDouble ? VT_R8 : VT_BSTR});
            }
            while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
                data.rows.emplace_back();
                for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c)
                    data.rows.back().push_back(VsColumn(stmt.get(), c));
            }
        }
        QString create = "CREATE TABLE " + QuoteSqlName(table) + " (";
        QString insert = "INSERT INTO " + QuoteSqlName(table) + " VALUES (";
        for (size_t c = 0; c < data.columns.size(); ++c) {
            create += (c ? ", " : "") + QuoteSqlName(data.columns[c].name.ToQString()) + ' ' +
                      VsDeclaredOfVariant(data.columns[c].vt);
            insert += c ? ", ?" : "?";
        }
        QString failure;
        // A CREATE TABLE with empty parentheses is a syntax error, which would end the whole
        // export.
        if (data.columns.empty())
            continue;
        VsStmt created = VsPrepare(db, create + ")", failure);
        // When the prepare fails, its reason is in failure; when the step fails, failure is empty
        // and the connection has the reason.
        if (!created || sqlite3_step(created.get()) != SQLITE_DONE)
            return fail(failure.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : failure);
        VsStmt add = VsPrepare(db, insert + ")", failure);
        if (!add)
            return fail(failure);
        for (const auto& row : data.rows) {
            // A statement that has run must be reset before SQLite accepts new bindings.
            sqlite3_reset(add.get());
            for (size_t c = 0; c < row.size() && c < data.columns.size(); ++c) {
                const CDbVariant& v = row[c];
                // SQLite numbers the placeholders from 1.
                const int i = int(c) + 1;
                // Chosen by the value's own type, since values in a column may differ. Blobs are
                // written as null, as VsColumn brings no bytes.
                switch (v.vt) {
                case VT_EMPTY:
                case VT_NULL:
                case VT_BLOB: sqlite3_bind_null(add.get(), i); break;
                case VT_R4:
                case VT_R8:
                case VT_CY: sqlite3_bind_double(add.get(), i, v.dblVal); break;
                case VT_DATE: VsBindText(add.get(), i, VsDateText(v.dblVal)); break;
                case VT_BOOL: sqlite3_bind_int(add.get(), i, v.intVal ? 1 : 0); break;
                case VT_BSTR: VsBindText(add.get(), i, v.strVal.ToQString()); break;
                default: sqlite3_bind_int64(add.get(), i, v.intVal); break;
                }
            }
            if (sqlite3_step(add.get()) != SQLITE_DONE)
                return fail(QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    // Closed before the rename, so that the file is complete under its scratch name.
    sqlite3_close(db);
    return VsRenameOver(scratch, path, error);
}
