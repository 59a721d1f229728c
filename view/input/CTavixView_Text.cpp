// CTavixView and text editing: the end of editing, the view following the
// caret (to the frame of the chain that holds it, then on screen), the empty
// graphic text left behind, the caret's blinking and new frames' stories.
#include "view/CTavixView.h"

#include "view/CViewServices.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/CScrollBar.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CDeleteObjectTask.h"
#include "graphictext/CTTBlock.h"
#include "undo/CDynamicTextTaskSpacing.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"
#include "view/tools/CReshapeTool.h"
#include "view/tools/CTextTool.h"
#include "view/tools/NewText.h"

#include <algorithm>
#include <climits>

namespace {

// The text object selected alone with its edit state on; null otherwise.
CTextDraw* TextBeingEdited(CDraw* pSingle)
{
    // The kind is tested before the cast, so an object that reports kind 0 is refused even when
    // its class is a CTextDraw.
    if (!pSingle || pSingle->GetTextKind() == 0)
        return nullptr;
    auto* text = dynamic_cast<CTextDraw*>(pSingle);
    return text && text->GetEditState() != 0 ? text : nullptr;
}

// The new origin on one axis for a caret [a, b] outside a window of length
// L: a tenth of the window inside the edge it crossed, or, after a change of
// frame, half the way past the far edge.
int CaretScrollPixels(int a, int b, int length, BOOL bFrameChanged)
{
    if (bFrameChanged)
        return (b - length) / 2;
    // The result is an offset in pixels to add to the scroll origin, not a position. In a window
    // of 400, a caret ending at 500 gives 500 - 360 = 140, which brings its end to 360, 40 inside
    // the far edge; one starting at -30 gives -70, which brings its start 40 inside the near edge.
    return b > length ? b - (length - length / 10) : a - length / 10;
}

} // namespace

// Sorts out the mouse state before it touches the text: a state lying on top is popped, reshaping
// ends through its own tool, and of the rest only the two text states and frame linking go on. The
// timer, the selection, the caret and the edit state are then dropped in that order, and the
// text's attributes are handed to the text tool.
void CTavixView::EndTextEditing()
{
    if (!m_pCurrentPage || m_pCurrentPage->GetSelectionGroup()->GetChildCount() == 0 || !HasMouseState())
        return;
    int state = GetMouseState();
    // A test by range: it holds only while the states numbered between these two are ones that lie
    // over another state.
    if (state >= MS_COPY_FORMAT_ONCE && state <= MS_COLOR_LINKING) {
        // Copy format and colour linking lie over the editing state.
        PopMouseState();
        // The state has to be read again, since the tests below must judge the one that the pop
        // uncovered.
        state = GetMouseState();
    } else if (state == MS_RESHAPE_IDLE) {
        Tool<CReshapeTool>().EndEdit();
        return;
    }
    if (state != MS_TEXT_EDITING && state != MS_TEXT_IDLE && state != MS_FRAME_LINKING)
        return;
    CDraw* single = GetSingleSelection();
    CTextDraw* text = TextBeingEdited(single);
    if (!text)
        return;
    if (m_hWnd)
        KillTimer(kTimerCaret);
    text->ClearSelection();
    if (text->IsTextRect())
        text->UpdateCaret();
    text->RemoveCaret();
    text->SetEditState(0);
    // MS_TEXT_EDITING is left as it is; the text idle and frame linking states go back to MS_IDLE.
    if (state != MS_TEXT_EDITING)
        SetMouseState(MS_IDLE);
    if (text->IsTextRect()) {
        text->UpdateUI(0);
        Tool<CTextTool>().RepaintSelectionArea();
    }
    Tool<CTextTool>().TakeTextAttributes(text, TRUE);
}

// Returns TRUE only when a deletion was added. The selection must be exactly one text object with
// nothing in it; a text frame stays even when empty.
BOOL CTavixView::DeleteEmptyTextObject()
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || !m_pCurrentPage)
        return FALSE;
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    if (group->GetChildCount() != 1 || group->GetTextKind() == 0)
        return FALSE;
    auto* text = dynamic_cast<CTextDraw*>(group->GetSingleMember());
    if (!text || text->IsTextRect() || !text->IsEmpty())
        return FALSE;
    // The deletion goes on the document's task stack like any other command, and the view keeps no
    // pointer to the task.
    doc->m_taskStack.AddTask(new CDeleteObjectTask(doc, 0));
    return TRUE;
}

