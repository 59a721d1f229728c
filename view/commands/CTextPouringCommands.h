#pragma once
// CTextPouringCommands: a text frame's story poured into the other selected
// shapes (51300, the selection's menu) or into the outlines drawn for the
// page's paper (310, the frame's menu). Each pushes one composite task, or
// nothing when the selection does not fit.
#include "view/commands/CViewCommands.h"

class CTextPouringCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnPlaceTextInside();
    afx_msg void OnDressPage();

private:
    template <class Task>
    void PushPouring();

    DECLARE_MESSAGE_MAP()
};
