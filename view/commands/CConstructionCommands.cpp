/*
 * Builds new geometry from the objects selected on the page. The handlers read the selection
 * through Members(), shift each outline from its object's own frame into the selection's frame by
 * the member's offset, and pass plain points to the construction functions. Constructions come
 * back as elements that PushElements turns into lines and circles. Shape operations go through
 * RunShapeOperation, which hands over to JoinOutlines when an outline has several parts or the
 * result asks for a join. The selection's own page offset is added only when a new object is
 * placed, and a selection of the wrong count or shape ends the command without a task.
 */
#include "view/commands/CConstructionCommands.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CLine.h"
#include "drawing/CTmpGroup.h"
#include "figures/CFigure.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxReportException.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CMultiTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/Constructions.h"
#include "view/dialogs/CDlgReplication.h"

#include <memory>
#include <numbers>

// ON_COMMAND_RANGE passes the command's ID to its handler and ON_COMMAND does not, so even the
// single ID_BISECTORS is written as a range. An ID inside the second range without a case in
// OnConstruction ends in the default branch and does nothing.
BEGIN_MESSAGE_MAP(CConstructionCommands, CViewCommands)
    ON_COMMAND_RANGE(ID_BISECTORS, ID_BISECTORS, OnConstruction)
    ON_COMMAND_RANGE(ID_ASSOCIATED_CIRCLE, ID_COMMON_TANGENTS, OnConstruction)
    ON_COMMAND(ID_SHAPE_OPERATIONS, OnShapeOperations)
    ON_COMMAND(ID_CUT_OVERLAPPING, OnCutOverlapping)
    ON_COMMAND(ID_CUT_INSIDE, OnCutInside)
END_MESSAGE_MAP()

