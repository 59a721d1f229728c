// The document's side of its mail-merge link: attaching a data source
// (chosen, or read with the document), the display of markers or values,
// record navigation, search, filter and sort, and the enabling of the
// mail-merge menu and bar.
#include "document/CTavixDoc.h"

#include "data/CMergeDataSource.h"
#include "document/MergeDialogs.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CUserServices.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "resources/StringIds.h"

namespace {

// Keeps one merge source for the document, owned through m_pMergeSource, with the path, table and
// connect strings that describe it. OpenMergeSource and ReopenMergeSource build the source and
// start it on field markers. The record commands move it and end in ShowRecordPosition, which
// brings page fields, record box and views into line. Commands and update handlers test the
// pointer first, since the document may have no source.
constexpr int kMarkers = 1, kValues = 2;

// Record numbers start at 1 and the array at 0, so record 1 reads entry 0. The range and null
// tests come first; record 0 or a missing array counts as not selected.
bool IsRecordSelected(const CMergeDataSource& source, int record)
{
    return record >= 1 && record <= source.m_nRecords && source.m_pSelection &&
           source.m_pSelection[record - 1] != 0;
}

// Whether a selected record lies before (step -1) or after (+1) the
// current one.
bool SelectedRecordBeyond(const CMergeDataSource& source, int step)
{
    // Both bounds are tested in either direction, so one loop serves both: from record 3 a step of
    // -1 looks at 2 and 1 and stops at 0.
    for (int n = source.m_nCurrent + step; n >= 1 && n <= source.m_nRecords; n += step)
        if (IsRecordSelected(source, n))
            return true;
    return false;
}

} // namespace

CString CTavixDoc::GetMergeDisplayName() const
{
    // A connect string holding "Text;" has its file name in the table, with '#' in place of the
    // dot: "names#csv" is shown as "names.csv" behind the path. The two are joined without adding
    // a separator.
    if (m_strMergeConnect.Find("Text;") < 0)
        return m_strMergePath;
    CString file = m_strMergeTable;
    const int hash = file.ReverseFind('#');
    if (hash >= 0)
        file.SetAt(hash, '.');
    return m_strMergePath + file;
}

int CTavixDoc::OpenMergeSource(CString& connect, CString& path, CString& table)
{
    // The arguments are emptied on failure, so callers pass copies, not the document's own
    // strings. A failure here leaves the document's link and open source as they were.
    if (path.IsEmpty() || !FindMergeDataFile(connect, path, table)) {
        UserServices().ShowMessage(IDS_MERGE_FILE_MISSING, MB_OK);
        connect.Empty();
        path.Empty();
        table.Empty();
        return -1;
    }
    // The new source is built from these members, so they are set first. From here the previous
    // link is lost: a failure below ends with no link, and a caller that wants the old one back
    // must have kept its strings.
    m_strMergePath = path;
    m_strMergeTable = table;
    m_strMergeConnect = connect;
    delete m_pMergeSource;
    m_pMergeSource = new CMergeDataSource(m_strMergePath, m_strMergeTable, m_strMergeConnect, 1);
    // The source reports its own failures.
    if (m_pMergeSource->m_nRecords == -1 || !m_pMergeSource->Open()) {
        DetachMergeSource();
        return -1;
    }
    m_pMergeSource->ShowFieldMarkers();
    // Once, at linking: what the file holds that the merge shows otherwise.
    CString notes;
    // The notes are gathered into one message with a blank line between them; the separator is
    // left out while the text is still empty.
    for (const CString& note : m_pMergeSource->ReadNotes())
        notes += (notes.IsEmpty() ? CString() : CString("\n\n")) + note;
    if (!notes.IsEmpty())
        UserServices().ShowMessage(notes, MB_OK | MB_ICONINFORMATION);
    UserServices().ShowMergeBar(TRUE);
    return 1;
}

BOOL CTavixDoc::ReopenMergeSource()
{
    // Uses the stored strings as they are, without the file search of OpenMergeSource. On failure
    // they are emptied together with the source, so that no link stays behind without one.
    delete m_pMergeSource;
    m_pMergeSource = new CMergeDataSource(m_strMergePath, m_strMergeTable, m_strMergeConnect, 1);
    if (m_pMergeSource->m_nRecords == -1 || !m_pMergeSource->Open()) {
        UserServices().ShowMessage(IDS_MERGE_FILE_MISSING, MB_OK);
        delete m_pMergeSource;
        m_pMergeSource = nullptr;
        m_strMergePath.Empty();
        m_strMergeTable.Empty();
        m_strMergeConnect.Empty();
        return FALSE;
    }
    m_pMergeSource->ShowFieldMarkers();
    UserServices().ClearRecordBox();
    if (m_pCurrentPage)
        ShowRecordPosition();
    return TRUE;
}

