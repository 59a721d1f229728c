// The two pages of the colour dialog.
#include "view/dialogs/color/CDlgColor.h"
#include "drawing/ColorConversions.h"
#include "widgets/ControlMessages.h"
#include "document/CTavixDoc.h"
#include "resources/DialogIds.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CSpinButtonCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgPaletteUsuelle, CDialog)
IMPLEMENT_DYNAMIC(CDlgPaletteFull, CDialog)

BEGIN_MESSAGE_MAP(CDlgPaletteUsuelle, CDialog)
    ON_MESSAGE(WM_COLORCHANGED, OnColorChanged)
    ON_WM_SIZE()
    ON_CONTROL_RANGE(STN_CLICKED, CDlgPaletteUsuelle::IDC_RECENT_FIRST, CDlgPaletteUsuelle::IDC_RECENT_FIRST + 7,
                     OnRecent)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgPaletteFull, CDialog)
    ON_MESSAGE(WM_COLORCHANGED, OnColorChanged)
    ON_WM_SIZE()
    ON_CONTROL_RANGE(EN_CHANGE, CDlgPaletteFull::IDC_R, CDlgPaletteFull::IDC_V, OnEditChange)
    ON_CONTROL_RANGE(EN_KILLFOCUS, CDlgPaletteFull::IDC_R, CDlgPaletteFull::IDC_V, OnEditKillFocus)
END_MESSAGE_MAP()

namespace {

// A placeholder that the page's window goes over: hidden, it keeps its room in the layout.
QLabel* Placeholder(CDialogTemplate& t, int id, int cx, int cy)
{
    QLabel* label = t.Static(id, "");
    label->setFixedSize(cx, cy);
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

const bool usualPageRegistered = CDialogTemplate::Register(IDD_USUAL_COLORS, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* main = new QVBoxLayout;
    main->addWidget(Placeholder(t, CDlgPaletteUsuelle::IDC_HONEYCOMB, 190, 150), 0, Qt::AlignHCenter);
    // Wide enough for "R=255  G=255  B=255".
    QLabel* rgb = t.Static(CDlgPaletteUsuelle::IDC_RGB_TEXT, "", SS_CENTER);
    rgb->setAlignment(Qt::AlignCenter);
    rgb->setMinimumWidth(rgb->fontMetrics().horizontalAdvance(QStringLiteral("R=255  G=255  B=255")) + 8);
    main->addWidget(rgb, 0, Qt::AlignHCenter);
    main->addWidget(Placeholder(t, CDlgPaletteUsuelle::IDC_GRID, 192, 70), 0, Qt::AlignHCenter);
    auto* recent = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        QLabel* s = t.Static(CDlgPaletteUsuelle::IDC_RECENT_FIRST + i, "", SS_LEFT | SS_NOTIFY);
        s->setFixedSize(20, 20);
        recent->addWidget(s);
    }
    recent->addStretch();
    main->addLayout(recent);
    t.SetLayout(main);
});

