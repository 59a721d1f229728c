/*
 * Copies the look of one object to another by choosing sub-tasks from the pair of their kinds. The
 * constructor records the selection and edit state, runs AddSubTasks, then adds the shadow and the
 * picture frame; AddAndDo applies each sub-task at once, so later ones meet the results of earlier
 * ones. Do and Undo hand the list to CMultiTask, tidy the target's text selection and edit state,
 * and finish with SelectFormerObject, which rebuilds the selection the sub-tasks may have changed.
 */
#include "undo/CCopyFormatTask.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "drawing/CExtrusionParams.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "pictures/CCadre.h"
#include "pictures/CTvxBmp.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "undo/CChangeSettingsDrawTask.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "graphictext/CTTBlock.h"
#include "undo/CDynamicTextTaskChangeTextSettings.h"
#include "undo/CExtrusionTask.h"
#include "undo/CPictureTasks.h"
#include "undo/CTaskWithPageChange.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "undo/CUndoServices.h"

#include <algorithm>

namespace {

constexpr int kAllCharacterAttributes = 0x7ff; // mask bits 1 to 1024
constexpr int kGraphicTextAttributes = 0x29f;  // bold, face, italic, size, underline, colours, highlight
constexpr int kGraphicFormatMask = 0x1f;       // bold, face, italic, size, underline
constexpr int kFaceLength = 31;

// Style groups of CSettings.
constexpr int kGroupAll = 0, kGroupBorder = 7, kGroupFillColor = 8, kGroupSecondColor = 9, kGroupFilling = 14;

// The character look of a text frame's story: its typing attributes and
// colours.
TextSettings StoryLook(CTextRect* pFrame)
{
    TextSettings s;
    CNewBlock* pStory = pFrame ? pFrame->GetBlock() : nullptr;
    // Without a story the default settings go back, and WithMask then drops face and size if these
    // are empty or zero.
    if (!pStory)
        return s;
    const char* face = "";
    int height = 0, alignment = 0, charSet = 0, flags = 0;
    pStory->GetTypingAttributes(face, height, s.bold, s.italic, s.underline, alignment, charSet, flags);
    // The face is cut to 31 characters, and a null face counts as empty.
    s.font = CFontCaract(CString(face ? face : "").Left(kFaceLength), BYTE(charSet));
    s.size = height;
    s.caseBits = flags;
    const CCharAttr& typing = pStory->m_typingCharAttr;
    s.color = typing.m_color;
    s.highlightColor = typing.m_highlightColor;
    s.highlight = typing.m_highlight;
    s.flag2 = typing.m_flag2;
    return s;
}

// The character format of graphic text.
TextSettings GraphicTextLook(CDraw* pObject)
{
    TextSettings s;
    // An object that is not a CText yields default settings; no colours are read here, as callers
    // take them from the style record.
    auto* pText = dynamic_cast<CText*>(pObject);
    if (!pText)
        return s;
    CString face;
    int height = 0, alignment = 0, charSet = 0;
    pText->GetCharFormat(face, height, s.bold, s.italic, s.underline, alignment, charSet);
    s.font = CFontCaract(face.Left(kFaceLength), BYTE(charSet));
    s.size = height;
    return s;
}

// A face or size that the source could not give is not copied.
TextSettings WithMask(TextSettings s, int mask)
{
    s.mask = mask;
    // For example, mask 0x1f with an empty face and size 12 keeps everything but the face bit, so
    // the target's own face stays.
    if (s.font.m_strFace.IsEmpty())
        s.mask &= ~CChangeStaticTextSettingsTask::kFace;
    if (s.size <= 0)
        s.mask &= ~CChangeStaticTextSettingsTask::kSize;
    s.link.Empty();
    return s;
}

// Graphic text's colours taken from a text frame's text colour.
CSettings TextColourStyle(CSettings style, COLORREF textColour)
{
    // Fill and line both take the text colour, and the line gets zero width, so the letters look
    // like plain coloured text whatever outline the style held.
    style.m_fillColor = style.m_lineColor = textColour;
    style.m_fillKind = kFillSolid;
    style.m_lineWidth = style.m_lineWidthPt = 0;
    style.m_dashStyle = 0;
    return style;
}

// A null table counts as zero rows, so the cell loops do not run and never use the null pointer.
int TableRows(CTableau* pTable) { return pTable ? pTable->CountCellsInColumn(-1) : 0; }
int TableColumns(CTableau* pTable) { return pTable ? pTable->CountCellsInRow(-1) : 0; }

} // namespace

