#pragma once
// CMergeDataSource: the mail-merge data source a document attaches: one
// table of one data file, read record by record for the merge fields,
// filtered and sorted by an SQL tail, with a per-record selection.
//
// Each kind of file has its reader (platform/db), chosen by the file's
// extension; the reader's table is staged in an in-memory SQLite database
// where the queries run. The program's own SQLite files (.sqlite) are
// queried in place, read-write. Two display families follow the kind:
// .accdb and .xlsx sources show "est VRAI" and "%g", the others "TRUE" and
// "%.2f".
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
    virtual ~CMergeDataSource();
    CMergeDataSource(const CMergeDataSource&) = delete;
    CMergeDataSource& operator=(const CMergeDataSource&) = delete;

    // Reads the data, the field names and the markers, then runs the first
    // query. False when the file or table cannot be read, or when there is
    // no record (message 57362, except while the address book is open).
    bool Open();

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

    // --- Records (the least the opening and the document need) ---
    // Reruns the query; "REINIT" keeps the filter, any other text replaces it.
    virtual bool Requery(const CString& filter);
    // Makes record n (from 1) current; past the last record, the last.
    void GoToRecord(int n);
    // Every record selected.
    void SelectAllRecords();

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
    CString DisplayText(const CDbVariant& value, int field);
    void CloseData();

    Kind m_kind = Kind::None;
    std::unique_ptr<CDbStaging> m_pStaging;
    std::vector<DbColumn> m_columns;
    std::vector<long long> m_rowIds; // the current query's rows, in order
    std::vector<bool> m_reported;    // unsupported-kind box shown, per field
    std::unique_ptr<QTemporaryDir> m_pSchemaDir;
};

// The DAO error box: the reader's text and number, OK only.
void ShowDaoException(const CString& text, int number);
