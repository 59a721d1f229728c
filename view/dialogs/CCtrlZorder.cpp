/*
 * Runs one row of the object manager: a colour square, a thumbnail, lock, hide and pick buttons
 * and, unless the row is compact, position and size fields for one object. OnCommand sends control
 * notifications to the handlers, which change the object directly or push tasks on the document's
 * stack. Mouse input drives two modes on the same capture, dragging the row and picking a partner
 * for the colour link, told apart by m_bDragging and m_bPicking. m_bSelected gates the fields and
 * also silences their notifications while the row writes them itself. The object, the manager and
 * the compact flag must be set before Create.
 */
#include "view/dialogs/CCtrlZorder.h"

#include "platform/afx/Utf8Text.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/win/CDialogTemplate.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgProperty.h"
#include "view/dialogs/CDlgZorder.h"
#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransformator.h"
#include "drawing/CComplexDraw.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "undo/CCopyFormatTask.h"
#include "undo/CMoveObjectTask.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "resources/CursorIds.h"
#include "undo/CTaskStack.h"
#include "undo/CTransformObjectTask.h"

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
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: starting
        // at 180 degrees and sweeping 180 draws the lower half, a closed lid.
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
    // The left leg of the shackle is drawn only when locked; without it the shackle hangs open on
    // that side.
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
    // Bits 1, 2 and 4 switch red, green and blue on, 8 halves them, and 16 and 32 shift red and
    // green by 64, wrapping at 256. Mark 1 gives red 255, 9 gives 127, 17 gives 63 (319 - 256) and
    // 25 gives 191, so marks with the same base colour stay distinct.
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
    // The paint DC is made before the early return because an MFC paint handler must open one even
    // when it draws nothing.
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
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CCtrlZorder::~CCtrlZorder()
{
    // The window is destroyed here, while the child control members still exist; they are
    // destructed only after this body.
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

    // Converts a rectangle in dialog units to pixels, position and extent separately, so the row
    // follows the dialog font.
    auto du = [&](int x, int y, int w, int h) {
        const QSize at = units.DialogUnits(x, y), extent = units.DialogUnits(w, h);
        return CRect(at.width(), at.height(), at.width() + extent.width(), at.height() + extent.height());
    };
    // Set before the window exists, so that its first paint already finds the object.
    m_mark.m_pObject = m_pObject;
    m_mark.Create(nullptr, "", WS_CHILD | WS_VISIBLE, du(2, 4, 5, 5), this, IDC_MARK);
    CDialogTemplate t(m_hWnd);
    // The label has to exist under its id before m_thumbnail can attach to it by that id.
    QLabel* thumbnail = t.Static(IDC_THUMBNAIL, "", SS_LEFT | SS_SUNKEN);
    const CRect thumbRect = du(9, 3, 23, 22);
    thumbnail->setGeometry(thumbRect.left, thumbRect.top, thumbRect.Width(), thumbRect.Height());
    m_thumbnail.SubclassDlgItem(IDC_THUMBNAIL, this);
    m_thumbnail.m_nBackBrush = LTGRAY_BRUSH;
    // A press on the pictures is a press on the row (selection, drag).
    m_thumbnail.m_hWnd->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark.m_hWnd->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Compact rows keep the square, the thumbnail and the two buttons.
    const int buttonsX = m_bCompact ? thumbRect.right + du(2, 0, 0, 0).left : du(135, 0, 0, 0).left;
    // One pixel length serves for both sides, since horizontal and vertical dialog units differ
    // and the buttons would not be square otherwise.
    const int side = du(0, 0, 12, 12).Height();
    m_lock.Create("&Verrouille", WS_CHILD | WS_VISIBLE, CRect(buttonsX, du(0, 2, 0, 0).top, buttonsX + side,
                                                             du(0, 2, 0, 0).top + side), this, IDC_LOCK);
    m_hide.Create("&Cache", WS_CHILD | WS_VISIBLE, CRect(buttonsX, du(0, 14, 0, 0).top, buttonsX + side,
                                                        du(0, 14, 0, 0).top + side), this, IDC_HIDE);
    m_pick.Create("", WS_CHILD | WS_VISIBLE, du(2, 18, 5, 5), this, IDC_PICK);
    qobject_cast<QAbstractButton*>(m_pick.m_hWnd)->setCheckable(true);
    for (CButton* button : {&m_lock, &m_hide}) {
        auto* b = qobject_cast<QAbstractButton*>(button->m_hWnd);
        b->setCheckable(true);
        b->setText(QString());
        b->setIconSize(QSize(side - 4, side - 4));
    }
    // Compact rows never get these controls, which is why UpdateValues tests m_x.m_hWnd and
    // SetSelected tests each GetDlgItem result.
    if (!m_bCompact)
        CreateValueFields(du);
    if (m_bCompact)
        m_hWnd->resize(buttonsX + side + du(2, 0, 0, 0).left, size.height());
    m_hWnd->setAutoFillBackground(true);
    // Both calls need the controls made above: the first checks the buttons and draws their icons,
    // the second fills the fields and renders the thumbnail.
    SetLocked(m_pObject->GetListedLockLevel());
    UpdateValues();
    return TRUE;
}

