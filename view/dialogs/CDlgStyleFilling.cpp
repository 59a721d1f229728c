/*
 * Edits one CSettings record through four tab pages and two colour editors, and applies each
 * choice at once. The caller sets m_pRecord before the dialog opens, and the pages work on that
 * same record through their owner. A page handler passes a small write function to ApplyChoice,
 * which takes back the previous choice, changes the record and calls m_apply. Colours go around
 * this path and end the chance to take the previous choice back. Pages are built when their tab is
 * first shown, so their controls reflect the record at that moment.
 */
#include "view/dialogs/CDlgStyleFilling.h"

#include "view/CViewServices.h"
#include "platform/afx/Utf8Text.h"
#include "view/dialogs/color/CCtrlCouleur.h"
#include "widgets/ControlMessages.h"
#include "drawing/CSettings.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CWndWidget.h"
#include "resources/StringIds.h"
#include "widgets/CDIBStatic.h"
#include "view/dialogs/FramePlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSlider>
#include <memory>

namespace {

// Full opacity. The slider shows transparency, the other way round: opacity 200 stands at position
// 55.
constexpr int kOpaque = 255;
// The raster operations of the mode list, in its order.
constexpr int kModeRops[4] = {13, 15, 9, 2};

// A grid of fill samples, columns wide.
void AddSampleGrid(CDialogTemplate& t, QGridLayout* grid, int firstId, int count, int columns, int row0 = 0)
{
    // IDs run on from firstId without gaps, because the click handlers get the sample's index by
    // subtracting it. With 6 columns, sample 7 lands in the second row, second column.
    for (int i = 0; i < count; ++i) {
        CWndWidget* sample = t.Custom(firstId + i, kFillingSampleClass, "", WS_TABSTOP);
        sample->setFixedSize(t.DialogUnits(24, 14));
        grid->addWidget(sample, row0 + i / columns, i % columns);
    }
}

// A placeholder that a colour editor covers.
QLabel* EditorFrame(CDialogTemplate& t, int id)
{
    QLabel* frame = t.Static(id, "");
    frame->setMinimumSize(t.DialogUnits(90, 40));
    return frame;
}

const bool registeredFilling = CDialogTemplate::Register(IDD_STYLE_FILLING, [](CDialogTemplate& t) {
    t.SetCaption("Style de remplissage");
    auto* column = new QVBoxLayout;
    column->addWidget(t.TabControl(CDlgStyleFilling::IDC_TAB));
    // The static only holds room in the layout; the pages are windows of their own, laid over it
    // by ShowTab and OnSize. The two editor frames below work the same way.
    QLabel* frame = t.Static(CDlgStyleFilling::IDC_PAGE_FRAME, "");
    frame->setMinimumSize(t.DialogUnits(170, 110));
    column->addWidget(frame, 1);
    auto* editors = new QHBoxLayout;
    editors->addWidget(EditorFrame(t, CDlgStyleFilling::IDC_FIRST_COLOR));
    editors->addWidget(EditorFrame(t, CDlgStyleFilling::IDC_SECOND_COLOR));
    column->addLayout(editors);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

const bool registeredUsual = CDialogTemplate::Register(IDD_FILL_USUAL, [](CDialogTemplate& t) {
    // A page lives inside the dialog, so it is a child window and has no caption or buttons of its
    // own.
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    grid->addWidget(t.RadioButton(CDlgFillingUsuel::IDC_NONE, "Pas de remplissage",
                                  BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                    0, 0, 1, 3);
    grid->addWidget(t.RadioButton(CDlgFillingUsuel::IDC_SOLID, "Couleur solide"), 1, 0, 1, 3);
    grid->addWidget(t.RadioButton(CDlgFillingUsuel::IDC_RADIAL, "Radial"), 2, 0, 1, 3);
    AddSampleGrid(t, grid, CDlgFillingUsuel::IDC_RADIAL_FIRST, 3, 3, 3);
    grid->addWidget(t.CheckBox(CDlgFillingUsuel::IDC_CLEAR_BACKGROUND, "Fond transparent",
                               BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
                    4, 0, 1, 3);
    grid->addWidget(t.Static(IDC_STATIC, "Transparence : "), 5, 0);
    grid->addWidget(t.Slider(CDlgFillingUsuel::IDC_TRANSPARENCY), 5, 1, 1, 2);
    grid->addWidget(t.Static(IDC_STATIC, "Mode : "), 6, 0);
    grid->addWidget(t.ComboBox(CDlgFillingUsuel::IDC_MODE), 6, 1, 1, 2);
    t.SetLayout(grid);
});

const bool registeredPattern = CDialogTemplate::Register(IDD_FILL_PATTERN, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    // The check box below takes row 6, which leaves rows 0 to 5, or 36 samples at 6 columns.
    AddSampleGrid(t, grid, CDlgFillingPattern::IDC_FIRST, CDlgFillingPattern::kButtons, 6);
    grid->addWidget(t.CheckBox(CDlgFillingPattern::IDC_CLEAR_BACKGROUND, "Fond transparent",
                               BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
                    6, 0, 1, 6);
    t.SetLayout(grid);
});

const bool registeredGradient = CDialogTemplate::Register(IDD_FILL_GRADIENT, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    AddSampleGrid(t, grid, CDlgFillingGradient::IDC_FIRST, CDlgFillingGradient::kButtons, 6);
    t.SetLayout(grid);
});

const bool registeredTexture = CDialogTemplate::Register(IDD_FILL_TEXTURE, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* grid = new QGridLayout;
    // Read only: the path changes only after OnBrowse has loaded a picture.
    QLineEdit* path = t.Edit(CDlgFillingTexture::IDC_PATH, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER);
    grid->addWidget(path, 0, 0, 1, 2);
    grid->addWidget(t.Button(CDlgFillingTexture::IDC_BROWSE, "..."), 0, 2);
    QLabel* preview = t.Static(CDlgFillingTexture::IDC_PREVIEW, "");
    preview->setFixedSize(t.DialogUnits(60, 48));
    grid->addWidget(preview, 1, 0, 2, 1);
    grid->addWidget(t.CheckBox(CDlgFillingTexture::IDC_REPEAT, Utf8("Motif répété")), 1, 1, 1, 2);
    grid->addWidget(t.Slider(CDlgFillingTexture::IDC_SCALE), 2, 1, 1, 2);
    t.SetLayout(grid);
});

// The cast is unchecked, so id must name a slider of a page whose window exists.
CSliderCtrl* Slider(CWnd* page, int id) { return static_cast<CSliderCtrl*>(page->GetDlgItem(id)); }

// Ties each sample window to its kind, its style code and the shared record. The samples keep a
// pointer to the record, so it must outlive them, and a colour written to it shows at their next
// repaint. styleOf turns a button index into the code stored in m_fillStyle.
void SetupSamples(CWnd* page, CBFilling* samples, int firstId, int count, int kind, const CSettings* record,
                  int (*styleOf)(int))
{
    for (int i = 0; i < count; ++i) {
        samples[i].m_nKind = kind;
        samples[i].m_nStyle = styleOf(i);
        samples[i].m_pRecord = record;
        samples[i].SubclassDlgItem(firstId + i, page);
    }
}

// The radial styles are numbered like their buttons, 0 to 2.
int RadialStyle(int i) { return i; }

} // namespace

// --- The dialog ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgStyleFilling, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgStyleFilling::IDC_TAB, OnTabChanged)
    ON_WM_SIZE()
    ON_MESSAGE(WM_COLORCHANGED, OnColorChanged)
END_MESSAGE_MAP()

CDlgStyleFilling::CDlgStyleFilling(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgStyleFilling::~CDlgStyleFilling() = default;

// Undoes the last applied choice at most once: the flag drops afterwards, so a second call does
// nothing until another choice has added a task.
void CDlgStyleFilling::TakeBackChoice()
{
    if (m_bTaskApplied && m_takeBack)
        m_takeBack();
    m_bTaskApplied = FALSE;
}

// Successive choices replace each other instead of piling up as tasks. The record is written
// before m_apply runs, so the caller finds the new values in it, and it is written even when no
// m_apply is set. A zero answer means no task was added, and nothing will be taken back next time.
void CDlgStyleFilling::ApplyChoice(UINT nID, const std::function<void(CSettings&)>& write)
{
    TakeBackChoice();
    write(*m_pRecord);
    m_bTaskApplied = m_apply && m_apply(nID) != 0;
}

// Editors not yet created are skipped, so this may be called before both exist.
void CDlgStyleFilling::ShowEditors(BOOL bFirst, BOOL bSecond)
{
    const BOOL shown[2] = {bFirst, bSecond};
    for (int i = 0; i < 2; ++i)
        if (m_editors[i] && m_editors[i]->m_hWnd)
            m_editors[i]->ShowWindow(shown[i] ? SW_SHOW : SW_HIDE);
}

// The modes are the radio numbers of the "Usuel" page: 0 no fill and no editor, 1 solid with the
// first colour, 2 radial with both.
void CDlgStyleFilling::ShowEditorsForMode(int mode) { ShowEditors(mode != 0, mode == 2); }

BOOL CDlgStyleFilling::IsEditorShown(int which) const
{
    const auto& editor = m_editors[which == 0 ? 0 : 1];
    // isHidden looks at the editor's own state, not its parents', so an editor counts as shown
    // even while the dialog is not yet on screen.
    return editor && editor->m_hWnd && !editor->m_hWnd->isHidden();
}

BOOL CDlgStyleFilling::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_TAB, this);
    const UINT captions[4] = {IDS_TAB_USUAL, IDS_TAB_HATCHES, IDS_TAB_GRADIENTS, IDS_TAB_TEXTURES};
    for (int i = 0; i < 4; ++i) {
        CString caption;
        caption.LoadString(captions[i]);
        m_tab.InsertItem(i, caption);
    }
    const int frames[2] = {IDC_FIRST_COLOR, IDC_SECOND_COLOR};
    // These group numbers tell the colours apart later: OnColorChanged takes 9 as the second
    // colour.
    const int groups[2] = {8, 9};
    const COLORREF colors[2] = {m_pRecord->m_fillColor, m_pRecord->m_secondColor};
    for (int i = 0; i < 2; ++i) {
        m_editors[i] = std::make_unique<CCtrlCouleur>(this);
        m_editors[i]->m_nKind = groups[i];
        m_editors[i]->m_color = colors[i];
        m_editors[i]->Create(IDD_COLOR_EDITOR, this);
        ReserveFrame(*this, frames[i], {m_editors[i].get()});
        // Both start hidden; the switch below shows those the fill kind needs, and a texture needs
        // none.
        m_editors[i]->ShowWindow(SW_HIDE);
    }
    int tab = kUsualTab;
    switch (m_pRecord->m_fillKind) {
    case kFillHatch:
        tab = kHatchTab;
        ShowEditors(TRUE, TRUE);
        break;
    case kFillGradient:
        tab = kGradientTab;
        ShowEditors(TRUE, TRUE);
        break;
    case kFillTexture: tab = kTextureTab; break;
    default:
        // The page sets the editors for its own mode.
        ShowEditors(m_pRecord->m_fillKind != 0, FALSE);
        break;
    }
    m_tab.SetCurSel(tab);
    // Setting the current tab by code sends no TCN_SELCHANGE, so the page is shown here. The
    // editors must exist by now, because the "Usuel" page shows or hides them while it is being
    // created.
    ShowTab(tab);
    return TRUE;
}

// Returns the page of a tab, creating it on first use and keeping it afterwards. Its OnInitDialog
// therefore runs once, and later visits find the controls as they were left.
CDialog* CDlgStyleFilling::Page(int tab)
{
    auto& page = m_pages[tab];
    if (!page) {
        static constexpr UINT templates[4] = {IDD_FILL_USUAL, IDD_FILL_PATTERN, IDD_FILL_GRADIENT, IDD_FILL_TEXTURE};
        switch (tab) {
        case kUsualTab: page = std::make_unique<CDlgFillingUsuel>(this); break;
        case kHatchTab: page = std::make_unique<CDlgFillingPattern>(this); break;
        case kGradientTab: page = std::make_unique<CDlgFillingGradient>(this); break;
        default: page = std::make_unique<CDlgFillingTexture>(this); break;
        }
        page->Create(templates[tab], this);
        ReserveFrame(*this, IDC_PAGE_FRAME, {page.get()});
    }
    return page.get();
}

void CDlgStyleFilling::ShowTab(int tab)
{
    // Fetched before the list is built, so that a page created just now is in it. Tabs never
    // opened give null entries.
    CDialog* page = Page(tab);
    ShowPageOverFrame(*this, IDC_PAGE_FRAME, page,
                      {m_pages[0].get(), m_pages[1].get(), m_pages[2].get(), m_pages[3].get()});
}

void CDlgStyleFilling::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has attached the tab control. The slot is read
    // directly rather than through Page, so that resizing never creates a page.
    if (m_tab.m_hWnd)
        PlaceOverFrame(*this, IDC_PAGE_FRAME, m_pages[m_tab.GetCurSel()].get());
    PlaceOverFrame(*this, IDC_FIRST_COLOR, m_editors[0].get());
    PlaceOverFrame(*this, IDC_SECOND_COLOR, m_editors[1].get());
}

