#include "view/dialogs/text/CDlgLabelAttr.h"

#include "view/dialogs/symbols/CDlgTextSymbols.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "widgets/CUnitTable.h"
#include "widgets/FontList.h"
#include "platform/afx/Utf8Text.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"
#include "view/dialogs/CDlgCharSettings.h"
#include "resources/StringIds.h"

#include <QColor>
#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

struct LabelBulletPreset {
    const char* face;
    BYTE ch;
    COLORREF color;
};
constexpr LabelBulletPreset kLabelBulletPresets[6] = {{"Symbol", 0xB7, 0},        {"Symbol", 0xB7, 0},
                                                      {"Symbol", 0xB7, 0x0000FF}, {"Wingdings", 0x6E, 0},
                                                      {"Wingdings", 0x6E, 0},     {"Wingdings", 0x6E, 0x0000FF}};
struct LabelNumberPreset {
    int style, suffix;
};
constexpr LabelNumberPreset kLabelNumberPresets[6] = {{1, 1}, {0, 1}, {3, 1}, {2, 2}, {4, 2}, {1, 2}};

double LabelUnitFactor()
{
    CViewServices* app = ViewServices();
    return app ? app->UnitTable().GetCurrentFactor() : 0.01;
}

CString LabelUnitName()
{
    CViewServices* app = ViewServices();
    return app ? app->UnitTable().GetCurrentUnitName() : CString("mm");
}

int LabelToDocument(double value, double factor)
{
    const double units = std::trunc(value * 1000.0 / factor);
    return int(std::clamp(units, double(INT_MIN), double(INT_MAX)));
}

// The pictures of the presets, 48 x 48: three lines of text, each after its label.
QPixmap LabelPresetPicture(const std::function<void(QPainter&, int row, QRect box)>& label)
{
    QPixmap picture(48, 48);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, 47, 47);
    for (int row = 0; row < 3; ++row) {
        const int y = 8 + row * 14;
        label(p, row, QRect(3, y - 5, 18, 12));
        p.setPen(QPen(QColor(128, 128, 128), 2));
        p.drawLine(22, y + 1, 43, y + 1);
    }
    return picture;
}

QPixmap LabelBulletPicture(int i)
{
    const QColor color = kLabelBulletPresets[i].color ? QColor(Qt::red) : QColor(Qt::black);
    const bool square = kLabelBulletPresets[i].ch == 0x6E;
    return LabelPresetPicture([&](QPainter& p, int, QRect box) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const QPoint c = box.center();
        if (square)
            p.drawRect(c.x() - 3, c.y() - 3, 7, 7);
        else
            p.drawEllipse(c, 3, 3);
    });
}

QPixmap LabelNumberPicture(int i)
{
    static const char* const kTexts[6][3] = {{"1.", "2.", "3."},   {"A.", "B.", "C."}, {"I.", "II.", "III."},
                                             {"a)", "b)", "c)"}, {"i)", "ii)", "iii)"}, {"1)", "2)", "3)"}};
    return LabelPresetPicture([&](QPainter& p, int row, QRect box) {
        QFont font("Arial");
        font.setPixelSize(9);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(box.adjusted(-2, 0, 2, 0), Qt::AlignRight | Qt::AlignVCenter, kTexts[i][row]);
    });
}

QPushButton* LabelPresetButton(CDialogTemplate& t, int id, const char* name, const QPixmap& picture)
{
    QPushButton* button = t.Button(id, "");
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(48, 48));
    button->setFixedSize(56, 56);
    button->setAccessibleName(name);
    return button;
}

