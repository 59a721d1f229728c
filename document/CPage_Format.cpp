// CPage: format changes (size, orientation, half turn), label layouts and
// catalogue paper layouts. Everything placed in page coordinates (objects,
// guide lines, edit zones, label layout, background) follows the format.
#include "document/CPage.h"

#include "data/CGridItemArray.h"
#include "data/CPaperInfo.h"
#include "document/CAppState.h"
#include "document/CGuideLine.h"
#include "document/CPaperSizeTable.h"
#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "pictures/CBackBmp.h"
#include "text/CTextRect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A paper guide position: up to 1000 millimetres, above tenths of one.
int PaperGuideToDoc(int position)
{
    // The limit itself still counts as millimetres: 1000 is 1000 mm, while 1001 is 100.1 mm.
    return position <= 1000 ? DeviceToDoc(position, 0.01) : DeviceToDoc(position, 0.1);
}

// The way back from the millimetre scale of PaperGuideToDoc; the result is whole millimetres.
int DocToMm(int length) { return DocToDevice(length, 0.01); }

// Takes every guide out of both lists, the horizontal ones first, each
// list in its order; the caller puts them back.
std::vector<CGuideLine*> TakeGuides(CObList& horizontal, CObList& vertical)
{
    // Both lists are emptied before anything is put back. A guide added again during a walk could
    // be met twice, and a turned one belongs in the other list. Until the caller adds them back,
    // this vector is the only thing holding the guides.
    std::vector<CGuideLine*> guides;
    for (CObList* list : {&horizontal, &vertical})
        while (!list->IsEmpty())
            guides.push_back(static_cast<CGuideLine*>(list->RemoveHead()));
    return guides;
}

// Takes every guide or zone out of a list and hands it to fn, then puts
// them back at the tail in their old order.
template <class T, class Fn>
void Requeue(CObList& list, Fn fn)
{
    // Emptying the list first means that an item added back at the tail is not handed to fn a
    // second time.
    std::vector<T*> items;
    while (!list.IsEmpty())
        items.push_back(static_cast<T*>(list.RemoveHead()));
    for (T* p : items) {
        fn(p);
        list.AddTail(p);
    }
}

// The size code of an internal name: the three digits before "!@" scaled.
CString ScaleSizeCode(const CString& name, double factor)
{
    const int mark = name.Find("!@");
    // Covers both a missing mark, where Find gives -1, and a mark with fewer than three characters
    // before it. The name then stays as it is.
    if (mark < 3)
        return name;
    const CString digits = name.Mid(mark - 3, 3);
    char* end = nullptr;
    const long n = std::strtol(digits, &end, 10);
    // All three characters must have been read as a number, or the name is returned unchanged.
    if (end != static_cast<const char*>(digits) + 3)
        return name;
    char code[16];
    // Padded with zeros to keep three digits: 012 scaled by 1.5 becomes 018.
    std::snprintf(code, sizeof code, "%03d", TruncLength(n * factor));
    return name.Left(mark - 3) + code + name.Mid(mark);
}

} // namespace

// --- Format ----------------------------------------------------------------------

