/*
 * Runs the modal window that picks one character of an installed TrueType font. OnInitDialog
 * attaches the controls, lists the fonts with their character sets and selects the starting one;
 * each change of font then goes to the grid, which calls back ShowCharCode to refresh the shortcut
 * and the preview. The grid also does the insertion, and m_pTarget decides both which fonts are
 * listed and whether an insertion ends the dialog. SetStart must therefore be called before the
 * dialog is run.
 */
#include "view/dialogs/symbols/CDlgTextSymbols.h"

#include "view/CViewServices.h"
#include "platform/gdi/CDC.h"
#include "widgets/FontList.h"
#include "platform/afx/StringTable.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QScrollBar>
#include <algorithm>
#include <utility>
#include <vector>
#include <cstdio>

namespace {

constexpr int kTextSymbolCell = 24;

const bool registeredTextSymbols = CDialogTemplate::Register(IDD_TEXT_SYMBOLS, [](CDialogTemplate& t) {
    CString caption, fontLabel, insert, close;
    caption.LoadString(IDS_TEXT_SYMBOLS_TITLE);
    fontLabel.LoadString(IDS_SYMBOLS_FONT);
    insert.LoadString(IDS_SYMBOLS_INSERT);
    close.LoadString(IDS_SYMBOLS_CLOSE);
    t.SetCaption(caption);
    auto* column = new QVBoxLayout;
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(t.Static(-1, fontLabel));
    fontRow->addWidget(t.ComboBox(CDlgTextSymbols::IDC_FONTS, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP), 1);
    column->addLayout(fontRow);
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    QLabel* grid = t.Static(CDlgTextSymbols::IDC_GRID, "");
    // The grid derives its cell size from this width and its number of columns; the 6 rows set how
    // far it can scroll.
    grid->setFixedSize(16 * kTextSymbolCell, 6 * kTextSymbolCell);
    gridRow->addWidget(grid);
    auto* bar = new QScrollBar(Qt::Vertical, t.Window());
    bar->setObjectName(QStringLiteral("textSymbolsBar"));
    bar->setFixedHeight(6 * kTextSymbolCell);
    gridRow->addWidget(bar);
    gridRow->addSpacing(8);
    auto* side = new QVBoxLayout;
    QLabel* preview = t.Static(CDlgTextSymbols::IDC_PREVIEW, "");
    preview->setFixedSize(4 * kTextSymbolCell, 4 * kTextSymbolCell);
    side->addWidget(preview);
    side->addWidget(t.Static(-1, "Raccourci :"));
    side->addWidget(t.Static(CDlgTextSymbols::IDC_CODE, ""));
    side->addStretch();
    gridRow->addLayout(side);
    column->addLayout(gridRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(CDlgTextSymbols::IDC_INSERT, insert));
    buttons->addWidget(t.Button(IDCANCEL, close));
    column->addLayout(buttons);
    t.SetLayout(column);
});

struct FontEntries {
    std::vector<std::pair<CString, BYTE>> entries; // the entry's text and character set
};

// Each TrueType font as "face (script)", a symbol font as its face alone.
int AddTextSymbolFont(const LOGFONT* lf, const TEXTMETRIC*, DWORD fontType, LPARAM param)
{
    // Returning 1 keeps the enumeration going, so a skipped font does not end it.
    if (!(fontType & TRUETYPE_FONTTYPE))
        return 1;
    CString text = CString(lf->lfFaceName).Left(63);
    // An EnumFontFamiliesEx callback receives an ENUMLOGFONTEX whose first member is the LOGFONT,
    // which is what makes this cast to reach the script name valid.
    if (lf->lfCharSet != SYMBOL_CHARSET)
        text += " (" + CString(reinterpret_cast<const ENUMLOGFONTEX*>(lf)->elfScript) + ")";
    reinterpret_cast<FontEntries*>(param)->entries.emplace_back(text, lf->lfCharSet);
    return 1;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgTextSymbols, CDialog)
    ON_CBN_SELCHANGE(IDC_FONTS, OnSelchangeFonts)
    ON_BN_CLICKED(IDC_INSERT, OnInsert)
END_MESSAGE_MAP()

void CDlgTextSymbols::SetStart(int nFont, CBulletSymbolTarget* pTarget)
{
    m_nStartFont = nFont;
    m_pTarget = pTarget;
}

void CDlgTextSymbols::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONTS, m_comboFonts);
}

