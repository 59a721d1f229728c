/*
 * Replays and reverts changes of style, character format, letter case and alignment on the text of
 * one block. The style, format and case tasks record the former values in their constructors, so
 * each must be built before its change is applied. Do and Undo both start with PrepareBlock; the
 * recording tasks then select the recorded range again and the values are applied. Recorded values
 * carry no child identity: they are matched to children by position, so the block must hold the
 * same children in the same order as at recording. The alignment task keeps a single value and
 * swaps it with the block's on each run.
 */
#include "undo/CDynamicTextTaskChangeTextSettings.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "resources/StringIds.h"
#include "platform/win/CWaitCursor.h"
#include "undo/CChangeStaticTextSettingsTask.h"

#include <algorithm>
#include <cstring>

// The block laid out again after its characters changed; a deformed block
// has its deformation fitted to the new text and applied again.
static void DynAttrRelayout(CTTBlock* pBlock)
{
    if (pBlock->FindDeformation())
        pBlock->TransformGeometry(TRUE, TRUE);
    else
        pBlock->RecalcLayout(0);
}

// The document is marked as modified even when no view is there to redraw.
static void DynAttrRedraw(CTavixDoc* pDoc, CDraw* pObject)
{
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->RedrawObject(pObject, TRUE, TRUE);
    pDoc->SetModifiedFlag();
}

// -- CDynamicTextRecordingTask. --

std::vector<CDraw*> CDynamicTextRecordingTask::RecordedChildren()
{
    // The children are looked up afresh on each call, and only indexes are kept between calls,
    // because undoing other tasks may re-create characters as new objects. The constructors, Do
    // and Undo share this walk, which is what makes entry i of a recorded list belong to child i.
    std::vector<CDraw*> out;
    if (!m_pBlock)
        return out;
    // With m_nFirst 2 and m_nCount 3 this gives children 2, 3 and 4. The end marker stops the
    // walk, so the result can be shorter than m_nCount.
    if (m_nCount != 0) {
        POSITION pos = m_pBlock->GetPositionAt(m_nFirst);
        for (int i = 0; i < m_nCount && pos && pos != m_pBlock->LastTextPos(); ++i, m_pBlock->NextTextPos(pos))
            out.push_back(m_pBlock->GetChildAtPos(pos));
        return out;
    }
    for (POSITION pos = m_pBlock->FirstTextPos(); pos; m_pBlock->NextTextPos(pos))
        out.push_back(m_pBlock->GetChildAtPos(pos));
    return out;
}

void CDynamicTextRecordingTask::ReplaySelection(CTavixDoc*)
{
    // A count of 0 stands for the whole block, so there is no range to select again.
    if (m_nCount == 0)
        return;
    m_pBlock->SetSelection(m_nFirst, m_nCount);
}

void CDynamicTextRecordingTask::RefitDeformation() { DynAttrRelayout(m_pBlock); }

// -- CDynamicTextTaskChangeSettings. --

CDynamicTextTaskChangeSettings::CDynamicTextTaskChangeSettings(CTavixDoc* pDoc, CTTBlock* pBlock,
                                                               CSettings settings, int group, int flags)
    : CDynamicTextRecordingTask(pDoc, pBlock), m_newStyle(settings), m_nGroup(group), m_nFlags(flags)
{
    // One style per child, because a selection may mix styles that a single value could not give
    // back.
    for (CDraw* pChild : RecordedChildren()) {
        CSettings s;
        pChild->GetSettings(&s);
        m_oldStyles.push_back(s);
    }
    // The qualified call reads the block's own record through the base class, not through whatever
    // CTTBlock itself may do for its text. Undo writes it back the same way.
    if (pBlock)
        pBlock->CDraw::GetSettings(&m_blockStyle);
}

void CDynamicTextTaskChangeSettings::Do(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    ReplaySelection(pDoc);
    // This works on the selection just restored, so ReplaySelection has to come first.
    m_pBlock->ApplySettings(m_newStyle, m_nGroup, TRUE);
    DynAttrRedraw(pDoc, m_pBlock);
}

