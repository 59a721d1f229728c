/*
 * Adds the program's own check boxes to the system's print dialog. Run hands RunPrintDialog a
 * callback to BuildOptions, which creates the wanted child dialogs on the extra tab from templates
 * registered at program start. A click calls UpdateData, whose data exchange writes into the
 * settings that Setting finds on the application, so the dialog's result plays no part in storing
 * them. OffersBooklet is a separate test of the document and of the current page.
 */
#include "view/print/CPrintDlgWithBackground.h"

#include "view/CViewServices.h"
#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/PrintDialog.h"
#include "resources/DialogIds.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The value serves only to run the registrations during static initialisation, before a
// constructor below names one of these templates. WS_CHILD and the zero margins let each small
// dialog sit in the tab as if its boxes belonged to the page.
const bool registeredPrintBoxes = [] {
    CDialogTemplate::Register(IDD_PRINT_BACKGROUND, [](CDialogTemplate& t) {
        t.SetStyle(WS_CHILD);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(t.CheckBox(CCtrlPrintBackground::IDC_PRINT_BACKGROUND, "Imprimer l'image de &fond"));
        t.SetLayout(row);
    });
    CDialogTemplate::Register(IDD_PRINT_REVERSE, [](CDialogTemplate& t) {
        t.SetStyle(WS_CHILD);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(t.CheckBox(CCtrlPrintReverse::IDC_MIRROR, "Imprimer en miroir"));
        row->addWidget(t.CheckBox(CCtrlPrintReverse::IDC_HEAD_TO_TAIL, Utf8("Imprimer tête-bêche")));
        t.SetLayout(row);
    });
    CDialogTemplate::Register(IDD_PRINT_BOOKLET, [](CDialogTemplate& t) {
        t.SetStyle(WS_CHILD);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(t.CheckBox(CCtrlPrintBooklet::IDC_BOOKLET, "Imprimer en livret"));
        t.SetLayout(row);
    });
    return true;
}();

// The settings live on the application; tests without one keep a spare.
int& Setting(int& (CViewServices::*member)())
{
    // One spare serves whichever setting is asked for, so without an application the background
    // and booklet boxes share a value.
    static int spare = 0;
    CViewServices* pApp = ViewServices();
    return pApp ? (pApp->*member)() : spare;
}

} // namespace

BEGIN_MESSAGE_MAP(CCtrlPrintBackground, CDialog)
    ON_BN_CLICKED(IDC_PRINT_BACKGROUND, OnClicked)
END_MESSAGE_MAP()

CCtrlPrintBackground::CCtrlPrintBackground() : CDialog(IDD_PRINT_BACKGROUND) {}

void CCtrlPrintBackground::DoDataExchange(CDataExchange* pDX)
{
    // The exchange works on the setting itself through the returned reference: creating the box
    // shows the stored value, and UpdateData(TRUE) stores the new one.
    DDX_Check(pDX, IDC_PRINT_BACKGROUND, Setting(&CViewServices::PrintBackground));
}

void CCtrlPrintBackground::OnClicked() { UpdateData(TRUE); }

BEGIN_MESSAGE_MAP(CCtrlPrintReverse, CDialog)
    ON_BN_CLICKED(IDC_MIRROR, OnClicked)
    ON_BN_CLICKED(IDC_HEAD_TO_TAIL, OnClicked)
END_MESSAGE_MAP()

CCtrlPrintReverse::CCtrlPrintReverse() : CDialog(IDD_PRINT_REVERSE) {}

void CCtrlPrintReverse::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_MIRROR, m_nMirror);
    DDX_Check(pDX, IDC_HEAD_TO_TAIL, m_nHeadToTail);
}

void CCtrlPrintReverse::OnClicked()
{
    // Must come first: it brings the two boxes into the members that the next line combines.
    UpdateData(TRUE);
    // Mirror is bit 0 and head-to-tail bit 1: none gives 0, mirror alone 1, head-to-tail alone 2,
    // both 1 * 2 + 1 = 3.
    Setting(&CViewServices::PrintMirror) = m_nHeadToTail * 2 + m_nMirror;
}

BEGIN_MESSAGE_MAP(CCtrlPrintBooklet, CDialog)
    ON_BN_CLICKED(IDC_BOOKLET, OnClicked)
END_MESSAGE_MAP()

CCtrlPrintBooklet::CCtrlPrintBooklet() : CDialog(IDD_PRINT_BOOKLET) {}

void CCtrlPrintBooklet::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_BOOKLET, Setting(&CViewServices::PrintBooklet));
}

void CCtrlPrintBooklet::OnClicked() { UpdateData(TRUE); }

CPrintDlgWithBackground::CPrintDlgWithBackground(BOOL bShowBackground, BOOL bShowReverse, BOOL bShowBooklet)
    : m_bShowBackground(bShowBackground), m_bShowReverse(bShowReverse), m_bShowBooklet(bShowBooklet)
{
}

void CPrintDlgWithBackground::BuildOptions(QWidget* page)
{
    // The mirror boxes above, the background and booklet boxes side by side
    // below them.
    auto* column = new QVBoxLayout(page);
    auto* below = new QHBoxLayout;
    CWnd* pPage = CWnd::FromHandle(page);
    auto add = [&](CDialog& child, UINT id, QBoxLayout* into) {
        // A child that could not be created is left out of the layout, and the tab shows the
        // others.
        if (child.Create(id, pPage) && child.m_hWnd) {
            into->addWidget(child.m_hWnd);
            child.m_hWnd->show();
        }
    };
    if (m_bShowReverse)
        add(m_reverse, IDD_PRINT_REVERSE, column);
    if (m_bShowBackground)
        add(m_background, IDD_PRINT_BACKGROUND, below);
    if (m_bShowBooklet)
        add(m_booklet, IDD_PRINT_BOOKLET, below);
    // The stretches take up the spare room, keeping the boxes at the left and top of the tab.
    below->addStretch();
    column->addLayout(below);
    column->addStretch();
}

BOOL CPrintDlgWithBackground::Run(QPrinter& printer, HWND parent, int minPage, int maxPage, int from, int to,
                                  BOOL bSelection)
{
    return RunPrintDialog(printer, parent, minPage, maxPage, from, to,
                          [this](QWidget* page) { BuildOptions(page); }, "Fond, miroir, livret", bSelection != 0);
}

BOOL CPrintDlgWithBackground::OffersBooklet(CTavixDoc& doc, CPage& current)
{
    const int printed = doc.GetPageCount() - (doc.m_pMasterPage ? 1 : 0);
    // With a master page, 9 pages count as 8 and pass, while 7 count as 6 and fail. Zero needs its
    // own test because 0 % 4 is 0 too.
    if (printed <= 0 || printed % 4 != 0 || doc.GetPageNumber(&current) != 1)
        return FALSE;
    // This loop runs over the master page as well, so a landscape master page rules the booklet
    // out.
    for (int i = 0; i < doc.GetPageCount(); ++i)
        if (!doc.GetPage(i)->m_bPortrait)
            return FALSE;
    return TRUE;
}
