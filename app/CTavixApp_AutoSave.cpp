// The timed auto-save into recovery files, the reopening of a crashed
// program's recovery files at start-up and their clean-up at exit.
#include "app/CTavixApp.h"

#include <QTimer>

#include "document/AppFolders.h"
#include "document/RecoveryFiles.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CFileFind.h"
#include "platform/afx/CInstanceLock.h"
#include "platform/afx/CodePage.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/MessageClock.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

bool RenameFile(const CString& from, const CString& to)
{
    return std::rename(CodePage::ToUtf8(from.GetString()).c_str(), CodePage::ToUtf8(to.GetString()).c_str()) == 0;
}

void RemoveAutoSaveFile(const CString& path) { RemoveRecoveryFiles(path); }

// The names of the folder's files matching the pattern, by the tag of the
// program that wrote them.
void CollectByOwner(const CString& folder, const char* pattern, std::map<CString, std::vector<CString>>& owners)
{
    CFileFind find;
    for (BOOL more = find.FindFile(folder + pattern); more;) {
        more = find.FindNextFile();
        owners[RecoveryTagOf(find.GetFileName())].push_back(find.GetFileName());
    }
}

} // namespace

BOOL CTavixApp::PreTranslateMessage(MSG* pMsg)
{
    CountAutoSaveTime(m_bClockStarted ? GetMessageTime() : pMsg->time);
    return CWinApp::PreTranslateMessage(pMsg);
}

void CTavixApp::CountAutoSaveTime(DWORD now)
{
    if (!m_bClockStarted) {
        m_bClockStarted = true;
        m_nPrevMsgTime = now;
        m_nAccumulatedTime = 0;
        return;
    }
    if (now >= m_nPrevMsgTime)
        m_nAccumulatedTime += now - m_nPrevMsgTime;
    else
        m_nAccumulatedTime = 0; // the counter wrapped or went back
    m_nPrevMsgTime = now;
    // A delay below one minute would write on every key.
    const DWORD delay = DWORD(std::max(m_defaults.m_delay, 1)) * 60000u;
    if (m_defaults.m_autoBack != 0 && m_nAccumulatedTime >= delay) {
        m_nAccumulatedTime = 0;
        AutoSaveDocuments();
    }
}

void CTavixApp::StartAutoSaveClock(QObject* owner)
{
    // Without keys or mouse moves the clock still runs: a change made just
    // before the user walks away is saved all the same.
    auto* timer = new QTimer(owner);
    timer->setObjectName(QStringLiteral("autoSaveClock"));
    QObject::connect(timer, &QTimer::timeout, timer, [this] { CountAutoSaveTime(GetMessageTime()); });
    timer->start(kAutoSaveTick);
}

void CTavixApp::AddView(CTavixView* pView)
{
    m_views.push_back(pView);
}

void CTavixApp::RemoveView(CTavixView* pView)
{
    const auto at = std::find(m_views.begin(), m_views.end(), pView);
    if (at != m_views.end())
        m_views.erase(at);
}

std::vector<CTavixDoc*> CTavixApp::ModifiedDocuments() const
{
    std::vector<CTavixDoc*> docs, modified;
    for (CTavixView* pView : m_views) {
        auto* pDoc = dynamic_cast<CTavixDoc*>(pView->GetDocument());
        if (!pDoc || std::find(docs.begin(), docs.end(), pDoc) != docs.end())
            continue;
        docs.push_back(pDoc);
        if (pDoc->IsModified())
            modified.push_back(pDoc);
    }
    return modified;
}

BOOL CTavixApp::SaveToRecoveryFile(CTavixDoc* pDoc, CString& name)
{
    name = pDoc->GetRecoveryFileName("tmp");
    const int compressImg = m_defaults.m_compressImg;
    m_defaults.m_compressImg = 0;
    const BOOL saved = pDoc->SaveRecoveryFile(name); // a failure is reported
    m_defaults.m_compressImg = compressImg;
    return saved;
}

void CTavixApp::AutoSaveDocuments()
{
    CString name;
    for (CTavixDoc* pDoc : ModifiedDocuments())
        SaveToRecoveryFile(pDoc, name); // the next interval tries again
}

