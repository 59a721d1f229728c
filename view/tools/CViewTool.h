#pragma once
// CViewTool: one mouse mode of the document view. The view routes the
// left button, moves, double clicks, the right button's release and keys to
// the tool that the tool table (view/tools/ToolTable.h) names for the
// editing mode and the mouse state; a handler answers whether it took the
// event. A tool keeps its own gesture fields; the window, zoom, scrolling,
// the mouse-state stack and painting stay with its view.
#include "platform/afx/CRect.h"
#include "platform/win/WinTypes.h"

#include <memory>

class CDC;
class CPage;
class CTavixDoc;
class CTavixView;

// How a tool answered an event: not its own (the next row of the table
// gets it), taken (the view ends the event as usual), or taken whole (the
// view adds nothing, not even its own record of the press).
enum class ToolReply { Pass, Taken, Whole };

class CViewTool {
public:
    explicit CViewTool(CTavixView& view) : m_view(view) {}
    virtual ~CViewTool() = default;
    CViewTool(const CViewTool&) = delete;
    CViewTool& operator=(const CViewTool&) = delete;

    virtual ToolReply OnButtonDown(UINT, CPoint) { return ToolReply::Pass; }
    virtual ToolReply OnMouseMove(UINT, CPoint) { return ToolReply::Pass; }
    virtual ToolReply OnButtonUp(UINT, CPoint) { return ToolReply::Pass; }
    virtual ToolReply OnDoubleClick(UINT, CPoint) { return ToolReply::Pass; }
    virtual ToolReply OnRightButtonUp(UINT, CPoint) { return ToolReply::Pass; }
    // Keys reach every tool in table order until one takes them.
    virtual BOOL OnKeyDown(UINT, UINT) { return FALSE; }
    virtual BOOL OnChar(UINT) { return FALSE; }
    // The mode is left or its tool changes: the edit in progress ends.
    virtual void EndEdit() {}
    // Every mode or tool change: a gesture that runs in any mode ends.
    virtual void Cancel() {}
    // Marks drawn over the painted page, so that repaints keep them.
    virtual void DrawFeedback(CDC*) {}

protected:
    CTavixView& View() const { return m_view; }
    CTavixDoc* Doc() const;
    CPage* Page() const;
    double Zoom() const;
    CPoint ScrollOrigin() const;
    int State() const;
    void SetState(int state);
    std::unique_ptr<CDC> ClientDC() const;
    // Cursor and status-bar prompt of the gesture.
    void SetProgramCursor(UINT nID);
    void SetStandardCursor(LPCTSTR name);
    void SetPrompt(UINT nID);
    // The rectangle of two corners as a closed polyline in NOT-XOR with a
    // thin black pen: drawn again, it is gone.
    static void DrawRubberRect(CDC* pDC, POINT a, POINT b);

private:
    CTavixView& m_view;
};