void CCtrlZorder::SetSelected(bool bSelected)
{
    // The thumbnail is rendered on a background that depends on m_bSelected, so it is redone only
    // when the state really changes, and after the member has its new value. Colours, fields and
    // the proportions label are set on every call.
    const bool changed = bSelected != m_bSelected;
    m_bSelected = bSelected;
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Window, bSelected ? Qt::white : m_hWnd->style()->standardPalette().color(QPalette::Button));
    m_hWnd->setPalette(palette);
    if (CWnd* proportions = GetDlgItem(IDC_PROPORTIONS))
        proportions->ShowWindow(bSelected ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_X, IDC_Y, IDC_WIDTH, IDC_HEIGHT, IDC_SPIN_X, IDC_SPIN_Y, IDC_SPIN_WIDTH, IDC_SPIN_HEIGHT})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(bSelected);
    if (changed)
        UpdateThumbnail();
    Invalidate(TRUE);
}

void CCtrlZorder::SetLocked(int level)
{
    // Levels are cumulative: 0 leaves both buttons up, 1 presses lock, 2 presses lock and hide.
    // The icons do not follow the check state by themselves, hence ShowPictures.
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

namespace {

double UnitFactor()
{
    CViewServices* app = ViewServices();
    // Without the view services a fixed factor keeps the conversions defined and non-zero.
    return app ? app->UnitTable().GetCurrentFactor() : 0.01;
}

// Two arrows joined (kept) or apart (free).
QPixmap ProportionsPicture(bool kept, QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    const int x = size.width() / 2, h = size.height();
    p.drawLine(x - 2, 2, x, 2);
    p.drawLine(x - 2, h - 3, x, h - 3);
    if (kept)
        p.drawLine(x, 2, x, h - 3);
    else {
        p.drawLine(x, 2, x, h / 2 - 2);
        p.drawLine(x, h / 2 + 2, x, h - 3);
    }
    return pm;
}

} // namespace

void CCtrlZorder::CreateValueFields(const std::function<CRect(int, int, int, int)>& du)
{
    CDialogTemplate t(m_hWnd);
    auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        const CRect r = du(x, y, cx, cy);
        w->setGeometry(r.left, r.top, r.Width(), r.Height());
    };
    place(t.Static(1967, "x:"), 36, 3, 8, 8);
    place(t.Static(1968, "y:"), 36, 15, 8, 8);
    const struct {
        int field, spin, x, y;
    } fields[] = {{IDC_X, IDC_SPIN_X, 44, 2},
                  {IDC_Y, IDC_SPIN_Y, 44, 14},
                  {IDC_WIDTH, IDC_SPIN_WIDTH, 95, 2},
                  {IDC_HEIGHT, IDC_SPIN_HEIGHT, 95, 14}};
    for (const auto& f : fields) {
        place(t.Edit(f.field), f.x, f.y, 31, 12);
        place(reinterpret_cast<QWidget*>(t.UpDown(f.spin, 0)), f.x + 31, f.y, 8, 12);
    }
    // SS_NOTIFY makes the label send STN_CLICKED, which OnCommand turns into the proportions
    // switch.
    QLabel* proportions = t.Static(IDC_PROPORTIONS, "", SS_NOTIFY);
    place(proportions, 85, 4, 7, 18);
    // The picture takes the label's size, so the label is placed first. It stays hidden until
    // SetSelected shows it.
    proportions->setPixmap(ProportionsPicture(false, proportions->size()));
    SetupSpin(m_x, m_spinX, this, IDC_X, IDC_SPIN_X, -500, 500, 0.1);
    SetupSpin(m_y, m_spinY, this, IDC_Y, IDC_SPIN_Y, -500, 500, 0.1);
    SetupSpin(m_width, m_spinWidth, this, IDC_WIDTH, IDC_SPIN_WIDTH, 0.1, 500, 0.1);
    SetupSpin(m_height, m_spinHeight, this, IDC_HEIGHT, IDC_SPIN_HEIGHT, 0.1, 500, 0.1);
    proportions->hide();
}

