/*
 * Edits the frame of a picture with a live preview: a change in the controls is read into m_frame
 * and applied to the document as an undoable task. Most handlers end in ReadAndApply, which
 * exchanges the data, updates the enabled controls and has ApplyFrame replace the dialog's
 * previous task with a new one. However many settings are tried, the undo stack thus carries one
 * step for the dialog. m_bInitialised holds back notifications that the code itself causes while
 * it fills or synchronises controls.
 */
#include "view/dialogs/CDlgCadreBmp.h"

#include "view/CViewServices.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "document/CTavixDoc.h"
#include "pictures/CTvxBmp.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CWndWidget.h"
#include "resources/StringIds.h"
#include "widgets/CDIBStatic.h"
#include "undo/CPictureTasks.h"
#include "undo/CTaskStack.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

namespace {

using DFrame = CDlgCadreBmp;

const bool registeredPictureFrame = CDialogTemplate::Register(DFrame::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Cadre");
    auto* grid = new QGridLayout;

    auto* thickness = new QGridLayout;
    thickness->addWidget(t.Slider(DFrame::IDC_THICKNESS), 0, 0, 1, 2);
    thickness->addWidget(t.Edit(DFrame::IDC_THICKNESS_EDIT, ES_NUMBER | WS_BORDER | WS_TABSTOP), 1, 0);
    // There is no UDS_AUTOBUDDY here, so OnInitDialog names the buddy field itself.
    thickness->addWidget(t.UpDown(DFrame::IDC_THICKNESS_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 1, 1);
    QGroupBox* thicknessGroup = t.GroupBox(IDC_STATIC, "Epaisseur (%)");
    thicknessGroup->setLayout(thickness);
    grid->addWidget(thicknessGroup, 0, 0);
    grid->addWidget(t.CheckBox(DFrame::IDC_INSIDE, "Cadre vers l'intérieur", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP), 1, 0);

    auto* styles = new QVBoxLayout;
    const char* styleNames[] = {"Transparent", "Couleur opaque"};
    // Only the first button has WS_GROUP. The gradients and "Image" continue the same group, so
    // one index covers them all: 0 transparent, 1 opaque, 2 to 4 the gradients, then the image.
    for (int i = 0; i < 2; ++i)
        styles->addWidget(t.RadioButton(DFrame::IDC_STYLE_FIRST + i, Utf8(styleNames[i]), BS_AUTORADIOBUTTON | (i ? 0 : WS_GROUP)));
    auto* gradients = new QHBoxLayout;
    const char* gradientNames[] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i)
        gradients->addWidget(t.RadioButton(DFrame::IDC_STYLE_FIRST + 2 + i, gradientNames[i]));
    QGroupBox* gradientGroup = t.GroupBox(IDC_STATIC, Utf8("Dégradé"));
    gradientGroup->setLayout(gradients);
    styles->addWidget(gradientGroup);
    styles->addWidget(t.RadioButton(DFrame::IDC_STYLE_IMAGE, "Image"));
    QGroupBox* styleGroup = t.GroupBox(IDC_STATIC, "Style");
    styleGroup->setLayout(styles);
    grid->addWidget(styleGroup, 0, 1, 2, 1);

    auto* effect = new QVBoxLayout;
    const char* effectNames[] = {"Aucun", "Effet 1", "Effet 2", "Effet 3"};
    for (int i = 0; i < 4; ++i)
        effect->addWidget(t.RadioButton(DFrame::IDC_3D_FIRST + i, effectNames[i], BS_AUTORADIOBUTTON | (i ? 0 : WS_GROUP)));
    effect->addWidget(t.Slider(DFrame::IDC_DEPTH, WS_TABSTOP | WS_GROUP));
    QGroupBox* effectGroup = t.GroupBox(IDC_STATIC, "Effet 3D");
    effectGroup->setLayout(effect);
    grid->addWidget(effectGroup, 2, 0);

    auto* shadow = new QVBoxLayout;
    shadow->addWidget(t.CheckBox(DFrame::IDC_SHADOW, Utf8("Ombre intérieure")));
    QSlider* shadowSize = t.Slider(DFrame::IDC_SHADOW_SIZE);
    shadowSize->setEnabled(false);
    shadow->addWidget(shadowSize);
    grid->addLayout(shadow, 3, 0);

    auto* colors = new QHBoxLayout;
    CWndWidget* first = t.Custom(DFrame::IDC_COLOR1, "ButtonColor2", "");
    first->setFixedSize(t.DialogUnits(30, 14));
    colors->addWidget(first);
    CWndWidget* second = t.Custom(DFrame::IDC_COLOR2, "ButtonColor2", "Couleur");
    second->setFixedSize(t.DialogUnits(30, 14));
    // The disabled states in this layout are only the starting point; ShowStateOfStyle sets those
    // of the colours, image and shadow controls from the frame when the dialog opens.
    second->setEnabled(false);
    colors->addWidget(second);
    QGroupBox* colorGroup = t.GroupBox(DFrame::IDC_COLORS_GROUP, "Couleurs");
    colorGroup->setLayout(colors);
    grid->addWidget(colorGroup, 2, 1);

    auto* image = new QGridLayout;
    QLineEdit* path = t.Edit(DFrame::IDC_IMAGE_PATH);
    path->setEnabled(false);
    image->addWidget(path, 0, 0);
    QPushButton* browse = t.Button(DFrame::IDC_BROWSE, "...");
    browse->setEnabled(false);
    image->addWidget(browse, 0, 1);
    QLabel* preview = t.Static(DFrame::IDC_IMAGE_PREVIEW, "");
    preview->setFixedSize(t.DialogUnits(60, 40));
    preview->setEnabled(false);
    image->addWidget(preview, 1, 0);
    image->addWidget(t.CheckBox(DFrame::IDC_REPEAT, Utf8("motif répété")), 1, 1);
    QGroupBox* imageGroup = t.GroupBox(DFrame::IDC_IMAGE_GROUP, "Image");
    imageGroup->setEnabled(false);
    imageGroup->setLayout(image);
    grid->addWidget(imageGroup, 3, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* remove = t.Button(DFrame::IDC_REMOVE, "Supprimer le cadre");
    // Stays hidden until OnInitDialog finds that the picture already had a frame.
    remove->setVisible(false);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    grid->addLayout(buttons, 4, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

// The style range must cover consecutive ids from the first style to the image button. The
// handlers for settings share one route to the document, while removal adds its own task and
// closes the dialog.
BEGIN_MESSAGE_MAP(CDlgCadreBmp, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCadreBmp::IDC_STYLE_FIRST, CDlgCadreBmp::IDC_STYLE_IMAGE, OnStyle)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgCadreBmp::IDC_3D_FIRST, CDlgCadreBmp::IDC_3D_LAST, OnStyle)
    ON_BN_CLICKED(CDlgCadreBmp::IDC_INSIDE, OnChanged)
    ON_BN_CLICKED(CDlgCadreBmp::IDC_REPEAT, OnChanged)
    ON_BN_CLICKED(CDlgCadreBmp::IDC_SHADOW, OnChanged)
    ON_EN_CHANGE(CDlgCadreBmp::IDC_THICKNESS_EDIT, OnThicknessEdit)
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_CONTROLCHANGED, OnColorChanged)
    ON_BN_CLICKED(CDlgCadreBmp::IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(CDlgCadreBmp::IDC_REMOVE, OnRemove)
END_MESSAGE_MAP()

CDlgCadreBmp::CDlgCadreBmp(CTavixDoc* pDoc, CTvxBmp* pPicture, CWnd* pParent)
    : CDialog(IDD, pParent), m_pDoc(pDoc), m_pPicture(pPicture)
{
}

CDlgCadreBmp::~CDlgCadreBmp() = default;

void CDlgCadreBmp::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_INSIDE, m_frame.m_bInside);
    DDX_Radio(pDX, IDC_STYLE_FIRST, m_frame.m_nStyle);
    DDX_Radio(pDX, IDC_3D_FIRST, m_frame.m_n3DEffect);
    DDX_Check(pDX, IDC_SHADOW, m_frame.m_bInnerShadow);
    DDX_Check(pDX, IDC_REPEAT, m_frame.m_bRepeat);
    DDX_Text(pDX, IDC_IMAGE_PATH, m_strImagePath);
    // The base OnInitDialog runs an exchange before the trackbars are attached. The part below is
    // skipped then and done by the second UpdateData(FALSE) in OnInitDialog.
    if (!m_thickness.m_hWnd)
        return;
    // The colours are exchanged in this direction only; OnInitDialog gives the colour buttons
    // their starting values directly.
    if (pDX->m_bSaveAndValidate) {
        m_frame.m_nThickness = m_thickness.GetPos();
        m_frame.m_n3DDepth = m_depth.GetPos();
        m_frame.m_nShadowSize = m_shadowSize.GetPos();
        m_frame.m_crColor1 = m_color1.m_color;
        m_frame.m_crColor2 = m_color2.m_color;
    } else {
        m_thickness.SetPos(m_frame.m_nThickness);
        m_depth.SetPos(m_frame.m_n3DDepth);
        m_shadowSize.SetPos(m_frame.m_nShadowSize);
    }
}

BOOL CDlgCadreBmp::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_thickness.SubclassDlgItem(IDC_THICKNESS, this);
    m_depth.SubclassDlgItem(IDC_DEPTH, this);
    m_shadowSize.SubclassDlgItem(IDC_SHADOW_SIZE, this);
    m_thicknessEdit.SubclassDlgItem(IDC_THICKNESS_EDIT, this);
    m_spin.SubclassDlgItem(IDC_THICKNESS_SPIN, this);
    // The ranges come before the positions, because a trackbar limits a position to the range it
    // has at that moment.
    m_thickness.SetRange(1, 100);
    m_depth.SetRange(0, 1000);
    m_shadowSize.SetRange(1, 100);
    m_thicknessEdit.SetRange(1, 100);
    m_spin.SetBuddy(&m_thicknessEdit);
    m_spin.SetRange32(1, 100);
    m_spin.SetPos(m_frame.m_nThickness);
    m_thicknessEdit.SetValue(m_frame.m_nThickness);
    m_color1.SubclassDlgItem(IDC_COLOR1, this);
    m_color2.SubclassDlgItem(IDC_COLOR2, this);
    // The colours must be in the buttons before the first save, or ReadAndApply would copy the
    // buttons' own defaults into the frame.
    m_color1.m_color = m_frame.m_crColor1;
    m_color2.m_color = m_frame.m_crColor2;
    m_preview = std::make_unique<CDIBStatic>();
    m_preview->SubclassDlgItem(IDC_IMAGE_PREVIEW, this);
    if (m_bHadFrame)
        GetDlgItem(IDC_REMOVE)->ShowWindow(SW_SHOW);
    // Runs the exchange again now that the trackbars are attached, which puts thickness, depth and
    // shadow size on them.
    UpdateData(FALSE);
    ShowStateOfStyle();
    // A picture without a frame gets the starting one at once, so the preview matches the
    // controls. An existing frame is already in the picture and needs no task until something
    // changes.
    if (!m_bHadFrame)
        ApplyFrame();
    // Set only after the controls are filled, so the change messages sent while filling them apply
    // nothing.
    m_bInitialised = TRUE;
    if (m_frame.m_nStyle == CCadre::kImage && m_frame.m_bmpImage.Flags.Allocated)
        m_preview->SetDib(&m_frame.m_bmpImage);
    return TRUE;
}

