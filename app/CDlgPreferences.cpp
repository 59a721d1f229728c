// The preferences sheet and its general, units, colours and folders pages.
#include "app/CDlgPreferences.h"

#include "app/CTavixApp.h"
#include "platform/afx/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/FolderBrowser.h"

#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

// --- Templates -------------------------------------------------------------

// An integer edit with its arrows and the text after it.
void AddPrefIntField(CDialogTemplate& t, QBoxLayout* row, int edit, int spin, const char* after)
{
    // The arrows carry no UDS_AUTOBUDDY style, so edit and arrows are paired later, when the page
    // calls SetBuddy in OnInitDialog. UDS_SETBUDDYINT lets the arrows write their position into
    // that edit as a whole number.
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 30, 12);
    row->addWidget(field);
    row->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT));
    if (after)
        row->addWidget(t.Static(IDC_STATIC, after));
    // The stretch takes the spare width, so edit, arrows and text stay together on the left.
    row->addStretch();
}

// The constant exists so that Register runs during static initialization, before a dialog asks for
// this template. The builder is handed over as a lambda because Qt widgets cannot be created
// before the application object.
const bool registeredPrefGeneral = CDialogTemplate::Register(IDD_PREF_GENERAL, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Général"));
    auto* column = new QVBoxLayout;
    auto* saving = t.GroupBox(IDC_STATIC, "Sauvegarde");
    auto* s = new QVBoxLayout(saving);
    s->addWidget(t.CheckBox(CDlgGeneral::IDC_EMBED_PICTURES, "Incorporer les images"));
    s->addWidget(t.CheckBox(CDlgGeneral::IDC_BACKUP, Utf8("&Garder la version précédente (.BAK)")));
    auto* compress = t.GroupBox(IDC_STATIC, "Compresser");
    auto* c = new QHBoxLayout(compress);
    c->addWidget(t.CheckBox(CDlgGeneral::IDC_COMPRESS_IMAGES, "&images"));
    c->addWidget(t.CheckBox(CDlgGeneral::IDC_COMPRESS_OTHERS, "&autres objets"));
    s->addWidget(compress);
    auto* autoSave = new QHBoxLayout;
    autoSave->addWidget(t.CheckBox(CDlgGeneral::IDC_AUTO_SAVE, "&Sauvegarde automatique (.TMP) toutes les "));
    AddPrefIntField(t, autoSave, CDlgGeneral::IDC_DELAY, CDlgGeneral::IDC_DELAY_SPIN, "min.");
    s->addLayout(autoSave);
    column->addWidget(saving);
    auto* pictures = t.GroupBox(IDC_STATIC, "Affichage images");
    auto* p = new QGridLayout(pictures);
    // WS_GROUP starts a radio group here; the next radio is created without it and so belongs to
    // the same group, where checking one clears the other.
    p->addWidget(t.RadioButton(CDlgGeneral::IDC_HIGH_QUALITY, Utf8("&Haute qualité"),
                               BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 0, 0);
    p->addWidget(t.RadioButton(CDlgGeneral::IDC_MEDIUM_QUALITY, Utf8("Qualité &moyenne")), 1, 0);
    p->addWidget(t.Static(IDC_STATIC, Utf8("Résolution maximale lors de\nréduction automatique:")), 0, 1, 2, 1);
    auto* res = new QHBoxLayout;
    AddPrefIntField(t, res, CDlgGeneral::IDC_RES_MAX, CDlgGeneral::IDC_RES_MAX_SPIN, "dpi");
    p->addLayout(res, 0, 2, 2, 1);
    column->addWidget(pictures);
    auto* pages = t.GroupBox(IDC_STATIC, "Pages");
    auto* g = new QHBoxLayout(pages);
    g->addWidget(t.Static(IDC_STATIC, "&Nombre de pages par document :"));
    // The page count has no unit, hence the null text after its arrows.
    AddPrefIntField(t, g, CDlgGeneral::IDC_PAGES, CDlgGeneral::IDC_PAGES_SPIN, nullptr);
    column->addWidget(pages);
    column->addStretch();
    t.SetLayout(column);
});

const bool registeredPrefUnits = CDialogTemplate::Register(IDD_PREF_UNITS, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Unités"));
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Unités utilisateur"));
    auto* g = new QVBoxLayout(group);
    // The list stays empty here. CDlgUserUnits::OnInitDialog fills it, in an order that matters
    // for the stored value.
    g->addWidget(t.ListBox(CDlgUserUnits::IDC_UNITS));
    column->addWidget(group);
    t.SetLayout(column);
});