void CPage::SetPageFormat(const PageSetup& s, int flags, int bRotateMargins)
{
    // Half turn: guides and zones mirror about the sheet's centre.
    if ((s.halfTurn != 0) != (m_bHalfTurn != 0)) {
        // A position p mirrors to mx - p. With the sheet's corner at 75 and a width of 100, mx is
        // 250, so a guide at 85, 10 from the left edge, goes to 165, 10 from the right edge at
        // 175. This uses the old size and origin, so it must come before they change below.
        const int mx = m_pageSize.cx + 2 * m_ptPosition.x;
        const int my = m_pageSize.cy + 2 * m_ptPosition.y;
        const std::vector<CGuideLine*> guides = TakeGuides(m_horzGuides, m_vertGuides);
        for (CGuideLine* g : guides) {
            g->m_nPosition = (g->m_nOrientation == 0 ? my : mx) - g->m_nPosition;
            AddGuideLine(g);
        }
        Requeue<CPrefEdZone>(m_editZones, [&](CPrefEdZone* z) {
            // A zone is placed by its top left corner, and its far edge becomes the near one, so
            // its size is subtracted as well. In the same numbers, a zone at 85 that is 20 wide
            // moves to 145.
            z->Set(mx - z->m_position.x - z->m_size.cx, my - z->m_position.y - z->m_size.cy,
                   z->m_size.cx, z->m_size.cy);
        });
    }

    // Size: the custom entry takes the given measures, lying as the
    // orientation says; a table entry its own, the printer's entry its own
    // orientation too.
    const CPaperSizeTable& sizes = AppState().GetPaperSizes();
    int portrait = s.portrait;
    const CSize oldSize = m_pageSize;
    CSize size;
    if (s.paperIndex == sizes.GetCount() - 1) {
        const bool tall = s.size.cy > s.size.cx;
        // Given measures are swapped only if they lie the other way: 300 by 200 with portrait 1
        // becomes 200 by 300.
        size = (portrait == 1) == tall ? s.size : CSize(s.size.cy, s.size.cx);
    } else {
        // The printer's entry is the last but one. Its orientation replaces the one asked for, and
        // everything below works with the local portrait value.
        if (s.paperIndex == sizes.GetCount() - 2) {
            m_nCurrentPart = 0;
            portrait = sizes.IsPrinterPortrait() ? 1 : 0;
        }
        const CSize entry = sizes.GetAt(s.paperIndex);
        size = portrait ? entry : CSize(entry.cy, entry.cx);
    }
    m_pageSize = size;

    // Origin: everything placed on the sheet follows its corner.
    const CPoint oldOrigin = m_ptPosition;
    // The corner lies three quarters of the sheet's size in, and the work area below is two and a
    // half times the sheet. For a width of 1000 that makes 750 before the sheet, 1000 for it and
    // 750 after, so the sheet is centred.
    m_ptPosition = CPoint(TruncLength(size.cx * 0.75), TruncLength(size.cy * 0.75));
    const CSize delta = m_ptPosition - oldOrigin;
    // Flag 1 leaves the objects where they are. Guides and zones follow the corner regardless.
    if (!(flags & 1))
        MoveChildOffsets(delta);
    for (POSITION pos = GetFirstHorzGuidePosition(); pos;)
        GetNextHorzGuide(pos)->m_nPosition += delta.cy;
    for (POSITION pos = GetFirstVertGuidePosition(); pos;)
        GetNextVertGuide(pos)->m_nPosition += delta.cx;
    for (POSITION pos = GetFirstEditZonePosition(); pos;)
        GetNextEditZone(pos)->m_position += delta;

    // Quarter turn of guides, zones and (unless flags bit 1) the layout.
    const bool turned = (portrait != 0) != (m_bPortrait != 0);
    // m_bPortrait still holds the old orientation here and in the margin code below. It may only
    // be set after both.
    if (turned) {
        const bool toLandscape = m_bPortrait != 0;
        const CPoint o = m_ptPosition;
        const int w = size.cx, h = size.cy;
        const std::vector<CGuideLine*> guides = TakeGuides(m_horzGuides, m_vertGuides);
        for (CGuideLine* g : guides) {
            const bool horizontal = g->m_nOrientation == 0;
            // Distances are taken from the new corner, since the guides have already been moved
            // there. Turning to landscape brings the top edge to the left, and turning back
            // reverses this. On a sheet 200 wide, a vertical guide 30 from the left becomes a
            // horizontal one 170 from the top.
            const int d = g->m_nPosition - (horizontal ? o.y : o.x);
            if (toLandscape)
                g->m_nPosition = horizontal ? o.x + d : o.y + h - d;
            else
                g->m_nPosition = horizontal ? o.x + w - d : o.y + d;
            g->m_nOrientation = horizontal ? 1 : 0;
            AddGuideLine(g);
        }
        Requeue<CPrefEdZone>(m_editZones, [&](CPrefEdZone* z) {
            const int dx = z->m_position.x - o.x, dy = z->m_position.y - o.y;
            const CSize turnedSize(z->m_size.cy, z->m_size.cx);
            // The same turn for a rectangle. On a sheet 200 wide and 300 high, a zone of 20 by 10
            // at 30, 40 goes to 40, 150 and measures 10 by 20. The other branch brings it back to
            // 30, 40.
            if (toLandscape)
                z->Set(o.x + dy, o.y + h - dx - z->m_size.cx, turnedSize.cx, turnedSize.cy);
            else
                z->Set(o.x + w - dy - z->m_size.cy, o.y + dx, turnedSize.cx, turnedSize.cy);
        });
        // The label layout turns by swapping its two axes, rows and columns included, and by
        // changing the sign of option B. Flag 2 keeps the layout as it was.
        if (!(flags & 2))
            m_grid.SetValues(CPoint(m_grid.m_step.y, m_grid.m_step.x),
                             CSize(m_grid.m_size.cy, m_grid.m_size.cx),
                             CPoint(m_grid.m_origin.y, m_grid.m_origin.x), m_grid.m_nOptionA,
                             -m_grid.m_nOptionB, m_grid.m_nRows, m_grid.m_nColumns);
    }
    (void)oldSize;

    m_workSize = CSize(TruncLength(size.cx * 2.5), TruncLength(size.cy * 2.5));
    // The margins follow the same turn as the guides: going to landscape the top margin becomes
    // the left one, and going back it becomes the right one.
    if (bRotateMargins && turned) {
        if (m_bPortrait) { // to landscape
            m_nLeftMargin = s.top;
            m_nRightMargin = s.bottom;
            m_nBottomMargin = s.left;
            m_nTopMargin = s.right;
        } else {
            m_nLeftMargin = s.bottom;
            m_nRightMargin = s.top;
            m_nBottomMargin = s.right;
            m_nTopMargin = s.left;
        }
    } else {
        m_nTopMargin = s.top;
        m_nBottomMargin = s.bottom;
        m_nLeftMargin = s.left;
        m_nRightMargin = s.right;
    }
    m_nPaperIndex = s.paperIndex;
    m_bPortrait = portrait;
    m_bHalfTurn = s.halfTurn;
    // Comes last because the refit reads the page size, label size, orientation and half turn set
    // above.
    RefitBackground(true);
}