// A new tab sets the kind the next choice (or "OK") gives; nothing is applied.
void CDlgStyleFilling::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    const int tab = m_tab.GetCurSel();
    // Must come before the kind changes: a page opened for the first time reads the old kind to
    // know whether m_fillStyle is its own. Coming from a gradient with code 1000, the hatch page
    // sees a foreign kind and starts at hatch 0 instead of taking 1000 as a hatch.
    ShowTab(tab);
    switch (tab) {
    case kUsualTab: m_pRecord->m_fillKind = kFillSolid; break;
    case kHatchTab:
        m_pRecord->m_fillKind = kFillHatch;
        ShowEditors(TRUE, TRUE);
        break;
    case kGradientTab:
        m_pRecord->m_fillKind = kFillGradient;
        ShowEditors(TRUE, TRUE);
        break;
    default:
        m_pRecord->m_fillKind = kFillTexture;
        ShowEditors(FALSE, FALSE);
        break;
    }
    *pResult = 0;
}

// A colour is a step of its own: the next choice no longer takes it back.
LRESULT CDlgStyleFilling::OnColorChanged(WPARAM wParam, LPARAM lParam)
{
    m_bTaskApplied = FALSE;
    // Any group other than 9 is stored as the first colour.
    if (wParam == 9)
        m_pRecord->m_secondColor = COLORREF(lParam);
    else
        m_pRecord->m_fillColor = COLORREF(lParam);
    if (m_applyColor)
        m_applyColor(int(wParam), COLORREF(lParam));
    // The samples show the new colour.
    for (auto& page : m_pages)
        if (page && page->m_hWnd)
            page->m_hWnd->update();
    return 1;
}

