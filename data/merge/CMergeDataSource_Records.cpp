// The merge source's records: the query, the selection, moves and search.
#include "data/CMergeDataSource.h"

#include "document/CUserServices.h"
#include "platform/db/DbStaging.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The data engine's numbers for a query and an unknown field.
constexpr int kErrQuery = 3075;
constexpr int kErrUnknownField = 3265;

} // namespace

std::vector<CString> CMergeDataSource::FieldNames() const
{
    std::vector<CString> names;
    for (const DbColumn& c : m_columns)
        names.push_back(c.name);
    return names;
}

// Needs an open staging, which the callers check. It fills m_rowIds in query order but does not
// count; CountRecords has to follow.
bool CMergeDataSource::RunQuery(CString& error)
{
    std::string where, order;
    std::vector<CDbVariant> params;
    m_query.BuildSql(where, order, params);
    return m_pStaging->Select(m_strTable, where, order, params, m_rowIds, error);
}

// "REINIT" applies the stored filter again; any other text replaces it. True means at least one
// record was found and record 1 is current.
bool CMergeDataSource::Requery(const CString& filter)
{
    const CString text = filter == "REINIT" ? m_strFilter : filter;
    // Without open data the text is only remembered, not checked.
    if (!m_pStaging) {
        m_strFilter = text;
        return false;
    }
    MergeFilter query;
    CString refused;
    // Parsed into a local, so a refused filter leaves the former filter text, query and records in
    // force.
    if (!MergeFilter::Parse(text, FieldNames(), query, refused)) {
        CString message;
        AfxFormatString1(message, IDS_FILTER_REFUSED, refused);
        UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_strFilter = text;
    m_query = query;
    const int before = m_nRecords;
    CString error;
    if (!RunQuery(error)) {
        ShowDaoException(error, kErrQuery);
        // Besides emptying the source, the 0 makes the next successful query see a changed count
        // and build a new selection.
        m_nRecords = 0;
        return false;
    }
    CountRecords();
    if (m_nRecords == 0)
        return false;
    m_nCurrent = 1;
    // The selection has one entry per record, so a new count needs a new array, or IsSelected
    // would read past its end. With the same count the marks stay at their positions, even if
    // other records now stand there.
    if (m_nRecords != before || !m_pSelection)
        SelectAllRecords();
    if (m_nDisplayMode == 2)
        LoadCurrentRecord();
    return true;
}

void CMergeDataSource::SelectAllRecords()
{
    delete[] m_pSelection;
    m_pSelection = nullptr;
    const int n = std::max(0, m_nRecords);
    // One entry more than needed, so the array exists even with no records; the extra entry is not
    // set or read.
    m_pSelection = new int[size_t(n) + 1];
    std::fill(m_pSelection, m_pSelection + n, 1);
    m_nSelected = n;
}

bool CMergeDataSource::IsSelected(int record) const
{
    return m_pSelection && record >= 1 && record <= m_nRecords && m_pSelection[record - 1] != 0;
}

void CMergeDataSource::GoToRecord(int n)
{
    if (m_nRecords <= 0)
        return;
    // A number outside the range goes to the nearest end: 0 gives 1. The test above guarantees at
    // least one record, without which the clamp's bounds would be reversed.
    n = std::clamp(n, 1, m_nRecords);
    if (n == m_nCurrent)
        return;
    m_nCurrent = n;
    LoadCurrentRecord();
}

// If no record is selected, the search runs to the last record and shows it all the same. MoveLast
// mirrors this and ends on record 1.
void CMergeDataSource::MoveFirst(int bSelectedOnly)
{
    if (m_nRecords <= 0)
        return;
    m_nCurrent = 1;
    while (bSelectedOnly && !IsSelected(m_nCurrent) && m_nCurrent < m_nRecords)
        ++m_nCurrent;
    LoadCurrentRecord();
}

void CMergeDataSource::MoveLast(int bSelectedOnly)
{
    if (m_nRecords <= 0)
        return;
    m_nCurrent = m_nRecords;
    while (bSelectedOnly && !IsSelected(m_nCurrent) && m_nCurrent > 1)
        --m_nCurrent;
    LoadCurrentRecord();
}

bool CMergeDataSource::MoveNext(int bSelectedOnly)
{
    if (m_nCurrent >= m_nRecords)
        return false;
    const int start = m_nCurrent;
    ++m_nCurrent;
    while (bSelectedOnly && !IsSelected(m_nCurrent) && m_nCurrent < m_nRecords)
        ++m_nCurrent;
    // The loop also stops at the last record when nothing was found, so the mark is tested again.
    // With 5 records, 2 and 3 selected and 3 current, it runs to 5, returns to 3 and gives false.
    if (bSelectedOnly && !IsSelected(m_nCurrent)) {
        m_nCurrent = start;
        LoadCurrentRecord();
        return false;
    }
    LoadCurrentRecord();
    return true;
}

// The mirror of MoveNext: with only 4 selected and current, it runs down to 1, returns to 4 and
// gives false.
bool CMergeDataSource::MovePrev(int bSelectedOnly)
{
    if (m_nCurrent <= 1)
        return false;
    const int start = m_nCurrent;
    --m_nCurrent;
    while (bSelectedOnly && !IsSelected(m_nCurrent) && m_nCurrent > 1)
        --m_nCurrent;
    if (bSelectedOnly && !IsSelected(m_nCurrent)) {
        m_nCurrent = start;
        LoadCurrentRecord();
        return false;
    }
    LoadCurrentRecord();
    return true;
}

// Kind 0 looks for text inside the field and kind 1 for the whole text. In the SQL search other
// kinds compare with number, and direction 0 goes back, 1 forward, 2 forward and then back. The
// walk for other providers goes back for 0, forward otherwise, and does not use number.
bool CMergeDataSource::FindRecord(const CString& field, const CString& text, int direction, int kind, int number)
{
    if (!m_pStaging || m_nRecords <= 0)
        return false;
    const int f = FindField(field);
    if (m_nProvider != 0) {
        // The display texts of the selected records, one by one.
        const int start = m_nCurrent;
        // Each move loads the record, because the comparison needs its display text. This search
        // sees selected records only, whereas the SQL search below ignores the selection.
        while (direction == 0 ? MovePrev(1) : MoveNext(1)) {
            const CString shown = f >= 0 ? m_arrDisplay[kReservedValues + f] : CString();
            if (kind == 0 ? shown.Find(text) >= 0 : shown == text)
                return true;
        }
        if (m_nCurrent != start) {
            m_nCurrent = start;
            LoadCurrentRecord();
        }
        return false;
    }
    if (f < 0) {
        ShowDaoException(CString::FromUtf8("Le champ ") + field + CString::FromUtf8(" n'existe pas."),
                         kErrUnknownField);
        return false;
    }
    // The records of the query that match, then the nearest one after (or
    // before) the current record.
    const std::string q = CDbStaging::QuoteIdentifier(field);
    std::string where;
    std::vector<CDbVariant> params;
    if (kind == 0) {
        where = q + " LIKE ? ESCAPE '\\'";
        params.push_back(CDbVariant("%" + LikePattern(text, false) + "%"));
    } else if (kind == 1 && text.IsEmpty()) {
        where = "(" + q + " IS NULL OR " + q + " = '')";
    } else if (kind == 1) {
        where = q + " = ? COLLATE " + CDbStaging::kNoCaseCollation;
        params.push_back(CDbVariant(text));
    } else {
        where = "CAST(" + q + " AS NUMERIC) = ?";
        // The cast lets a text column match by value: "007" equals 7.
        params.push_back(CDbVariant(number));
    }
    std::vector<long long> ids;
    CString error;
    // Searches the whole table, without the current filter. Matches outside the filter drop out
    // below, since only rows listed in m_rowIds are tried; the order does not matter for a set.
    if (!m_pStaging->Select(m_strTable, where, std::string(), params, ids, error)) {
        ShowDaoException(error, kErrQuery);
        return false;
    }
    const std::unordered_set<long long> matching(ids.begin(), ids.end());
    auto matches = [&](int record) { return matching.count(m_rowIds[size_t(record - 1)]) != 0; };
    int found = 0;
    if (direction > 0)
        for (int r = m_nCurrent + 1; r <= m_nRecords && !found; ++r)
            found = matches(r) ? r : 0;
    // Runs for even directions when nothing was found ahead. From record 5 with direction 2,
    // matches at 3 and 9 give 9; if only 3 matches, it gives 3. The current record itself is not
    // tried.
    if (!found && direction % 2 == 0)
        for (int r = m_nCurrent - 1; r >= 1 && !found; --r)
            found = matches(r) ? r : 0;
    if (!found)
        return false;
    m_nCurrent = found;
    LoadCurrentRecord();
    return true;
}

void CMergeDataSource::CopySelection(const CMergeDataSource& other)
{
    if (other.m_nRecords != m_nRecords || !other.m_pSelection || m_nRecords <= 0)
        return;
    // Called for its array of the right size; its marks and count are overwritten at once. The
    // equal record counts tested above make the copy fit, and marks are matched by position, not
    // by row.
    SelectAllRecords();
    std::copy(other.m_pSelection, other.m_pSelection + m_nRecords, m_pSelection);
    m_nSelected = other.m_nSelected;
    GoToRecord(other.m_nCurrent);
}

std::vector<std::string> CMergeDataSource::TakeAuthorizerLog()
{
    return m_pStaging ? m_pStaging->TakeAuthorizerLog() : std::vector<std::string>();
}
