#pragma once
// CDlgTextProperties: "Propriétés du texte" (dialog 291) of the selected graphic text: character and line spacing
// in percent, the tab distance and the paragraph spacing in the user's unit. Each change is applied at once
// through the view as one undo step that replaces the dialog's previous one; "&Défaut" puts the default values
// back. A block of kind 4 offers only the character spacing.
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

class CTavixView;

class CDlgTextProperties : public CDialog {
    DECLARE_DYNAMIC(CDlgTextProperties)
public:
    explicit CDlgTextProperties(CTavixView* pView);

    // The block's values: paragraph spacing and tab distance in document units, the spacings in percent.
    void SetValues(int paragraph, int character, int line, int tab, BOOL bReduced);

    // Whether a change was applied (the caller takes it back on a cancel).
    BOOL HasApplied() const { return m_bApplied; }

    static constexpr int IDC_CHARACTER = 192, IDC_SPIN_CHARACTER = 474, IDC_LINE = 200, IDC_SPIN_LINE = 2643,
                         IDC_TAB = 382, IDC_SPIN_TAB = 2644, IDC_PARAGRAPH = 179, IDC_SPIN_PARAGRAPH = 2645,
                         IDC_DEFAULT = 104, IDC_LINE_CAPTION = 1967, IDC_TAB_CAPTION = 1968,
                         IDC_PARAGRAPH_CAPTION = 1969, IDC_PARAGRAPH_UNIT = 387, IDC_CHARACTER_PERCENT = 388,
                         IDC_LINE_PERCENT = 390, IDC_TAB_UNIT = 391;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnValueChange();
    afx_msg void OnDefault();
    void ApplyPreview();

    CTavixView* m_pView;
    CEditInt m_editCharacter, m_editLine;
    CSpinButtonCtrl m_spinCharacter, m_spinLine;
    CEditFloat m_editTab, m_editParagraph;
    CSpinCtrlFloat m_spinTab, m_spinParagraph;
    int m_character = 100, m_line = 100;
    double m_paragraph = 0, m_tab = 0; // display units
    double m_dFactor = 0.01;
    BOOL m_bReduced = FALSE;
    BOOL m_bInitialised = FALSE;
    BOOL m_bApplied = FALSE;

    DECLARE_MESSAGE_MAP()
};