int CCopyFormatTask::SourceKind(CDraw* pSource)
{
    // The first matching test wins, so a table is a table even if it answers to a later test too.
    // TargetKind keeps the same order and adds trees.
    if (pSource->GetTableKind() != 0)
        return kSourceTable;
    if (pSource->IsTextRect())
        return kSourceTextFrame;
    if (pSource->GetTextKind() != 0)
        return kSourceGraphicText;
    return kSourcePlain;
}

int CCopyFormatTask::TargetKind(CDraw* pTarget)
{
    if (pTarget->GetTableKind() != 0)
        return kTargetTable;
    if (pTarget->IsTextRect())
        return kTargetTextFrame;
    if (pTarget->GetTextKind() != 0)
        return kTargetGraphicText;
    if (pTarget->IsTreeDiagram())
        return kTargetTree;
    return kTargetPlain;
}

CCopyFormatTask::CCopyFormatTask(CTavixDoc* pDoc, CDraw* pSource, CDraw* pTarget)
    : CMultiTask(pDoc), m_pSelected(nullptr), m_pSource(pSource), m_pTarget(pTarget)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (pPage) {
        // Taken before any sub-task runs, because those change the selection that
        // SelectFormerObject has to bring back.
        m_ptSelectionOrigin = pPage->m_ptSelectionOffset;
        m_ptPrevSelectionOrigin = pPage->m_ptLastMember;
        if (CPageViewLink* pView = pPage->GetView())
            m_pSelected = pView->GetSingleSelection();
    }
    // The task then stays without sub-tasks and with pair 0.
    if (!pSource || !pTarget)
        return;
    // m_bEditing looks at the selected object and m_bTextSelection at the target; these can be two
    // different objects.
    if (auto* pText = dynamic_cast<CText*>(m_pSelected))
        m_bEditing = pText->GetEditState() != 0;
    if (auto* pText = dynamic_cast<CText*>(pTarget))
        m_bTextSelection = pText->HasSelection() ? 1 : 0;
    // Each kind has its own bit, so a sum names one pair: text frame onto table is 2 + 0x20 =
    // 0x22.
    m_nPair = SourceKind(pSource) + TargetKind(pTarget);

    CBatchUpdate batch;
    AddSubTasks(m_nPair);
    // The shadow, read from the source.
    if (!m_bEditing && !m_bTextSelection) {
        CExtrusionParams shadow(0, 0, 1.0, 4, 1);
        pSource->GetExtrusionParams(&shadow);
        const int kind = TargetKind(pTarget);
        // Shadow type 5 is passed on to tables and text frames, and to no other target kind.
        if (!(shadow.type == 5 && kind != kTargetTable && kind != kTargetTextFrame))
            AddAndDo(new CExtrusionTask(pDoc, pTarget, shadow));
    }
    // The picture frame, between pictures.
    if (pSource->IsPicture() && pTarget->IsPicture()) {
        auto* pFrom = dynamic_cast<CTvxBmp*>(pSource);
        auto* pTo = dynamic_cast<CTvxBmp*>(pTarget);
        CCadre frame;
        CCadre* pFrame = &frame;
        // CopyFrameTo must report success before the frame is used.
        if (pFrom && pTo && pFrom->m_dib.CopyFrameTo(&pFrame))
            AddAndDo(new CEncadreBmpTask(pDoc, pTo, &frame));
    }
}

