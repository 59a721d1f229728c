// The first page and the product page of the new-document dialog.
#include "widgets/ControlMessages.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/CDlgNew.h"
#include "view/CViewServices.h"
#include "resources/StringIds.h"

#include <QLayout>
#include <QWidget>

// The range runs on through IDC_CUSTOM_GRID, so one handler serves the ten paper kinds and the
// custom sheet. It relies on the ids being consecutive: 2044 to 2053, then 2054.
BEGIN_MESSAGE_MAP(CDlgNewGeneral, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgNewGeneral::IDC_FIRST_KIND, CDlgNewGeneral::IDC_CUSTOM_GRID, OnKindButton)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgNewPavonel, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgNewPavonel::IDC_TABS, OnTabChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, CDlgNewPavonel::IDC_LIST, OnItemChanged)
    ON_NOTIFY(NM_CLICK, CDlgNewPavonel::IDC_LIST, OnItemClicked)
    ON_NOTIFY(NM_DBLCLK, CDlgNewPavonel::IDC_LIST, OnItemDoubleClicked)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgNewPavonel::IDC_LIST, OnColumnClicked)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxFirstText = 255;
constexpr int kMaxColumnTitle = 31;

CString PageText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

int CompareProductItems(LPARAM lParam1, LPARAM lParam2, LPARAM column)
{
    const auto* a = reinterpret_cast<const SProductItem*>(lParam1);
    const auto* b = reinterpret_cast<const SProductItem*>(lParam2);
    // The values compared are the rows' item data. A row whose data has been reset to 0 has no
    // record to read, so it ranks equal to its neighbour.
    if (!a || !b)
        return 0;
    if (column == 0)
        return a->firstText.Compare(b->firstText) > 0 ? 1 : 0;
    if (column == 1)
        return a->printType.Compare(b->printType) > 0 ? 1 : 0;
    return 0;
}

// --- First page ----------------------------------------------------------------

BOOL CDlgNewGeneral::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Control ids and bitmap ids run in parallel: button 3 is control 2047 with bitmap 2058. The
    // custom sheet's button lies outside the loop and keeps its plain face.
    for (int i = 0; i < 10; ++i)
        if (m_buttons[i].SubclassDlgItem(IDC_FIRST_KIND + i, this))
            m_buttons[i].SetFaceBitmap(kFirstBitmap + i);
    return TRUE;
}

void CDlgNewGeneral::OnKindButton(UINT nID)
{
    UpdateData(TRUE);
    // Turns the control id into the index the dialog expects: 2047 gives 3, and the custom sheet's
    // 2054 gives 10, which is kCustomIndex.
    m_nKind = int(nID) - IDC_FIRST_KIND;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTROLCHANGED, kNewKindChosen, LPARAM(m_nKind));
}

// --- Product page --------------------------------------------------------------

CDlgNewPavonel::~CDlgNewPavonel() { ReleaseItems(); }

BOOL CDlgNewPavonel::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tabs.SubclassDlgItem(IDC_TABS, this);
    m_list.SubclassDlgItem(IDC_LIST, this);
    // Shift+Tab from the list reaches the tabs, whatever came before the page.
    if (m_tabs.m_hWnd && m_list.m_hWnd)
        QWidget::setTabOrder(m_tabs.m_hWnd, m_list.m_hWnd);
    if (CInterfaceBD* db = ViewServices() ? ViewServices()->Catalogue() : nullptr) {
        CString label;
        int id = 0;
        // Kind indexes start at 0 and IdType at 1, so kind 2 reads type 3. The first call binds
        // its results by column name, the following ones by position, so label and id must keep
        // this order in both.
        for (int r = db->SelectDistinct("qvs4_SousTypes", "IdType=?", {m_nKindIndex + 1}, TRUE, "Id",
                                        {{"Label", label}, {"Id", id}});
             r == CInterfaceBD::kFound; r = db->SelectDistinctNext({label, id})) {
            // A tab and its sub-type id are added together, so that a tab's index also finds its
            // id in m_subTypes.
            m_tabs.InsertItem(m_tabs.GetItemCount(), label);
            m_subTypes.push_back(id);
        }
    }
    if (m_tabs.GetItemCount() > 0)
        m_tabs.SetCurSel(0);
    // The layout gives the list its width before the columns share it.
    if (QLayout* layout = m_hWnd->layout())
        layout->activate();
    CRect client;
    m_list.GetClientRect(&client);
    // The columns take 40 and 60 percent of the width: 300 pixels give 120 and 180.
    m_list.InsertColumn(0, PageText(IDS_MOTIF), LVCFMT_LEFT, client.Width() * 4 / 10);
    m_list.InsertColumn(1, PageText(IDS_PRINT_TYPE), LVCFMT_LEFT, client.Width() * 6 / 10);
    FillProductList();
    // FALSE leaves the focus where FillProductList may have put it; TRUE would let the dialog move
    // it to its first control.
    return FALSE;
}

// The rows hold raw pointers into m_items, so these are set to 0 before the records go. Readers of
// the item data test for null and skip such a row. The destructor comes here too, hence the test
// for a list window.
void CDlgNewPavonel::ReleaseItems()
{
    if (m_list.m_hWnd)
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            m_list.SetItemData(i, 0);
    m_items.clear();
}