void CDynamicTextTaskChangeSettings::Undo(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    ReplaySelection(pDoc);
    const std::vector<CDraw*> children = RecordedChildren();
    // Entry i goes to child i, and the shorter list sets the limit, so neither is read past its
    // end. The same group is passed as in Do.
    for (size_t i = 0; i < std::min(children.size(), m_oldStyles.size()); ++i)
        children[i]->ApplySettings(m_oldStyles[i], m_nGroup, TRUE);
    // The block's own record, which a change of the whole block took too.
    m_pBlock->CDraw::SetSettings(m_blockStyle);
    // Laid out once, after the children and the block have their old styles back.
    RefitDeformation();
    if (m_nFlags == 1) {
        m_pBlock->ClearSelection();
        DeselectAllOnCurrentPage(pDoc);
    }
    DynAttrRedraw(pDoc, m_pBlock);
}

const char* CDynamicTextTaskChangeSettings::GetName() { return LoadName(IDS_UNDO_CHANGE_ATTRIBUTE); }

// -- CDynamicTextTaskChangeTextSettings. --

// A control character's own weight and styles are kept too (its format
// reports none), so an undo gives each child exactly what it had.
static SCharFormat DynFormatOf(CDraw* pChild)
{
    // The general record supplies size, face and character set. For a real character the three
    // flags are then taken from its LOGFONT; an embedded block keeps those of the record.
    const SDeletedChar rec = SDeletedChar::From(pChild);
    SCharFormat f;
    f.size = rec.size;
    f.bold = rec.bold;
    f.italic = rec.italic;
    f.underline = rec.underline;
    if (const CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
        const LOGFONT& lf = pChar->Glyph().m_LogFont;
        // Weights from 700 up count as bold: 400 gives 0, 700 gives 1.
        f.bold = lf.lfWeight >= 700;
        f.italic = lf.lfItalic != 0;
        f.underline = lf.lfUnderline != 0;
    }
    // Copies the whole array, so both faceName fields must keep the same length, now 50.
    std::memcpy(f.faceName, rec.faceName, sizeof f.faceName);
    f.charSet = rec.charSet;
    return f;
}

CDynamicTextTaskChangeTextSettings::CDynamicTextTaskChangeTextSettings(CTavixDoc* pDoc, CTTBlock* pBlock,
                                                                       const CFontCaract* pFont, int bold,
                                                                       int italic, int underline, int size, int mask)
    : CDynamicTextRecordingTask(pDoc, pBlock), m_nMask(mask), m_dSize(size), m_nBold(bold), m_nItalic(italic),
      m_nUnderline(underline)
{
    // Without a font the face stays empty and the character set 0.
    if (pFont) {
        // At most 49 characters are copied into the 50 bytes. The array starts zeroed, so its last
        // byte still ends a name that was cut.
        std::strncpy(m_faceName, pFont->m_strFace, sizeof m_faceName - 1);
        m_nCharSet = pFont->m_nCharSet;
    }
    // A block without characters records nothing.
    if (pBlock && !pBlock->HasNoCharacters())
        for (CDraw* pChild : RecordedChildren())
            m_oldFormats.push_back(DynFormatOf(pChild));
}

// The bits 1, 2, 4, 8 and 16 add up to 0x1f. A mask of 0x28, for example, becomes 8 and changes
// only the size.
CDynamicTextTaskChangeTextSettings::CDynamicTextTaskChangeTextSettings(CTavixDoc* pDoc, CTTBlock* pBlock,
                                                                       const TextSettings& s)
    : CDynamicTextTaskChangeTextSettings(pDoc, pBlock, &s.font, s.bold, s.italic, s.underline, s.size, s.mask & 0x1f)
{
}

