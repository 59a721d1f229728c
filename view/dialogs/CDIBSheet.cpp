/*
 * Offers effects by group and tab, previews the chosen one on a copy of the picture and applies it
 * to the document. SetPicture must succeed first, since it makes that copy. A group or tab click
 * goes through PageOfTab, which creates a page on first use, to PlacePage and UpdatePreview, where
 * the page fills m_effect and the result is rendered. OnApply adds a task for the selected picture
 * and OnUndoApplied takes one back; both then renew the copy, so the next preview starts from the
 * picture as it stands.
 */
#include "view/dialogs/CDIBSheet.h"

#include "view/CViewServices.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "document/CTavixDoc.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWaitCursor.h"
#include "undo/CEffetTask.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDIBPages.h"
#include "view/dialogs/FramePlacement.h"

#include <algorithm>

namespace {

struct Tab {
    UINT label;
    DIBPageClass page;
};

// The count must match the array, since BuildTabs and PageOfTab bound their indexes by it alone.
struct Group {
    const Tab* tabs;
    int count;
};

constexpr Tab kSheetReliefs[] = {{61283, kDibShadow}, {61285, kDibNeon}, {61286, kDibRev}, {33085, kDibRelief}, {61294, kDibContour}};
constexpr Tab kSheetTextures[] = {{61265, kDibBriques}, {61266, kDibNuages}, {61267, kDibMosaique2}};
constexpr Tab kSheetArtistic[] = {
    {61272, kDibImpressionisme}, {61273, kDibPointillisme}, {61261, kDibHuile}, {61274, kDibDry}, {61275, kDibMosaique}};
constexpr Tab kSheetLight[] = {{61269, kDibLux}, {61270, kDibLens}, {61271, kDibGlow}};
constexpr Tab kSheetOptics[] = {{61277, kDibLoupe}, {61279, kDibCarreaux}, {61280, kDibMirroir}};
constexpr Tab kSheetDeformations[] = {{61276, kDibSphere}, {61278, kDibOndes}, {61281, kDibPlis}, {61282, kDibPolar}};
constexpr Tab kSheetOthers[] = {{61287, kDibPage}, {61284, kDibOcean}, {61288, kDibTrame}, {33084, kDibFlous}, {33087, kDibSolar},
                           {33088, kDibPoster}};
// Indexed by m_nGroup, so the order must follow the radio buttons in the template, not their ids:
// button 2207 stands fifth, gives 4 and selects kSheetOptics.
constexpr Group kSheetGroups[7] = {{kSheetReliefs, 5}, {kSheetTextures, 3}, {kSheetArtistic, 5}, {kSheetLight, 3},
                              {kSheetOptics, 3},  {kSheetDeformations, 4}, {kSheetOthers, 6}};

const bool registeredDibSheet = CDialogTemplate::Register(IDD_DIB_SHEET, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Effets sur l'image"));
    auto* groups = new QHBoxLayout;
    // Template order gives the group number: "Optiques" comes fifth.
    const std::pair<int, const char*> radios[] = {{2201, "Reliefs"},     {2202, "&Textures"}, {2203, "&Artistiques"},
                                                  {2204, "&Lumière"},    {2207, "Optiques"},  {2205, "&Déformations"},
                                                  {2206, "Diver&s"}};
    bool first = true;
    for (const auto& [id, text] : radios) {
        // DDX_Radio counts from the button with WS_GROUP up to the next control that has it, here
        // the tab control.
        groups->addWidget(t.RadioButton(id, Utf8(text), first ? BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
                                                             : BS_AUTORADIOBUTTON));
        first = false;
    }
    auto* left = new QVBoxLayout;
    left->addLayout(groups);
    left->addWidget(t.TabControl(CDIBSheet::IDC_TAB, WS_TABSTOP | WS_GROUP));
    QLabel* frame = t.Static(CDIBSheet::IDC_PAGE_FRAME, "");
    frame->setMinimumSize(t.DialogUnits(250, 94));
    left->addWidget(frame, 1);
    auto* right = new QVBoxLayout;
    QLabel* preview = t.Static(CDIBSheet::IDC_PREVIEW, "", SS_NOTIFY);
    preview->setFixedSize(CDIBSheet::kPreviewWidth, CDIBSheet::kPreviewHeight);
    right->addWidget(preview);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(t.Button(CDIBSheet::IDC_UNDO_APPLIED, "Annuler"));
    buttons->addWidget(t.Button(CDIBSheet::IDC_APPLY, "Appliquer"));
    buttons->addWidget(t.Button(IDOK, "Fermer", BS_DEFPUSHBUTTON | WS_TABSTOP));
    right->addLayout(buttons);
    right->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(left, 1);
    row->addLayout(right);
    t.SetLayout(row);
});

} // namespace