QLineEdit* LabelNumberEdit(CDialogTemplate& t, int id)
{
    QLineEdit* field = t.Edit(id, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    return field;
}

const bool registeredBulletAttr = CDialogTemplate::Register(IDD_BULLET_ATTR, [](CDialogTemplate& t) {
    using D = CDlgPucesAttr;
    t.SetCaption("Puces");
    auto* presets = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "PUCE" + QByteArray::number(i + 1);
        presets->addWidget(LabelPresetButton(t, D::IDC_FIRST_PRESET + i, name.constData(), LabelBulletPicture(i)));
    }
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(IDC_STATIC, "Symbole :"), 0, 0);
    CWndWidget* symbol = t.Custom(D::IDC_SYMBOL, "WndRefPt", "", 0);
    symbol->setFixedSize(40, 40);
    grid->addWidget(symbol, 0, 1);
    grid->addWidget(t.Button(D::IDC_DEFINE, Utf8("Définir...")), 0, 2);
    grid->addWidget(t.Static(IDC_STATIC, "&Corps (pt) :"), 1, 0);
    grid->addWidget(t.ComboBox(D::IDC_SIZE), 1, 1, 1, 2);
    grid->addWidget(t.Static(IDC_STATIC, "Couleur :"), 2, 0);
    CWndWidget* swatch = t.Custom(D::IDC_COLOR, "WndRefPt", "", WS_TABSTOP);
    swatch->setFixedSize(40, 20);
    grid->addWidget(swatch, 2, 1);
    grid->addWidget(t.Static(IDC_STATIC, "&Indentation :"), 3, 0);
    auto* indent = new QHBoxLayout;
    indent->addWidget(LabelNumberEdit(t, D::IDC_INDENT));
    indent->addWidget(t.UpDown(D::IDC_SPIN_INDENT));
    indent->addWidget(t.Static(D::IDC_UNIT, "mm"));
    grid->addLayout(indent, 3, 1, 1, 2);
    auto* column = new QVBoxLayout;
    column->addLayout(presets);
    column->addLayout(grid);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

const bool registeredNumberAttr = CDialogTemplate::Register(IDD_NUMBER_ATTR, [](CDialogTemplate& t) {
    using D = CDlgListeNumAttr;
    t.SetCaption(Utf8("Liste numérotée"));
    auto* presets = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "LISTE" + QByteArray::number(i + 1);
        presets->addWidget(LabelPresetButton(t, D::IDC_FIRST_PRESET + i, name.constData(), LabelNumberPicture(i)));
    }
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(IDC_STATIC, "&Format :"), 0, 0);
    grid->addWidget(t.ComboBox(D::IDC_FORMAT), 0, 1, 1, 3);
    grid->addWidget(t.Static(IDC_STATIC, "Police :"), 1, 0);
    grid->addWidget(t.CheckBox(D::IDC_AUTO, "&Auto"), 1, 1);
    grid->addWidget(t.Button(D::IDC_DEFINE, Utf8("Définir...")), 1, 2, 1, 2);
    grid->addWidget(t.Static(IDC_STATIC, "Couleur :"), 2, 0);
    CWndWidget* swatch = t.Custom(D::IDC_COLOR, "WndRefPt", "", WS_TABSTOP);
    swatch->setFixedSize(40, 20);
    grid->addWidget(swatch, 2, 1);
    grid->addWidget(t.Static(IDC_STATIC, "&Valeur initiale :"), 3, 0);
    grid->addWidget(LabelNumberEdit(t, D::IDC_START), 3, 1);
    grid->addWidget(t.UpDown(D::IDC_SPIN_START, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 3, 2);
    grid->addWidget(t.Static(IDC_STATIC, Utf8("Avant/Après :")), 4, 0);
    grid->addWidget(t.ComboBox(D::IDC_PREFIX), 4, 1);
    grid->addWidget(t.ComboBox(D::IDC_SUFFIX), 4, 2, 1, 2);
    grid->addWidget(t.Static(IDC_STATIC, "Indentation :"), 5, 0);
    grid->addWidget(LabelNumberEdit(t, D::IDC_INDENT), 5, 1);
    grid->addWidget(t.UpDown(D::IDC_SPIN_INDENT), 5, 2);
    grid->addWidget(t.Static(D::IDC_UNIT, "mm"), 5, 3);
    auto* column = new QVBoxLayout;
    column->addLayout(presets);
    column->addLayout(grid);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

// --- CDlgPucesAttr ------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgPucesAttr, CDialog)

BEGIN_MESSAGE_MAP(CDlgPucesAttr, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgPucesAttr::IDC_FIRST_PRESET, CDlgPucesAttr::IDC_FIRST_PRESET + 5, OnPreset)
    ON_CBN_SELCHANGE(CDlgPucesAttr::IDC_SIZE, OnSizeChange)
    ON_BN_CLICKED(CDlgPucesAttr::IDC_DEFINE, OnDefine)
END_MESSAGE_MAP()

CDlgPucesAttr::CDlgPucesAttr(CWnd* pParent) : CDialog(IDD_BULLET_ATTR, pParent), m_dFactor(LabelUnitFactor()) {}

void CDlgPucesAttr::SetFromLabel(const CBulletIndent& label)
{
    m_indent = label.m_labelIndent / 1000.0 * m_dFactor;
    m_color = label.GetColor();
    const LOGFONT& lf = label.GetCharAttr()->m_logFont;
    m_face = lf.lfFaceName;
    m_charSet = lf.lfCharSet;
    m_ch = label.m_glyph.m_ch;
    m_size = std::clamp(label.m_size, 0, 999);
}

void CDlgPucesAttr::ApplyToLabel(CBulletIndent& label) const
{
    label.m_labelIndent = LabelToDocument(m_indent, m_dFactor);
    label.SetColor(m_color);
    LOGFONT& lf = label.GetCharAttr()->m_logFont;
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::strncpy(lf.lfFaceName, m_face, sizeof(lf.lfFaceName) - 1);
    lf.lfCharSet = m_charSet;
    label.m_glyph.m_ch = m_ch;
    label.m_size = m_size;
    lf.lfHeight = -1; // measured again at the next layout
}

void CDlgPucesAttr::SetSymbol(BYTE charSet, const CString& face, BYTE ch)
{
    m_charSet = charSet;
    m_face = face;
    m_ch = ch;
    ShowSymbol();
}

void CDlgPucesAttr::ShowSymbol()
{
    if (!m_preview.GetSafeHwnd())
        return;
    m_preview.m_strFace = m_face;
    m_preview.m_nCharSet = m_charSet;
    m_preview.m_ch = m_ch;
    m_preview.Invalidate();
}

BOOL CDlgPucesAttr::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_UNIT, LabelUnitName());
    m_editIndent.SubclassDlgItem(IDC_INDENT, this);
    m_spinIndent.SubclassDlgItem(IDC_SPIN_INDENT, this);
    m_spinIndent.SetBuddy(&m_editIndent);
    m_spinIndent.SetRange(-9999.0, 9999.0);
    m_spinIndent.SetValue(m_indent);
    m_spinIndent.SetStep(0.1);
    if (auto* sizes = static_cast<CComboBox*>(GetDlgItem(IDC_SIZE))) {
        sizes->AddString("Auto");
        for (int n = 1; n <= 999; ++n) {
            CString text;
            text.Format("%-4d", n);
            sizes->AddString(text);
        }
        sizes->SetCurSel(m_size);
    }
    m_preview.SubclassDlgItem(IDC_SYMBOL, this);
    ShowSymbol();
    m_swatch.SubclassDlgItem(IDC_COLOR, this);
    m_swatch.m_color = m_color;
    m_swatch.Invalidate();
    return TRUE;
}