// Moves both offsets of each child, the current and the untransformed one, by the same amount so
// that they keep agreeing. The selection group is then told to bring its own offsets up to date.
void CPage::MoveChildOffsets(CSize delta)
{
    if (delta == CSize(0, 0))
        return;
    POSITION pos = nullptr;
    GetFirstOffsetPosition(&pos);
    while (pos) {
        POINT* p = GetNextOffsetPtr(&pos);
        p->x += delta.cx;
        p->y += delta.cy;
    }
    GetFirstUntransformedOffsetPosition(&pos);
    while (pos) {
        POINT* p = GetNextUntransformedOffsetPtr(&pos);
        p->x += delta.cx;
        p->y += delta.cy;
    }
    m_selectionGroup.UpdateOffsets();
}

void CPage::RefitBackground(bool bAlways)
{
    // Unless bAlways is set, only a background fitted to the label is touched, since a change of
    // labels does not concern one fitted to the page.
    if (!m_pBackground || (!bAlways && !m_pBackground->m_bFitToLabel))
        return;
    const CSize target = m_pBackground->m_bFitToLabel ? m_grid.m_size : m_pageSize;
    // The orientation goes in as bits, 1 for portrait and 2 for a half turn, so a half-turned
    // portrait page passes 3.
    m_pBackground->FitToPage(target.cx, target.cy, (m_bHalfTurn ? 2 : 0) | (m_bPortrait ? 1 : 0));
}

void CPage::RotateFormat(int angle)
{
    // A half turn is 180 only: -180 is no turn.
    const int turn = std::abs(angle);
    if ((turn != 90 && turn != 270 && angle != 180))
        return;
    PageSetup setup = GetPageSetup();
    if (turn == 180) {
        setup.halfTurn = !setup.halfTurn;
    } else {
        // A quarter turn one way or the other: the half-turn flag says which
        // way the sheet now lies.
        if ((turn == 90) == (m_bPortrait != 0))
            setup.halfTurn = !setup.halfTurn;
        setup.portrait = !setup.portrait;
    }
    // The margins turn with the sheet. The label layout turns only for a positive angle; a
    // negative one passes flag 2, which keeps it.
    SetPageFormat(setup, angle > 0 ? 0 : 2, 1);
}

// --- Label layouts ------------------------------------------------------------------