BEGIN_MESSAGE_MAP(CDIBSheet, CDialog)
    ON_BN_CLICKED(CDIBSheet::IDC_UNDO_APPLIED, OnUndoApplied)
    ON_BN_CLICKED(CDIBSheet::IDC_APPLY, OnApply)
    ON_MESSAGE(WM_CONTROLCHANGED, OnPositionChanged)
    ON_NOTIFY(TCN_SELCHANGE, CDIBSheet::IDC_TAB, OnSelchangeTab)
    ON_CONTROL_RANGE(BN_CLICKED, CDIBSheet::IDC_GROUP_FIRST, CDIBSheet::IDC_GROUP_LAST, OnGroupClicked)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDIBSheet::CDIBSheet(CWnd* pParentWnd) : CDialog(IDD_DIB_SHEET, pParentWnd) {}

CDIBSheet::~CDIBSheet()
{
    m_pCopy.reset();
    DeletePages();
}

BOOL CDIBSheet::SetPicture(CDraw* pPicture, int group)
{
    // A failed clone returns before anything changes, so an earlier copy, ratio and group stay in
    // place.
    CDraw* copy = pPicture ? pPicture->Clone() : nullptr;
    if (!copy)
        return FALSE;
    m_pCopy.reset(copy);
    CRect rc;
    m_pCopy->GetRect(&rc);
    // UpdatePreview divides by this ratio, so a rectangle without height gives 1, and the test
    // below does the same for a zero or negative width.
    m_fRatio = rc.Height() > 0 ? float(rc.Width()) / float(rc.Height()) : 1.0f;
    if (!(m_fRatio > 0.0f))
        m_fRatio = 1.0f;
    m_nGroup = std::clamp(group, 0, 6);
    return TRUE;
}

void CDIBSheet::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_TAB, m_tab);
    DDX_Radio(pDX, IDC_GROUP_FIRST, m_nGroup);
    DDX_Control(pDX, IDC_PREVIEW, m_preview);
}

BOOL CDIBSheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* undo = GetDlgItem(IDC_UNDO_APPLIED))
        undo->EnableWindow(FALSE);
    // The tab control is attached by DoDataExchange, which the base class has just run.
    if (m_tab.m_hWnd)
        BuildTabs();
    return TRUE;
}

void CDIBSheet::BuildTabs()
{
    const Group& group = kSheetGroups[m_nGroup];
    // At the start and after DeletePages, m_pCurrentPage is null until this call returns, so a
    // preview requested during the page's creation stops early.
    m_pCurrentPage = PageOfTab(0);
    for (int i = 0; i < group.count; ++i) {
        CString label;
        label.LoadString(group.tabs[i].label);
        m_tab.InsertItem(i, label);
    }
    m_tab.SetCurSel(0);
    PlacePage();
}

CDIBPropertyPage* CDIBSheet::PageOfTab(int tab)
{
    const Group& group = kSheetGroups[m_nGroup];
    if (tab < 0 || tab >= group.count)
        return nullptr;
    const DIBPageClass which = group.tabs[tab].page;
    // Slots go by page class, not by tab, so the DIBPageClass values used must stay below the size
    // of m_pages.
    auto& page = m_pages[which];
    if (!page) {
        page = MakeDIBPage(which, this);
        page->Create(DIBPageTemplate(which), this);
        ReserveFrame(*this, IDC_PAGE_FRAME, {page.get()});
    }
    return page.get();
}

void CDIBSheet::PlacePage()
{
    if (!m_pCurrentPage)
        return;
    PlaceOverFrame(*this, IDC_PAGE_FRAME, m_pCurrentPage);
    m_pCurrentPage->ShowWindow(SW_SHOW);
    // This must precede SetMarker: it refreshes m_effect from the new page, and the marker takes
    // its position from there.
    UpdatePreview();
    m_preview.SetMarker(int(m_effect.m_nParam9), int(m_effect.m_nParam10), m_pCurrentPage->GetMarkerStyle());
    m_preview.Invalidate();
}

// The layout moves the frame when the dialog takes its size: the page follows.
void CDIBSheet::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceOverFrame(*this, IDC_PAGE_FRAME, m_pCurrentPage);
}

void CDIBSheet::DeletePages()
{
    // Cleared first, so that an UpdatePreview set off while windows are being destroyed finds no
    // page rather than a deleted one.
    m_pCurrentPage = nullptr;
    for (auto& page : m_pages)
        if (page) {
            if (page->m_hWnd)
                page->DestroyWindow();
            page.reset();
        }
}

void CDIBSheet::UpdatePreview()
{
    CWaitCursor wait;
    auto* copy = dynamic_cast<CTvxBmp*>(m_pCopy.get());
    if (!m_preview.m_hWnd || !copy || !m_pCurrentPage)
        return;
    CRect client;
    m_preview.GetClientRect(&client);
    int w = client.Width();
    // Fits the picture by width, then by height if it is too tall, keeping its proportions. In an
    // area of 238 x 258, a ratio of 2 gives 238 x 119; a ratio of 0.5 first gives a height of 476,
    // then 129 x 258.
    int h = int(w / m_fRatio + 0.5f);
    if (h > client.Height()) {
        h = client.Height();
        w = int(h * m_fRatio + 0.5f);
    }
    // A very long or narrow picture could round to 0 in one direction.
    w = std::max(w, 1);
    h = std::max(h, 1);
    m_pCurrentPage->FillEffect(m_effect);
    struct_LEAD_Bitmap shown;
    if (!RenderEffectPreview(*copy, m_effect, w, h, &shown)) {
        m_preview.SetBitmap(nullptr);
        return;
    }
    m_preview.SetBitmap(&shown);
    L_FreeBitmap(&shown);
}

