/*
 * Runs a caller's function over an archive opened on a document's file. Storing and loading differ
 * only in open flags, archive direction and failure hook, and share RunOverArchive. The file is
 * released normally only once the function has returned and the archive is closed; an exception
 * before that abandons it, runs the hook, then is reported.
 */
#include "platform/win/DocumentArchive.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CDocument.h"
#include "platform/win/CWaitCursor.h"

namespace {

BOOL RunOverArchive(CDocument* pDoc, LPCTSTR lpszPathName, UINT nOpenFlags, UINT nMode,
                    const std::function<void(CArchive&)>& work, UINT nDefaultID,
                    const std::function<void()>& onFailure)
{
    CFileException error;
    CFile* pFile = pDoc->GetFile(lpszPathName, nOpenFlags, &error);
    bool released = false;
    try {
        if (!pFile)
            throw error;
        CWaitCursor wait;
        // Without bNoFlushOnDelete the archive's destructor, run while an exception unwinds, would
        // try to flush a half-finished buffer.
        CArchive ar(pFile, nMode | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = pDoc;
        work(ar);
        // Close writes out what is still buffered, so it must come before the file is released.
        ar.Close();
        // Set before the call, so that a ReleaseFile that throws is not followed by a second
        // release.
        released = true;
        pDoc->ReleaseFile(pFile, FALSE);
    } catch (...) {
        // Readers raise archive errors without the file's name: the report
        // names the file that was being read or written.
        try {
            // Rethrown only to learn its type: e is the very object reported below, so a name set
            // here stays with it.
            throw;
        } catch (CArchiveException& e) {
            if (e.m_strFileName.IsEmpty())
                e.m_strFileName = lpszPathName;
        } catch (...) {
        }
        if (pFile && !released)
            pDoc->ReleaseFile(pFile, TRUE);
        if (onFailure)
            onFailure();
        AfxReportCurrentException(nDefaultID);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL StoreDocumentArchive(CDocument* pDoc, LPCTSTR lpszPathName, const std::function<void(CArchive&)>& write,
                          UINT nDefaultID)
{
    return RunOverArchive(pDoc, lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
                          CArchive::store, write, nDefaultID, {});
}

BOOL LoadDocumentArchive(CDocument* pDoc, LPCTSTR lpszPathName, const std::function<void(CArchive&)>& read,
                         UINT nDefaultID, const std::function<void()>& onFailure)
{
    return RunOverArchive(pDoc, lpszPathName, CFile::modeRead | CFile::shareDenyWrite, CArchive::load, read,
                          nDefaultID, onFailure);
}
