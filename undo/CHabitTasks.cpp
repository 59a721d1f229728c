/*
 * Builds two compound undo steps that pour a text frame's story into outlines. The work is done
 * while the task is being constructed: a constructor checks the selection, collects or draws the
 * outlines and hands them to Pour, which runs each sub-task at once through AddAndDo. Later steps
 * therefore read the geometry and the selection that earlier ones left, and their order matters.
 * An early return leaves the task without sub-tasks.
 */
#include "undo/CHabitTasks.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CLine.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "resources/StringIds.h"
#include "text/CTextRect.h"
#include "undo/CComplexTypeTask.h"
#include "undo/CConnectTextBlockTask.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CGroupTask.h"
#include "undo/CHabillageTask.h"
#include "undo/CMoveObjectTask.h"
#include "undo/CStepZorderTask.h"
#include "undo/CTransformObjectTask.h"
#include "undo/TransformRequest.h"

#include <algorithm>
#include <vector>

namespace {

// An object's rectangle in page units: its place in the page plus its own
// rectangle (a frame's, or an outline's bounds without the line width).
CRect PouringRectOf(CPage* pPage, CDraw* pObject)
{
    POINT at{0, 0};
    pPage->GetChildOffset(&at, pObject);
    CRect rc;
    if (CTextRect* pFrame = AsTextFrame(pObject))
        pFrame->GetFrameRect(rc);
    else
        pObject->GetBoundRect(&rc, FALSE);
    // An object placed at (100, 50) whose own rectangle runs from (-10, 0) to (40, 20) gives (90,
    // 50) to (140, 70) in the page.
    rc.OffsetRect(at.x, at.y);
    return rc;
}

// Several sub-tasks are given only the document and work on the page's selection, so the object
// must be selected alone before they are constructed. FALSE replaces the selection, where TRUE in
// Pour adds to it.
void SelectAlone(CPage* pPage, CDraw* pObject)
{
    pPage->SelectObject(pObject, FALSE);
    pPage->GetSelectionGroup()->Refresh();
}

// A new empty frame in the poured frame's typing look.
CTextRect* FrameInTypingLook(CTextRect* pPoured, int width, int height)
{
    // The block is used without a test: both pourings refuse a frame without one before they call
    // Pour.
    const CCharAttr& typing = pPoured->GetBlock()->m_typingCharAttr;
    auto* pFrame = new CTextRect;
    pFrame->Create(nullptr, 0, 0, width, height, typing.m_color, typing.m_highlightColor, typing.m_logFont,
                   pPoured->GetBlock()->m_typingParAttr.m_alignment, nullptr, typing.m_language, typing.m_flag2);
    return pFrame;
}

// The shared pouring: the frame to the front, onto outline 0, new linked
// frames for the others, then from the last outline to the first the
// inside wrap, the group with its frame (when grouped() says so) and the
// group's complex type.
void Pour(CMultiTask& multi, CTavixDoc* pDoc, CPage* pPage, CTextRect* pFrame, const std::vector<CDraw*>& outlines,
          const NewTextFrameMaker& makeFrame, const std::function<bool(CDraw*)>& grouped, int complexType,
          bool lockOutlines)
{
    SelectAlone(pPage, pFrame);
    multi.AddAndDo(new CSendToFrontTask(pDoc));
    std::vector<CTextRect*> frames;
    for (size_t k = 0; k < outlines.size(); ++k) {
        const CRect target = PouringRectOf(pPage, outlines[k]);
        if (k == 0) {
            const CRect rc = PouringRectOf(pPage, pFrame);
            // A frame without width or height gives no ratio to divide by, so it is moved but not
            // scaled.
            if (rc.Width() > 0 && rc.Height() > 0) {
                TransformRequest scale;
                scale.kind = 6;
                // A target of 300 by 100 and a frame of 150 by 200 give the factors 2.0 and 0.5,
                // with the frame's top left corner as the centre.
                scale.value1 = double(target.Width()) / rc.Width();
                scale.value2 = double(target.Height()) / rc.Height();
                scale.centreX = rc.left;
                scale.centreY = rc.top;
                for (int i = 0; i < 3; ++i)
                    scale.firstColor[i] = scale.lastColor[i] = 0x02000000;
                SelectAlone(pPage, pFrame);
                multi.AddAndDo(new CTransformObjectTask(pDoc, scale));
            }
            // Measured again after the scaling, so that the move covers just the distance still
            // left: a frame now at 40 with its target at 100 moves by 60.
            const CRect moved = PouringRectOf(pPage, pFrame);
            SelectAlone(pPage, pFrame);
            multi.AddAndDo(new CMoveObjectTask(pDoc, pPage->GetSelectionGroup(), target.left - moved.left,
                                               target.top - moved.top));
            // Each pass of this loop adds exactly one frame, which keeps frames[k] the partner of
            // outlines[k] for the second loop.
            frames.push_back(pFrame);
            continue;
        }
        CTextRect* pNew = makeFrame ? makeFrame(target.Width(), target.Height()) : nullptr;
        if (!pNew)
            pNew = FrameInTypingLook(pFrame, target.Width(), target.Height());
        multi.AddAndDo(new CCreateObjectTask(pDoc, pNew, target.left, target.top, 0, FALSE,
                                             CCreateObjectTask::kQuiet));
        RECT repaint{};
        pNew->SetEditMode(&repaint, 0);
        // The last entry is still the previous outline's frame, so three outlines give the chain 0
        // to 1 to 2. The new frame must join the list after the link is made, or it would be
        // linked to itself.
        multi.AddAndDo(new CConnectTextBlockTask(pDoc, frames.back(), pNew));
        frames.push_back(pNew);
    }
    // The test comes before the decrement: with three outlines k is 2, 1 and 0 in the body, and
    // the unsigned index is never used below zero.
    for (size_t k = outlines.size(); k-- > 0;) {
        CDraw* pOutline = outlines[k];
        // The outline is alone in the selection here, so the inside wrap goes to it and not to its
        // frame, which joins only for the grouping.
        SelectAlone(pPage, pOutline);
        multi.AddAndDo(new CHabillageTask(pDoc, TextWrap{6, 0, 0}));
        if (!grouped(pOutline))
            continue;
        // Adds the frame to the outline that is still selected; the group task then takes the two
        // together.
        pPage->SelectObject(frames[k], TRUE);
        pPage->GetSelectionGroup()->Refresh();
        auto* pGroup = new CGroupTask(pDoc, TRUE);
        multi.AddAndDo(pGroup);
        // The group exists only once the task has run, and there may be none; the complex type is
        // then left out.
        if (pGroup->GetGroup())
            multi.AddAndDo(new CComplexTypeTask(pDoc, pGroup->GetGroup(), complexType));
        if (lockOutlines)
            pOutline->SetLockLevel(kLockLocked); // a click does not pick it
    }
}

} // namespace

