#pragma once
// CViewChildFrame: the child frame around a document view, with the view's
// page tabs and rulers. The application's child frame implements it; the
// view finds it as its parent frame.
class CWndPageTabs;
class CWndRuler;

class CViewChildFrame {
public:
    virtual ~CViewChildFrame() = default;

    virtual CWndPageTabs& PageTabs() = 0;
    virtual CWndRuler& HorzRuler() = 0;
    virtual CWndRuler& VertRuler() = 0;
    // Places the rulers and the tabs around the view again.
    virtual void RefreshRulersAndTabs() = 0;
};
