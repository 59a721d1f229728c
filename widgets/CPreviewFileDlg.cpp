/*
 * Adds a picture column to the file dialogs and keeps it in step with the selection. The
 * constructors set the template before the dialog opens, OnInitDialog attaches the picture static
 * to the column's control, and file and folder changes then load or clear the picture. Clicks on
 * the switch arrive through OnTemplateMessage and flip m_bPreview, which decides whether a new
 * selection is loaded. The variants differ in how they load: directly, through a caller's reader,
 * or with a frame.
 */
#include "widgets/CPreviewFileDlg.h"

#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CButton.h"
#include "widgets/CDIBStatic.h"
#include "widgets/UioResourceIds.h"

IMPLEMENT_DYNAMIC(CPreviewFileDlg, CFileDialog)
IMPLEMENT_DYNAMIC(CPreviewQVSFileDlg, CFileDialog)
IMPLEMENT_DYNAMIC(CPreviewFileDlgWithRect, CFileDialog)

namespace {

constexpr UINT WM_POSTINIT = WM_USER + 1;

// Must run before the dialog is shown, because the flags and template are read when it opens. The
// caller's own flags are kept.
void UsePreviewTemplate(CFileDialog& dlg, DWORD extraFlags)
{
    dlg.m_ofn.Flags |= extraFlags | OFN_EXPLORER | OFN_ENABLETEMPLATE;
    dlg.m_ofn.nIDTemplate = IDD_PREVIEW_TEMPLATE;
}

// The column's set-up: "&Info" hidden, the picture static in place of its
// control, the switch showing the flag.
void InitPreviewColumn(CFileDialog& dlg, CDIBStatic* pStatic, BOOL bPreview)
{
    CWnd* column = dlg.GetTemplateWnd();
    // Without the template window there is nothing to attach to, and the static stays without a
    // window.
    if (!column)
        return;
    if (CWnd* info = column->GetDlgItem(IDC_INFO))
        info->ShowWindow(SW_HIDE);
    // From here on the C++ object handles the control's messages, so it has to outlive the
    // control; the dialog owns it and deletes it in its destructor.
    pStatic->SubclassDlgItem(IDC_IMAGE, column);
    column->CheckDlgButton(IDC_PREVIEW, bPreview ? BST_CHECKED : BST_UNCHECKED);
}

bool IsPreviewClick(UINT message, WPARAM wParam)
{
    return message == WM_COMMAND && LOWORD(DWORD(wParam)) == IDC_PREVIEW && HIWORD(DWORD(wParam)) == BN_CLICKED;
}

} // namespace

// --- CPreviewFileDlg ---------------------------------------------------------------

CPreviewFileDlg::CPreviewFileDlg(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                                 LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd),
      m_pDIBStatic(new CDIBStatic)
{
    UsePreviewTemplate(*this, OFN_ENABLESIZING);
}

CPreviewFileDlg::~CPreviewFileDlg() { delete m_pDIBStatic; }

BOOL CPreviewFileDlg::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    InitPreviewColumn(*this, m_pDIBStatic, m_bPreview);
    return TRUE;
}

void CPreviewFileDlg::OnFileNameChange()
{
    CFileDialog::OnFileNameChange();
    if (m_bPreview)
        m_pDIBStatic->LoadDib(GetPathName());
}

void CPreviewFileDlg::OnFolderChange()
{
    CFileDialog::OnFolderChange();
    // The picture belongs to a file of the folder just left.
    m_pDIBStatic->RemoveDib();
}

LRESULT CPreviewFileDlg::OnTemplateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsPreviewClick(message, wParam)) {
        OnPreview();
        return 0;
    }
    return CFileDialog::OnTemplateMessage(message, wParam, lParam);
}

void CPreviewFileDlg::OnPreview()
{
    // The flag is flipped, not read from the check box. The two agree because InitPreviewColumn
    // sets the box from the same flag.
    m_bPreview = !m_bPreview;
    if (!m_bPreview)
        m_pDIBStatic->RemoveDib();
    else
        m_pDIBStatic->LoadDib(GetPathName());
}

// --- CPreviewQVSFileDlg ------------------------------------------------------------

CPreviewQVSFileDlg::CPreviewQVSFileDlg(PreviewReader reader, BOOL bOpenFileDialog, LPCTSTR lpszDefExt,
                                       LPCTSTR lpszFileName, DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CPreviewFileDlg(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd), m_reader(reader)
{
}

CPreviewQVSFileDlg::~CPreviewQVSFileDlg() = default;

BOOL CPreviewQVSFileDlg::OnInitDialog()
{
    // Posted, not called, so that the work waits for the message loop even though this line comes
    // before the base set-up.
    if (CWnd* column = GetTemplateWnd())
        column->PostMessage(WM_POSTINIT);
    return CPreviewFileDlg::OnInitDialog();
}

LRESULT CPreviewQVSFileDlg::OnTemplateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_POSTINIT)
        return OnPostInit(wParam, lParam);
    return CPreviewFileDlg::OnTemplateMessage(message, wParam, lParam);
}

