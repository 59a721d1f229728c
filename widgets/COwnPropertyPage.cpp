/*
 * Turns WM_CONTROLCHANGED into a call of the virtual OnControlChanged, which does nothing unless a
 * derived page overrides it, and always answers 1.
 */
#include "widgets/COwnPropertyPage.h"

#include "widgets/ControlMessages.h"

IMPLEMENT_DYNAMIC(COwnPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(COwnPropertyPage, CPropertyPage)
    ON_MESSAGE(WM_CONTROLCHANGED, OnControlChangedMessage)
END_MESSAGE_MAP()

COwnPropertyPage::COwnPropertyPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate, 0) {}

void COwnPropertyPage::OnControlChanged(LPARAM) {}

LRESULT COwnPropertyPage::OnControlChangedMessage(WPARAM, LPARAM lParam)
{
    OnControlChanged(lParam);
    return 1;
}