BOOL CDlgTextSymbols::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both links are set before the first font is chosen: the target here, the dialog through
    // Init. The preview is attached by then too, because choosing that font already ends in
    // ShowCharCode.
    m_grid.m_pBulletDialog = m_pTarget;
    m_grid.SubclassDlgItem(IDC_GRID, this);
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    if (auto* bar = m_hWnd->findChild<QScrollBar*>(QStringLiteral("textSymbolsBar")))
        m_bar.AttachBar(bar, &m_grid);
    m_grid.Init(&m_bar, this);
    // Every script of every font for text; the symbol fonts for a bullet.
    FontEntries fonts;
    CDC screen;
    screen.CreateScreenIC();
    LOGFONT wanted{};
    // SYMBOL_CHARSET limits the enumeration to symbol fonts, while DEFAULT_CHARSET reports a face
    // once for each character set it supports.
    wanted.lfCharSet = m_pTarget ? SYMBOL_CHARSET : DEFAULT_CHARSET;
    screen.EnumFontFamiliesEx(&wanted, AddTextSymbolFont, reinterpret_cast<LPARAM>(&fonts), 0);
    // The box sorts its entries, so the character set is attached at the index AddString returns,
    // not at the position in the vector.
    for (const auto& [text, charSet] : fonts.entries)
        m_comboFonts.SetItemData(m_comboFonts.AddString(text), DWORD_PTR(charSet));
    // The start font's entry: its face alone for a bullet, its face and script for text; else the first.
    int selected = -1;
    CViewServices* app = ViewServices();
    if (app && app->Fonts().IsValidIndex(m_nStartFont)) {
        const FontList::Entry& start = app->Fonts().GetAt(m_nStartFont);
        for (int i = 0; i < m_comboFonts.GetCount() && selected < 0; ++i) {
            CString text;
            m_comboFonts.GetLBText(i, text);
            // Including " (" in the search keeps a start face "Arial" from matching "Arial Narrow
            // (Grec)". For text the character set must agree as well, which tells the scripts of
            // one face apart.
            const bool sameFace = text == start.face || text.Find(start.face + " (") == 0;
            if (sameFace && (m_pTarget || BYTE(m_comboFonts.GetItemData(i)) == start.charSet))
                selected = i;
        }
    }
    // When nothing matched, -1 becomes 0, the first entry in sorted order.
    m_comboFonts.SetCurSel(std::max(selected, 0));
    OnSelchangeFonts();
    return TRUE;
}

void CDlgTextSymbols::OnSelchangeFonts()
{
    const int selected = m_comboFonts.GetCurSel();
    if (selected < 0)
        return;
    CString face;
    m_comboFonts.GetLBText(selected, face);
    // "Arial (Grec)" is cut back to "Arial", the name CreateFont needs; the script travels
    // separately as the item's character set. An entry without " (" is used whole.
    const int script = face.Find(" (");
    if (script > 0)
        face = face.Left(script);
    m_grid.SetSymbolFont(face, BYTE(m_comboFonts.GetItemData(selected)));
}

void CDlgTextSymbols::ShowCharCode(int nCode)
{
    char text[16];
    std::snprintf(text, sizeof text, "Alt+%04d", nCode);
    SetDlgItemText(IDC_CODE, text);
    // GetSelectedSymbol writes up to 63 characters and a terminator, so the buffer must hold 64.
    char face[64];
    m_grid.GetSelectedSymbol(m_preview.m_ch, face, m_preview.m_nCharSet);
    m_preview.m_strFace = CString(face).Left(31);
    if (m_preview.m_hWnd)
        m_preview.Invalidate(TRUE);
}

void CDlgTextSymbols::OnInsert() { InsertSelected(); }

void CDlgTextSymbols::InsertSelected()
{
    // The insertion comes first, while the grid's selection and window still exist; without a
    // target the dialog stays open for further characters.
    m_grid.InsertSymbol();
    if (m_pTarget)
        EndDialog(IDCANCEL);
}
