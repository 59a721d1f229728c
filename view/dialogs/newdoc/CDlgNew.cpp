/*
 * Runs the paper choice for a new document or for a change of paper. The general page reports a
 * kind through WM_CONTROLCHANGED, and OnControlChanged hides it and creates either the product
 * page or the custom grid page in its place. Those pages report back the same way, updating
 * m_nProductId or m_grid and the preview, while OnBack destroys them and returns to the first
 * page. A typed reference is a second way to a product, looked up in the catalogue. Whether
 * m_pProducts or m_pCustom is set tells the handlers which page is open.
 */
#include "view/dialogs/newdoc/CDlgNew.h"

#include "view/CViewServices.h"
#include "widgets/ControlMessages.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/PaperPicture.h"
#include "resources/StringIds.h"

#include <QApplication>
#include <QWidget>

BEGIN_MESSAGE_MAP(CDlgNew, CDialog)
    ON_MESSAGE(WM_CONTROLCHANGED, OnControlChanged)
    ON_BN_CLICKED(CDlgNew::IDC_BACK, OnBack)
    ON_EN_CHANGE(CDlgNew::IDC_REFERENCE, OnReferenceChanged)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Null when no view services are installed; the lookups here test m_pCatalogue before using it.
CInterfaceBD* Catalogue()
{
    CViewServices* app = ViewServices();
    return app ? app->Catalogue() : nullptr;
}

CString LoadedText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

CDlgNew::CDlgNew(CWnd* pParent) : CDialog(IDD_NEW_DOCUMENT, pParent) {}

CDlgNew::~CDlgNew() = default;

BOOL CDlgNew::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pCatalogue = Catalogue();
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    m_pGeneral = std::make_unique<CDlgNewGeneral>(this);
    m_pGeneral->Create(IDD_NEW_GENERAL, this);
    PlacePage(*m_pGeneral, IDC_FIRST_PLACE);
    // The reference box lies over the first page's corner.
    for (int id : {IDC_REFERENCE_GROUP, IDC_REFERENCE})
        if (CWnd* w = GetDlgItem(id)) {
            // The page was created after these controls, and Qt stacks a newer sibling on top, so
            // they must be raised to stay visible.
            w->m_hWnd->raise();
            w->ShowWindow(SW_SHOW);
        }
    // The adjust box concerns objects already in a document, so it is shown only when changing the
    // paper.
    if (!m_bNewDocument)
        SetWindowText(LoadedText(IDS_CHANGE_PAPER_CAPTION));
    else
        ShowControl(IDC_ADJUST, FALSE);
    UpdateData(FALSE);
    m_pGeneral->SetFocus();
    return TRUE;
}

void CDlgNew::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_REFERENCE, m_strReference);
    DDX_Check(pDX, IDC_ADJUST, m_bAdjustObjects);
}

void CDlgNew::OnOK()
{
    // On the custom page OK does nothing until both grid steps are above zero.
    if (m_pCustom && (m_grid.m_stepX <= 0 || m_grid.m_stepY <= 0))
        return;
    CDialog::OnOK();
}

void CDlgNew::PlacePage(CDialog& page, int markerId)
{
    CWnd* marker = GetDlgItem(markerId);
    if (!page.m_hWnd || !marker)
        return;
    page.m_hWnd->move(marker->m_hWnd->geometry().topLeft());
    page.ShowWindow(SW_SHOW);
    // The field the page chose while it was hidden keeps the keyboard.
    if (!page.m_hWnd->isAncestorOf(QApplication::focusWidget()))
        page.SetFocus();
}