void CCopyFormatTask::AddSubTasks(int pair)
{
    CTavixDoc* pDoc = m_pDoc;
    CSettings style;
    // A local copy, so the cases below can alter it without touching the source.
    m_pSource->GetSettings(&style);
    auto addStyle = [&](const CSettings& s, std::initializer_list<int> groups) {
        for (int group : groups)
            AddAndDo(new CChangeSettingsDrawTask(pDoc, m_pTarget, s, group, 0));
    };
    // Graphic text's style record, through the block's own task: a block
    // that is not the page's selected object has its text selection ended
    // on undo (flags 1).
    auto addGraphicStyle = [&](CDraw* pBlock, const CSettings& s) {
        // Text that is not a CTTBlock takes the general style task instead.
        if (auto* pText = dynamic_cast<CTTBlock*>(pBlock)) {
            const CPageViewLink* pView = CurrentPageView(pDoc);
            const int flags = pView && pView->GetSingleSelection() == pBlock ? 0 : 1;
            AddAndDo(new CDynamicTextTaskChangeSettings(pDoc, pText, s, 0, flags));
        } else {
            AddAndDo(new CChangeSettingsDrawTask(pDoc, pBlock, s, kGroupAll, 0));
        }
    };
    auto addGraphicFormat = [&](CDraw* pBlock, const TextSettings& look) {
        // The look is masked here, so callers pass it unmasked; text that is not a CTTBlock gets
        // no character format.
        if (auto* pText = dynamic_cast<CTTBlock*>(pBlock))
            AddAndDo(new CDynamicTextTaskChangeTextSettings(pDoc, pText, WithMask(look, kGraphicFormatMask)));
    };
    auto addText = [&](CDraw* pCell, const TextSettings& look) {
        if (CTextRect* pFrame = AsTextFrame(pCell))
            AddAndDo(new CChangeStaticTextSettingsTask(pDoc, pFrame, look));
    };
    TextSettings frameLook;
    // Stays at the defaults for other sources; the cases that read frameLook all have a text frame
    // as source.
    if (SourceKind(m_pSource) == kSourceTextFrame)
        frameLook = StoryLook(AsTextFrame(m_pSource));
    const TextSettings graphicLook = GraphicTextLook(m_pSource);
    TextSettings fromGraphic = WithMask(graphicLook, kGraphicTextAttributes);
    // Graphic text has no separate text colour, so its fill colour becomes the character colour in
    // frames and cells.
    fromGraphic.color = style.m_fillColor;
    const TextSettings fromFrame = WithMask(frameLook, kAllCharacterAttributes);
    auto* pTargetTable = dynamic_cast<CTableau*>(m_pTarget);
    auto forEachCell = [&](const TextSettings& look) {
        const int rows = TableRows(pTargetTable), columns = TableColumns(pTargetTable);
        // Positions where FindCell gives null are skipped.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (CCell* pCell = pTargetTable->FindCell(r, c))
                    addText(pCell, look);
    };

    switch (pair) {
    case kSourcePlain + kTargetPlain:
    case kSourceGraphicText + kTargetPlain:
        addStyle(style, {kGroupAll});
        break;
    case kSourcePlain + kTargetGraphicText:
        addGraphicStyle(m_pTarget, style);
        break;
    case kSourceGraphicText + kTargetGraphicText:
        addGraphicFormat(m_pTarget, graphicLook);
        addGraphicStyle(m_pTarget, style);
        break;
    case kSourceTextFrame + kTargetGraphicText:
        // The source frame's own fill and border colours must not reach the letters, so
        // TextColourStyle replaces them with its text colour.
        addGraphicStyle(m_pTarget, TextColourStyle(style, frameLook.color));
        addGraphicFormat(m_pTarget, frameLook);
        break;
    case kSourcePlain + kTargetTextFrame:
        addStyle(style, {kGroupBorder, kGroupFilling, kGroupFillColor});
        break;
    case kSourceGraphicText + kTargetTextFrame:
        addText(m_pTarget, fromGraphic);
        break;
    case kSourceTextFrame + kTargetTextFrame:
        addText(m_pTarget, fromFrame);
        // With a text selection or an edit in progress just the character look is copied; border,
        // filling, padding and vertical alignment belong to the whole frame.
        if (!m_bEditing && !m_bTextSelection) {
            addStyle(style, {kGroupBorder, kGroupFilling, kGroupFillColor});
            CTextRect* pFrom = AsTextFrame(m_pSource);
            CTextRect* pTo = AsTextFrame(m_pTarget);
            if (pFrom && pTo) {
                AddAndDo(new CStaticTextTaskChangePadding(pDoc, pTo, pFrom->GetMargin()));
                AddAndDo(new CJustificationVerticaleStaticTextTask(pDoc, pTo, pFrom->GetVerticalJustification()));
            }
        }
        break;
    case kSourceTable + kTargetTextFrame:
        // Reset in the local copy before the style sub-tasks read it.
        style.m_fillStyle = 0;
        addStyle(style, {kGroupBorder, kGroupFilling, kGroupFillColor});
        break;
    case kSourcePlain + kTargetTable:
        addStyle(style, {kGroupBorder, kGroupFilling, kGroupFillColor, kGroupSecondColor});
        break;
    case kSourceGraphicText + kTargetTable:
        forEachCell(fromGraphic);
        break;
    case kSourceTextFrame + kTargetTable:
        style.m_fillStyle = 0;
        // The cells still take the character look while editing; only the table's border and
        // filling are left alone.
        if (!m_bEditing)
            addStyle(style, {kGroupBorder, kGroupFilling, kGroupFillColor});
        forEachCell(fromFrame);
        break;
    case kSourceTable + kTargetTable: {
        addStyle(style, {kGroupBorder, kGroupFilling, kGroupFillColor, kGroupSecondColor});
        // A larger target repeats the source's last row and last column.
        auto* pSourceTable = dynamic_cast<CTableau*>(m_pSource);
        const int R = TableRows(pSourceTable), C = TableColumns(pSourceTable);
        const int R2 = TableRows(pTargetTable), C2 = TableColumns(pTargetTable);
        // The bounds stop at the smaller table, so surplus source rows and columns are ignored.
        for (int r = 0; r < std::min(R, R2); ++r)
            for (int c = 0; c < std::min(C, C2); ++c) {
                CCell* pFrom = pSourceTable->FindCell(r, c);
                if (!pFrom)
                    continue;
                const TextSettings look = WithMask(StoryLook(pFrom), kAllCharacterAttributes);
                // With a 2 by 2 source and a 3 by 4 target, source cell (0, 1) fills row 0,
                // columns 1 to 3, and cell (1, 1) fills rows 1 and 2, columns 1 to 3. With equal
                // sizes each cell fills just its counterpart.
                const int lastColumn = c == C - 1 ? C2 - 1 : c;
                const int lastRow = r == R - 1 ? R2 - 1 : r;
                for (int tr = r; tr <= lastRow; ++tr)
                    for (int tc = c; tc <= lastColumn; ++tc)
                        if (CCell* pTo = pTargetTable->FindCell(tr, tc))
                            addText(pTo, look);
            }
        break;
    }
    case kSourceGraphicText + kTargetTree:
    case kSourceTextFrame + kTargetTree: {
        // From a text frame the tree's texts take its text colour; from graphic text they take the
        // style record as it is.
        const CSettings treeStyle = pair == kSourceTextFrame + kTargetTree ? TextColourStyle(style, frameLook.color)
                                                                           : style;
        const TextSettings& look = pair == kSourceTextFrame + kTargetTree ? frameLook : graphicLook;
        auto* pTree = CComplexDraw::AsComplex(m_pTarget);
        for (POSITION pos = pTree ? pTree->GetLastChildPosition(nullptr) : nullptr; pos;) {
            CDraw* pChild = pTree->GetPrevChild(&pos);
            // Only the tree's direct children that are graphic text are changed; its other shapes
            // keep their style.
            if (pChild->GetTextKind() == 0)
                continue;
            addGraphicStyle(pChild, treeStyle);
            addGraphicFormat(pChild, look);
        }
        break;
    }
    default: // text frames and tables onto plain shapes or graphic text, plain shapes and tables onto trees
        break;
    }
}

