// Drawing and the object-level operations of a graphic-text block: bounds,
// outlines, conversion, styles, menus and bars.
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTField.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "drawing/DocUnits.h"
#include "drawing/ObjectCommands.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/ZqMenu.h"

#include <algorithm>
#include <memory>
#include <cstring>
#include <optional>

namespace {

// Only a raster printer counts; a display or a plotter reports another technology and gives false.
bool IsPrinter(CDC* pDC) { return pDC->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER; }

} // namespace

// -- Drawing. --

void CTTBlock::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
                    COLORREF color, INT_PTR flag)
{
    mode &= ~0x100u;
    // The highlight belongs to the screen and to a selected block only: two of the modes and a
    // raster printer never get it.
    const bool highlightable = mode != 8 && mode != 0x20 && m_bSelectionActive && IsSelected() && !IsPrinter(pDC);
    if (GetChildCount() >= 2) {
        // A gradient-filled text with no character in the clip skips the base drawing. The
        // highlight is still inverted, because an active selection is expected after every paint
        // that allows one.
        if (m_settings.m_fillKind == kFillGradient && !AnyCharInClip(x, y, clip)) {
            if (highlightable)
                InvalidateSelection(pDC);
            return;
        }
        CComplexDraw::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
    }
    // Stored for every device, while zoom and scroll below change only for a window, so painting
    // to another device leaves the screen values alone.
    m_ptDrawOrigin = CPoint(x, y);
    const bool window = pDC->IsWindowDC();
    if (window) {
        m_dZoom = zoom;
        m_ptScrollOrigin = CPoint(xOrigin, yOrigin);
        // In these two modes the view's own scroll origin replaces the one passed in. Without a
        // page or a view the passed one stays.
        if (mode == 2 || mode == 8) {
            CPage* pPage = GetPage();
            if (CPageViewLink* pView = pPage ? pPage->GetView() : nullptr)
                m_ptScrollOrigin = pView->GetScrollOrigin();
        }
    }
    if (window)
        m_caret.SetPosition(x, y, m_ptScrollOrigin.x, m_ptScrollOrigin.y, zoom);
    // This comes last because the highlight inverts what is already on the device; painting the
    // text afterwards would cover it.
    if (highlightable)
        InvalidateSelection(pDC);
}

// Tests the children's rectangles one by one, moved by their offset plus (x, y), and stops at the
// first that meets the clip. A nested block is entered with its own accumulated offset, so its
// characters are tested rather than its overall box. Empty rectangles never count as a hit.
BOOL CTTBlock::AnyCharInClip(int x, int y, const RECT& clip)
{
    const CRect rcClip(clip);
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        CDraw* pChild = GetChildAtPos(pos);
        const CPoint at = GetOffsetAt(pos) + CPoint(x, y);
        if (pChild->IsKindOf(RUNTIME_CLASS(CTTBlock))) {
            if (static_cast<CTTBlock*>(pChild)->AnyCharInClip(at.x, at.y, clip))
                return TRUE;
            continue;
        }
        CRect r;
        pChild->GetRect(&r);
        r.OffsetRect(at);
        CRect common;
        if (!r.IsRectEmpty() && common.IntersectRect(r, rcClip))
            return TRUE;
    }
    return FALSE;
}

// Inverts one quadrilateral given relative to a child at (dx, dy). The points go through the
// stored draw origin, scroll and zoom of the last window paint, so the call fits the picture only
// while those still match it. With a null pDC it makes a client DC on the active view and does
// nothing if there is no view.
void CTTBlock::DrawHighlightQuad(const POINT* pts, int dx, int dy, CDC* pDC)
{
    // Owns the temporary DC until the function returns; a DC passed by the caller is not released
    // here.
    std::unique_ptr<CDC> own;
    if (!pDC) {
        CPageViewLink* pView = AppState().GetActiveView();
        own = pView ? pView->CreateClientDC() : nullptr;
        if (!(pDC = own.get()))
            return;
    }
    POINT device[4];
    for (int i = 0; i < 4; ++i) {
        const int px = pts[i].x + dx + m_ptDrawOrigin.x - m_ptScrollOrigin.x;
        const int py = pts[i].y + dy + m_ptDrawOrigin.y - m_ptScrollOrigin.y;
        device[i] = POINT{DocToDevice(px, m_dZoom), DocToDevice(py, m_dZoom)};
    }
    // Drawing the same quadrilateral twice restores the picture.
    const int saved = pDC->SaveDC();
    pDC->SelectStockObject(BLACK_BRUSH);
    pDC->SelectStockObject(NULL_PEN);
    // With a black brush this mode computes NOT (dest XOR 0), which is NOT dest, so each pixel
    // flips. A white brush would leave the picture unchanged. The null pen keeps an outline from
    // being drawn as well.
    pDC->SetROP2(R2_NOTXORPEN);
    pDC->Polygon(device, 4);
    pDC->RestoreDC(saved);
}

