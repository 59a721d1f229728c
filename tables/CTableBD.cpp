/*
 * Fills a grid of read-only cells from the selected records of a data source and carries the link
 * to that source through saving, loading and copying. BuildGrid sizes the grid from the selection,
 * the field map and the two optional bands; FillFromRecords then writes into the grid that exists,
 * so building has to come first. On loading, the base class brings back the stored cells, and
 * their texts are replaced only when the source opens and takes the filter. Entry i of
 * m_arrFieldMap belongs to grid column i plus the number column, and both filling and moving
 * columns rely on that.
 */
#include "tables/CTableBD.h"

#include "data/CMergeDataSource.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "platform/afx/CArchive.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/ZqMenu.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"

#include <algorithm>

IMPLEMENT_SERIAL(CTableBD, CTableau, VERSIONABLE_SCHEMA | 10)

CTableBD::CTableBD() { m_nAutoFit = 1; }

CTableBD::CTableBD(const CString& dataFile, const CString& table, const CString& connect,
                   const std::vector<unsigned>& fieldMap, int headerRows, int numberColumn)
    : m_nHeaderRows(headerRows ? 1 : 0), m_nNumberColumn(numberColumn ? 1 : 0), m_arrFieldMap(fieldMap)
{
    m_nAutoFit = 1;
    m_strDataFile = dataFile;
    m_strTable = table;
    m_strConnect = connect;
    m_pSource = OpenSource(dataFile, table, connect);
    // The link members are already set here, but no grid is built: the object has no cells when
    // its source does not open.
    if (!m_pSource)
        return;
    m_nHandleMask = 1;
    BuildGrid(FALSE);
}

CTableBD::~CTableBD() = default;

std::unique_ptr<CMergeDataSource> CTableBD::OpenSource(const CString& dataFile, const CString& table,
                                                       const CString& connect)
{
    // A count of -1 straight after construction already means failure, so Open is not tried. The
    // count is tested again after Open, because a source without records is of no use to the table
    // either.
    auto source = std::make_unique<CMergeDataSource>(dataFile, table, connect, 1);
    // The source tells the user why it cannot open.
    if (source->m_nRecords == -1 || !source->Open() || source->m_nRecords <= 0)
        return nullptr;
    source->ShowFieldMarkers();
    return source;
}

// --- Grid and texts ----------------------------------------------------------

void CTableBD::ClearAll() { ClearCells(); }

void CTableBD::BuildGrid(BOOL bClear)
{
    // MakeEmptyGrid replaces the row lists but does not delete cells that are already children, so
    // an earlier grid has to be cleared first.
    if (bClear || !m_ppGrid.empty())
        ClearAll();
    // Selected records give the rows, not all records: 12 selected under a header row make 13
    // rows, and 3 fields beside a number column make 4 columns.
    const int records = m_pSource ? std::max(0, m_pSource->m_nSelected) : 0;
    MakeEmptyGrid(records + m_nHeaderRows, m_nNumberColumn + int(m_arrFieldMap.size()));
    m_nSelRow = m_nSelCol = -1;
    m_nSpacing = 0;
    for (CCell* pCell : m_ppGrid)
        pCell->SetEditable(0);
}

CString CTableBD::FieldText(unsigned field, bool bName) const
{
    // A field the source does not have (a stored map read against another
    // file) shows nothing.
    if (!m_pSource || field >= unsigned(m_pSource->m_nFields))
        return {};
    // The entries of the fields follow the first kReservedValues ones, so field 2 is read at
    // kReservedValues + 2. The result is checked against the array's own size as well, not just
    // against the field count.
    const INT_PTR at = CMergeDataSource::kReservedValues + INT_PTR(field);
    const CStringArray& entries = bName ? m_pSource->m_arrFieldNames : m_pSource->m_arrDisplay;
    if (at >= entries.GetSize())
        return {};
    CString text = entries[at];
    if (bName)
        return text;
    // The first line alone.
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '\r' || text[i] == '\n' || text[i] == '\v')
            return text.Left(i);
    return text;
}

