/*
 * Lets the user choose a colourisation and shows it on a copy of the picture, leaving the picture
 * itself unchanged. Colours come from the colour buttons, the recent samples or the pipette;
 * styles and the threshold have their own handlers. Each choice is stored in the public members
 * and ends in UpdatePreview, which builds the effect with MakeEffect. The caller can use that same
 * method for the final effect, so it matches the preview. The document, when there is one,
 * supplies and receives the recent colours.
 */
#include "view/dialogs/CDlgColoriseDIB.h"

#include "platform/afx/Utf8Text.h"
#include "view/dialogs/color/CDlgColor.h"
#include "widgets/ControlMessages.h"
#include "document/CTavixDoc.h"
#include "pictures/CTvxBmp.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CWndWidget.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "resources/CursorIds.h"
#include "widgets/CDIBStatic.h"
#include "view/dialogs/PictureDialogImages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

namespace {

using DColorise = CDlgColoriseDIB;

// Registers the layout during static initialisation, before a dialog can ask for it. The custom
// controls made here get their behaviour in OnInitDialog, where members are attached to them by
// id.
const bool registeredColorize = CDialogTemplate::Register(DColorise::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Coloriser...");
    auto* grid = new QGridLayout;
    QLabel* preview = t.Static(DColorise::IDC_PREVIEW, "");
    preview->setFixedSize(t.DialogUnits(110, 90));
    grid->addWidget(preview, 0, 0, 4, 1);

    auto* colour = new QHBoxLayout;
    CWndWidget* button = t.Custom(DColorise::IDC_COLOR, "ButtonColor2", "");
    button->setFixedSize(t.DialogUnits(30, 14));
    colour->addWidget(button);
    QCheckBox* pipette = t.CheckBox(DColorise::IDC_PIPETTE, "&Pipette", BS_AUTOCHECKBOX | WS_TABSTOP);
    colour->addWidget(pipette);
    colour->addWidget(t.Static(DColorise::IDC_RGB, "0,0,0"));
    grid->addLayout(colour, 0, 1);

    auto* recent = new QHBoxLayout;
    for (int id = DColorise::IDC_RECENT_FIRST; id <= DColorise::IDC_RECENT_LAST; ++id) {
        CWndWidget* sample = t.Custom(id, "WndColorSample", "", 0);
        sample->setFixedSize(t.DialogUnits(14, 12));
        recent->addWidget(sample);
    }
    recent->addStretch();
    grid->addLayout(recent, 1, 1);

    auto* styles = new QVBoxLayout;
    // The position gives the style value, not the number in the label: "Style 4 (bicolore)" is
    // index 2 and "Style 3" is index 3. Sorting the labels would change which effect each radio
    // selects.
    const char* names[] = {"Style 1", "Style 2", "Style 4 (bicolore)", "Style 3"};
    // WS_GROUP on the first radio alone makes the four one exclusive group. The ids must stay
    // consecutive, since OnStyle subtracts the first one: 2462 gives style 2.
    for (int i = 0; i < 4; ++i)
        styles->addWidget(t.RadioButton(DColorise::IDC_STYLE_FIRST + i, names[i], BS_AUTORADIOBUTTON | (i ? 0 : WS_GROUP)));
    grid->addLayout(styles, 2, 1);

    auto* second = new QHBoxLayout;
    CWndWidget* button2 = t.Custom(DColorise::IDC_COLOR2, "ButtonColor2", "Couleur", WS_TABSTOP | WS_GROUP);
    button2->setFixedSize(t.DialogUnits(30, 14));
    second->addWidget(button2);
    second->addWidget(t.Slider(DColorise::IDC_THRESHOLD));
    grid->addLayout(second, 3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "&Fermer"));
    grid->addLayout(buttons, 4, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgColoriseDIB, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgColoriseDIB::IDC_STYLE_FIRST, CDlgColoriseDIB::IDC_STYLE_LAST, OnStyle)
    ON_CONTROL_RANGE(STN_CLICKED, CDlgColoriseDIB::IDC_RECENT_FIRST, CDlgColoriseDIB::IDC_RECENT_LAST, OnRecent)
    ON_BN_CLICKED(CDlgColoriseDIB::IDC_PIPETTE, OnPipette)
    ON_WM_HSCROLL()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_CONTROLCHANGED, OnColorChanged)
END_MESSAGE_MAP()

CDlgColoriseDIB::CDlgColoriseDIB(CTavixDoc* pDoc, CTvxBmp* pPicture, CWnd* pParent)
    : CDialog(IDD, pParent), m_pDoc(pDoc), m_pPicture(pPicture)
{
}