// --- "Usuel" -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgFillingUsuel, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgFillingUsuel::IDC_SOLID, CDlgFillingUsuel::IDC_NONE, OnRadio)
    ON_BN_CLICKED(CDlgFillingUsuel::IDC_RADIAL, OnRadialRadio)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgFillingUsuel::IDC_RADIAL_FIRST, CDlgFillingUsuel::IDC_RADIAL_LAST,
                     OnRadialButton)
    ON_BN_CLICKED(CDlgFillingUsuel::IDC_CLEAR_BACKGROUND, OnClearBackground)
    ON_CBN_SELCHANGE(CDlgFillingUsuel::IDC_MODE, OnModeChanged)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgFillingUsuel::CDlgFillingUsuel(CDlgStyleFilling* pOwner) : CDialog(IDD_FILL_USUAL, pOwner), m_pOwner(pOwner) {}

// The base version would end the page alone, so "OK" and "Annuler" raised inside a page go to the
// owner. The other pages do the same.
void CDlgFillingUsuel::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
void CDlgFillingUsuel::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }

int CDlgFillingUsuel::SliderPos() const { return Slider(const_cast<CDlgFillingUsuel*>(this), IDC_TRANSPARENCY)->GetPos(); }

BOOL CDlgFillingUsuel::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSettings& record = m_pOwner->Record();
    SetupSamples(this, m_radial, IDC_RADIAL_FIRST, 3, kFillRays, &record, RadialStyle);
    CSliderCtrl* slider = Slider(this, IDC_TRANSPARENCY);
    slider->SetRange(0, 255);
    slider->SetPos(kOpaque - record.m_fillOpacity);
    auto* mode = static_cast<CComboBox*>(GetDlgItem(IDC_MODE));
    for (UINT id : {IDS_MODE_NORMAL, IDS_MODE_UNION, IDS_MODE_INTERSECTION, IDS_MODE_INVERSION}) {
        CString text;
        text.LoadString(id);
        mode->AddString(text);
    }
    mode->SetCurSel(0);
    switch (record.m_fillKind) {
    case 0:
        m_nRadio = 0;
        m_pOwner->ShowEditorsForMode(0);
        break;
    case kFillSolid:
        m_nRadio = 1;
        m_pOwner->ShowEditorsForMode(1);
        // Only an opaque fill has a mode worth reading back, since OnHScroll gives every
        // translucent one the first mode.
        if (record.m_fillOpacity == kOpaque) {
            const int rop = record.m_rop;
            // The reverse of kModeRops: 9 selects entry 2, and an operation not in the list falls
            // back to entry 0, so m_nModeRop becomes 13.
            mode->SetCurSel(rop == 2 ? 3 : rop == 9 ? 2 : rop == 15 ? 1 : 0);
            m_nModeRop = kModeRops[mode->GetCurSel()];
        }
        break;
    case kFillRays:
        m_nRadio = 2;
        // Keeps the style within the three samples, whatever the record holds.
        m_nRadial = std::clamp(record.m_fillStyle, 0, 2);
        m_pOwner->ShowEditorsForMode(2);
        break;
    // The kind belongs to another tab: no radio is ticked and the editors are left alone.
    default: m_nRadio = -1; break;
    }
    const int radios[3] = {IDC_NONE, IDC_SOLID, IDC_RADIAL};
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(radios[i], m_nRadio == i ? BST_CHECKED : BST_UNCHECKED);
    m_bClearBackground = record.m_secondOpacity == 0;
    CheckDlgButton(IDC_CLEAR_BACKGROUND, m_bClearBackground ? BST_CHECKED : BST_UNCHECKED);
    // Reads m_nRadio and the slider position, so it has to follow both.
    UpdateEnabling();
    return TRUE;
}

