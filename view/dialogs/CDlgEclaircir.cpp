/*
 * Mixes a fill colour with white by a slider. SetColor must run before the dialog opens, as
 * OnInitDialog paints both samples from the stored colours. Each slider move makes m_lightened
 * afresh from m_start, so moves and repeated applies do not add up. OnApply and GetColor both hand
 * out m_lightened, the colour last shown.
 */
#include "view/dialogs/CDlgEclaircir.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"

#include <QGridLayout>
#include <QSlider>
#include <algorithm>

namespace {

const bool registeredLighten = CDialogTemplate::Register(CDlgEclaircir::IDD, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Éclaircir la couleur de remplissage"));
    auto* grid = new QGridLayout;
    QSlider* slider = t.Slider(CDlgEclaircir::IDC_SLIDER);
    slider->setMinimumWidth(t.DialogUnits(120, 0).width());
    grid->addWidget(slider, 0, 0, 1, 3);
    grid->addWidget(t.Static(CDlgEclaircir::IDC_PERCENT, "100 %"), 0, 3);
    const struct {
        CString label; // owned: a converted text would not outlive the initialiser
        int id;
    } samples[] = {{"Avant :", CDlgEclaircir::IDC_BEFORE}, {Utf8("Après :"), CDlgEclaircir::IDC_AFTER}};
    // Each pass fills two columns of the second row: label and sample in columns 0 and 1 for
    // "before", 2 and 3 for "after".
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(t.Static(IDC_STATIC, samples[i].label), 1, 2 * i);
        CWndWidget* sample = t.Custom(samples[i].id, "WndColorSample", "", 0);
        sample->setFixedSize(t.DialogUnits(30, 16));
        grid->addWidget(sample, 1, 2 * i + 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(CDlgEclaircir::IDC_APPLY, "Appliquer"));
    buttons->addWidget(t.Button(IDOK, "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "&Annuler"));
    grid->addLayout(buttons, 2, 0, 1, 4);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgEclaircir, CDialog)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(CDlgEclaircir::IDC_APPLY, OnApply)
END_MESSAGE_MAP()

COLORREF CDlgEclaircir::Lighten(COLORREF start, int position)
{
    position = std::clamp(position, 0, 100);
    auto channel = [&](int shift) {
        // The distance from white is scaled and cut to an integer: a component of 55 at position
        // 50 gives 255 - int(200 * 50 / 100.0) = 155. At 100 the component comes back unchanged,
        // at 0 it is 255.
        const int c = int((start >> shift) & 0xFF);
        return COLORREF(255 - int((255 - c) * position / 100.0)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// The mask drops the top byte, which can hold flags rather than colour.
void CDlgEclaircir::SetColor(COLORREF color) { m_start = m_lightened = color & 0xFFFFFF; }

void CDlgEclaircir::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SLIDER, m_slider);
}

BOOL CDlgEclaircir::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_before.SubclassDlgItem(IDC_BEFORE, this);
    m_after.SubclassDlgItem(IDC_AFTER, this);
    m_before.SetSampleColor(m_start);
    m_after.SetSampleColor(m_lightened);
    m_slider.SetRange(0, 100);
    if (auto* slider = qobject_cast<QSlider*>(m_slider.m_hWnd)) {
        slider->setTickInterval(5);
        slider->setTickPosition(QSlider::TicksBelow);
    }
    // Position 100 means unchanged, which agrees with the "100 %" text of the template and with
    // the two equal colours left by SetColor.
    m_slider.SetPos(100);
    return TRUE;
}

void CDlgEclaircir::OnHScroll(UINT, UINT, CScrollBar*)
{
    // The position comes from the slider itself, so the kind of scroll event does not matter.
    const int position = m_slider.GetPos();
    m_lightened = Lighten(m_start, position);
    m_after.SetSampleColor(m_lightened);
    CString text;
    text.Format("%d %c", position, '%');
    SetDlgItemText(IDC_PERCENT, text);
}

void CDlgEclaircir::OnApply()
{
    // Without a callback the button does nothing.
    if (m_onApply)
        m_onApply(m_lightened);
}
