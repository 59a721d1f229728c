#pragma once
// The printer calibration dialog (1549 "Réglages de l'imprimante"): for each
// installed printer, the offsets (in the user's unit) and zooms of portrait
// and landscape pages and the alignment of a page narrower than the paper.
// "Appliquer" and OK write every listed printer's record; Cancel writes
// nothing.
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "data/PrinterCalibration.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <memory>
#include <vector>

class QPrinter;

class CDlgPrinterCalibration : public CDialog {
public:
    static constexpr int IDC_PRINTERS = 1556, IDC_PORTRAIT_Y = 1572, IDC_PORTRAIT_X = 1573, IDC_PORTRAIT_ZOOM = 526,
                         IDC_LANDSCAPE_Y = 212, IDC_LANDSCAPE_X = 210, IDC_LANDSCAPE_ZOOM = 525, IDC_LEFT = 1574,
                         IDC_CENTRE = 1575, IDC_RIGHT = 1576, IDC_APPLY = 524, IDC_UNIT_FIRST = 374,
                         IDC_PRINT_LANDSCAPE = 521, IDC_PRINT_PORTRAIT = 522, IDC_PROPERTIES = 2565;

    // printers: the installed printers' names; the entry that starts with
    // defaultName is selected. factor and unitName: the user's unit
    // (hundredths of a millimetre to the unit).
    CDlgPrinterCalibration(std::vector<CString> printers, const CString& defaultName, double factor,
                           const CString& unitName, CWnd* pParent = nullptr);
    ~CDlgPrinterCalibration() override;

    // One record a listed printer, in list order.
    std::vector<PrinterCalibration> m_records;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelectPrinter();
    afx_msg void OnApply();
    afx_msg void OnPrintPortrait() { PrintCalibration(FALSE); }
    afx_msg void OnPrintLandscape() { PrintCalibration(TRUE); }
    // The selected printer's own settings (paper, tray) for the
    // calibration prints.
    afx_msg void OnProperties();

private:
    // Prints the calibration page of that orientation ("princall.qvs" or
    // "princalp.qvs" of the program's data) on the selected printer; the
    // application's printer is given back however the print ends.
    void PrintCalibration(BOOL bLandscape);
    void Show(int index);
    // The selected printer's device (GetPrinterDeviceHandles), kept while
    // the same printer stays selected; none for a printer not installed.
    void TakePrinter(int index);
    void Store(int index);
    void WriteAll();
    double ToShown(int length) const;
    int FromShown(double value) const;

    std::vector<CString> m_printers;
    CString m_defaultName, m_unitName;
    double m_factor;
    int m_nShown = -1;
    CComboBox m_list;
    CEditFloat m_edits[6];
    CSpinCtrlFloat m_spins[6];
    // The selected printer with the settings "Propriétés" gave it.
    std::unique_ptr<QPrinter> m_pPrinter;

    DECLARE_MESSAGE_MAP()
};