void CCtrlZorder::WriteField(CEditFloat& field, double value)
{
    // The flag is put back at once, so this silences only notifications that arrive while SetValue
    // runs. The text is then read back as the field displays it, which gives IsUnchanged an exact
    // string to compare with.
    const bool selected = m_bSelected;
    m_bSelected = false; // the change notifications of our own writing do nothing
    field.SetValue(value);
    m_bSelected = selected;
    const int slot = &field == &m_x ? 0 : &field == &m_y ? 1 : &field == &m_width ? 2 : 3;
    field.GetWindowText(m_shown[slot]);
}

bool CCtrlZorder::IsUnchanged(int id)
{
    const int slot = id == IDC_X ? 0 : id == IDC_Y ? 1 : id == IDC_WIDTH ? 2 : 3;
    CString text;
    GetDlgItem(id)->GetWindowText(text);
    // Comparing the displayed text instead of numbers keeps the rounding done by the display from
    // counting as an edit.
    return text == m_shown[slot];
}

void CCtrlZorder::UpdateValues()
{
    if (m_x.m_hWnd) {
        const double factor = UnitFactor();
        CPage* page = m_pManager->GetView()->GetCurrentPage();
        CPoint at(0, 0);
        if (page) {
            // The fields show the position relative to the sheet's origin; OnValueChanged adds
            // that origin back.
            page->GetChildPosition(&at, m_pObject);
            at -= page->GetSheetOrigin();
        }
        CRect r;
        m_pObject->GetRect(&r);
        WriteField(m_x, at.x / 1000.0 * factor);
        WriteField(m_y, at.y / 1000.0 * factor);
        // Document lengths are divided by 1000 and multiplied by the unit factor: with a factor of
        // 1, an object of 40000 x 20000 shows 40 x 20 and gets a ratio of 2.
        m_dWidth = r.Width() / 1000.0 * factor;
        m_dHeight = r.Height() / 1000.0 * factor;
        // Width and height are divisors, here for the ratio and in OnValueChanged for the scale,
        // so a flat object gets a small size in place of 0.
        if (m_dWidth == 0)
            m_dWidth = 0.01;
        if (m_dHeight == 0)
            m_dHeight = 0.01;
        m_dRatio = m_dWidth / m_dHeight;
        WriteField(m_width, m_dWidth);
        WriteField(m_height, m_dHeight);
    }
    UpdateThumbnail();
}

