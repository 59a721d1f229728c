#pragma once
// CMergeDataSource: the mail-merge data source a document attaches: one
// table of one data file, read record by record for the merge fields,
// filtered and sorted by a clause (MergeFilter, never run as text), with a
// per-record selection.
//
// Each kind of file has its reader (platform/db), chosen by the file's
// extension; the reader's table is staged in an in-memory SQLite database
// where the queries run. The program's own SQLite files (.sqlite) are
// queried in place, read-write; only they take statements and column
// changes. Two display families follow the kind:
// .accdb and .xlsx sources show "est VRAI" and "%g", the others "TRUE" and
// "%.2f".
#include "data/merge/MergeFilter.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"
#include "platform/db/DbReaders.h"

#include <memory>
#include <vector>

class CDbStaging;
class QTemporaryDir;

class CMergeDataSource {
public:
    // The first display and name entry of field 0.
    static constexpr int kReservedValues = 20;

    // An empty, unopened source (no file, no field, no record).
    CMergeDataSource();
    // A source on a table of a data file; nothing is opened yet. m_nRecords
    // is -1 when the workbook's worksheet was not found.
    CMergeDataSource(const CString& path, const CString& table, const CString& connect, int bColNameHeader);
    ~CMergeDataSource();
    CMergeDataSource(const CMergeDataSource&) = delete;
    CMergeDataSource& operator=(const CMergeDataSource&) = delete;

    // Reads the data, the field names and the markers, then runs the first
    // query. False when the file or table cannot be read, or when there is
    // no record (message 57362, except while the address book is open).
    bool Open();
    // What the last Open read otherwise than the file holds it (the readers'
    // notes, DbReaders.h): told to the user when the file is linked.
    const std::vector<CString>& ReadNotes() const { return m_readNotes; }

    // The tables of a data file (connect, path and table in and out; see the
    // .cpp): true when one table is determined, then in table.
    static bool GetTableNames(CString& connect, CString& path, CString& table, CStringArray* names);
    // The connect string of a document's stored link: "" (or ";PWD=" and a
    // password, which moves to the keyring when it is the file's, and leaves
    // the link), "Excel 8.0;", or "Text;" with at most one separator. False
    // for any other text, which the document refuses.
    static bool AcceptLinkConnect(CString& connect, const CString& path);
    // Appends the field names of a table; false on a failure.
    static bool GetFieldNames(const CString& connect, const CString& path, const CString& table,
                              CStringArray* names);

    // --- Records, selection and navigation ---
    // Reruns the query; "REINIT" keeps the filter, any other text replaces
    // it ("" removes it). A text that is not a filter clause is refused
    // unrun (said in French, naming the first token refused): false, and
    // the source keeps its former filter and records.
    bool Requery(const CString& filter);
    CString GetFilter() const { return m_strFilter; }
    void CountRecords() { m_nRecords = int(m_rowIds.size()); }
    // Every record selected.
    void SelectAllRecords();
    // Makes record n current: below 1 the first, past the last the last.
    void GoToRecord(int n);
    void MoveFirst(int bSelectedOnly);
    void MoveLast(int bSelectedOnly);
    // One record on (or to the nearest selected one); false, unmoved, when
    // there is none.
    bool MoveNext(int bSelectedOnly);
    bool MovePrev(int bSelectedOnly);
    // Searches field for text: kind 0 contains it, 1 equals it (an empty
    // text finds an empty field), 2 equals number. Direction 0 backward, 1
    // forward, 2 forward then backward. The "TRUE" family searches the query
    // by SQL from the current record, whatever the selection; the others
    // walk the selected records by their display texts and come back on a
    // miss. The text is matched literally.
    bool FindRecord(const CString& field, const CString& text, int direction, int kind, int number);
    // Another source's selection and current record, when it has as many
    // records.
    void CopySelection(const CMergeDataSource& other);