const bool otherPageRegistered = CDialogTemplate::Register(IDD_OTHER_COLORS, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* main = new QVBoxLayout;
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(Placeholder(t, CDlgPaletteFull::IDC_DISC, 166, 166));
    pickers->addWidget(Placeholder(t, CDlgPaletteFull::IDC_BAR, 20, 166));
    pickers->addWidget(Placeholder(t, CDlgPaletteFull::IDC_SAMPLE, 40, 40), 0, Qt::AlignTop);
    pickers->addStretch();
    main->addLayout(pickers);
    auto* fields = new QGridLayout;
    const struct {
        const char* label;
        int edit, spin, row, col;
    } rows[] = {{"&H :", CDlgPaletteFull::IDC_H, CDlgPaletteFull::IDC_H_SPIN, 0, 0},
                {"&S :", CDlgPaletteFull::IDC_S, CDlgPaletteFull::IDC_S_SPIN, 1, 0},
                {"&V :", CDlgPaletteFull::IDC_V, CDlgPaletteFull::IDC_V_SPIN, 2, 0},
                {"&R :", CDlgPaletteFull::IDC_R, CDlgPaletteFull::IDC_R_SPIN, 0, 3},
                {"&G :", CDlgPaletteFull::IDC_G, CDlgPaletteFull::IDC_G_SPIN, 1, 3},
                {"&B :", CDlgPaletteFull::IDC_B, CDlgPaletteFull::IDC_B_SPIN, 2, 3}};
    // Each entry takes three columns, label, field and arrows: H, S, V start at column 0 and R, G,
    // B at column 3. Column 6 takes the spare width.
    for (const auto& r : rows) {
        fields->addWidget(t.Static(-1, r.label), r.row, r.col);
        QLineEdit* e = t.Edit(r.edit);
        e->setFixedWidth(50);
        fields->addWidget(e, r.row, r.col + 1);
        CUpDownWidget* arrows = t.UpDown(r.spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT);
        arrows->setFixedWidth(20);
        fields->addWidget(arrows, r.row, r.col + 2);
    }
    fields->setColumnStretch(6, 1);
    main->addLayout(fields);
    t.SetLayout(main);
});

// Pairs of edit id and arrow id. OnInitDialog uses them to join each arrow to its field, SetField
// to find the field from the arrow.
const int kSpinOf[][2] = {{CDlgPaletteFull::IDC_H, CDlgPaletteFull::IDC_H_SPIN},
                          {CDlgPaletteFull::IDC_S, CDlgPaletteFull::IDC_S_SPIN},
                          {CDlgPaletteFull::IDC_V, CDlgPaletteFull::IDC_V_SPIN},
                          {CDlgPaletteFull::IDC_R, CDlgPaletteFull::IDC_R_SPIN},
                          {CDlgPaletteFull::IDC_G, CDlgPaletteFull::IDC_G_SPIN},
                          {CDlgPaletteFull::IDC_B, CDlgPaletteFull::IDC_B_SPIN}};

// Reads where the layout put a placeholder, in the dialog's client coordinates, and hides it so
// that the real window can take the place. The layout has to be activated first, or the rectangle
// may not be final. An unknown id gives an empty rectangle at 0, 0.
CRect PlaceOf(CWnd& dlg, int id)
{
    CRect rc(0, 0, 0, 0);
    if (CWnd* w = dlg.GetDlgItem(id)) {
        w->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        w->ShowWindow(SW_HIDE);
    }
    return rc;
}

// After the page's layout moved the placeholders: the window goes back over its own.
void FollowPlaceholder(CWnd& dlg, int id, CWnd& wnd)
{
    CWnd* placeholder = dlg.GetDlgItem(id);
    if (!placeholder || !wnd.m_hWnd)
        return;
    CRect rc;
    placeholder->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    wnd.MoveWindow(&rc, TRUE);
}

} // namespace

// --- Usual colours ----------------------------------------------------------------

CDlgPaletteUsuelle::CDlgPaletteUsuelle(CDlgColor* pOwner) : CDialog(IDD_USUAL_COLORS, pOwner), m_pOwner(pOwner) {}

BOOL CDlgPaletteUsuelle::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The layout places the placeholders before the windows go over them.
    if (QLayout* l = m_hWnd->layout())
        l->activate();
    const COLORREF c = m_pOwner->GetColor();
    m_honeycomb.Create(this, PlaceOf(*this, IDC_HONEYCOMB), GetRValue(c), GetGValue(c), GetBValue(c));
    const CRect grid = PlaceOf(*this, IDC_GRID);
    m_grid.Create(this, &grid, 0, FALSE, 3);
    m_grid.SelectColor(c);
    for (int i = 0; i < 8; ++i)
        m_recent[i].SubclassDlgItem(IDC_RECENT_FIRST + i, this);
    WriteRgb(c);
    ShowRecentColors();
    return TRUE;
}

