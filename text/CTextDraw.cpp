#include "text/CTextDraw.h"

#include "platform/afx/CodePage.h"

IMPLEMENT_DYNAMIC(CTextDraw, CComplexDraw)

int CTextDraw::GetTextKind() { return 1; }
void CTextDraw::PlaceInView(int, int, int, int, double) {}
void CTextDraw::PlaceInViewExtra(int, int) {}
int CTextDraw::GetEditMode() { return m_nEditMode; }
void CTextDraw::SetEditMode(int mode) { m_nEditMode = mode; }
BOOL CTextDraw::IsTextEmpty() { return !IsTextRect() && GetChildCount() < 2; }
void CTextDraw::HideCaret() {}

UINT CTextDraw::GetTypingCodePage() { return CodePage::Ansi; }

void CTextDraw::TypeCharacter(BYTE, UINT) {}