namespace {

using construction::Element;

// The outline of a shape in its own frame: the points of a line, the flattened outline of anything else (through
// its figure). Empty when it has none.
construction::Outline ConstructionOutlineOf(CDraw* object)
{
    construction::Outline o;
    auto* line = dynamic_cast<CLine*>(object);
    // A CBezier is kept out of this branch because its points would be taken for the corners of a
    // polyline; it goes through the figure below, which flattens the curve.
    if (line && !dynamic_cast<CBezier*>(object)) {
        const auto& pts = line->DrawingPoints();
        // The smaller of the two counts is used, so the copy cannot run past the array, and
        // std::max keeps a negative count from giving a reversed range.
        const int n = std::min(line->GetPointCount(), int(pts.size()));
        o.points.assign(pts.begin(), pts.begin() + std::max(n, 0));
        o.closed = line->IsClosed();
        return o;
    }
    // Owns the temporary figure of a converted object until the points are copied into o. A
    // selected CFigure is used directly and stays out of this pointer, so it is not deleted here.
    std::unique_ptr<CDraw> converted;
    auto* figure = dynamic_cast<CFigure*>(object);
    if (!figure) {
        converted.reset(object->ConvertToFigure());
        figure = dynamic_cast<CFigure*>(converted.get());
    }
    // An object that yields no figure gives an empty outline; OnConstruction then rejects it by
    // its point count.
    if (!figure || figure->GetPartCount() < 1)
        return o;
    // Must come before the outline points and counts are read. Only part 0 is returned, which is
    // why RunShapeOperation first sends objects of several parts to JoinOutlines.
    figure->FlattenOutline();
    const auto& pts = figure->OutlinePoints();
    const int n = std::min(figure->PartOutlineCount(0), int(pts.size()));
    o.points.assign(pts.begin(), pts.begin() + std::max(n, 0));
    o.closed = figure->IsPartClosed(0);
    return o;
}

int OutlinePartsOf(CDraw* object)
{
    // An object that is not complex gives 0. The caller only asks whether the count is above 1, so
    // 0 and 1 both lead to the plain outline route.
    auto* complex = CComplexDraw::AsComplex(object);
    return complex ? complex->GetOutlinePartCount() : 0;
}

// The construction style: the view's first default record, unfilled, in the element's colour and dash.
CSettings ConstructionStyle(CTavixView& view, COLORREF colour, int dash)
{
    // Works on a copy, so the view's default record keeps its own fill, colour and dash.
    CSettings style = view.StyleRecord(0);
    style.m_fillKind = 0;
    style.m_lineColor = colour;
    style.m_dashStyle = dash;
    return style;
}

// The result of the shape operations: filled red when it replaces the objects, hatched when they are kept.
CSettings OperationStyle(CTavixView& view, BOOL bKeep)
{
    CSettings style = view.StyleRecord(0);
    style.m_dashStyle = 0;
    // A COLORREF holds red in its low byte, so 0x0000FF is pure red, here for fill and line alike.
    style.m_fillColor = style.m_lineColor = 0x0000FF;
    style.m_secondOpacity = 0;
    style.m_fillKind = bKeep ? kFillHatch : kFillSolid;
    style.m_fillStyle = bKeep ? 2 : 0;
    return style;
}

// A new object placed at `at` in the page (quietly: the construction goes in as one composite step).
void ConstructionAdd(CTavixDoc* doc, CMultiTask& multi, CDraw* object, POINT at)
{
    // AddAndDo carries the creation out at once, so a caller that fails later has to undo the
    // composite before dropping it.
    multi.AddAndDo(new CCreateObjectTask(doc, object, at.x, at.y, 0, FALSE, CCreateObjectTask::kQuietRefresh));
}

CLine* ConstructionLine(const std::vector<POINT>& points, BOOL bClosed, const CSettings& style)
{
    // A closed line gets its first two points again after the last one, while the count given to
    // Create stays that of the real points: A, B, C becomes A, B, C, A, B with count 3. A closed
    // line therefore needs at least two points.
    std::vector<POINT> pts = points;
    if (bClosed) {
        pts.push_back(points[0]);
        pts.push_back(points[1]);
    }
    auto* line = new CLine;
    line->Create(pts.data(), int(points.size()), 1.0, style, bClosed, TRUE, FALSE);
    return line;
}

// The elements as objects of the page, moved by the selection's offset, in one composite.
void PushElements(CTavixView& view, CTavixDoc* doc, const std::vector<Element>& elements, POINT offset)
{
    if (elements.empty())
        return;
    // The unique_ptr keeps the composite until the task stack takes it, so each early return below
    // also deletes it.
    auto multi = std::make_unique<CMultiTask>(doc);
    try {
        for (const Element& e : elements) {
            const CSettings style = ConstructionStyle(view, e.colour, e.dash);
            if (e.kind == Element::kCircle) {
                auto* circle = new CEllipse;
                // The outline is given by two perpendicular radius vectors and a full turn. With
                // centre (100, 50), radius 30 and offset (10, 20), the circle is placed at (140,
                // 70): the centre's x plus the radius plus the offset.
                circle->BuildOutline(POINT{e.radius, 0}, POINT{0, e.radius}, 1.0, style, 0.0, 2 * std::numbers::pi,
                                     FALSE);
                // A circle's outline starts at its horizontal axis point, which places it.
                ConstructionAdd(doc, *multi, circle,
                                POINT{e.centre.x + e.radius + offset.x, e.centre.y + offset.y});
            } else if (e.points.size() >= 2) {
                // The line is built from unshifted points and positioned by its first one, so the
                // offset enters only through the placement. Elements with fewer than two points
                // are skipped.
                CLine* line = ConstructionLine(e.points, e.kind == Element::kClosedLine, style);
                ConstructionAdd(doc, *multi, line, POINT{e.points[0].x + offset.x, e.points[0].y + offset.y});
            }
        }
    } catch (...) {
        // Some objects may already be on the page when a later one throws; they are taken back
        // before the composite is deleted.
        multi->Undo(doc);
        AfxReportCurrentException();
        return;
    }
    // Reached with a count of 0 when every element was skipped for lack of points; pushing the
    // composite would leave an empty undo step.
    if (multi->GetCount() == 0)
        return;
    doc->m_taskStack.AddTask(multi.release());
    view.InvalidateWindow();
}

POINT ConstructionMoved(POINT p, POINT by) { return POINT{p.x + by.x, p.y + by.y}; }

} // namespace

std::vector<CConstructionCommands::Member> CConstructionCommands::Members() const
{
    std::vector<Member> members;
    CPage* page = m_view.m_pCurrentPage;
    CTmpGroup* group = page ? page->GetSelectionGroup() : nullptr;
    // The offset is read while pos still stands on the child, because GetNextChild moves pos on.
    // Swapping the two would pair an object with its neighbour's offset. Without a page or a group
    // the loop does not start and the list stays empty.
    for (POSITION pos = group ? group->GetFirstChildPosition(nullptr) : nullptr; pos;) {
        const POINT offset = *group->GetOffsetPtrAt(&pos);
        if (CDraw* object = group->GetNextChild(&pos))
            members.push_back(Member{object, offset});
    }
    return members;
}

int CConstructionCommands::AskKeep() { return AfxMessageBox(IDS_KEEP_ORIGINALS, MB_YESNOCANCEL | MB_ICONQUESTION); }

