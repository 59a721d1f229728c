/*
 * Lists the catalogue products of one page size in a two-column list and keeps the chosen
 * product's id in m_nProductId. The caller sets the page size before the dialog opens, because the
 * list is filled once, during initialisation. Typed text goes through a pattern search to a
 * product id, then to that product's row. Selecting a row, by mouse or by code, ends in
 * OnItemChanged, which records the id and draws the grid in the preview.
 */
#include "view/dialogs/newdoc/CDlgRef.h"

#include "view/CViewServices.h"
#include "platform/afx/Utf8Text.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/PaperPicture.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QLayout>
#include <QWidget>

BEGIN_MESSAGE_MAP(CDlgRef, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, CDlgRef::IDC_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, CDlgRef::IDC_LIST, OnItemDoubleClicked)
    ON_EN_CHANGE(CDlgRef::IDC_REFERENCE, OnReferenceChanged)
END_MESSAGE_MAP()

namespace {

// Longest reference text put in a row; a longer one is cut by Left when the row is inserted.
constexpr int kMaxReferenceText = 255;

const bool registeredReferences = CDialogTemplate::Register(IDD_REFERENCES, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Références Pavonel"));
    auto* left = new QVBoxLayout;
    QLineEdit* reference = t.Edit(CDlgRef::IDC_REFERENCE);
    t.SetSizeDU(reference, 116, 13);
    left->addWidget(reference);
    QLabel* preview = t.Static(CDlgRef::IDC_PREVIEW, "", SS_LEFT | SS_SUNKEN);
    t.SetSizeDU(preview, 116, 141);
    left->addWidget(preview);
    left->addStretch();
    QWidget* list = t.ListControl(CDlgRef::IDC_LIST, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER |
                                                         WS_TABSTOP);
    t.SetSizeDU(list, 207, 170);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(list);
    auto* column = new QVBoxLayout;
    column->addLayout(top);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

CString ColumnTitle(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

void CDlgRef::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REFERENCE, m_strReference);
}

// The two controls are subclassed before use: the preview needs its own class to draw, and the
// list must be attached before columns and rows go in.
BOOL CDlgRef::OnInitDialog()
{
    CDialog::OnInitDialog();
    CViewServices* app = ViewServices();
    m_pCatalogue = app ? app->Catalogue() : nullptr;
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    m_list.SubclassDlgItem(IDC_LIST, this);
    // Product 0 has no grid, and the white state still ends in SetOverlay, so the overlay is
    // removed right after to leave bare paper until a row is selected.
    ShowPaperPicture(m_preview, nullptr, 0, "Blanche", kPaperPictureWhite);
    m_preview.DeleteOverlay();
    // The layout is applied now so that the client width read below is the final one. A width of
    // 300 then gives columns of 120 and 180.
    if (QLayout* layout = m_hWnd->layout())
        layout->activate();
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, ColumnTitle(IDS_REFERENCES), LVCFMT_LEFT, client.Width() * 4 / 10);
    m_list.InsertColumn(1, ColumnTitle(IDS_PRINT_TYPE), LVCFMT_LEFT, client.Width() * 6 / 10);
    FillReferenceList();
    // FALSE tells the dialog manager to leave the focus alone, since FillReferenceList has put it
    // on the list.
    return FALSE;
}

void CDlgRef::FillReferenceList()
{
    if (!m_pCatalogue)
        return;
    int id = 0;
    CString reference, printType;
    // Each fetch writes the row into the same three variables, so they are copied into the list
    // before the next one. The loop ends on any answer other than kFound.
    for (int r = m_pCatalogue->SelectDistinct("qry5_AllRefs", "PageSizeX=? AND PageSizeY=?",
                                              {m_nPageWidth, m_nPageHeight}, TRUE, "",
                                              {{"IdProduit", id}, {"refnum", reference}, {"NomTypePrint", printType}});
         r == CInterfaceBD::kFound; r = m_pCatalogue->SelectDistinctNext({id, reference, printType})) {
        const int at = m_list.InsertItem(m_list.GetItemCount(), reference.Left(kMaxReferenceText));
        // The row carries its product id; SelectProduct and OnItemChanged read it back from there.
        m_list.SetItemData(at, DWORD_PTR(id));
        m_list.SetItemText(at, 1, printType);
    }
    m_list.SetFocus();
    // Selecting the first row comes last, when its id is already stored, because the change
    // notification leads to OnItemChanged.
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL CDlgRef::SelectProduct(int productId)
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (int(m_list.GetItemData(i)) != productId)
            continue;
        // Only the row's state is changed here; the notification that follows updates m_nProductId
        // and the preview.
        m_list.EnsureVisible(i, FALSE);
        m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return TRUE;
    }
    return FALSE;
}

void CDlgRef::OnItemChanged(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    *pResult = 0;
    // A row losing its selection says nothing.
    if (nm->iItem < 0 || !(nm->uNewState & LVIS_SELECTED))
        return;
    // A deselection returns above, so the id of the last selected row is kept when no row is
    // selected.
    m_nProductId = int(m_list.GetItemData(nm->iItem));
    m_preview.SetOverlay(m_pCatalogue, m_nProductId);
}

void CDlgRef::OnItemDoubleClicked(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnOK();
}

void CDlgRef::OnReferenceChanged()
{
    UpdateData(TRUE);
    CString pattern;
    // Nothing is searched while the text is too short: "12" gives no pattern, "123" gives "*-123".
    if (m_strReference.IsEmpty() || !m_pCatalogue || !ReferencePattern(m_strReference, pattern))
        return;
    const int found = m_pCatalogue->FindProductByUses(pattern);
    // A product of another size is not listed: nothing changes.
    if (found != 0 && found != m_nProductId)
        SelectProduct(found);
}
