/*
 * Builds the French font dialog as a Qt layout, moves its values between controls and members, and
 * paints the sample. DoDataExchange fills the boxes from m_lf and m_nFlags, then OnInitDialog
 * fills the lists, which need the combo boxes already attached. After that, each change of face,
 * style, size, underline, strike-out or colour goes through OnFontChanged, where ReadFont and
 * ReadColor turn the boxes into a LOGFONT and a colour for the sample. OK and the apply button
 * save through the same two readers, so the stored font matches the sample.
 */
#include "view/dialogs/CDlgCharSettings.h"

#include "platform/afx/Utf8Text.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "text/story/CCharAttr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The index is the style value itself: bit 0 italic, bit 1 bold. Entry 3 is therefore "Gras
// italique", and reordering the names would break both OnInitDialog and ReadFont.
const char* const kCharStyleNames[] = {"Normal", "Italique", "Gras", "Gras italique"};

// The sixteen colours of the system font dialog, with their names.
const char* const kColorNames[16] = {"Noir",   "Bordeaux", "Vert",       "Olive", "Bleu marine", "Violet",
                                     "Sarcelle", "Gris",   "Argent",     "Rouge", "Vert clair",  "Jaune",
                                     "Bleu",   "Fuchsia",  "Turquoise",  "Blanc"};
// Index of the extra entry after the sixteen fixed colours. OnInitDialog adds it when the caller's
// colour is not in kColors.
constexpr int kCustomColorEntry = 16;

