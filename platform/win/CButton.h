#pragma once
// Push buttons, check boxes, radio buttons and group boxes over Qt's buttons.
#include "platform/win/CWnd.h"

#include <vector>

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    int GetCheck() const;
    void SetCheck(int nCheck);

    // The radio buttons of the group that holds a radio button, in tab
    // order: from the control with WS_GROUP at or before it to the next one.
    static std::vector<HWND> RadioGroup(HWND radio);
};
