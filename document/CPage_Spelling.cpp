/*
 * Gathers the words to spell-check from the text frames of a page or of its selection, going down
 * through nested groups and appending to the caller's list.
 */
#include "document/CPage.h"

#include "drawing/CTmpGroup.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/spelling/CSpellingToCheck.h"

namespace {

void SpellCollectFrom(CDraw* pObject, std::vector<CSpellingToCheck>& items)
{
    if (auto* frame = dynamic_cast<CTextRect*>(pObject)) {
        // A block without paragraphs is skipped; for an empty text, length minus one would become
        // a huge unsigned position.
        if (CNewBlock* story = frame->GetBlock(); story && story->m_paragraphCount)
            frame->GetWordsInRange(story->MakeTextPos(0), story->MakeTextPos(unsigned(story->GetText().GetLength() - 1)), items);
        return;
    }
    if (CComplexDraw* group = CComplexDraw::AsComplex(pObject)) {
        POSITION pos = nullptr;
        group->GetFirstChildPosition(&pos);
        while (pos)
            SpellCollectFrom(group->GetNextChild(&pos), items);
    }
}

} // namespace

void CPage::CollectTextWords(std::vector<CSpellingToCheck>& items, BOOL bSelected)
{
    CComplexDraw* from = bSelected ? static_cast<CComplexDraw*>(GetSelectionGroup()) : this;
    POSITION pos = nullptr;
    from->GetFirstChildPosition(&pos);
    while (pos) {
        CDraw* child = from->GetNextChild(&pos);
        // The selection group may itself turn up among the page's children and is then passed
        // over.
        if (child != GetSelectionGroup())
            SpellCollectFrom(child, items);
    }
}