void CTavixDoc::ShowRecordPosition()
{
    // Fields are filled before the views are told to update, so the repaint shows the new record.
    // The null sender makes the update reach every view.
    if (m_pCurrentPage)
        m_pCurrentPage->UpdateFields();
    if (m_pMergeSource) {
        // Markers show no record: the box stays empty.
        const int current = m_pMergeSource->m_nDisplayMode == kMarkers ? 0 : m_pMergeSource->m_nCurrent;
        UserServices().ShowRecordPosition(current, m_pMergeSource->m_nRecords);
    }
    UpdateAllViews(nullptr);
}

bool CTavixDoc::RestoreMergeLink(const CString& path, const CString& table, const CString& connect, int fields)
{
    // An unchanged link keeps its open source and takes only the new field count. An empty path
    // that differs from ours detaches the link and still counts as success.
    const bool same = path == m_strMergePath && table == m_strMergeTable && connect == m_strMergeConnect;
    if (!same) {
        if (path.IsEmpty()) {
            DetachMergeSource();
        } else {
            // Copied now because OpenMergeSource overwrites the members before it knows whether
            // the source opens.
            const CString oldPath = m_strMergePath, oldTable = m_strMergeTable, oldConnect = m_strMergeConnect;
            const bool hadSource = m_pMergeSource != nullptr;
            CString newConnect = connect, newPath = path, newTable = table;
            if (OpenMergeSource(newConnect, newPath, newTable) != 1) {
                // A source that failed to open detached the link: ours opens again.
                if (hadSource && !m_pMergeSource && !oldPath.IsEmpty()) {
                    // Needed only when the source is gone; a file that was not found leaves ours
                    // open. The reopened source starts on markers, and the result is still false
                    // with m_nMergeFields unchanged.
                    CString c = oldConnect, p = oldPath, t = oldTable;
                    OpenMergeSource(c, p, t);
                }
                return false;
            }
        }
    }
    m_nMergeFields = fields;
    return true;
}

void CTavixDoc::GoToRecord(int n)
{
    if (!m_pMergeSource)
        return;
    m_pMergeSource->GoToRecord(n);
    ShowRecordPosition();
}