// -- Interior wrapping. --

CHabitInterieurTask::CHabitInterieurTask(CTavixDoc* pDoc, const NewTextFrameMaker& makeFrame) : CMultiTask(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    CTextRect* pFrame = nullptr;
    std::vector<CDraw*> outlines;
    // The direction of this walk sets the reading order: the last child becomes outlines[0] and
    // receives the start of the story.
    for (POSITION pos = pSelection->GetLastChildPosition(nullptr); pos;) {
        CDraw* pMember = pSelection->GetPrevChild(&pos);
        // A text rectangle that AsTextFrame does not accept is taken as an outline.
        if (pMember->IsTextRect() && AsTextFrame(pMember)) {
            if (pFrame)
                return; // one text frame only
            pFrame = AsTextFrame(pMember);
        } else {
            outlines.push_back(pMember);
        }
    }
    // An outline without extent (a straight line) holds no text.
    std::erase_if(outlines, [&](CDraw* pOutline) { return PouringRectOf(pPage, pOutline).IsRectEmpty(); });
    // Tested after the flat outlines are gone, so a frame selected together with just a straight
    // line builds nothing.
    if (!pFrame || outlines.empty() || !pFrame->GetBlock())
        return;
    CDraw* pFrameParent = pFrame->CDraw::GetParent();
    Pour(*this, pDoc, pPage, pFrame, outlines, makeFrame,
         [&](CDraw* pOutline) { return pOutline->CDraw::GetParent() == pFrameParent; }, kComplexTextInFigure,
         false);
    // Reached only when something was built; an early return leaves both flags as the base class
    // set them.
    m_bRestoreBefore = m_bRestoreAfter = TRUE;
    RestoreSelection(pDoc, TRUE); // as each redo ends
}

