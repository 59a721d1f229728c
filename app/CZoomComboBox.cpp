/*
 * Puts an editable zoom list on the tool bar and passes choices to the active view. A picked item
 * goes to SelectZoomItem by its index; typed text is caught in PreTranslateMessage on Enter or Tab
 * and read by ApplyTypedZoom. In the other direction the current zoom is written into the field by
 * ShowZoom, which does not change the view.
 */
#include "app/CZoomComboBox.h"

#include "app/CTavixApp.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CToolBar.h"
#include "platform/win/WinInput.h"
#include "platform/win/UiNumbers.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"

#include <cmath>
#include <QAbstractItemView>
#include <QLineEdit>

IMPLEMENT_DYNAMIC(CZoomComboBox, CMyComboBox)

BOOL CZoomComboBox::CreateOnBar(CToolBar& bar)
{
    const int index = bar.CommandToIndex(kControlId);
    if (index < 0 || m_hWnd)
        return FALSE;
    // The button becomes a separator 100 wide before its rectangle is read, so the combo gets the
    // new width.
    bar.SetButtonInfo(index, kControlId, TBBS_SEPARATOR, 100);
    CRect rc;
    bar.GetItemRect(index, &rc);
    rc.top = 1;
    QComboBox* combo = MakeBarCombo(&bar, rc, kControlId, true);
    if (!combo)
        return FALSE;
    // Until it is attached, the combo must be deleted here; afterwards m_bOwnsWindow records that
    // this object owns it.
    if (!Attach(combo)) {
        delete combo;
        return FALSE;
    }
    m_bOwnsWindow = true;
    // The order is fixed: these five take indexes 0 to 4, which puts the full page at
    // kFullPageItem, 5, and the page width at 6.
    for (const char* text : {"50 %", "75 %", "100 %", "200 %", "400 %"})
        AddString(text);
    for (UINT id : {IDS_ZOOM_PAGE, IDS_ZOOM_PAGE_WIDTH}) {
        CString text;
        text.LoadString(id);
        AddString(text);
    }
    SetCurSel(kFullPageItem);
    // The list may be wider than the field: "Largeur de page" whole.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 8);
    // Qt sends activated only for a user's choice, so the SetCurSel above does not call the view.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [](int item) {
        if (CTavixView* view = GetActiveTavixView())
            view->SelectZoomItem(item);
    });
    return TRUE;
}

void CZoomComboBox::ShowZoom(double viewZoom, double pixelsPerHundredthMm)
{
    // Written as a negation so that a NaN scale is refused as well as zero. A viewZoom of 0.06 at
    // 0.04 pixels shows 150 %.
    if (!m_hWnd || !(pixelsPerHundredthMm > 0))
        return;
    SetWindowText(FormatUiNumber("%-5.1f %%", viewZoom / pixelsPerHundredthMm * 100));
}

BOOL CZoomComboBox::ApplyTypedZoom()
{
    CString text;
    GetWindowText(text);
    auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    const int found = combo && !text.IsEmpty()
                          ? combo->findText(text.ToQString(), Qt::MatchStartsWith)
                          : CB_ERR;
    if (found >= 0 && found == GetCurSel()) {
        // The entry chosen again (an edit field without insertion does
        // not report it itself).
        ReturnFocus();
        if (CTavixView* view = GetActiveTavixView())
            view->SelectZoomItem(found);
        return TRUE;
    }
    // The box shows tenths ("56,5 %"): what it shows reads back, with the
    // user's decimal separator or a full stop.
    CString typed = text;
    if (UiDecimalPoint() != '.')
        typed.Replace('.', UiDecimalPoint());
    double percent = 0;
    const char* rest = ScanUiDouble(typed, &percent);
    // One number and its "%": "56,6 150,5%" is no zoom, not 56,6 %.
    while (rest && (*rest == ' ' || *rest == '%'))
        ++rest;
    CTavixView* view = GetActiveTavixView();
    // SetZoomFactor comes last, so the view is asked only once the whole text has proved to be one
    // number. "75 %" gives 75 and a factor of 0.75. If the view refuses, the user hears the same
    // beep as for bad text.
    if (rest && IsUiBlank(rest) && view && view->SetZoomFactor(percent / 100.0)) {
        ReturnFocus();
        SetWindowText(percent == std::floor(percent) ? FormatUiNumber("%.0f %%", percent)
                                                     : FormatUiNumber("%.1f %%", percent));
    } else {
        ShowDropDown(FALSE);
        MessageBeep(MB_ICONEXCLAMATION);
    }
    return TRUE;
}

BOOL CZoomComboBox::PreTranslateMessage(MSG* pMsg)
{
    // Codes 8, 13, 9 and 27 are Backspace, Enter, Tab and Escape. Any other character outside the
    // list is swallowed with a beep and never reaches the field.
    if (pMsg->message == WM_CHAR) {
        const WPARAM ch = pMsg->wParam;
        // Enter, Tab and Escape were handled as keys already.
        if ((ch >= '0' && ch <= '9') || ch == 8 || ch == ' ' || ch == '%' || ch == 13 || ch == 9 || ch == 27 ||
            ch == '.' || ch == WPARAM(UiDecimalPoint()))
            return CComboBox::PreTranslateMessage(pMsg);
        MessageBeep(MB_ICONEXCLAMATION);
        return TRUE;
    }
    // Ctrl+A selects the box's text, to type a zoom over it, not the page's
    // objects.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == 'A' && GetKeyState(VK_CONTROL) < 0) {
        if (auto* combo = qobject_cast<QComboBox*>(m_hWnd); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        return TRUE;
    }
    // Delete is carried out on the field itself and then consumed, so it goes no further as a key
    // for the page.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
        if (auto* combo = qobject_cast<QComboBox*>(m_hWnd); combo && combo->lineEdit())
            combo->lineEdit()->del();
        return TRUE;
    }
    // ApplyTypedZoom returns TRUE even for refused text, so Enter and Tab end here.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_TAB))
        return ApplyTypedZoom();
    return CComboBox::PreTranslateMessage(pMsg);
}
