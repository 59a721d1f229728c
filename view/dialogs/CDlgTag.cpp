/*
 * Lets the user pick a word-art style and tune its parameters, with a picture redrawn after each
 * change. Both dialogs edit an STagStyle record: the choice dialog fills it from the source object
 * or from a style's defaults, the parameter dialog edits a copy and hands it back on OK. Previews
 * and button pictures build a temporary word art from a record and render it to a bitmap. Applying
 * from either dialog ends in CDlgTag::ApplyRecord, so one flag tells whether a task has to be
 * taken back. The source must be set before the choice dialog opens.
 */
#include "view/dialogs/CDlgTag.h"

#include "platform/win/CWndWidget.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "widgets/CUnitTable.h"
#include "widgets/FontList.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "view/dialogs/CDlgSpesParam.h"
#include "drawing/KeyboardCharset.h"
#include "graphictext/CTTBlock.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/KeyboardLayout.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// A record colour with this value is not used by the style; the parameter dialog hides its button.
constexpr COLORREF kTagUnusedColour = 0xFFFFFFFF;
constexpr const char* kTagSampleWord = "Tag";
constexpr int kTagPictureWidth = 72, kTagPictureHeight = 32;
constexpr int kTagShapeSampleStyle = 3;
constexpr int kTagHiddenStyle = 2, kTagStyleColumns = 6;

// Indexed by style number, which is also the button's offset from IDC_FIRST_STYLE, so the order
// must not change. The names end up as tips once the pictures replace the texts.
const char* const kTagStyleNames[CDlgTag::kStyleButtons] = {
    "Flash", "Gravure", "Slug", "Slug BD", "Orange", "Petites étoiles", "Kingston", "Deep Blue", "DNZ", "DNZ bis",
    "Western", "Pré-Métro", "Métro", "NTM", "Chintok Myope", "Chintok Myope", "Chintok Myope", "Chintok Myope",
    "Chintok Myope"};

// A push-like radio button: its picture in place of the text, a frame when checked.
QWidget* TagPictureRadio(CDialogTemplate& t, int id, const char* name, bool first)
{
    // WS_GROUP on the first button opens the radio group; the following ones belong to it until
    // the next control that has WS_GROUP.
    QWidget* b = t.RadioButton(id, Utf8(name), BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0));
    // The unchecked border is transparent but as wide as the checked one, so a button keeps its
    // size when it is picked.
    b->setStyleSheet("QRadioButton { border: 2px solid transparent; padding: 2px; }"
                     "QRadioButton:checked { border: 2px solid palette(highlight); }"
                     "QRadioButton::indicator { width: 0; height: 0; }");
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// The picture in place of the button's text; the name stays for the tip and the screen readers.
void TagSetButtonPicture(CWnd* button, const QImage& picture)
{
    auto* b = button ? qobject_cast<QAbstractButton*>(button->m_hWnd) : nullptr;
    if (!b)
        return;
    // The name has to be read before the text is cleared. A second call on the same button would
    // find an empty text and blank its tip.
    const QString name = b->text().remove('&');
    b->setToolTip(name);
    b->setAccessibleName(name);
    b->setText(QString());
    b->setIcon(QIcon(QPixmap::fromImage(picture)));
    b->setIconSize(picture.size());
}

const bool registeredTagChoice = CDialogTemplate::Register(IDD_TAG, [](CDialogTemplate& t) {
    t.SetCaption("Tags");
    auto* styles = new QGridLayout;
    // "Slug" shares the cell of "Slug BD", which hides it: the 18 shown
    // buttons fill whole rows, with no hole where it would stand.
    for (int i = 0; i < CDlgTag::kStyleButtons; ++i) {
        // Styles 0 to 2 take cells 0 to 2, and later ones move back by one: style 3 also gets cell
        // 2, and style 18 gets cell 17, the last column of the third row.
        const int cell = i <= kTagHiddenStyle ? i : i - 1;
        styles->addWidget(TagPictureRadio(t, CDlgTag::IDC_FIRST_STYLE + i, kTagStyleNames[i], i == 0),
                          cell / kTagStyleColumns, cell % kTagStyleColumns);
    }
    // WS_GROUP here closes the group of style buttons, which DDX_Radio walks to find the checked
    // index.
    QLabel* picture = t.Static(CDlgTag::IDC_PICTURE, "", SS_LEFT | WS_GROUP);
    picture->setFixedSize(360, 120);
    auto* options = new QHBoxLayout;
    options->addWidget(t.Button(CDlgTag::IDC_ADVANCED, Utf8("&Options avancées..."), BS_PUSHBUTTON | WS_TABSTOP));
    options->addWidget(t.CheckBox(CDlgTag::IDC_KEEP_FONT, "&Conserver la fonte actuelle"));
    options->addWidget(t.CheckBox(CDlgTag::IDC_ASSOCIATED, Utf8("&Modifier les objets associés")));
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(CDlgTag::IDC_APPLY, "&Appliquer"));
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    auto* layout = new QVBoxLayout;
    layout->addLayout(styles);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addLayout(options);
    layout->addLayout(buttons);
    t.SetLayout(layout);
});