void CDlgCadreBmp::ShowStateOfStyle()
{
    const int style = m_frame.m_nStyle;
    // Style 1 uses one colour and styles 2 to 4 use two; transparent and image use none and hide
    // both buttons.
    const bool colored = style >= 1 && style <= 4;
    GetDlgItem(IDC_COLORS_GROUP)->EnableWindow(colored);
    m_color1.ShowWindow(colored ? SW_SHOW : SW_HIDE);
    m_color1.EnableWindow(colored);
    const bool second = style >= 2 && style <= 4;
    m_color2.ShowWindow(second ? SW_SHOW : SW_HIDE);
    m_color2.EnableWindow(second);
    const bool image = style == CCadre::kImage;
    for (int id : {IDC_IMAGE_GROUP, IDC_IMAGE_PATH, IDC_BROWSE, IDC_IMAGE_PREVIEW})
        GetDlgItem(id)->EnableWindow(image);
    // The depth only matters with a 3D effect and the shadow size only with the inner shadow, so
    // each trackbar follows its own setting rather than the style.
    m_depth.EnableWindow(m_frame.m_n3DEffect != 0);
    m_shadowSize.EnableWindow(m_frame.m_bInnerShadow != 0);
}

void CDlgCadreBmp::ApplyFrame()
{
    if (!m_pDoc || !m_pPicture)
        return;
    // The former preview goes without a trace: Redo must not bring it back.
    if (m_bTaskApplied)
        m_pDoc->m_taskStack.UndoAndDiscardLast();
    m_pDoc->m_taskStack.AddTask(new CEncadreBmpTask(m_pDoc, m_pPicture, &m_frame));
    m_bTaskApplied = TRUE;
}