// Defined here because the header only forward-declares CDIBStatic, and unique_ptr needs the
// complete type to delete it.
CDlgColoriseDIB::~CDlgColoriseDIB() = default;

// Reads the members, not the controls, so the handlers must store a choice before calling
// UpdatePreview. It also works once the dialog has closed.
SEffet CDlgColoriseDIB::MakeEffect() const
{
    ColorizeChoice choice;
    choice.colour = m_color;
    choice.style = m_nStyle;
    choice.secondColour = m_color2;
    choice.slider = m_nThreshold;
    return ColorizeEffectOf(choice);
}

const struct_LEAD_Bitmap* CDlgColoriseDIB::GetPreview() const
{
    // The bitmap belongs to the preview control, so the caller must not free it or keep the
    // pointer beyond the dialog. The result is null before OnInitDialog or when no picture is
    // shown.
    return m_preview && m_preview->IsValidDib() ? &m_preview->GetDib() : nullptr;
}

BOOL CDlgColoriseDIB::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_button.SubclassDlgItem(IDC_COLOR, this);
    m_button2.SubclassDlgItem(IDC_COLOR2, this);
    m_button.m_color = m_color;
    m_button2.m_color = m_color2;
    for (int i = 0; i < 4; ++i)
        m_recent[i].SubclassDlgItem(IDC_RECENT_FIRST + i, this);
    picture_dialogs::SetButtonBitmap(this, IDC_PIPETTE, picture_dialogs::kPipetteBitmap);
    m_threshold.SubclassDlgItem(IDC_THRESHOLD, this);
    // The range is set before the position, so that the threshold is not limited by the slider's
    // earlier range.
    m_threshold.SetRange(1, 255);
    if (auto* slider = qobject_cast<QSlider*>(m_threshold.m_hWnd)) {
        slider->setTickInterval(5);
        slider->setTickPosition(QSlider::TicksBelow);
    }
    m_threshold.SetPos(m_nThreshold);
    CheckRadioButton(IDC_STYLE_FIRST, IDC_STYLE_LAST, IDC_STYLE_FIRST + m_nStyle);
    // The second colour and the threshold matter to the two-colour style alone, so they are hidden
    // for the others. OnStyle repeats this on each change.
    const int show = m_nStyle == kTwoTone ? SW_SHOW : SW_HIDE;
    m_button2.ShowWindow(show);
    m_threshold.ShowWindow(show);
    // UpdatePreview returns at once while this pointer is null, so it can't draw before the
    // control is attached.
    m_preview = std::make_unique<CDIBStatic>();
    m_preview->SubclassDlgItem(IDC_PREVIEW, this);
    ShowRecentColors();
    UpdatePreview();
    return TRUE;
}

void CDlgColoriseDIB::ShowRecentColors()
{
    COLORREF colors[CTavixDoc::kRecentColors] = {};
    if (m_pDoc)
        m_pDoc->GetRecentColors(colors);
    // The first zero ends the list, and the samples from there on are hidden. With {a, b, 0, c}
    // the first two show and c does not. Without a document all entries are zero and no sample
    // shows.
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        ended = ended || colors[i] == 0;
        if (!ended)
            m_recent[i].SetSampleColor(colors[i]);
        m_recent[i].ShowWindow(ended ? SW_HIDE : SW_SHOW);
    }
}

void CDlgColoriseDIB::UpdatePreview()
{
    if (!m_preview || !m_pPicture)
        return;
    // Effects are changed on a clone, which unique_ptr deletes at the end, so cancelling has
    // nothing to undo. If the clone is not a CTvxBmp, the preview is emptied.
    std::unique_ptr<CDraw> clone(m_pPicture->Clone());
    auto* copy = dynamic_cast<CTvxBmp*>(clone.get());
    if (copy) {
        // A picture carries one colourisation: the new one takes the old one's place.
        std::vector<SEffet> effects;
        copy->m_dib.GetEffects(effects);
        for (size_t i = 0; i < effects.size(); ++i)
            if (effects[i].m_nType == SEffet::kColorize) {
                copy->m_dib.RemoveEffect(int(i));
                // Removing an entry shifts the indices after it, so effects no longer matches the
                // copy's list and the loop must stop here.
                break;
            }
        // While m_bChanged is FALSE, the preview shows the picture without any colourisation.
        // Choosing a colour sets it; a new style or threshold does not.
        if (m_bChanged)
            copy->m_dib.AddEffect(MakeEffect(), FALSE);
        copy->m_dib.ApplyEffects();
        struct_LEAD_Bitmap shown;
        copy->m_dib.GetBitmap(&shown, CDIB::kDisplay);
        m_preview->SetDib(&shown);
    } else {
        m_preview->RemoveDib();
    }
    CString text;
    // The high byte is left out: 0x020000FF reads "255,0,0".
    text.Format("%d,%d,%d", int(GetRValue(m_color)), int(GetGValue(m_color)), int(GetBValue(m_color)));
    SetDlgItemText(IDC_RGB, text);
}