// Rebuilds the list for the current tab. The old records are released while their rows still
// exist, then the rows are deleted. Without a catalogue or a valid tab the list stays empty.
void CDlgNewPavonel::FillProductList()
{
    ReleaseItems();
    m_list.DeleteAllItems();
    const int tab = m_tabs.GetCurSel();
    CInterfaceBD* db = ViewServices() ? ViewServices()->Catalogue() : nullptr;
    if (!db || tab < 0 || tab >= int(m_subTypes.size()))
        return;
    const int subType = m_subTypes[size_t(tab)];
    // Plain sheets ("Blanc") are told apart by their references, others by
    // their motifs.
    CString condition;
    int blank = 0;
    // A sub-type with no conditions row counts as one that is not plain, and shows motifs.
    if (db->Select("qvs4_Conditions", "IdSousType=?", {subType}, FALSE, {{"Condition", condition}, {"Blanc", blank}}) !=
        CInterfaceBD::kFound)
        blank = 0;
    m_list.SetColumnText(0, PageText(blank ? IDS_REFERENCES : IDS_MOTIF).Left(kMaxColumnTitle));
    SProductItem row;
    // The same row variable receives each result in turn, so every record must be copied out
    // before the next fetch. The order of the fields in SelectDistinctNext has to match the order
    // of the columns bound here.
    for (int r = db->SelectDistinct(kTabProductTables, "IdSousType = ?", {subType}, TRUE, "",
                                    {{"IdProduit", row.productId},
                                     {blank ? "refnum" : "NomMotif", row.firstText},
                                     {"NomTypePrint", row.printType},
                                     {"NomPicture", row.pictureName},
                                     {"DirectoryPicture", row.pictureFolder},
                                     {"LandscapePicture", row.landscape}});
         r == CInterfaceBD::kFound;
         r = db->SelectDistinctNext(
             {row.productId, row.firstText, row.printType, row.pictureName, row.pictureFolder, row.landscape})) {
        const int at = m_list.InsertItem(m_list.GetItemCount(), row.firstText.Left(kMaxFirstText));
        // Each record is allocated on its own, so its address, kept in the row, stays valid when
        // the vector grows.
        m_items.push_back(std::make_unique<SProductItem>(row));
        m_list.SetItemData(at, DWORD_PTR(m_items.back().get()));
        m_list.SetItemText(at, 1, row.printType);
    }
    // A user walking the tabs with the arrows stays on them.
    if (GetFocus() != &m_tabs)
        m_list.SetFocus();
    // Set before the first row is selected, so that this selection is told as a user's choice and
    // not as the page's own.
    m_bUserAction = TRUE;
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

BOOL CDlgNewPavonel::SelectProduct(int productId)
{
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        const auto* item = reinterpret_cast<const SProductItem*>(m_list.GetItemData(i));
        if (!item || item->productId != productId)
            continue;
        // Selecting the row leads to OnItemChanged and Tell, which reads this flag. It is down
        // just for the selection, so the parent receives kNewProductShown, and later selections
        // count as the user's again.
        m_bUserAction = FALSE;
        m_list.EnsureVisible(i, FALSE);
        m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_bUserAction = TRUE;
        return TRUE;
    }
    return FALSE;
}

// The parent gets the address of the page's own record. That address holds until the next refill
// or release, so a parent that needs the product longer has to copy it.
void CDlgNewPavonel::Tell(int row)
{
    if (row < 0)
        return;
    const auto* item = reinterpret_cast<const SProductItem*>(m_list.GetItemData(row));
    if (CWnd* parent = GetParent(); parent && item)
        parent->SendMessage(WM_CONTROLCHANGED, m_bUserAction ? kNewProductChosen : kNewProductShown, LPARAM(item));
}

void CDlgNewPavonel::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    FillProductList();
    *pResult = 0;
}

void CDlgNewPavonel::OnItemChanged(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    // A row losing its selection says nothing.
    if (nm->uNewState & LVIS_SELECTED)
        Tell(nm->iItem);
    *pResult = 0;
}

void CDlgNewPavonel::OnItemClicked(NMHDR* pNotify, LRESULT* pResult)
{
    // A click on the print type selects its row as well.
    const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
    // Selecting the row brings the notice through OnItemChanged, so nothing is told here. A row
    // that is already selected is left alone.
    if (nm->iSubItem == 1 && nm->iItem >= 0 && !(m_list.GetItemState(nm->iItem, LVIS_SELECTED) & LVIS_SELECTED))
        m_list.SetItemState(nm->iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    *pResult = 0;
}

void CDlgNewPavonel::OnItemDoubleClicked(NMHDR*, LRESULT* pResult)
{
    // A double click acts as the parent's OK button; the product was already told when its row was
    // selected.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, IDOK, 0);
    *pResult = 0;
}

void CDlgNewPavonel::OnColumnClicked(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    // The clicked column's index reaches CompareProductItems as its third argument. Sorting moves
    // the rows and leaves m_items as it is, so the pointers in the rows stay good.
    m_list.SortItems(CompareProductItems, DWORD_PTR(nm->iSubItem));
    *pResult = 0;
}
