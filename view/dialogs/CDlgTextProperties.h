#pragma once
// CDlgTextProperties: "Propriétés du texte" (dialog 291) of the selected graphic text: character and line spacing
// in percent, the tab distance and the paragraph spacing. Each change is applied at once through the view as one
// undo step that replaces the dialog's previous one; "&Défaut" puts the default values back.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CTavixView;

class CDlgTextProperties : public CDialog {
public:
    explicit CDlgTextProperties(CTavixView* pView);

    // Whether a change was applied (the caller takes it back on a cancel).
    BOOL HasApplied() const { return m_bApplied; }

    static constexpr int IDC_CHARACTER = 1101, IDC_LINE = 1102, IDC_TAB = 1103, IDC_PARAGRAPH = 1104,
                         IDC_DEFAULT = 1105;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnValueChange(UINT nID);
    afx_msg void OnDefault();

    CTavixView* m_pView;
    BOOL m_bApplied = FALSE;
    BOOL m_bFilling = FALSE;

    DECLARE_MESSAGE_MAP()
};