const bool registeredPrefColors = CDialogTemplate::Register(IDD_PREF_COLORS, [](CDialogTemplate& t) {
    t.SetCaption("Couleurs");
    // The rows follow the order of kPlaceIds and of CDlgDefColors::Colors: border, fill, second
    // colour, text, shadow. Moving a label without the other two would put a name beside the wrong
    // colour.
    static const char* const labels[CDlgDefColors::kPalettes] = {"Couleur &bordure :", "&Remplissage :",
                                                                 "&Deuxième couleur :", "Couleur textes :",
                                                                 "Couleur ombre :"};
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Couleurs par défaut"));
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < CDlgDefColors::kPalettes; ++i) {
        QLabel* label = t.Static(IDC_STATIC, Utf8(labels[i]));
        grid->addWidget(label, i, 0);
        // The place of a palette of 2 rows of 16 cells.
        QLabel* place = t.Static(CDlgDefColors::kPlaceIds[i], "", SS_BLACKFRAME);
        // This gives 224 by 29 pixels. CDlgDefColors::OnInitDialog reads the size back to create
        // the palette, so a change here resizes the palette as well.
        place->setFixedSize(16 * 14, 2 * 14 + 1);
        label->setBuddy(place);
        grid->addWidget(place, i, 1);
    }
    column->addWidget(group);
    column->addStretch();
    t.SetLayout(column);
});

const bool registeredPrefFolders = CDialogTemplate::Register(IDD_PREF_FOLDERS, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Répertoires"));
    // Labels, kEditIds, kButtonIds, kTitleIds and m_folders share one index: 0 documents, 1
    // pictures, 2 data, 3 objects.
    static const char* const labels[CDlgDefDir::kFolders] = {"Fichiers &Pavonel :", "Fichiers &images :",
                                                             "Fichiers &données :", "&Objets Pavonel :"};
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Répertoires par défaut"));
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < CDlgDefDir::kFolders; ++i) {
        grid->addWidget(t.Static(IDC_STATIC, Utf8(labels[i])), i, 0);
        QLineEdit* edit = t.Edit(CDlgDefDir::kEditIds[i]);
        t.SetSizeDU(edit, 160, 12);
        grid->addWidget(edit, i, 1);
        QPushButton* browse = t.Button(CDlgDefDir::kButtonIds[i], "...");
        t.SetSizeDU(browse, 16, 12);
        grid->addWidget(browse, i, 2);
    }
    column->addWidget(group);
    column->addStretch();
    t.SetLayout(column);
});

AppDefaults* PrefDefaults()
{
    // Null when there is no application object, so callers test the result before using it.
    CTavixApp* app = GetTavixApp();
    return app ? &app->m_defaults : nullptr;
}

} // namespace

// --- The sheet -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgPreferences, CPropertySheet)

CDlgPreferences::CDlgPreferences(CWnd* pParentWnd) : CPropertySheet(UINT(154), pParentWnd)
{
    // The order of these calls is the order of the tabs. The pages are members of the sheet, so
    // the addresses passed here stay valid as long as the sheet itself.
    AddPage(&m_general);
    AddPage(&m_page);
    AddPage(&m_text);
    AddPage(&m_alignment);
    AddPage(&m_units);
    AddPage(&m_colors);
    AddPage(&m_folders);
}

BOOL CDlgPreferences::OnInitDialog()
{
    // Every tab in sight, as the sheet's one row of tabs shows them.
    if (auto* tabs = m_hWnd->findChild<QTabWidget*>())
        tabs->tabBar()->setUsesScrollButtons(false);
    return CPropertySheet::OnInitDialog();
}

void CDlgPreferences::OnOK()
{
    // A refused value keeps the sheet open with nothing stored, so that
    // Cancel still leaves every default as it was.
    CPropertyPage* active = GetActivePage();
    // Only the page in front is asked here, and only if its window exists.
    if (active && active->m_hWnd && !active->OnKillActive())
        return;
    // The calls are made for pages that were not shown too; those return at once because their
    // m_bInitialized is not set, and their defaults stay as they were.
    m_colors.SaveDefaults();
    m_page.SaveDefaults();
    m_text.SaveDefaults();
    m_general.SaveDefaults();
    m_alignment.SaveDefaults();
    m_folders.SaveDefaults();
    // This call changes the factor that the page, text and alignment pages convert with. With a
    // factor of 0.001 (cm) a tab edit showing 1 is stored as 1,000,000; had the unit already gone
    // to a factor of 0.01, the same edit would be stored as 100,000.
    m_units.SaveDefaults();
    if (active)
        active->OnOK();
    EndDialog(IDOK);
}

