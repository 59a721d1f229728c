/*
 * Pairs a path edit with a "..." button that is created beside it during the edit's own WM_CREATE.
 * A click travels from the button's OnClicked through its edit pointer to
 * OnThreePointsButtonClicked, which runs the preview dialog and writes the chosen path back as the
 * text. The parent must be known before the window is created.
 */
#include "widgets/CEditInputPicture.h"

#include "widgets/CPreviewFileDlg.h"
#include "widgets/ControlPlace.h"
#include "widgets/UioResourceIds.h"


IMPLEMENT_DYNAMIC(CThreePointsButton, CButton)
IMPLEMENT_DYNAMIC(CEditInputPicture, CEdit)

BEGIN_MESSAGE_MAP(CThreePointsButton, CButton)
    ON_MESSAGE(WM_CREATE, OnCreate)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CEditInputPicture, CEdit)
    ON_MESSAGE(WM_CREATE, OnCreate)
END_MESSAGE_MAP()

CThreePointsButton::CThreePointsButton() = default;
CThreePointsButton::~CThreePointsButton() = default;

BOOL CThreePointsButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CButton::Create(lpszCaption, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // Connected once the window exists; a failed creation returns before this.
    ConnectClick(*this, [this] { OnClicked(); });
    return TRUE;
}

LRESULT CThreePointsButton::OnCreate(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    SetWindowText("...");
    return 0;
}

void CThreePointsButton::OnClicked()
{
    if (m_pEdit)
        m_pEdit->OnThreePointsButtonClicked();
}

CEditInputPicture::CEditInputPicture() = default;

// The button's window sits in the parent, but the object belongs to the edit.
CEditInputPicture::~CEditInputPicture() { delete m_pButton; }

BOOL CEditInputPicture::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Stored first because OnCreate runs inside CEdit::Create and needs the parent.
    m_pParent = pParentWnd;
    return CEdit::Create(dwStyle, rect, pParentWnd, nID);
}

LRESULT CEditInputPicture::OnCreate(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    if (!m_pParent)
        return -1;
    // Parent coordinates are needed since the button is the edit's sibling. It leaves a gap of 3
    // and is 24 wide: a right edge of 100 puts it from 103 to 127.
    const CRect rect = RectInParent(*this, *m_pParent);
    m_pButton = new CThreePointsButton;
    m_pButton->Create("...", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                      CRect(rect.right + 3, rect.top, rect.right + 27, rect.bottom), m_pParent, 0);
    m_pButton->SetEditCtrl(this);
    return 0;
}

int CEditInputPicture::GetControlWidth() const { return WidthWithButton(*this, m_pButton); }

void CEditInputPicture::OnThreePointsButtonClicked()
{
    CString path, filter, title;
    GetWindowText(path);
    filter.LoadString(IDS_PICTURE_FILTER);
    title.LoadString(IDS_SELECT_PICTURE);
    // The current text is the dialog's initial file name; cancelling leaves it unchanged.
    CPreviewFileDlg dlg(TRUE, nullptr, path,
                        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES,
                        filter, m_pParent);
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() == IDOK)
        SetWindowText(dlg.GetPathName());
}
