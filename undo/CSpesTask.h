#pragma once
// The deformation tasks of graphic text: a deformation applied, its handles
// changed, removed, and the text set on a circle or along a curve. Each
// records the page's selection, whose first member is the text block, and
// the deformation's type code with its handle points.
#include "platform/afx/CRect.h"
#include "undo/CTaskTmpGroup.h"

#include <memory>
#include <vector>

class CTTBlock;
class CTransfItem;

class CSpesTask : public CTaskTmpGroup {
public:
    CSpesTask(CTavixDoc* pDoc, int typeCode, const POINT* points, int count);

    const char* GetName() override;

    int GetTypeCode() const { return m_nTypeCode; }
    const std::vector<POINT>& GetPoints() const { return m_points; }

protected:
    // The opening of every Do and Undo: the task's page and selection (its
    // selection points too unless bKeepPoints), rebuilt and repainted.
    // Returns the text block, or null when the selection holds none.
    CTTBlock* EnterText(CTavixDoc* pDoc, BOOL bKeepPoints);
    void LeaveText(CTavixDoc* pDoc);
    // The deformation of the task's type code, set from the points and
    // applied with its record.
    void SetAndApply(CTTBlock* pBlock, const std::vector<POINT>& points) const;
    // The common undo of the tasks that add a deformation.
    void RemoveAdded(CTavixDoc* pDoc);
    // The text block among the saved members (text kind not 0).
    CTTBlock* SavedBlock();

    int m_nTypeCode;
    std::vector<POINT> m_points;
};

class CDeformeTextTask : public CSpesTask {
public:
    CDeformeTextTask(CTavixDoc* pDoc, int typeCode, const POINT* points, int count);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { RemoveAdded(pDoc); }
};

// New handles for a deformation the text already has; undo puts the
// previous handles back. The two lists are separate and of any length.
class CDeformeTextTaskModifie : public CSpesTask {
public:
    CDeformeTextTaskModifie(CTavixDoc* pDoc, int typeCode, std::vector<POINT> newPoints,
                            std::vector<POINT> previousPoints);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;

private:
    void Replace(CTavixDoc* pDoc, const std::vector<POINT>& points);
    std::vector<POINT> m_previous;
};

// Removes the text's deformation; undo puts it back at its place among the
// text's transformations. A command builds it only for a deformed text
// (HasDeformation); built on another, it changes nothing either way.
// Undo restores a copy of the text taken before the removal: applying the
// newer records again would re-round every character and drift a little
// with each undo and redo.
class CDeformeTextTaskSupprime : public CSpesTask {
public:
    CDeformeTextTaskSupprime(CTavixDoc* pDoc, int typeCode, const POINT* points, int count);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;

    // Whether the selection's text carries a deformation record.
    static bool HasDeformation(CTavixDoc* pDoc);

private:
    bool m_bHadDeformation = false;
    std::unique_ptr<CTTBlock> m_pBefore; // the text as it was, for undo
};

// The parameters of a text on a circle, as the text-on-circle composite
// passes them: angles in hundred-thousandths of a radian.
struct CircleRecord {
    int radius = 0;
    int unused = 0;
    int firstAngle = 0;
    int secondAngle = 0;
    int flags = 0;
    int further = 0;
};

class CSpesTaskCercle : public CSpesTask {
public:
    CSpesTaskCercle(CTavixDoc* pDoc, const CircleRecord& record);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { RemoveAdded(pDoc); }

    int GetRadius() const { return m_nRadius; }
    double GetFirstAngle() const { return m_dFirst; }
    double GetSecondAngle() const { return m_dSecond; }
    int GetFlags() const { return m_nFlags; }

private:
    int m_nRadius;
    double m_dFirst;
    double m_dSecond;
    int m_nFlags;   // low byte
    int m_nFurther;
};

// The points are the curve's control points and one more, whose x holds
// the flag word (second flag << 8 | first flag).
class CSpesTaskCourbe : public CSpesTask {
public:
    CSpesTaskCourbe(CTavixDoc* pDoc, const POINT* points, int count);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { RemoveAdded(pDoc); }

    int GetFirstFlag() const { return m_nFirst; }
    int GetSecondFlag() const { return m_nSecond; }

private:
    int m_nFirst = 0;
    int m_nSecond = 0;
};
