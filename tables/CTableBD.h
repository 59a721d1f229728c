#pragma once
// CTableBD: a table (kind 2) showing the selected records of its own data
// source, one row per record and one column per chosen field, optionally
// under a row of field names and beside a column of record numbers. Its
// cells are read-only and its structure follows the records: rows and
// columns are neither added, split, deleted nor merged.
//
// A table read without a source (its data file missing, its source not
// opening, its stored filter refused) keeps its stored cells and its stored
// link (file, table, connect string, filter and selection bytes), which it
// writes back unchanged; a page puts a plain copy in its place.
#include "tables/CTableau.h"

#include <memory>
#include <vector>

class CMergeDataSource;

class CTableBD : public CTableau {
    DECLARE_SERIAL(CTableBD)

public:
    // Selection bytes stored at most: the count is one byte, 2040 records.
    static constexpr int kMaxSelectionBytes = 255;

    // An empty table without source, for the archive.
    CTableBD();
    // Opens its source on the data file's table and builds the grid for its
    // records; without a record (the source said why) it has no source and
    // the caller discards it.
    CTableBD(const CString& dataFile, const CString& table, const CString& connect,
             const std::vector<unsigned>& fieldMap, int headerRows, int numberColumn);
    ~CTableBD() override;

    CMergeDataSource* GetSource() const { return m_pSource.get(); }

    // The grid (cells without size) for the selected records and the field map.
    void BuildGrid(BOOL bClear);
    // Field names, record values (first line) and numbers, then fitting.
    void FillFromRecords();
    // Empties every cell, then fills the present grid again.
    void Refresh();
    void Reconfigure(const std::vector<unsigned>& fieldMap, int headerRows, int numberColumn);
    void ClearAll();

    void Serialize(CArchive& ar) override;
    CDraw* Clone() override;
    int GetTableKind() override { return 2; }
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // Menu 752 (tests read it as it would be shown).
    void BuildDatabaseMenu(ZqMenu& menu);

    // The header row and the number column never move; a column move takes
    // its field along, so that a refresh fills it with the same field.
    BOOL Permute(int kind, int from, int to) override;
    BOOL IsBandFixed(int kind, int index) override;

    int m_nHeaderRows = 0;
    int m_nNumberColumn = 0;
    std::vector<unsigned> m_arrFieldMap;

private:
    // The source opened on the stored link, null when it cannot be.
    static std::unique_ptr<CMergeDataSource> OpenSource(const CString& dataFile, const CString& table,
                                                        const CString& connect);
    void StoreSelection(CArchive& ar) const;
    void ApplySelection(const std::vector<BYTE>& bits);
    // A field's text for the source's current entries (names or values).
    CString FieldText(unsigned field, bool bName) const;

    std::unique_ptr<CMergeDataSource> m_pSource;
    // The link as read, written back while there is no source.
    CString m_strDataFile, m_strTable, m_strConnect, m_strFilter;
    std::vector<BYTE> m_storedSelection;
};