void CCopyFormatTask::SelectFormerObject(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    CPageViewLink* pView = pPage->GetView();
    // Both points are put back before the selected object is added again, since sub-tasks may have
    // moved them.
    pPage->m_ptSelectionOffset = m_ptSelectionOrigin;
    pPage->m_ptLastMember = m_ptPrevSelectionOrigin;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    pSelection->EmptyLists();
    // The target may still be marked as selected by a sub-task, so its mark is cleared and it is
    // redrawn without handles.
    if (m_pTarget && m_pTarget != m_pSelected) {
        m_pTarget->SetSelected(0);
        if (pView)
            pView->RedrawObject(m_pTarget, TRUE, FALSE);
    }
    // An object that is no longer on the current page is not selected, which leaves the selection
    // empty.
    if (m_pSelected && m_pSelected->GetPage() == pPage) {
        const POINT origin{0, 0};
        pSelection->AddOffsetsHead(&origin);
        pSelection->AddChildHead(0, 0, m_pSelected);
        m_pSelected->SetSelected(1);
        if (pView)
            pView->RedrawObject(m_pSelected, TRUE, FALSE);
    }
}

void CCopyFormatTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    // Paired with PopMouseState below; the view pointer is read once so that both calls go to the
    // same view.
    if (pView)
        pView->PushMouseState();
    {
        CBatchUpdate batch;
        CMultiTask::Do(pDoc);
        auto* pText = dynamic_cast<CText*>(m_pTarget);
        if (pText && (m_bTextSelection || m_bEditing)) {
            pText->ClearSelection();
            // If the target is the object the user is editing, its edit state stays so that typing
            // can go on.
            if (m_pTarget != m_pSelected)
                pText->SetEditState(0);
        }
    }
    SelectFormerObject(pDoc);
    if (pView) {
        pView->PopMouseState();
        pView->UpdateContextBars();
    }
}

void CCopyFormatTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    if (pView)
        pView->PushMouseState();
    {
        CBatchUpdate batch;
        CMultiTask::Undo(pDoc);
        // Unlike Do, this acts only when the target had a text selection, and it ends the edit
        // state even if the target is the selected object.
        if (auto* pText = dynamic_cast<CText*>(m_pTarget); pText && m_bTextSelection) {
            pText->ClearSelection();
            pText->SetEditState(0);
        }
    }
    SelectFormerObject(pDoc);
    if (pView) {
        pView->PopMouseState();
        pView->UpdateContextBars();
    }
}

const char* CCopyFormatTask::GetName() { return LoadName(IDS_UNDO_COPY_FORMAT); }