// Puts one spacing change on the task stack. With bReplacePrevious the last task is undone first,
// so that successive previews do not add up. Undo takes back whatever task is last, so the caller
// may set the flag only while that task is its own earlier preview.
void CTavixView::ApplyTextSpacing(int paragraph, int character, int line, int tab, BOOL bReplacePrevious)
{
    CTavixDoc* doc = GetTavixDocument();
    CViewServices* app = ViewServices();
    auto* text = dynamic_cast<CTTBlock*>(GetSingleSelection());
    if (!doc || !app || !text || text->GetTextKind() == 0)
        return;
    if (bReplacePrevious) {
        // The dialog's previous preview goes without a repaint of its own.
        const int batch = app->BatchUpdate();
        // BatchUpdate gives a reference to the setting itself. The former value is kept and put
        // back, so a batch that was already open around this call stays open.
        app->BatchUpdate() = 1;
        doc->m_taskStack.Undo();
        app->BatchUpdate() = batch;
    }
    doc->m_taskStack.AddTask(new CDynamicTextTaskSpacing(doc, text, paragraph, character, line, tab));
}

// Acts only in the two text states and with a text selected. The timer is started only when the
// view has a window, while the caret is shown either way.
void CTavixView::RestartCaretBlink()
{
    if (!HasMouseState() || (GetMouseState() != MS_TEXT_EDITING && GetMouseState() != MS_TEXT_IDLE))
        return;
    CDraw* single = GetSingleSelection();
    if (!single || single->GetTextKind() == 0)
        return;
    if (m_hWnd)
        StartCaretTimer();
    if (auto* text = dynamic_cast<CTextDraw*>(single))
        text->ShowCaret();
}

void CTavixView::PrepareTextFrameForList(CTextRect* pFrame, int width, int height)
{
    // The current attributes are settled before the frame is created: the size returns to its
    // default, then the reset runs with just[0] as it stands.
    m_curTextAttrs.size = m_curTextAttrs.defaultSize;
    ResetNewTextAttributes(*this, m_curTextAttrs.just[0]);
    CreateFrameInCurrentText(*this, pFrame, width, height);
}

