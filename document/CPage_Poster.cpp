// A poster of a page: a page as large as the sheets it will print on,
// holding the page's objects (or its selected ones) scaled to fill it.
#include "document/CPage.h"

#include "data/export/PosterLayout.h"
#include "document/CAppState.h"
#include "document/CPaperSizeTable.h"

#include <unordered_set>
#include <vector>

CRect CPage::GetPosterArea(BOOL bSelection)
{
    if (bSelection && m_selectionGroup.GetChildCount() > 0) {
        CRect area;
        m_selectionGroup.GetRect(&area);
        // The group measures from its first member: the page's coordinates.
        area.OffsetRect(m_ptSelectionOffset);
        return area;
    }
    return CRect(m_ptPosition, GetPageSize());
}

CPage* CPage::MakePosterPage(const PosterLayout& layout, BOOL bSelection)
{
    const CRect area = GetPosterArea(bSelection);
    if (area.Width() <= 0 || area.Height() <= 0 || layout.width <= 0 || layout.height <= 0)
        return nullptr;
    // A custom size at true size (never fitted), without margins or labels.
    auto* pPoster = new CPage;
    pPoster->m_pDocument = m_pDocument;
    PageSetup setup;
    setup.size = CSize(LONG(layout.width), LONG(layout.height));
    setup.paperIndex = AppState().GetPaperSizes().GetCount() - 1;
    setup.portrait = layout.height > layout.width ? 1 : 0;
    pPoster->SetPageFormat(setup, 0, 0);
    pPoster->m_bFit = 0;
    pPoster->ApplyPrinterSetup();
    // An area lying across the poster goes on the turned page, unturned.
    if (layout.across)
        pPoster->RotateFormat(270);

    // The copies at their places on the poster page, back to front so that
    // the stacking stays; then moved and scaled about the area's corner.
    std::unordered_set<CDraw*> chosen;
    const bool bSelected = bSelection && m_selectionGroup.GetChildCount() > 0;
    if (bSelected)
        for (POSITION pos = m_selectionGroup.GetFirstChildPosition(nullptr); pos;)
            chosen.insert(m_selectionGroup.GetNextChild(&pos));
    std::vector<CDraw*> objects;
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;)
        if (CDraw* p = GetNextChild(&pos); p && !p->IsClone() && (!bSelected || chosen.count(p)))
            objects.push_back(p);
    const CSize shift = pPoster->m_ptPosition - m_ptPosition;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CDraw* pCopy = CopyObject(*it);
        if (!pCopy)
            continue;
        POINT at;
        GetDirectChildOffset(&at, *it);
        at.x += shift.cx;
        at.y += shift.cy;
        pPoster->AddOffsetsHead(&at);
        pPoster->AddChildHead(at.x, at.y, pCopy);
        pCopy->SetParent(pPoster);
    }
    const double s = layout.scale;
    pPoster->MoveChildrenToGrid(CPoint(area.left - m_ptPosition.x, area.top - m_ptPosition.y), area.Size(),
                                CPoint(int(layout.offsetX), int(layout.offsetY)),
                                CSize(LONG(area.Width() * s), LONG(area.Height() * s)), pPoster->m_ptPosition,
                                pPoster->m_ptPosition, true);
    return pPoster;
}