const bool registeredTagParameters = CDialogTemplate::Register(IDD_MODIFY_TAG, [](CDialogTemplate& t) {
    using M = CDlgModifyTag;
    t.SetCaption(Utf8("Modifier les paramètres"));
    auto* font = t.GroupBox(IDC_STATIC, "P&olice");
    auto* fontRow = new QHBoxLayout(font);
    fontRow->addWidget(t.ComboBox(M::IDC_FONT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP));
    auto* colours = t.GroupBox(IDC_STATIC, "Co&uleurs");
    auto* colourRow = new QHBoxLayout(colours);
    // This is only the order on screen. The members in m_colours follow kTagColourIds instead, and
    // the two are matched by control id.
    for (int id : {M::IDC_LINE_COLOUR, M::IDC_FILL_COLOUR, M::IDC_SECOND_COLOUR, M::IDC_SHADOW_COLOUR}) {
        CWndWidget* button = t.Custom(id, "WndRefPt", "", WS_TABSTOP | WS_GROUP);
        button->setFixedSize(t.DialogUnits(24, 12));
        colourRow->addWidget(button);
    }
    colourRow->addStretch();

    auto* deformations = t.GroupBox(IDC_STATIC, Utf8("Déformations"));
    auto* deformGrid = new QGridLayout(deformations);
    // The four mode buttons form one radio group and the shape buttons below open another, so a
    // mode and a shape are checked at the same time.
    deformGrid->addWidget(t.RadioButton(M::IDC_NO_DEFORMATION, Utf8("Pas de d&éformation"),
                                        BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 0, 0);
    deformGrid->addWidget(t.RadioButton(M::IDC_KEEP_DEFORMATION, Utf8("Conserver la &déformation actuelle")), 0, 1);
    deformGrid->addWidget(t.RadioButton(M::IDC_PRESET, Utf8("&Prédéfinies")), 1, 0);
    deformGrid->addWidget(t.RadioButton(M::IDC_CIRCLE, "&Cercle"), 1, 1);
    auto* shapes = new QGridLayout;
    for (int i = 0; i < M::kShapeButtons; ++i)
        shapes->addWidget(TagPictureRadio(t, M::IDC_FIRST_SHAPE + i, "Radio2", i == 0), i / 7, i % 7);
    // The empty eighth column takes the spare width and keeps the two rows of seven buttons
    // together on the left.
    shapes->setColumnStretch(7, 1);
    deformGrid->addLayout(shapes, 2, 0, 1, 2);
    auto* circle = new QHBoxLayout;
    auto* radius = t.GroupBox(IDC_STATIC, "&Rayon");
    auto* radiusRow = new QHBoxLayout(radius);
    QLineEdit* radiusEdit = t.Edit(M::IDC_RADIUS, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP);
    t.SetSizeDU(radiusEdit, 40, 12);
    radiusRow->addWidget(radiusEdit);
    radiusRow->addWidget(t.UpDown(M::IDC_RADIUS_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT));
    radiusRow->addWidget(t.Static(CDlgSpesParam::IDC_UNIT, ""));
    circle->addWidget(radius);
    auto* sense = t.GroupBox(IDC_STATIC, "Sens");
    auto* senseColumn = new QVBoxLayout(sense);
    senseColumn->addWidget(t.RadioButton(M::IDC_CLOCKWISE, "&Horloger", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    senseColumn->addWidget(t.RadioButton(M::IDC_ANTICLOCKWISE, "Ant&i-horloger"));
    circle->addWidget(sense);
    circle->addWidget(t.CheckBox(M::IDC_VERTICAL, "Lettres &verticales", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP));
    circle->addStretch();
    deformGrid->addLayout(circle, 3, 0, 1, 2);

    auto* sliders = new QVBoxLayout;
    sliders->addWidget(t.Slider(M::IDC_PARAM_A));
    sliders->addWidget(t.Slider(M::IDC_PARAM_B));
    QLabel* picture = t.Static(M::IDC_PICTURE, "");
    picture->setFixedSize(320, 110);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(M::IDC_APPLY, "&Appliquer"));
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));

    auto* left = new QVBoxLayout;
    left->addWidget(font);
    left->addWidget(colours);
    left->addLayout(sliders);
    left->addWidget(picture, 0, Qt::AlignHCenter);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(deformations);
    auto* layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addLayout(buttons);
    t.SetLayout(layout);
});

