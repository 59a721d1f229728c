#include "undo/CDynamicTextTaskType.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CTextDraw.h"
#include "undo/CTaskWithPageChange.h"

CDynamicTextTaskType::CDynamicTextTaskType(CTavixDoc*, CTextDraw* pText, BYTE ch, int bold, int italic,
                                           int underline, int font)
    : m_pText(pText), m_ch(ch), m_nBold(bold), m_nItalic(italic), m_nUnderline(underline), m_nFont(font)
{
}

void CDynamicTextTaskType::Do(CTavixDoc* pDoc)
{
    m_pText->TypeCharacter(m_ch, 1);
    RepaintViewAndMarkModified(pDoc);
}

// The typed character stays: graphic text keeps no characters to take back yet.
void CDynamicTextTaskType::Undo(CTavixDoc* pDoc) { RepaintViewAndMarkModified(pDoc); }

const char* CDynamicTextTaskType::GetName() { return LoadName(IDS_INSERT_SYMBOL_TASK); }
