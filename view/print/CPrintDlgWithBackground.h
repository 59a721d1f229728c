#pragma once
// CPrintDlgWithBackground: the system's print dialog with the program's own
// choices on one more tab: the page's background picture, mirrored or
// head-to-tail printing, and a booklet. Each box writes its application
// setting as soon as it is clicked; a Cancel keeps what was clicked.
#include "platform/win/CDialog.h"

class CPage;
class CTavixDoc;
class QPrinter;

// "Imprimer l'image de &fond": the print-background setting.
class CCtrlPrintBackground : public CDialog {
public:
    enum { IDC_PRINT_BACKGROUND = 2126 };
    CCtrlPrintBackground();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};

// "Imprimer en miroir" and "Imprimer tête-bêche": the mirror mode.
class CCtrlPrintReverse : public CDialog {
public:
    enum { IDC_MIRROR = 2572, IDC_HEAD_TO_TAIL = 2731 };
    CCtrlPrintReverse();
    int m_nMirror = 0;
    int m_nHeadToTail = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};

// "Imprimer en livret": the booklet setting.
class CCtrlPrintBooklet : public CDialog {
public:
    enum { IDC_BOOKLET = 2773 };
    CCtrlPrintBooklet();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CPrintDlgWithBackground {
public:
    CPrintDlgWithBackground(BOOL bShowBackground, BOOL bShowReverse, BOOL bShowBooklet);

    // The print dialog over the printer, pages minPage to maxPage with
    // from..to proposed, the selection offered with bSelection; TRUE when the
    // user chose to print.
    BOOL Run(QPrinter& printer, HWND parent, int minPage, int maxPage, int from, int to, BOOL bSelection = FALSE);
    // Builds the shown boxes into the options page (the dialog's own tab).
    void BuildOptions(QWidget* page);
    // A booklet needs whole sheets of four printed pages (the master page
    // left out), all pages portrait, and the first page current.
    static BOOL OffersBooklet(CTavixDoc& doc, CPage& current);

    BOOL m_bShowBackground, m_bShowReverse, m_bShowBooklet;
    CCtrlPrintBackground m_background;
    CCtrlPrintReverse m_reverse;
    CCtrlPrintBooklet m_booklet;
};