// The application's normal mode: not full screen, no address-book manager running.
bool TagNormalMode()
{
    CViewServices* app = ViewServices();
    return !app || app->ViewSuspended() == 0;
}

bool TagFullScreenMode()
{
    // Not the opposite of TagNormalMode: a suspension value other than 0 and 1 makes both false,
    // and without view services the mode counts as normal.
    CViewServices* app = ViewServices();
    return app && app->ViewSuspended() == 1;
}

void TagCopyFace(STagStyle& record, const CString& face, BYTE charSet)
{
    // Clearing first and copying at most one byte less than the array keeps the name terminated; a
    // longer face name is cut.
    std::memset(record.faceName, 0, sizeof(record.faceName));
    std::strncpy(record.faceName, face.GetString(), sizeof(record.faceName) - 1);
    record.charSet = charSet;
}

// The number of current measuring units in 1000 document units. With the fallback of 0.01, a
// radius of 3000000 is 3000 * 0.01 = 30 mm.
double TagUnitFactor()
{
    if (CViewServices* app = ViewServices())
        return app->UnitTable().GetCurrentFactor();
    return 0.01; // millimetres
}

// The word art drawn at the largest size that fits, keeping its proportions.
BOOL TagRenderObject(CTag& tag, int width, int height, struct_LEAD_Bitmap* pBitmap)
{
    // The bounds are recalculated first because the proportions below come from them. The absolute
    // values make the result independent of which way the axes run.
    tag.RecalcBounds(0, 0, TRUE);
    CRect r;
    tag.GetRect(&r);
    const double rw = std::abs(double(r.right) - r.left), rh = std::abs(double(r.top) - r.bottom);
    if (rw <= 0 || rh <= 0 || width <= 0 || height <= 0)
        return FALSE;
    // The side that limits the size keeps its full length and the other follows the proportions.
    // In 360 x 120, a word art four times as wide as high gives 360 x 90, and a square one gives
    // 120 x 120. A very thin one could round down to 0, hence the minimum of 1 pixel.
    int w = width, h = height;
    if (double(width) / height < rw / rh)
        h = int(width * rh / rw);
    else
        w = int(height * rw / rh);
    return tag.RenderToBitmap(pBitmap, std::max(w, 1), std::max(h, 1), 0xFFFFFF);
}

// A sample word made word art with a record, as a button's picture.
QImage TagSamplePicture(int style, const STagStyle& record)
{
    std::unique_ptr<CTag> tag(CTag::CreateFromStyle(style));
    if (!tag)
        return QImage();
    tag->InitFromText(kTagSampleWord, record.charSet, CString(record.faceName), record);
    // Zeroed so that the Allocated flag is clear if rendering stops early; the bitmap is freed
    // only when that flag was set.
    struct_LEAD_Bitmap bitmap{};
    QImage picture;
    if (TagRenderObject(*tag, kTagPictureWidth, kTagPictureHeight, &bitmap)) {
        // Centred on a white picture of the one size, so that the buttons line up.
        picture = QImage(kTagPictureWidth, kTagPictureHeight, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QImage drawn = L_BitmapToImage(&bitmap);
        QPainter painter(&picture);
        // A drawing of 72 x 18 pixels, for instance, lands at (0, 7) in the 72 x 32 picture.
        painter.drawImage((kTagPictureWidth - drawn.width()) / 2, (kTagPictureHeight - drawn.height()) / 2, drawn);
    }
    if (bitmap.Flags.Allocated)
        L_FreeBitmap(&bitmap);
    return picture;
}

void TagShowPreview(CDIBStatic& preview, int style, const STagStyle& record, CTTBlock* text)
{
    // Does nothing until the picture control has been subclassed, and nothing without a text, so
    // both dialogs may call it with whatever source they have.
    if (!preview.m_hWnd || !text || style < 0 || style >= CTag::kStyleCount)
        return;
    CWaitCursor wait;
    CRect client;
    preview.GetClientRect(&client);
    struct_LEAD_Bitmap bitmap{};
    // An empty word art leaves the previous picture.
    if (CDlgTag::RenderTag(style, record, text, client.Width(), client.Height(), &bitmap))
        preview.SetDib(&bitmap);
    if (bitmap.Flags.Allocated)
        L_FreeBitmap(&bitmap);
}

// The button pictures are drawn on first use and kept while the program
// runs; an index outside the buttons gets an empty picture.
template <size_t N, class MakeRecord>
const QImage& TagCachedPicture(std::array<QImage, N>& pictures, int index, int style, MakeRecord makeRecord)
{
    // Static because the function returns a reference, which must outlive the call.
    static const QImage none;
    if (index < 0 || size_t(index) >= N)
        return none;
    QImage& picture = pictures[size_t(index)];
    // A null picture means not made yet. If the sample could not be drawn the entry stays null,
    // and the next call tries again.
    if (picture.isNull()) {
        STagStyle record;
        CTag::GetStyleDefaults(style, record);
        // The caller's change comes after the defaults are loaded, so it only has to set what
        // differs from them.
        makeRecord(record);
        picture = TagSamplePicture(style, record);
    }
    return picture;
}

} // namespace