void CDlgPaletteUsuelle::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The resize has to reach the placeholders first; without this the pickers could follow their
    // old places.
    if (QLayout* l = m_hWnd->layout())
        l->activate();
    FollowPlaceholder(*this, IDC_HONEYCOMB, m_honeycomb);
    FollowPlaceholder(*this, IDC_GRID, m_grid);
}

void CDlgPaletteUsuelle::WriteRgb(COLORREF c)
{
    CString text;
    text.Format("R=%d  G=%d  B=%d", GetRValue(c), GetGValue(c), GetBValue(c));
    SetDlgItemText(IDC_RGB_TEXT, text);
}

void CDlgPaletteUsuelle::ShowRecentColors()
{
    COLORREF colors[CTavixDoc::kRecentColors] = {};
    // No document (preferences with no window open): no recent colours.
    if (CTavixDoc* doc = CDlgColor::RecentColorsDocument())
        doc->GetRecentColors(colors);
    bool ended = false;
    for (int i = 0; i < 8; ++i) {
        ended = ended || colors[i] == 0;
        if (!m_recent[i].m_hWnd)
            continue;
        m_recent[i].SetSampleColor(colors[i]);
        m_recent[i].ShowWindow(ended ? SW_HIDE : SW_SHOW);
    }
}

void CDlgPaletteUsuelle::SetColor(COLORREF color)
{
    // The recent squares are refreshed even during a pick, as the list may have changed through
    // it; the pickers are not, because the page is then showing what the user just chose.
    ShowRecentColors();
    if (m_bBusy)
        return;
    m_honeycomb.SetBaseColor(color);
    m_grid.SelectColor(color);
    WriteRgb(color);
}

// m_bBusy covers the whole call, since ColorChanged sends the colour to the main frame and a reply
// may lead back to SetColor. TRUE keeps the hidden full page up to date for when its tab is
// opened. wParam 0 also rebases the honeycomb; with other values it is left as it is.
LRESULT CDlgPaletteUsuelle::OnColorChanged(WPARAM wParam, LPARAM lParam)
{
    m_bBusy = TRUE;
    const COLORREF color = COLORREF(lParam);
    m_pOwner->ColorChanged(color, TRUE);
    if (wParam == 0)
        m_honeycomb.SetBaseColor(color);
    WriteRgb(color);
    m_bBusy = FALSE;
    return 1;
}

void CDlgPaletteUsuelle::OnRecent(UINT nID)
{
    COLORREF colors[CTavixDoc::kRecentColors] = {};
    CTavixDoc* doc = CDlgColor::RecentColorsDocument();
    if (!doc)
        return;
    doc->GetRecentColors(colors);
    // The message map lets in eight consecutive ids, so the index runs from 0 to 7: id 2477 is the
    // third colour, index 2.
    const COLORREF color = colors[nID - IDC_RECENT_FIRST];
    m_pOwner->ColorChanged(color, TRUE);
    m_honeycomb.SetBaseColor(color);
    WriteRgb(color);
}

// --- Other colours ------------------------------------------------------------------

CDlgPaletteFull::CDlgPaletteFull(CDlgColor* pOwner) : CDialog(IDD_OTHER_COLORS, pOwner), m_pOwner(pOwner) {}

// Signed read; an empty field or one that isn't a number counts as 0 rather than as an error.
int CDlgPaletteFull::Field(int id) const
{
    BOOL ok = FALSE;
    const int v = int(GetDlgItemInt(id, &ok, TRUE));
    return ok ? v : 0;
}

// Writes the arrow's position and the field's text, and the text raises EN_CHANGE. Callers
// therefore hold m_bUpdating FALSE around a set of these calls, or a write could be taken as an
// edit while the other fields are still old.
void CDlgPaletteFull::SetField(int spinId, int value)
{
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(spinId)))
        spin->SetPos(value);
    for (const auto& p : kSpinOf)
        if (p[1] == spinId)
            SetDlgItemInt(p[0], UINT(value), TRUE);
}

