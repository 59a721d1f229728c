#pragma once
// The page format dialog (273 "Format de la page"): paper size, orientation,
// half turn, fitting to the physical page, margins, and whether every page
// of the document takes the format. Lengths are document units; the edits
// show them in the user's unit.
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "document/PageSetup.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

// The string of an entry of the paper-size list (also the preferences' default
// page); 0 outside the 26 entries.
UINT PaperSizeNameId(int index);

class CDlgPageSetup : public CDialog {
public:
    static constexpr int IDC_PAPER = 369, IDC_WIDTH = 177, IDC_HEIGHT = 170, IDC_TOP = 185,
                         IDC_BOTTOM = 191, IDC_LEFT = 198, IDC_RIGHT = 204, IDC_PORTRAIT = 372,
                         IDC_LANDSCAPE = 373, IDC_FIT = 377, IDC_ALL_PAGES = 389,
                         IDC_HALF_TURN = 443;

    explicit CDlgPageSetup(CWnd* pParent = nullptr) : CDialog(IDD_PAGE_SETUP, pParent) {}

    int GetApplyToAll() const { return m_bApplyToAll; }

    // In: the page's setup, its size as it lies. Out: the setup chosen, the
    // size upright for a listed paper, as typed for the custom size.
    PageSetup m_setup;
    int m_nOrientation = -1; // 0 portrait, 1 landscape
    int m_bFit = 0;
    double m_dShownWidth = 0, m_dShownHeight = 0; // in the user's unit, not turned

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPaperChange();
    afx_msg void OnApplyToAll();

private:
    void EnableForPaper(int count);
    void TurnMargins(int formerOrientation);

    int m_bApplyToAll = 0;
    double m_dFactor = 1.0; // the user's unit per 1/100 mm
    CComboBox m_paper;
    CEditFloat m_edits[6];       // width, height, top, bottom, left, right
    CSpinCtrlFloat m_spins[6];

    DECLARE_MESSAGE_MAP()
};