// --- Choice of the style ----------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgTag, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgTag::IDC_FIRST_STYLE, CDlgTag::IDC_LAST_STYLE, OnStyle)
    ON_BN_CLICKED(CDlgTag::IDC_KEEP_FONT, OnKeepFont)
    ON_BN_CLICKED(CDlgTag::IDC_ADVANCED, OnAdvanced)
    ON_BN_CLICKED(CDlgTag::IDC_APPLY, OnApply)
END_MESSAGE_MAP()

CDlgTag::CDlgTag(ApplyFunction apply, CWnd* pParent) : CDialog(IDD_TAG, pParent), m_apply(std::move(apply)) {}

// Defined here rather than in the header, where CDraw is only declared: deleting m_pSource needs
// the complete type.
CDlgTag::~CDlgTag() = default;

// Call this before the dialog is shown, since OnInitDialog takes the starting style, font and
// radius from the copy. A null object drops the previous copy. The parent link and the extrusion
// are removed from the clone, so the object passed in keeps its own.
void CDlgTag::SetSource(const CDraw* pObject)
{
    m_pSource.reset(pObject ? const_cast<CDraw*>(pObject)->Clone() : nullptr);
    if (m_pSource) {
        m_pSource->SetParent(nullptr);
        if (m_pSource->HasExtrusion())
            m_pSource->RemoveExtrusion();
    }
}

// The returned text belongs to m_pSource and is valid only until the next SetSource. It is null
// without a source or when the source is no text block, so callers have to test it.
CTTBlock* CDlgTag::SourceText() const
{
    if (!m_pSource)
        return nullptr;
    if (m_pSource->IsTag())
        return static_cast<CTag*>(m_pSource.get())->GetPrivateText();
    return m_pSource->GetTextKind() != 0 ? dynamic_cast<CTTBlock*>(m_pSource.get()) : nullptr;
}

BOOL CDlgTag::RenderTag(int nStyle, const STagStyle& record, CTTBlock* pText, int width, int height,
                        struct_LEAD_Bitmap* pBitmap)
{
    std::unique_ptr<CTag> tag(CTag::CreateFromStyle(nStyle));
    if (!tag || !pText)
        return FALSE;
    tag->SetParams(pText, record); // on its own copy of the text
    return TagRenderObject(*tag, width, height, pBitmap);
}

// Button index and style number are the same here, and the sample uses the style's unchanged
// defaults.
const QImage& CDlgTag::StylePicture(int nStyle)
{
    static std::array<QImage, kStyleButtons> pictures;
    return TagCachedPicture(pictures, nStyle, nStyle, [](STagStyle&) {});
}

BOOL CDlgTag::OnInitDialog()
{
    CWaitCursor wait;
    CTTBlock* text = SourceText();
    // A word art opens with its own style and record. Another source opens with the defaults of
    // style 0, while its typing font is only remembered, for use when the keep-font box is
    // checked.
    if (m_pSource && m_pSource->IsTag()) {
        auto* tag = static_cast<CTag*>(m_pSource.get());
        // An index outside the known styles is brought to the nearest one, because it is later
        // passed on to functions that expect a style.
        m_nStyle = std::clamp(tag->GetStyleIndex(), 0, CTag::kStyleCount - 1);
        tag->GetStyleRecord(m_record);
        m_strCurrentFace = m_record.faceName;
        m_nCurrentCharSet = m_record.charSet;
    } else {
        CTag::GetStyleDefaults(0, m_record);
        if (text) {
            m_strCurrentFace = text->m_lfTyping.lfFaceName;
            m_nCurrentCharSet = text->m_lfTyping.lfCharSet;
        }
    }
    // A text that already carries a deformation starts with that deformation kept, which overrides
    // the shape found in the record.
    if (text && text->FindDeformation())
        m_record.shape = CTag::kShapeApplied;
    // A zero radius means none is recorded yet; the width of the text serves as the starting
    // value, so a text 3000000 units wide proposes 30 mm.
    if (m_record.radius == 0 && text) {
        CRect r;
        text->GetRect(&r);
        m_record.radius = std::abs(r.right - r.left);
    }

    for (int i = 0; i < kStyleButtons; ++i)
        TagSetButtonPicture(GetDlgItem(IDC_FIRST_STYLE + i), StylePicture(i));
    // "Slug" lies under "Slug BD" and is never seen.
    if (CWnd* slug = GetDlgItem(IDC_FIRST_STYLE + kTagHiddenStyle))
        slug->ShowWindow(SW_HIDE);
    const bool normal = TagNormalMode();
    // ApplyRecord refuses to work outside the normal mode, so its button is not offered there.
    for (int id : {IDC_APPLY, IDC_KEEP_FONT})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(normal ? SW_SHOW : SW_HIDE);
    if (CWnd* w = GetDlgItem(IDC_ASSOCIATED))
        w->ShowWindow(TagFullScreenMode() && m_pSource && m_pSource->IsTag() ? SW_SHOW : SW_HIDE);

    // The picture control has to be attached before Preview, which skips a control without a
    // window. The base call comes after the members are set because it loads them into the
    // controls.
    m_preview.SubclassDlgItem(IDC_PICTURE, this);
    CDialog::OnInitDialog();
    Preview();
    return TRUE;
}

