/*
 * Asks which parts of an audio CD's record to write and packs the answer into the bit mask
 * m_nChoices. OnInitDialog sets the check boxes up and OnOK reads them back, both by counting up
 * from IDC_ALBUM_TITLE, so the box ids must stay consecutive and in bit order.
 */
#include "view/dialogs/tables/CDlgFreeDB.h"

#include "platform/win/CButton.h"
#include "platform/win/CDialogTemplate.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

const bool registeredFreeDb = CDialogTemplate::Register(IDD_FREEDB, [](CDialogTemplate& t) {
    using D = CDlgFreeDB;
    t.SetCaption("Insérer une liste à partir d'un CD audio");
    auto* column = new QVBoxLayout;
    QGroupBox* group = t.GroupBox(-1, "Quelles informations désirez vous faire apparaître ?");
    auto* boxes = new QVBoxLayout(group);
    boxes->addWidget(t.CheckBox(D::IDC_ALBUM_TITLE, "Titre de l'album", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP));
    boxes->addWidget(t.CheckBox(D::IDC_ARTIST, "Artiste"));
    boxes->addWidget(t.CheckBox(D::IDC_TRACK_NUMBERS, "Numéro des pistes"));
    boxes->addWidget(t.CheckBox(D::IDC_TRACK_TITLES, "Titre des pistes"));
    boxes->addWidget(t.CheckBox(D::IDC_TRACK_EXTENDED, "2e information pistes"));
    boxes->addWidget(t.CheckBox(D::IDC_DURATIONS, "Durées"));
    column->addWidget(group);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

BOOL CDlgFreeDB::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kChoiceCount; ++i)
        CheckDlgButton(IDC_ALBUM_TITLE + i, BST_CHECKED);
    // Runs after the loop, which has just checked this box along with the others.
    if (!m_bHasExtendedData) {
        CheckDlgButton(IDC_TRACK_EXTENDED, BST_UNCHECKED);
        if (CWnd* box = GetDlgItem(IDC_TRACK_EXTENDED))
            box->EnableWindow(FALSE);
    }
    return TRUE;
}

void CDlgFreeDB::OnOK()
{
    // The mask is built from zero here, so Cancel leaves the earlier value. With just the extended
    // box unchecked, bit 4 is missing and the result is 63 - 16 = 47.
    m_nChoices = 0;
    for (int i = 0; i < kChoiceCount; ++i)
        m_nChoices |= (IsDlgButtonChecked(IDC_ALBUM_TITLE + i) == BST_CHECKED ? 1 : 0) << i;
    CDialog::OnOK();
}
