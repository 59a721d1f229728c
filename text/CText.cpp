/*
 * Changes the edit state; setting the current state again keeps both modifiers.
 */
#include "text/CText.h"

void CText::SetEditState(int state)
{
    if (state == m_nEditState)
        return;
    SetCtrlDown(FALSE);
    SetShiftDown(FALSE);
    m_nEditState = state;
}