void CDlgTag::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Style 20, for example, has no button: it loads as -1, which checks none, and reading back -1
    // leaves m_nStyle at 20.
    int style = m_nStyle < kStyleButtons ? m_nStyle : -1;
    DDX_Radio(pDX, IDC_FIRST_STYLE, style);
    // No button checked (a word art of a style without one): the style stays.
    if (pDX->m_bSaveAndValidate && style >= 0 && style < kStyleButtons)
        m_nStyle = style;
    DDX_Check(pDX, IDC_KEEP_FONT, m_bKeepFont);
    DDX_Check(pDX, IDC_ASSOCIATED, m_bAssociated);
}

void CDlgTag::ReadControls() { UpdateData(TRUE); }

void CDlgTag::Preview() { TagShowPreview(m_preview, m_nStyle, m_record, SourceText()); }

void CDlgTag::OnStyle(UINT)
{
    ReadControls();
    // Loading the defaults replaces the record, so the deformation and its radius are saved around
    // it and survive a change of style. Colours and the two parameters become those of the new
    // style, and so does the font unless it is kept.
    const int shape = m_record.shape, radius = m_record.radius;
    CTag::GetStyleDefaults(m_nStyle, m_record);
    if (m_bKeepFont)
        TagCopyFace(m_record, m_strCurrentFace, m_nCurrentCharSet);
    m_record.shape = shape;
    m_record.radius = radius;
    m_bApplied = FALSE;
    Preview();
}

void CDlgTag::SetFontOfStyleDefaults()
{
    // The defaults go into a separate record so that only the font is taken from them; colours,
    // parameters and deformation chosen so far stay.
    STagStyle defaults;
    CTag::GetStyleDefaults(m_nStyle, defaults);
    TagCopyFace(m_record, defaults.faceName, defaults.charSet);
}

void CDlgTag::OnKeepFont()
{
    ReadControls();
    if (m_bKeepFont)
        TagCopyFace(m_record, m_strCurrentFace, m_nCurrentCharSet);
    else
        SetFontOfStyleDefaults();
    // The record no longer matches what was applied, so OK has to apply again.
    m_bApplied = FALSE;
    Preview();
}

void CDlgTag::OnAdvanced()
{
    ReadControls();
    CDlgModifyTag dlg(this);
    // The parameter dialog works on its own copy, so cancelling it leaves m_record as it was.
    dlg.SetFromRecord(m_nStyle, m_record);
    if (dlg.DoModal() != IDOK)
        return;
    // The font now comes from the parameter dialog, so the box is cleared on screen too; left
    // checked, it would claim the source's font.
    m_bKeepFont = FALSE;
    UpdateData(FALSE);
    dlg.GetRecord(m_record);
    m_bApplied = FALSE;
    Preview();
}

// A refusal by the guard leaves the flag alone, since nothing was taken back. Otherwise the flag
// passes from one apply to the next: the first call sends FALSE and returns TRUE, the second sends
// TRUE so that the caller removes the first task before adding its own.
BOOL CDlgTag::ApplyRecord(int nStyle, const STagStyle& record)
{
    if (!TagNormalMode() || nStyle < 0 || nStyle >= CTag::kStyleCount)
        return FALSE;
    // The previous apply is taken back whether or not this one goes in: the flag says what the stack holds.
    m_bPreviewApplied = m_apply ? m_apply(nStyle, record, m_bPreviewApplied) : FALSE;
    return m_bPreviewApplied;
}

void CDlgTag::OnApply()
{
    ReadControls();
    ApplyRecord(m_nStyle, m_record);
    m_bApplied = TRUE;
}

void CDlgTag::OnOK()
{
    ReadControls();
    // A record that was applied and not changed since is not applied a second time.
    if (!m_bApplied)
        OnApply();
    EndDialog(IDOK);
}