void CDlgPucesAttr::OnPreset(UINT nID)
{
    const LabelBulletPreset& preset = kLabelBulletPresets[nID - IDC_FIRST_PRESET];
    SetSymbol(2, preset.face, preset.ch);
    m_color = preset.color;
    m_swatch.m_color = preset.color;
    m_swatch.Invalidate();
    m_size = 0;
    if (auto* sizes = static_cast<CComboBox*>(GetDlgItem(IDC_SIZE)))
        sizes->SetCurSel(0);
}

void CDlgPucesAttr::OnSizeChange()
{
    if (auto* sizes = static_cast<CComboBox*>(GetDlgItem(IDC_SIZE)))
        m_size = std::max(0, sizes->GetCurSel());
}

void CDlgPucesAttr::OnDefine()
{
    int font = -1;
    if (CViewServices* app = ViewServices())
        font = app->Fonts().FindFont(m_face, m_charSet);
    CDlgTextSymbols symbols(this);
    symbols.SetStart(font, this);
    symbols.DoModal();
}

void CDlgPucesAttr::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    double indent = 0;
    DDX_Text(pDX, IDC_INDENT, indent);
    DDV_MinMaxDouble(pDX, indent, -9999.0, 9999.0);
    m_indent = indent;
}

void CDlgPucesAttr::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_color = m_swatch.m_color;
    EndDialog(IDOK);
}

