#pragma once
// The font substitution dialog (1598): names a face that a document uses
// and the machine lacks, and offers the installed faces for it. The caller
// sets the missing face and the faces offered, shown sorted with the first
// selected; after DoModal the chosen replacement is read (empty when the
// dialog was closed with Escape).
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <vector>

class CDlgFontSubstitution : public CDialog {
public:
    static constexpr int IDC_MESSAGE = 1599, IDC_FACES = 1600;

    explicit CDlgFontSubstitution(CWnd* pParent = nullptr) : CDialog(IDD_FONT_SUBSTITUTION, pParent) {}

    CString m_strMissing;
    CString m_strReplacement;
    std::vector<CString> m_faces;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CComboBox m_comboFaces;
};
