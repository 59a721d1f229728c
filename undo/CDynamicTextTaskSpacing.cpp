/*
 * Puts four spacing values into a graphic-text block and keeps the ones they replace for the next
 * run. A deformation is refitted before the bounds are recomputed, and the redraw comes last, so
 * it works from the new bounds.
 */
#include "undo/CDynamicTextTaskSpacing.h"

#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "graphictext/CTTBlock.h"
#include "resources/StringIds.h"

CDynamicTextTaskSpacing::CDynamicTextTaskSpacing(CTavixDoc* pDoc, CTTBlock* pBlock, int paragraph, int character,
                                                 int line, int tab)
    : CDynamicTextTask(pDoc, pBlock), m_nParagraph(paragraph), m_nCharacter(character), m_nLine(line), m_nTab(tab)
{
}

void CDynamicTextTaskSpacing::Do(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    int para = 0, chars = 0, line = 0, tab = 0;
    // Read before SetSpacing overwrites them: with a line spacing of 5 held and 2 in the block,
    // the block ends with 5 and the task with 2.
    m_pBlock->GetSpacing(&para, &chars, &line, &tab);
    m_pBlock->SetSpacing(m_nParagraph, m_nCharacter, m_nLine, m_nTab);
    m_nParagraph = para;
    m_nCharacter = chars;
    m_nLine = line;
    m_nTab = tab;
    if (m_pBlock->FindDeformation())
        m_pBlock->RefitDeformation();
    m_pBlock->RecalcBounds(0, 0, 0);
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->RedrawObject(m_pBlock, TRUE, TRUE);
    pDoc->SetModifiedFlag();
}

const char* CDynamicTextTaskSpacing::GetName() { return LoadName(IDS_SPACING_TASK); }