BOOL CDlgPaletteFull::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (QLayout* l = m_hWnd->layout())
        l->activate();
    const COLORREF c = m_pOwner->GetColor();
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    int h, s, v;
    RgbToHsv(&h, &s, &v, r, g, b);
    m_disc.Create(this, PlaceOf(*this, IDC_DISC), r, g, b);
    int fr, fg, fb;
    // The bar gets the hue and saturation at full brightness, with v given apart as the place on
    // it: for 128, 0, 0 that is the colour 255, 0, 0 and v = 128.
    HsvToRgb(h, s, 255, &fr, &fg, &fb);
    m_bar.Create(this, PlaceOf(*this, IDC_BAR), fr, fg, fb, v);
    m_sample.Create(this, PlaceOf(*this, IDC_SAMPLE), RGB(r, g, b));
    for (const auto& p : kSpinOf) {
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(p[1]));
        if (!spin)
            continue;
        spin->SetBuddy(GetDlgItem(p[0]));
        // Hue goes up to 360, the other five to 255. The ranges come before the values, because an
        // arrow keeps its position within its range.
        spin->SetRange32(0, p[0] == IDC_H ? 360 : 255);
    }
    // In this class the flag means that edits are listened to: FALSE during the writes, TRUE again
    // before UpdateFromEdits, which would otherwise return at once.
    m_bUpdating = FALSE;
    SetField(IDC_H_SPIN, h);
    SetField(IDC_S_SPIN, s);
    SetField(IDC_V_SPIN, v);
    SetField(IDC_R_SPIN, r);
    SetField(IDC_G_SPIN, g);
    SetField(IDC_B_SPIN, b);
    m_bUpdating = TRUE;
    UpdateFromEdits(0);
    return TRUE;
}

void CDlgPaletteFull::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (QLayout* l = m_hWnd->layout())
        l->activate();
    FollowPlaceholder(*this, IDC_DISC, m_disc);
    FollowPlaceholder(*this, IDC_BAR, m_bar);
    FollowPlaceholder(*this, IDC_SAMPLE, m_sample);
}

void CDlgPaletteFull::SetColor(COLORREF color)
{
    m_bUpdating = FALSE;
    SetField(IDC_R_SPIN, GetRValue(color));
    SetField(IDC_G_SPIN, GetGValue(color));
    SetField(IDC_B_SPIN, GetBValue(color));
    m_bUpdating = TRUE;
    // Source 2 makes RGB the given side. The owner may already hold this colour, and with another
    // source the match would be read as an HSV edit and the old H, S, V would overwrite the RGB
    // just written.
    UpdateFromEdits(2);
}

