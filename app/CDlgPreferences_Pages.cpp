// The preferences' default page, text and alignment pages.
#include "app/CDlgPreferences.h"

#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "platform/afx/Utf8Text.h"
#include "document/CPaperSizeTable.h"
#include "platform/win/CDialogTemplate.h"
#include "view/dialogs/CDlgPageSetup.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// A length edit with its arrows and its unit's label.
void AddPrefLengthField(CDialogTemplate& t, QGridLayout* grid, int row, const char* label, int edit, int spin,
                        int unit)
{
    // The four parts take columns 0 to 3 of the caller's grid, which keeps several length fields
    // aligned under one another.
    grid->addWidget(t.Static(IDC_STATIC, Utf8(label)), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    grid->addWidget(field, row, 1);
    // UDS_SETBUDDYINT is left out on purpose of the value's type: lengths have decimals, and that
    // style would write whole numbers over them. The pages attach a CSpinCtrlFloat to these arrows
    // instead.
    CUpDownWidget* arrows = t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT);
    arrows->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(arrows, row, 2);
    // The text "cm" is a first filling; the pages put the current unit's name here when they open.
    grid->addWidget(t.Static(unit, "cm"), row, 3);
}

const bool registeredPrefPage = CDialogTemplate::Register(IDD_PREF_PAGE, [](CDialogTemplate& t) {
    t.SetCaption("Page");
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Format de la page par défaut"));
    auto* g = new QVBoxLayout(group);
    auto* size = t.GroupBox(IDC_STATIC, "Taille");
    auto* grid = new QGridLayout(size);
    // The list spans the four columns that the two length rows below it use.
    grid->addWidget(t.ComboBox(CDlgDefPage::IDC_PAPER), 0, 0, 1, 4);
    AddPrefLengthField(t, grid, 1, "&Largeur :", CDlgDefPage::IDC_WIDTH, CDlgDefPage::IDC_WIDTH_SPIN,
                       CDlgDefPage::IDC_WIDTH_UNIT);
    AddPrefLengthField(t, grid, 2, "&Hauteur :", CDlgDefPage::IDC_HEIGHT, CDlgDefPage::IDC_HEIGHT_SPIN,
                       CDlgDefPage::IDC_HEIGHT_UNIT);
    g->addWidget(size);
    auto* orientation = t.GroupBox(IDC_STATIC, "Orientation");
    auto* o = new QHBoxLayout(orientation);
    // WS_GROUP opens the group of two. The page checks them with CheckRadioButton over the id
    // range from portrait to landscape, so the two ids must stay next to each other.
    o->addWidget(t.RadioButton(CDlgDefPage::IDC_PORTRAIT, "P&ortrait", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    o->addWidget(t.RadioButton(CDlgDefPage::IDC_LANDSCAPE, "P&aysage"));
    g->addWidget(orientation);
    column->addWidget(group);
    column->addStretch();
    t.SetLayout(column);
});

const bool registeredPrefText = CDialogTemplate::Register(IDD_PREF_TEXT, [](CDialogTemplate& t) {
    t.SetCaption("Texte");
    auto* column = new QVBoxLayout;
    auto* group = t.GroupBox(IDC_STATIC, Utf8("Paramètres du texte par défaut"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(t.Static(IDC_STATIC, "&Police :"), 0, 0);
    // A drop-down list accepts no typed text, so the page can rely on the selected index for font,
    // size and style.
    grid->addWidget(t.ComboBox(CDlgDefText::IDC_FONT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP), 0, 1, 1, 3);
    grid->addWidget(t.Static(IDC_STATIC, "&Corps (pts) :"), 1, 0);
    grid->addWidget(t.ComboBox(CDlgDefText::IDC_SIZE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP), 1, 1);
    grid->addWidget(t.Static(IDC_STATIC, "Style :"), 2, 0);
    auto* style = new QHBoxLayout;
    style->addWidget(t.CheckBox(CDlgDefText::IDC_BOLD, "&Gras"));
    style->addWidget(t.CheckBox(CDlgDefText::IDC_ITALIC, "&Italique"));
    style->addWidget(t.CheckBox(CDlgDefText::IDC_UNDERLINE, Utf8("&Souligné")));
    grid->addLayout(style, 2, 1, 1, 3);
    grid->addWidget(t.Static(IDC_STATIC, "Alignement :"), 3, 0);
    auto* align = new QHBoxLayout;
    // DDX_Radio numbers the radios in the order they are created, starting from the one with
    // WS_GROUP. That number is the index into kPrefJustOfRadio, so the order left, centre, right,
    // justified must match that table.
    align->addWidget(t.RadioButton(CDlgDefText::IDC_LEFT, "Gauc&he", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    align->addWidget(t.RadioButton(CDlgDefText::IDC_CENTRE, Utf8("&Centré")));
    align->addWidget(t.RadioButton(CDlgDefText::IDC_RIGHT, "&Droit"));
    align->addWidget(t.RadioButton(CDlgDefText::IDC_JUSTIFIED, Utf8("&Justifié")));
    grid->addLayout(align, 3, 1, 1, 3);
    grid->addWidget(t.Static(IDC_STATIC, "Taille des &tabulations :"), 4, 0);
    auto* tab = new QHBoxLayout;
    // WS_GROUP on this edit closes the alignment group begun at the left radio; without it the
    // group would run on into the controls that follow.
    QLineEdit* tabEdit = t.Edit(CDlgDefText::IDC_TAB, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(tabEdit, 40, 12);
    tab->addWidget(tabEdit);
    tab->addWidget(t.UpDown(CDlgDefText::IDC_TAB_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT));
    tab->addWidget(t.Static(CDlgDefText::IDC_TAB_UNIT, "cm"));
    tab->addStretch();
    grid->addLayout(tab, 4, 1, 1, 3);
    grid->addWidget(t.CheckBox(CDlgDefText::IDC_SHOW_BOUNDS, "&Afficher les limites"), 5, 0, 1, 2);
    // Three states are needed because the stored setting takes the values 0, 1 and 2.
    grid->addWidget(t.CheckBox(CDlgDefText::IDC_ONE_CLICK, Utf8("Création d'un bloc par simple clic"),
                               BS_AUTO3STATE | WS_TABSTOP), 6, 0, 1, 3);
    grid->addWidget(t.Static(IDC_STATIC, "Reprendre les paramètres du style"), 7, 0, 1, 2);
    grid->addWidget(t.ComboBox(CDlgDefText::IDC_STYLE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP), 7, 2, 1, 2);
    column->addWidget(group);
    column->addStretch();
    t.SetLayout(column);
});

const bool registeredPrefAlignment = CDialogTemplate::Register(IDD_PREF_ALIGNMENT, [](CDialogTemplate& t) {
    t.SetCaption("Alignement");
    auto* column = new QVBoxLayout;
    auto* snap = t.GroupBox(IDC_STATIC, "Valeurs d'alignement");
    auto* s = new QGridLayout(snap);
    const struct {
        int check;
        const char* text;
        int edit, spin;
    } rows[] = {{CDlgAlignment::IDC_GRID, "Attraction de la &grille", CDlgAlignment::IDC_GRID_DISTANCE,
                 CDlgAlignment::IDC_GRID_SPIN},
                {CDlgAlignment::IDC_GUIDES, "Attraction des &repères", CDlgAlignment::IDC_GUIDE_DISTANCE,
                 CDlgAlignment::IDC_GUIDE_SPIN}};
    for (int r = 0; r < 2; ++r) {
        s->addWidget(t.CheckBox(rows[r].check, Utf8(rows[r].text)), r, 0);
        s->addWidget(t.Static(IDC_STATIC, Utf8("Distance d’attraction :")), r, 1);
        QLineEdit* edit = t.Edit(rows[r].edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(edit, 30, 12);
        s->addWidget(edit, r, 2);
        // The distances are whole pixels, so here the arrows may write integers into the edit
        // themselves, unlike the nudge lengths below.
        CUpDownWidget* arrows = t.UpDown(rows[r].spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT);
        arrows->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        s->addWidget(arrows, r, 3);
        s->addWidget(t.Static(IDC_STATIC, "pixels"), r, 4);
    }
    column->addWidget(snap);
    auto* nudge = t.GroupBox(IDC_STATIC, Utf8("Déplacement pas à pas"));
    auto* n = new QGridLayout(nudge);
    AddPrefLengthField(t, n, 0, "Grands pas :", CDlgAlignment::IDC_BIG_NUDGE, CDlgAlignment::IDC_BIG_SPIN,
                       CDlgAlignment::IDC_BIG_UNIT);
    AddPrefLengthField(t, n, 1, "Petits pas:", CDlgAlignment::IDC_SMALL_NUDGE, CDlgAlignment::IDC_SMALL_SPIN,
                       CDlgAlignment::IDC_SMALL_UNIT);
    column->addWidget(nudge);
    column->addStretch();
    t.SetLayout(column);
});

AppDefaults* PrefPageDefaults()
{
    // Null without an application object. The pages then open with fallback values and store
    // nothing.
    CTavixApp* app = GetTavixApp();
    return app ? &app->m_defaults : nullptr;
}

// The current unit's factor (its unit per 1/100 mm) and name.
double PrefFactor()
{
    // The fallback is the centimetre: 1/100 mm is 0.001 cm. It must agree with the name that
    // PrefUnitName falls back to.
    const CTavixApp* app = GetTavixApp();
    return app ? app->m_unitTable.GetCurrentFactor() : 0.001;
}

CString PrefUnitName()
{
    const CTavixApp* app = GetTavixApp();
    return app ? app->m_unitTable.GetCurrentUnitName() : CString("cm");
}

const CPaperSizeTable& PrefPaperTable()
{
    // The fallback table is static so that the returned reference outlives the call; it is built
    // on the first call that needs it.
    if (const CTavixApp* app = GetTavixApp())
        return app->m_paperSizes;
    static const CPaperSizeTable table;
    return table;
}

// A document length shown in the current unit, and a shown value back.
double PrefShown(double length) { return length * PrefFactor() / 1000.0; }
// The inverse of PrefShown. At a factor of 0.001, 21 cm becomes 21 * 1000 / 0.001 = 21,000,000,
// and PrefShown turns that back into 21. The factor must not be zero. The result keeps its
// decimals; callers that store an integer cut them off.
double PrefTaken(double shown) { return shown * 1000.0 / PrefFactor(); }

} // namespace

// --- Page --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgDefPage, COwnPropertyPage)

BEGIN_MESSAGE_MAP(CDlgDefPage, COwnPropertyPage)
    ON_CBN_SELCHANGE(IDC_PAPER, OnPaperChange)
    ON_BN_CLICKED(IDC_PORTRAIT, OnPaperChange)
    ON_BN_CLICKED(IDC_LANDSCAPE, OnPaperChange)
END_MESSAGE_MAP()

BOOL CDlgDefPage::OnInitDialog()
{
    m_paper.SubclassDlgItem(IDC_PAPER, this);
    m_width.SubclassDlgItem(IDC_WIDTH, this);
    m_height.SubclassDlgItem(IDC_HEIGHT, this);
    m_widthSpin.SubclassDlgItem(IDC_WIDTH_SPIN, this);
    m_heightSpin.SubclassDlgItem(IDC_HEIGHT_SPIN, this);
    COwnPropertyPage::OnInitDialog();
    m_bInitialized = TRUE;
    SetDlgItemText(IDC_HEIGHT_UNIT, PrefUnitName());
    SetDlgItemText(IDC_WIDTH_UNIT, PrefUnitName());
    // The limits and the step count in the shown unit, so one click moves by one centimetre or one
    // inch, whichever is current.
    for (auto [spin, edit] : {std::pair{&m_widthSpin, &m_width}, std::pair{&m_heightSpin, &m_height}}) {
        spin->SetBuddy(edit);
        spin->SetRange(0, 99999);
        spin->SetStep(1);
    }
    // The names go in by table order, so a list index is also the paper's number in m_pageSize and
    // in the paper table.
    for (int i = 0; i < CPaperSizeTable::kCount; ++i) {
        CString name;
        name.LoadString(PaperSizeNameId(i));
        m_paper.AddString(name);
    }
    const AppDefaults* d = PrefPageDefaults();
    m_paper.SetCurSel(d ? d->m_pageSize : 1);
    // Portrait is also the choice when there are no defaults to read.
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, !d || d->m_portrait ? IDC_PORTRAIT : IDC_LANDSCAPE);
    // Selecting from code sends no change message, so the sizes and the enabled state are worked
    // out by this direct call. It needs the paper and the orientation set above.
    OnPaperChange();
    return TRUE;
}

void CDlgDefPage::OnPaperChange()
{
    // Both radios and the paper list lead here. The lengths are computed afresh from the table or
    // the defaults, not from what the edits show, so repeated clicks on the orientation do not add
    // up rounding.
    const AppDefaults* d = PrefPageDefaults();
    const int entry = m_paper.GetCurSel();
    // The last two entries are special: the printer's own paper, then the custom size.
    const int custom = CPaperSizeTable::kCount - 1, printer = CPaperSizeTable::kCount - 2;
    double w, h;
    if (entry == custom) {
        w = d ? std::trunc(d->m_pageWidth) : 0;
        h = d ? std::trunc(d->m_pageHeight) : 0;
    } else {
        const CSize size = PrefPaperTable().GetAt(entry);
        w = size.cx;
        h = size.cy;
    }
    const double shownW = PrefShown(w), shownH = PrefShown(h);
    // The printer's paper brings its own orientation. This has to come before the radios are read
    // further down to decide about swapping.
    if (entry == printer)
        CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, PrefPaperTable().IsPrinterPortrait() ? IDC_PORTRAIT : IDC_LANDSCAPE);
    // Three cases follow. Custom frees the lengths and locks the orientation, the printer's paper
    // locks both, and the other papers free only the orientation.
    const BOOL sizeFree = entry == custom;
    const BOOL orientationFree = entry != custom && entry != printer;
    for (CWnd* w2 : std::initializer_list<CWnd*>{&m_width, &m_height, &m_widthSpin, &m_heightSpin})
        w2->EnableWindow(sizeFree);
    GetDlgItem(IDC_PORTRAIT)->EnableWindow(orientationFree);
    GetDlgItem(IDC_LANDSCAPE)->EnableWindow(orientationFree);
    // A size is shown as it stands in portrait and with its sides exchanged in landscape: 21 x
    // 29.7 becomes 29.7 x 21. A custom size is shown as stored whatever the radios say, since its
    // width and height already tell how it lies.
    const bool upright = entry == custom || IsDlgButtonChecked(IDC_PORTRAIT);
    m_width.SetValue(upright ? shownW : shownH);
    m_height.SetValue(upright ? shownH : shownW);
}

void CDlgDefPage::SaveDefaults()
{
    AppDefaults* d = PrefPageDefaults();
    if (!m_bInitialized || !d)
        return;
    const int entry = m_paper.GetCurSel();
    // Without a selection the index is negative and the old paper stays.
    if (entry >= 0)
        d->m_pageSize = entry;
    d->m_portrait = IsDlgButtonChecked(IDC_PORTRAIT) ? 1 : 0;
    // The lengths are stored for the custom entry alone. With another paper the edits show that
    // paper's size, and storing it would overwrite the custom size kept for a later choice.
    if (entry == CPaperSizeTable::kCount - 1) {
        d->m_pageWidth = PrefTaken(m_width.GetValue());
        d->m_pageHeight = PrefTaken(m_height.GetValue());
    }
}

// --- Texte -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgDefText, COwnPropertyPage)

BEGIN_MESSAGE_MAP(CDlgDefText, COwnPropertyPage)
    ON_CBN_SELCHANGE(IDC_STYLE, OnStyleChange)
END_MESSAGE_MAP()

namespace {
// Paragraph alignment codes (0 right, 1 left, 2 justified, 3 centre) of the
// radios left, centre, right, justified.
constexpr int kPrefJustOfRadio[4] = {1, 3, 0, 2};
} // namespace

// A number outside 0 to 3, such as the -1 of a group with nothing checked, gives code 1, left.
int CDlgDefText::JustOfRadio(int radio) { return radio >= 0 && radio < 4 ? kPrefJustOfRadio[radio] : 1; }

int CDlgDefText::RadioOfJust(int just)
{
    // Searches the same table backwards, so the two functions cannot disagree: code 3 is found at
    // radio 1, centre. An unknown code gives radio 0, left, matching the fallback of JustOfRadio.
    for (int radio = 0; radio < 4; ++radio)
        if (kPrefJustOfRadio[radio] == just)
            return radio;
    return 0;
}

CDlgDefText::CDlgDefText() : COwnPropertyPage(IDD_PREF_TEXT)
{
    // The alignment is read when the page object is built; the other fields wait for OnInitDialog.
    if (const AppDefaults* d = PrefPageDefaults())
        m_nRadio = RadioOfJust(d->m_just);
}

void CDlgDefText::DoDataExchange(CDataExchange* pDX)
{
    COwnPropertyPage::DoDataExchange(pDX);
    // Font, size and style lists are not exchanged here; the methods below read and set them
    // directly.
    DDX_Check(pDX, IDC_BOLD, m_nBold);
    DDX_Check(pDX, IDC_ITALIC, m_nItalic);
    DDX_Check(pDX, IDC_UNDERLINE, m_nUnderline);
    DDX_Radio(pDX, IDC_LEFT, m_nRadio);
    DDX_Text(pDX, IDC_TAB, m_dTab);
    DDX_Check(pDX, IDC_SHOW_BOUNDS, m_nShowBounds);
    DDX_Check(pDX, IDC_ONE_CLICK, m_nOneClick);
}

BOOL CDlgDefText::OnInitDialog()
{
    m_bInitialized = TRUE;
    const AppDefaults* d = PrefPageDefaults();
    CTavixApp* app = GetTavixApp();
    if (d) {
        m_dTab = PrefShown(d->m_tabSize);
        m_nItalic = d->m_italic != 0;
        m_nBold = d->m_bold != 0;
        m_nUnderline = d->m_underline != 0;
        m_nShowBounds = d->m_displayBB != 0;
        // A stored value outside 0 to 2 is shown as 2, the third state of the box, so the check
        // box is not given a state it lacks.
        m_nOneClick = d->m_oneClicBloc >= 0 && d->m_oneClicBloc <= 2 ? d->m_oneClicBloc : 2;
    }
    m_fonts.SubclassDlgItem(IDC_FONT, this);
    m_sizes.SubclassDlgItem(IDC_SIZE, this);
    m_styles.SubclassDlgItem(IDC_STYLE, this);
    m_tab.SubclassDlgItem(IDC_TAB, this);
    m_tabSpin.SubclassDlgItem(IDC_TAB_SPIN, this);
    // By now the members hold the defaults, which this call writes to the controls. The lists are
    // filled after it.
    COwnPropertyPage::OnInitDialog();
    SetDlgItemText(IDC_TAB_UNIT, PrefUnitName());
    m_tabSpin.SetBuddy(&m_tab);
    // The arrows stop at 0.1, so they cannot bring the tab distance down to zero.
    m_tabSpin.SetRange(0.1, 10000);
    m_tabSpin.SetValue(m_dTab);
    m_tabSpin.SetStep(0.1);
    // Starting at 0 makes the index equal to the size: entry 12 reads 12. SetCurSel can take
    // m_textSize directly and SaveDefaults can store the index without parsing text.
    for (int size = 0; size < 1000; ++size) {
        CString text;
        text.Format("%-4d", size);
        m_sizes.AddString(text);
    }
    m_sizes.SetCurSel(d ? d->m_textSize : 0);
    // The faces the text style bars offer (the application's list before the
    // main frame exists).
    const FontList* faces = app ? &app->m_fontList : nullptr;
    // Once the frame exists its list replaces the application's. Positions in this combo therefore
    // need not be positions in m_fontList.
    if (const CMainFrame* frame = app ? app->m_pMainFrame : nullptr)
        faces = &frame->GetStyleBarFonts();
    if (faces)
        for (int i = 0; i < faces->GetSize(); ++i) {
            // The index returned by AddString is used, not i, so that the character set lands on
            // the right item even if the list places it elsewhere. SaveDefaults needs it to find
            // the font again.
            const int item = m_fonts.AddString(faces->GetAt(i).face);
            m_fonts.SetItemData(item, faces->GetAt(i).charSet);
        }
    int chosen = -1;
    // m_font is an index into the application's font list, not into the combo. It is turned into a
    // face name, and the name is looked up in the combo; if that fails, the first face is
    // selected.
    if (app && d && app->m_fontList.IsValidIndex(d->m_font)) {
        CString face;
        BYTE charSet = 0;
        app->GetFontEntry(face, charSet, d->m_font);
        chosen = m_fonts.FindStringExact(-1, face);
    }
    m_fonts.SetCurSel(chosen >= 0 ? chosen : 0);
    // The combo follows the order of m_textStyles[1], because OnStyleChange uses the selected
    // index on that list. No style is selected at first: choosing one copies its settings once and
    // is not stored.
    if (app)
        for (const CTextStyle* style : app->m_textStyles[1])
            m_styles.AddString(style->m_strName);
    return TRUE;
}

// Keeps m_dTab equal to the number in the edit when a control reports a change; which control it
// was does not matter.
void CDlgDefText::OnControlChanged(LPARAM) { m_dTab = m_tab.GetValue(); }

void CDlgDefText::OnStyleChange()
{
    const CTavixApp* app = GetTavixApp();
    const int index = m_styles.GetCurSel();
    if (!app || index < 0 || index >= int(app->m_textStyles[1].size()))
        return;
    // Brings the controls' present state into the members first. The style may set only some of
    // them, and UpdateData(FALSE) at the end writes the whole set back, which would otherwise undo
    // the user's other changes.
    UpdateData(TRUE);
    const CTextStyle& style = *app->m_textStyles[1][size_t(index)];
    // An empty face, or one beginning with the character 0, counts as no face in the style. A face
    // that the list does not hold leaves the selection where it is.
    if (!style.m_font.m_strFace.IsEmpty() && style.m_font.m_strFace[0] != '0')
        if (const int font = m_fonts.FindStringExact(-1, style.m_font.m_strFace); font >= 0)
            m_fonts.SetCurSel(font);
    // In a style -1 stands for a property it does not set, and the page keeps its own value for
    // it. The text must use the same padded format as the list: 12 is searched as "12" and two
    // spaces, or the exact search finds nothing.
    if (style.m_nSize != -1) {
        CString text;
        text.Format("%-4d", style.m_nSize);
        if (const int size = m_sizes.FindStringExact(-1, text); size >= 0)
            m_sizes.SetCurSel(size);
    }
    if (style.m_nBold != -1)
        m_nBold = style.m_nBold ? 1 : 0;
    if (style.m_nItalic != -1)
        m_nItalic = style.m_nItalic ? 1 : 0;
    if (style.m_nUnderline != -1)
        m_nUnderline = style.m_nUnderline ? 1 : 0;
    // The style holds an alignment code, the member a radio index, so it passes through the table:
    // code 0 selects radio 2, right.
    if (style.m_nJust != -1)
        m_nRadio = RadioOfJust(style.m_nJust);
    // Shows the checks, the radio and the tab distance. The font and size lists were already set
    // above.
    UpdateData(FALSE);
}

void CDlgDefText::SaveDefaults()
{
    CTavixApp* app = GetTavixApp();
    // UpdateData comes last in the test so that it is not called for a page without controls. If
    // it refuses a value, nothing from this page is stored.
    if (!m_bInitialized || !app || !UpdateData(TRUE))
        return;
    AppDefaults& d = app->m_defaults;
    d.m_bold = m_nBold;
    d.m_italic = m_nItalic;
    d.m_underline = m_nUnderline;
    d.m_just = JustOfRadio(m_nRadio);
    if (const int size = m_sizes.GetCurSel(); size >= 0)
        d.m_textSize = size;
    // The reverse of the way in: face name and character set from the combo are turned into an
    // index of the application's font list.
    if (const int font = m_fonts.GetCurSel(); font >= 0) {
        CString face;
        m_fonts.GetLBText(font, face);
        d.m_font = app->FindFont(face, int(m_fonts.GetItemData(font)));
    }
    // Taken from the edit and converted before the unit page stores. At a factor of 0.001, 1.25
    // becomes 1,250,000; what is left after the decimal point is dropped.
    d.m_tabSize = int(std::trunc(PrefTaken(m_tab.GetValue())));
    d.m_displayBB = m_nShowBounds;
    d.m_oneClicBloc = m_nOneClick;
}

// --- Alignement ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgAlignment, COwnPropertyPage)

BEGIN_MESSAGE_MAP(CDlgAlignment, COwnPropertyPage)
END_MESSAGE_MAP()

void CDlgAlignment::DoDataExchange(CDataExchange* pDX)
{
    COwnPropertyPage::DoDataExchange(pDX);
    // The two snap boxes are missing here because OnInitDialog and SaveDefaults set and read them
    // directly.
    DDX_Text(pDX, IDC_GRID_DISTANCE, m_nGridDistance);
    DDX_Text(pDX, IDC_GUIDE_DISTANCE, m_nGuideDistance);
    DDX_Text(pDX, IDC_BIG_NUDGE, m_dBig);
    DDX_Text(pDX, IDC_SMALL_NUDGE, m_dSmall);
}

BOOL CDlgAlignment::OnInitDialog()
{
    // The flag stays FALSE until the end of this method, so a page that is only half filled cannot
    // be stored.
    m_bInitialized = FALSE;
    const AppDefaults* d = PrefPageDefaults();
    if (d) {
        // The snap distances are pixels and are copied as they are; the nudge steps are lengths
        // and go through the current unit.
        m_nGridDistance = d->m_deltaGrid;
        m_nGuideDistance = d->m_deltaGuideLine;
        m_dBig = PrefShown(d->m_bigNudge);
        m_dSmall = PrefShown(d->m_smallNudge);
    }
    m_gridDistance.SubclassDlgItem(IDC_GRID_DISTANCE, this);
    m_guideDistance.SubclassDlgItem(IDC_GUIDE_DISTANCE, this);
    m_big.SubclassDlgItem(IDC_BIG_NUDGE, this);
    m_small.SubclassDlgItem(IDC_SMALL_NUDGE, this);
    COwnPropertyPage::OnInitDialog();
    SetDlgItemText(IDC_BIG_UNIT, PrefUnitName());
    SetDlgItemText(IDC_SMALL_UNIT, PrefUnitName());
    // Without defaults both boxes are left unchecked.
    CheckDlgButton(IDC_GUIDES, d && d->m_alignGuideLine);
    CheckDlgButton(IDC_GRID, d && d->m_alignGrid);
    m_gridSpin.SubclassDlgItem(IDC_GRID_SPIN, this);
    // Attached before the position is set, since these arrows write their position into the edit.
    m_gridSpin.SetBuddy(&m_gridDistance);
    m_gridSpin.SetRange32(0, 200);
    m_gridSpin.SetPos(m_nGridDistance);
    m_guideSpin.SubclassDlgItem(IDC_GUIDE_SPIN, this);
    m_guideSpin.SetBuddy(&m_guideDistance);
    m_guideSpin.SetRange32(0, 200);
    m_guideSpin.SetPos(m_nGuideDistance);
    m_bigSpin.SubclassDlgItem(IDC_BIG_SPIN, this);
    m_bigSpin.SetBuddy(&m_big);
    // The limit of 200 counts in the shown unit, so the real length it allows depends on the unit.
    m_bigSpin.SetRange(0, 200);
    m_bigSpin.SetValue(m_dBig);
    m_bigSpin.SetStep(1);
    m_smallSpin.SubclassDlgItem(IDC_SMALL_SPIN, this);
    m_smallSpin.SetBuddy(&m_small);
    m_smallSpin.SetRange(0, 200);
    m_smallSpin.SetValue(m_dSmall);
    // A finer step than the large nudge has: one click changes this by a tenth of the unit, the
    // other by a whole one.
    m_smallSpin.SetStep(0.1);
    m_bInitialized = TRUE;
    return TRUE;
}

void CDlgAlignment::SaveDefaults()
{
    AppDefaults* d = PrefPageDefaults();
    if (!m_bInitialized || !d)
        return;
    d->m_alignGuideLine = IsDlgButtonChecked(IDC_GUIDES) ? 1 : 0;
    d->m_alignGrid = IsDlgButtonChecked(IDC_GRID) ? 1 : 0;
    BOOL ok = FALSE;
    // ok is set anew by this read and by the next, so an unreadable guide distance does not stop
    // the grid distance from being stored. The one that fails keeps its old default.
    if (const int guide = int(GetDlgItemInt(IDC_GUIDE_DISTANCE, &ok)); ok)
        d->m_deltaGuideLine = guide;
    if (const int grid = int(GetDlgItemInt(IDC_GRID_DISTANCE, &ok)); ok)
        d->m_deltaGrid = grid;
    // Stored as whole document lengths: at a factor of 0.001, 0.1 becomes 100,000.
    d->m_smallNudge = int(std::trunc(PrefTaken(m_small.GetValue())));
    d->m_bigNudge = int(std::trunc(PrefTaken(m_big.GetValue())));
}
