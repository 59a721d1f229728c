// Copy format (the selected object's characteristics given to the objects
// clicked next) and colour links (the selected object and the clicked one
// recoloured together from then on).
#include "view/tools/CPlacementTool.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "view/CViewFrame.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/WinInput.h"
#include "resources/StringIds.h"
#include "text/CTextDraw.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "undo/CCopyFormatTask.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

namespace {

bool CopyFormatRunning(int state) { return state == MS_COPY_FORMAT_ONCE || state == MS_COPY_FORMAT_REPEAT; }

} // namespace

// The button clicked with Ctrl only turns a single-use copy format into
// the repeating one; clicked plainly it starts or stops copy format.
void CPlacementTool::OnCopyFormat()
{
    CTavixView& view = View();
    const int state = State();
    // The main tool bar's keys at its last release, as the button was
    // clicked (the keyboard's without a main frame).
    const CViewFrame* main = ViewFrame();
    if (main ? (main->ToolBarKeyFlags() & MK_CONTROL) != 0 : GetKeyState(VK_CONTROL) < 0) {
        if (state == MS_COPY_FORMAT_ONCE)
            SetState(MS_COPY_FORMAT_REPEAT);
        return;
    }
    if (CopyFormatRunning(state)) {
        view.PopMouseState();
        delete m_pFormatSource;
        m_pFormatSource = nullptr;
        ReleaseCapture();
        SetStandardCursor(IDC_ARROW);
        return;
    }
    CDraw* single = view.GetSingleSelection();
    if (!single)
        return;
    view.PushMouseState();
    SetState(MS_COPY_FORMAT_ONCE);
    delete m_pFormatSource;
    m_pFormatSource = single->Clone();
    if (IsTextEditingMode(AppEditMode()) && !single->IsTTChar() && single->GetTextKind() != 0) {
        if (view.m_hWnd)
            view.KillTimer(kTimerCaret);
        static_cast<CTextDraw*>(single)->RemoveCaret();
    }
    SetPrompt(IDS_COPY_FORMAT);
}

void CPlacementTool::OnUpdateCopyFormat(CCmdUI* pCmdUI)
{
    const int state = View().HasMouseState() ? State() : MS_IDLE;
    if (state != MS_COPY_FORMAT_REPEAT && !View().GetSingleSelection()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(CopyFormatRunning(state) ? 1 : 0);
}

// The page's object under a device point; a source of several objects goes
// to the whole top-level object a hit child belongs to.
CDraw* CPlacementTool::TargetUnder(CPoint point, CDraw* pSource)
{
    if (!Page())
        return nullptr;
    const CPoint at = View().CanvasPoint(point);
    CDraw* target = Page()->HitTestSelection(at.x, at.y);
    CComplexDraw* source = pSource ? CComplexDraw::AsComplex(pSource) : nullptr;
    if (target && source && source->GetChildCount() > 1)
        while (target->GetParent() && target->GetParent() != Page())
            target = target->GetParent();
    return target;
}

void CPlacementTool::ReleaseCopyFormat(CPoint point)
{
    CDraw* selected = View().GetSingleSelection();
    CTavixDoc* doc = Doc();
    if (!selected || !doc || !m_pFormatSource) {
        SetState(MS_IDLE);
        delete m_pFormatSource;
        m_pFormatSource = nullptr;
        ReleaseCapture();
        return;
    }
    CDraw* target = TargetUnder(point, m_pFormatSource);
    const int state = State();
    if (target && target != selected) {
        doc->m_taskStack.AddTask(new CCopyFormatTask(doc, m_pFormatSource, target));
        SetState(state); // the task went back to its page in the idle state
    }
    if (state == MS_COPY_FORMAT_ONCE) {
        delete m_pFormatSource;
        m_pFormatSource = nullptr;
        View().PopMouseState();
    }
    ReleaseCapture();
}

// Objects sharing a mark are recoloured together; a mark left on a single
// object links nothing and is cleared.
void CPlacementTool::ReleaseColorLink(CPoint point)
{
    CDraw* source = View().GetSingleSelection();
    CTavixDoc* doc = Doc();
    if (source && doc) {
        const BYTE old = source->GetColorMark();
        CDraw* target = TargetUnder(point, nullptr);
        if (!target) {
            source->SetColorMark(0);
        } else if (target != source) {
            if (target->GetColorMark() != 0) {
                source->SetColorMark(target->GetColorMark());
            } else {
                const BYTE mark = Page()->GetFreeColorMark();
                source->SetColorMark(mark);
                target->SetColorMark(mark);
            }
            doc->m_taskStack.AddTask(new CCopyFormatTask(doc, target, source));
        }
        if (target != source && source->GetColorMark() != old && old != 0 && Page()->HasColorMark(old) == 1) {
            Page()->ClearColorMark(old);
            View().UpdateObjectManager();
        }
    }
    View().PopMouseState();
    SetStandardCursor(IDC_ARROW);
}
