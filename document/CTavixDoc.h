#pragma once
// CTavixDoc: the program's document. So far its undo base and the fields
// that page objects read and write (ARCHITECTURE.md, stand-ins).
#include "document/CDocumentWithUndo.h"

class CArchive;
class CMergeDataSource;
class CPage;

class CTavixDoc : public CDocumentWithUndo {
    DECLARE_DYNAMIC(CTavixDoc)

public:
    CTavixDoc() = default;

    // The document that an archive reads or writes, or null.
    static CTavixDoc* FromArchive(const CArchive& ar);

    // Makes the page the current one.
    void SetCurrentPage(CPage* pPage, int flag);

    CPage* m_pCurrentPage = nullptr;  // not owned
    int m_nLastObjectVersion = 0;     // schema of the last object read
    int m_nNameReplacements = 0;      // counted by the objects' name replacement
    CMergeDataSource* m_pMergeSource = nullptr; // null without a data source
    CString m_strMergeLink;           // the data source's file
    int m_nFormatLevel = 0;           // of the save in progress; 3 is the 3.x format
};