// m_nRadio is 0 for none, 1 for solid, 2 for the radial radio and 3 once a radial sample has been
// clicked. The mode list also needs the slider at 0, as a translucent fill has no choice of mode,
// and the background box needs state 3.
void CDlgFillingUsuel::UpdateEnabling()
{
    GetDlgItem(IDC_TRANSPARENCY)->EnableWindow(m_nRadio == 1);
    GetDlgItem(IDC_MODE)->EnableWindow(m_nRadio == 1 && SliderPos() == 0);
    GetDlgItem(IDC_CLEAR_BACKGROUND)->EnableWindow(m_nRadio == 3);
}

void CDlgFillingUsuel::OnRadio(UINT nID)
{
    // The message map passes a whole range of IDs, so those that are not one of the three radios
    // are dropped.
    if (nID != IDC_NONE && nID != IDC_SOLID && nID != IDC_RADIAL)
        return;
    m_nRadio = nID == IDC_NONE ? 0 : nID == IDC_SOLID ? 1 : 2;
    UpdateEnabling();
    m_nRadial = 0;
    static constexpr int kinds[3] = {0, kFillSolid, kFillRays};
    // The radial radio stands for its first sample: it reports that sample's ID and, like it,
    // writes style 0.
    static constexpr UINT ids[3] = {IDC_NONE, IDC_SOLID, IDC_RADIAL_FIRST};
    const int kind = kinds[m_nRadio];
    m_pOwner->ShowEditorsForMode(m_nRadio);
    m_pOwner->ApplyChoice(ids[m_nRadio], [kind](CSettings& r) {
        r.m_fillKind = kind;
        r.m_fillStyle = 0;
    });
}