void CDlgCadreBmp::ReadAndApply()
{
    if (!m_bInitialised)
        return;
    // The order matters: the controls are read into m_frame first, and both the enabled states and
    // the new task are then taken from it.
    UpdateData(TRUE);
    ShowStateOfStyle();
    ApplyFrame();
}

void CDlgCadreBmp::OnChanged() { ReadAndApply(); }

void CDlgCadreBmp::OnStyle(UINT) { ReadAndApply(); }

void CDlgCadreBmp::OnThicknessEdit()
{
    if (!m_bInitialised)
        return;
    const int value = m_thicknessEdit.GetValue();
    // Values outside 1 to 100 are left alone while the user is typing. Typing 50 applies 5 and
    // then 50. An equal value changes nothing, so it adds no task.
    if (value < 1 || value > 100 || value == m_frame.m_nThickness)
        return;
    m_bInitialised = FALSE; // the trackbar follows without applying twice
    // The exchange takes the thickness from the trackbar, not from the edit field, so the trackbar
    // must move before ReadAndApply or the typed value would be lost.
    m_thickness.SetPos(value);
    m_bInitialised = TRUE;
    ReadAndApply();
}

// The trackbars tell only when they let the mouse go.
void CDlgCadreBmp::OnHScroll(UINT, UINT, CScrollBar*)
{
    if (!m_bInitialised)
        return;
    // One handler serves the three trackbars, and only the thickness has an edit field to keep in
    // step. m_frame still holds the old value here, which is how a move of that trackbar is
    // recognised.
    if (m_thickness.GetPos() != m_frame.m_nThickness) {
        m_bInitialised = FALSE; // the edit follows without applying twice
        m_thicknessEdit.SetValue(m_thickness.GetPos());
        m_bInitialised = TRUE;
    }
    ReadAndApply();
}

