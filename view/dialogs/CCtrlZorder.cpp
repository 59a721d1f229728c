#include "view/dialogs/CCtrlZorder.h"

#include "app/Utf8Text.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/win/CDialogTemplate.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgZorder.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// The hide button's picture: an eye, open or shut.
QIcon HidePicture(bool hidden)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    if (hidden) {
        p.drawArc(QRectF(1, 2, 10, 8), 180 * 16, 180 * 16);
    } else {
        p.drawEllipse(QRectF(1, 3, 10, 6));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(4.5, 4.5, 3, 3));
    }
    return QIcon(pm);
}

} // namespace

QIcon CCtrlZorder::LockPicture(bool locked)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.drawArc(QRectF(3, 1, 6, 7), 0, 180 * 16);
    if (locked)
        p.drawLine(QPointF(3, 4.5), QPointF(3, 6));
    p.drawLine(QPointF(9, 4.5), QPointF(9, 6));
    p.fillRect(QRectF(2, 6, 8, 5), locked ? Qt::black : Qt::darkGray);
    return QIcon(pm);
}

// --- Colour square --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CIndicateurDeClasse, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

COLORREF CIndicateurDeClasse::MarkColor(BYTE mark)
{
    int r = (mark & 1) ? 255 : 0, g = (mark & 2) ? 255 : 0, b = (mark & 4) ? 255 : 0;
    if (mark & 8) {
        r /= 2;
        g /= 2;
        b /= 2;
    }
    if (mark & 16)
        r = (r + 64) % 256;
    if (mark & 32)
        g = (g + 64) % 256;
    return RGB(r, g, b);
}

void CIndicateurDeClasse::OnPaint()
{
    CPaintDC dc(this);
    const BYTE mark = m_pObject ? m_pObject->GetColorMark() : 0;
    if (mark == 0)
        return;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, MarkColor(mark));
}

// --- Row ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCtrlZorder, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CCtrlZorder::~CCtrlZorder()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCtrlZorder::Create(CWnd* pParent, UINT nID)
{
    CDialogTemplate units(pParent->m_hWnd);
    const QSize size = units.DialogUnits(149, 28);
    if (!CWnd::Create(nullptr, "", WS_CHILD, CRect(0, 0, size.width(), size.height()), pParent, nID))
        return FALSE;
    m_pObject->GetTypeName(m_strLabel);
    if (AppState().IsAdvancedMode() && !m_pObject->GetInternalName().IsEmpty())
        m_strLabel += " / " + m_pObject->GetInternalName();
    m_hWnd->setToolTip(m_strLabel.ToQString());

    auto du = [&](int x, int y, int w, int h) {
        const QSize at = units.DialogUnits(x, y), extent = units.DialogUnits(w, h);
        return CRect(at.width(), at.height(), at.width() + extent.width(), at.height() + extent.height());
    };
    m_mark.m_pObject = m_pObject;
    m_mark.Create(nullptr, "", WS_CHILD | WS_VISIBLE, du(2, 4, 5, 5), this, IDC_MARK);
    CDialogTemplate t(m_hWnd);
    QLabel* thumbnail = t.Static(IDC_THUMBNAIL, "", SS_LEFT | SS_SUNKEN);
    const CRect thumbRect = du(9, 3, 23, 22);
    thumbnail->setGeometry(thumbRect.left, thumbRect.top, thumbRect.Width(), thumbRect.Height());
    m_thumbnail.SubclassDlgItem(IDC_THUMBNAIL, this);
    m_thumbnail.m_nBackBrush = LTGRAY_BRUSH;
    // Compact rows keep the square, the thumbnail and the two buttons.
    const int buttonsX = m_bCompact ? thumbRect.right + du(2, 0, 0, 0).left : du(135, 0, 0, 0).left;
    const int side = du(0, 0, 12, 12).Height();
    m_lock.Create("&Verrouille", WS_CHILD | WS_VISIBLE, CRect(buttonsX, du(0, 2, 0, 0).top, buttonsX + side,
                                                             du(0, 2, 0, 0).top + side), this, IDC_LOCK);
    m_hide.Create("&Cache", WS_CHILD | WS_VISIBLE, CRect(buttonsX, du(0, 14, 0, 0).top, buttonsX + side,
                                                        du(0, 14, 0, 0).top + side), this, IDC_HIDE);
    for (CButton* button : {&m_lock, &m_hide}) {
        auto* b = qobject_cast<QAbstractButton*>(button->m_hWnd);
        b->setCheckable(true);
        b->setText(QString());
        b->setIconSize(QSize(side - 4, side - 4));
    }
    if (m_bCompact)
        m_hWnd->resize(buttonsX + side + du(2, 0, 0, 0).left, size.height());
    m_hWnd->setAutoFillBackground(true);
    SetLocked(m_pObject->GetListedLockLevel());
    UpdateValues();
    return TRUE;
}