void CDlgFillingUsuel::OnRadialButton(UINT nID)
{
    // The first click on a sample leaves the radio states. The samples are not radios, so the
    // three ticks are removed by hand; further clicks skip this.
    if (m_nRadio != 3) {
        m_nRadio = 3;
        for (int id : {IDC_NONE, IDC_SOLID, IDC_RADIAL})
            CheckDlgButton(id, BST_UNCHECKED);
        UpdateEnabling();
        m_pOwner->ShowEditors(TRUE, TRUE);
    }
    m_nRadial = int(nID) - IDC_RADIAL_FIRST;
    const int style = m_nRadial;
    m_pOwner->ApplyChoice(nID, [style](CSettings& r) {
        r.m_fillKind = kFillRays;
        r.m_fillStyle = style;
    });
}

// Ticking the box applies a radial fill again with the current sample's style, and the second
// colour becomes either fully clear (0) or opaque (255). The ID reported is the first sample's,
// whichever one is current.
void CDlgFillingUsuel::OnClearBackground()
{
    m_bClearBackground = IsDlgButtonChecked(IDC_CLEAR_BACKGROUND) != 0;
    const int style = m_nRadial, opacity = m_bClearBackground ? 0 : kOpaque;
    m_pOwner->ApplyChoice(IDC_RADIAL_FIRST, [style, opacity](CSettings& r) {
        r.m_fillKind = kFillRays;
        r.m_fillStyle = style;
        r.m_secondOpacity = opacity;
    });
}