// Works in two stages. When the story's caret has passed to another frame of the chain, or pTarget
// names one, editing is handed over to that frame, with a change of page if it lies elsewhere. The
// view then scrolls through its ordinary scroll handlers, unless the caret is already wholly
// inside the client area. Without bFollowFrame the first stage is skipped, but pTarget, if given,
// is still the object whose caret is brought into view.
void CTavixView::FollowTextCaret(CTextDraw* pText, BOOL bFollowFrame, CTextRect* pTarget)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!pText || !doc || !m_pCurrentPage)
        return;
    CTextDraw* followed = pTarget ? pTarget : pText;
    BOOL frameChanged = FALSE;
    CTextRect* frame = AsTextFrame(pText);
    CNewBlock* story = frame ? frame->GetBlock() : nullptr;
    // Equal numbers mean that the caret is still in this frame. A given pTarget passes without
    // that comparison; the test of next against frame below then drops a target that is the same
    // frame.
    if (story && bFollowFrame && (pTarget || story->m_caret.m_frame != unsigned(frame->GetChainNumber()))) {
        CTextRect* next = pTarget ? pTarget : story->GetFrameOwner(story->m_caret.m_frame);
        if (next && next != frame) {
            // Both flags are read before the frame leaves edit mode and put back on the same frame
            // at the end, whatever the calls between do to them.
            const BOOL shift = frame->IsShiftDown(), ctrl = frame->IsCtrlDown();
            RECT rc{};
            frame->SetEditMode(&rc, 0);
            CTextDraw* previous = frame;
            const int page = doc->GetPageNumber(next->GetPage());
            // The page number counts from 1 and the current index from 0: page 3 needs no change
            // when the index is 2. A number of 0 or less starts no change of page.
            if (page > 0 && page != doc->GetCurrentPageIndex() + 1) {
                // Read before the page changes and given back to the story afterwards, so the
                // selection's state does not depend on what GoToPage does to it.
                const BOOL selection = next->HasSelection();
                GoToPage(page);
                story->SetSelectionActive(selection);
                doc->OnModeTextBlock(0);
                // After the change of page the object being edited may be another one than frame,
                // or none. It takes the place of previous, so the steps below close that one.
                previous = TextBeingEdited(GetSingleSelection());
                if (previous)
                    previous->RemoveCaret();
                SetMouseState(MS_TEXT_EDITING);
            }
            doc->SelectObject(next);
            m_pCurrentPage->OnViewScrolled(0, 0, m_scrollOrigin.x, m_scrollOrigin.y, m_zoom);
            if (CTextRect* old = AsTextFrame(previous); old && old != next) {
                // SetEditMode stands first in the test so that it runs in either case. Its result
                // decides the repaint only when previous is no longer the frame the caret came
                // from.
                if (old->SetEditMode(&rc, 0) || previous == frame)
                    InvalidateDocRect(rc, FALSE, 1);
            } else if (previous && previous != next) {
                previous->SetEditState(0);
            }
            next->SetEditState(1);
            Tool<CTextTool>().CaptureStyle(next);
            Tool<CTextTool>().RepaintSelectionArea();
            frame->SetShiftDown(shift);
            frame->SetCtrlDown(ctrl);
            next->UpdateCaret();
            next->ShowCaret();
            followed = next;
            frameChanged = TRUE;
        }
    }
    // Without a window there is nothing to scroll, but the change of frame above has already taken
    // effect.
    if (!m_hWnd)
        return;
    CRect caret;
    followed->GetCaretDeviceRect(&caret);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const bool insideX = caret.left >= 0 && caret.right <= w;
    const bool insideY = caret.top >= 0 && caret.bottom <= h;
    if (insideX && insideY)
        return;
    CScrollBar* vert = FrameScrollBar(false);
    CScrollBar* horz = FrameScrollBar(true);
    auto thumbTo = [&](bool bHorz, int pixels) {
        // The offset in pixels is turned into document units at the current zoom, added to the
        // scroll origin and divided by the scroll step. With an origin of 1000, an offset worth
        // 500 units and a step of 100, the thumb goes to 15.
        CScrollBar* bar = bHorz ? horz : vert;
        if (!bar)
            return;
        // A thumb stays within its bar, however far off the caret is (its
        // length in the document may even pass the int range).
        const long long origin =
            (long long)(bHorz ? m_scrollOrigin.x : m_scrollOrigin.y) + DeviceToDoc(pixels, m_zoom);
        int lowest = 0, highest = 0;
        bar->GetScrollRange(&lowest, &highest);
        // The upper bound is raised to the lower one if the bar reports less, because std::clamp
        // needs its bounds in order.
        const int pos = std::clamp(DivideRound(int(std::clamp<long long>(origin, 0, INT_MAX)),
                                               bHorz ? m_scrollStepX : m_scrollStepY),
                                   lowest, std::max(lowest, highest));
        bHorz ? OnHScroll(SB_THUMBPOSITION, UINT(pos), bar) : OnVScroll(SB_THUMBPOSITION, UINT(pos), bar);
    };
    // One axis out: a caret within half a window beyond an edge scrolls a page.
    auto followAxis = [&](bool bHorz, int a, int b, int length) {
        CScrollBar* bar = bHorz ? horz : vert;
        // For a length of 400, a caret starting at -150 pages back and one ending at 550 pages
        // forward; one starting at -250 or ending at 700 is reached through the thumb.
        if (a > -length / 2 && a < 0)
            bHorz ? OnHScroll(SB_PAGELEFT, 0, bar) : OnVScroll(SB_PAGEUP, 0, bar);
        else if (b > length && b < length + length / 2)
            bHorz ? OnHScroll(SB_PAGERIGHT, 0, bar) : OnVScroll(SB_PAGEDOWN, 0, bar);
        else
            thumbTo(bHorz, CaretScrollPixels(a, b, length, frameChanged));
    };
    if (insideX) {
        followAxis(false, caret.top, caret.bottom, h);
    } else if (insideY) {
        followAxis(true, caret.left, caret.right, w);
    } else {
        // With both axes out, a caret near an edge moves the view by half a window, 200 pixels for
        // a length of 400, where a single axis would scroll a page.
        auto farAxis = [&](int a, int b, int length) {
            if (a > -length / 2 && a < 0)
                return -length / 2;
            if (b > length && b < length + length / 2)
                return length / 2;
            return CaretScrollPixels(a, b, length, frameChanged);
        };
        thumbTo(false, farAxis(caret.top, caret.bottom, h));
        thumbTo(true, farAxis(caret.left, caret.right, w));
    }
    UpdateNow();
}
