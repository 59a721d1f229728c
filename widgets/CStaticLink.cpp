/*
 * Makes a static control behave as a link. It is styled when the window is attached, and an empty
 * target is looked up at the first click. Navigate answers with a shell-style code, which the
 * click handler turns into the visited colour or a beep. ApplyLook works from m_color, so it has
 * to run again after that changes.
 */
#include "widgets/CStaticLink.h"

#include "platform/win/ShellOpen.h"
#include "platform/win/WinInput.h"

#include <QLabel>
#include <QTimer>

INT_PTR CHyperlink::Navigate()
{
    if (m_link.IsEmpty())
        return 0;
    // The shell's codes: 33 and above success, 2 "file not found".
    return OpenLink(LinkAddress(m_link)) ? 33 : 2;
}

IMPLEMENT_DYNAMIC(CStaticLink, CStatic)

BEGIN_MESSAGE_MAP(CStaticLink, CStatic)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CStaticLink::CStaticLink(LPCTSTR link, BOOL bDeleteOnDestroy) : m_link(link), m_bDeleteOnDestroy(bDeleteOnDestroy) {}

bool CStaticLink::IsTextStatic() const
{
    // The types are numbers, not flags, so they are compared whole; SS_NOTIFY (0x100) falls
    // outside the mask.
    const DWORD type = GetStyle() & 0xFF;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
}

void CStaticLink::PreSubclassWindow()
{
    m_hWnd->setCursor(Qt::PointingHandCursor);
    ApplyLook();
    // A link made on the heap for its window goes with the window.
    if (m_bDeleteOnDestroy)
        QObject::connect(m_hWnd, &QObject::destroyed, [this] { QTimer::singleShot(0, [this] { delete this; }); });
}

void CStaticLink::ApplyLook()
{
    auto* label = qobject_cast<QLabel*>(m_hWnd);
    if (!label || !IsTextStatic())
        return;
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
    label->setPalette(palette);
}

void CStaticLink::OnLButtonDown(UINT, CPoint)
{
    if (m_link.IsEmpty()) {
        CString text;
        // The control's id is tried as a string resource id first, and the visible text is only
        // the fallback. The result is kept, so later clicks skip this lookup.
        if (!text.LoadString(UINT(GetDlgCtrlID())))
            GetWindowText(text);
        m_link = text;
        if (m_link.IsEmpty())
            return;
    }
    if (m_link.Navigate() > 32) {
        m_color = kVisited;
        ApplyLook();
        Invalidate(TRUE);
    } else {
        MessageBeep(0);
    }
}
