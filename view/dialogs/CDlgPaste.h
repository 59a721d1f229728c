#pragma once
// CDlgPaste: "Collage spécial" (dialog 280): the user picks one of the
// paste kinds the clipboard offers (1 metafile, 2 bitmap, 3 text, 4 device-
// independent bitmap, 6 the program's own objects).
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <vector>

class CDlgPaste : public CDialog {
public:
    explicit CDlgPaste(CWnd* pParent = nullptr) : CDialog(IDD_PASTE_SPECIAL, pParent) {}

    void AddKind(int kind) { m_kinds.push_back(kind); }
    // The kind chosen after OK; 0 for none.
    int GetKind() const { return m_nChosen; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    std::vector<int> m_kinds;
    int m_nChosen = 0;
};