BOOL RenderEffectPreview(const CTvxBmp& picture, const SEffet& effect, int width, int height, struct_LEAD_Bitmap* pOut)
{
    // The picture after its own effects, at full size, with the new effect
    // on top: no reduced copy, so that the preview shows what applying gives.
    struct_LEAD_Bitmap result;
    picture.m_dib.GetBitmap(&result, CDIB::kResult);
    // The original serves when no processed result is allocated.
    if (!result.Flags.Allocated)
        picture.m_dib.GetBitmap(&result, CDIB::kOriginal);
    CForeBmp preview;
    if (!result.Flags.Allocated || !preview.LoadFromBitmap(0, 0, result))
        return FALSE;
    preview.AddEffect(effect, TRUE);
    return preview.RenderToBitmap(pOut, width, height, 0xffffff);
}

void CDIBSheet::CloneSelection()
{
    CViewServices* app = ViewServices();
    CTavixView* view = app ? app->GetActiveTavixView() : nullptr;
    CDraw* selected = view ? view->GetSingleSelection() : nullptr;
    // Without a view, a single selection or a clone, the former copy stays, so the preview still
    // has a picture.
    if (CDraw* copy = selected ? selected->Clone() : nullptr)
        m_pCopy.reset(copy);
}

void CDIBSheet::OnApply()
{
    if (!m_pCurrentPage)
        return;
    // Read again so that the task gets what the controls hold now, not what the last preview used.
    m_pCurrentPage->FillEffect(m_effect);
    CViewServices* app = ViewServices();
    CTavixView* view = app ? app->GetActiveTavixView() : nullptr;
    CDraw* selected = view ? view->GetSingleSelection() : nullptr;
    CTavixDoc* doc = view ? view->GetTavixDocument() : nullptr;
    if (!selected || !doc)
        return;
    doc->m_taskStack.AddTask(new CEffetTask(doc, selected, &m_effect));
    CloneSelection();
    UpdatePreview();
    // The count before the increment is 0 only when no apply is outstanding, the one case where
    // the button is disabled.
    if (m_nApplied++ == 0)
        GetDlgItem(IDC_UNDO_APPLIED)->EnableWindow(TRUE);
}

void CDIBSheet::OnUndoApplied()
{
    CViewServices* app = ViewServices();
    CTavixDoc* doc = app ? app->GetActiveDocument() : nullptr;
    // The count limits this to the dialog's own tasks: after two applies, a third call returns
    // here instead of undoing an earlier change to the document.
    if (m_nApplied == 0 || !doc)
        return;
    // Taken back for good: the dialog's tries leave nothing to redo.
    doc->m_taskStack.UndoAndDiscardLast();
    if (--m_nApplied == 0) {
        GetDlgItem(IDC_UNDO_APPLIED)->EnableWindow(FALSE);
        // Focus moves off the button just disabled, which can no longer take keys.
        GetDlgItem(IDC_APPLY)->SetFocus();
    }
    CloneSelection();
    UpdatePreview();
}

LRESULT CDIBSheet::OnPositionChanged(WPARAM wParam, LPARAM lParam)
{
    // With a non-zero lParam, wParam packs x in its low byte and y in the next: 0x3250 gives x 80
    // and y 50. With zero, only the preview is rebuilt.
    if (lParam && m_pCurrentPage)
        m_pCurrentPage->SetCentre(int(wParam & 0xff), int((wParam >> 8) & 0xff));
    UpdatePreview();
    return 1;
}

void CDIBSheet::OnSelchangeTab(NMHDR*, LRESULT* pResult)
{
    // Hidden while m_pCurrentPage still points to it. If PageOfTab gives null, the pointer is
    // unchanged and PlacePage shows the same page again.
    if (m_pCurrentPage)
        m_pCurrentPage->ShowWindow(SW_HIDE);
    if (CDIBPropertyPage* page = PageOfTab(m_tab.GetCurSel()))
        m_pCurrentPage = page;
    PlacePage();
    *pResult = 0;
}

void CDIBSheet::OnGroupClicked(UINT)
{
    DeletePages();
    CDataExchange dx(this, TRUE);
    DDX_Radio(&dx, IDC_GROUP_FIRST, m_nGroup);
    // DDX_Radio gives -1 when no button is checked, which would index before the start of
    // kSheetGroups.
    if (m_nGroup < 0 || m_nGroup > 6)
        m_nGroup = 0;
    m_tab.DeleteAllItems();
    BuildTabs();
}