void CDlgFillingUsuel::OnModeChanged()
{
    const int entry = static_cast<CComboBox*>(GetDlgItem(IDC_MODE))->GetCurSel();
    // No selection gives -1, which would read outside kModeRops.
    if (entry < 0 || entry > 3)
        return;
    // Remembered so that OnHScroll can bring the mode back after a spell of transparency.
    m_nModeRop = kModeRops[entry];
    const int rop = m_nModeRop, opacity = kOpaque - SliderPos();
    m_pOwner->ApplyChoice(IDC_MODE, [rop, opacity](CSettings& r) {
        r.m_fillKind = kFillSolid;
        r.m_fillStyle = 0;
        r.m_rop = rop;
        r.m_fillOpacity = opacity;
    });
}

// A transparent fill only copies; opaque again, the chosen mode comes back.
void CDlgFillingUsuel::OnHScroll(UINT, UINT, CScrollBar*)
{
    const int position = SliderPos();
    // A scroll message that leaves the position unchanged, such as the end of a drag, must not
    // apply the same fill again.
    if (kOpaque - position == m_pOwner->Record().m_fillOpacity)
        return;
    auto* mode = static_cast<CComboBox*>(GetDlgItem(IDC_MODE));
    int rop = m_nModeRop;
    if (position != 0) {
        // m_nModeRop is left untouched. With mode 9 chosen, position 40 applies 13 at opacity 215;
        // back at 0, the fill gets 9 again and the list returns to entry 2.
        rop = 13;
        mode->SetCurSel(0);
        mode->EnableWindow(FALSE);
    } else {
        mode->SetCurSel(int(std::find(std::begin(kModeRops), std::end(kModeRops), rop) - std::begin(kModeRops)));
        mode->EnableWindow(TRUE);
    }
    const int opacity = kOpaque - position;
    m_pOwner->ApplyChoice(IDC_SOLID, [rop, opacity](CSettings& r) {
        r.m_fillKind = kFillSolid;
        r.m_fillStyle = 0;
        r.m_rop = rop;
        r.m_fillOpacity = opacity;
    });
}

// --- "Trames" ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgFillingPattern, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgFillingPattern::IDC_FIRST,
                     CDlgFillingPattern::IDC_FIRST + CDlgFillingPattern::kButtons - 1, OnButton)
    ON_BN_CLICKED(CDlgFillingPattern::IDC_CLEAR_BACKGROUND, OnClearBackground)
END_MESSAGE_MAP()

CDlgFillingPattern::CDlgFillingPattern(CDlgStyleFilling* pOwner)
    : CDialog(IDD_FILL_PATTERN, pOwner), m_pOwner(pOwner)
{
}

void CDlgFillingPattern::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
void CDlgFillingPattern::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }

// Maps a button to its hatch code, which skips some numbers: button 5 gives 5, button 6 gives 7,
// button 11 gives 25 and button 12 gives 29.
int CDlgFillingPattern::StyleOfButton(int i)
{
    static constexpr int middle[6] = {7, 11, 15, 19, 23, 25};
    return i < 6 ? i : i < 12 ? middle[i - 6] : i + 17;
}