void CTavixDoc::OnSelectDataSource()
{
    if (HasMergeLink()) {
        CString question;
        question.LoadString(IDS_REPLACE_MERGE_LINK);
        question += "(" + GetMergeDisplayName() + ")";
        if (UserServices().ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    CString file;
    if (!UserServices().ChooseDataSourceFile(file))
        return;
    const bool hadSource = m_pMergeSource != nullptr;
    // The source goes before the table is chosen, but its strings stay in the members, so a
    // cancelled choice can open it again from them.
    delete m_pMergeSource;
    m_pMergeSource = nullptr;
    CString connect, table;
    if (!UserServices().ChooseDataSourceTable(connect, file, table)) {
        if (hadSource) {
            CString oldConnect = m_strMergeConnect, oldPath = m_strMergePath, oldTable = m_strMergeTable;
            if (OpenMergeSource(oldConnect, oldPath, oldTable) == 1)
                ShowRecordPosition();
        }
        return;
    }
    // The pointer was null before this call, so it alone tells whether the opening worked. After a
    // missing file the old strings are still in the members, and they are cleared below.
    OpenMergeSource(connect, file, table);
    if (!m_pMergeSource) {
        m_strMergePath.Empty();
        m_strMergeTable.Empty();
        m_strMergeConnect.Empty();
        return;
    }
    UserServices().ShowMergeHint();
    UserServices().AddRecentDataSource(GetMergeDisplayName());
    // A source just opened shows markers, so this switches it to values and refreshes the page and
    // the record box.
    OnToggleValues();
    SetModifiedFlag(TRUE);
}

void CTavixDoc::OnToggleValues()
{
    if (!m_pMergeSource)
        return;
    if (m_pMergeSource->m_nDisplayMode == kMarkers) {
        m_pMergeSource->ShowValues();
        UserServices().ClearRecordBox();
    } else {
        m_pMergeSource->ShowFieldMarkers();
    }
    ShowRecordPosition();
}

void CTavixDoc::OnUpdateToggleValues(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pMergeSource && m_nMergeFields != 0);
    pCmdUI->SetCheck(m_pMergeSource && m_pMergeSource->m_nDisplayMode != kMarkers);
}

void CTavixDoc::OnFirstRecord()
{
    if (!m_pMergeSource)
        return;
    m_pMergeSource->MoveFirst(1);
    ShowRecordPosition();
}

void CTavixDoc::OnPrevRecord()
{
    if (!m_pMergeSource)
        return;
    m_pMergeSource->MovePrev(1);
    ShowRecordPosition();
}

void CTavixDoc::OnNextRecord()
{
    if (!m_pMergeSource)
        return;
    m_pMergeSource->MoveNext(1);
    ShowRecordPosition();
}

void CTavixDoc::OnLastRecord()
{
    if (!m_pMergeSource)
        return;
    m_pMergeSource->MoveLast(1);
    ShowRecordPosition();
}

void CTavixDoc::OnUpdateFirstRecord(CCmdUI* pCmdUI)
{
    // Needs a selected record before the current one: at record 4 with only 4 and 5 selected the
    // command stays disabled.
    pCmdUI->Enable(m_pMergeSource && m_pMergeSource->m_nDisplayMode != kMarkers &&
                   SelectedRecordBeyond(*m_pMergeSource, -1));
}

void CTavixDoc::OnUpdateNextRecord(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pMergeSource && m_pMergeSource->m_nDisplayMode != kMarkers &&
                   m_pMergeSource->m_nCurrent < m_pMergeSource->m_nRecords &&
                   SelectedRecordBeyond(*m_pMergeSource, +1));
}

void CTavixDoc::OnUpdateRecordBox(CCmdUI* pCmdUI)
{
    // While markers show, the box is blanked at each update as well as disabled. Without a source
    // it is disabled but its text is left alone.
    if (m_pMergeSource && m_pMergeSource->m_nDisplayMode == kMarkers) {
        pCmdUI->SetText("");
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(m_pMergeSource != nullptr);
}

void CTavixDoc::OnUpdateMerge(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pMergeSource && m_nMergeFields != 0 && AppState().GetEditMode() != EditMode::FreeDeformation);
}

void CTavixDoc::OnSearchRecord()
{
    if (!m_pMergeSource)
        return;
    // The dialog calls back to refresh the display after moving the source. The callback holds
    // this document, so it must not run once the document is gone.
    if (CMergeDialogs* dialogs = MergeDialogs())
        dialogs->SearchRecord(*m_pMergeSource, [this] { ShowRecordPosition(); });
}

void CTavixDoc::OnUpdateSearchRecord(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pMergeSource && m_pMergeSource->m_nDisplayMode != kMarkers);
}

void CTavixDoc::OnFilterSort()
{
    if (!m_pMergeSource)
        return;
    CMergeDataSource& source = *m_pMergeSource;
    // Taken before the query changes the records. The number matters only while values show; for
    // markers it is a 0 that RestoreRecordDisplay ignores.
    const int mode = source.m_nDisplayMode;
    const int record = mode == kValues ? source.m_nCurrent : 0;
    CMergeDialogs* dialogs = MergeDialogs();
    CString clause;
    if (!dialogs || !dialogs->ChooseRecordQuery(source, clause))
        return;
    // A refused clause was told by the source, which keeps its records.
    source.Requery(clause);
    // The old number may fall on a record the new query does not select; the display then moves to
    // the first record.
    RestoreRecordDisplay(mode, record);
    if (mode == kValues && !IsRecordSelected(source, source.m_nCurrent))
        OnFirstRecord();
}

void CTavixDoc::RestoreRecordDisplay(int mode, int record)
{
    // The source must exist: it is used without a test, and the callers check it first.
    CMergeDataSource& source = *m_pMergeSource;
    source.m_nDisplayMode = mode;
    if (mode == kValues)
        source.GoToRecord(record);
    else
        source.ShowFieldMarkers();
    ShowRecordPosition();
}

// Unlike the search, this stays available while markers show.
void CTavixDoc::OnUpdateFilterSort(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pMergeSource && m_nMergeFields != 0); }
