#pragma once
// CDlgCompteur: "Incrémentation" (dialog 664), the counter field's kind ("&Nombre" or "&Caractère") and its
// "Première valeur". A number must be above 0 and a character a letter of A to Z (a to z taken as capitals);
// anything else keeps the dialog open with a message. Switching kinds puts back the kind's first value.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgCompteur : public CDialog {
public:
    explicit CDlgCompteur(CWnd* pParent = nullptr) : CDialog(IDD_COUNTER, pParent) {}

    // The field's start: the number, or minus the capital's code.
    int GetStart() const { return m_nStart; }

    static constexpr int IDC_NUMBER = 1301, IDC_CHARACTER = 1302, IDC_FIRST = 1303;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTypeChanged();

    DECLARE_MESSAGE_MAP()

    int m_nKind = 0; // 0 number, 1 character
    CString m_strFirst = "1";
    int m_nStart = 1;
};
