#pragma once
// The program's application object: the records every subsystem reaches
// through the framework's current-application pointer.
#include "app/AppDefaults.h"
#include "app/ContentLocator.h"
#include "app/FontList.h"
#include "app/VersionInfo.h"
#include "data/CGridItemArray.h"
#include "document/CPaperSizeTable.h"
#include "platform/win/CWinApp.h"

#include "platform/afx/CObject.h"

#include <map>

class CTavixDoc;
class CTavixView;

class CTavixApp : public CWinApp {
public:
    CTavixApp();
    ~CTavixApp() override;

    // The index of (face, character set) in the font list, -1 when absent.
    int FindFont(LPCTSTR face, int charSet) const { return m_fontList.FindFont(face, charSet); }
    // Face and character set of an entry; the index must be valid.
    void GetFontEntry(CString& face, BYTE& charSet, int index) const;

    // The document of the main frame's active view, else the frame's active
    // document; null when there is none.
    virtual CTavixDoc* GetActiveDocument();
    // The active document view; null when none is active.
    virtual CTavixView* GetActiveTavixView();

    VersionInfo m_version;
    ContentLocator m_content;
    AppDefaults m_defaults;
    FontList m_fontList;
    CPaperSizeTable m_paperSizes;
    CGridItemArray m_gridItems; // the label grids

    // Program-wide state that the page objects read.
    int m_nMode = 0;           // editing mode: 0 selection, 2 drawing, 3 free deformation,
                               // 4 reshaping, 9 and 17 the text modes
    int m_nBatchUpdate = 0;    // a composite task runs its sub-tasks: no repaint, no tracker
    int m_nViewSuspended = 0;  // 1 full-screen display, 2 address-book dialog: no invalidation
    BOOL m_bOldFormat = FALSE; // a document is being saved in an older format
    // Format version of each page-object class in the document being read.
    std::map<const CRuntimeClass*, WORD> m_versionCache;
    COLORREF m_crDefaultShadow = 0x20000FF; // of the default style: new lines and curves
    // What GetActiveDocument and GetActiveTavixView answer until the main
    // frame exists.
    CTavixDoc* m_pActiveDocument = nullptr;
    CTavixView* m_pActiveView = nullptr;
};

// The application object; null when none exists.
CTavixApp* GetTavixApp();

// The active view of the application, or null.
CTavixView* GetActiveTavixView();
// Whether the view is suspended (full-screen display, address-book dialog).
BOOL AppViewSuspended();
