#pragma once
// CDlgParAttr: "Propriétés de paragraphes" (dialog 308) of the selected text frame: first-line, left and right
// indents, space before and after and line spacing (millimetres), and the alignment. OK applies them through the
// view's paragraph commands (CParagraphCommands::ApplyParagraphAttributes) with the frame's tab stops and list label.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"
#include "text/story/CParAttr.h"

class CTavixView;

class CDlgParAttr : public CDialog {
public:
    CDlgParAttr(CTavixView* pView, const CParAttr& attr);

    BOOL HasApplied() const { return m_bApplied; }

    static constexpr int IDC_FIRST_LINE = 1201, IDC_LEFT = 1202, IDC_RIGHT = 1203, IDC_BEFORE = 1204,
                         IDC_AFTER = 1205, IDC_LINE_SPACING = 1206, IDC_ALIGNMENT = 1207;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CTavixView* m_pView;
    CParAttr m_attr;
    double m_measures[6] = {};
    int m_alignment = CParAttr::kLeft;
    BOOL m_bApplied = FALSE;
};
