/*
 * Builds and runs a modeless window that pairs a combo box of symbol fonts with a scrolling grid
 * of their characters. Show creates the window once; OK and Cancel merely hide it, so a later Show
 * brings it back with its font, selection and scroll position. Choosing a font passes its face to
 * the grid, which does the drawing and dragging itself.
 */
#include "view/dialogs/symbols/CDlgSymbols.h"

#include "platform/gdi/GdiFontTypes.h"
#include "view/CViewServices.h"
#include "widgets/FontList.h"
#include "platform/afx/StringTable.h"
#include "platform/afx/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QScrollBar>

namespace {

const bool registeredSymbols = CDialogTemplate::Register(IDD_SYMBOLS, [](CDialogTemplate& t) {
    CString caption, close;
    caption.LoadString(IDS_SYMBOLS_TITLE);
    close.LoadString(IDS_SYMBOLS_CLOSE);
    t.SetCaption(caption);
    auto* column = new QVBoxLayout;
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(t.Static(-1, Utf8("Catégories :")));
    fontRow->addWidget(t.ComboBox(CDlgSymbols::IDC_FONTS, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP), 1);
    column->addLayout(fontRow);
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    QLabel* grid = t.Static(CDlgSymbols::IDC_GRID, "");
    // CWndSymbols::Init divides this width by 8, so 256 x 192 gives cells of 32 pixels in 8
    // columns and 6 rows.
    grid->setFixedSize(8 * 32, 6 * 32);
    gridRow->addWidget(grid);
    auto* bar = new QScrollBar(Qt::Vertical, t.Window());
    bar->setObjectName(QStringLiteral("symbolsBar"));
    bar->setFixedHeight(6 * 32);
    gridRow->addWidget(bar);
    gridRow->addStretch();
    column->addLayout(gridRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDCANCEL, close));
    column->addLayout(buttons);
    t.SetLayout(column);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgSymbols, CDialog)
    ON_CBN_SELCHANGE(IDC_FONTS, OnSelchangeFonts)
END_MESSAGE_MAP()

void CDlgSymbols::Show(CWnd* pParent)
{
    if (!m_hWnd)
        Create(IDD_SYMBOLS, pParent);
    ShowWindow(SW_SHOW);
}

void CDlgSymbols::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONTS, m_comboFonts);
}

BOOL CDlgSymbols::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_comboFonts; it must come before the list
    // is filled.
    CDialog::OnInitDialog();
    m_grid.SubclassDlgItem(IDC_GRID, this);
    if (auto* bar = m_hWnd->findChild<QScrollBar*>(QStringLiteral("symbolsBar")))
        m_bar.AttachBar(bar, &m_grid);
    // Init measures the client area, so the grid has to be attached to its placeholder first.
    m_grid.Init(&m_bar);
    // The TrueType fonts of the symbol character set.
    if (CViewServices* app = ViewServices())
        for (int i = 0; i < app->Fonts().GetSize(); ++i)
            if (app->Fonts().GetAt(i).charSet == SYMBOL_CHARSET)
                m_comboFonts.AddString(app->Fonts().GetAt(i).face);
    m_comboFonts.SetCurSel(0);
    OnSelchangeFonts();
    return TRUE;
}

void CDlgSymbols::OnSelchangeFonts()
{
    // With no symbol font listed there is no selection: face stays empty and the grid is still
    // reset.
    CString face;
    const int selected = m_comboFonts.GetCurSel();
    if (selected >= 0)
        m_comboFonts.GetLBText(selected, face);
    m_grid.SetSymbolFont(face);
}