void CConstructionCommands::OnConstruction(UINT nID)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CPage* page = m_view.m_pCurrentPage;
    const std::vector<Member> members = Members();
    if (!doc || !page || members.empty())
        return;
    // Not added to the points here: PushElements applies it once, when the objects are placed.
    const POINT selection = page->m_ptSelectionOffset;
    // The points of a member's outline in the selection's frame.
    const auto pointsOf = [](const Member& m) {
        std::vector<POINT> pts = ConstructionOutlineOf(m.object).points;
        for (POINT& p : pts)
            p = ConstructionMoved(p, m.offset);
        return pts;
    };
    std::vector<Element> elements;
    switch (nID) {
    case ID_PERPENDICULAR_BISECTOR:
    case ID_ASSOCIATED_CIRCLE: {
        // Taking front() relies on the return above for an empty selection. The object must be a
        // segment, that is, an outline of exactly two points.
        const std::vector<POINT> p = pointsOf(members.front());
        if (members.size() != 1 || p.size() != 2)
            return;
        elements = nID == ID_PERPENDICULAR_BISECTOR ? construction::PerpendicularBisector(p[0], p[1])
                                                    : construction::SegmentCircle(p[0], p[1]);
        break;
    }
    case ID_TRIANGLE_ELEMENTS: {
        const std::vector<POINT> p = pointsOf(members.front());
        // Three outline points make a triangle here, whether the line is open or closed.
        if (members.size() != 1 || p.size() != 3)
            return;
        elements = construction::TriangleElements(p.data());
        break;
    }
    case ID_BISECTORS: {
        if (members.size() != 2)
            return;
        const std::vector<POINT> p = pointsOf(members[0]), q = pointsOf(members[1]);
        if (p.size() != 2 || q.size() != 2)
            return;
        elements = construction::AngleBisectors(p[0], p[1], q[0], q[1]);
        break;
    }
    case ID_COMMON_TANGENTS: {
        if (members.size() != 2)
            return;
        POINT c[2];
        double r[2];
        for (int i = 0; i < 2; ++i) {
            CRect rc;
            members[size_t(i)].object->GetRect(&rc);
            // The centre is the middle of the bounding rectangle, moved into the selection's
            // frame. The sum is made in 64 bits so that large coordinates cannot overflow: left
            // 100 and right 301 give 200, the half being dropped.
            c[i] = ConstructionMoved(POINT{LONG((LONGLONG(rc.left) + rc.right) / 2),
                                           LONG((LONGLONG(rc.top) + rc.bottom) / 2)},
                                     members[size_t(i)].offset);
            // Half the width as a double, so a width of 201 keeps its radius of 100.5. The height
            // plays no part.
            r[i] = double(rc.Width()) / 2;
        }
        elements = construction::CommonTangents(c[0], r[0], c[1], r[1]);
        break;
    }
    default: return;
    }
    PushElements(m_view, doc, elements, selection);
}

void CConstructionCommands::OnShapeOperations()
{
    CDlgIntersection dlg;
    if (dlg.DoModal() != IDOK)
        return;
    RunShapeOperation(dlg.m_nOperation, dlg.m_bKeepObjects);
}

void CConstructionCommands::OnCutOverlapping()
{
    const int answer = AskKeep();
    if (answer == IDCANCEL)
        return;
    // Yes keeps the originals; No, the one other answer left here, replaces them.
    RunShapeOperation(construction::kCutOut, answer == IDYES);
}

void CConstructionCommands::OnCutInside()
{
    const int answer = AskKeep();
    if (answer == IDCANCEL)
        return;
    JoinOutlines(answer == IDYES);
}

