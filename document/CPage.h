#pragma once
// CPage: one page of a document, the composite of complex type 1 that holds
// the page's objects. Its rectangle never follows its children.
#include "drawing/CComplexDraw.h"

class CTavixDoc;
class CTavixView;

class CPage : public CComplexDraw {
public:
    CPage();

    void RecalcBounds(int dx, int dy, int mode) override;
    CPage* GetPage() override;
    BOOL IsPage() override;

    // The first view of the page's document; null when nothing shows it.
    CTavixView* GetView();
    // The page's selection group; null until there is one.
    CComplexDraw* GetSelectionGroup() { return nullptr; }
    // Selects the object, alone or (bAdd) beside the current selection.
    void SelectObject(CDraw* pObject, BOOL bAdd);
    // Takes the object out of the selection, if it is there.
    void Unselect(CDraw* pObject);
    // The selected objects, most recent first.
    const CTypedPtrList<CPtrList, CDraw*>& Selection() const { return m_selection; }

    CTavixDoc* m_pDocument = nullptr; // not owned
    CPoint m_ptSelectionOffset;       // the selection's frame in the page
    CPoint m_ptPosition;              // the page on its canvas

protected:
    CTypedPtrList<CPtrList, CDraw*> m_selection; // not owned
};