    // --- Schema changes and statements (the program's own SQLite files) ---
    // One statement that returns no row, built by the program; values go to
    // its '?' in order. False on the other kinds, which are read-only, and
    // on any error (shown when bReportError).
    bool ExecuteSql(const CString& sql, int bReportError);
    bool ExecuteSql(const CString& sql, const std::vector<CDbVariant>& values, int bReportError);
    // The statement once per row of values, in one transaction: all rows or
    // none. The error, if any, in error.
    bool ExecuteSqlRows(const CString& sql, const std::vector<std::vector<CDbVariant>>& rows, CString& error);
    // Adds a column of a plain type (TEXT, INTEGER, REAL...) or drops field
    // n, then reopens the source with its filter: 1 done, 0 refused (the
    // source still works), 2 the source could not reopen.
    int AddColumn(const CString& name, const CString& type);
    int DropColumn(int field);

    // The staging database's authorizer log since the last call (tests).
    std::vector<std::string> TakeAuthorizerLog();

    // --- Display texts ---
    void ShowFieldMarkers();
    void ShowValues();
    void LoadCurrentRecord();
    // The text of a value of the "TRUE"/"%.2f" family; unsupported kinds
    // give an empty text after message 51295.
    CString VariantToString(const CDbVariant& value);
    // The field number of a name (exact, with case), -1 when absent.
    int FindField(const CString& name) const;
    // The display entry of the named field; empty when absent.
    CString GetFieldText(const CString& name) const;
    // Whether values of the field are written between quotes in criteria.
    bool IsQuotedField(int field) const;
    // The display text of a field reference's part after '@': "<<n>>" for
    // field n, any other text a field name. Empty for a field not there.
    CString ResolveReference(const CString& reference) const;

    // Writes the schema.ini that describes a text source (separator, header,
    // and the column names once known) into the source's private folder.
    void WriteSchemaIni();

    int GetFieldCount() const { return m_nFields; }
    // The folder that holds the source's schema.ini (empty before one is written).
    CString GetSchemaFolder() const;

    int m_bColNameHeader = 1;
    int m_nProvider = 0; // 0 the "TRUE" family; 1 .accdb, 2 .xlsx
    CString m_strConnect;
    CString m_strVodevise; // the file; a text source's folder, with its '/'
    CString m_strTable;    // a text source's file name with '#' for its last '.'
    int m_nDisplayMode = 1; // 1 markers, 2 values
    int m_bTempCsv = 0;     // a workbook read as the text of its cells
    char m_chSeparator = ';';
    CStringArray m_arrFieldNames; // 20 reserved entries, then one per field
    CStringArray m_arrDisplay;    // the same indexing
    int m_nFields = 0;
    int m_nRecords = 0; // -1: the construction failed
    int m_nSelected = 0;
    int m_nCurrent = 0; // from 1
    CString m_strFilterField[6];
    int m_nFilterOperator[6] = {};
    CString m_strFilterValue[6];
    int m_nFilterLink[6] = {};
    CString m_strFilter;
    CString m_strSortField[3];
    int m_nSortOrder[3] = {};
    int* m_pSelection = nullptr; // m_nRecords entries, 1 selected; owned
    // 1: a picture field whose file is missing still builds its picture.
    int m_nKeepMissingPictures = 0;

private:
    enum class Kind { None, Text, Xls, Xlsx, Access, Sqlite };
    static Kind KindOf(const CString& path);
    bool ReadTable(DbTable& table, CString& error, bool* notFound) const;
    std::vector<CString> FieldNames() const;
    // Runs m_query into m_rowIds.
    bool RunQuery(CString& error);
    bool IsSelected(int record) const;
    int ChangeSchema(const std::string& statement);
    CString DisplayText(const CDbVariant& value, int field);
    void CloseData();

    Kind m_kind = Kind::None;
    std::unique_ptr<CDbStaging> m_pStaging;
    std::vector<DbColumn> m_columns;
    std::vector<long long> m_rowIds; // the current query's rows, in order
    MergeFilter m_query;             // m_strFilter, read
    std::vector<bool> m_reported;    // unsupported-kind box shown, per field
    std::unique_ptr<QTemporaryDir> m_pSchemaDir;
    std::vector<CString> m_readNotes;
};

// The DAO error box: the reader's text and number, OK only.
void ShowDaoException(const CString& text, int number);
