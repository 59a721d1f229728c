#pragma once
// "Styles de texte": the styles of one library; clicking one applies it to
// the selection at once (the previous click's style is undone first), and
// "&Supprimer" deletes the selected style from its library. On "&Annuler"
// the caller undoes the applied style (IsApplied).
#include "widgets/COwnDialog.h"
#include "resources/DialogIds.h"

class CDlgTextStylesApply : public COwnDialog {
public:
    static constexpr int IDC_STYLES = 2616, IDC_DELETE = 2503;

    explicit CDlgTextStylesApply(CWnd* pParent = nullptr);

    int m_nKind = 0; // the library, set before the dialog opens
    BOOL IsApplied() const { return m_bApplied; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSelChange();
    afx_msg void OnDblClk();
    afx_msg void OnDelete();

    // Takes back the style this dialog applied last, if any.
    void UndoApplied();

    BOOL m_bReady = FALSE;
    BOOL m_bApplied = FALSE;

    DECLARE_MESSAGE_MAP()
};