// Toggles the highlight of the selected range; it does not ask for a repaint. Code that changes
// the selection calls it once with the old ends and once with the new, and a missing or extra call
// leaves inverted characters behind.
void CTTBlock::InvalidateSelection(CDC* pDC)
{
    if (!m_bSelectionActive || !m_posSelStart || !m_posSelEnd)
        return;
    // The start is the anchor side, so in a backward selection it lies later in the text than the
    // end. Swapping them here lets the walk go forward in both cases. Both ends are included.
    POSITION pos = m_bSelForward ? m_posSelStart : m_posSelEnd;
    const POSITION last = m_bSelForward ? m_posSelEnd : m_posSelStart;
    for (; pos; NextTextPos(pos)) {
        HighlightChild(pos, FALSE, pDC);
        if (pos == last)
            break;
    }
}

// Inverts the cell of one child. The end marker and line breaks have nothing to show and are
// skipped, which also lets a selection include the marker without effect. A child that is neither
// a character nor a field is left alone.
void CTTBlock::HighlightChild(POSITION pos, BOOL bTabCell, CDC* pDC)
{
    CDraw* pChild = GetChildAtPos(pos);
    const CPoint at = GetOffsetAt(pos);
    if (const CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
        const int code = pChar->GetCode();
        if (code == 0 || IsBreakCode(code))
            return;
        POINT box[4];
        std::copy(pChar->Glyph().m_ptCell, pChar->Glyph().m_ptCell + 4, box);
        if (bTabCell && code == 9) {
            // The tab's box reaches its stop: the next child's offset.
            POSITION next = pos;
            NextTextPos(next);
            if (next) {
                const CSize stop = GetOffsetAt(next) - at;
                // Corners 1 and 2 are moved as the right side, relative to the tab's own offset.
                // With the tab at x = 300, the next child at 800 and a cell 200 wide, they move to
                // 500. The maximum keeps the cell from shrinking when the next child is closer or
                // on another line.
                box[1].x = box[2].x = std::max<LONG>(box[1].x, stop.cx);
            }
        }
        DrawHighlightQuad(box, at.x, at.y, pDC);
        return;
    }
    auto* pField = dynamic_cast<CTTField*>(pChild);
    if (!pField)
        return;
    // On a deformed text one straight box would not follow the field's characters, so the field
    // highlights its own. Its selection exists only for this call and is cleared afterwards.
    if (m_pDeformation) {
        // Bent with the text: each of its characters, selected for the call.
        pField->SetSelectAll(TRUE);
        pField->InvalidateSelection(pDC);
        pField->SetSelectAll(FALSE);
    } else {
        DrawHighlightQuad(pField->GetCharBox(), at.x, at.y, pDC);
    }
}

// Selects the whole text or drops the selection, by setting the fields alone: nothing is drawn and
// the caret stays where it is. A caller that wants the highlight has to call InvalidateSelection
// itself.
BOOL CTTBlock::SetSelectAll(BOOL on)
{
    m_bSelectionActive = on;
    m_bSelForward = on;
    m_posSelStart = on ? FirstTextPos() : nullptr;
    m_posSelEnd = on ? LastTextPos() : nullptr;
    // The count leaves out the end marker although the range ends on it: "abc" has four children
    // and gives 3.
    m_nSelCount = on ? int(GetChildCount()) - 1 : 0;
    return on;
}

void CTTBlock::DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                           int handlesMode)
{
    // Fewer than two children means that at most the end marker is there, so there is no text to
    // put a frame around.
    if (AppState().GetBatchUpdate() || GetChildCount() < 2 || !m_bShowTracker)
        return;
    CComplexDraw::DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, bXor, handlesMode);
}

