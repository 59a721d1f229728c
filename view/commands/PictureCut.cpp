/*
 * Scales a picture to a run of grid cells and replaces it by cropped copies, one a cell.
 * PlanPictureCut is pure arithmetic on rectangles. CutPictureOverGrid calls it first to refuse an
 * impossible cut and to get the scale, runs the scaling task, then plans again with the rectangle
 * the picture really has, because the windows must lie in that one. Each window becomes a clone,
 * cropped and placed at the next cell; the original goes last, since the pieces are cloned from
 * it.
 */
#include "view/commands/PictureCut.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "pictures/CTvxBmp.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CMultiTask.h"
#include "undo/CPageListTasks.h"
#include "undo/CTransformObjectTask.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScaleKind = 6;

int IntPart(double v) { return int(v); }

} // namespace

PictureCutPlan PlanPictureCut(const CRect& rect, CSize cell, CPoint step, bool bAcross, const PictureCutChoice& choice,
                              const CRect* pScaled)
{
    PictureCutPlan plan;
    const int n = std::max(1, choice.pieces);
    const double w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0 || cell.cx <= 0 || cell.cy <= 0)
        return plan;
    const double q = w / h;
    const double targetW = bAcross ? double(n) * cell.cx : cell.cx;
    const double targetH = bAcross ? cell.cy : double(n) * cell.cy;
    const double Q = targetW / targetH;
    double winW = targetW, winH = targetH;
    if (choice.mode == PictureCutChoice::kCover) {
        // Cover takes the larger of the two scales, so one axis fits exactly and the other
        // overflows. A 300 x 200 picture over three 200 x 100 cells across has Q = 6 and q = 1.5:
        // scale 2 gives 600 x 400 for a strip of 600 x 100.
        plan.scale = Q >= q ? targetW / w : targetH / h;
    } else if (Q < q) {
        plan.scale = targetW / w;
        winH = IntPart(winW / q + 0.5);
    } else {
        // Fit takes the smaller scale: the same picture gets 0.5 and becomes 150 x 100.
        plan.scale = targetH / h;
        winW = IntPart(q * winH + 0.5);
    }
    // The rectangle scaled about its centre, as the scaling task leaves it.
    const CPoint c = rect.CenterPoint();
    const double sw = w * plan.scale, sh = h * plan.scale;
    plan.scaled = CRect(int(std::lround(c.x - sw / 2)), int(std::lround(c.y - sh / 2)), 0, 0);
    plan.scaled.right = plan.scaled.left + int(std::lround(sw));
    plan.scaled.bottom = plan.scaled.top + int(std::lround(sh));
    if (pScaled)
        plan.scaled = *pScaled;
    if (bAcross)
        winW = cell.cx;
    else
        winH = cell.cy;
    const int l = plan.scaled.left, t = plan.scaled.top, r = plan.scaled.right, b = plan.scaled.bottom;
    const int sW = plan.scaled.Width(), sH = plan.scaled.Height();
    if (choice.mode == PictureCutChoice::kFit) {
        // Centring applies only at right angles to the run, when the picture does not fill the
        // cells that way: 800 x 100 over the same cells becomes 600 x 75, and a step.y of 100
        // gives a shift of 12.
        if (bAcross && Q < q)
            plan.centringShift = (t - b + step.y) / 2;
        else if (!bAcross && Q > q)
            plan.centringShift = (l - r + step.x) / 2;
    }
    for (int i = 0; i < n; ++i) {
        CRect win;
        if (choice.mode == PictureCutChoice::kCover) {
            // A fraction of 0.5 starts the windows of the 600 x 400 picture 200 below its top.
            const int dx = choice.overflowHorizontal ? IntPart(sW * choice.fraction) : 0;
            const int dy = choice.overflowHorizontal ? 0 : IntPart(sH * choice.fraction);
            win.left = l + dx + (bAcross ? i * cell.cx : 0);
            win.top = t + dy + (bAcross ? 0 : i * cell.cy);
            win.right = std::min(win.left + int(winW), r);
            win.bottom = std::min(win.top + int(winH), b);
        } else if (bAcross) {
            win.left = l + i * cell.cx;
            // The 150-wide picture stops here at its second piece, which would start at 200, so
            // there can be fewer windows than pieces.
            if (win.left > r)
                break;
            win = CRect(win.left, t, std::min(win.left + cell.cx, r), b);
        } else {
            win.top = t + i * cell.cy;
            if (win.top > b)
                break;
            win = CRect(l, win.top, r, std::min(win.top + cell.cy, b));
        }
        plan.windows.push_back(win);
    }
    return plan;
}