LRESULT CDlgCadreBmp::OnColorChanged(WPARAM, LPARAM)
{
    ReadAndApply();
    return 0;
}

void CDlgCadreBmp::OnBrowse()
{
    // The choice goes into a copy, so m_strImagePath stays as it was if the user gives up or the
    // file cannot be read.
    CString path = m_strImagePath;
    BOOL chosen = FALSE;
    // When m_choosePicture is set it replaces the file dialog. With neither it nor the view
    // services, chosen stays FALSE and nothing happens.
    if (m_choosePicture) {
        chosen = m_choosePicture(path);
    } else if (CViewServices* app = ViewServices()) {
        CString name;
        chosen = app->DoPictureFileDialog(path, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, this, CString(), FALSE);
    }
    if (!chosen)
        return;
    // Decoded under the kit's size caps; an unreadable file changes nothing.
    struct_LEAD_Bitmap loaded;
    if (L_LoadBitmap(path.ToQString(), &loaded) != SUCCESS) {
        L_FreeBitmap(&loaded);
        AfxMessageBox(IDS_IMPORT_UNKNOWN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strImagePath = path;
    // ReadAndApply reads the path back from this field through DDX_Text, so without this line the
    // old text would overwrite the new path.
    SetDlgItemText(IDC_IMAGE_PATH, path);
    // The old image is released only once the new one has loaded. The assignment then hands the
    // decoded bitmap to m_frame, which is why loaded is not freed on this path.
    L_FreeBitmap(&m_frame.m_bmpImage);
    m_frame.m_bmpImage = loaded;
    m_preview->SetDib(&m_frame.m_bmpImage);
    ReadAndApply();
}

void CDlgCadreBmp::OnRemove()
{
    if (m_pDoc && m_pPicture) {
        // The preview is taken back first, so the removal works on the picture's former frame and
        // a single Undo brings that frame back.
        if (m_bTaskApplied)
            m_pDoc->m_taskStack.UndoAndDiscardLast();
        // A null frame asks the task to remove the frame instead of drawing one.
        m_pDoc->m_taskStack.AddTask(new CEncadreBmpTask(m_pDoc, m_pPicture, nullptr));
        m_bTaskApplied = TRUE;
    }
    // Closes with IDOK because the removal is already on the undo stack and counts as an accepted
    // change.
    EndDialog(IDOK);
}
