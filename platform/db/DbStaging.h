#pragma once
// The SQLite database a merge source queries: an in-memory copy of a table
// read by one of the readers (DbReaders.h), or an SQLite file of the
// program's own, opened read-write. Identifiers are always quoted and values
// always bound; the only SQL text from outside is the source's filter tail.
#include "platform/db/DbReaders.h"

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CDbStaging {
public:
    // Text compared without regard to case (a collation of every database).
    static constexpr const char* kNoCaseCollation = "PAVO_NOCASE";

    // What the authorizer lets statements do.
    enum class Access {
        Read,  // SELECT and reading tables
        Write, // also INSERT, UPDATE and DELETE on the database's tables
        Alter, // also the one ALTER TABLE on the table given
        Stage, // creating and filling the staged table
    };

    CDbStaging() = default;
    ~CDbStaging();
    CDbStaging(const CDbStaging&) = delete;
    CDbStaging& operator=(const CDbStaging&) = delete;

    bool OpenMemory(CString& error);
    // An existing SQLite file, read-write.
    bool OpenFile(const CString& path, CString& error);
    // Creates the table with the reader's columns and copies its rows, in
    // one transaction. Each row's values are let go once copied (the rows
    // stay, empty), so that the copy grows in the memory they leave instead
    // of beside the whole table.
    bool Stage(const CString& table, DbTable& data, CString& error);
    // The columns of a table of the database, their kinds from the declared
    // types; false when the table is absent.
    bool ReadColumns(const CString& table, std::vector<DbColumn>& columns, CString& error);
    // The user tables of an SQLite file.
    static bool ListTables(const CString& path, CStringArray& names, CString& error);

    // The row ids of the table's rows that where keeps (an SQLite expression,
    // empty for all) in the order given (an ORDER BY list, empty for the
    // stored order); params are bound to its '?' in order.
    bool Select(const CString& table, const std::string& where, const std::string& order,
                const std::vector<CDbVariant>& params, std::vector<long long>& rowIds, CString& error);
    // Runs one statement that returns no row, with its '?' values bound,
    // under access (the table for Alter). Text after the statement is
    // refused, unrun.
    bool Execute(const std::string& sql, const std::vector<CDbVariant>& params, Access access,
                 const CString& table, CString& error);
    // Runs one such statement once per row of values, all in one
    // transaction under Write: any failure rolls every row back.
    bool ExecuteEach(const std::string& sql, const std::vector<std::vector<CDbVariant>>& rows, CString& error);
    // The values of one row, each converted to its column's kind.
    bool ReadRow(const CString& table, long long rowId, const std::vector<DbColumn>& columns,
                 std::vector<CDbVariant>& values);

    sqlite3* Handle() const { return m_db; }
    // "name" with its quotes doubled, in UTF-8.
    static std::string QuoteIdentifier(const CString& name);
    // Every action the authorizer was asked about since the last call, as
    // "code arg1 arg2" with "+" when allowed, "-" when denied.
    std::vector<std::string> TakeAuthorizerLog();

private:
    class AccessScope;
    void Close();
    void InstallHooks();
    static int Authorize(void* self, int action, const char* a, const char* b, const char* database,
                         const char* trigger);

    sqlite3* m_db = nullptr;
    Access m_access = Access::Read;
    std::string m_alterTable; // in UTF-8, while m_access is Alter
    std::vector<std::string> m_log;
    // A value as SQLite gave it, converted to its column's kind when read.
    struct StoredValue {
        int type = 0; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, else null
        long long integer = 0;
        double real = 0;
        std::string text;
    };
    struct StoredRow {
        long long id = 0;
        std::vector<StoredValue> values;
    };
    // The values of row rowId of table, read ahead with the rows after it;
    // null when there is no such row.
    const std::vector<StoredValue>* RowAhead(const CString& table, long long rowId);
    void ForgetRows();

    sqlite3_stmt* m_rowStmt = nullptr;
    CString m_rowTable;
    // A copy staged in memory changes only through this class: its rows
    // are read ahead, since a merge asks for them one after the other. An
    // SQLite file of the user's is read a row at a time, as it stands.
    bool m_inMemory = false;
    std::vector<StoredRow> m_rows; // in rowid order
    long long m_lastAsked = -1;    // read ahead only when rows come in order
};
