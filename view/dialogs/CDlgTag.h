#pragma once
// CDlgTag: "Tags" (dialog 694), the choice of a word-art style for the selected graphic text. Each "&Aperçu" and
// the final OK hand the style to the caller's apply function, which replaces the selection by the word art as one
// task; a new preview first asks that the previous one be taken back, so that the stack holds one task at most.
// After any end but OK the caller takes the applied preview back (m_bPreviewApplied).
#include "graphictext/wordart/CTag.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <functional>

class CDlgTag : public CDialog {
public:
    // (style 0-21, parameters, take the previous preview back) -> whether a task was added.
    using ApplyFunction = std::function<BOOL(int, STagStyle, BOOL)>;

    static constexpr int IDC_STYLE = 2710, IDC_PREVIEW = 2711;

    explicit CDlgTag(ApplyFunction apply, CWnd* pParent = nullptr);

    int m_nStyle = 0;
    // A task of this dialog is on the stack.
    BOOL m_bPreviewApplied = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnPreview();

private:
    // The chosen style applied; TRUE when its task is on the stack.
    BOOL ApplyChoice();

    ApplyFunction m_apply;
    int m_nAppliedStyle = -1; // the style of the task on the stack

    DECLARE_MESSAGE_MAP()
};
