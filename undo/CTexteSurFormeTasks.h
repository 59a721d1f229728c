#pragma once
// The text-on-a-shape commands in one undoable step: the selected graphic
// text is straightened (its rotations undone, oldest first), moved onto the
// circle or the curve, given the circle or curve deformation and brought to
// the front. The gradient points are kept across the step, so that undo
// and redo give back the page exactly.
#include "undo/CKeptGradientPoints.h"
#include "undo/CMultiTask.h"

#include <utility>
#include <vector>

class CTTBlock;

class CTexteSurFormeTask : public CMultiTask {
public:
    explicit CTexteSurFormeTask(CTavixDoc* pDoc, UINT nLabel);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    // The command string's label, the part after its line feed.
    const char* GetName() override;

protected:
    // Finds the text (text kind not 0) and the other object of the
    // selection; false without both.
    bool FindPair(CTavixDoc* pDoc);
    // The text selected alone, and each of its rotations undone by a
    // transformation task, oldest first.
    void StraightenText(CTavixDoc* pDoc);
    // An object's place in the current page.
    CPoint PlaceOf(CTavixDoc* pDoc, CDraw* pObject) const;
    // The points as the step leaves them, kept once it is built.
    void KeepFinalPoints();

    CDraw* m_pText = nullptr;  // not owned
    CDraw* m_pShape = nullptr; // not owned
    CKeptGradientPoints m_before;
    CKeptGradientPoints m_after;
    // The text's and the shape's reference offsets in their parents: the
    // bring to front sets them to the current ones, and a move or rotation
    // undone does not take them back.
    std::vector<std::pair<CDraw*, CPoint>> m_referencesBefore, m_referencesAfter;
    BOOL m_bRedone = FALSE;

private:
    UINT m_nLabel;
    CString m_strLabel;
};

class CTexteSurCercleTask : public CTexteSurFormeTask {
public:
    // Angles in degrees; flag bit 8 measures them from the bottom, bit 4
    // puts the text on the other side of the circle's line.
    CTexteSurCercleTask(CTavixDoc* pDoc, int flags, int further, double firstAngle, double secondAngle,
                        BOOL bEqualAngles);
};

class CTexteSurCourbeTask : public CTexteSurFormeTask {
public:
    CTexteSurCourbeTask(CTavixDoc* pDoc, int firstFlag, int secondFlag);
};

// The radius value and the vertical move of the text on a circle. text:
// the text's bounds (top and bottom used) in its own frame; shape: the
// shape's rectangle in its; textY and shapeY their places in the page.
struct CirclePlacement {
    int radius;
    int dy;
};
CirclePlacement PlaceTextOnCircle(int flags, const RECT& text, int textY, const RECT& shape, int shapeY);
// The two angles in radians from degrees, by flag bit 8 and the
// equal-angles flag.
void CircleAngles(int flags, BOOL bEqual, double& first, double& second);
