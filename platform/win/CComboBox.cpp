/*
 * Maps list-style combo box calls onto a QComboBox, which holds the items, their data and the
 * selection. The methods look the widget up from m_hWnd and answer a failure value or do nothing
 * when there is none. CComboBoxWidget adds the open state and tells the parent about opening and
 * closing.
 */
#include "platform/win/CComboBox.h"

#include <algorithm>

#include <QLineEdit>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    auto* combo = new CComboBoxWidget(pParentWnd->m_hWnd);
    // The low two bits are a number, not flags: CBS_DROPDOWNLIST (3) contains the bit of
    // CBS_DROPDOWN (2), so testing that bit alone would make both editable.
    if ((dwStyle & 0x3) == CBS_DROPDOWN) {
        combo->setEditable(true);
        // Without this, Enter in the edit field would add the typed text to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    // Qt emits activated for a user's choice only, so SetCurSel sends no CBN_SELCHANGE.
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { WndProps::NotifyParent(combo, CBN_SELCHANGE); });
    return CreateControl(combo, WC_COMBOBOX, dwStyle, rect, nID);
}

namespace {
QComboBox* Combo(HWND w) { return qobject_cast<QComboBox*>(w); }
bool InRange(const QComboBox* c, int i) { return c && i >= 0 && i < c->count(); }
} // namespace

int CComboBox::GetCount() const
{
    QComboBox* c = Combo(m_hWnd);
    return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const
{
    QComboBox* c = Combo(m_hWnd);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* c = Combo(m_hWnd);
    if (!c)
        return CB_ERR;
    if (!InRange(c, nSelect)) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* c = Combo(m_hWnd);
    if (!c)
        return CB_ERR;
    const CString text(lpszString);
    int index = c->count();
    if (GetStyle() & CBS_SORT) {
        index = 0;
        // Equal texts are passed over, so a new item lands after its equals: with "ant" and "bee"
        // listed, another "bee" gets index 2. The scan relies on the list being sorted already.
        while (index < c->count() && CString::FromQString(c->itemText(index)).CollateNoCase(text) <= 0)
            ++index;
    }
    c->insertItem(index, text.ToQString());
    return index;
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* c = Combo(m_hWnd);
    // An index equal to the count is accepted and appends. CBS_SORT plays no part here, so an
    // insertion can break the order AddString relies on.
    if (!c || nIndex > c->count())
        return CB_ERR;
    const int index = nIndex < 0 ? c->count() : nIndex;
    c->insertItem(index, CString(lpszString).ToQString());
    return index;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* c = Combo(m_hWnd);
    if (!InRange(c, int(nIndex)))
        return CB_ERR;
    c->removeItem(int(nIndex));
    return c->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* c = Combo(m_hWnd))
        c->clear();
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    QComboBox* c = Combo(m_hWnd);
    rString = InRange(c, nIndex) ? CString::FromQString(c->itemText(nIndex)) : CString();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    QComboBox* c = Combo(m_hWnd);
    if (!InRange(c, nIndex))
        return CB_ERR;
    return CString::FromQString(c->itemText(nIndex)).GetLength();
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    QComboBox* c = Combo(m_hWnd);
    if (!c)
        return CB_ERR;
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        // The search wraps and tries the start item last: with 4 items and start 2 it visits 3, 0,
        // 1, 2; with start -1 it visits 0 to 3. An empty list never enters the loop, so n is not
        // zero here.
        const int i = ((nIndexStart < 0 ? -1 : nIndexStart) + k) % n;
        if (CString::FromQString(c->itemText(i)).CompareNoCase(lpszFind) == 0)
            return i;
    }
    return CB_ERR;
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    QComboBox* c = Combo(m_hWnd);
    if (!c)
        return CB_ERR;
    const CString prefix(lpszString);
    const int n = c->count();
    for (int k = 1; k <= n; ++k) {
        const int i = ((nStartAfter < 0 ? -1 : nStartAfter) + k) % n;
        const CString item = CString::FromQString(c->itemText(i));
        // An empty prefix matches the first item tried.
        if (item.Left(prefix.GetLength()).CompareNoCase(prefix) == 0) {
            c->setCurrentIndex(i);
            return i;
        }
    }
    return CB_ERR;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* c = Combo(m_hWnd);
    if (!InRange(c, nIndex))
        return CB_ERR;
    c->setItemData(nIndex, QVariant::fromValue<qulonglong>(dwItemData));
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    QComboBox* c = Combo(m_hWnd);
    // An item without data answers 0. A bad index answers CB_ERR widened to all one bits, which
    // looks the same as that value stored as data.
    return InRange(c, nIndex) ? DWORD_PTR(c->itemData(nIndex).toULongLong()) : DWORD_PTR(CB_ERR);
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    QComboBox* c = Combo(m_hWnd);
    if (!c)
        return;
    if (bShowIt)
        c->showPopup();
    else
        c->hidePopup();
}

BOOL CComboBox::GetDroppedState() const
{
    auto* c = qobject_cast<CComboBoxWidget*>(m_hWnd);
    return c && c->IsDropped();
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    QComboBox* c = Combo(m_hWnd);
    if (!c || !c->lineEdit())
        return FALSE;
    // Zero or less restores 32767, the default limit of QLineEdit.
    c->lineEdit()->setMaxLength(nMaxChars > 0 ? nMaxChars : 32767);
    return TRUE;
}

void CComboBox::SetDropDownHeight(int nItems)
{
    if (QComboBox* c = Combo(m_hWnd))
        c->setMaxVisibleItems(std::max(1, nItems));
}

int CComboBox::GetDropDownHeight() const
{
    QComboBox* c = Combo(m_hWnd);
    return c ? c->maxVisibleItems() : 0;
}

void CComboBoxWidget::showPopup()
{
    // Sent before the list opens, so the parent can still fill it; GetDroppedState is not yet true
    // at this point.
    WndProps::NotifyParent(this, CBN_DROPDOWN);
    m_dropped = true;
    QComboBox::showPopup();
}

void CComboBoxWidget::hidePopup()
{
    // hidePopup can also be called on a closed list, so the old state decides whether CBN_CLOSEUP
    // is sent. The flag is cleared first, so a nested call does not notify twice.
    const bool wasDropped = m_dropped;
    m_dropped = false;
    QComboBox::hidePopup();
    if (wasDropped)
        WndProps::NotifyParent(this, CBN_CLOSEUP);
}