// --- Parameters -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgModifyTag, CDialog)
    ON_CBN_SELCHANGE(CDlgModifyTag::IDC_FONT, OnFontChanged)
    ON_MESSAGE(WM_CONTROLCHANGED, OnColourChanged)
    ON_MESSAGE(WM_HSCROLL, OnSlider)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgModifyTag::IDC_CIRCLE, CDlgModifyTag::IDC_KEEP_DEFORMATION, OnMode)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgModifyTag::IDC_FIRST_SHAPE, CDlgModifyTag::IDC_LAST_SHAPE, OnShape)
    ON_BN_CLICKED(CDlgModifyTag::IDC_CLOCKWISE, OnRefresh)
    ON_BN_CLICKED(CDlgModifyTag::IDC_ANTICLOCKWISE, OnRefresh)
    ON_BN_CLICKED(CDlgModifyTag::IDC_VERTICAL, OnRefresh)
    ON_EN_CHANGE(CDlgModifyTag::IDC_RADIUS, OnRefresh)
    ON_BN_CLICKED(CDlgModifyTag::IDC_APPLY, OnApply)
END_MESSAGE_MAP()

CDlgModifyTag::CDlgModifyTag(CDlgTag* pParent) : CDialog(IDD_MODIFY_TAG, pParent), m_pChoice(pParent) {}

// Splits the record's shape number into mode and options; call it before the dialog is shown. From
// 20 up it is a circle whose two low bits hold the sense and the vertical letters: 22 gives
// anticlockwise with vertical letters, 21 clockwise without. From 0 to 19 it is a preset, and a
// negative value means kept or none.
void CDlgModifyTag::SetFromRecord(int nStyle, const STagStyle& record)
{
    m_nStyle = std::clamp(nStyle, 0, CTag::kStyleCount - 1);
    m_record = record;
    const int shape = record.shape;
    if (shape >= 20) {
        m_nMode = 2;
        m_nClockwise = shape & 1;
        m_bVertical = (shape >> 1) & 1;
    } else if (shape >= 0) {
        m_nMode = 1;
        m_nShape = shape;
    } else {
        m_nMode = shape == CTag::kShapeApplied ? 3 : 0;
    }
}

const QImage& CDlgModifyTag::ShapePicture(int nShape)
{
    static std::array<QImage, kShapeButtons> pictures;
    // Plain outlined capitals show the envelope best.
    return TagCachedPicture(pictures, nShape, kTagShapeSampleStyle, [nShape](STagStyle& r) { r.shape = nShape; });
}

namespace {

// Indexed by m_nMode, so the order must follow the mode numbers.
constexpr int kTagModeIds[4] = {CDlgModifyTag::IDC_NO_DEFORMATION, CDlgModifyTag::IDC_PRESET,
                                CDlgModifyTag::IDC_CIRCLE, CDlgModifyTag::IDC_KEEP_DEFORMATION};
// Shadow, line, fill, second: the order of m_colours.
constexpr int kTagColourIds[4] = {CDlgModifyTag::IDC_SHADOW_COLOUR, CDlgModifyTag::IDC_LINE_COLOUR,
                                  CDlgModifyTag::IDC_FILL_COLOUR, CDlgModifyTag::IDC_SECOND_COLOUR};

// The index follows kTagColourIds and m_colours and must be 0 to 3, as it is not checked. The
// pointer leads into the given record, so it serves for reading and writing.
COLORREF* TagColourOfRecord(STagStyle& r, int index)
{
    COLORREF* colours[4] = {&r.shadowColour, &r.lineColour, &r.fillColour, &r.secondColour};
    return colours[index];
}

} // namespace

