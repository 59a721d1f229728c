#pragma once
// "Enlever" (617): the effects of the selected picture by name, in the order
// they were applied; the user picks some ("Supprimer") or all ("Supprimer
// tout"). The dialog changes nothing: the caller removes the chosen ones.
#include "platform/win/CDialog.h"
#include "platform/win/CListBox.h"

#include <vector>

class CDlgRemoveEffets : public CDialog {
public:
    enum { IDC_LIST = 351, IDC_REMOVE_ALL = 2556 };

    explicit CDlgRemoveEffets(CWnd* pParent = nullptr);

    // Positions in the effect list, ascending, after IDOK.
    const std::vector<int>& GetChosen() const { return m_chosen; }
    int GetChosenCount() const { return int(m_chosen.size()); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeList();
    afx_msg void OnRemoveAll();

    CListBox m_list;
    std::vector<int> m_chosen;

    DECLARE_MESSAGE_MAP()
};
