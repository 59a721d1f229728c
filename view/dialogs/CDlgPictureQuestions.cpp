/*
 * Asks the user how a picture, metafile or mask is to be brought in or changed, and leaves the
 * answers in plain members for the caller to read. The constants in the unnamed namespace register
 * one layout builder per dialog id during static initialisation, so no function has to do it.
 * DoDataExchange then carries the answers between controls and members in both directions. The
 * mixing and resolution dialogs need their Init call before they open, as it copies or measures
 * the pictures. The mixing dialog also draws a preview, working on its own bitmap copies so that
 * the pictures stay untouched.
 */
#include "view/dialogs/CDlgPictureQuestions.h"

#include "platform/afx/Utf8Text.h"
#include "widgets/CBitmapCtrl.h"
#include "pictures/CTvxBmp.h"
#include "platform/imaging/effects/LeadEffects.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The picture as it would lie in the frame: the frame drawn black, the
// picture as an etched rectangle inside or over it.
QWidget* SizingSketch(CDialogTemplate& t, QRect picture)
{
    // Coordinates are dialog units within a 40 by 24 area, where the black frame lies at 8,4 and
    // measures 24 by 16. The area has no layout, so both rectangles are multiplied by the pixel
    // size of one unit and placed by hand. The picture is added after the frame and therefore lies
    // over it.
    auto* area = new QWidget;
    area->setFixedSize(t.DialogUnits(40, 24));
    const QSize du = t.DialogUnits(1, 1);
    QLabel* frame = t.Static(IDC_STATIC, "", SS_BLACKFRAME);
    frame->setParent(area);
    frame->setGeometry(QRect(8 * du.width(), 4 * du.height(), 24 * du.width(), 16 * du.height()));
    QLabel* shown = t.Static(IDC_STATIC, "", SS_ETCHEDFRAME);
    shown->setParent(area);
    shown->setGeometry(QRect(picture.x() * du.width(), picture.y() * du.height(), picture.width() * du.width(),
                             picture.height() * du.height()));
    return area;
}

