#include "view/dialogs/CDlgCharSettings.h"

#include "app/CTavixApp.h"
#include "app/Utf8Text.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/win/CDialogTemplate.h"
#include "text/story/CCharAttr.h"

#include <QGridLayout>
#include <cstring>

namespace {

const bool registeredCharSettings = CDialogTemplate::Register(IDD_CHAR_SETTINGS, [](CDialogTemplate& t) {
    using D = CDlgCharSettings;
    t.SetCaption("Police");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(-1, "&Police :"), 0, 0);
    grid->addWidget(t.ComboBox(D::IDC_FACE), 0, 1);
    grid->addWidget(t.Static(-1, "&Taille :"), 1, 0);
    grid->addWidget(t.Edit(D::IDC_SIZE), 1, 1);
    grid->addWidget(t.CheckBox(D::IDC_BOLD, "&Gras"), 2, 0);
    grid->addWidget(t.CheckBox(D::IDC_ITALIC, "&Italique"), 2, 1);
    grid->addWidget(t.CheckBox(D::IDC_UNDERLINE, Utf8("&Souligné")), 3, 0);
    grid->addWidget(t.CheckBox(D::IDC_ALL_CAPS, "Toutes capitales"), 4, 0);
    grid->addWidget(t.CheckBox(D::IDC_SMALL_CAPS, "Petites capitales"), 4, 1);
    grid->addWidget(t.CheckBox(D::IDC_SUBSCRIPT, "Indice"), 5, 0);
    grid->addWidget(t.CheckBox(D::IDC_SUPERSCRIPT, "Exposant"), 5, 1);
    grid->addLayout(t.OkCancelRow(), 6, 0, 1, 2);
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

BEGIN_MESSAGE_MAP(CDlgCharSettings, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCharSettings::IDC_ALL_CAPS, CDlgCharSettings::IDC_SUPERSCRIPT, OnCaseOrPosition)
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

BOOL CDlgCharSettings::OnInitDialog()
{
    CDialog::OnInitDialog(); // DoDataExchange fills the boxes; the faces come next
    if (const CTavixApp* app = GetTavixApp())
        for (int i = 0; i < app->m_fontList.GetSize(); ++i)
            m_faces.AddString(app->m_fontList.GetAt(i).face);
    // A face the list does not hold stays unless another is chosen.
    m_faces.SetCurSel(m_faces.FindStringExact(-1, m_lf.lfFaceName));
    return TRUE;
}

void CDlgCharSettings::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FACE, m_faces);
    const int dpi = ScreenLogPixelsY();
    int size = LogHeightToPoints(m_lf.lfHeight, dpi);
    int bold = m_lf.lfWeight > 400, italic = m_lf.lfItalic != 0, underline = m_lf.lfUnderline != 0;
    int allCaps = (m_nFlags & 1) != 0, smallCaps = (m_nFlags & 2) != 0;
    const int script = (m_nFlags & CCharAttr::kPositionBits) >> 2;
    int subscript = script == 1, superscript = script == 2;
    DDX_Text(pDX, IDC_SIZE, size);
    DDV_MinMaxInt(pDX, size, 1, 9999);
    DDX_Check(pDX, IDC_BOLD, bold);
    DDX_Check(pDX, IDC_ITALIC, italic);
    DDX_Check(pDX, IDC_UNDERLINE, underline);
    DDX_Check(pDX, IDC_ALL_CAPS, allCaps);
    DDX_Check(pDX, IDC_SMALL_CAPS, smallCaps);
    DDX_Check(pDX, IDC_SUBSCRIPT, subscript);
    DDX_Check(pDX, IDC_SUPERSCRIPT, superscript);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_lf.lfHeight = PointsToLogHeight(size, dpi);
    m_lf.lfWeight = bold ? 700 : 400;
    m_lf.lfItalic = BYTE(italic);
    m_lf.lfUnderline = BYTE(underline);
    if (const CTavixApp* app = GetTavixApp(); app && app->m_fontList.IsValidIndex(m_faces.GetCurSel())) {
        const FontList::Entry& entry = app->m_fontList.GetAt(m_faces.GetCurSel());
        std::memset(m_lf.lfFaceName, 0, sizeof(m_lf.lfFaceName));
        std::strncpy(m_lf.lfFaceName, entry.face.GetString(), sizeof(m_lf.lfFaceName) - 1);
        m_lf.lfCharSet = entry.charSet;
    }
    m_nFlags = (m_nFlags & ~(CCharAttr::kCaseBits | CCharAttr::kPositionBits)) | (allCaps ? 1 : 0) |
               (smallCaps ? 2 : 0) | (superscript ? 8 : subscript ? 4 : 0);
}