BOOL CDlgModifyTag::OnInitDialog()
{
    // Filling the controls below can send change messages. While this flag is set, Preview and the
    // font and slider handlers return at once, so half-filled controls are not read back into the
    // record.
    m_bFilling = TRUE;
    CDialog::OnInitDialog();
    const double f = TagUnitFactor();

    m_fonts.SubclassDlgItem(IDC_FONT, this);
    if (CViewServices* app = ViewServices()) {
        const BYTE charSet = CharsetFromLangId(GetKeyboardLanguageId());
        for (int i = 0; i < app->Fonts().GetSize(); ++i) {
            const FontList::Entry& entry = app->Fonts().GetAt(i);
            // Only fonts of the keyboard language's character set are listed. If the record's face
            // is not among them nothing is selected here, and the record keeps its face until the
            // user picks another.
            if (entry.charSet != charSet)
                continue;
            const int item = m_fonts.AddFont(&entry);
            if (entry.face == m_record.faceName)
                m_fonts.SetCurSel(item);
        }
    }

    int minA = 0, maxA = 0, minB = 0, maxB = 0;
    CTag::GetParamRanges(m_nStyle, minA, maxA, minB, maxB);
    if (auto* a = static_cast<CSliderCtrl*>(GetDlgItem(IDC_PARAM_A))) {
        // The range is set before the position, which a slider holds within its range.
        a->SetRange(minA, maxA);
        a->SetPos(m_record.paramA);
    }
    if (auto* b = static_cast<CSliderCtrl*>(GetDlgItem(IDC_PARAM_B))) {
        // A zero maximum means that the style has no second parameter; OnSlider relies on the
        // slider being hidden in that case.
        if (maxB == 0) {
            b->ShowWindow(SW_HIDE);
        } else {
            b->SetRange(minB, maxB);
            b->SetPos(m_record.paramB);
        }
    }
    if (CWnd* apply = GetDlgItem(IDC_APPLY))
        apply->ShowWindow(TagNormalMode() ? SW_SHOW : SW_HIDE);
    // Keeping the deformation is offered only if the dialog opened in that mode, as there is
    // otherwise none to keep.
    if (CWnd* keep = GetDlgItem(IDC_KEEP_DEFORMATION))
        keep->ShowWindow(m_nMode == 3 ? SW_SHOW : SW_HIDE);

    for (int i = 0; i < kShapeButtons; ++i)
        TagSetButtonPicture(GetDlgItem(IDC_FIRST_SHAPE + i), ShapePicture(i));
    CheckRadioButton(IDC_CIRCLE, IDC_KEEP_DEFORMATION, kTagModeIds[m_nMode]);
    if (m_nShape >= 0 && m_nShape < kShapeButtons)
        CheckRadioButton(IDC_FIRST_SHAPE, IDC_LAST_SHAPE, IDC_FIRST_SHAPE + m_nShape);
    CheckDlgButton(IDC_CLOCKWISE, m_nClockwise != 0);
    CheckDlgButton(IDC_ANTICLOCKWISE, m_nClockwise == 0);
    CheckDlgButton(IDC_VERTICAL, m_bVertical);

    for (int i = 0; i < 4; ++i) {
        m_colours[i].SubclassDlgItem(kTagColourIds[i], this);
        const COLORREF colour = *TagColourOfRecord(m_record, i);
        m_colours[i].m_color = colour;
        // A colour the style does not use has no button.
        m_colours[i].ShowWindow(colour == kTagUnusedColour ? SW_HIDE : SW_SHOW);
    }

    m_editRadius.SubclassDlgItem(IDC_RADIUS, this);
    m_spinRadius.SubclassDlgItem(IDC_RADIUS_SPIN, this);
    // In millimetres the factor is 0.01, which gives a range of 5 to 210 and a step of 1.
    m_editRadius.SetRange(500 * f, 21000 * f);
    m_spinRadius.SetBuddy(&m_editRadius);
    m_spinRadius.SetRange(500 * f, 21000 * f);
    m_spinRadius.SetStep(100 * f);
    m_editRadius.SetValue(m_record.radius / 1000.0 * f);
    if (CViewServices* app = ViewServices())
        SetDlgItemText(CDlgSpesParam::IDC_UNIT, app->UnitTable().GetCurrentUnitName());
    EnableCircle();

    m_preview.SubclassDlgItem(IDC_PICTURE, this);
    // The flag must be cleared before Preview, which would return otherwise. Preview reads the
    // deformation back from the controls, so they must all be filled by now.
    m_bFilling = FALSE;
    Preview();
    return TRUE;
}

// Goes by m_nMode and not by the buttons, so the mode has to be up to date before the call.
void CDlgModifyTag::EnableCircle()
{
    for (int id : {IDC_CLOCKWISE, IDC_ANTICLOCKWISE, IDC_RADIUS, IDC_RADIUS_SPIN, IDC_VERTICAL})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_nMode == 2);
}

void CDlgModifyTag::ReadDeformation()
{
    for (int mode = 0; mode < 4; ++mode)
        if (IsDlgButtonChecked(kTagModeIds[mode]))
            m_nMode = mode;
    for (int i = 0; i < kShapeButtons; ++i)
        if (IsDlgButtonChecked(IDC_FIRST_SHAPE + i))
            m_nShape = i;
    // Only the clockwise button is read; the other one of the pair is taken as its opposite.
    m_nClockwise = IsDlgButtonChecked(IDC_CLOCKWISE) ? 1 : 0;
    m_bVertical = IsDlgButtonChecked(IDC_VERTICAL) ? TRUE : FALSE;
    m_record.radius = 0; // the word art keeps the radius it has
    switch (m_nMode) {
    case 1: m_record.shape = m_nShape; break;
    case 2: {
        // The reverse of SetFromRecord: clockwise with vertical letters gives 20 + 1 + 2 = 23.
        m_record.shape = 20 + m_nClockwise + 2 * m_bVertical;
        double lo = 0, hi = 0;
        m_editRadius.GetRange(&lo, &hi);
        // Below 5 mm the field shows 5 mm; past 210 mm the word art is built at 210 mm and OK refuses it.
        double shown = m_editRadius.GetValue();
        if (shown < lo) {
            shown = lo;
            // SetValue changes the field, whose change message leads through OnRefresh and Preview
            // back to this method. The flag stops that round, and its earlier value is restored
            // because the caller may already have set it.
            const BOOL filling = m_bFilling;
            m_bFilling = TRUE;
            m_editRadius.SetValue(lo);
            m_bFilling = filling;
        }
        const double f = TagUnitFactor();
        // Back to document units: 30 mm gives 30 * 1000 / 0.01 = 3000000. Rounding avoids losing a
        // unit to floating-point error.
        m_record.radius = int(std::lround(std::min(shown, hi) * 1000 / f));
        break;
    }
    case 3: m_record.shape = CTag::kShapeApplied; break;
    default: m_record.shape = CTag::kShapeNone; break;
    }
}