// --- Général ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgGeneral, COwnPropertyPage)

BEGIN_MESSAGE_MAP(CDlgGeneral, COwnPropertyPage)
    ON_BN_CLICKED(IDC_AUTO_SAVE, OnAutoSave)
END_MESSAGE_MAP()

void CDlgGeneral::DoDataExchange(CDataExchange* pDX)
{
    // These members carry the defaults into the edits when the page opens. SaveDefaults does not
    // read them; it takes the numbers from the edits itself.
    COwnPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DELAY, m_nDelay);
    DDX_Text(pDX, IDC_RES_MAX, m_nResMax);
    DDX_Text(pDX, IDC_PAGES, m_nPages);
}

BOOL CDlgGeneral::OnInitDialog()
{
    const AppDefaults* d = PrefDefaults();
    // Leaving here skips the line that sets m_bInitialized, so a later SaveDefaults has nothing to
    // store from the unfilled controls.
    if (!d)
        return FALSE;
    // The members must be filled before the base OnInitDialog, whose data exchange writes them
    // into the edits; set later, the edits would open with the zeros from the class.
    m_nDelay = d->m_delay;
    m_nResMax = d->m_resMax;
    m_nPages = d->m_nbPages;
    m_delay.SubclassDlgItem(IDC_DELAY, this);
    m_resMax.SubclassDlgItem(IDC_RES_MAX, this);
    m_pages.SubclassDlgItem(IDC_PAGES, this);
    COwnPropertyPage::OnInitDialog();
    // The table holds references, so the loop below attaches the page's own spin and edit members
    // and not copies. The last three numbers of a row are the arrows' lowest and highest value and
    // the starting position.
    struct Arrows {
        CSpinButtonCtrl& spin;
        int id;
        CEditInt& edit;
        int lower, upper, pos;
    } arrows[] = {{m_delaySpin, IDC_DELAY_SPIN, m_delay, 1, 60, d->m_delay},
                  {m_resMaxSpin, IDC_RES_MAX_SPIN, m_resMax, 20, 1000, d->m_resMax},
                  {m_pagesSpin, IDC_PAGES_SPIN, m_pages, 1, 12, d->m_nbPages}};
    for (Arrows& a : arrows) {
        a.spin.SubclassDlgItem(UINT(a.id), this);
        // The buddy comes first because setting a position also writes the text of the buddy. The
        // range comes before the position because an up-down control fits a position into the
        // range it has at that moment.
        a.spin.SetBuddy(&a.edit);
        a.spin.SetRange32(a.lower, a.upper);
        a.spin.SetPos(a.pos);
    }
    // Zero means high quality and other values mean medium, so exactly one of the two radios is
    // checked.
    CheckDlgButton(IDC_HIGH_QUALITY, d->m_displayQuality == 0);
    CheckDlgButton(IDC_MEDIUM_QUALITY, d->m_displayQuality != 0);
    // The box is the reverse of the stored flag: it says embed, the default says link.
    // SaveDefaults turns it round again.
    CheckDlgButton(IDC_EMBED_PICTURES, d->m_linkPictures == 0);
    CheckDlgButton(IDC_BACKUP, d->m_backupFile != 0);
    CheckDlgButton(IDC_COMPRESS_IMAGES, d->m_compressImg != 0);
    CheckDlgButton(IDC_COMPRESS_OTHERS, d->m_compressFile != 0);
    CheckDlgButton(IDC_AUTO_SAVE, d->m_autoBack != 0);
    // Checking a box from code sends no click message, so the handler is called by hand to bring
    // the arrows into line with the box.
    OnAutoSave();
    m_bInitialized = TRUE;
    return TRUE;
}

// The minutes' arrows follow the box; the minutes stay editable.
void CDlgGeneral::OnAutoSave() { m_delaySpin.EnableWindow(IsDlgButtonChecked(IDC_AUTO_SAVE) != 0); }