void CTableBD::FillFromRecords()
{
    if (m_ppGrid.empty())
        return;
    // Columns after the number column hold the fields. When the map is shorter than that, the
    // columns past its end are left as they are.
    const int fields = m_nCols - m_nNumberColumn;
    if (m_nHeaderRows == 1)
        for (int c = 0; c < fields && size_t(c) < m_arrFieldMap.size(); ++c)
            PutCellText(Cell(0, m_nNumberColumn + c), FieldText(m_arrFieldMap[size_t(c)], true));
    if (m_pSource && m_pSource->m_nSelected > 0) {
        m_pSource->MoveFirst(1);
        for (int r = m_nHeaderRows; r < m_nRows; ++r) {
            for (int c = 0; c < fields && size_t(c) < m_arrFieldMap.size(); ++c)
                PutCellText(Cell(r, m_nNumberColumn + c), FieldText(m_arrFieldMap[size_t(c)], false));
            // Grid rows and records advance in step. When the records run out first, the remaining
            // rows are not written, which is why Refresh empties the cells beforehand.
            if (!m_pSource->MoveNext(1))
                break;
        }
    }
    if (m_nNumberColumn == 1) {
        for (int r = m_nHeaderRows; r < m_nRows; ++r) {
            CString number;
            // Numbers start at 1 below the header: with a header row, grid row 1 gives 1 - 1 + 1 =
            // 1.
            number.Format("%d", r - m_nHeaderRows + 1);
            PutCellText(Cell(r, 0), number);
        }
    }
    // Columns are fitted before rows, since the height of a paragraph depends on the lines its
    // column width gives it.
    FitColumnWidth(-1, -2, FALSE);
    FitRowHeight(-1, -1, FALSE);
    // The spacing does not change here; the call puts the cells back at the starts of their newly
    // fitted bands.
    SetCellSpacing(m_nSpacing);
}

void CTableBD::Refresh()
{
    for (CCell* pCell : m_ppGrid)
        ClearCellText(pCell);
    FillFromRecords();
}

void CTableBD::Reconfigure(const std::vector<unsigned>& fieldMap, int headerRows, int numberColumn)
{
    m_arrFieldMap = fieldMap;
    m_nHeaderRows = headerRows ? 1 : 0;
    m_nNumberColumn = numberColumn ? 1 : 0;
    // The new cells have no text: FillFromRecords has to be called afterwards to show the records.
    ClearAll();
    BuildGrid(FALSE);
}

// --- Moving bands --------------------------------------------------------------

BOOL CTableBD::IsBandFixed(int kind, int index)
{
    return index >= 0 && index < (kind == 0 ? m_nHeaderRows : m_nNumberColumn);
}

BOOL CTableBD::Permute(int kind, int from, int to)
{
    const int fixed = kind == 0 ? m_nHeaderRows : m_nNumberColumn;
    if (from < fixed || to < fixed)
        return FALSE;
    if (!CTableau::Permute(kind, from, to))
        return FALSE;
    if (kind == 1) {
        // From and to are grid columns, so the number column is subtracted to index the map.
        // Erasing first and inserting at t afterwards leaves the field at index t: {5, 7, 9} moved
        // from 0 to 2 becomes {7, 9, 5}.
        const size_t f = size_t(from - fixed), t = size_t(to - fixed);
        if (f < m_arrFieldMap.size() && t < m_arrFieldMap.size() && f != t) {
            const unsigned moved = m_arrFieldMap[f];
            m_arrFieldMap.erase(m_arrFieldMap.begin() + std::ptrdiff_t(f));
            m_arrFieldMap.insert(m_arrFieldMap.begin() + std::ptrdiff_t(t), moved);
        }
    }
    return TRUE;
}

// --- Archive and copy --------------------------------------------------------

void CTableBD::StoreSelection(CArchive& ar) const
{
    if (!m_pSource) {
        // The stored bytes came from a one-byte count, so their number fits in a byte again.
        ar << BYTE(m_storedSelection.size());
        if (!m_storedSelection.empty())
            ar.Write(m_storedSelection.data(), UINT(m_storedSelection.size()));
        return;
    }
    const int records = std::max(0, m_pSource->m_nRecords);
    if (m_pSource->m_nSelected == records || !m_pSource->m_pSelection) {
        // A count of 0 stands for every record selected; loading then leaves ApplySelection out.
        ar << BYTE(0);
        return;
    }
    // The count is one byte: records past the 2040th are not stored and
    // come back selected.
    const int kept = std::min(records, kMaxSelectionBytes * 8);
    // The size is rounded up to whole bytes: 10 records take 2 bytes, and record 9 is bit 1 of
    // byte 1.
    std::vector<BYTE> bits(size_t((kept + 7) / 8), 0);
    for (int i = 0; i < kept; ++i)
        if (m_pSource->m_pSelection[i])
            bits[size_t(i / 8)] |= BYTE(1u << (i % 8));
    ar << BYTE(bits.size());
    ar.Write(bits.data(), UINT(bits.size()));
}

void CTableBD::ApplySelection(const std::vector<BYTE>& bits)
{
    CMergeDataSource& source = *m_pSource;
    const int records = std::max(0, source.m_nRecords);
    // Everything is selected first, so that records the stored bytes do not reach stay selected.
    // The caller must have a source in place.
    source.SelectAllRecords();
    // The smaller count rules: 2 bytes hold 16 bits, but with 10 records the last 6 are ignored,
    // and a file that has shrunk is not written past its end.
    const int stored = std::min(records, int(bits.size()) * 8);
    for (int i = 0; i < stored; ++i)
        source.m_pSelection[i] = (bits[size_t(i / 8)] >> (i % 8)) & 1;
    source.m_nSelected = int(std::count(source.m_pSelection, source.m_pSelection + records, 1));
}