// A value that did not change, or a row whose object is not selected in
// the page (a locked one), records nothing.
void CCtrlZorder::OnValueChanged(int id)
{
    CWnd* field = GetDlgItem(id);
    // While the user types, the field has the focus and each EN_CHANGE stops here; the edit is
    // taken when the focus has left. A change made with the focus elsewhere goes through at once.
    if (!m_bSelected || !field || CWnd::GetFocus() == field)
        return;
    CTavixView* view = m_pManager->GetView();
    CTavixDoc* doc = view->GetTavixDocument();
    CPage* page = view->GetCurrentPage();
    if (!doc || !page || view->NothingSelected() || IsUnchanged(id))
        return;
    if (id == IDC_X || id == IDC_Y) {
        const double factor = UnitFactor();
        CPoint at;
        page->GetChildPosition(&at, m_pObject);
        const CPoint wanted = CPoint(ToDocument(m_x.GetValue(), factor), ToDocument(m_y.GetValue(), factor)) +
                              page->GetSheetOrigin();
        // The offset is measured on this row's object, but the task receives the whole selection
        // group.
        const CSize offset = wanted - at;
        if (offset != CSize(0, 0))
            doc->m_taskStack.AddTask(new CMoveObjectTask(doc, page->GetSelectionGroup(), offset.cx, offset.cy));
        return;
    }
    double sx = 1.0, sy = 1.0;
    if (id == IDC_WIDTH) {
        const double width = m_width.GetValue();
        // The factor is relative to the last known width, which is then replaced so that the next
        // edit starts from the new one. Going from 40 to 50 gives sx = 1.25; with proportions kept
        // and a ratio of 2, the height becomes 25 and sy is 1.25 too. WriteField keeps this second
        // change from coming back here as an edit.
        sx = width / m_dWidth;
        m_dWidth = width;
        if (m_bKeepProportions) {
            m_dHeight = width / m_dRatio;
            WriteField(m_height, m_dHeight);
            sy = sx;
        }
    } else {
        const double height = m_height.GetValue();
        sy = height / m_dHeight;
        m_dHeight = height;
        if (m_bKeepProportions) {
            m_dWidth = m_dRatio * height;
            WriteField(m_width, m_dWidth);
            sx = sy;
        }
    }
    PushScaling(sx, sy);
}

void CCtrlZorder::PushScaling(double sx, double sy)
{
    CTavixView* view = m_pManager->GetView();
    CTavixDoc* doc = view->GetTavixDocument();
    CPage* page = view->GetCurrentPage();
    // Written as a negated test so that a NaN factor is refused along with zero and negative ones.
    // Two factors of exactly 1 would only add an empty undo step.
    if (!doc || !page || view->NothingSelected() || !(sx > 0 && sy > 0) || (sx == 1.0 && sy == 1.0))
        return;
    CRect frame;
    page->GetSelectionGroup()->GetRect(&frame);
    TransformRequest scaling;
    scaling.kind = kTransformScale;
    scaling.value1 = sx;
    scaling.value2 = sy;
    scaling.centreX = frame.CenterPoint().x;
    scaling.centreY = frame.CenterPoint().y;
    scaling.firstColor[0] = -1; // no gradient
    doc->m_taskStack.AddTask(new CTransformObjectTask(doc, scaling));
}

void CCtrlZorder::OnProportionsClicked()
{
    m_bKeepProportions = !m_bKeepProportions;
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_PROPORTIONS)->m_hWnd))
        label->setPixmap(ProportionsPicture(m_bKeepProportions, label->size()));
    // Switching the lock on restores the recorded ratio by changing the height alone. With a ratio
    // of 2 and fields of 60 and 20, the height becomes 30 and the object is scaled by 1 and 1.5.
    // Switching it off changes no size, and a height of 0 or less is refused before the division.
    const double width = m_width.GetValue(), before = m_height.GetValue();
    if (!m_bKeepProportions || before <= 0 || width / before == m_dRatio)
        return;
    m_dHeight = width / m_dRatio;
    WriteField(m_height, m_dHeight);
    PushScaling(1.0, m_dHeight / before);
}