// Draws the tracker in XOR mode outside a paint, on a client DC of the active view, with the
// position, zoom and scroll kept by the last Draw. The DC lives until the end of the if statement.
void CTTBlock::RedrawTracker(int flag)
{
    CPageViewLink* pView = AppState().GetActiveView();
    if (std::unique_ptr<CDC> dc = pView ? pView->CreateClientDC() : nullptr)
        DrawTracker(m_ptDrawOrigin.x, m_ptDrawOrigin.y, dc.get(), m_dZoom, m_ptScrollOrigin.x, m_ptScrollOrigin.y,
                    TRUE, flag);
}

// -- Bounds and outlines. --

CRect CTTBlock::ChildBoundsBox(CDraw* pChild)
{
    CRect r;
    CTTChar* pChar = CTTChar::AsTTChar(pChild);
    if (!m_pDeformation && pChar && !pChar->HasExtrusion())
        pChar->GetCellBounds(&r);
    else
        pChild->GetRect(&r);
    return r;
}

// Unites the children's boxes into m_rect, in block coordinates. Mode 1 makes each child measure
// itself first; other modes trust what the children hold. Mode 2 stops here, while the others pass
// the change up to a parent that is not a page. A block without children keeps its old rectangle.
void CTTBlock::RecalcBounds(int dx, int dy, int mode)
{
    if (GetChildCount() == 0)
        return;
    // Inverted on purpose, so that the first box replaces all four sides.
    CRect r(1000000000, 1000000000, -1000000000, -1000000000);
    // A deformed or vertical text leaves its end marker out, unless the
    // marker is all it holds: an empty text keeps the marker's cell rather
    // than an inverted rectangle.
    const bool markerOnly = GetChildCount() == 1;
    const bool skipEnd = (m_pDeformation || m_nAlignment == 4) && !markerOnly;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        CDraw* pChild = GetChildAtPos(pos);
        if (skipEnd && GetCodeAt(pos) == 0)
            continue;
        if (mode == 1)
            pChild->RecalcBounds(0, 0, 1);
        CRect box = ChildBoundsBox(pChild);
        if (CTTChar* pMarker = markerOnly ? CTTChar::AsTTChar(pChild) : nullptr)
            pMarker->GetCellBounds(&box);
        box.OffsetRect(GetOffsetAt(pos));
        r.left = std::min(r.left, box.left);
        r.top = std::min(r.top, box.top);
        r.right = std::max(r.right, box.right);
        r.bottom = std::max(r.bottom, box.bottom);
    }
    m_rect = r;
    // The parent gets mode 0: it unites again but does not send its children, this block among
    // them, back into measuring.
    if (mode != 2 && m_pParent && !m_pParent->IsPage())
        m_pParent->RecalcBounds(dx, dy, 0);
}

// Adds up the two counts of every child into the caller's array, which must hold two ints.
// Extrusion is counted only when the block itself has one, the same condition GetPolyPoints uses,
// so both calls need the same flag for buffer sizes to agree.
int* CTTBlock::GetPolyCounts(int* counts, BOOL flag)
{
    counts[0] = counts[1] = 0;
    const BOOL withExtrusion = flag && HasExtrusion();
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        int child[2] = {0, 0};
        GetChildAtPos(pos)->GetPolyCounts(child, withExtrusion);
        counts[0] += child[0];
        counts[1] += child[1];
    }
    return counts;
}

// Gives every child the same arrays and cursors in text order, with its offset added to the
// caller's. The result is what the last child returned, or the incoming cursors[0] when there are
// no children.
int CTTBlock::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset, int value)
{
    int result = cursors[0];
    const int withExtrusion = value && HasExtrusion() ? value : 0;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        POINT at = GetOffsetAt(pos);
        if (offset) {
            at.x += offset->x;
            at.y += offset->y;
        }
        result = GetChildAtPos(pos)->GetPolyPoints(points, polyCounts, cursors, &at, withExtrusion);
    }
    return result;
}

void CTTBlock::SimplifyTransforms()
{
    if (!m_pDeformation)
        CComplexDraw::SimplifyTransforms();
}

void CTTBlock::BuildExtrusion(const CExtrusionParams* pParams)
{
    CComplexDraw::BuildExtrusion(pParams);
    // An extruded block no longer counts as upright, which also takes the vertical-text command
    // out of the context menu.
    m_bUpright = FALSE;
}