// Saved objects are chosen by their look: the list shows them as
// thumbnails. Exactly "QVX": a lower-case extension leaves the list as it is.
LRESULT CPreviewQVSFileDlg::OnPostInit(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    if (GetDefExt() != "QVX" || !m_reader)
        return 0;
    // A local copy lets the callback hold the function pointer itself, with no reference to the
    // dialog.
    const PreviewReader reader = m_reader;
    ShowThumbnails([reader](const CString& path) {
        struct_LEAD_Bitmap bitmap;
        // Only the answer 1 leaves a bitmap to free; otherwise the empty image stands for no
        // thumbnail.
        if (reader(path, &bitmap) != 1)
            return QImage();
        QImage image = L_BitmapToImage(&bitmap);
        L_FreeBitmap(&bitmap);
        return image;
    });
    return 0;
}

void CPreviewQVSFileDlg::ShowPreview()
{
    struct_LEAD_Bitmap bitmap;
    // A missing reader or a failed read clears the static, so the previous file's picture does not
    // stay beside the new name.
    if (m_reader && m_reader(GetPathName(), &bitmap) == 1) {
        m_pDIBStatic->SetDib(&bitmap);
        L_FreeBitmap(&bitmap);
    } else {
        m_pDIBStatic->RemoveDib();
    }
}

void CPreviewQVSFileDlg::OnFileNameChange()
{
    // Calls CFileDialog directly, past CPreviewFileDlg, whose version would load the file as an
    // ordinary picture instead of through the reader.
    CFileDialog::OnFileNameChange();
    if (m_bPreview)
        ShowPreview();
}

// Reached through the base class's OnTemplateMessage, which calls OnPreview virtually.
void CPreviewQVSFileDlg::OnPreview()
{
    m_bPreview = !m_bPreview;
    if (m_bPreview)
        ShowPreview();
    else
        m_pDIBStatic->RemoveDib();
}

// --- CPreviewFileDlgWithRect -------------------------------------------------------

CPreviewFileDlgWithRect::CPreviewFileDlgWithRect(BOOL bOpenFileDialog, double ratio, LPCTSTR lpszDefExt,
                                                 LPCTSTR lpszFileName, DWORD dwFlags, LPCTSTR lpszFilter,
                                                 CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd), m_ratio(ratio),
      m_pDIBStatic(new CDibStaticWithRect)
{
    UsePreviewTemplate(*this, 0); // this one keeps its size
}

CPreviewFileDlgWithRect::~CPreviewFileDlgWithRect() { delete m_pDIBStatic; }

BOOL CPreviewFileDlgWithRect::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    InitPreviewColumn(*this, m_pDIBStatic, m_bPreview);
    return TRUE;
}

void CPreviewFileDlgWithRect::LoadWithFrame()
{
    const CString path = GetPathName();
    m_pDIBStatic->LoadDib(path);
    // With a ratio of 0 SetRect is never called, so the picture is shown as loaded.
    if (path.IsEmpty() || m_ratio == 0)
        return;
    const int dot = path.ReverseFind('.');
    // For "photo.EMF" this gives "emf" after lowering, and the frame ratio becomes 0. A path
    // without a dot is compared whole.
    CString ext = dot < 0 ? path : path.Mid(dot + 1);
    ext.MakeLower();
    // Set for each file, since the ratio of the previous one would otherwise remain: a metafile's
    // 0 must give way to m_ratio for the next picture. UpdateDib follows once the new ratio is in
    // place.
    m_pDIBStatic->SetRect(ext == "emf" || ext == "wmf" ? 0 : m_ratio);
    m_pDIBStatic->UpdateDib();
}

void CPreviewFileDlgWithRect::OnFileNameChange()
{
    CFileDialog::OnFileNameChange();
    if (m_bPreview)
        LoadWithFrame();
}

void CPreviewFileDlgWithRect::OnFolderChange()
{
    CFileDialog::OnFolderChange();
    m_pDIBStatic->RemoveDib();
}

LRESULT CPreviewFileDlgWithRect::OnTemplateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsPreviewClick(message, wParam)) {
        OnPreview();
        return 0;
    }
    return CFileDialog::OnTemplateMessage(message, wParam, lParam);
}

void CPreviewFileDlgWithRect::OnPreview()
{
    // Switching on loads the current selection at once, without waiting for the next file change.
    m_bPreview = !m_bPreview;
    if (!m_bPreview)
        m_pDIBStatic->RemoveDib();
    else
        LoadWithFrame();
}
