/*
 * Lays child dialogs over placeholder controls, reserves room for them and passes button clicks up
 * to the owning dialog.
 */
#include "view/dialogs/FramePlacement.h"

#include "platform/win/CWnd.h"

#include <QWidget>

void PlaceOverFrame(CWnd& owner, int frameId, CWnd* child)
{
    CWnd* frame = owner.GetDlgItem(frameId);
    if (!frame || !child || !child->m_hWnd)
        return;
    CRect rc;
    frame->GetWindowRect(&rc);
    // MoveWindow counts from the parent's client area, so the screen rectangle is converted first;
    // child is expected to be a child of owner.
    owner.ScreenToClient(&rc);
    child->MoveWindow(&rc);
    child->m_hWnd->raise();
}

void ReserveFrame(CWnd& owner, int frameId, std::initializer_list<CWnd*> children)
{
    CWnd* frame = owner.GetDlgItem(frameId);
    if (!frame)
        return;
    QSize size = frame->m_hWnd->minimumSize();
    // Width and height grow separately: needs of 200 x 80 and 150 x 120 reserve 200 x 120. The
    // existing minimum is never reduced.
    for (CWnd* child : children)
        if (child && child->m_hWnd)
            size = size.expandedTo(child->m_hWnd->minimumSizeHint()).expandedTo(child->m_hWnd->sizeHint());
    frame->m_hWnd->setMinimumSize(size);
}

void ShowPageOverFrame(CWnd& owner, int frameId, CWnd* page, std::initializer_list<CWnd*> others)
{
    // The page itself may be listed among the others; a null page just hides them.
    for (CWnd* other : others)
        if (other && other != page && other->m_hWnd)
            other->ShowWindow(SW_HIDE);
    if (!page || !page->m_hWnd)
        return;
    PlaceOverFrame(owner, frameId, page);
    page->ShowWindow(SW_SHOW);
}

void ForwardToDialog(CWnd* owner, int buttonId)
{
    if (owner)
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}
