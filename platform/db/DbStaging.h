#pragma once
// The SQLite database a merge source queries: an in-memory copy of a table
// read by one of the readers (DbReaders.h), or an SQLite file of the
// program's own, opened read-write. Identifiers are always quoted and values
// always bound; the only SQL text from outside is the source's filter tail.
#include "platform/db/DbReaders.h"

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class CDbStaging {
public:
    CDbStaging() = default;
    ~CDbStaging();
    CDbStaging(const CDbStaging&) = delete;
    CDbStaging& operator=(const CDbStaging&) = delete;

    bool OpenMemory(CString& error);
    // An existing SQLite file, read-write.
    bool OpenFile(const CString& path, CString& error);
    // Creates the table with the reader's columns and copies its rows, in
    // one transaction.
    bool Stage(const CString& table, const DbTable& data, CString& error);
    // The columns of a table of the database, their kinds from the declared
    // types; false when the table is absent.
    bool ReadColumns(const CString& table, std::vector<DbColumn>& columns, CString& error);
    // The user tables of an SQLite file.
    static bool ListTables(const CString& path, CStringArray& names, CString& error);

    // The row ids of "SELECT ... FROM table" followed by tail (a WHERE and
    // ORDER BY clause in the ANSI code page), in the query's order.
    bool Select(const CString& table, const CString& tail, std::vector<long long>& rowIds, CString& error);
    // The values of one row, each converted to its column's kind.
    bool ReadRow(const CString& table, long long rowId, const std::vector<DbColumn>& columns,
                 std::vector<CDbVariant>& values);

    sqlite3* Handle() const { return m_db; }
    // "name" with its quotes doubled, in UTF-8.
    static std::string QuoteIdentifier(const CString& name);

private:
    void Close();
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_rowStmt = nullptr;
    CString m_rowTable;
};