void CDynamicTextTaskChangeTextSettings::Do(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    ReplaySelection(pDoc);
    if (m_nCount != 0) {
        // The selected characters, each keeping what the mask leaves out.
        const CFontCaract font = FontFor(m_faceName, m_nCharSet);
        for (CDraw* pChild : RecordedChildren()) {
            if (CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
                const LOGFONT& lf = pChar->Glyph().m_LogFont;
                // With mask 9 (bold and size), weight and size come from the task, italic and
                // underline are read back from the character, and the face is passed as null.
                const BOOL b = (m_nMask & kBold) ? m_nBold : lf.lfWeight >= 700;
                const BYTE i = (m_nMask & kItalic) ? BYTE(m_nItalic != 0) : lf.lfItalic;
                const BYTE u = (m_nMask & kUnderline) ? BYTE(m_nUnderline != 0) : lf.lfUnderline;
                pChar->SetCharFormat(b, i, u, (m_nMask & kFace) ? static_cast<const char*>(font.m_strFace) : nullptr,
                                     (m_nMask & kSize) ? double(int(m_dSize)) : 0.0);
            } else if (auto* pEmbedded = dynamic_cast<CTTBlock*>(pChild)) {
                // An embedded block gets the full set of values along with the mask and sorts out
                // itself what to change.
                pEmbedded->SetSelectionCharFormat(m_nBold, m_nItalic, m_nUnderline, &font, m_dSize, 0.0, UINT(m_nMask));
            }
        }
        // Layout waits until every selected child has its new format.
        DynAttrRelayout(m_pBlock);
    } else {
        // The mask keeps a face that is not given from being applied.
        const CFontCaract font = (m_nMask & kFace) ? FontFor(m_faceName, m_nCharSet)
                                 : m_oldFormats.empty()
                                     ? CFontCaract()
                                     : FontFor(m_oldFormats.front().faceName, m_oldFormats.front().charSet);
        // Without a selection the block applies the change itself. A font has to be passed even
        // when the mask leaves the face out; then it is the first recorded child's, or a default
        // one when nothing was recorded.
        m_pBlock->SetSelectionCharFormat(m_nBold, m_nItalic, m_nUnderline, &font, m_dSize, 0.0, UINT(m_nMask));
    }
    DynAttrRedraw(pDoc, m_pBlock);
}

void CDynamicTextTaskChangeTextSettings::Undo(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    ReplaySelection(pDoc);
    const std::vector<CDraw*> children = RecordedChildren();
    // Limits the loop to children that have a recorded format; a block recorded without characters
    // gives 0 and skips the typing format below too.
    const size_t n = std::min(children.size(), m_oldFormats.size());
    for (size_t k = 0; k < n; ++k) {
        const SCharFormat& f = m_oldFormats[k];
        if (CTTChar* pChar = CTTChar::AsTTChar(children[k])) {
            // A size given again would be scaled again: only a changed one.
            double now = 0.0;
            // Only the size is asked for. With 12 recorded and 18 now, 12 is passed; with 12 now,
            // 0.0 is passed and the size is left alone.
            pChar->GetCharFormat(nullptr, &now, nullptr, nullptr, nullptr, nullptr);
            pChar->SetCharFormat(f.bold, BYTE(f.italic), BYTE(f.underline), f.faceName, now == f.size ? 0.0 : f.size);
        } else if (auto* pEmbedded = dynamic_cast<CTTBlock*>(children[k])) {
            const CFontCaract font = FontFor(f.faceName, f.charSet);
            // 0x7f includes all five format bits, so the recorded values are applied whatever the
            // task's own mask was.
            pEmbedded->SetSelectionCharFormat(f.bold, f.italic, f.underline, &font, f.size, 0.0, 0x7f);
        }
    }
    if (n > 0) {
        // The typing format is set to that of the last restored child.
        const SCharFormat& last = m_oldFormats[n - 1];
        m_pBlock->SetTypingFormat(last.faceName, last.size, last.bold, last.italic, last.underline, last.charSet);
    }
    RefitDeformation();
    DynAttrRedraw(pDoc, m_pBlock);
}

const char* CDynamicTextTaskChangeTextSettings::GetName()
{
    // Only a mask of exactly one bit has its own name. Bold with italic, 1 + 4 = 5, falls to the
    // general one.
    switch (m_nMask) {
    case kBold: return LoadName(IDS_TEXT_BOLD);
    case kFace: return LoadName(IDS_TEXT_FONT);
    case kItalic: return LoadName(IDS_TEXT_ITALIC);
    case kSize: return LoadName(IDS_TEXT_SIZE);
    case kUnderline: return LoadName(IDS_TEXT_UNDERLINE);
    default: return LoadName(IDS_UNDO_CHANGE_ATTRIBUTE);
    }
}

// -- CDynamicTextTaskCasse. --

CDynamicTextTaskCasse::CDynamicTextTaskCasse(CTavixDoc* pDoc, CTTBlock* pBlock, int mode)
    : CDynamicTextTask(pDoc, pBlock), m_nMode(mode), m_codes(pBlock ? pBlock->GetCharCodes() : std::vector<BYTE>())
{
}

