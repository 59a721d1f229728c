#include "undo/CDynamicTextTaskSpacing.h"

#include "resources/StringIds.h"
#include "undo/CTaskWithPageChange.h"

CDynamicTextTaskSpacing::CDynamicTextTaskSpacing(CTavixDoc*, CTextDraw* pText, int paragraph, int character,
                                                 int line, int tab)
    : m_pText(pText), m_nParagraph(paragraph), m_nCharacter(character), m_nLine(line), m_nTab(tab)
{
}

// The block keeps no spacings yet: the step repaints and marks the document.
void CDynamicTextTaskSpacing::Do(CTavixDoc* pDoc) { RepaintViewAndMarkModified(pDoc); }

void CDynamicTextTaskSpacing::Undo(CTavixDoc* pDoc) { RepaintViewAndMarkModified(pDoc); }

const char* CDynamicTextTaskSpacing::GetName() { return LoadName(IDS_SPACING_TASK); }