// --- CDlgListeNumAttr ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgListeNumAttr, CDialog)

BEGIN_MESSAGE_MAP(CDlgListeNumAttr, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgListeNumAttr::IDC_FIRST_PRESET, CDlgListeNumAttr::IDC_FIRST_PRESET + 5,
                     OnPreset)
    ON_CBN_SELCHANGE(CDlgListeNumAttr::IDC_FORMAT, OnComboChange)
    ON_CBN_SELCHANGE(CDlgListeNumAttr::IDC_PREFIX, OnComboChange)
    ON_CBN_SELCHANGE(CDlgListeNumAttr::IDC_SUFFIX, OnComboChange)
    ON_BN_CLICKED(CDlgListeNumAttr::IDC_AUTO, OnAuto)
    ON_BN_CLICKED(CDlgListeNumAttr::IDC_DEFINE, OnDefine)
END_MESSAGE_MAP()

CDlgListeNumAttr::CDlgListeNumAttr(CWnd* pParent)
    : CDialog(IDD_NUMBER_ATTR, pParent), m_dFactor(LabelUnitFactor())
{
}

void CDlgListeNumAttr::SetFromLabel(const CNumberIndent& label)
{
    m_indent = label.m_labelIndent / 1000.0 * m_dFactor;
    m_style = std::clamp(label.m_style, 0, 4);
    m_prefix = std::clamp(label.m_prefix, 0, 5);
    m_suffix = std::clamp(label.m_suffix, 0, 5);
    m_color = label.GetColor();
    m_bAuto = label.m_followTextFont & 1;
    m_start = label.m_number;
    m_logFont = label.GetCharAttr()->m_logFont;
}

void CDlgListeNumAttr::ApplyToLabel(CNumberIndent& label) const
{
    label.m_labelIndent = LabelToDocument(m_indent, m_dFactor);
    label.m_style = m_style;
    label.m_prefix = m_prefix;
    label.m_suffix = m_suffix;
    label.SetColor(m_color);
    label.m_followTextFont = (label.m_followTextFont & ~1) | (m_bAuto ? 1 : 0);
    label.m_number = m_start;
    label.GetCharAttr()->m_logFont = m_logFont;
    label.m_labelWidth = 0;
}