const bool registeredAskResize = CDialogTemplate::Register(IDD_ASK_RESIZE_PICTURE, [](CDialogTemplate& t) {
    using D = CDlgAskResizeBmp;
    t.SetCaption(Utf8("Importation d'image"));
    QGroupBox* group = t.GroupBox(IDC_STATIC, "Redimensionnement");
    auto* grid = new QGridLayout(group);
    // DDX_Radio numbers the buttons by their order in the group, not by id, so they have to stay
    // in the order kNoResize 0, kInside 1, kLargest 2, kExact 3. WS_GROUP on the first one starts
    // the group.
    grid->addWidget(t.RadioButton(D::IDC_NO_RESIZE, "Pas de redimensionnement", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 0, 0);
    grid->addWidget(t.RadioButton(D::IDC_INSIDE, Utf8("La nouvelle image est contenue dans le cadre actuel")), 1, 0);
    // As high as the frame and centred across it: 14 is (40 - 12) / 2.
    grid->addWidget(SizingSketch(t, QRect(14, 4, 12, 16)), 1, 1);
    grid->addWidget(t.RadioButton(D::IDC_LARGEST, Utf8("La nouvelle image occupe la place maximale")), 2, 0);
    // As wide as the frame, but 24 units high against its 16, so 4 stick out above and 4 below.
    grid->addWidget(SizingSketch(t, QRect(8, 0, 24, 24)), 2, 1);
    grid->addWidget(t.RadioButton(D::IDC_EXACT, Utf8("La nouvelle image est adaptée exactement au cadre")), 3, 0);
    grid->addWidget(SizingSketch(t, QRect(8, 4, 24, 16)), 3, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(group);
    column->addWidget(t.CheckBox(D::IDC_REDUCE, Utf8("Réduction automatique de la résolution")));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(t.Button(IDOK, "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP));
    row->addWidget(t.Button(IDCANCEL, "Annuler"));
    column->addLayout(row);
    t.SetLayout(column);
});

const bool registeredMix = CDialogTemplate::Register(IDD_MIX_PICTURES, [](CDialogTemplate& t) {
    using D = CDlgCombiDIB;
    t.SetCaption("Mixer les images");
    auto* row = new QHBoxLayout;
    QLabel* frame = t.Static(D::IDC_PREVIEW, "", SS_BLACKFRAME);
    frame->setFixedSize(t.DialogUnits(120, 90));
    row->addWidget(frame);
    auto* column = new QVBoxLayout;
    // The order gives m_nMode its value, 0 for repeat and 1 for stretch, and DrawPreview passes
    // that number straight to L_MixBitmapPicture.
    column->addWidget(t.RadioButton(D::IDC_REPEAT, Utf8("&Répéter l'image de fond"), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    column->addWidget(t.RadioButton(D::IDC_STRETCH, "&Etirer l'image de fond"));
    column->addWidget(t.Button(D::IDC_SWAP, "&Permuter"));
    column->addStretch();
    column->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    column->addWidget(t.Button(IDCANCEL, "Annuler"));
    row->addLayout(column);
    t.SetLayout(row);
});

const bool registeredEmf = CDialogTemplate::Register(IDD_METAFILE_IMPORT, [](CDialogTemplate& t) {
    using D = CDlgEmf;
    t.SetCaption("Import");
    auto* column = new QVBoxLayout;
    column->addWidget(t.CheckBox(D::IDC_CONVERT, "&Transformer en objet Pavonel"));
    // Starts disabled; CDlgEmf enables it from m_bConvert when the dialog opens and again at each
    // click on the conversion box.
    column->addWidget(t.CheckBox(D::IDC_BLACK_AND_WHITE, "&Noir et blanc", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

const bool registeredDpi = CDialogTemplate::Register(IDD_PICTURE_DPI, [](CDialogTemplate& t) {
    using D = CDlgImageDPI;
    t.SetCaption(Utf8("Résolution image"));
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(IDC_STATIC, Utf8("Résolution actuelle (DPI):")), 0, 0);
    grid->addWidget(t.Edit(D::IDC_CURRENT, ES_AUTOHSCROLL | WS_BORDER | ES_READONLY), 0, 1);
    grid->addWidget(t.Static(IDC_STATIC, Utf8("&Résolution souhaitée (DPI):")), 1, 0);
    grid->addWidget(t.Edit(D::IDC_WANTED, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP), 1, 1);
    grid->addWidget(t.CheckBox(D::IDC_INTERPOLATION, "&Interpolation"), 2, 0, 1, 2);
    grid->addLayout(t.OkCancelRow(), 3, 0, 1, 2);
    t.SetLayout(grid);
});

const bool registeredMask = CDialogTemplate::Register(IDD_MASK, [](CDialogTemplate& t) {
    using D = CDlgMasque;
    t.SetCaption("Masque");
    QGroupBox* group = t.GroupBox(IDC_STATIC, "Dimensions");
    auto* inner = new QVBoxLayout(group);
    // The order fixes m_nFitting: 0 keeps both sizes, 1 fits the mask, 2 fits the picture.
    inner->addWidget(t.RadioButton(D::IDC_KEEP, "Garder les dimensions &actuelles", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    inner->addWidget(t.RadioButton(D::IDC_MASK_TO_PICTURE, Utf8("Adapter le &masque à l'image")));
    inner->addWidget(t.RadioButton(D::IDC_PICTURE_TO_MASK, Utf8("Adapter l'&image au masque")));
    auto* column = new QVBoxLayout;
    column->addWidget(group);
    column->addWidget(t.CheckBox(D::IDC_INVERT, "In&verser le masque"));
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

// --- Replacing a picture ---------------------------------------------------------------

void CDlgAskResizeBmp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_NO_RESIZE, m_nSizing);
    DDX_Check(pDX, IDC_REDUCE, m_nReduceResolution);
}

// --- Mixing two pictures -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgCombiDIB, CDialog)
    ON_BN_CLICKED(CDlgCombiDIB::IDC_SWAP, OnSwap)
    ON_BN_CLICKED(CDlgCombiDIB::IDC_REPEAT, OnMode)
    ON_BN_CLICKED(CDlgCombiDIB::IDC_STRETCH, OnMode)
END_MESSAGE_MAP()

CDlgCombiDIB::CDlgCombiDIB(CWnd* pParent) : CDialog(IDD_MIX_PICTURES, pParent) {}

CDlgCombiDIB::~CDlgCombiDIB()
{
    L_FreeBitmap(&m_first);
    L_FreeBitmap(&m_second);
    L_FreeBitmap(&m_preview);
}

// Must run before the dialog opens, or DrawPreview finds no bitmaps and draws nothing. The old
// copies are freed first, so the same dialog can be filled again. Neither picture may be null.
void CDlgCombiDIB::InitFromPictures(CTvxBmp* pFirst, CTvxBmp* pSecond)
{
    L_FreeBitmap(&m_first);
    L_FreeBitmap(&m_second);
    struct_LEAD_Bitmap shown;
    pFirst->m_dib.GetBitmap(&shown, CDIB::kDisplay);
    L_CopyBitmap(&m_first, &shown);
    pSecond->m_dib.GetBitmap(&shown, CDIB::kDisplay);
    L_CopyBitmap(&m_second, &shown);
    m_bSwap = 0;
    m_nMode = 0;
    m_bFixedOrder = false;
    // DrawPreview takes m_second as the front when m_bSwap is 1, so setting it here puts a first
    // picture with fields behind. If the second one has them, the unswapped order already does so.
    // If both have, the first goes behind.
    if (pFirst->HasFields()) {
        m_bSwap = 1;
        m_bFixedOrder = true;
    } else if (pSecond->HasFields()) {
        m_bFixedOrder = true;
    }
}

void CDlgCombiDIB::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_REPEAT, m_nMode);
}

BOOL CDlgCombiDIB::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pPreviewCtrl = std::make_unique<CBitmapCtrl>();
    m_pPreviewCtrl->SubclassDlgItem(IDC_PREVIEW, this);
    // With the button gone OnSwap can't be reached from it, and m_bSwap keeps the order
    // InitFromPictures chose.
    if (m_bFixedOrder) {
        GetDlgItem(IDC_SWAP)->EnableWindow(FALSE);
        GetDlgItem(IDC_SWAP)->ShowWindow(SW_HIDE);
    }
    DrawPreview();
    return TRUE;
}

void CDlgCombiDIB::OnSwap()
{
    m_bSwap = !m_bSwap;
    DrawPreview();
}

void CDlgCombiDIB::OnMode()
{
    // Brings the clicked radio button into m_nMode; without it the preview would show the former
    // mode.
    UpdateData(TRUE);
    DrawPreview();
}

void CDlgCombiDIB::DrawPreview()
{
    // The preview is rebuilt from the two copies at each call, so successive mixes and resizings
    // don't pile up.
    L_FreeBitmap(&m_preview);
    if (!m_first.Flags.Allocated || !m_second.Flags.Allocated)
        return;
    // The picture in front mixed over the other, as the task will do it.
    const struct_LEAD_Bitmap& front = m_bSwap ? m_second : m_first;
    const struct_LEAD_Bitmap& back = m_bSwap ? m_first : m_second;
    // L_MixBitmapPicture writes into its first argument, hence a copy of the front picture.
    if (L_CopyBitmap(&m_preview, &front) != SUCCESS)
        return;
    L_MixBitmapPicture(&m_preview, &back, m_nMode);
    // Covering the preview's area, keeping the proportions.
    if (m_pPreviewCtrl && m_pPreviewCtrl->GetSafeHwnd()) {
        CRect client;
        m_pPreviewCtrl->GetClientRect(&client);
        const int cw = client.Width(), ch = client.Height(), w = m_preview.Width, h = m_preview.Height;
        if (cw > 0 && ch > 0 && w > 0 && h > 0) {
            // The wider ratio decides which side is matched; the other one overlaps. In a 200 by
            // 150 area a 400 by 200 picture becomes 300 by 150, and a 100 by 200 one becomes 200
            // by 400.
            if (double(cw) / ch >= double(w) / h)
                L_SizeBitmap(&m_preview, cw, std::max(1, int(double(cw) * h / w)), SIZE_RESAMPLE);
            else
                L_SizeBitmap(&m_preview, std::max(1, int(double(ch) * w / h)), ch, SIZE_RESAMPLE);
        }
        m_pPreviewCtrl->SetBitmap(&m_preview);
    }
}

// --- Importing a metafile -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgEmf, CDialog)
    ON_BN_CLICKED(CDlgEmf::IDC_CONVERT, OnConvert)
END_MESSAGE_MAP()

void CDlgEmf::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CONVERT, m_bConvert);
    DDX_Check(pDX, IDC_BLACK_AND_WHITE, m_bBlackAndWhite);
}

BOOL CDlgEmf::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItem(IDC_BLACK_AND_WHITE)->EnableWindow(m_bConvert != 0);
    return TRUE;
}

void CDlgEmf::OnConvert()
{
    // Unticking the conversion just greys the second box: its tick, and so m_bBlackAndWhite, stays
    // as it was.
    UpdateData(TRUE);
    GetDlgItem(IDC_BLACK_AND_WHITE)->EnableWindow(m_bConvert != 0);
}

// --- Lowering the resolution -------------------------------------------------------------

void CDlgImageDPI::InitFromPicture(CTvxBmp* pPicture)
{
    m_nCurrent = pPicture ? pPicture->ComputeDPI(FALSE) : 0;
    // A picture at 300 DPI is offered 150, one at 96 keeps 96, and a null picture gives 0 for
    // both.
    m_nWanted = std::min(m_nCurrent, int(kProposed));
}

void CDlgImageDPI::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CURRENT, m_nCurrent);
    DDX_Text(pDX, IDC_WANTED, m_nWanted);
    // The check has to follow the exchange of the same field, since a failure returns the user to
    // the field last exchanged. The upper limit is the current resolution, so it can be lowered
    // but not raised; std::max keeps the range valid at 1 to 1 when the current value is 0.
    DDV_MinMaxInt(pDX, m_nWanted, 1, std::max(1, m_nCurrent));
    DDX_Check(pDX, IDC_INTERPOLATION, m_bInterpolation);
}

BOOL CDlgImageDPI::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_WANTED));
    return FALSE; // the focus is set
}

// --- Masking with a shape ----------------------------------------------------------------

void CDlgMasque::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // IDC_KEEP is the first button of its group, which is where DDX_Radio starts counting.
    DDX_Radio(pDX, IDC_KEEP, m_nFitting);
    DDX_Check(pDX, IDC_INVERT, m_bInvert);
}
