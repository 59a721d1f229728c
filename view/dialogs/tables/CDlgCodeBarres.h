#pragma once
// The barcode dialogs. CDlgCodeBarres ("Type de Code", dialog 622): the
// symbology and the shown number of a barcode bound to a merge field.
// CDlgCodeBarreProperties ("Code-barres", dialog 594): a barcode's
// symbology, value, shown number and rotation; the caller applies the
// result text (the EAN digits padded with zeros, or the Code 128 text).
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CBarCode;

class CDlgCodeBarres : public CDialog {
public:
    explicit CDlgCodeBarres(CWnd* pParent = nullptr) : CDialog(IDD_BARCODE_TYPE, pParent) {}

    static constexpr int IDC_EAN13 = 1860, IDC_CODE128 = 1861, IDC_EAN8 = 2518, IDC_SHOW_NUMBER = 1754;

    int m_nType = 0; // 0 EAN-13, 1 Code 128, 2 EAN-8
    int m_bShowNumber = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgCodeBarreProperties : public CDialog {
public:
    explicit CDlgCodeBarreProperties(CWnd* pParent = nullptr) : CDialog(IDD_BARCODE_PROPERTIES, pParent) {}

    static constexpr int IDC_EAN13 = 1860, IDC_CODE128 = 1861, IDC_EAN8 = 2518, IDC_SHOW_NUMBER = 1754,
                         IDC_EAN13_CHECK = 1760, IDC_EAN13_DIGITS = 1759, IDC_CODE128_TEXT = 1862,
                         IDC_EAN8_CHECK = 698, IDC_EAN8_DIGITS = 697, IDC_ROTATION_0 = 1755, IDC_ROTATION_90 = 1756,
                         IDC_ROTATION_180 = 1757, IDC_ROTATION_270 = 1758;

    // Prepares the dialog from a barcode before it is shown.
    void SetFromBarcode(const CBarCode& code);

    int m_nType = 0;
    int m_bShowNumber = 1;
    int m_bFieldBound = 0; // bound to a merge field: the value is the record's
    CString m_strEan13Check;
    CString m_strEan13;
    CString m_strCode128;
    CString m_strEan8Check;
    CString m_strEan8;
    int m_nRotation = 0;
    CString m_strResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnEan13Change();
    afx_msg void OnEan8Change();
    afx_msg void OnCode128Change();
    afx_msg void OnTypeClicked();
    DECLARE_MESSAGE_MAP()

private:
    void EnableValueEdits();
    // The EAN digits of the edit, checked and padded, into the result and the
    // check digit; a field holding another character is emptied.
    void TakeEanDigits(CString& digits, CString& check, int type);
    void ReadControls();

    bool m_bValidating = false;
    bool m_bWriting = false;
};