// Decides which half of the fields is new and works out the other. Source 0 redraws, 1 is an edit
// by the user and goes to the owner, 2 takes RGB as given. The three RGB fields are compared with
// the owner's colour: with the owner at 255, 0, 0, a typed V of 128 leaves them equal, so RGB
// becomes 128, 0, 0; a typed G of 255 makes them differ, so H becomes 60.
void CDlgPaletteFull::UpdateFromEdits(int source)
{
    if (!m_bUpdating || !m_hWnd)
        return;
    int r = Field(IDC_R), g = Field(IDC_G), b = Field(IDC_B);
    int h = Field(IDC_H), s = Field(IDC_S), v = Field(IDC_V);
    const COLORREF cur = m_pOwner->GetColor();
    m_bUpdating = FALSE;
    if (source != 2 && r == GetRValue(cur) && g == GetGValue(cur) && b == GetBValue(cur)) {
        HsvToRgb(h, s, v, &r, &g, &b);
        r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
        SetField(IDC_R_SPIN, r);
        SetField(IDC_G_SPIN, g);
        SetField(IDC_B_SPIN, b);
    } else {
        RgbToHsv(&h, &s, &v, std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
        SetField(IDC_H_SPIN, h);
        SetField(IDC_S_SPIN, s);
        SetField(IDC_V_SPIN, v);
    }
    m_bUpdating = TRUE;
    // Brings the hue into 0 to 359 for the disc: 360 becomes 0 and -10 becomes 350. The first %
    // alone would leave -10 negative.
    h = ((h % 360) + 360) % 360;
    s = std::clamp(s, 0, 255), v = std::clamp(v, 0, 255);
    m_disc.SetHueSaturation(h, s);
    int fr, fg, fb;
    HsvToRgb(h, s, 255, &fr, &fg, &fb);
    m_bar.SetColor(v, fr, fg, fb);
    m_color = RGB(r, g, b);
    m_sample.SetSampleColor(m_color);
    // Comes after the flag is TRUE again, as the owner may answer with UpdateFromEdits(0); source
    // 0 keeps the two from calling each other without end.
    if (source == 1)
        m_pOwner->ColorChanged(m_color, FALSE);
    m_last[0] = h, m_last[1] = s, m_last[2] = v;
}

LRESULT CDlgPaletteFull::OnColorChanged(WPARAM wParam, LPARAM lParam)
{
    if (!m_bUpdating)
        return 1;
    int r, g, b, fr, fg, fb;
    if (wParam == 1) {
        // The disc packs hue in the upper 16 bits and saturation in the lowest byte: 0x007800FF is
        // hue 120, saturation 255. Brightness isn't in the message and comes from its field.
        const int h = int(lParam >> 16) & 0xFFFF, s = int(lParam & 0xFF), v = Field(IDC_V);
        HsvToRgb(h, s, v, &r, &g, &b);
        r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
        m_bUpdating = FALSE;
        SetField(IDC_H_SPIN, h);
        SetField(IDC_S_SPIN, s);
        SetField(IDC_R_SPIN, r);
        SetField(IDC_G_SPIN, g);
        SetField(IDC_B_SPIN, b);
        m_bUpdating = TRUE;
        HsvToRgb(h, s, 255, &fr, &fg, &fb);
        m_bar.SetColor(v, fr, fg, fb);
    } else {
        const int v = int(lParam);
        HsvToRgb(Field(IDC_H), Field(IDC_S), v, &r, &g, &b);
        r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
        m_bUpdating = FALSE;
        SetField(IDC_R_SPIN, r);
        SetField(IDC_G_SPIN, g);
        SetField(IDC_B_SPIN, b);
        SetField(IDC_V_SPIN, v);
        m_bUpdating = TRUE;
    }
    m_color = RGB(r, g, b);
    m_sample.SetSampleColor(m_color);
    // The fields are complete by now, which this call needs: the owner sets its colour and has the
    // page read its fields again.
    m_pOwner->ColorChanged(m_color, FALSE);
    return 1;
}

// The message map's range, 174 to 205, covers all six fields. Comparing the focus tells an arrow's
// write from typing; m_bUpdating keeps out the program's own writes.
void CDlgPaletteFull::OnEditChange(UINT nID)
{
    CWnd* edit = GetDlgItem(int(nID));
    // Typing counts when the field loses the focus; arrows count at once.
    if (m_bUpdating && edit && CWnd::GetFocus() != edit)
        UpdateFromEdits(1);
}

void CDlgPaletteFull::OnEditKillFocus(UINT)
{
    if (m_bUpdating)
        UpdateFromEdits(1);
}

// For UDN_DELTAPOS a result of 0 lets the arrow's step go ahead; another value would stop it.
BOOL CDlgPaletteFull::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == UDN_DELTAPOS) {
        // The arrow writes its buddy itself; the change shows through EN_CHANGE.
        *pResult = 0;
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}
