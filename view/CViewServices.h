#pragma once
// CViewServices: what the view, its commands, tools and dialogs ask of the
// application: the user's settings and the records it keeps (units, fonts,
// content folders, catalogue, label grids, style libraries), the program-wide
// editing state, the profile and printer, the file dialogs that remember
// their folders, and the main frame. The view includes no application
// header: the application installs its implementation for its whole life;
// without one ViewServices() is null and callers act as the program does
// without an application object.
#include "drawing/EditMode.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

#include <array>
#include <vector>

class AppDefaults;
class CDlgTransform;
class CGridItem;
class CGridItemArray;
class CInterfaceBD;
class CPaperSizeTable;
class CStringArray;
class CTavixDoc;
class CTavixView;
class CTextStyle;
class CUnitTable;
class CViewFrame;
class CWinApp;
class CWnd;
class ContentLocator;
class FontList;

class CViewServices {
public:
    virtual ~CViewServices() = default;

    // The framework's application object: profile, printer, help.
    virtual CWinApp& WinApp() = 0;

    // --- The application's records ---------------------------------------
    virtual AppDefaults& Defaults() = 0;
    virtual CUnitTable& UnitTable() = 0;
    virtual FontList& Fonts() = 0;
    virtual ContentLocator& Content() = 0;
    // The paper catalogue; null while none is open.
    virtual CInterfaceBD* Catalogue() = 0;
    virtual CGridItemArray& GridItems() = 0;
    virtual CPaperSizeTable& PaperSizes() = 0;
    // The style libraries (kinds 0 to 2, then the table styles); the
    // application owns every entry.
    virtual std::array<std::vector<CTextStyle*>, 3>& TextStyles() = 0;
    virtual std::vector<std::vector<CTextStyle*>*>& TableStyles() = 0;
    // The picture files chosen together for insertion.
    virtual CStringArray& ChosenPictureFiles() = 0;
    // The last folder of the document commands.
    virtual CString& DocFolder() = 0;
    // The folder of the last merge source chosen (first the preferences' data folder).
    virtual CString& DataFolder() = 0;
    // The interface language's index in the version record.
    virtual int LanguageIndex() const = 0;
    // 0 when the installed content folder is not writable.
    virtual int Admin() const = 0;
    // The machine-wide HTML mail setting.
    virtual int HtmlMail() const = 0;
    // The cursor of the view's tools at a position of the cursor table.
    virtual HCURSOR Cursor(int index) const = 0;

    // --- Program-wide state -------------------------------------------------
    virtual EditMode& Mode() = 0;
    // A composite task runs its sub-tasks: no repaint, no tracker.
    virtual int& BatchUpdate() = 0;
    // 1 full-screen display, 2 address-book dialog: no invalidation.
    virtual int& ViewSuspended() = 0;
    // The page shows alone (full-screen display).
    virtual BOOL FullScreen() const = 0;
    // The print settings and the print dialog's choices.
    virtual int& PrintBackground() = 0;
    virtual int& PrintMirror() = 0;
    virtual int& PrintBooklet() = 0;
    virtual int& PrintOutlines() = 0;
    virtual int& PrintMarks() = 0;

    // --- Operations -----------------------------------------------------------
    virtual CTavixDoc* GetActiveDocument() = 0;
    virtual CTavixView* GetActiveTavixView() = 0;
    // The views, in order of creation (views add and remove themselves).
    virtual void AddView(CTavixView* pView) = 0;
    virtual void RemoveView(CTavixView* pView) = 0;
    // The index of (face, character set) in the font list, -1 when absent.
    virtual int FindFont(LPCTSTR face, int charSet) const = 0;
    // Face and character set of an entry; the index must be valid.
    virtual void GetFontEntry(CString& face, BYTE& charSet, int index) const = 0;
    // The picture file dialog (see the application's).
    virtual BOOL DoPictureFileDialog(CString& path, CString& fileName, UINT nTitleId, UINT nFilterId,
                                     CWnd* pParent, const CString& initialFolder, BOOL bMultiple) = 0;
    // The user's label grids, written to the user's grid file.
    virtual BOOL SaveUserGrid(CGridItem& grid) = 0;
    virtual void DeleteUserGrid(int id) = 0;
    // The style libraries, rewritten on each change.
    virtual BOOL SaveStyleLibrary(int nKind, int nIndex) = 0;
    virtual BOOL AddStyleToLibrary(int nKind, CTextStyle* pStyle) = 0;
    virtual BOOL AddTableStyleToLibrary(std::vector<CTextStyle*>* pStyle) = 0;
    // The four modeless transformation dialogs: made at first use, or null
    // while not made.
    enum TransformDialog { kDlgRotation, kDlgSlant, kDlgReflection, kDlgScaling };
    virtual CDlgTransform* GetTransformDialog(TransformDialog which) = 0;
    virtual CDlgTransform* MadeTransformDialog(TransformDialog which) = 0;
    // The main frame; null while there is none.
    virtual CViewFrame* MainFrame() = 0;
    // A one-word command to the running picture-browser companion (kinds as
    // the application's channel numbers them): 1 when it took it, 0 when
    // none is running.
    virtual int SendCompanionCommand(LPCTSTR command, int kind) = 0;
};

// The application's services; null without an application.
CViewServices* ViewServices();
// Installs pServices (not owned); null takes them back.
void SetViewServices(CViewServices* pServices);

// The application's active view, or null.
CTavixView* GetActiveTavixView();