// The object fills the control's width or its height, whichever keeps its
// proportions; a side that truncates to 0 renders nothing.
void CCtrlZorder::UpdateThumbnail()
{
    CRect r;
    m_pObject->GetRect(&r);
    // Cleared first, so that every path without a new picture reports a size of 0 x 0.
    m_thumbSize = CSize(0, 0);
    // An empty rectangle has to leave here, as the ratios below divide by its width and height.
    if (r.IsRectEmpty()) {
        m_thumbnail.SetBitmap(nullptr);
        return;
    }
    CRect control;
    m_thumbnail.GetClientRect(&control);
    const double a = double(r.Width()) / r.Height();
    const double c = double(control.Width()) / std::max(1, control.Height());
    int w, h;
    // An object wider in proportion than the control is bound by the width, else by the height. An
    // object of 4000 x 1000 in a control of 46 x 44 has a = 4 and c of about 1.05, giving 46 x 11.
    // At 10000 x 10 the height truncates to 0 and no picture is shown.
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
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Both notifications go to the same handler, which uses the focus to tell typing from a
    // finished edit.
    if ((code == EN_CHANGE || code == EN_KILLFOCUS) &&
        (id == IDC_X || id == IDC_Y || id == IDC_WIDTH || id == IDC_HEIGHT)) {
        OnValueChanged(id);
        return TRUE;
    }
    // STN_CLICKED and BN_CLICKED are both 0 in Win32, so it is the id that separates the label
    // from the buttons.
    if (code == STN_CLICKED && id == IDC_PROPORTIONS) {
        OnProportionsClicked();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == IDC_LOCK) {
            OnLockClicked();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_HIDE) {
            OnHideClicked();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_PICK) {
            OnPickClicked();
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
    // Hide outranks lock: while the hide button is down, the level stays kLockHidden whatever the
    // lock button says.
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
        // Hiding presses the lock button as well, in line with SetLocked. Releasing hide therefore
        // leaves lock down: a free object that is hidden and shown again ends up locked, and a
        // click on lock is needed to free it.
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
    // The pick is made when the button is released, so the press must neither select nor start a
    // drag.
    if (m_bPicking)
        return;
    if (!m_bSelected)
        m_pManager->OnSelectRow(nFlags, this);
    // Only a single selected row can be dragged. The capture keeps moves and the release coming to
    // this row once the pointer has left it.
    if (m_pManager->GetSelectedCount() == 1) {
        SetCapture();
        m_bDragging = true;
        m_pManager->SetDragFeedback(true);
    }
}

void CCtrlZorder::OnMouseMove(UINT, CPoint point)
{
    ClientToScreen(&point);
    // Moves are reported even when no drag is running. The null row marks a mere move; OnLButtonUp
    // passes this row for the drop.
    m_pManager->OnRowDrag(point, nullptr);
}

void CCtrlZorder::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bPicking) {
        PickAt(nFlags, point);
        return;
    }
    if (!m_bDragging)
        return;
    m_bDragging = false;
    ReleaseCapture();
    CRect client;
    GetClientRect(&client);
    // A release inside the row is a plain click and moves nothing. The test needs client
    // coordinates, so the conversion to screen coordinates comes after it.
    if (!client.PtInRect(point)) {
        ClientToScreen(&point);
        m_pManager->OnRowDrag(point, this);
    }
    m_pManager->SetDragFeedback(false);
}

// Only free objects have a menu; its commands go to the view.
void CCtrlZorder::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (m_pObject->GetListedLockLevel() != kLockFree)
        return;
    // A row outside the selection is selected first, because the menu's commands go to the view
    // and not to this row.
    if (!m_bSelected)
        m_pManager->OnSelectRow(nFlags, this);
    constexpr UINT kRowMenu = 741, kRowMenuIcons = 620, kGroupText = 51488, kUngroupText = 51489;
    ZqMenu menu;
    if (!menu.LoadMenu(kRowMenu))
        return;
    auto* composite = dynamic_cast<CComplexDraw*>(m_pObject);
    // Several selected rows offer grouping and lose the duplicate command. Ungrouping is offered
    // only for a single composite with at least two children.
    if (m_pManager->GetSelectedCount() > 1) {
        menu.DeleteItem(ID_MANAGER_DUPLICATE);
        CString text;
        text.LoadString(kGroupText);
        menu.AppendItem(ID_GROUP, text);
    } else if (composite && composite->GetChildCount() > 1) {
        CString text;
        text.LoadString(kUngroupText);
        menu.AppendItem(ID_UNGROUP, text);
    }
    menu.SetToolBars(&kRowMenuIcons, 1);
    ClientToScreen(&point);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, m_pManager->GetView());
}

