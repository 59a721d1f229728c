#include "view/dialogs/CDlgBackgroundRotation.h"

#include "app/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

namespace {

const bool registeredBackgroundRotation = CDialogTemplate::Register(IDD_BACKGROUND_ROTATION, [](CDialogTemplate& t) {
    t.SetCaption("Rotation de la page");
    auto* column = new QVBoxLayout;
    column->addWidget(t.RadioButton(CDlgBackgroundRotation::IDC_ANGLE_0, Utf8("&0°"),
                                    BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    column->addWidget(t.RadioButton(CDlgBackgroundRotation::IDC_ANGLE_90, Utf8("&90°")));
    column->addWidget(t.RadioButton(CDlgBackgroundRotation::IDC_ANGLE_180, Utf8("&180°")));
    column->addWidget(t.RadioButton(CDlgBackgroundRotation::IDC_ANGLE_270, Utf8("&270°")));
    auto* row = t.OkCancelRow(WS_GROUP);
    column->addLayout(row);
    t.SetLayout(column);
});

} // namespace

void CDlgBackgroundRotation::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ANGLE_0, m_nRotation);
}