void CDlgGeneral::SaveDefaults()
{
    AppDefaults* d = PrefDefaults();
    if (!m_bInitialized || !d)
        return;
    // Checked boxes are stored as 0 or 1; the picture link and the display quality are the two
    // reversed ones, where checked gives 0.
    d->m_linkPictures = IsDlgButtonChecked(IDC_EMBED_PICTURES) ? 0 : 1;
    d->m_backupFile = IsDlgButtonChecked(IDC_BACKUP) ? 1 : 0;
    d->m_compressImg = IsDlgButtonChecked(IDC_COMPRESS_IMAGES) ? 1 : 0;
    d->m_compressFile = IsDlgButtonChecked(IDC_COMPRESS_OTHERS) ? 1 : 0;
    d->m_autoBack = IsDlgButtonChecked(IDC_AUTO_SAVE) ? 1 : 0;
    d->m_displayQuality = IsDlgButtonChecked(IDC_HIGH_QUALITY) ? 0 : 1;
    // Typed values are kept past the arrows' ranges, but a new document needs
    // a page (and at most 999, as page counts are bounded elsewhere), the
    // auto-save timer a minute and picture reduction a resolution.
    BOOL ok = FALSE;
    // The call in the first half of the condition sets ok before the second half tests it. An edit
    // that is empty or holds no number leaves the old default alone, and a typed 0 becomes 1.
    if (const int delay = int(GetDlgItemInt(IDC_DELAY, &ok)); ok)
        d->m_delay = std::max(delay, 1);
    if (const int resMax = int(GetDlgItemInt(IDC_RES_MAX, &ok)); ok)
        d->m_resMax = std::max(resMax, 1);
    // Typing 50 stores 50 although the arrows stop at 12; 0 is stored as 1 and 2000 as 999.
    if (const int pages = int(GetDlgItemInt(IDC_PAGES, &ok)); ok)
        d->m_nbPages = std::clamp(pages, 1, 999);
}

// --- Unités ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgUserUnits, COwnPropertyPage)

BOOL CDlgUserUnits::OnInitDialog()
{
    m_bInitialized = TRUE;
    COwnPropertyPage::OnInitDialog();
    // The position in this array is the unit's number: SetCurSel takes m_unit as it is and
    // SaveDefaults stores the list position as it is. Choosing the third name, string 51381,
    // stores unit 2. Reordering the names or sorting the list would select other units.
    static const UINT names[] = {51379, 51378, 51381, 51383, 51410, 51382};
    m_list.SubclassDlgItem(IDC_UNITS, this);
    for (UINT id : names) {
        CString name;
        name.LoadString(id);
        m_list.AddString(name);
    }
    if (const AppDefaults* d = PrefDefaults())
        m_list.SetCurSel(d->m_unit);
    return TRUE;
}

void CDlgUserUnits::SaveDefaults()
{
    CTavixApp* app = GetTavixApp();
    if (!m_bInitialized || !app)
        return;
    const int unit = m_list.GetCurSel();
    // A list without a selection gives -1, which must not reach the unit table as an index.
    if (unit < 0 || unit >= CUnitTable::kUnitCount)
        return;
    // The unit goes to two places: the default, and the live unit table that the length
    // conversions read. From the second line on, shown lengths use the new unit.
    app->m_defaults.m_unit = unit;
    app->m_unitTable.m_nCurrentUnit = unit;
}

// --- Couleurs --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgDefColors, COwnPropertyPage)

std::array<COLORREF*, CDlgDefColors::kPalettes> CDlgDefColors::Colors(AppDefaults& d)
{
    // The pointers lead into the caller's defaults and are valid only as long as that object.
    // Loading and saving both go through this one list, so palette i reads and writes the same
    // colour.
    return {&d.m_borderColor, &d.m_color, &d.m_bkColor, &d.m_textColor, &d.m_shColor};
}

