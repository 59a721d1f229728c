// Copy format (the selected object's characteristics given to the objects
// clicked next) and colour links (the selected object and the clicked one
// recoloured together from then on).
#include "view/CTavixView.h"

#include "app/AppMode.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/WinInput.h"
#include "resources/StringIds.h"
#include "text/CTextDraw.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "undo/CopyFormatToObject.h"
#include "view/input/MouseStates.h"

namespace {


bool CopyFormatRunning(int state) { return state == MS_COPY_FORMAT_ONCE || state == MS_COPY_FORMAT_REPEAT; }

} // namespace

// The button clicked with Ctrl only turns a single-use copy format into
// the repeating one; clicked plainly it starts or stops copy format.
void CTavixView::OnCopyFormat()
{
    const int state = GetMouseState();
    if (GetKeyState(VK_CONTROL) < 0) {
        if (state == MS_COPY_FORMAT_ONCE)
            SetMouseState(MS_COPY_FORMAT_REPEAT);
        return;
    }
    if (CopyFormatRunning(state)) {
        PopMouseState();
        delete m_pFormatSource;
        m_pFormatSource = nullptr;
        ReleaseCapture();
        SetStandardCursor(IDC_ARROW);
        return;
    }
    CDraw* single = GetSingleSelection();
    if (!single)
        return;
    PushMouseState();
    SetMouseState(MS_COPY_FORMAT_ONCE);
    delete m_pFormatSource;
    m_pFormatSource = single->Clone();
    if ((AppMode() & 7) == 1 && !single->IsTTChar() && single->GetTextKind() != 0) {
        if (m_hWnd)
            KillTimer(kTimerCaret);
        static_cast<CTextDraw*>(single)->HideCaret();
    }
    SetPromptText(IDS_COPY_FORMAT);
}

void CTavixView::OnUpdateCopyFormat(CCmdUI* pCmdUI)
{
    const int state = HasMouseState() ? GetMouseState() : MS_IDLE;
    if (state != MS_COPY_FORMAT_REPEAT && !GetSingleSelection()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(CopyFormatRunning(state) ? 1 : 0);
}

// The page's front-most object under a device point.
CDraw* CTavixView::TargetUnder(CPoint point, CDraw*)
{
    if (!m_pCurrentPage)
        return nullptr;
    const CPoint at = CanvasPoint(point);
    return m_pCurrentPage->HitTestObjects(at.x, at.y);
}

void CTavixView::ReleaseCopyFormat(CPoint point)
{
    CDraw* selected = GetSingleSelection();
    CTavixDoc* doc = GetTavixDocument();
    if (!selected || !doc || !m_pFormatSource) {
        SetMouseState(MS_IDLE);
        delete m_pFormatSource;
        m_pFormatSource = nullptr;
        ReleaseCapture();
        return;
    }
    CDraw* target = TargetUnder(point, m_pFormatSource);
    const int state = GetMouseState();
    if (target && target != selected) {
        doc->m_taskStack.AddTask(CopyFormatToObject(doc, m_pFormatSource, target));
        SetMouseState(state); // the task went back to its page in the idle state
    }
    if (state == MS_COPY_FORMAT_ONCE) {
        delete m_pFormatSource;
        m_pFormatSource = nullptr;
        PopMouseState();
    }
    ReleaseCapture();
}

// Objects sharing a mark are recoloured together; a mark left on a single
// object links nothing and is cleared.
void CTavixView::ReleaseColorLink(CPoint point)
{
    CDraw* source = GetSingleSelection();
    CTavixDoc* doc = GetTavixDocument();
    if (source && doc) {
        const BYTE old = source->GetColorMark();
        CDraw* target = TargetUnder(point, source);
        if (!target) {
            source->SetColorMark(0);
        } else if (target != source) {
            if (target->GetColorMark() != 0) {
                source->SetColorMark(target->GetColorMark());
            } else {
                const BYTE mark = m_pCurrentPage->GetFreeColorMark();
                source->SetColorMark(mark);
                target->SetColorMark(mark);
            }
            doc->m_taskStack.AddTask(CopyFormatToObject(doc, target, source));
        }
        if (target != source && source->GetColorMark() != old && old != 0 &&
            m_pCurrentPage->HasColorMark(old) == 1) {
            m_pCurrentPage->ClearColorMark(old);
            UpdateObjectManager();
        }
    }
    PopMouseState();
    SetStandardCursor(IDC_ARROW);
}
