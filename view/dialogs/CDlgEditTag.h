#pragma once
// CDlgEditTag: "Modifier la valeur" (dialog 722), the text of a word-art object in a multi-line edit. The caller
// sets m_strValue before DoModal and reads it after OK; line breaks come back as CR LF pairs. The dialog opens one
// edit height taller for each line break of the value, so that every line shows.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgEditTag : public CDialog {
public:
    explicit CDlgEditTag(CWnd* pParent = nullptr) : CDialog(IDD_EDIT_TAG, pParent) {}

    static constexpr int IDC_VALUE = 2417, IDC_FRAME = 1886;

    CString m_strValue;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
