#pragma once
// CDlgParAttr: "Propriétés de paragraphes" (dialog 308) of the selected text
// frame: the six distances in the user's unit, the alignment, the tab stops
// and the paragraph label (none, bullets, numbered list). Every change is
// previewed in the document at once: the view replaces the previous preview
// task by a new one (CParagraphCommands::ApplyParagraphAttributes), OK keeps
// the last, any other end lets the view undo it.
#include "widgets/COwnDialog.h"
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "resources/DialogIds.h"
#include "text/story/CParAttr.h"

#include <memory>

class CTavixView;

class CDlgParAttr : public COwnDialog {
    DECLARE_DYNAMIC(CDlgParAttr)
public:
    static constexpr int IDC_FIRST_LINE = 412, IDC_LEFT = 413, IDC_RIGHT = 414, IDC_BEFORE = 418, IDC_AFTER = 419,
                         IDC_LINE_SPACING = 420, IDC_FIRST_LINE_CAPTION = 496, IDC_FIRST_LINE_UNIT = 415,
                         IDC_NONE = 495, IDC_BULLETS = 493, IDC_NUMBERS = 494, IDC_DEFINE = 433,
                         IDC_ALIGNMENT = 426, IDC_TABS = 431;
    static constexpr int kEditIds[6] = {IDC_FIRST_LINE, IDC_LEFT, IDC_RIGHT, IDC_BEFORE, IDC_AFTER, IDC_LINE_SPACING};
    static constexpr int kSpinIds[6] = {2713, 2714, 2715, 2716, 2717, 2718};
    static constexpr int kUnitIds[6] = {415, 417, 416, 421, 422, 423};

    CDlgParAttr(CTavixView* pView, const CParAttr& attr);
    ~CDlgParAttr() override;

    // Document units in, display units kept.
    void SetValues(int firstLine, int left, int right, int before, int after, int lineSpacing, int alignment,
                   unsigned tabCount, int defaultTab, const Vector<CTab>& tabs, const CIndent& label);
    // The values back in document units, the first line and the label's
    // indent kept from reaching left of the frame.
    void GetValues(int measures[6], int& alignment, unsigned& tabCount, int& defaultTab, Vector<CTab>& tabs,
                   std::unique_ptr<CIndent>& label) const;
    // The frame's width (document units), for the automatic tab stops.
    void SetFrameWidth(int width) { m_frameWidth = width; }

    BOOL HasApplied() const { return m_bApplied; }
    const CIndent& GetLabel() const { return *m_label; }

    void OnControlChanged(LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnMeasureChange();
    afx_msg void OnAlignmentChange();
    afx_msg void OnTabs();
    afx_msg void OnDefine();
    afx_msg void OnNone();
    afx_msg void OnBullets();
    afx_msg void OnNumbers();

    void ApplyPreview();
    void ReadEdits();
    void UpdateLabelControls();

    CTavixView* m_pView;
    CEditFloat m_edits[6];
    CSpinCtrlFloat m_spins[6];
    double m_measures[6] = {}; // display units
    unsigned m_tabCount = 0;
    int m_defaultTab = 0;
    Vector<CTab> m_tabs;
    std::unique_ptr<CIndent> m_label;
    int m_alignment = CParAttr::kLeft;
    BOOL m_bInitialised = FALSE;
    BOOL m_bApplied = FALSE;
    int m_nLabelKind = 0;
    double m_dFactor = 0.01;
    int m_frameWidth = 0;

    DECLARE_MESSAGE_MAP()
};
