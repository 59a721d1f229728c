/*
 * Wraps Qt buttons as child controls: it creates push buttons, reads and sets check states,
 * collects radio groups and puts pictures on button faces. Create and CBitmapButton pass a new
 * widget through AdoptButton, which connects its clicks to the parent before CreateControl takes
 * it. The check and picture code tests the widget's type by cast, so a window that is no button
 * reads as unchecked or returns FALSE.
 */
#include "platform/win/CButton.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    return AdoptButton(new QPushButton(CString(lpszCaption ? lpszCaption : "").ToQString(), pParentWnd->m_hWnd),
                       dwStyle, rect, nID);
}

BOOL CButton::AdoptButton(QAbstractButton* button, DWORD dwStyle, const RECT& rect, UINT nID)
{
    // Without WS_TABSTOP the button takes no focus from a mouse click either.
    button->setFocusPolicy((dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { WndProps::NotifyParent(button, BN_CLICKED); });
    return CreateControl(button, WC_BUTTON, dwStyle, rect, nID);
}

int CButton::GetCheck() const
{
    // Check boxes go first because isChecked is also true for a partially checked one and would
    // hide the third state.
    if (auto* box = qobject_cast<QCheckBox*>(m_hWnd)) {
        switch (box->checkState()) {
        case Qt::Checked: return BST_CHECKED;
        case Qt::PartiallyChecked: return BST_INDETERMINATE;
        default: return BST_UNCHECKED;
        }
    }
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    if (auto* box = qobject_cast<QCheckBox*>(m_hWnd)) {
        // On a two-state box BST_INDETERMINATE drops to the other branch and, being non-zero,
        // checks it.
        if (nCheck == BST_INDETERMINATE && box->isTristate())
            box->setCheckState(Qt::PartiallyChecked);
        else
            box->setCheckState(nCheck ? Qt::Checked : Qt::Unchecked);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd); button && button->isCheckable()) {
        button->setChecked(nCheck != BST_UNCHECKED);
    }
}

std::vector<HWND> CButton::RadioGroup(HWND radio)
{
    std::vector<HWND> group;
    CWnd* parent = radio ? CWnd::FromHandle(radio)->GetParent() : nullptr;
    if (!parent)
        return group;
    // The parent window's controls in tab order.
    std::vector<QWidget*> controls;
    for (QWidget* w : parent->m_hWnd->findChildren<QWidget*>()) {
        // findChildren also returns nested widgets; the property picks out controls and the parent
        // test keeps the direct ones.
        if (!w->property("pavo.class").isNull() && CWnd::FromHandle(w)->GetParent() == parent)
            controls.push_back(w);
    }
    std::sort(controls.begin(), controls.end(),
              [](QWidget* a, QWidget* b) { return WndProps::Order(a) < WndProps::Order(b); });
    auto it = std::find(controls.begin(), controls.end(), radio);
    if (it == controls.end())
        return group;
    auto first = it;
    // Goes back to the nearest control with WS_GROUP, the radio itself included, or to the first
    // control. With A and C flagged in the order A B C D, starting from B gives A and B, from D
    // gives C and D.
    while (first != controls.begin() && !(WndProps::Style(*first) & WS_GROUP))
        --first;
    for (auto i = first; i != controls.end(); ++i) {
        // The first control may carry the flag itself, so only a later one ends the group, even if
        // it is no radio button.
        if (i != first && (WndProps::Style(*i) & WS_GROUP))
            break;
        if (qobject_cast<QRadioButton*>(*i))
            group.push_back(*i);
    }
    return group;
}

namespace {

// Light grey (0xC0C0C0) in the picture takes the button face's colour.
BOOL ApplyFaceBitmap(QAbstractButton* button, UINT nBitmapId)
{
    QImage image(QStringLiteral(":/pavonel/bitmaps/%1.png").arg(nBitmapId));
    if (!button || image.isNull())
        return FALSE;
    // One 32-bit value per pixel is what the QRgb access to each scan line below depends on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Read once, so a later palette change does not recolour the picture. The mask below ignores
    // alpha, and matching pixels become opaque.
    const QRgb face = button->palette().color(QPalette::Button).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xC0C0C0)
                line[x] = face;
    }
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    // The icon would otherwise be scaled down to the style's default icon size.
    button->setIconSize(image.size());
    return TRUE;
}

} // namespace

BOOL CButton::SetFaceBitmap(UINT nBitmapId) { return ApplyFaceBitmap(qobject_cast<QAbstractButton*>(m_hWnd), nBitmapId); }

BOOL SetDlgItemFaceBitmap(CWnd& dialog, int nID, UINT nBitmapId)
{
    CWnd* item = dialog.GetDlgItem(nID);
    return item ? ApplyFaceBitmap(qobject_cast<QAbstractButton*>(item->m_hWnd), nBitmapId) : FALSE;
}
