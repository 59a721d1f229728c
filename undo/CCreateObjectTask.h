#pragma once
// CCreateObjectTask: puts one new object into a page, or into a composite,
// at a position. The object belongs to its container while the task is done
// and to the task while it is not.
#include "drawing/CSettings.h"
#include "undo/CTaskTmpGroup.h"

class CComplexDraw;
class CDraw;

class CCreateObjectTask : public CTaskTmpGroup {
public:
    // Modes: 0 interactive (selects, updates the bars, first gradient
    // point), 1 quiet, 2 quiet with a bounds and bar refresh.
    enum { kInteractive = 0, kQuiet = 1, kQuietRefresh = 2 };

    // With bDevicePoint, (x, y) is a point of the view's client area;
    // otherwise the object's offset in its container. A null container is
    // the document's current page.
    CCreateObjectTask(CTavixDoc* pDoc, CDraw* pObject, int x, int y, int kind, BOOL bDevicePoint,
                      int mode, CComplexDraw* pContainer = nullptr);
    ~CCreateObjectTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    CDraw* GetObject() const { return m_pObject; }
    CPoint GetPosition() const { return m_position; }

private:
    void ShowInView(CTavixDoc* pDoc, CPage* pPage);
    void SetFirstGradientPoint();
    void CountMergeFields(CTavixDoc* pDoc);

    BOOL m_bOnPage = FALSE;
    int m_nCreation;
    CDraw* m_pObject;
    CPoint m_position;
    CSettings m_defaultStyle;
    int m_nKind;
    CComplexDraw* m_pContainer;
    int m_nFieldsAdded = 0; // to the merge-field count by the last Do
};