void CTavixApp::KeepWorkOnSignal()
{
    // Nobody is left to answer the save questions: the modified documents
    // go to recovery files, which stay for the next start to offer. One
    // that cannot be written keeps its question.
    CString name;
    for (CTavixDoc* pDoc : ModifiedDocuments())
        if (SaveToRecoveryFile(pDoc, name)) {
            m_keptRecoveryFiles.push_back(name);
            pDoc->KeepRecoveryFile();
            pDoc->SetModifiedFlag(FALSE);
        }
}

int CTavixApp::RestoreRecoveryFiles()
{
    const CString folder = GetAppDataFolder(FALSE);
    if (folder.IsEmpty())
        return 0;
    const CString own = GetRecoveryInstanceTag();
    std::map<CString, std::vector<CString>> owners;
    // ".tmq": a restore that was cut short; reopened like the others.
    CollectByOwner(folder, "qvs*.tmq", owners);
    CollectByOwner(folder, "qvs*.tmp", owners);
    int reopened = 0;
    std::vector<CString> kept;
    for (const auto& [tag, names] : owners) {
        if (tag == own)
            continue;
        // Holding the owner's lock keeps a program starting beside this one
        // away from the same files; a running owner keeps its files.
        CInstanceLock ownerLock;
        if (!tag.IsEmpty() && !ownerLock.Acquire(RecoveryLockPath(folder, tag)))
            continue;
        bool allTaken = true;
        for (const CString& name : names) {
            const CString path = folder + name;
            const CString restoring = path.Left(path.GetLength() - 4) + ".tmq";
            if (path != restoring && !RenameFile(path, restoring)) {
                allTaken = false;
                continue;
            }
            FinishDeferredStart();
            auto* pDoc = dynamic_cast<CTavixDoc*>(OpenDocumentFile(restoring));
            const std::vector<CString>& recent = GetRecentFileList();
            if (!recent.empty() && recent.front() == restoring)
                RemoveFromRecentFileList(0);
            if (!pDoc) {
                RenameFile(restoring, path.Left(path.GetLength() - 4) + ".tmp");
                kept.push_back(path.Left(path.GetLength() - 4) + ".tmp");
                allTaken = false;
                continue;
            }
            ++reopened;
            // Its own name and folder (an untitled one its title), so that
            // Save writes where the user worked; a file without its record
            // takes the recovery name.
            RecoveredName record;
            const bool named =
                ReadRecoveredName(restoring, record) && !(record.path.IsEmpty() && record.title.IsEmpty());
            if (named && !record.path.IsEmpty()) {
                pDoc->SetPathName(record.path, FALSE);
            } else if (named) {
                pDoc->SetPathName("", FALSE);
                pDoc->SetTitle(record.title);
            } else {
                pDoc->SetPathName(restoring.Left(restoring.GetLength() - 4), FALSE);
            }
            pDoc->SetModifiedFlag(TRUE);
            // The file becomes this program's until the next auto-save
            // replaces it: a second crash before then loses nothing.
            const CString ownFile = pDoc->GetRecoveryFileName("tmp");
            if (RenameFile(restoring, ownFile))
                RenameFile(RecoveryNameFile(restoring), RecoveryNameFile(ownFile));
            else
                RemoveAutoSaveFile(restoring);
        }
        if (ownerLock.IsHeld())
            ownerLock.Release(allTaken);
    }
    for (const CString& path : kept) {
        CString message;
        AfxFormatString1(message, IDS_RECOVERY_KEPT, path);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return reopened;
}

void CTavixApp::DeleteOwnRecoveryFiles()
{
    const CString folder = GetAppDataFolder(FALSE);
    if (folder.IsEmpty())
        return;
    const CString own = GetRecoveryInstanceTag();
    CFileFind find;
    for (BOOL more = find.FindFile(folder + "qvs*.tmp"); more;) {
        more = find.FindNextFile();
        const CString path = find.GetFilePath();
        const bool kept = std::find(m_keptRecoveryFiles.begin(), m_keptRecoveryFiles.end(), path) !=
                          m_keptRecoveryFiles.end();
        if (RecoveryTagOf(find.GetFileName()) == own && !find.IsReadOnly() && !kept)
            RemoveAutoSaveFile(path);
    }
}
