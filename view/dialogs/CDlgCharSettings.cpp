#include "view/dialogs/CDlgCharSettings.h"

#include "view/CViewServices.h"
#include "widgets/FontList.h"
#include "platform/afx/Utf8Text.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "text/story/CCharAttr.h"

#include <QGridLayout>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kCharStyleNames[] = {"Normal", "Italique", "Gras", "Gras italique"};

const bool registeredCharSettings = CDialogTemplate::Register(IDD_CHAR_SETTINGS, [](CDialogTemplate& t) {
    using D = CDlgCharSettings;
    t.SetCaption("Police");
    auto* grid = new QGridLayout;
    // Each label comes just before its box: its accelerator focuses the next control created.
    grid->addWidget(t.Static(-1, "&Police :"), 0, 0);
    grid->addWidget(t.ComboBox(D::IDC_FACE), 1, 0);
    grid->addWidget(t.Static(-1, "&Style :"), 0, 1);
    grid->addWidget(t.ComboBox(D::IDC_STYLE), 1, 1);
    grid->addWidget(t.Static(-1, "&Taille :"), 0, 2);
    QLineEdit* size = t.Edit(D::IDC_SIZE);
    t.SetSizeDU(size, 32, 12);
    grid->addWidget(size, 1, 2);

    auto* effects = t.GroupBox(D::IDC_EFFECTS, "Effets");
    auto* effectsGrid = new QGridLayout(effects);
    effectsGrid->addWidget(t.CheckBox(D::IDC_UNDERLINE, Utf8("&Souligné")), 0, 0);
    effectsGrid->addWidget(t.CheckBox(D::IDC_ALL_CAPS, "Toutes capitales"), 1, 0);
    effectsGrid->addWidget(t.CheckBox(D::IDC_SMALL_CAPS, "Petites capitales"), 2, 0);
    effectsGrid->addWidget(t.CheckBox(D::IDC_SUBSCRIPT, "Indice"), 1, 1);
    effectsGrid->addWidget(t.CheckBox(D::IDC_SUPERSCRIPT, "Exposant"), 2, 1);
    grid->addWidget(effects, 2, 0, 1, 3);

    auto* preview = t.GroupBox(-1, Utf8("Aperçu"));
    auto* previewLayout = new QVBoxLayout(preview);
    QWidget* sample = t.Custom(D::IDC_SAMPLE, "CharSample", "AaBbYyZz", 0);
    t.SetSizeDU(sample, 180, 36);
    previewLayout->addWidget(sample);
    grid->addWidget(preview, 3, 0, 1, 3);
    grid->addLayout(t.OkCancelRow(), 4, 0, 1, 3);
    t.SetLayout(grid);
});

// a x b / c rounded half away from zero, as the system's MulDiv.
int MulDivRounded(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    return int(product >= 0 ? (product + c / 2) / c : (product - c / 2) / c);
}

} // namespace

int PointsToLogHeight(int points, int dpi) { return -MulDivRounded(points, dpi, 72); }

int LogHeightToPoints(int height, int dpi) { return MulDivRounded(-height, 72, dpi); }

// --- CCharSample --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCharSample, CWnd)

