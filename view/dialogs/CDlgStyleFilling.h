#pragma once
// The fill dialog (631 "Style de remplissage"): no fill, one colour or a
// hatch with its pattern, written into the style record it edits and applied
// to the selection at once; the change applied last is taken back before the
// next one, and Cancel leaves the caller to take it back.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <functional>

class CSettings;

class CDlgStyleFilling : public CDialog {
public:
    static constexpr int IDD = IDD_STYLE_FILLING;
    // Kinds: none, one colour, hatch; then the hatch pattern (0-5).
    static constexpr int IDC_KIND_FIRST = 1401, IDC_KIND_LAST = 1403, IDC_PATTERN = 1404;

    CDlgStyleFilling(CSettings& record, CWnd* pParent = nullptr);

    // Applies the record's fill and answers 1 when an undo step was added; takes back the last step.
    std::function<LRESULT()> m_apply;
    std::function<void()> m_takeBack;
    BOOL m_bApplied = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnKind(UINT nID);
    afx_msg void OnPatternChanged();
    void Apply(int kind, int style);

    CSettings& m_record;
    BOOL m_bReady = FALSE;

    DECLARE_MESSAGE_MAP()
};
