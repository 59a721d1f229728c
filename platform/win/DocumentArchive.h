#pragma once
// The framework's way of writing or reading a document's file: the
// document's own file (GetFile), an archive over it with the document as
// its document, and every failure reported (the exception's own text, else
// the default message) after the file is abandoned.
#include "platform/afx/AfxTypes.h"

#include <functional>

class CArchive;
class CDocument;

// Writes through a save file (modeCreate | modeReadWrite): the target is
// replaced only when everything was written. FALSE when it failed.
BOOL StoreDocumentArchive(CDocument* pDoc, LPCTSTR lpszPathName, const std::function<void(CArchive&)>& write,
                          UINT nDefaultID);
// Reads the file (modeRead | shareDenyWrite); onFailure runs before the
// report. FALSE when it failed.
BOOL LoadDocumentArchive(CDocument* pDoc, LPCTSTR lpszPathName, const std::function<void(CArchive&)>& read,
                         UINT nDefaultID, const std::function<void()>& onFailure = {});