void CPage::MoveChildrenToGrid(CPoint oldOrigin, CSize oldLabel, CPoint newOrigin, CSize newLabel,
                               CPoint oldPageOrigin, CPoint newPageOrigin, bool byRect)
{
    // A label without width or height gives a ratio of 1, which avoids a division by zero and
    // leaves that direction unscaled.
    const double sx = oldLabel.cx ? double(newLabel.cx) / oldLabel.cx : 1.0;
    const double sy = oldLabel.cy ? double(newLabel.cy) / oldLabel.cy : 1.0;
    std::vector<CDraw*> children;
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos)
        children.push_back(GetNextChild(&pos));
    for (CDraw* child : children) {
        POINT offset;
        GetDirectChildOffset(&offset, child);
        CPoint corner;
        // With byRect the top left corner of the object's rectangle is what moves to the scaled
        // place. Otherwise it is the object's offset point, and corner stays 0.
        if (byRect) {
            CRect rc;
            child->GetRect(&rc);
            corner = rc.TopLeft();
        }
        const int ax = offset.x + corner.x - oldOrigin.x - oldPageOrigin.x;
        const int ay = offset.y + corner.y - oldOrigin.y - oldPageOrigin.y;
        // The distance from the old label origin is scaled and then laid off from the new one.
        // With page origins of 750, a label origin going from 100 to 50 and a ratio of 1.5, an
        // offset of 1050 is 200 from the origin, becomes 300 and ends at 1100.
        SetChildOffset(child, TruncLength(ax * sx) + newOrigin.x + newPageOrigin.x - corner.x,
                       TruncLength(ay * sy) + newOrigin.y + newPageOrigin.y - corner.y);
        // Clones are moved but get no scaling of their own here. With both ratios 1 there is
        // nothing to scale, and the current selection is left alone.
        if ((sx == 1.0 && sy == 1.0) || child->IsClone())
            continue;
        CTextRect* frame = AsTextFrame(child);
        if (!frame)
            child->ScaleLineWidth(std::min(sx, sy));
        // The group must hold this child alone, since Transform works on the whole group. Any
        // earlier selection is lost.
        m_selectionGroup.EmptyLists();
        SelectObject(child, FALSE);
        m_selectionGroup.Transform(COperation(6, sx, 0, 0, sy), FALSE, TRUE, TRUE);
        // Text grows with the label's height only. The size code in the internal name is scaled
        // along with the fonts, and the frame is fitted last, when the text has its final size.
        if (frame && !frame->IsFixedSize() && sy != 1.0) {
            if (CNewBlock* block = frame->GetBlock()) {
                for (int i = block->GetParagraphCount() - 1; i >= 0; --i)
                    block->ScaleParagraphFont(i, sy);
                block->UpdateCaret();
            }
            frame->SetInternalName(ScaleSizeCode(frame->GetInternalName(), sy));
            frame->FitFrameToText(0, FALSE);
        }
        // Selected only for the scaling: a member flag left behind would
        // keep the screen from drawing the object.
        Deselect(0, 0, TRUE);
        m_selectionGroup.EmptyLists();
    }
}

// Sets the label layout. Flag 1 carries the objects over from the old labels to the new ones, and
// flag 2 says the values already lie as the page does. A gridId of -1, or one not in the list, is
// also taken as given.
void CPage::ApplyGrid(int stepX, int stepY, int width, int height, int originX, int originY,
                      int optionA, int optionB, int columns, int rows, int gridId, int flags)
{
    const CGridItemArray* pGrids = AppState().GetGridItems();
    if (!(flags & 2) && gridId != -1 && pGrids && pGrids->FindById(gridId)) {
        // A grid laid out for the other orientation than the page's.
        const CSize sheet = pGrids->GetPageSize(gridId);
        if ((m_bPortrait != 0) == (sheet.cx > sheet.cy)) {
            std::swap(stepX, stepY);
            std::swap(width, height);
            std::swap(originX, originY);
            optionB = -optionB;
        }
    }
    // Must come before SetValues, because the old label origin and size are still read from
    // m_grid.
    if (flags & 1)
        MoveChildrenToGrid(m_grid.m_origin, m_grid.m_size, CPoint(originX, originY), CSize(width, height),
                           m_ptPosition, m_ptPosition, false);
    m_grid.SetValues(CPoint(stepX, stepY), CSize(width, height), CPoint(originX, originY),
                     optionA, optionB, columns, rows);
    m_nGridId = gridId;
    // After the new label size is stored, as a background fitted to the label takes its size from
    // there.
    RefitBackground(false);
}

// --- Catalogue papers ----------------------------------------------------------------

