/*
 * Lets the edit take the character first, then judges the resulting text and restores the saved
 * one if checkText answers non-zero.
 */
#include "widgets/NumericTyping.h"

void TypeNumericChar(CEdit& edit, UINT nChar, const std::function<void()>& defaultProcessing,
                     const std::function<int()>& checkText)
{
    if (nChar == ' ')
        return;
    CString saved;
    edit.GetWindowText(saved);
    defaultProcessing();
    if (checkText() != 0) {
        edit.SetWindowText(saved);
        edit.SetSel(0, -1);
        edit.DiscardQueuedChars();
    }
}