BOOL CDlgDefColors::OnInitDialog()
{
    m_bInitialized = TRUE;
    COwnPropertyPage::OnInitDialog();
    AppDefaults* d = PrefDefaults();
    for (int i = 0; i < kPalettes; ++i) {
        CWnd* place = GetDlgItem(kPlaceIds[i]);
        if (!place)
            continue;
        // The place may not have been laid out yet, when its current size means little. The fixed
        // size from the template is also its minimum, so expanding to it gives at least 224 by 29.
        const QSize size = place->m_hWnd->size().expandedTo(place->m_hWnd->minimumSize());
        const CRect rect(0, 0, size.width(), size.height());
        CColorPalette& palette = m_palettes[size_t(i)];
        // A palette that could not be created keeps its place in sight and is passed over;
        // SaveDefaults tests the palette's window for the same reason.
        if (!palette.Create(this, &rect, UINT(kPaletteIds[i]), TRUE, 0))
            continue;
        // The palette takes the place's room in its group's layout.
        palette.m_hWnd->setFixedSize(size);
        // replaceWidget puts the palette where the place was and returns the layout item it took
        // out, which the caller owns and must delete. The place widget itself is not deleted by
        // this; it remains a child of the group.
        QWidget* holder = place->m_hWnd->parentWidget();
        if (QLayout* layout = holder ? holder->layout() : nullptr)
            delete layout->replaceWidget(place->m_hWnd, palette.m_hWnd);
        // Out of the layout but still a child, the place would go on painting its black frame, so
        // it is hidden.
        place->ShowWindow(SW_HIDE);
        if (d)
            palette.SelectColor(*Colors(*d)[size_t(i)]);
    }
    return TRUE;
}

void CDlgDefColors::SaveDefaults()
{
    AppDefaults* d = PrefDefaults();
    if (!m_bInitialized || !d)
        return;
    // GetColor receives the address of the default and writes the colour straight into it.
    const auto colors = Colors(*d);
    for (int i = 0; i < kPalettes; ++i)
        if (m_palettes[size_t(i)].m_hWnd)
            m_palettes[size_t(i)].GetColor(colors[size_t(i)]);
}

// --- Répertoires -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgDefDir, COwnPropertyPage)

BEGIN_MESSAGE_MAP(CDlgDefDir, COwnPropertyPage)
    ON_BN_CLICKED(IDC_BROWSE_DOCUMENTS, OnBrowseDocuments)
    ON_BN_CLICKED(IDC_BROWSE_PICTURES, OnBrowsePictures)
    ON_BN_CLICKED(IDC_BROWSE_DATA, OnBrowseData)
    ON_BN_CLICKED(IDC_BROWSE_OBJECTS, OnBrowseObjects)
END_MESSAGE_MAP()

void CDlgDefDir::DoDataExchange(CDataExchange* pDX)
{
    COwnPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kFolders; ++i)
        DDX_Text(pDX, kEditIds[i], m_folders[i]);
}

BOOL CDlgDefDir::OnInitDialog()
{
    m_bInitialized = TRUE;
    // As on the other pages, the members are filled before the base OnInitDialog copies them to
    // the edits.
    if (const AppDefaults* d = PrefDefaults()) {
        m_folders[0] = d->m_qvsPath;
        m_folders[1] = d->m_imgPath;
        m_folders[2] = d->m_dataPath;
        m_folders[3] = d->m_qvxFilePath;
    }
    return COwnPropertyPage::OnInitDialog();
}

void CDlgDefDir::Browse(int i)
{
    // One string serves both ways: it goes in with the edit's text and comes back with the choice.
    // If it is empty afterwards, the edit keeps its text. Nothing reaches the defaults until
    // SaveDefaults.
    CString folder;
    GetDlgItemText(kEditIds[i], folder);
    BrowseForFolder(folder, this, kTitleIds[i]);
    if (!folder.IsEmpty())
        SetDlgItemText(kEditIds[i], folder);
}

void CDlgDefDir::SaveDefaults()
{
    CTavixApp* app = GetTavixApp();
    if (!m_bInitialized || !app)
        return;
    // Folders are stored as typed.
    for (int i = 0; i < kFolders; ++i)
        GetDlgItemText(kEditIds[i], m_folders[i]);
    AppDefaults& d = app->m_defaults;
    d.m_qvsPath = m_folders[0];
    d.m_imgPath = m_folders[1];
    d.m_dataPath = m_folders[2];
    d.m_qvxFilePath = m_folders[3];
    // The application holds its own copies of the four folders beside the defaults. They are set
    // together so that the two do not differ after OK.
    app->m_strDocFolder = d.m_qvsPath;
    app->m_strDataFolder = d.m_dataPath;
    app->m_strImgFolder = d.m_imgPath;
    app->m_strQvxFolder = d.m_qvxFilePath;
}