// Builds a new figure from the text: copies of the children are gathered in a temporary group, the
// group is converted, and the block's gradient and extrusion are put on the result. The block's
// own children stay in place, and the result can be null.
CDraw* CTTBlock::ConvertToFigure()
{
    // Two children are one character and the end marker, so the character converts itself and no
    // group is needed.
    if (GetChildCount() == 2)
        return GetChildAtPos(FirstTextPos())->ConvertToFigure();
    std::optional<CWaitCursor> wait;
    if (!AppState().IsFullScreen())
        wait.emplace();
    auto* pGroup = new CComplexDraw;
    // Walking from the end and adding at the head leaves the group in text order. The layout
    // point, the offset and the child go in during the same pass because the three lists must stay
    // in step.
    for (POSITION pos = LastTextPos(); pos; PrevTextPos(pos)) {
        CDraw* pChild = GetChildAtPos(pos);
        const POINT layout = GetLayoutPointAt(pos), offset = GetOffsetAt(pos);
        CDraw* pPart = nullptr;
        if (pChild->IsKindOf(RUNTIME_CLASS(CTTBlock))) {
            std::unique_ptr<CDraw> pClone(pChild->Clone());
            pPart = pClone ? pClone->ConvertToFigure() : nullptr;
        } else {
            const int code = GetCodeAt(pos);
            // The end marker, line breaks and spaces have no shape to convert. They leave pPart
            // null and are dropped, while the other parts keep their offsets, so the gaps remain.
            if (code != 0 && code != 10 && code != 13 && code != 32)
                pPart = pChild->Clone();
        }
        if (!pPart)
            continue;
        pPart->SetParent(pGroup);
        pGroup->AddUntransformedOffsetHead(&layout);
        pGroup->AddOffsetHead(&offset);
        pGroup->AddChildHead(layout.x, layout.y, pPart);
    }
    CDraw* pFigure = pGroup->ConvertToFigure();
    delete pGroup;
    if (pFigure) {
        // A gradient spans the block as a whole, so it is applied once to the finished figure
        // rather than per character.
        if (m_settings.m_fillKind == kFillGradient)
            pFigure->ApplySettings(m_settings, 14, TRUE);
        if (HasExtrusion())
            pFigure->BuildExtrusion(&m_extrusion);
    }
    return pFigure;
}

// -- Styles. --

BOOL CTTBlock::GetSettings(CSettings* pSettings)
{
    if (!GetEditState() || !m_posCaret)
        return CComplexDraw::GetSettings(pSettings);
    POSITION pos = m_posCaret;
    if (m_bSelectionActive && m_posSelStart && m_posSelEnd)
        pos = m_bSelForward ? m_posSelStart : m_posSelEnd;
    else if (pos == LastTextPos() && pos != FirstTextPos())
        PrevTextPos(pos);
    int code = GetCodeAt(pos);
    // The end marker, a CR or a tab is passed over in favour of the child before it, one step
    // only. If the end marker is still reached, the block's own settings are used.
    if ((code == 0 || code == 13 || code == 9) && pos != FirstTextPos()) {
        PrevTextPos(pos);
        code = GetCodeAt(pos);
    }
    if (HasNoCharacters() || code == 0)
        *pSettings = m_settings;
    else
        GetChildAtPos(pos)->GetSettings(pSettings);
    // The gradient point is kept per block, so it replaces whatever the character reported.
    pSettings->m_gradientPoint = m_settings.m_gradientPoint;
    return TRUE;
}