// The black outline keeps light entries such as white visible in the list. The rectangle is one
// pixel smaller each way because a one-pixel pen draws on the right and bottom edges too.
QIcon ColorSwatch(COLORREF color)
{
    QPixmap swatch(24, 12);
    swatch.fill(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    QPainter frame(&swatch);
    frame.setPen(Qt::black);
    frame.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
    return QIcon(swatch);
}

// Runs during static initialisation, so the layout is known under IDD_CHAR_SETTINGS before a
// dialog is created. The lambda only builds controls; their values come later, from DoDataExchange
// and OnInitDialog.
const bool registeredCharSettings = CDialogTemplate::Register(IDD_CHAR_SETTINGS, [](CDialogTemplate& t) {
    using D = CDlgCharSettings;
    t.SetCaption("Police");
    auto* grid = new QGridLayout;
    // Each label comes just before its box: its accelerator focuses the next control created.
    grid->addWidget(t.Static(-1, "&Police :"), 0, 0);
    grid->addWidget(t.ComboBox(D::IDC_FACE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP), 1, 0);
    grid->addWidget(t.Static(-1, "&Style :"), 0, 1);
    grid->addWidget(t.ComboBox(D::IDC_STYLE), 1, 1);
    grid->addWidget(t.Static(-1, "&Taille :"), 0, 2);
    QLineEdit* size = t.Edit(D::IDC_SIZE);
    t.SetSizeDU(size, 32, 12);
    grid->addWidget(size, 1, 2);

    // The system dialog's effects: strike-out and colour.
    auto* standard = t.GroupBox(-1, "Effets");
    auto* standardGrid = new QGridLayout(standard);
    standardGrid->addWidget(t.CheckBox(D::IDC_STRIKEOUT, Utf8("Barré")), 0, 0, 1, 2);
    // This box stays hidden and mirrors IDC_UNDERLINE: OnInitDialog sets it at the start and
    // OnUnderline after each click.
    QCheckBox* stdUnderline = t.CheckBox(D::IDC_STD_UNDERLINE, Utf8("Souligné"), BS_AUTOCHECKBOX);
    stdUnderline->hide();
    standardGrid->addWidget(stdUnderline, 1, 0, 1, 2);
    standardGrid->addWidget(t.Static(D::IDC_COLOR_LABEL, "Couleur:"), 2, 0);
    QComboBox* colors = t.ComboBox(D::IDC_COLOR, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    // The entries follow the order of kColors, so a selected index can be used directly in that
    // table, as ReadColor does.
    for (int i = 0; i < 16; ++i)
        colors->addItem(ColorSwatch(D::kColors[i]), QString::fromUtf8(kColorNames[i]));
    standardGrid->addWidget(colors, 2, 1);
    grid->addWidget(standard, 2, 0);

    auto* effects = t.GroupBox(D::IDC_EFFECTS, "Effets");
    auto* effectsGrid = new QGridLayout(effects);
    effectsGrid->addWidget(t.CheckBox(D::IDC_UNDERLINE, Utf8("&Souligné")), 0, 0);
    effectsGrid->addWidget(t.CheckBox(D::IDC_ALL_CAPS, "Toutes capitales"), 1, 0);
    effectsGrid->addWidget(t.CheckBox(D::IDC_SMALL_CAPS, "Petites capitales"), 2, 0);
    effectsGrid->addWidget(t.CheckBox(D::IDC_SUBSCRIPT, "Indice"), 1, 1);
    effectsGrid->addWidget(t.CheckBox(D::IDC_SUPERSCRIPT, "Exposant"), 2, 1);
    grid->addWidget(effects, 2, 1, 1, 2);

    auto* preview = t.GroupBox(-1, Utf8("Aperçu"));
    auto* previewLayout = new QVBoxLayout(preview);
    QWidget* sample = t.Custom(D::IDC_SAMPLE, "CharSample", "AaBbYyZz", 0);
    t.SetSizeDU(sample, 180, 36);
    previewLayout->addWidget(sample);
    grid->addWidget(preview, 3, 0, 1, 3);
    QHBoxLayout* buttons = t.OkCancelRow();
    buttons->addWidget(t.Button(D::IDC_APPLY, "&Appliquer"));
    buttons->addWidget(t.Button(D::IDC_HELP, "A&ide"));
    grid->addLayout(buttons, 4, 0, 1, 3);
    t.SetLayout(grid);
});

// Each TrueType or OpenType face once, with the character sets it covers.
int CollectTrueTypeFace(const LOGFONT* lf, const TEXTMETRIC*, DWORD fontType, LPARAM param)
{
    // The enumeration may report a face once for each character set. The map keeps one entry per
    // face name, and the search keeps a set from being listed twice when several styles of the
    // face report it.
    if (fontType & TRUETYPE_FONTTYPE) {
        std::vector<BYTE>& sets = (*reinterpret_cast<std::map<CString, std::vector<BYTE>>*>(param))[lf->lfFaceName];
        if (std::find(sets.begin(), sets.end(), lf->lfCharSet) == sets.end())
            sets.push_back(lf->lfCharSet);
    }
    // A non-zero result tells the enumeration to go on; returning 0 would stop the list at the
    // first font.
    return 1;
}

// a x b / c rounded half away from zero, as the system's MulDiv.
int MulDivRounded(int a, int b, int c)
{
    // The product is widened first, so it can't overflow an int. Division truncates toward zero,
    // so half of c is added to a positive product and subtracted from a negative one. The divisor
    // must be positive.
    const long long product = static_cast<long long>(a) * b;
    return int(product >= 0 ? (product + c / 2) / c : (product - c / 2) / c);
}

} // namespace

// The minus sign marks a character height, not a cell height. For 10 points at 96 dpi: 960 + 36 =
// 996, and 996 / 72 gives 13, so the result is -13.
int PointsToLogHeight(int points, int dpi) { return -MulDivRounded(points, dpi, 72); }

// Expects a negative character height. Taking -13 back at 96 dpi: 936 + 48 = 984, and 984 / 96
// gives 10, the size it came from. A positive height gives a negative number of points.
int LogHeightToPoints(int height, int dpi) { return MulDivRounded(-height, 72, dpi); }

// --- CCharSample --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCharSample, CWnd)

BEGIN_MESSAGE_MAP(CCharSample, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CCharSample::SetSampleFont(const LOGFONT& lf, COLORREF color)
{
    // The font and colour are kept even without a window, so the getters reflect the last call.
    // The CFont must let go of its old GDI object before it can create another.
    m_lf = lf;
    m_color = color;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&m_lf);
    if (m_hWnd)
        SetFont(&m_font, TRUE);
}

// Draws with the window's own font, as set by SetSampleFont. The background is filled first, so
// without a font the box is still painted, just without text.
void CCharSample::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    CFont* font = GetFont();
    if (!font)
        return;
    CFont* old = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_color);
    dc.DrawText(CString("AaBbYyZz"), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The previous font goes back before dc is destroyed, so m_font is not left selected in a
    // device context when it is next deleted.
    dc.SelectObject(old);
}