void CTableBD::Serialize(CArchive& ar)
{
    // The base part restores the grid and its cells, which stay as stored at each early return
    // below.
    CTableau::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_nHeaderRows) << DWORD(m_nNumberColumn);
        // The link as chosen or read: an opened text source rewrites its
        // own connect string for the schema file it keeps.
        ar << m_strDataFile << m_strTable << m_strConnect;
        ar << DWORD(m_arrFieldMap.size());
        for (unsigned f : m_arrFieldMap)
            ar << DWORD(f);
        ar << (m_pSource ? m_pSource->GetFilter() : m_strFilter);
        StoreSelection(ar);
        return;
    }
    DWORD headerRows = 0, numberColumn = 0, fields = 0;
    ar >> headerRows >> numberColumn >> m_strDataFile >> m_strTable >> m_strConnect >> fields;
    // Both values serve as row and column offsets throughout the class, so anything other than 0
    // or 1 is refused before it is used.
    if (headerRows > 1 || numberColumn > 1)
        ThrowArchiveBadFormat(ar);
    m_nHeaderRows = int(headerRows);
    m_nNumberColumn = int(numberColumn);
    // Entries are read one by one: a count larger than the bytes left ends
    // in the archive's end-of-file error, never in a large allocation.
    m_arrFieldMap.clear();
    for (DWORD i = 0; i < fields; ++i) {
        DWORD f = 0;
        ar >> f;
        m_arrFieldMap.push_back(f);
    }
    BYTE byteCount = 0;
    ar >> m_strFilter >> byteCount;
    m_storedSelection.assign(byteCount, 0);
    if (byteCount && ar.Read(m_storedSelection.data(), byteCount) != byteCount)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // Without a source, saving writes the stored filter and selection bytes, so the early returns
    // below must leave this pointer null.
    m_pSource.reset();

    // A connect string of a form the sources do not make is refused as a
    // missing file is; the data file is only read.
    CString connect = m_strConnect;
    // Both calls work on the local connect string, so m_strConnect stays as it was read until the
    // source has opened.
    if (!CMergeDataSource::AcceptLinkConnect(connect, m_strDataFile) ||
        !CTavixDoc::FindMergeDataFile(connect, m_strDataFile, m_strTable)) {
        UserServices().ShowMessage(IDS_MERGE_FILE_MISSING, MB_OK);
        return;
    }
    std::unique_ptr<CMergeDataSource> source = OpenSource(m_strDataFile, m_strTable, connect);
    if (!source)
        return;
    m_strConnect = connect;
    // The filter reaches the data only as a clause the source reads; a
    // refused one leaves the table as a source that cannot open would.
    if (!m_strFilter.IsEmpty() && !source->Requery(m_strFilter))
        return;
    // From here the source supplies the filter and the selection for saving. The bits are applied
    // after the filter, on the record count the source then has.
    m_pSource = std::move(source);
    if (!m_storedSelection.empty())
        ApplySelection(m_storedSelection);
    m_storedSelection.clear();
    // The texts are renewed in the stored grid; its number of rows stays as saved, even if the
    // source now yields more or fewer records.
    Refresh();
}

CDraw* CTableBD::Clone()
{
    CWaitCursor wait;
    auto copy = std::make_unique<CTableBD>();
    copy->m_nHeaderRows = m_nHeaderRows;
    copy->m_nNumberColumn = m_nNumberColumn;
    copy->m_arrFieldMap = m_arrFieldMap;
    copy->m_strDataFile = m_strDataFile;
    copy->m_strTable = m_strTable;
    copy->m_strConnect = m_strConnect;
    // A copy of a table with a source gets an unfiltered source, so it takes neither filter nor
    // bytes; a table without one passes both on so that the copy can save them.
    copy->m_strFilter = m_pSource ? CString() : m_strFilter;
    copy->m_storedSelection = m_pSource ? std::vector<BYTE>() : m_storedSelection;
    // A fresh source of its own (no filter, every record); the cells are
    // this table's, whatever that source now yields.
    if (m_pSource)
        copy->m_pSource = OpenSource(copy->m_strDataFile, copy->m_strTable, copy->m_strConnect);
    CDraw::CopyTo(copy.get());
    CopyGridInto(*copy);
    return copy.release();
}

void CTableBD::BuildDatabaseMenu(ZqMenu& menu) { menu.LoadMenu(IDR_MENU_DATABASE_TABLE); }

void CTableBD::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    BuildDatabaseMenu(menu);
    TrackObjectMenu(menu, {100, 564, 620, 635, 719, 593, 555}, pWnd, point);
}