void CCtrlZorder::SetSelected(bool bSelected)
{
    const bool changed = bSelected != m_bSelected;
    m_bSelected = bSelected;
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Window, bSelected ? Qt::white : m_hWnd->style()->standardPalette().color(QPalette::Button));
    m_hWnd->setPalette(palette);
    if (changed)
        UpdateThumbnail();
    Invalidate(TRUE);
}

void CCtrlZorder::SetLocked(int level)
{
    m_lock.SetCheck(level > 0 ? BST_CHECKED : BST_UNCHECKED);
    m_hide.SetCheck(level > 1 ? BST_CHECKED : BST_UNCHECKED);
    ShowPictures();
}

void CCtrlZorder::ShowPictures()
{
    qobject_cast<QAbstractButton*>(m_lock.m_hWnd)->setIcon(LockPicture(IsLockPressed()));
    qobject_cast<QAbstractButton*>(m_hide.m_hWnd)->setIcon(HidePicture(IsHidePressed()));
}

bool CCtrlZorder::IsLockPressed() const { return m_lock.GetCheck() == BST_CHECKED; }
bool CCtrlZorder::IsHidePressed() const { return m_hide.GetCheck() == BST_CHECKED; }

void CCtrlZorder::UpdateValues() { UpdateThumbnail(); }

// The object fills the control's width or its height, whichever keeps its
// proportions; a side that truncates to 0 renders nothing.
void CCtrlZorder::UpdateThumbnail()
{
    CRect r;
    m_pObject->GetRect(&r);
    m_thumbSize = CSize(0, 0);
    if (r.IsRectEmpty()) {
        m_thumbnail.SetBitmap(nullptr);
        return;
    }
    CRect control;
    m_thumbnail.GetClientRect(&control);
    const double a = double(r.Width()) / r.Height();
    const double c = double(control.Width()) / std::max(1, control.Height());
    int w, h;
    if (c < a) {
        w = control.Width();
        h = int(double(control.Width()) * r.Height() / r.Width());
    } else {
        h = control.Height();
        w = int(control.Height() * a);
    }
    if (w <= 0 || h <= 0) {
        m_thumbnail.SetBitmap(nullptr);
        return;
    }
    struct_LEAD_Bitmap bitmap;
    const COLORREF back = m_bSelected ? kWhite : COLORREF(0xC0C0C0);
    if (m_pObject->RenderToBitmap(&bitmap, w, h, back)) {
        m_thumbnail.SetBitmap(&bitmap);
        m_thumbSize = CSize(w, h);
    }
    L_FreeBitmap(&bitmap);
}

CSize CCtrlZorder::GetThumbnailSize() const { return m_thumbSize; }

BOOL CCtrlZorder::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_LOCK) {
            OnLockClicked();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_HIDE) {
            OnHideClicked();
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

// The buttons act on the object at once, outside undo; the object stays
// selected when it is free.
void CCtrlZorder::OnLockClicked()
{
    CTavixView* view = m_pManager->GetView();
    view->SelectObjectInView(m_pObject, 0, FALSE);
    const int level = IsHidePressed() ? kLockHidden : IsLockPressed() ? kLockLocked : kLockFree;
    m_pObject->SetLockLevel(level);
    view->SelectObjectInView(m_pObject, 2, FALSE);
    if (CTavixDoc* doc = view->GetTavixDocument())
        doc->SetModifiedFlag();
    ShowPictures();
    m_pManager->Refresh();
}

void CCtrlZorder::OnHideClicked()
{
    CTavixView* view = m_pManager->GetView();
    view->SelectObjectInView(m_pObject, 0, FALSE);
    if (IsHidePressed()) {
        m_lock.SetCheck(BST_CHECKED);
        m_pObject->SetLockLevel(kLockHidden);
    } else {
        m_pObject->SetLockLevel(IsLockPressed() ? kLockLocked : kLockFree);
    }
    view->SelectObjectInView(m_pObject, 2, FALSE);
    if (CTavixDoc* doc = view->GetTavixDocument())
        doc->SetModifiedFlag();
    view->Invalidate(TRUE);
    ShowPictures();
    m_pManager->Refresh();
}

void CCtrlZorder::OnLButtonDown(UINT nFlags, CPoint)
{
    if (!m_bSelected)
        m_pManager->OnSelectRow(nFlags, this);
    if (m_pManager->GetSelectedCount() == 1) {
        SetCapture();
        m_bDragging = true;
        m_pManager->SetDragFeedback(true);
    }
}

void CCtrlZorder::OnMouseMove(UINT, CPoint point)
{
    ClientToScreen(&point);
    m_pManager->OnRowDrag(point, nullptr);
}

void CCtrlZorder::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    ReleaseCapture();
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        ClientToScreen(&point);
        m_pManager->OnRowDrag(point, this);
    }
    m_pManager->SetDragFeedback(false);
}
