// The text modes' press, move, release and double click: editing, caret,
// selection and the walk through a chain's frames.
#include "view/tools/CTextTool.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"
#include "view/commands/CTextCommands.h"
#include "view/input/MouseStates.h"
#include "view/tools/CSelectTool.h"
#include "view/tools/NewText.h"
#include "undo/CConnectTextBlockTask.h"
#include "undo/CDisconnectTextBlockTask.h"
#include "undo/CTaskStack.h"
#include "platform/win/AfxMessageBox.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {

// Values compared with what HitTestLinkButtons returns for a frame. PressWithSelection starts its
// handle at 0, which matches none of the three and so means an ordinary press.
constexpr int kLinkNext = 1, kLinkPrevious = 2, kLinkHandle = 3;

// The object as a text that takes editing; null otherwise.
CTextDraw* EditableText(CDraw* pObject)
{
    if (!pObject || pObject->GetTextKind() == 0)
        return nullptr;
    // The kind test before this already turns away objects that are no text. The cast then gives
    // the interface for editing, and IsEditableText has the last word, so callers need only test
    // for null.
    auto* text = dynamic_cast<CTextDraw*>(pObject);
    return text && text->IsEditableText() ? text : nullptr;
}

// False as soon as one of the two is no text frame, so graphic text never counts as part of a
// chain. Callers use it to decide whether a selection may live on when the press moves from one
// frame to another.
bool BothFramesOfOneChain(CDraw* a, CDraw* b)
{
    CTextRect* fa = AsTextFrame(a);
    CTextRect* fb = AsTextFrame(b);
    return fa && fb && fa->SharesStoryWith(*fb);
}

} // namespace