// Common path for the first colour, whether it comes from its button or the pipette. The colour is
// added to the document before the samples are redrawn, so that they can include it.
void CDlgColoriseDIB::TakeColor(COLORREF color)
{
    m_color = color;
    m_button.m_color = color;
    m_button.Invalidate(TRUE);
    if (m_pDoc)
        m_pDoc->AddRecentColor(color);
    ShowRecentColors();
    m_bChanged = TRUE;
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    UpdatePreview();
}

LRESULT CDlgColoriseDIB::OnColorChanged(WPARAM wParam, LPARAM)
{
    // wParam holds the id of the button that changed. The second colour is stored here without
    // touching m_color; other ids are ignored.
    if (int(wParam) == IDC_COLOR2) {
        m_color2 = m_button2.m_color;
        m_bChanged = TRUE;
        if (m_pDoc)
            m_pDoc->AddRecentColor(m_color2);
        ShowRecentColors();
        GetDlgItem(IDOK)->EnableWindow(TRUE);
        UpdatePreview();
    } else if (int(wParam) == IDC_COLOR) {
        TakeColor(m_button.m_color);
    }
    return 0;
}

void CDlgColoriseDIB::OnRecent(UINT id)
{
    COLORREF colors[CTavixDoc::kRecentColors] = {};
    if (m_pDoc)
        m_pDoc->GetRecentColors(colors);
    // The message map limits id to the four samples, so the index is 0 to 3. The colour is not
    // added to the recent ones again, and the samples stay as they are under the mouse.
    m_color = colors[id - IDC_RECENT_FIRST];
    m_button.m_color = m_color;
    m_button.Invalidate(TRUE);
    m_bChanged = TRUE;
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    UpdatePreview();
}

void CDlgColoriseDIB::OnStyle(UINT id)
{
    m_nStyle = int(id) - IDC_STYLE_FIRST;
    const int show = m_nStyle == kTwoTone ? SW_SHOW : SW_HIDE;
    m_button2.ShowWindow(show);
    m_threshold.ShowWindow(show);
    UpdatePreview();
}

void CDlgColoriseDIB::OnHScroll(UINT, UINT, CScrollBar*)
{
    // The position is read from the slider itself, so the scroll code and position arguments are
    // not needed.
    m_nThreshold = m_threshold.GetPos();
    UpdatePreview();
}

void CDlgColoriseDIB::OnPipette()
{
    m_bPipette = IsDlgButtonChecked(IDC_PIPETTE);
    if (m_bPipette) {
        // Capture sends mouse moves and the button release here even outside the dialog, so a
        // colour can be picked anywhere on the screen.
        SetCapture();
        SetCursor(LoadProgramCursor(kCursorPipette));
    } else {
        PipetteOff();
    }
}

void CDlgColoriseDIB::PipetteOff()
{
    m_bPipette = FALSE;
    CheckDlgButton(IDC_PIPETTE, BST_UNCHECKED);
    ReleaseCapture();
    SetCursor(nullptr);
    // While hovering, the button shows the pixel under the cursor. This puts back the chosen
    // colour, so unticking the pipette changes nothing.
    m_button.m_color = m_color;
    m_button.Invalidate(TRUE);
}

void CDlgColoriseDIB::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bPipette) {
        // Only the button follows the mouse; m_color and the preview wait for the release. The
        // added high byte keeps a black pixel from being 0, which ShowRecentColors takes as the
        // end of the list.
        m_button.m_color = ScreenPixelUnderCursor() | 0x02000000;
        m_button.Invalidate(TRUE);
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgColoriseDIB::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonUp(nFlags, point);
    if (!m_bPipette)
        return;
    // The pixel is read before PipetteOff ends the capture. TakeColor comes last, because
    // PipetteOff resets the button to the old m_color.
    const COLORREF picked = ScreenPixelUnderCursor() | 0x02000000;
    PipetteOff();
    TakeColor(picked);
}
