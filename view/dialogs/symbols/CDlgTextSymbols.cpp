#include "view/dialogs/symbols/CDlgTextSymbols.h"

#include "view/CViewServices.h"
#include "widgets/FontList.h"
#include "platform/afx/StringTable.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QScrollBar>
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
    fontRow->addWidget(t.ComboBox(CDlgTextSymbols::IDC_FONTS), 1);
    column->addLayout(fontRow);
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    QLabel* grid = t.Static(CDlgTextSymbols::IDC_GRID, "");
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
    m_grid.m_pBulletDialog = m_pTarget;
    m_grid.SubclassDlgItem(IDC_GRID, this);
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    if (auto* bar = m_hWnd->findChild<QScrollBar*>(QStringLiteral("textSymbolsBar")))
        m_bar.AttachBar(bar, &m_grid);
    m_grid.Init(&m_bar, this);
    // One line per face, standing for the start entry when it has that face,
    // else for the face's first entry.
    int selected = 0;
    if (CViewServices* app = ViewServices()) {
        const FontList& fonts = app->Fonts();
        const bool hasStart = m_nStartFont >= 0 && m_nStartFont < fonts.GetSize();
        CString last;
        for (int i = 0; i < fonts.GetSize(); ++i) {
            const CString& face = fonts.GetAt(i).face;
            const bool isStartFace = hasStart && face == fonts.GetAt(m_nStartFont).face;
            if (m_comboFonts.GetCount() > 0 && face == last) {
                if (isStartFace)
                    m_comboFonts.SetItemData(m_comboFonts.GetCount() - 1, DWORD_PTR(m_nStartFont));
                continue;
            }
            const int item = m_comboFonts.AddString(face);
            m_comboFonts.SetItemData(item, DWORD_PTR(isStartFace ? m_nStartFont : i));
            if (isStartFace)
                selected = item;
            last = face;
        }
    }
    m_comboFonts.SetCurSel(selected);
    OnSelchangeFonts();
    return TRUE;
}

void CDlgTextSymbols::OnSelchangeFonts()
{
    const int selected = m_comboFonts.GetCurSel();
    CViewServices* app = ViewServices();
    if (selected < 0 || !app)
        return;
    const int index = int(m_comboFonts.GetItemData(selected));
    if (index < 0 || index >= app->Fonts().GetSize())
        return;
    const auto& entry = app->Fonts().GetAt(index);
    m_grid.SetSymbolFont(entry.face, entry.charSet);
}

void CDlgTextSymbols::ShowCharCode(int nCode)
{
    char text[16];
    std::snprintf(text, sizeof text, "Alt+%04d", nCode);
    SetDlgItemText(IDC_CODE, text);
    char face[64];
    m_grid.GetSelectedSymbol(m_preview.m_ch, face, m_preview.m_nCharSet);
    m_preview.m_strFace = CString(face).Left(31);
    if (m_preview.m_hWnd)
        m_preview.Invalidate(TRUE);
}

void CDlgTextSymbols::OnInsert() { m_grid.InsertSymbol(); }