void CDlgModifyTag::Preview()
{
    if (m_bFilling)
        return;
    ReadDeformation();
    TagShowPreview(m_preview, m_nStyle, m_record, m_pChoice ? m_pChoice->SourceText() : nullptr);
}

void CDlgModifyTag::OnFontChanged()
{
    if (m_bFilling)
        return;
    const FontList::Entry* entry = m_fonts.GetFont(m_fonts.GetCurSel());
    if (!entry)
        return;
    TagCopyFace(m_record, entry->face, entry->charSet);
    Preview();
}

LRESULT CDlgModifyTag::OnColourChanged(WPARAM wParam, LPARAM)
{
    // The message carries the id of the button whose colour changed; the matching record colour is
    // found by its place in the table.
    for (int i = 0; i < 4; ++i)
        if (int(wParam) == kTagColourIds[i])
            *TagColourOfRecord(m_record, i) = m_colours[i].m_color;
    Preview();
    return 0;
}

LRESULT CDlgModifyTag::OnSlider(WPARAM, LPARAM)
{
    // Setting a slider's range moves it: not the user's change.
    if (m_bFilling)
        return 0;
    auto* a = static_cast<CSliderCtrl*>(GetDlgItem(IDC_PARAM_A));
    auto* b = static_cast<CSliderCtrl*>(GetDlgItem(IDC_PARAM_B));
    // The message's arguments are not used: the slider that moved is the one whose position
    // differs from the record. If neither differs, the picture is not drawn again.
    if (a && a->GetPos() != m_record.paramA)
        m_record.paramA = a->GetPos();
    else if (b && b->IsWindowVisible() && b->GetPos() != m_record.paramB)
        m_record.paramB = b->GetPos();
    else
        return 0;
    Preview();
    return 0;
}

void CDlgModifyTag::OnMode(UINT)
{
    // The mode has to be read first, because EnableCircle depends on it.
    ReadDeformation();
    EnableCircle();
    Preview();
}

void CDlgModifyTag::OnShape(UINT nID)
{
    ReadDeformation();
    // Any shape but the first switches to the preset shapes.
    if (nID != UINT(IDC_FIRST_SHAPE) && m_nMode != 1) {
        m_nMode = 1;
        // The button must be checked as well as the member set: Preview reads the mode again from
        // the buttons and would otherwise put the old one back.
        CheckRadioButton(IDC_CIRCLE, IDC_KEEP_DEFORMATION, IDC_PRESET);
        EnableCircle();
    }
    Preview();
}

// Preview reads the sense, the vertical box and the radius itself, so their handlers need nothing
// more.
void CDlgModifyTag::OnRefresh() { Preview(); }

void CDlgModifyTag::OnApply()
{
    ReadDeformation();
    // Going through the choice dialog shares its flag, so an apply made there is taken back before
    // this one goes in.
    if (m_pChoice)
        m_pChoice->ApplyRecord(m_nStyle, m_record);
}

void CDlgModifyTag::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The radius matters only for a circle, so a bad number in the disabled field does not block
    // OK in the other modes.
    if (!pDX->m_bSaveAndValidate || m_nMode != 2)
        return;
    // A radius past 210 mm, or no number, is refused with the framework's message.
    double lo = 0, hi = 0, shown = 0;
    m_editRadius.GetRange(&lo, &hi);
    DDX_Text(pDX, IDC_RADIUS, shown);
    // In millimetres, 3 is checked as 5 and accepted, while 250 is refused.
    DDV_MinMaxDouble(pDX, std::max(shown, lo), lo, hi);
}

void CDlgModifyTag::OnOK()
{
    // Read first, because DoDataExchange decides by m_nMode whether to check the radius. When the
    // check fails the dialog stays open.
    ReadDeformation();
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}
