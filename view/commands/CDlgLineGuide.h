#pragma once
// The guide-lines dialog (1558 "Lignes de guide"): the page's horizontal and
// vertical guide lines listed at their positions in the current unit, from
// the page's origin, with lines added at typed positions or removed. It
// works on copies, handed to an undo task on OK.
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialog.h"
#include "platform/win/CListBox.h"
#include "platform/win/CStatic.h"
#include "resources/DialogIds.h"

#include <vector>

class CGuideLine;
class CPage;
class CTavixDoc;

// Guide lines that the list does not own.
using CListGuide = std::vector<CGuideLine*>;

class CDlgLineGuide : public CDialog {
public:
    // Per direction, horizontal first.
    static constexpr int IDC_POSITION[2] = {1564, 518}, IDC_SPIN[2] = {449, 450}, IDC_UNIT[2] = {432, 434},
                         IDC_LIST[2] = {1566, 519}, IDC_ADD[2] = {1557, 1560}, IDC_REMOVE[2] = {1559, 1562};

    explicit CDlgLineGuide(CWnd* pParent = nullptr) : CDialog(IDD_LINE_GUIDES, pParent) {}
    // The copies still held (after a cancel) go with the dialog.
    ~CDlgLineGuide() override { DeleteGuides(); }

    // Copies of the page's guide lines, and its origin.
    void LoadFromPage(const CPage* pPage);
    // After OK: the task that puts the edited lists on the page, pushed; the
    // task takes the copies.
    void Apply(CTavixDoc* pDoc, CPage* pPage);
    void DeleteGuides();

    CListGuide m_lists[2];
    int m_origin[2] = {0, 0}; // the page origin's y, then x

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSelChangeHorz() { ShowSelection(0); }
    afx_msg void OnSelChangeVert() { ShowSelection(1); }
    afx_msg void OnAddHorz() { Add(0); }
    afx_msg void OnAddVert() { Add(1); }
    afx_msg void OnRemoveHorz() { Remove(0); }
    afx_msg void OnRemoveVert() { Remove(1); }

    void ShowSelection(int dir);
    void Add(int dir);
    void Remove(int dir);
    // The index of the first line whose guide is not before position.
    int FindPlace(int dir, int position) const;
    void FocusPosition(int dir);

    CEditFloat m_edits[2];
    CSpinCtrlFloat m_spins[2];
    CListBox m_listBoxes[2];
    CButton m_removeButtons[2];
    std::vector<CGuideLine*> m_items[2]; // each list box line's guide, in line order

    DECLARE_MESSAGE_MAP()
};
