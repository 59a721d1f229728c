#pragma once
// CConstructionCommands: the geometric constructions of the object context menus (perpendicular bisector, circle
// on a segment, notable elements of a triangle, angle bisectors, common tangents) and the shape operations on two
// closed outlines (intersection, union, difference, cut-out, join with a hole). Each command pushes one task, so
// that the whole construction is one undo step; nothing to draw pushes nothing.
#include "platform/win/WinTypes.h"
#include "view/commands/CViewCommands.h"

#include <vector>

class CDraw;

class CConstructionCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;

    // 2073, 2075 to 2078.
    afx_msg void OnConstruction(UINT nID);
    // 2079 "Opérations...": the operations dialog.
    afx_msg void OnShapeOperations();
    // 2074 "Découpage" of two overlapping outlines: the cut-out operation.
    afx_msg void OnCutOverlapping();
    // 33290 "Découpage" of an outline inside another: the join with a hole.
    afx_msg void OnCutInside();

    // Operation 0 intersection, 1 union, 2 difference, 4 cut-out on the two selected objects; TRUE when a task was
    // pushed.
    BOOL RunShapeOperation(int operation, BOOL bKeep);
    // The two selected outlines as one figure, the inner one making a hole; TRUE when a task was pushed.
    BOOL JoinOutlines(BOOL bKeep);

private:
    // The selection's members with their offsets in the selection's frame, in the selection's order.
    struct Member {
        CDraw* object;
        POINT offset;
    };
    std::vector<Member> Members() const;
    // 6 for Yes (keep), 7 for No, 2 for Cancel.
    static int AskKeep();

    DECLARE_MESSAGE_MAP()
};