// --- CDlgCharSettings -------------------------------------------------------------

const COLORREF CDlgCharSettings::kColors[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

// The first range runs from 515 to 530 and takes in the four case and script boxes. These do not
// lead to OnFontChanged, so the sample does not show capitals, subscript or superscript.
BEGIN_MESSAGE_MAP(CDlgCharSettings, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCharSettings::IDC_SUBSCRIPT, CDlgCharSettings::IDC_SMALL_CAPS, OnCaseOrPosition)
    ON_BN_CLICKED(CDlgCharSettings::IDC_UNDERLINE, OnUnderline)
    ON_CBN_SELCHANGE(CDlgCharSettings::IDC_FACE, OnFontChanged)
    ON_CBN_SELCHANGE(CDlgCharSettings::IDC_STYLE, OnFontChanged)
    ON_EN_CHANGE(CDlgCharSettings::IDC_SIZE, OnFontChanged)
    ON_BN_CLICKED(CDlgCharSettings::IDC_STRIKEOUT, OnFontChanged)
    ON_CBN_SELCHANGE(CDlgCharSettings::IDC_COLOR, OnFontChanged)
    ON_BN_CLICKED(CDlgCharSettings::IDC_APPLY, OnApply)
END_MESSAGE_MAP()

void CDlgCharSettings::OnCaseOrPosition(UINT nID)
{
    // Each row names a box and the one it excludes. Ticking small capitals while all capitals is
    // ticked clears the latter; unticking a box changes no other.
    const struct {
        int checked, cleared;
    } pairs[] = {{IDC_ALL_CAPS, IDC_SMALL_CAPS}, {IDC_SMALL_CAPS, IDC_ALL_CAPS},
                 {IDC_SUBSCRIPT, IDC_SUPERSCRIPT}, {IDC_SUPERSCRIPT, IDC_SUBSCRIPT}};
    for (const auto& p : pairs)
        if (int(nID) == p.checked && IsDlgButtonChecked(p.checked))
            CheckDlgButton(p.cleared, 0);
    // Bits 1 and 2 stand for all and small capitals, 4 and 8 for subscript and superscript. Other
    // bits of m_nFlags are kept. The flags change at the click, so GetFlags gives the new ones
    // before OK is pressed.
    const int caseBits = IsDlgButtonChecked(IDC_SMALL_CAPS) ? 2 : IsDlgButtonChecked(IDC_ALL_CAPS) ? 1 : 0;
    const int position = IsDlgButtonChecked(IDC_SUBSCRIPT) ? 4 : IsDlgButtonChecked(IDC_SUPERSCRIPT) ? 8 : 0;
    m_nFlags = (m_nFlags & ~(CCharAttr::kCaseBits | CCharAttr::kPositionBits)) | caseBits | position;
}

void CDlgCharSettings::OnUnderline()
{
    // The system dialog reads its own box; ours keeps it in step.
    CheckDlgButton(IDC_STD_UNDERLINE, IsDlgButtonChecked(IDC_UNDERLINE));
    OnFontChanged();
}

void CDlgCharSettings::OnFontChanged()
{
    // The sample may not be attached yet while the dialog is filling its boxes. While the size is
    // empty or invalid, ReadFont fails and the sample keeps its last font.
    LOGFONT lf;
    if (m_sample.GetSafeHwnd() && ReadFont(lf))
        m_sample.SetSampleFont(lf, ReadColor());
}

void CDlgCharSettings::OnApply()
{
    // UpdateData stores the boxes in the members first, so the handler can use GetFont, GetFlags
    // and GetColor. If validation fails, the handler is not called.
    if (m_apply && UpdateData(TRUE))
        m_apply(*this);
}

COLORREF CDlgCharSettings::ReadColor() const
{
    // With the colour box hidden, its selection means nothing and the stored colour is returned.
    // The same happens for the custom entry or no selection, since neither has a row in kColors.
    if (!m_bColor)
        return m_color;
    const int entry = m_colors.GetCurSel();
    return entry >= 0 && entry < kCustomColorEntry ? kColors[entry] : m_color;
}

bool CDlgCharSettings::ReadFont(LOGFONT& lf) const
{
    // Starting from m_lf keeps the fields that have no box here. On failure lf is only partly
    // updated, so callers must test the result before using it.
    lf = m_lf;
    CString text;
    GetDlgItemText(IDC_SIZE, text);
    char* end = nullptr;
    const long points = std::strtol(text.GetString(), &end, 10);
    // An empty text, trailing characters as in "12a", and sizes outside 1 to 9999 are refused. The
    // limits match those in DoDataExchange, which relies on this when it ignores the result.
    if (end == text.GetString() || *end != '\0' || points < 1 || points > 9999)
        return false;
    lf.lfHeight = PointsToLogHeight(int(points), ScreenLogPixelsY());
    const int style = m_styles.GetCurSel();
    // Only two weights come out: a font of weight 600 is shown as bold and read back as 700.
    // Without a selection, weight and italic stay as they were in m_lf.
    if (style >= 0) {
        lf.lfWeight = (style & kStyleBold) ? 700 : 400;
        lf.lfItalic = BYTE((style & kStyleItalic) != 0);
    }
    lf.lfUnderline = BYTE(IsDlgButtonChecked(IDC_UNDERLINE) != 0);
    lf.lfStrikeOut = BYTE(IsDlgButtonChecked(IDC_STRIKEOUT) != 0);
    CString face;
    if (m_faces.GetCurSel() >= 0)
        m_faces.GetLBText(m_faces.GetCurSel(), face);
    // A face outside the list leaves the name and character set of m_lf alone. For a listed one,
    // clearing the buffer and copying one byte less than its size keeps the name terminated.
    const auto listed = m_faceCharsets.find(face);
    if (listed != m_faceCharsets.end() && !listed->second.empty()) {
        std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
        std::strncpy(lf.lfFaceName, face.GetString(), sizeof(lf.lfFaceName) - 1);
        // The text's character set when the face has it, else the Western one, else the face's first.
        const std::vector<BYTE>& sets = listed->second;
        if (std::find(sets.begin(), sets.end(), m_lf.lfCharSet) == sets.end())
            lf.lfCharSet = std::find(sets.begin(), sets.end(), BYTE(ANSI_CHARSET)) != sets.end() ? BYTE(ANSI_CHARSET)
                                                                                                 : sets.front();
    }
    return true;
}

BOOL CDlgCharSettings::OnInitDialog()
{
    CDialog::OnInitDialog(); // DoDataExchange fills the boxes; the lists come next
    m_sample.SubclassDlgItem(IDC_SAMPLE, this);
    m_faceCharsets.clear();
    CDC screen;
    screen.CreateScreenIC();
    // An empty face name with DEFAULT_CHARSET asks for the fonts of every character set. The
    // callback fills m_faceCharsets during the call, so the list can be built right after it.
    LOGFONT all{};
    all.lfCharSet = DEFAULT_CHARSET;
    screen.EnumFontFamiliesEx(&all, CollectTrueTypeFace, reinterpret_cast<LPARAM>(&m_faceCharsets), 0);
    for (const auto& [face, sets] : m_faceCharsets)
        m_faces.AddString(face);
    // A face the list does not hold stays unless another is chosen.
    m_faces.SetCurSel(m_faces.FindStringExact(-1, m_lf.lfFaceName));
    for (const char* name : kCharStyleNames)
        m_styles.AddString(name);
    // Weight 700 with italic gives 2 | 1 = 3, "Gras italique".
    m_styles.SetCurSel((m_lf.lfWeight > 400 ? kStyleBold : 0) | (m_lf.lfItalic ? kStyleItalic : 0));
    CheckDlgButton(IDC_STD_UNDERLINE, m_lf.lfUnderline != 0);
    GetDlgItem(IDC_STD_UNDERLINE)->ShowWindow(SW_HIDE);
    if (m_bColor) {
        // The high byte is not part of the red, green and blue values. Without the mask,
        // 0x020000FF would miss entry 9, red, and show as a custom colour.
        const COLORREF shown = m_color & 0xFFFFFF;
        const auto known = std::find(std::begin(kColors), std::end(kColors), shown);
        if (known == std::end(kColors)) {
            m_colors.AddString(Utf8("Personnalisée"));
            m_colors.SetCurSel(kCustomColorEntry);
        } else {
            m_colors.SetCurSel(int(known - std::begin(kColors)));
        }
    } else {
        GetDlgItem(IDC_COLOR_LABEL)->ShowWindow(SW_HIDE);
        m_colors.ShowWindow(SW_HIDE);
    }
    if (!m_apply)
        GetDlgItem(IDC_APPLY)->ShowWindow(SW_HIDE);
    // Both callers leave out the help flag, so the system dialog hides its help button.
    GetDlgItem(IDC_HELP)->ShowWindow(SW_HIDE);
    // Must follow the list selections, because ReadFont takes the face and style from them. This
    // gives the sample its first font.
    OnFontChanged();
    return TRUE;
}

void CDlgCharSettings::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Attaching the lists here lets OnInitDialog use them as soon as the base call returns.
    DDX_Control(pDX, IDC_FACE, m_faces);
    DDX_Control(pDX, IDC_STYLE, m_styles);
    DDX_Control(pDX, IDC_COLOR, m_colors);
    const int dpi = ScreenLogPixelsY();
    int size = LogHeightToPoints(m_lf.lfHeight, dpi);
    int underline = m_lf.lfUnderline != 0;
    int strikeOut = m_lf.lfStrikeOut != 0;
    int allCaps = (m_nFlags & 1) != 0, smallCaps = (m_nFlags & 2) != 0;
    // Flags of 9, for example, are 8 + 1: script becomes 2, so superscript and all capitals are
    // ticked.
    const int script = (m_nFlags & CCharAttr::kPositionBits) >> 2;
    int subscript = script == 1, superscript = script == 2;
    DDX_Text(pDX, IDC_SIZE, size);
    DDV_MinMaxInt(pDX, size, 1, 9999);
    DDX_Check(pDX, IDC_UNDERLINE, underline);
    DDX_Check(pDX, IDC_STRIKEOUT, strikeOut);
    DDX_Check(pDX, IDC_ALL_CAPS, allCaps);
    DDX_Check(pDX, IDC_SMALL_CAPS, smallCaps);
    DDX_Check(pDX, IDC_SUBSCRIPT, subscript);
    DDX_Check(pDX, IDC_SUPERSCRIPT, superscript);
    // When loading, the boxes are now filled and the members must stay as they are. Only saving
    // goes on.
    if (!pDX->m_bSaveAndValidate)
        return;
    LOGFONT lf;
    ReadFont(lf); // the size is valid: checked above
    m_lf = lf;
    m_color = ReadColor();
    // Replaces just the case and script bits; the caller's other flags pass through.
    m_nFlags = (m_nFlags & ~(CCharAttr::kCaseBits | CCharAttr::kPositionBits)) | (allCaps ? 1 : 0) |
               (smallCaps ? 2 : 0) | (superscript ? 8 : subscript ? 4 : 0);
}