// --- Colour-link pick -----------------------------------------------------------------

void CCtrlZorder::OnPickClicked()
{
    m_bPicking = m_pick.GetCheck() == BST_CHECKED;
    if (m_bPicking) {
        // The capture brings the next click to this row wherever it falls, over another row or
        // over the page; OnLButtonUp then passes it to PickAt.
        SetCapture();
        SetCursor(LoadProgramCursor(kCursorOffPicture));
    } else {
        ReleaseCapture();
        SetCursor(nullptr);
    }
}

void CCtrlZorder::PickAt(UINT nFlags, CPoint point)
{
    const bool ctrl = (nFlags & MK_CONTROL) != 0;
    // With Ctrl held the capture stays, so that one pick can link several objects in turn.
    if (!ctrl) {
        ReleaseCapture();
        SetCursor(nullptr);
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        return;
    CTavixView* view = m_pManager->GetView();
    CPage* page = view->GetCurrentPage();
    CTavixDoc* doc = view->GetTavixDocument();
    if (!page || !doc)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    // Rows of the manager are tried first; only when none is hit is the point converted to canvas
    // coordinates and tested against the page's objects.
    CDraw* target = m_pManager->FindRowObject(screen, this);
    if (!target && view->m_hWnd) {
        CPoint inView = screen;
        view->ScreenToClient(&inView);
        const CPoint at = view->CanvasPoint(inView);
        target = page->HitTestObjects(at.x, at.y);
    }
    // Kept to tell at the end whether the mark changed and which mark may have lost a partner.
    const BYTE old = m_pObject->GetColorMark();
    auto copyFormat = [&](CDraw* source, CDraw* destination) {
        // The callers below set the marks before this runs, so a failed format copy is reported
        // but leaves the link in place.
        try {
            doc->m_taskStack.AddTask(new CCopyFormatTask(doc, source, destination));
        } catch (const CException&) {
            AfxReportCurrentException();
        }
    };
    // A click on nothing unlinks the object, unless Ctrl is held.
    if (!target) {
        if (!ctrl)
            m_pObject->SetColorMark(0);
    } else if (target->GetColorMark() == 0 || ctrl) {
        // An unmarked target, clicked without Ctrl or from an unmarked object, starts a new link:
        // both get a free mark and this object takes the target's format. With Ctrl, an object
        // that has mark 3 gives 3 and its own format to the target. Ctrl from an unmarked object
        // onto a marked one does nothing.
        if (target->GetColorMark() == 0 && (old == 0 || !ctrl)) {
            const BYTE mark = page->GetFreeColorMark();
            target->SetColorMark(mark);
            m_pObject->SetColorMark(mark);
            copyFormat(target, m_pObject);
            m_pManager->RepaintRowOf(target);
        } else if (old != 0 && ctrl) {
            target->SetColorMark(old);
            copyFormat(m_pObject, target);
            m_pManager->RepaintRowOf(target);
        }
    } else if (target != m_pObject) {
        // Without Ctrl, the object leaves its former link and joins the target's: marks 3 and 5
        // become 5 and 5.
        m_pObject->SetColorMark(target->GetColorMark());
        copyFormat(m_pObject, target);
    }
    if (m_pObject->GetColorMark() != old) {
        UpdateMark();
        // The former partner alone with the old mark is linked to nothing now.
        if (old != 0 && page->HasColorMark(old) == 1)
            if (CDraw* partner = page->ClearColorMark(old); partner && partner->GetParent() == page)
                m_pManager->RepaintRowOf(partner);
    }
    // Picking goes on only while Ctrl is held and an object was hit. Ctrl over nothing kept the
    // capture above, so it has to be released here.
    if (!ctrl || !target) {
        m_bPicking = false;
        m_pick.SetCheck(BST_UNCHECKED);
        ReleaseCapture();
        SetCursor(nullptr);
    }
}
