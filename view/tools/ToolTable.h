#pragma once
// The view's tool table: which tool takes the mouse and the keys, by the
// application's editing mode and the current mouse state. The rows of any
// mode (gestures such as placements, started by commands) come first and
// are chosen by the state; when none takes an event, the view takes the
// mouse and hands the event to the rows of the current mode. A handler
// that answers ToolReply::Pass hands the event to the next matching row.
//
// A new mode arrives as one CViewTool class and one row in ToolTable.cpp.
#include "drawing/EditMode.h"
#include "platform/afx/CRect.h"

#include <optional>
#include <span>

class CTavixView;
class CViewTool;

constexpr std::optional<EditMode> kAnyMode = std::nullopt;
constexpr int kAnyState = -1;

struct ToolRow {
    std::optional<EditMode> mode;    // an editing mode, or kAnyMode
    int firstState, lastState;       // the mouse states taken, or kAnyState
    bool (*when)(const CTavixView&); // a further condition; null: none
    CViewTool& (*tool)(CTavixView&);

    bool Matches(const CTavixView& view, EditMode currentMode, int state) const;
};

std::span<const ToolRow> ToolTable();

enum class ToolReply;
using ToolHandler = ToolReply (CViewTool::*)(UINT, CPoint);
// The rows of any mode (bGestures) or those of the current mode, in table
// order, until one takes the event.
ToolReply RouteToTools(CTavixView& view, bool bGestures, ToolHandler handler, UINT nFlags, CPoint point);