// Chooses the target by state. Without a selection, editing changes only the block's own settings,
// and otherwise the whole block is changed. A selection covering everything is treated as the
// whole block, and a partial one goes child by child, after which the block's own fill is brought
// into line.
void CTTBlock::ApplySettings(CSettings settings, int group, BOOL bToChildren)
{
    if (settings.m_fillKind != kFillSolid)
        m_bUpright = FALSE;
    if (!m_bSelectionActive || !m_posSelStart || !m_posSelEnd) {
        if (GetEditState())
            m_settings = settings; // the style of the next typed characters
        else
            CComplexDraw::ApplySettings(settings, group, GetChildCount() < 2 ? TRUE : bToChildren);
        return;
    }
    if (SelectionCoversAll()) {
        CComplexDraw::ApplySettings(settings, group, bToChildren);
        return;
    }
    POSITION pos = m_bSelForward ? m_posSelStart : m_posSelEnd;
    const POSITION last = m_bSelForward ? m_posSelEnd : m_posSelStart;
    for (; pos; NextTextPos(pos)) {
        GetChildAtPos(pos)->ApplySettings(settings, group, bToChildren);
        if (pos == last)
            break;
    }
    CSettings& own = m_settings;
    // A block gradient cannot stand once a part has another fill kind or style, so the block falls
    // back to solid and the characters keep their own fills.
    if ((own.m_fillKind == kFillGradient && settings.m_fillKind != kFillGradient) ||
        own.m_fillStyle != settings.m_fillStyle) {
        own.m_fillKind = kFillSolid;
    } else if (settings.m_fillKind == kFillGradient && own.m_fillKind != kFillGradient &&
               (group == 0 || group == 14)) {
        // Every character under the same gradient: the block takes it too.
        for (POSITION p = FirstTextPos(); p; NextTextPos(p)) {
            CDraw* pChild = GetChildAtPos(p);
            // Reaching the last child means that every character before it passed the test below.
            // The end marker then takes the gradient as well, and the block adopts it; one
            // mismatch earlier ends the loop with nothing adopted.
            if (p == LastTextPos()) {
                CSettings end;
                pChild->GetSettings(&end);
                end.m_fillKind = kFillGradient;
                end.m_fillStyle = settings.m_fillStyle;
                pChild->ApplySettings(end, 0, FALSE);
                own.m_fillKind = settings.m_fillKind;
                own.m_fillStyle = settings.m_fillStyle;
                break;
            }
            CSettings s;
            pChild->GetSettings(&s);
            if (s.m_fillKind != kFillGradient || s.m_fillStyle != settings.m_fillStyle)
                break;
        }
    }
    // New settings can change the extent of the characters, so each is measured again before the
    // block's rectangle is united.
    RecalcBounds(0, 0, 1);
}

// True when every visible character matches the block's own settings and typing font, so that one
// style describes the text. A nested object, a marked transform or, for text kinds other than 1, a
// deformation gives false at once. A text of control codes alone is uniform.
BOOL CTTBlock::HasUniformStyle()
{
    if (GetTextKind() != 1 && m_pDeformation)
        return FALSE;
    const CSettings& b = m_settings;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        // A symbol is an embedded object: the compact form has no code for it.
        CDraw* pChild = GetChildAtPos(pos);
        CTTChar* pChar = pChild && pChild->IsTTChar() ? CTTChar::AsTTChar(pChild) : nullptr;
        if (!pChar)
            return FALSE;
        const BYTE code = pChar->GetCode();
        // These codes draw no glyph, so their style is not compared. A space is not in the list
        // and must match.
        if (code == 0 || code == 8 || code == 9 || code == 10 || code == 13)
            continue;
        const CChar& g = pChar->Glyph();
        const CSettings& s = g.m_Settings;
        const LOGFONT& lf = g.m_LogFont;
        const bool same =
            !pChar->IsMarkedTransformed() && s.m_lineJoin == b.m_lineJoin && s.m_lineCap == b.m_lineCap &&
            s.m_startArrow == b.m_startArrow && s.m_endArrow == b.m_endArrow && s.m_dashStyle == b.m_dashStyle &&
            s.m_lineWidth == b.m_lineWidth && s.m_lineWidthPt == b.m_lineWidthPt && s.m_fillColor == b.m_fillColor &&
            s.m_secondColor == b.m_secondColor && s.m_lineColor == b.m_lineColor &&
            s.m_shadowColor == b.m_shadowColor && s.m_fillKind == b.m_fillKind && s.m_fillStyle == b.m_fillStyle &&
            lf.lfWeight == m_lfTyping.lfWeight && lf.lfItalic == m_lfTyping.lfItalic &&
            lf.lfUnderline == m_lfTyping.lfUnderline && lf.lfPitchAndFamily == m_lfTyping.lfPitchAndFamily &&
            std::strncmp(lf.lfFaceName, m_lfTyping.lfFaceName, LF_FACESIZE) == 0 &&
            g.m_dBaseSize == m_dTypingBaseSize;
        if (!same)
            return FALSE;
    }
    return TRUE;
}

// -- Menus and bars. --