void CPage::ApplyPaperLayout(const CPaperInfo& paper, int halfTurn, int bRegrid)
{
    const CSize size(DeviceToDoc(paper.m_nWidth, 0.01), DeviceToDoc(paper.m_nHeight, 0.01));
    m_bHalfTurn = halfTurn;

    // The first standard size within 0.01 mm, upright or lying.
    const CPaperSizeTable& sizes = AppState().GetPaperSizes();
    const int oldPortrait = m_bPortrait;
    bool matched = false;
    // Stops short of the last entry, the custom one, which is the fallback when nothing matches.
    // Upright is tried first, so a nearly square sheet counts as portrait.
    for (int i = 0; i < sizes.GetCount() - 1 && !matched; ++i) {
        const CSize t = sizes.GetAt(i);
        if (std::abs(size.cx - t.cx) < 1000 && std::abs(size.cy - t.cy) < 1000) {
            m_nPaperIndex = i;
            m_bPortrait = 1;
            matched = true;
        } else if (std::abs(size.cx - t.cy) < 1000 && std::abs(size.cy - t.cx) < 1000) {
            m_nPaperIndex = i;
            m_bPortrait = 0;
            matched = true;
        }
    }
    if (!matched)
        m_nPaperIndex = sizes.GetCount() - 1;

    const CPoint oldOrigin = m_ptPosition;
    m_pageSize = size;
    // Dividing by four thirds gives the same three quarters of the sheet as in SetPageFormat. The
    // old corner was saved above, since the objects are moved relative to it.
    m_ptPosition = CPoint(DivideRound(size.cx, 1.3333333333333333), DivideRound(size.cy, 1.3333333333333333));

    // The old guides and zones go for good: the paper brings its own, which are added below once
    // the new corner is known.
    while (!m_horzGuides.IsEmpty())
        delete m_horzGuides.RemoveHead();
    while (!m_vertGuides.IsEmpty())
        delete m_vertGuides.RemoveHead();
    DeleteAllEditZones();

    // The objects follow the sheet's corner: scaled into the new labels with
    // a regrid, else moved by the corner's move.
    const CGridItemArray* pGrids = AppState().GetGridItems();
    if (bRegrid && paper.m_nGridId != m_nGridId && GetChildCount() > 0 && pGrids && pGrids->FindById(paper.m_nGridId)) {
        CPoint origin = pGrids->GetOrigin(paper.m_nGridId);
        CSize label = pGrids->GetItemSize(paper.m_nGridId);
        const int newOptionB = pGrids->GetOptionB(paper.m_nGridId);
        // The new label is turned if the grid has no option B and the sheet's orientation changed,
        // or if both grids have one and they differ. Values 1 and -1 turn it; 1 and 1 do not.
        const bool turn = (newOptionB == 0 && m_bPortrait != oldPortrait) ||
                          (m_grid.m_nOptionB != 0 && newOptionB != 0 && m_grid.m_nOptionB != newOptionB);
        if (turn) {
            origin = CPoint(origin.y, origin.x);
            label = CSize(label.cy, label.cx);
        }
        MoveChildrenToGrid(m_grid.m_origin, m_grid.m_size, origin, label, oldOrigin, m_ptPosition, true);
    } else {
        MoveChildOffsets(m_ptPosition - oldOrigin);
    }

    if (pGrids) {
        int columns = 0, rows = 0;
        pGrids->GetCounts(paper.m_nGridId, columns, rows);
        const CPoint origin = pGrids->GetOrigin(paper.m_nGridId);
        const CSize label = pGrids->GetItemSize(paper.m_nGridId);
        const CPoint step = pGrids->GetStep(paper.m_nGridId);
        // Without flag 1, because the objects were already placed above and would otherwise be
        // moved twice.
        ApplyGrid(step.x, step.y, label.cx, label.cy, origin.x, origin.y, pGrids->GetOptionA(paper.m_nGridId),
                  pGrids->GetOptionB(paper.m_nGridId), columns, rows, paper.m_nGridId, 0);
        m_grid.LoadFromGrid(*pGrids, paper.m_nGridId);
    }
    m_nGridId = paper.m_nGridId;
    m_workSize = CSize(TruncLength(size.cx * 2.5), TruncLength(size.cy * 2.5));

    const CPoint o = m_ptPosition;
    for (const CGLRecord& g : paper.m_guides) {
        // Sums in 64 bits: a paper description read from a damaged file may
        // hold any number.
        const double d = PaperGuideToDoc(g.position);
        // Horizontal guides count from the sheet's bottom edge, vertical ones from its left. On a
        // sheet 297 mm high, position 100 lies 197 mm below the top.
        AddGuideLine(g.kind == 0 ? new CGuideLine(0, TruncLength(double(o.y) + size.cy - d))
                                 : new CGuideLine(1, TruncLength(double(o.x) + d)));
    }
    for (const CZEPRecord& z : paper.m_zones) {
        auto* zone = new CPrefEdZone;
        const int h = DeviceToDoc(z.height, 0.01);
        // yFromBottom belongs to the zone's lower edge, so the height is subtracted as well to
        // find the top. On a sheet 297 mm high, a zone 50 mm high and 20 mm from the bottom starts
        // 227 mm below the top.
        zone->Set(TruncLength(double(o.x) + DeviceToDoc(z.x, 0.01)),
                  TruncLength(double(o.y) + size.cy - DeviceToDoc(z.yFromBottom, 0.01) - h),
                  DeviceToDoc(z.width, 0.01), h);
        AddEditZone(zone);
    }
    DrawEditZones(nullptr, 1.0, 0, 0);

    // An empty picture name, or one that begins with an underscore, means no background. Emptiness
    // is tested first so that the first character is only read when there is one.
    if (!paper.m_strPicture.IsEmpty() && paper.m_strPicture[0] != '_') {
        FindPaperPicture(paper.m_strPicture, paper.m_strPrefix, paper.m_strReference,
                         paper.m_strFormattedReference);
    } else {
        m_bShowBackground = m_bHasBackground = 0;
        delete m_pBackground;
        m_pBackground = nullptr;
    }
    m_nPaperKind = paper.m_nKind + (paper.m_nTwoSided ? 2 : 0);
    m_strPaperRef = paper.m_strReference;
    m_strPaperName = paper.m_strFormattedReference;
    m_strPaperPicture = paper.m_strPicture;
    m_strPaperRange = paper.m_strPrefix;
    m_nTopMargin = m_nBottomMargin = m_nLeftMargin = m_nRightMargin = 1000000;
}

