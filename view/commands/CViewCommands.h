#pragma once
// CViewCommands: the base of the view's command groups. A group is a command target with its own message map and
// the state only its commands need; the view offers a command or update request to its own map first, then to each
// group (CTavixView::OnCmdMsg), and the route goes on to the document, the frame and the application as before.
#include "platform/win/CCmdTarget.h"

class CTavixView;

class CViewCommands : public CCmdTarget {
public:
    explicit CViewCommands(CTavixView& view) : m_view(view) {}
    CViewCommands(const CViewCommands&) = delete;
    CViewCommands& operator=(const CViewCommands&) = delete;

protected:
    CTavixView& m_view;
};