BOOL CDlgFillingPattern::OnInitDialog()
{
    CDialog::OnInitDialog();
    CSettings& record = m_pOwner->Record();
    SetupSamples(this, m_buttons, IDC_FIRST, kButtons, kFillHatch, &record, StyleOfButton);
    CheckDlgButton(IDC_CLEAR_BACKGROUND, record.m_secondOpacity == 0 ? BST_CHECKED : BST_UNCHECKED);
    // m_fillStyle means a hatch only under the hatch kind; under another kind it could be a
    // gradient code or a texture scale.
    m_nHatch = record.m_fillKind == kFillHatch ? record.m_fillStyle : 0;
    return TRUE;
}

// Shared by the samples and the background box, so ticking the box alone also makes the fill a
// hatch, with the last chosen style or 0. It reports IDC_FIRST for every sample; the style itself
// travels in the record.
void CDlgFillingPattern::Apply()
{
    const int style = m_nHatch, opacity = IsDlgButtonChecked(IDC_CLEAR_BACKGROUND) ? 0 : kOpaque;
    m_pOwner->ApplyChoice(IDC_FIRST, [style, opacity](CSettings& r) {
        r.m_fillKind = kFillHatch;
        r.m_fillStyle = style;
        r.m_secondOpacity = opacity;
    });
}

void CDlgFillingPattern::OnButton(UINT nID)
{
    m_nHatch = StyleOfButton(int(nID) - IDC_FIRST);
    Apply();
}

void CDlgFillingPattern::OnClearBackground() { Apply(); }

// --- "Dégradés" ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgFillingGradient, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgFillingGradient::IDC_FIRST,
                     CDlgFillingGradient::IDC_FIRST + CDlgFillingGradient::kButtons - 1, OnButton)
END_MESSAGE_MAP()

CDlgFillingGradient::CDlgFillingGradient(CDlgStyleFilling* pOwner)
    : CDialog(IDD_FILL_GRADIENT, pOwner), m_pOwner(pOwner)
{
}

void CDlgFillingGradient::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
void CDlgFillingGradient::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }

// Maps a button to its gradient code: 0 to 7 give 1000 to 1014 in steps of 2, 8 to 11 give 2000 to
// 2003, 12 to 19 give 5000 to 5007, and 20 to 23 read the table. An index of 24 or more would run
// past it.
int CDlgFillingGradient::CodeOfButton(int i)
{
    static constexpr int last[4] = {3000, -3000, 4000, -4000};
    return i < 8 ? 1000 + 2 * i : i < 12 ? 1992 + i : i < 20 ? 4988 + i : last[i - 20];
}

BOOL CDlgFillingGradient::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetupSamples(this, m_buttons, IDC_FIRST, kButtons, kFillGradient, &m_pOwner->Record(), CodeOfButton);
    m_nCode = m_pOwner->Record().m_fillStyle;
    return TRUE;
}

void CDlgFillingGradient::OnButton(UINT nID)
{
    m_nCode = CodeOfButton(int(nID) - IDC_FIRST);
    const int code = m_nCode;
    m_pOwner->ApplyChoice(nID, [code](CSettings& r) {
        r.m_fillKind = kFillGradient;
        r.m_fillStyle = code;
        // A new gradient starts from the origin point instead of keeping the previous gradient's.
        r.m_gradientPoint = CPoint(0, 0);
    });
}

// --- "Textures" ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgFillingTexture, CDialog)
    ON_BN_CLICKED(CDlgFillingTexture::IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(CDlgFillingTexture::IDC_REPEAT, OnRepeat)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgFillingTexture::CDlgFillingTexture(CDlgStyleFilling* pOwner)
    : CDialog(IDD_FILL_TEXTURE, pOwner), m_pOwner(pOwner)
{
}

CDlgFillingTexture::~CDlgFillingTexture() = default;

void CDlgFillingTexture::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
void CDlgFillingTexture::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }

// A texture's m_fillStyle holds its scale when repeated and 0 when not. The two cannot be
// confused, because the slider's range starts at 10.
int CDlgFillingTexture::Style() const
{
    auto* self = const_cast<CDlgFillingTexture*>(this);
    return self->IsDlgButtonChecked(IDC_REPEAT) ? Slider(self, IDC_SCALE)->GetPos() : 0;
}