CMultiTask* CutPictureOverGrid(CTavixDoc* pDoc, CTvxBmp* pPicture, const PictureCutChoice& choice,
                               CPageTabsLink* pTabs)
{
    CPage* first = pDoc ? pDoc->m_pCurrentPage : nullptr;
    if (!first || !pPicture)
        return nullptr;
    CPoint step, origin;
    CSize cell;
    int optionA = 0, optionB = 0, gridColumns = 0, gridRows = 0, gridId = 0;
    first->GetGridSettings(step, cell, origin, optionA, optionB, gridColumns, gridRows, gridId);
    int columns = 0, rows = 0;
    const int perPage = first->GetPartCount(columns, rows);
    if (cell.cx <= 0 || cell.cy <= 0 || columns <= 0 || rows <= 0)
        return nullptr;
    const bool across = columns > rows;
    CRect rect;
    pPicture->GetRect(&rect);
    if (PlanPictureCut(rect, cell, step, across, choice).windows.empty())
        return nullptr;
    const double factor = PlanPictureCut(rect, cell, step, across, choice).scale;

    // The refusals all come before this point, so a null result leaves the document as it was.
    auto* multi = new CMultiTask(pDoc);
    TransformRequest scale;
    scale.kind = kScaleKind;
    scale.value1 = scale.value2 = factor;
    // The scale is about the selection's frame: its centre in page terms.
    CRect frame;
    first->GetSelectionGroup()->GetRect(&frame);
    frame.OffsetRect(first->m_ptSelectionOffset);
    scale.centreX = frame.CenterPoint().x;
    scale.centreY = frame.CenterPoint().y;
    multi->AddAndDo(new CTransformObjectTask(pDoc, scale));
    CRect scaled;
    pPicture->GetRect(&scaled);
    const PictureCutPlan plan = PlanPictureCut(rect, cell, step, across, choice, &scaled);
    const int firstIndex = pDoc->GetCurrentPageIndex();
    int k = 0;
    for (const CRect& win : plan.windows) {
        if (k == std::max(1, perPage)) {
            // New pages are tasks of the same step: an undo takes them away with their pieces.
            multi->AddAndDo(new CAddPageTask(pDoc, pTabs, pDoc->GetCurrentPageIndex()));
            k = 0;
        }
        CDraw* copy = pPicture->Clone();
        auto* piece = dynamic_cast<CTvxBmp*>(copy);
        if (!piece) {
            delete copy;
            break;
        }
        // Read again for each piece, as a page task may have changed the current page. With 3
        // columns, k = 4 goes to column 1 of row 1, both counted from 0.
        const CPoint sheet = pDoc->m_pCurrentPage->m_ptPosition;
        int x = sheet.x + origin.x + (k % columns) * step.x;
        int y = sheet.y + origin.y + (k / columns) * step.y;
        (across ? y : x) += plan.centringShift;
        piece->CropImage(win.left, win.top, win.right, win.bottom, TRUE);
        piece->ResetToImageSize(win.Width(), win.Height(), piece->m_dib.m_bmpDisplay.Width,
                                piece->m_dib.m_bmpDisplay.Height, 0);
        multi->AddAndDo(new CCreateObjectTask(pDoc, piece, x, y, 0, FALSE, CCreateObjectTask::kInteractive));
        ++k;
    }
    // The deletion task is not handed the picture, so it must be the selection on its own page
    // first.
    pDoc->GoToPage(firstIndex);
    pDoc->m_pCurrentPage->SelectObject(pPicture, FALSE);
    multi->AddAndDo(new CDeleteObjectTask(pDoc, 1));
    return multi;
}