// This and the three mouse overrides after it answer Taken whatever the handler did, even when it
// returned early because there was no document or nothing to act on.
ToolReply CTextTool::OnButtonDown(UINT nFlags, CPoint point)
{
    OnTextLButtonDown(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CTextTool::OnMouseMove(UINT nFlags, CPoint point)
{
    OnTextMouseMove(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CTextTool::OnButtonUp(UINT nFlags, CPoint point)
{
    OnTextLButtonUp(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CTextTool::OnDoubleClick(UINT nFlags, CPoint point)
{
    OnTextLButtonDblClk(nFlags, point);
    return ToolReply::Taken;
}

// The prompts of this tool go through here and not straight to SetPrompt, because m_nPrompt would
// otherwise keep the previous identifier.
void CTextTool::SetTextPrompt(UINT nID)
{
    m_nPrompt = nID;
    SetPrompt(nID);
}

void CTextTool::SetModeCursor()
{
    SetProgramCursor(AppEditMode() == EditMode::GraphicText ? kCursorGraphicText : kCursorTextFrame);
}

// --- Shared steps -------------------------------------------------------------------

void CTextTool::CaptureStyle(CDraw* pObject)
{
    // The view's style records work in pairs: 0 is the base and 1 the current record for text
    // frames, 2 and 3 the same for graphic text. The even one is read here and the odd one
    // overwritten. pObject must not be null.
    CTavixView& view = View();
    const bool frame = pObject->IsTextRect();
    if (frame) {
        // Without view services the typing colour keeps its previous value, while the highlight is
        // still reset.
        if (CViewServices* app = ViewServices())
            view.m_textColors[0] = app->Defaults().m_textColor;
        view.m_textColors[1] = kNewTextHighlight;
    }
    CSettings& current = view.StyleRecord(frame ? 1 : 3);
    // The base goes in first, so a field that GetSettings leaves alone holds the base value and
    // not one from the text edited before. current is a reference, so the view's own record
    // changes.
    current = view.StyleRecord(frame ? 0 : 2);
    pObject->GetSettings(&current);
}

void CTextTool::RepaintSelectionArea()
{
    CPage* page = Page();
    // An empty selection has no rectangle to repaint, so it ends here, as does a view without a
    // page.
    if (!page || page->GetSelectionGroup()->GetChildCount() == 0)
        return;
    CRect rc;
    page->GetSelectionGroup()->GetRect(&rc);
    // The group's rectangle is shifted by the page's selection offset before it is handed over as
    // a document rectangle. Without the shift the wrong area would be repainted once that offset
    // is not zero.
    rc.OffsetRect(page->m_ptSelectionOffset);
    View().InvalidateDocRect(rc, FALSE, 1);
}

void CTextTool::PlaceCaret(CTextDraw* pText, CPoint point)
{
    const CPoint at = View().FramePoint(point);
    pText->PlaceCaretAtPoint(at.x, at.y);
}

void CTextTool::TakeTextAttributes(CTextDraw* pText, BOOL bFaceCharset)
{
    // GetCharFormat fills all seven locals, but only the character set is used, going straight
    // back to the text. It happens before the synchronisation below, so the view's attributes are
    // read after the change.
    if (bFaceCharset) {
        CString face;
        int height = 0, alignment = 0, charSet = 0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        pText->GetCharFormat(face, height, bold, italic, underline, alignment, charSet);
        pText->SetCharset(charSet, 0);
    }
    View().Commands<CTextCommands>().SyncTextAttributes(pText);
}

void CTextTool::SwitchModeFor(CTextDraw* pText)
{
    // Brings the document's mode in line with the kind of text pressed: a frame pressed in graphic
    // text mode switches to frames, and the reverse. When mode and text already agree, or the mode
    // is neither of the two, nothing is called.
    CTavixDoc* doc = Doc();
    const EditMode mode = AppEditMode();
    if (pText->IsTextRect() && mode == EditMode::GraphicText)
        doc->OnModeTextBlock(1);
    else if (!pText->IsTextRect() && mode == EditMode::TextBlock)
        doc->OnModeGraphicText(1);
}

// Out of editing: the selection cleared (bRepaint: the frame's decorations
// taken away on the screen).
void CTextTool::LeaveEditing(CTextDraw* pText, BOOL bRepaint)
{
    pText->RemoveCaret();
    if (CTextRect* frame = AsTextFrame(pText)) {
        RECT rc{};
        // SetEditMode stands left of && because it must run in both cases: it ends the frame's
        // edit mode and fills rc. With the operands swapped, a call with bRepaint FALSE would
        // leave the frame in edit mode.
        if (frame->SetEditMode(&rc, 0) && bRepaint)
            View().InvalidateDocRect(rc, FALSE, 1);
        frame->UpdateUI(0);
    } else {
        // Graphic text has one call for leaving editing and gives back no rectangle, so bRepaint
        // has no effect on it.
        pText->SetEditState(0);
    }
}

// --- Press ----------------------------------------------------------------------------

void CTextTool::OnTextLButtonDown(UINT nFlags, CPoint point)
{
    // Sorts the press in three: the third press of a triple click, a press with no single object
    // selected, and a press while one is selected. The order matters, since a pending double click
    // must be used up before the normal hit test could move the caret.
    CTavixView& view = View();
    if (!Doc() || !Page())
        return;
    // The caret's timer stops for the length of the press. The release handlers start it again
    // where a caret is to be shown.
    if (view.m_hWnd)
        view.KillTimer(kTimerCaret);
    CDraw* single = view.GetSingleSelection();
    if (single && view.m_dblClickPending) {
        PressTripleClick(single);
        return;
    }
    if (!single) {
        // FALSE means nothing editable was hit, and the same press then begins a new text object
        // at that point.
        if (!PressWithoutSelection(point))
            StartCreation(point);
        view.RefreshTransformDialogs();
        return;
    }
    PressWithSelection(nFlags, point, single);
}

BOOL CTextTool::PressTripleClick(CDraw* pSingle)
{
    CTavixView& view = View();
    view.m_dblClickPending = FALSE;
    // Graphic text has no paragraph step here: its third press just clears the pending flag and
    // keeps the word selection as it is.
    CTextRect* frame = AsTextFrame(pSingle);
    if (!frame)
        return TRUE;
    frame->ClearSelection();
    frame->SelectParagraph();
    // The release of this press must not run ReleaseEditing. The flag also holds back
    // OnTextMouseMove, so a small movement of the hand before the release cannot change the
    // paragraph selection.
    m_ignoreNextButtonUp = TRUE;
    // The double click's waiting time is over once the third press has come, so its timer is
    // stopped here.
    if (view.m_hWnd)
        view.KillTimer(kTimerDoubleClick);
    view.RedrawObject(frame, TRUE, TRUE);
    return TRUE;
}

BOOL CTextTool::PressWithoutSelection(CPoint point)
{
    CTavixView& view = View();
    if (Doc()->SelectObjectAt(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y, 0, TRUE) == 0)
        return FALSE;
    // SelectObjectAt may have selected a picture or another object without editable text. That
    // gives FALSE too, and the caller goes on to create a text there.
    CTextDraw* text = EditableText(view.GetSingleSelection());
    if (!text)
        return FALSE;
    SwitchModeFor(text);
    view.Tool<CSelectTool>().RecordSelectionRect();
    text->SetEditState(1);
    SetState(MS_TEXT_EDITING);
    CaptureStyle(text);
    RepaintSelectionArea();
    PlaceCaret(text, point);
    CTextRect* frame = AsTextFrame(text);
    // Tested after the caret is placed: a story that is still selected as a whole is selected
    // through the newly pressed frame as well.
    if (frame && frame->GetStory() && frame->GetStory()->IsAllSelected())
        frame->SelectAll();
    return TRUE;
}

void CTextTool::PressWithSelection(UINT nFlags, CPoint point, CDraw* pSingle)
{
    CTavixView& view = View();
    CTextDraw* old = nullptr;
    int handle = 0;
    // old is the text that was being edited or linked from. It stays null in the other states, and
    // the later steps then skip everything that ends editing.
    if (State() == MS_FRAME_LINKING)
        old = EditableText(pSingle);
    if (State() == MS_TEXT_EDITING) {
        // Idle comes first because StartCreation refuses to work from the editing state, and
        // because PressOnObject takes idle as the sign to switch editing on again for the same
        // text. The branches that return early set their own state.
        SetState(MS_IDLE);
        old = EditableText(pSingle);
        if (old) {
            old->RemoveCaret();
            CTextRect* frame = AsTextFrame(old);
            // A table cell is not tested for link marks, so handle stays 0 and the press goes to
            // the hit test further down.
            if (frame && !frame->IsCell()) {
                const CPoint at = Page()->m_ptSelectionOffset;
                handle = frame->HitTestLinkButtons(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y,
                                                   at.x, at.y);
            }
            // Chain numbers start at 0. In a chain of three, frame 1 gives 1 < 2 and is cut from
            // its successor; frame 2 gives 2 < 2, which is false, and goes on to the linking
            // branch below.
            if (handle == kLinkHandle && frame->GetChainNumber() < frame->GetChainFrameCount() - 1) {
                // A frame with a successor: the chain is cut after it.
                SetState(MS_TEXT_EDITING);
                Doc()->m_taskStack.AddTask(new CDisconnectTextBlockTask(Doc(), frame));
                return;
            }
            if (handle == kLinkHandle) {
                SetProgramCursor(kCursorFrameLink);
                SetState(MS_FRAME_LINKING);
                // Linking takes two presses. The source is kept here until the next press, where
                // LinkTo uses it up or a press on empty ground drops it.
                m_pLinkSource = frame;
                return;
            }
            if (frame) {
                RECT rc{};
                frame->SetEditMode(&rc, 0);
            }
            RepaintSelectionArea();
            // An edited text left without content is removed at this point. old must then become
            // null, since the steps below would otherwise work on an object that has been deleted
            // from the page.
            if (view.DeleteEmptyTextObject())
                old = nullptr;
        }
    }
    // Taken only now, after old may have been set to null. It is null for graphic text and for a
    // deleted frame, and the arrows are then not followed.
    CTextRect* oldFrame = AsTextFrame(old);
    if ((handle == kLinkNext || handle == kLinkPrevious) && oldFrame) {
        CDraw* target = nullptr;
        // Three outcomes: TRUE, the caret has moved and the press is done; FALSE with a target, an
        // empty frame is handled as if it had been clicked; FALSE without one, the chain ends on
        // that side and the normal hit test follows.
        if (WalkChain(oldFrame, handle, target))
            return;
        if (target) {
            PressOnObject(nFlags, point, old, TRUE);
            return;
        }
    }
    // This call changes the selection, which is why the old text was fetched from pSingle
    // beforehand.
    if (Doc()->SelectObjectAt(point.x, point.y, Zoom(), ScrollOrigin().x, ScrollOrigin().y, 0, TRUE) == 0) {
        // Nothing under the pointer: editing (or linking) ends and a new text begins.
        if (State() == MS_FRAME_LINKING) {
            SetState(MS_IDLE);
            m_pLinkSource = nullptr;
        }
        if (old) {
            if (old->HasSelection()) {
                old->ClearSelection();
                old->UpdateCaret();
            }
            LeaveEditing(old, TRUE);
        }
        SetModeCursor();
        // Works because the state is idle by now: editing was reset at the start of this method
        // and linking just above. From another state StartCreation would return without doing
        // anything.
        StartCreation(point);
        view.RefreshTransformDialogs();
        return;
    }
    // An edited frame lost its edit mode further up. It gets it back here so that PressOnObject
    // finds the old frame as one still being edited and can end that itself if another object was
    // hit.
    if (oldFrame)
        oldFrame->SetEditMode(nullptr, 1);
    PressOnObject(nFlags, point, old, FALSE);
}

// The arrows under a frame: editing goes to the next frame's start or the
// previous frame's end. TRUE when the press ends there; pTarget: an empty
// frame to be clicked into instead.
BOOL CTextTool::WalkChain(CTextRect* pFrame, int handle, CDraw*& pTarget)
{
    CTavixView& view = View();
    CNewBlock* story = pFrame->GetBlock();
    if (!story)
        return FALSE;
    // The story's selection is dropped before the neighbour is looked up, so it is gone even when
    // the chain has no frame on that side.
    pFrame->ClearSelection();
    pFrame->UpdateCaret();
    const unsigned index = unsigned(pFrame->GetChainNumber());
    CTextRect* target = handle == kLinkNext ? story->GetNextFrameOwner(index) : story->GetPreviousFrameOwner(index);
    if (!target)
        return FALSE;
    const unsigned targetIndex = unsigned(target->GetChainNumber());
    if (!story->IsFrameEmpty(targetIndex)) {
        // Into the target frame first: the frame moves go by the caret's frame.
        CRect rc;
        // The top left corner serves just to bring the caret into the target frame. The move after
        // it then finds the right frame and goes to its start for the next arrow, or to its end
        // for the previous one.
        target->GetFrameRect(rc);
        target->SetCaretFromPoint(rc.left, rc.top);
        story->MoveCaret(handle == kLinkNext ? CNewBlock::kFrameStart : CNewBlock::kFrameEnd, 1, FALSE);
        pFrame->UpdateCaret();
        SetState(MS_TEXT_EDITING);
        pFrame->SetEditMode(nullptr, 1);
        view.FollowTextCaret(pFrame, TRUE, nullptr);
        if (story->IsAllSelected())
            target->SelectAll();
        return TRUE;
    }
    CTavixDoc* doc = Doc();
    const int page = doc->GetPageNumber(target->GetPage());
    // Page numbers count from 1 and the current index from 0. A target on page 3 with index 2 is
    // already showing; with index 0 the test is 3 != 1 and the view turns to page 3.
    if (page != doc->GetCurrentPageIndex() + 1) {
        view.GoToPage(page);
        AppEditMode() == EditMode::GraphicText ? doc->OnModeGraphicText(0) : doc->OnModeTextBlock(0);
        // The page change may leave some text selected. It is taken out of editing, without a
        // repaint of its own, before the target is selected in its place.
        if (CTextDraw* shown = EditableText(view.GetSingleSelection()))
            LeaveEditing(shown, FALSE);
    }
    // PressOnObject takes the object it works on from the selection, so the target must be
    // selected before the caller goes on.
    doc->SelectObject(target);
    pTarget = target;
    return FALSE;
}

void CTextTool::PressOnObject(UINT nFlags, CPoint point, CTextDraw* pOld, BOOL bPageChanged)
{
    CTavixView& view = View();
    // The object pressed is whatever is the single selection by now, set by the hit test or by
    // WalkChain. With none, the press begins a new text.
    CDraw* hit = view.GetSingleSelection();
    if (!hit) {
        StartCreation(point);
        view.RefreshTransformDialogs();
        return;
    }
    view.Tool<CSelectTool>().RecordSelectionRect();
    CTextDraw* text = EditableText(hit);
    if (text)
        SwitchModeFor(text);
    // Moving to another object ends editing in the old one. Its selection survives if both are
    // frames of one chain, because Shift may be about to extend that same selection across the
    // frames.
    if (hit != pOld) {
        if (pOld) {
            if (!BothFramesOfOneChain(pOld, hit))
                pOld->ClearSelection();
            LeaveEditing(pOld, TRUE);
        } else {
            hit->UpdateStyleBar();
        }
    }
    // An object without editable text: the current frame style is filled from the selection group
    // instead of from a text, then a new text is begun if the state allows it.
    if (!text) {
        CSettings& current = view.StyleRecord(1);
        current = view.StyleRecord(0);
        Page()->GetSelectionGroup()->GetSettings(&current);
        StartCreation(point);
        view.RefreshTransformDialogs();
        return;
    }
    // Cells and graphic text cannot continue a chain, so LinkTo is not called for them. It leaves
    // the editing state behind whether the link was made or refused.
    if (State() == MS_FRAME_LINKING && text->IsTextRect() && !hit->IsCell())
        LinkTo(hit);
    // The same text needs its edit state again only when PressWithSelection reset the state to
    // idle; another object needs it in every case.
    if (hit != pOld || State() == MS_IDLE)
        text->SetEditState(1);
    CaptureStyle(text);
    if (text->IsTextRect())
        RepaintSelectionArea();
    const CPoint at = view.FramePoint(point);
    const bool shift = (nFlags & MK_SHIFT) != 0;
    // Shift is tested first, so Shift with Ctrl extends the selection. A press inside the
    // selection comes second, so Ctrl there arms a drag, which copies on release, and does not
    // select the sentence.
    if (shift && (hit == pOld || BothFramesOfOneChain(pOld, hit))) {
        text->SelectToPoint(at.x, at.y);
        SetState(MS_TEXT_SELECTING);
    } else if (hit == pOld && text->IsPointInSelection(at.x, at.y)) {
        // The selection stays untouched until the release: it is what will be dragged. ReleaseDrag
        // clears it if no drop comes of the press.
        SetState(MS_TEXT_DRAG_PRESSED);
        m_dropCaretRect.SetRectEmpty();
    } else {
        if (text->HasSelection())
            text->ClearSelection();
        text->PlaceCaretAtPoint(at.x, at.y);
        text->UpdateCaret();
        SetState(MS_TEXT_EDITING);
        if (nFlags & MK_CONTROL) {
            text->SelectSentence();
            // The selecting state makes ReleaseEditing keep the sentence without starting the
            // caret, and lets further movement extend it.
            SetState(MS_TEXT_SELECTING);
        }
        CTextRect* frame = AsTextFrame(text);
        if (frame && frame->GetStory() && frame->GetStory()->IsAllSelected())
            frame->SelectAll();
    }
    view.RedrawObject(text, TRUE, FALSE);
    // After a walk along the chain the target may lie outside the visible part, so the view
    // follows the caret. A direct press was on something already in sight.
    if (bPageChanged)
        view.FollowTextCaret(text, FALSE, nullptr);
}

void CTextTool::LinkTo(CDraw* pHit)
{
    CTextRect* target = AsTextFrame(pHit);
    CTextRect* source = m_pLinkSource;
    // Cleared before the tests, so no later press can link from this source again, whatever the
    // result.
    m_pLinkSource = nullptr;
    // The target must be the first frame of its own chain and must not share the source's story. A
    // frame with chain number 1 is refused, as it already continues another; so is a source that
    // is no longer on a page.
    if (target && source && source->GetPage() && target->GetChainNumber() == 0 &&
        !target->SharesStoryWith(*source)) {
        SetState(MS_TEXT_EDITING);
        Doc()->m_taskStack.AddTask(new CConnectTextBlockTask(Doc(), source, target));
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    AfxMessageBox(IDS_CANNOT_CONNECT_BLOCK, MB_OK | MB_ICONSTOP);
    SetState(MS_TEXT_EDITING);
}

// --- Move -----------------------------------------------------------------------------

void CTextTool::OnTextMouseMove(UINT nFlags, CPoint point)
{
    CTavixView& view = View();
    // The mouse is ignored between a double click and its timeout, and until the release of a
    // triple click, so that the word or paragraph just selected is not changed by a slight
    // movement.
    if (view.m_dblClickPending || m_ignoreNextButtonUp)
        return;
    int state = State();
    if (state == MS_ROTATE_IDLE)
        SetState(state = MS_IDLE);
    const bool frameMode = AppEditMode() == EditMode::TextBlock;
    switch (state) {
    case MS_IDLE:
    case MS_TEXT_IDLE:
        state == MS_TEXT_IDLE ? SetProgramCursor(kCursorTextFrame) : SetModeCursor();
        SetTextPrompt(frameMode ? IDS_PROMPT_NEW_TEXT_BLOCK : IDS_PROMPT_NEW_GRAPHIC_TEXT);
        return;
    case MS_TEXT_EDITING: {
        SetModeCursor();
        CTextDraw* text = EditableText(view.GetSingleSelection());
        if (!text || view.m_ignoreMouse)
            return;
        CTextRect* frame = AsTextFrame(text);
        // No button held: the pointer is only passing over, and the prompt tells what a press on
        // the mark under it would do. Graphic text and cells have no such marks.
        if (!(nFlags & MK_LBUTTON)) {
            if (!frame || frame->IsCell())
                return;
            const CPoint at = Page()->m_ptSelectionOffset;
            const int handle = frame->HitTestLinkButtons(point.x, point.y, Zoom(), ScrollOrigin().x,
                                                         ScrollOrigin().y, at.x, at.y);
            // The same split as in PressWithSelection, so prompt and press agree: in a chain of
            // three, frame 2 offers to connect, frames 0 and 1 to disconnect.
            const bool last = frame->GetChainNumber() >= frame->GetChainFrameCount() - 1;
            SetTextPrompt(handle == kLinkNext       ? IDS_PROMPT_NEXT_BLOCK
                          : handle == kLinkPrevious ? IDS_PROMPT_PREVIOUS_BLOCK
                          : handle == kLinkHandle   ? (last ? IDS_PROMPT_CONNECT_BLOCK : IDS_PROMPT_DISCONNECT_BLOCK)
                                                    : IDS_PROMPT_END_EDITING);
            return;
        }
        // Dragging must not shrink a selection that covers the whole story, so the state stays at
        // editing.
        if (frame && frame->GetStory() && frame->GetStory()->IsAllSelected())
            return;
        // The first movement with the button down just changes the state; the selection itself
        // grows from the next movement on. There is no dead zone here, unlike in the creation of a
        // new text.
        SetState(MS_TEXT_SELECTING);
        if (text->HasSelection())
            text->RemoveCaret();
        return;
    }
    case MS_TEXT_SELECTING: {
        SetModeCursor();
        CTextDraw* text = EditableText(view.GetSingleSelection());
        CTextRect* frame = AsTextFrame(text);
        if (!text || (frame && frame->GetStory() && frame->GetStory()->IsAllSelected()))
            return;
        const CPoint at = view.FramePoint(point);
        text->SelectToPoint(at.x, at.y);
        view.RedrawObject(text, TRUE, TRUE);
        return;
    }
    case MS_GTEXT_CREATE_PRESSED:
    case MS_GTEXT_CREATE_DRAGGING:
    case MS_FRAME_CREATE_PRESSED:
    case MS_FRAME_CREATE_DRAGGING: MoveCreation(nFlags, point); return;
    case MS_TEXT_DRAG_PRESSED:
    case MS_TEXT_DRAG_ACCEPTED: MoveDrag(point); return;
    case MS_FRAME_LINKING: SetProgramCursor(kCursorFrameLink); return;
    // A state that belongs to none of the text gestures is dropped. The next movement then finds
    // idle and shows the cursor and prompt of the mode.
    default: SetState(MS_IDLE); return;
    }
}

// --- Release --------------------------------------------------------------------------

void CTextTool::OnTextLButtonUp(UINT nFlags, CPoint point)
{
    CTavixView& view = View();
    // The release of a double click does nothing, so the selected word stays and no caret timer
    // starts while a third press may still come.
    if (view.m_dblClickPending)
        return;
    if (m_ignoreNextButtonUp) {
        m_ignoreNextButtonUp = FALSE;
        return;
    }
    const int state = State();
    switch (state) {
    case MS_TEXT_EDITING:
    case MS_TEXT_SELECTING: ReleaseEditing(state); break;
    case MS_GTEXT_CREATE_PRESSED:
    case MS_GTEXT_CREATE_DRAGGING:
    case MS_FRAME_CREATE_PRESSED:
    case MS_FRAME_CREATE_DRAGGING: ReleaseCreation(point); break;
    case MS_TEXT_DRAG_PRESSED:
    case MS_TEXT_DRAG_ACCEPTED: ReleaseDrag(nFlags, point); break;
    default: break;
    }
    view.RefreshTransformDialogs();
}

void CTextTool::ReleaseEditing(int state)
{
    CTavixView& view = View();
    CTextDraw* text = EditableText(view.GetSingleSelection());
    // state is the value from before the release. A drag that selected nothing ends as a plain
    // click would, with a caret; with a selection the caret timer is not started.
    if (state == MS_TEXT_SELECTING) {
        SetState(MS_TEXT_EDITING);
        if (text && !text->HasSelection()) {
            text->ShowCaret();
            if (view.m_hWnd)
                view.StartCaretTimer();
        }
    } else if (view.m_hWnd) {
        view.StartCaretTimer();
    }
    if (!text)
        return;
    // The character set is handed back to the text after a plain click only. After a drag the
    // attributes are just read for the style bars.
    TakeTextAttributes(text, state == MS_TEXT_EDITING);
    CaptureStyle(text);
    // The colours bar: a frame's typing colours, graphic text's fill.
    if (text->IsTextRect())
        UserServices().SetColorSwatches(view.StyleRecord(1), view.m_textColors[0], view.m_textColors[1]);
    else
        UserServices().SetColorSwatches(view.StyleRecord(3), view.StyleRecord(3).m_fillColor,
                                        CUserServices::kNoSwatchColor);
    ReleaseCapture();
}

// --- Double click ---------------------------------------------------------------------

void CTextTool::OnTextLButtonDblClk(UINT nFlags, CPoint point)
{
    CTavixView& view = View();
    CTavixDoc* doc = Doc();
    CDraw* single = view.GetSingleSelection();
    CTextDraw* text = EditableText(single);
    // A double click outside the editing state, or on something that is no editable text, leaves
    // the text mode for the selection mode.
    if (State() != MS_TEXT_EDITING || !single || !text) {
        ReleaseCapture();
        if (doc)
            doc->OnModeSelection(ID_MODE_SELECTION);
        return;
    }
    // With Ctrl held or something already selected, the second click counts as a further press and
    // takes the normal path, for instance to select a sentence.
    if ((nFlags & MK_CONTROL) || text->HasSelection()) {
        OnTextLButtonDown(nFlags, point);
        return;
    }
    text->SelectWord();
    if (text->HasSelection() || text->IsTextRect()) {
        // While this is set, the next press counts as the third of a triple click. The timer
        // bounds the wait with the platform's own double click interval. A frame gets this even
        // where no word was selected, so its paragraph can still be taken.
        view.m_dblClickPending = TRUE;
        if (view.m_hWnd)
            view.SetTimer(kTimerDoubleClick, UINT(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        view.RedrawObject(text, TRUE, TRUE);
        return;
    }
    // Graphic text where no word could be taken: back to the selection.
    ReleaseCapture();
    if (doc)
        doc->OnModeSelection(ID_MODE_SELECTION);
    SetState(MS_GTEXT_CREATE_PRESSED);
    if (view.m_hWnd)
        view.KillTimer(kTimerCaret);
    // The caret is removed while the text still exists, because DeleteEmptyTextObject may delete
    // it two steps later.
    text->RemoveCaret();
    RepaintSelectionArea();
    view.DeleteEmptyTextObject();
}