const char* CHabitInterieurTask::GetName() { return LoadName(IDS_UNDO_TEXT_WRAP); }

// -- Paper wrapping. --

CHabitFondTask::CHabitFondTask(CTavixDoc* pDoc, const NewTextFrameMaker& makeFrame) : CMultiTask(pDoc)
{
    CString path;
    // Without a current page or a dressing path Build is not called and the task stays empty.
    if (pDoc->m_pCurrentPage && CTextRect::PageDressingPath(pDoc->m_pCurrentPage, path))
        Build(ReadPaperOutlineFile(path), makeFrame);
}

CHabitFondTask::CHabitFondTask(CTavixDoc* pDoc, const std::vector<PaperOutline>& outlines,
                               const NewTextFrameMaker& makeFrame)
    : CMultiTask(pDoc)
{
    Build(outlines, makeFrame);
}

// Draws one invisible closed line for each usable outline, then pours the frame into these lines.
// Both constructors end here, whether the outlines come from a file or from the caller.
void CHabitFondTask::Build(const std::vector<PaperOutline>& outlines, const NewTextFrameMaker& makeFrame)
{
    CTavixDoc* pDoc = m_pDoc;
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage || outlines.empty())
        return;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    // Only the first child counts; further selected objects are neither poured nor used as
    // outlines.
    POSITION first = pSelection->GetFirstChildPosition(nullptr);
    CTextRect* pFrame = first ? AsTextFrame(pSelection->GetNextChild(&first)) : nullptr;
    if (!pFrame || !pFrame->GetBlock())
        return;
    // Outlines drawn only to hold the text: no line, no fill.
    CSettings style;
    style.m_lineJoin = 0;
    style.m_lineCap = 0;
    style.m_dashStyle = 5;
    style.m_lineWidth = 0;
    style.m_lineWidthPt = 0;
    style.m_fillKind = 0;
    style.m_rop = 13;
    std::vector<CDraw*> lines;
    for (const PaperOutline& outline : outlines) {
        // The searches below give end iterators for an empty range, and these must not be
        // dereferenced.
        if (outline.vertices.empty())
            continue;
        const auto [left, right] = std::minmax_element(outline.vertices.begin(), outline.vertices.end(),
                                                       [](const CPoint& a, const CPoint& b) { return a.x < b.x; });
        const auto [top, bottom] = std::minmax_element(outline.vertices.begin(), outline.vertices.end(),
                                                       [](const CPoint& a, const CPoint& b) { return a.y < b.y; });
        // Vertices (0, 0), (50, 0) and (90, 0) have the same top and bottom, so that outline is
        // skipped.
        if (left->x == right->x || top->y == bottom->y)
            continue; // no room for text
        // A closed line takes its first two points again after the others.
        std::vector<POINT> points(outline.vertices.begin(), outline.vertices.end());
        // A triangle A, B, C becomes A, B, C, A, B: five points in the array, while Create below
        // is still told three.
        points.push_back(outline.vertices[0]);
        points.push_back(outline.vertices.size() > 1 ? outline.vertices[1] : outline.vertices[0]);
        auto* pLine = new CLine;
        pLine->Create(points.data(), int(outline.vertices.size()), 1.0, style, TRUE, TRUE, FALSE);
        pLine->RecalcBounds(0, 0, 0);
        // The line must be in the page before Pour runs, which measures each outline by its offset
        // there.
        AddAndDo(new CCreateObjectTask(pDoc, pLine, outline.position.x, outline.position.y, 0, FALSE,
                                       CCreateObjectTask::kQuiet));
        lines.push_back(pLine);
    }
    if (lines.empty())
        return;
    Pour(*this, pDoc, pPage, pFrame, lines, makeFrame, [](CDraw*) { return true; }, kComplexDressedPage, true);
    // Pour gives this type to the groups; the page itself is marked here, as a sub-task so that it
    // is undone with the rest.
    AddAndDo(new CComplexTypeTask(pDoc, pPage, kComplexDressedPage));
    m_bRestoreBefore = m_bRestoreAfter = TRUE;
    RestoreSelection(pDoc, TRUE); // as each redo ends
}

const char* CHabitFondTask::GetName() { return LoadName(IDS_UNDO_TEXT_WRAP); }