void CTTBlock::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_TTBLOCK))
        return;
    if (m_pDeformation || !m_bUpright)
        menu.DeleteItem(ID_TEXT_VERTICAL);
    if (!m_pDeformation) {
        menu.RemoveSubMenuOf(ID_DEFORMATION_EDIT);
        // Vertical text loses the whole submenu that holds the circle. Text of several lines loses
        // only the circle, spiral and Bezier commands and keeps the other deformations.
        if (m_nAlignment == 4) {
            menu.RemoveSubMenuOf(ID_DEFORMATION_CIRCLE);
        } else if (m_nLastLine != 0) {
            menu.DeleteItem(ID_DEFORMATION_CIRCLE);
            menu.DeleteItem(ID_DEFORMATION_SPIRAL);
            menu.DeleteItem(ID_DEFORMATION_BEZIER);
        }
    } else {
        // Editing is offered only while the later transform still equals a default one and the
        // shape is not a circle. UpdateUI applies the same test and has to be changed together
        // with this one.
        if (m_PostTransform != CTransformator() || m_pDeformation->GetTypeCode() == kTransfoSpesCercle)
            menu.DeleteItem(ID_DEFORMATION_EDIT);
        menu.RemoveSubMenuOf(ID_DEFORMATION_CIRCLE);
    }
    if (m_settings.m_fillKind == kFillSolid) {
        menu.AppendSeparator();
        menu.AppendItem(ID_LIGHTEN_FILL, ObjectMenuText(IDS_LIGHTEN_FILL));
    }
    if (GetTextKind() == 3) {
        menu.DeleteItem(ID_TEXT_WRAP);
        menu.DeleteItem(ID_RESHAPE);
        menu.DeleteItem(ID_UNGROUP);
        menu.RemoveSubMenuOf(ID_CASE_UPPER);
        menu.DeleteItem(ID_TEXT_TO_TAGS);
        menu.DeleteItem(ID_TEXT_TO_MASK);
    }
    if (AppState().IsHtmlMail()) {
        CPage* pPage = GetPage();
        // The hyperlink command is left out only on the document's master page; a block with no
        // page or document still gets it.
        if (!pPage || !pPage->m_pDocument || pPage->m_pDocument->m_pMasterPage != pPage) {
            menu.AppendSeparator();
            menu.AppendItem(ID_HYPERLINK, ObjectMenuText(IDS_HYPERLINK));
        }
    }
    // Deleted commands can leave separators side by side or at an edge, so this runs after the
    // last change to the menu.
    menu.RemoveExtraSeparators();
    TrackObjectMenu(menu, {100, 564, 620, 635, 719, 641, 555}, pWnd, point);
}

// Sends the frame one command list chosen by state, tested in this order: editing, deformed,
// several lines, one line. Editing comes first, so an edited block gets only the character command
// even when it is deformed.
void CTTBlock::UpdateUI(BOOL bShow)
{
    if (HasNoCharacters())
        return;
    CUserServices* pFrame = Frame();
    if (!pFrame)
        return;
    const int bar = -1, wrap = int(ID_TEXT_WRAP), chars = int(ID_TEXT_CHARACTERISTICS),
              ungroup = int(ID_UNGROUP), shape = int(ID_DEFORMATION_PALETTE);
    if (GetEditState()) {
        pFrame->UpdateObjectMenu(bShow, 2, {bar, chars});
    } else if (m_pDeformation) {
        if (!(m_PostTransform != CTransformator()) && m_pDeformation->GetTypeCode() != kTransfoSpesCercle)
            pFrame->UpdateObjectMenu(bShow, 2, {bar, int(ID_DEFORMATION_EDIT), int(ID_DEFORMATION_CANCEL), shape, bar,
                                                wrap, chars, bar, ungroup});
        else
            pFrame->UpdateObjectMenu(bShow, 2, {bar, int(ID_DEFORMATION_CANCEL), shape, bar, wrap, chars, bar, ungroup});
    } else if (m_nLastLine != 0) {
        pFrame->UpdateObjectMenu(bShow, 2, {bar, int(ID_DEFORMATION_SPHERE), int(ID_DEFORMATION_CYLINDER),
                                            int(ID_DEFORMATION_PERSPECTIVE), int(ID_DEFORMATION_FREE), shape, bar,
                                            wrap, bar, ungroup});
    } else {
        pFrame->UpdateObjectMenu(bShow, 2, {bar, int(ID_DEFORMATION_CIRCLE), int(ID_DEFORMATION_SPIRAL),
                                            int(ID_DEFORMATION_BEZIER), int(ID_DEFORMATION_SPHERE),
                                            int(ID_DEFORMATION_CYLINDER), int(ID_DEFORMATION_PERSPECTIVE),
                                            int(ID_DEFORMATION_FREE), shape, bar, wrap, chars, bar, ungroup});
    }
}

void CTTBlock::UpdateStyleBar()
{
    if (CUserServices* pFrame = Frame())
        pFrame->ShowContextBar(ContextBar::GraphicText);
}
