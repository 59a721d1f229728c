#pragma once
// Where the compound controls put their buttons, and the width they take.
#include "platform/afx/CRect.h"

#include <functional>

class CWnd;

// The control's window rectangle in its parent's client coordinates.
CRect RectInParent(const CWnd& control, const CWnd& parent);
// The control's width plus its button's (when it has one).
int WidthWithButton(const CWnd& control, const CWnd* button);
// Runs the handler when the button is clicked (its own click, not its parent's).
void ConnectClick(CWnd& button, std::function<void()> handler);