void CPage::GetPaperInfo(CPaperInfo& info) const
{
    // The caller's lists are set aside while the summary fills the other fields, then put back.
    // The page's guides and zones are added after whatever they already held.
    CZEPList zones = std::move(info.m_zones);
    CGLList guides = std::move(info.m_guides);
    GetPaperSummary(info);
    info.m_zones = std::move(zones);
    info.m_guides = std::move(guides);
    const CPoint o = m_ptPosition;
    const int h = m_pageSize.cy;
    // The reverse of ApplyPaperLayout: heights are measured from the bottom edge again. The zone
    // 227 mm below the top and 50 mm high gives back 297 - 227 - 50 = 20.
    for (POSITION pos = GetFirstHorzGuidePosition(); pos;)
        info.m_guides.push_back({0, DocToMm(o.y + h - GetNextHorzGuide(pos)->m_nPosition)});
    for (POSITION pos = GetFirstVertGuidePosition(); pos;)
        info.m_guides.push_back({1, DocToMm(GetNextVertGuide(pos)->m_nPosition - o.x)});
    for (POSITION pos = GetFirstEditZonePosition(); pos;) {
        const CPrefEdZone* z = GetNextEditZone(pos);
        info.m_zones.push_back({DocToMm(z->m_position.x - o.x), DocToMm(o.y + h - z->m_position.y - z->m_size.cy),
                                DocToMm(z->m_size.cx), DocToMm(z->m_size.cy)});
    }
}

// Stores the fields as they are: unlike SetPageFormat it moves or turns no objects, guides or
// zones, so the caller must supply values that already fit together.
void CPage::SetFormatFields(const PageFormatFields& f)
{
    m_nPaperIndex = f.setup.paperIndex;
    m_bPortrait = f.setup.portrait;
    m_bHalfTurn = f.setup.halfTurn;
    m_nTopMargin = f.setup.top;
    m_nBottomMargin = f.setup.bottom;
    m_nLeftMargin = f.setup.left;
    m_nRightMargin = f.setup.right;
    m_pageSize = f.setup.size;
    m_workSize = f.workSize;
    m_ptPosition = f.origin;
    SetName(f.name);
    m_bShowBackground = f.showBackground;
    if (f.pBackground) {
        // The page takes over the given background and deletes the one it had, unless both are the
        // same object, which would otherwise be deleted and then kept.
        if (f.pBackground != m_pBackground)
            delete m_pBackground;
        m_pBackground = f.pBackground;
        m_bHasBackground = 1;
    } else {
        m_bHasBackground = 0;
    }
    m_strPaperRef = f.paperRef;
    m_strPaperName = f.paperName;
    m_strPaperPicture = f.paperPicture;
    m_strPaperRange = f.paperPrefix;
    m_ptLastMember = CPoint();
    m_ptSelectionOffset = CPoint();
}