BOOL CDlgListeNumAttr::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_UNIT, LabelUnitName());
    m_spinStart.SubclassDlgItem(IDC_SPIN_START, this);
    m_spinStart.SetBuddy(GetDlgItem(IDC_START));
    m_spinStart.SetRange32(0, CNumberIndent::kMaxRoman);
    m_spinStart.SetPos(std::clamp(m_start, 0, CNumberIndent::kMaxRoman));
    m_editIndent.SubclassDlgItem(IDC_INDENT, this);
    m_spinIndent.SubclassDlgItem(IDC_SPIN_INDENT, this);
    m_spinIndent.SetBuddy(&m_editIndent);
    m_spinIndent.SetRange(-9999.0, 9999.0);
    m_spinIndent.SetValue(m_indent);
    m_spinIndent.SetStep(0.1);
    CString none;
    none.LoadString(IDS_NONE);
    const struct {
        int id;
        std::vector<CString> items;
    } combos[] = {{IDC_FORMAT, {"A B C D...", "1 2 3 4...", "a b c d...", "I II III IV...", "i ii iii iv..."}},
                  {IDC_PREFIX, {none, ".", "(", "[", ":", "-"}},
                  {IDC_SUFFIX, {none, ".", ")", "]", ":", "-"}}};
    for (const auto& c : combos)
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(c.id)))
            for (const CString& item : c.items)
                combo->AddString(item);
    m_swatch.SubclassDlgItem(IDC_COLOR, this);
    m_swatch.m_color = m_color;
    m_swatch.Invalidate();
    UpdateData(FALSE);
    GetDlgItem(IDC_DEFINE)->EnableWindow(!m_bAuto);
    m_bInitialised = TRUE;
    return TRUE;
}

void CDlgListeNumAttr::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_FORMAT, m_style);
    DDX_CBIndex(pDX, IDC_PREFIX, m_prefix);
    DDX_CBIndex(pDX, IDC_SUFFIX, m_suffix);
    DDX_Check(pDX, IDC_AUTO, m_bAuto);
    // Any whole number is taken (the roman styles stop at 3999 when printing); the arrows stay within 0-3999.
    DDX_Text(pDX, IDC_START, m_start);
    DDV_MinMaxInt(pDX, m_start, 0, INT_MAX);
    if (pDX->m_bSaveAndValidate) {
        double indent = 0;
        DDX_Text(pDX, IDC_INDENT, indent);
        DDV_MinMaxDouble(pDX, indent, -9999.0, 9999.0);
        m_indent = indent;
    }
}

void CDlgListeNumAttr::OnPreset(UINT nID)
{
    const LabelNumberPreset& preset = kLabelNumberPresets[nID - IDC_FIRST_PRESET];
    m_prefix = 0;
    m_suffix = preset.suffix;
    m_style = preset.style;
    m_bAuto = 1;
    if (CViewServices* app = ViewServices())
        m_indent = app->Defaults().m_indentBoulette / 1000.0 * m_dFactor;
    const int start = m_start;
    CDataExchange dx(this, FALSE);
    DoDataExchange(&dx);
    m_start = start;
    m_spinIndent.SetValue(m_indent);
    GetDlgItem(IDC_DEFINE)->EnableWindow(FALSE);
}

void CDlgListeNumAttr::OnComboChange()
{
    const struct {
        int id;
        int& value;
    } combos[] = {{IDC_FORMAT, m_style}, {IDC_PREFIX, m_prefix}, {IDC_SUFFIX, m_suffix}};
    for (const auto& c : combos)
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(c.id)))
            c.value = std::max(0, combo->GetCurSel());
}

void CDlgListeNumAttr::OnAuto()
{
    m_bAuto = IsDlgButtonChecked(IDC_AUTO) ? 1 : 0;
    GetDlgItem(IDC_DEFINE)->EnableWindow(!m_bAuto);
}

void CDlgListeNumAttr::OnDefine()
{
    const int dpi = ScreenLogPixelsY();
    LOGFONT lf = m_logFont;
    lf.lfHeight = PointsToLogHeight(lf.lfHeight, dpi);
    CDlgCharSettings dialog(this);
    dialog.SetFont(lf, 0);
    if (dialog.DoModal() != IDOK)
        return;
    lf = dialog.GetFont();
    lf.lfHeight = LogHeightToPoints(lf.lfHeight, dpi);
    m_logFont = lf; // the case and position boxes are not the label's
}

void CDlgListeNumAttr::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_color = m_swatch.m_color;
    EndDialog(IDOK);
}