BOOL CConstructionCommands::JoinOutlines(BOOL bKeep)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CPage* page = m_view.m_pCurrentPage;
    const std::vector<Member> members = Members();
    if (!doc || !page || members.size() != 2)
        return FALSE;
    // Both outlines, with their curves, in the selection's frame: the figure of each, moved by its offset.
    auto figure = std::make_unique<CFigure>();
    // The first member builds the figure and the second is appended to it, in the selection's
    // order.
    bool first = true;
    for (const Member& m : members) {
        // A converted figure lives for one pass of the loop, so its points have to be used before
        // the next member is read.
        std::unique_ptr<CDraw> converted;
        auto* source = dynamic_cast<CFigure*>(m.object);
        if (!source) {
            converted.reset(m.object->ConvertToFigure());
            source = dynamic_cast<CFigure*>(converted.get());
        }
        if (!source)
            return FALSE;
        if (first) {
            // The offset is added to a copy, leaving the selected figure's own points alone. Point
            // kinds and part counts do not depend on position and are passed on as they are, which
            // keeps the curves.
            std::vector<POINT> pts(source->CurrentPoints().begin(), source->CurrentPoints().end());
            for (POINT& p : pts)
                p = ConstructionMoved(p, m.offset);
            std::vector<int> counts;
            for (int i = 0; i < source->GetPartCount(); ++i)
                counts.push_back(source->PartPointCount(i));
            figure->BuildFromOutline(pts.data(), source->PointKinds().data(), counts.data(), int(pts.size()),
                                     int(counts.size()), OperationStyle(m_view, bKeep), 0.0, 0.0, 1.0, 4, -1,
                                     POINT{0, 0}, 1.0, 0, 0, 0);
            first = false;
        } else if (!figure->AppendFigure(*source, m.offset.x, m.offset.y)) {
            return FALSE;
        }
    }
    // A figure of fewer than two parts has nothing joined in it, so no task is made.
    if (figure->GetPartCount() < 2)
        return FALSE;
    figure->EndReshape();
    try {
        if (bKeep) {
            auto multi = std::make_unique<CMultiTask>(doc);
            ConstructionAdd(doc, *multi, figure.release(), page->m_ptSelectionOffset);
            doc->m_taskStack.AddTask(multi.release());
        } else {
            doc->m_taskStack.AddTask(new CReplaceObjectTask(doc, members.front().object, figure.release(), 5));
        }
    } catch (...) {
        AfxReportCurrentException();
        return FALSE;
    }
    m_view.InvalidateWindow();
    return TRUE;
}

BOOL CConstructionCommands::RunShapeOperation(int operation, BOOL bKeep)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CPage* page = m_view.m_pCurrentPage;
    const std::vector<Member> members = Members();
    if (!doc || !page || members.size() != 2)
        return FALSE;
    // Objects of several outline parts (a figure with holes, a group) are joined instead.
    if (OutlinePartsOf(members[0].object) > 1 || OutlinePartsOf(members[1].object) > 1)
        return JoinOutlines(bKeep);
    construction::Outline outline[2];
    for (int i = 0; i < 2; ++i) {
        // Both outlines must be in one frame before they are compared: point (5, 5) of a member
        // with offset (100, 0) becomes (105, 5).
        outline[i] = ConstructionOutlineOf(members[size_t(i)].object);
        for (POINT& p : outline[i].points)
            p = ConstructionMoved(p, members[size_t(i)].offset);
    }
    const construction::OperationResult result = construction::ShapeOperation(outline[0], outline[1], operation);
    if (result.join)
        return JoinOutlines(bKeep);
    // With no resulting outline the originals stay, even when they were not to be kept.
    if (result.outlines.empty())
        return FALSE;
    const POINT selection = page->m_ptSelectionOffset;
    const CSettings style = OperationStyle(m_view, bKeep);
    // Declared outside the try block so that the catch can still reach the composite and undo it.
    std::unique_ptr<CMultiTask> pieces;
    try {
        if (operation == construction::kUnion) {
            // The figure's frame is the selection's, as for the join.
            std::vector<POINT> pts(result.outlines.front());
            // The first point is repeated to close the outline: four corners give five points,
            // five kinds of 1 and one part of count 5.
            pts.push_back(pts.front());
            auto figure = std::make_unique<CFigure>();
            const std::vector<int> kinds(pts.size(), 1);
            const int count = int(pts.size());
            figure->BuildFromOutline(pts.data(), kinds.data(), &count, count, 1, style, 0.0, 0.0, 1.0, 4, -1,
                                     POINT{0, 0}, 1.0, 0, 0, 0);
            figure->EndReshape();
            if (bKeep) {
                auto multi = std::make_unique<CMultiTask>(doc);
                ConstructionAdd(doc, *multi, figure.release(), selection);
                doc->m_taskStack.AddTask(multi.release());
            } else {
                doc->m_taskStack.AddTask(new CReplaceObjectTask(doc, members.front().object, figure.release(), 5));
            }
        } else {
            pieces = std::make_unique<CMultiTask>(doc);
            for (const std::vector<POINT>& piece : result.outlines)
                ConstructionAdd(doc, *pieces, ConstructionLine(piece, TRUE, style),
                                ConstructionMoved(piece.front(), selection));
            if (!bKeep)
                pieces->AddAndDo(new CDeleteObjectTask(doc, FALSE));
            // release() leaves pieces null, as it is throughout a union, so the catch undoes only
            // a composite that was not yet handed over.
            doc->m_taskStack.AddTask(pieces.release());
        }
    } catch (...) {
        // What the composite already did goes back before it is dropped.
        if (pieces)
            pieces->Undo(doc);
        AfxReportCurrentException();
        return FALSE;
    }
    m_view.InvalidateWindow();
    return TRUE;
}