void CDlgFillingTexture::ShowScale()
{
    GetDlgItem(IDC_SCALE)->ShowWindow(IsDlgButtonChecked(IDC_REPEAT) ? SW_SHOW : SW_HIDE);
}

BOOL CDlgFillingTexture::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_preview = std::make_unique<CDIBStatic>();
    m_preview->SubclassDlgItem(IDC_PREVIEW, this);
    CSliderCtrl* slider = Slider(this, IDC_SCALE);
    slider->SetRange(10, 1000);
    const CSettings& record = m_pOwner->Record();
    // With a texture already in the record, the controls follow its style; without one, the page
    // proposes a repeated pattern at scale 150.
    if (record.m_pTexture) {
        CheckDlgButton(IDC_REPEAT, record.m_fillStyle != 0 ? BST_CHECKED : BST_UNCHECKED);
        if (record.m_fillStyle != 0)
            slider->SetPos(record.m_fillStyle);
        m_preview->SetDib(record.m_pTexture);
    } else {
        slider->SetPos(150);
        CheckDlgButton(IDC_REPEAT, BST_CHECKED);
    }
    // Depends on the check box, so it comes after both branches have set it.
    ShowScale();
    return TRUE;
}

// An unreadable picture changes nothing: the record, its texture and the
// objects stay as they were, and no task is added.
void CDlgFillingTexture::OnBrowse()
{
    CString path = m_strPath;
    BOOL chosen = FALSE;
    // A chooser set by the caller takes the place of the application's file dialog. With neither
    // available, chosen stays FALSE and nothing happens.
    if (m_pOwner->m_choosePicture) {
        chosen = m_pOwner->m_choosePicture(path);
    } else if (CViewServices* app = ViewServices()) {
        CString name;
        chosen = app->DoPictureFileDialog(path, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, this, CString(), FALSE);
    }
    if (!chosen)
        return;
    auto texture = std::make_unique<struct_LEAD_Bitmap>();
    if (L_LoadBitmap(path.ToQString(), texture.get(), 24) != SUCCESS) {
        // What a failed load may have left in the bitmap is released through the library before
        // the structure itself is deleted on return.
        L_FreeBitmap(texture.get());
        AfxMessageBox(IDS_IMPORT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Kept only after a successful load, so the next browse starts from the last picture that
    // could be read.
    m_strPath = path;
    SetDlgItemText(IDC_PATH, path);
    const int style = Style();
    // Ownership leaves the unique_ptr here and passes to the record in TakeTexture. This relies on
    // ApplyChoice running the function exactly once.
    struct_LEAD_Bitmap* loaded = texture.release();
    m_pOwner->ApplyChoice(IDC_BROWSE, [style, loaded](CSettings& r) {
        r.m_fillStyle = style;
        r.m_fillKind = kFillTexture;
        r.TakeTexture(loaded);
    });
    m_preview->SetDib(loaded);
}

void CDlgFillingTexture::OnRepeat()
{
    // Without a texture there is nothing to apply and only the slider appears or disappears.
    // Otherwise unticking writes 0, and ticking again writes the position the hidden slider has
    // kept.
    if (m_pOwner->Record().m_pTexture) {
        const int style = Style();
        m_pOwner->ApplyChoice(IDC_REPEAT, [style](CSettings& r) {
            r.m_fillStyle = style;
            r.m_fillKind = kFillTexture;
        });
    }
    ShowScale();
}

void CDlgFillingTexture::OnHScroll(UINT, UINT, CScrollBar*)
{
    const CSettings& record = m_pOwner->Record();
    const int position = Slider(this, IDC_SCALE)->GetPos();
    // Skips an unchanged scale, which would only repeat the task. Before a picture is loaded the
    // slider moves freely, and OnBrowse picks its position up through Style.
    if (position == record.m_fillStyle || !record.m_pTexture || !IsDlgButtonChecked(IDC_REPEAT))
        return;
    m_pOwner->ApplyChoice(IDC_SCALE, [position](CSettings& r) {
        r.m_fillStyle = position;
        r.m_fillKind = kFillTexture;
    });
}
