#pragma once
// The poster dialog (640 "Imprimer sur plusieurs feuilles"): sheets across
// and down, the whole page or the selected objects, the printer, and a
// preview of the poster with the sheets' borders in red.
#include "widgets/CBitmapCtrl.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"

#include <QImage>

class CPage;
class QPrinter;

class CDlgPrintPoster : public CDialog {
public:
    static constexpr int IDC_PREVIEW = 484, IDC_WHOLE_PAGE = 1953, IDC_SELECTION = 1954, IDC_ACROSS = 189,
                         IDC_SPIN_ACROSS = 1606, IDC_DOWN = 196, IDC_SPIN_DOWN = 1605, IDC_PRINTER = 1966,
                         IDC_SETUP = 2565;
    static constexpr int kMaxSheets = 50;

    // page: the current page, whose selection may be printed; printer: the
    // application's, whose paper the poster counts in sheets. OK turns the
    // printer to portrait, the way the poster's sheets are counted.
    CDlgPrintPoster(CPage& page, QPrinter& printer, CWnd* pParent = nullptr);

    // The poster as the members give it, fitted into width x height pixels:
    // white, the area centred, the sheets' borders in red.
    QImage PosterPicture(int width, int height) const;

    UINT m_nNbrX = 1, m_nNbrY = 1;
    int m_nSource = 1; // 0 the whole page, 1 the selected objects

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnValuesChange();
    afx_msg void OnSetup();

private:
    void UpdatePreview();
    void ShowPrinter();

    CPage& m_page;
    QPrinter& m_printer;
    int m_nInitialised = 0;
    CBitmapCtrl m_preview;
    CSpinButtonCtrl m_spinAcross, m_spinDown;

    DECLARE_MESSAGE_MAP()
};