// Called before and after a change, so that both the old and the new extent of the text are
// repainted.
void CDynamicTextTaskCasse::Repaint(CTavixDoc* pDoc, BOOL bUpdate)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CPageViewLink* pView = CurrentPageView(pDoc);
    if (!pPage || !pView)
        return;
    CRect rc = pPage->GetSelectionRect();
    pView->InvalidateDocRect(rc, bUpdate, 1);
}

void CDynamicTextTaskCasse::Do(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    // Must follow PrepareBlock: the rectangle is that of the page's selection, which is then this
    // block.
    Repaint(pDoc, FALSE);
    // A redo works the new codes out again from the mode; only the old codes are stored.
    m_pBlock->ChangeCase(m_nMode);
    m_pBlock->RecalcBounds(0, 0, 0);
    if (m_pBlock->GetCloneCount() != 0)
        m_pBlock->InvalidateClones();
    pDoc->SetModifiedFlag();
    ReselectPrevious(pDoc);
    Repaint(pDoc, TRUE);
}

void CDynamicTextTaskCasse::Undo(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    Repaint(pDoc, FALSE);
    // A case change cannot be worked backwards: under mode 0 both "Ab" and "ab" become "AB". The
    // codes recorded at construction are therefore written back.
    m_pBlock->SetCharCodes(m_codes);
    m_pBlock->RecalcBounds(0, 0, 0);
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->RedrawObject(m_pBlock, TRUE, TRUE);
    if (m_pBlock->GetCloneCount() != 0)
        m_pBlock->InvalidateClones();
    pDoc->SetModifiedFlag();
    ReselectPrevious(pDoc);
    Repaint(pDoc, TRUE);
}

const char* CDynamicTextTaskCasse::GetName() { return LoadName(IDS_TEXT_FORMAT); }

// -- CDynamicTextTaskJustifie. --

CDynamicTextTaskJustifie::CDynamicTextTaskJustifie(CTavixDoc* pDoc, CTTBlock* pBlock, int alignment)
    : CDynamicTextTask(pDoc, pBlock), m_nAlignment(alignment), m_nMoveMark(pBlock ? pBlock->IsMarkedTransformed() : 0)
{
}

void CDynamicTextTaskJustifie::Undo(CTavixDoc* pDoc)
{
    // Do has left the former alignment in m_nAlignment, so running it again brings that back. This
    // holds only while Do and Undo alternate.
    Do(pDoc);
    // The block moved back to keep its text in place: its mark of a moved
    // object is what it was.
    if (!m_nMoveMark)
        m_pBlock->UnmarkTransformed();
}

void CDynamicTextTaskJustifie::Do(CTavixDoc* pDoc)
{
    CWaitCursor wait;
    PrepareBlock(pDoc);
    CPageViewLink* pView = CurrentPageView(pDoc);
    if (pView) {
        CRect rc;
        // The old rectangle is invalidated before the alignment changes, since the block may move
        // or change its extent. The offset is the one the page applies to its selection.
        m_pBlock->GetRect(&rc);
        if (CPage* pPage = pDoc->m_pCurrentPage) {
            rc.OffsetRect(pPage->m_ptSelectionOffset);
            pPage->InvalidateClones();
        }
        pView->InvalidateDocRect(rc, FALSE, 1);
        pView->RedrawObject(m_pBlock, TRUE, FALSE);
    }
    // The exchange: with the block at 1 and the task at 3, the first run leaves 3 in the block and
    // 1 here, the next one reverses it. GetAlignment thus returns the value the next run will set.
    const int old = m_pBlock->m_nAlignment;
    m_pBlock->SetAlignment(m_nAlignment);
    m_nAlignment = old;
    pDoc->SetModifiedFlag();
    if (pView) {
        pView->RedrawObject(m_pBlock, TRUE, TRUE);
        FollowCaret(pDoc);
    }
}

const char* CDynamicTextTaskJustifie::GetName() { return LoadName(IDS_TEXT_PARAGRAPH); }

// -- CDynamicTextGroupTask. --

CDynamicTextGroupTask::CDynamicTextGroupTask(CTavixDoc* pDoc) : CTaskListTask(pDoc)
{
    m_bRestoreBefore = TRUE;
    m_bRestoreAfter = TRUE;
}

const char* CDynamicTextGroupTask::GetName() { return LoadName(IDS_UNDO_CHANGE_ATTRIBUTE); }