void CDlgNew::ShowControl(int id, BOOL bShow)
{
    if (CWnd* w = GetDlgItem(id))
        w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgNew::EnableControl(int id, BOOL bEnable)
{
    if (CWnd* w = GetDlgItem(id))
        w->EnableWindow(bEnable);
}

LRESULT CDlgNew::OnControlChanged(WPARAM wParam, LPARAM lParam)
{
    switch (int(wParam)) {
    case kNewKindChosen: {
        const int index = int(lParam);
        // Indexes below kCustomIndex are product kinds handed on to the product page; kCustomIndex
        // itself opens the grid page.
        if (index < 0 || index > CDlgNewGeneral::kCustomIndex)
            break;
        ShowControl(IDC_PREVIEW, TRUE);
        m_pGeneral->ShowWindow(SW_HIDE);
        if (index == CDlgNewGeneral::kCustomIndex) {
            m_nProductId = 0;
            ShowControl(IDC_REFERENCE_GROUP, FALSE);
            ShowControl(IDC_REFERENCE, FALSE);
            m_pCustom = std::make_unique<CDlgNewPerso>(this);
            m_pCustom->Create(IDD_NEW_CUSTOM, this);
            PlacePage(*m_pCustom, IDC_PAGE_PLACE);
        } else {
            ShowControl(IDC_DESCRIPTION, TRUE);
            m_pProducts = std::make_unique<CDlgNewPavonel>(this, index);
            m_pProducts->Create(IDD_NEW_PRODUCTS, this);
            PlacePage(*m_pProducts, IDC_PAGE_PLACE);
        }
        ShowControl(IDC_BACK, TRUE);
        EnableControl(IDC_ADJUST, TRUE);
        EnableControl(IDOK, TRUE);
        break;
    }
    case kNewProductShown:
    case kNewProductChosen: {
        const auto* item = reinterpret_cast<const SProductItem*>(lParam);
        if (!item)
            break;
        // Set before the two calls below: ShowProduct reads it, and so does FillReferences when
        // the timer fires.
        m_nProductId = item->productId;
        ShowProduct(*item);
        StartReferenceList();
        // Only a chosen product clears the typed reference; one merely shown leaves it. The change
        // notice this may raise ends early in OnReferenceChanged, since the text is then empty.
        if (int(wParam) == kNewProductChosen) {
            m_strReference.Empty();
            UpdateData(FALSE);
        }
        break;
    }
    case kNewGridChanged: {
        const auto* grid = reinterpret_cast<const CGridItem*>(lParam);
        if (!grid)
            break;
        // Copied, so the page's grid item need not outlive the message.
        m_grid = *grid;
        m_preview.SetGridOverlay(m_grid.m_sheetWidth, m_grid.m_sheetHeight, m_grid.m_originX, m_grid.m_originY,
                                 m_grid.m_stepX, m_grid.m_stepY, m_grid.m_labelWidth, m_grid.m_labelHeight,
                                 m_grid.m_optionA, m_grid.m_optionB, m_grid.m_columns, m_grid.m_rows);
        ShowPaperPicture(m_preview, m_pCatalogue, 0, "Blanche", kPaperPictureWhite);
        break;
    }
    default:
        break;
    }
    return 1;
}

void CDlgNew::ShowProduct(const SProductItem& item)
{
    CString text;
    const int state = ChoosePaperPicture(item.pictureName, item.pictureFolder, text, true);
    ShowPaperPicture(m_preview, m_pCatalogue, m_nProductId, text, state);
}

void CDlgNew::OnBack()
{
    // The items are released while the page's window still exists. Resetting the pointers matters
    // too: OnOK would otherwise go on checking the custom grid, and OnReferenceChanged would
    // address a closed product list.
    if (m_pProducts) {
        m_pProducts->ReleaseItems();
        m_pProducts->DestroyWindow();
        m_pProducts.reset();
    }
    if (m_pCustom) {
        m_pCustom->DestroyWindow();
        m_pCustom.reset();
    }
    m_pGeneral->ShowWindow(SW_SHOW);
    m_pGeneral->SetFocus();
    ShowControl(IDC_PREVIEW, FALSE);
    ShowControl(IDC_DESCRIPTION, FALSE);
    ShowControl(IDC_BACK, FALSE);
    ShowControl(IDC_REFERENCE_GROUP, TRUE);
    ShowControl(IDC_REFERENCE, TRUE);
    EnableControl(IDOK, FALSE);
    EnableControl(IDC_ADJUST, FALSE);
}

void CDlgNew::OnReferenceChanged()
{
    UpdateData(TRUE);
    if (m_strReference.IsEmpty())
        return;
    CString pattern;
    int found = 0;
    if (m_pCatalogue && ReferencePattern(m_strReference, pattern))
        found = m_pCatalogue->FindProductByUses(pattern);
    CWnd* ok = GetDlgItem(IDOK);
    if (found != 0) {
        // Further typing that still leads to the current product must not reselect it or restart
        // its reference list.
        if (found == m_nProductId && ok && ok->IsWindowEnabled())
            return;
        // On the first page there is no list to select in, so a catalogue hit is enough. With the
        // product page open, its list must also accept the product, or the current one stays.
        if (!m_pProducts || m_pProducts->SelectProduct(found)) {
            m_nProductId = found;
            if (m_pProducts) {
                SProductItem item;
                int pictureId = 0;
                // The catalogue cannot be null here, because found is nonzero only after a lookup
                // in it.
                if (m_pCatalogue->GetProductPicture(found, 0, pictureId, item.pictureName, item.pictureFolder,
                                                    item.landscape) == CInterfaceBD::kFound)
                    ShowProduct(item);
                StartReferenceList();
            }
            EnableControl(IDOK, TRUE);
            EnableControl(IDC_ADJUST, TRUE);
            return;
        }
    }
    // With the product page open, a failed lookup leaves OK alone, as the list's product still
    // stands.
    if (!m_pProducts)
        EnableControl(IDOK, FALSE);
}

void CDlgNew::StartReferenceList()
{
    // Each call restarts the 100 ms wait, so moving quickly through several products reads the
    // references of the last one only. The heading appears at once and resets m_strDescription, to
    // which FillReferences then appends.
    KillTimer(kReferencesTimer);
    m_strDescription = LoadedText(IDS_REFERENCES) + " : ";
    ShowControl(IDC_DESCRIPTION, TRUE);
    if (CWnd* w = GetDlgItem(IDC_DESCRIPTION))
        w->SetWindowText(m_strDescription);
    SetTimer(kReferencesTimer, 100);
}

void CDlgNew::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kReferencesTimer)
        return;
    // Stopped before the list is filled, which makes the timer fire once per start.
    KillTimer(kReferencesTimer);
    FillReferences();
}

void CDlgNew::FillReferences()
{
    if (!m_pCatalogue)
        return;
    const CString quantityWord = LoadedText(IDS_QUANTITY);
    CString reference;
    int quantity = 0, shown = 0;
    // The references past the fourth are read and left out.
    for (int r = m_pCatalogue->GetFirstReference(m_nProductId, reference, quantity); r == CInterfaceBD::kFound;
         r = m_pCatalogue->GetNextReference(m_nProductId, reference, quantity)) {
        if (shown++ >= kShownReferences)
            continue;
        CString line = reference;
        // A negative quantity leaves the bare reference; zero or more is printed after the
        // quantity word.
        if (quantity >= 0)
            line.Format("%s: %s %d", (LPCTSTR)reference, (LPCTSTR)quantityWord, quantity);
        m_strDescription += "\r\n " + line;
    }
    if (CWnd* w = GetDlgItem(IDC_DESCRIPTION))
        w->SetWindowText(m_strDescription);
}