BEGIN_MESSAGE_MAP(CCharSample, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CCharSample::SetSampleFont(const LOGFONT& lf)
{
    m_lf = lf;
    if (m_hWnd)
        Invalidate();
}

void CCharSample::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    CFont font;
    if (!font.CreateFontIndirect(&m_lf))
        return;
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.DrawText(CString("AaBbYyZz"), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

// --- CDlgCharSettings -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgCharSettings, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCharSettings::IDC_SUBSCRIPT, CDlgCharSettings::IDC_SMALL_CAPS, OnCaseOrPosition)
    ON_BN_CLICKED(CDlgCharSettings::IDC_UNDERLINE, OnUnderline)
    ON_CBN_SELCHANGE(CDlgCharSettings::IDC_FACE, OnFontChanged)
    ON_CBN_SELCHANGE(CDlgCharSettings::IDC_STYLE, OnFontChanged)
    ON_EN_CHANGE(CDlgCharSettings::IDC_SIZE, OnFontChanged)
END_MESSAGE_MAP()

void CDlgCharSettings::OnCaseOrPosition(UINT nID)
{
    const struct {
        int checked, cleared;
    } pairs[] = {{IDC_ALL_CAPS, IDC_SMALL_CAPS}, {IDC_SMALL_CAPS, IDC_ALL_CAPS},
                 {IDC_SUBSCRIPT, IDC_SUPERSCRIPT}, {IDC_SUPERSCRIPT, IDC_SUBSCRIPT}};
    for (const auto& p : pairs)
        if (int(nID) == p.checked && IsDlgButtonChecked(p.checked))
            CheckDlgButton(p.cleared, 0);
    const int caseBits = IsDlgButtonChecked(IDC_SMALL_CAPS) ? 2 : IsDlgButtonChecked(IDC_ALL_CAPS) ? 1 : 0;
    const int position = IsDlgButtonChecked(IDC_SUBSCRIPT) ? 4 : IsDlgButtonChecked(IDC_SUPERSCRIPT) ? 8 : 0;
    m_nFlags = (m_nFlags & ~(CCharAttr::kCaseBits | CCharAttr::kPositionBits)) | caseBits | position;
}

void CDlgCharSettings::OnUnderline() { OnFontChanged(); }

void CDlgCharSettings::OnFontChanged()
{
    LOGFONT lf;
    if (m_sample.GetSafeHwnd() && ReadFont(lf))
        m_sample.SetSampleFont(lf);
}

bool CDlgCharSettings::ReadFont(LOGFONT& lf) const
{
    lf = m_lf;
    CString text;
    GetDlgItemText(IDC_SIZE, text);
    char* end = nullptr;
    const long points = std::strtol(text.GetString(), &end, 10);
    if (end == text.GetString() || *end != '\0' || points < 1 || points > 9999)
        return false;
    lf.lfHeight = PointsToLogHeight(int(points), ScreenLogPixelsY());
    const int style = m_styles.GetCurSel();
    if (style >= 0) {
        lf.lfWeight = (style & kStyleBold) ? 700 : 400;
        lf.lfItalic = BYTE((style & kStyleItalic) != 0);
    }
    lf.lfUnderline = BYTE(IsDlgButtonChecked(IDC_UNDERLINE) != 0);
    if (CViewServices* app = ViewServices()) {
        const int face = m_faces.GetCurSel();
        if (app->Fonts().IsValidIndex(face)) {
            const FontList::Entry& entry = app->Fonts().GetAt(face);
            std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
            std::strncpy(lf.lfFaceName, entry.face.GetString(), sizeof(lf.lfFaceName) - 1);
            lf.lfCharSet = entry.charSet;
        }
    }
    return true;
}

BOOL CDlgCharSettings::OnInitDialog()
{
    CDialog::OnInitDialog(); // DoDataExchange fills the boxes; the lists come next
    m_sample.SubclassDlgItem(IDC_SAMPLE, this);
    if (CViewServices* app = ViewServices())
        for (int i = 0; i < app->Fonts().GetSize(); ++i)
            m_faces.AddString(app->Fonts().GetAt(i).face);
    // A face the list does not hold stays unless another is chosen.
    m_faces.SetCurSel(m_faces.FindStringExact(-1, m_lf.lfFaceName));
    for (const char* name : kCharStyleNames)
        m_styles.AddString(name);
    m_styles.SetCurSel((m_lf.lfWeight > 400 ? kStyleBold : 0) | (m_lf.lfItalic ? kStyleItalic : 0));
    OnFontChanged();
    return TRUE;
}

void CDlgCharSettings::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACE, m_faces);
    DDX_Control(pDX, IDC_STYLE, m_styles);
    const int dpi = ScreenLogPixelsY();
    int size = LogHeightToPoints(m_lf.lfHeight, dpi);
    int underline = m_lf.lfUnderline != 0;
    int allCaps = (m_nFlags & 1) != 0, smallCaps = (m_nFlags & 2) != 0;
    const int script = (m_nFlags & CCharAttr::kPositionBits) >> 2;
    int subscript = script == 1, superscript = script == 2;
    DDX_Text(pDX, IDC_SIZE, size);
    DDV_MinMaxInt(pDX, size, 1, 9999);
    DDX_Check(pDX, IDC_UNDERLINE, underline);
    DDX_Check(pDX, IDC_ALL_CAPS, allCaps);
    DDX_Check(pDX, IDC_SMALL_CAPS, smallCaps);
    DDX_Check(pDX, IDC_SUBSCRIPT, subscript);
    DDX_Check(pDX, IDC_SUPERSCRIPT, superscript);
    if (!pDX->m_bSaveAndValidate)
        return;
    LOGFONT lf;
    ReadFont(lf); // the size is valid: checked above
    m_lf = lf;
    m_nFlags = (m_nFlags & ~(CCharAttr::kCaseBits | CCharAttr::kPositionBits)) | (allCaps ? 1 : 0) |
               (smallCaps ? 2 : 0) | (superscript ? 8 : subscript ? 4 : 0);
}
