/*
 * Shows a text for editing in a box sized to its lines. OnInitDialog first evens out the line
 * breaks in m_strValue, then lets the base class send it to the edit, so the order of the two
 * matters; DoDataExchange brings the text back on OK.
 */
#include "view/dialogs/CDlgEditTag.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QDialog>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const bool registeredEditTag = CDialogTemplate::Register(IDD_EDIT_TAG, [](CDialogTemplate& t) {
    using D = CDlgEditTag;
    t.SetCaption("Modifier la valeur");
    auto* frame = t.GroupBox(D::IDC_FRAME, "");
    auto* edit = t.MultiLineEdit(D::IDC_VALUE);
    t.SetSizeDU(edit, 200, 14);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(edit);
    auto* layout = new QVBoxLayout;
    layout->addWidget(frame);
    layout->addLayout(t.OkCancelRow());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    t.SetLayout(layout);
});

} // namespace

BOOL CDlgEditTag::OnInitDialog()
{
    // Every break becomes one CR LF pair, as the edit shows lines.
    m_strValue.Replace("\r\n", "\r");
    // "a\r\nb\rc" has become "a\rb\rc" by now and gives 2 breaks. Without that first step, a CR LF
    // pair would end up with a second LF.
    const int breaks = m_strValue.Replace("\r", "\r\n");
    CDialog::OnInitDialog();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(GetDlgItem(IDC_VALUE)->GetSafeHwnd()); edit && breaks > 0) {
        // Two breaks make the edit three times as high, and the window is then resized around it.
        edit->setFixedHeight(edit->height() * (breaks + 1));
        if (QWidget* window = GetSafeHwnd())
            window->adjustSize();
    }
    GotoDlgCtrl(GetDlgItem(IDC_VALUE));
    // The focus was set by hand just above, so the default focus must not replace it.
    return FALSE;
}

void CDlgEditTag::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_VALUE, m_strValue);
}
