#pragma once
// "Transformations" (263): the list of the transformations recorded on one
// object, most recent first; the picked ones are removed from the object,
// which takes the shape and place it would have without them. Removing is
// not undoable: the document's undo and redo history is dropped.
#include "widgets/COwnDialog.h"
#include "drawing/CTransformator.h"

#include <vector>

class CDraw;
class CTavixView;

class CDlgSupprTransf : public COwnDialog {
    DECLARE_DYNAMIC(CDlgSupprTransf)
public:
    explicit CDlgSupprTransf(CWnd* pParent);

    // The line shown for one record; f and unit: the current measuring unit.
    static CString FormatLine(int kind, double a, double b, double f, const CString& unit);

    CDraw* m_pObject = nullptr;
    CTavixView* m_pView = nullptr;

protected:
    BOOL OnInitDialog() override;
    void FillList();
    void DisableButtons();
    void SelectCategory(int box, UINT nameId);
    void RemoveLine(int index);

    afx_msg void OnRotations();
    afx_msg void OnSlantsH();
    afx_msg void OnSlantsV();
    afx_msg void OnScalings();
    afx_msg void OnReflections();
    afx_msg void OnAll();
    afx_msg void OnRemove();

    // One per line, same order: the move the record's transformation gave
    // the object's offset (what turns the selection's origin into), taken
    // back when the record goes.
    std::vector<CPoint> m_moves;

    DECLARE_MESSAGE_MAP()
};
