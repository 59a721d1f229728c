// Copies of a text frame, and its leaving and coming back to its page.
#include "text/CTextRect.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "drawing/CSurface.h"
#include "platform/win/CWaitCursor.h"

#include <optional>

// The part shared by all ways of copying. Story, frame number, border and fill are left to the
// callers; the copy is never in editing, even when this frame is.
void CTextRect::CopyFrameTo(CTextRect* pCopy)
{
    CopyTo(pCopy);
    pCopy->CopyTransforms(m_transforms);
    pCopy->m_creationRect = m_creationRect;
    pCopy->m_nEditMode = 0;
    // The qualified name calls the base version directly, so no override runs on the copy.
    pCopy->CText::SetEditState(0);
    pCopy->m_caretPos = m_caretPos;
    pCopy->m_nCaretHeight = m_nCaretHeight;
    pCopy->m_caretOrigin = m_caretOrigin;
    pCopy->m_scroll = m_scroll;
    pCopy->m_zoom = m_zoom;
    if (!AppState().IsFullScreen())
        if (CPageViewLink* view = AppState().GetActiveView())
            pCopy->m_hCaretWindow = view->GetCaretWindow();
    pCopy->m_bOverflow = m_bOverflow;
    pCopy->m_nMargin = m_nMargin;
    pCopy->m_nVerticalJustification = m_nVerticalJustification;
    CExtrusionParams params;
    if (GetExtrusionParams(&params))
        pCopy->BuildExtrusion(&params);
}

// Needs a copy that already has its size and is not being edited: the surfaces are built from its
// rectangle, and ApplySettings would ignore the fill during editing.
void CTextRect::CopyLookTo(CTextRect* pCopy)
{
    if (m_settings.m_lineWidth > 0)
        pCopy->ApplyBorder(&m_settings);
    if (m_settings.m_fillKind != 0)
        pCopy->ApplySettings(m_settings, 14, 0);
}

CDraw* CTextRect::Clone()
{
    auto* pCopy = new CTextRect;
    CloneFrameInto(pCopy);
    return pCopy;
}

void CTextRect::CloneFrameInto(CTextRect* pCopy)
{
    CWaitCursor wait;
    CopyFrameTo(pCopy);
    pCopy->m_nFrameIndex = 0;
    // Without a story here, the copy keeps the one it was made with, which the reflow below relies
    // on.
    if (m_story)
        pCopy->m_story.reset(m_story->Clone(m_nFrameIndex, pCopy));
    CopyLookTo(pCopy);
    pCopy->m_story->ReflowAll();
    pCopy->m_story->UpdateCaret();
}

// Copying a chain takes one call per frame. In a chain of three, the first call clones the whole
// story and leaves it pending with all three owners; the other two calls find it there, so the
// copies are chained to each other.
CTextRect* CTextRect::Duplicate()
{
    // Bubbles and scrolls keep their own shape: they copy as themselves.
    if (IsPhylactere() || IsParchemin())
        return static_cast<CTextRect*>(Clone());
    std::optional<CWaitCursor> wait;
    if (!AppState().IsFullScreen())
        wait.emplace();
    // The copy's own empty story would only be replaced by the clone below;
    // an extrusion is built on a frame that has a story.
    CExtrusionParams extrusion;
    const bool given = (m_story || m_pendingStory) && !GetExtrusionParams(&extrusion);
    auto* pCopy = given ? new CTextRect(NoStory{}) : new CTextRect;
    CopyFrameTo(pCopy);
    pCopy->m_nFrameIndex = m_nFrameIndex;
    if (m_story && !m_pendingStory) {
        // The chain's copies share one clone; until each takes its frame,
        // the clone's frames show nothing.
        std::shared_ptr<CNewBlock> clone(m_story->Clone(-1, nullptr));
        for (unsigned f = 0; f < clone->m_frameCount; ++f) {
            clone->SetFrameOwner(f, nullptr);
            if (CTextRect* owner = m_story->GetFrameOwner(f))
                owner->m_pendingStory = clone;
        }
        m_pendingStory = clone;
    }
    // Moving the pointer out empties it, so the next copy of this frame starts a new clone.
    if (m_pendingStory) {
        pCopy->m_story = std::move(m_pendingStory);
        pCopy->m_story->SetFrameOwner(unsigned(m_nFrameIndex), pCopy);
    }
    CopyLookTo(pCopy);
    return pCopy;
}

// Drops a clone this frame never took; otherwise its next copy would join that older chain.
void CTextRect::ClearPendingStory() { m_pendingStory.reset(); }

void CTextRect::ShowStory(std::shared_ptr<CNewBlock> story, int n)
{
    // The old place is cleared only if it is still this frame's, so that another frame which has
    // taken it stays registered. A null story leaves this frame showing none.
    if (m_story && m_story->GetFrameOwner(unsigned(m_nFrameIndex)) == this)
        m_story->SetFrameOwner(unsigned(m_nFrameIndex), nullptr);
    m_story = std::move(story);
    m_nFrameIndex = n;
    if (m_story)
        m_story->SetFrameOwner(unsigned(n), this);
}

namespace {

void RedrawFirstFrame(CTextRect& frame, CNewBlock& story, BOOL bUpdateNow)
{
    CPage* page = frame.GetPage();
    CPageViewLink* view = page ? page->GetView() : nullptr;
    if (CTextRect* first = story.GetFrameOwner(0); view && first)
        view->RedrawObject(first, TRUE, bUpdateNow);
}

} // namespace

void CTextRect::OnRemovedFromPage()
{
    CTextDraw::OnRemovedFromPage();
    // On a result of 1 the frame keeps its story. Otherwise the story is set aside for
    // OnRestoredToPage, after the redraw that still needs it.
    if (!m_story || m_story->RemoveFrame(unsigned(m_nFrameIndex)) == 1)
        return;
    RedrawFirstFrame(*this, *m_story, FALSE);
    m_detachedStory = std::move(m_story);
}

void CTextRect::OnRestoredToPage()
{
    CTextDraw::OnRestoredToPage();
    // A frame that kept its story has nothing to take back.
    if (m_story || !m_detachedStory)
        return;
    m_story = std::move(m_detachedStory);
    m_story->RestoreFrame(this);
    RedrawFirstFrame(*this, *m_story, TRUE);
}

void CTextRect::CopyShapedFrameTo(CTextRect* pCopy)
{
    CopyFrameTo(pCopy);
    pCopy->m_groupTransform.Set(m_groupTransform);
    pCopy->m_nFrameIndex = 0;
    // This must follow CopyFrameTo, which has just copied the margin. Unlike CloneFrameInto, no
    // border or fill is built and no text is reflowed here.
    pCopy->m_nMargin = 0;
    pCopy->m_nContinuationMark = m_nContinuationMark;
    if (m_story)
        pCopy->m_story.reset(m_story->Clone(m_nFrameIndex, pCopy));
}
