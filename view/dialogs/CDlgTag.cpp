#include "view/dialogs/CDlgTag.h"

#include "app/Utf8Text.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const bool registeredTag = CDialogTemplate::Register(IDD_TAG, [](CDialogTemplate& t) {
    t.SetCaption("Tags");
    auto* styles = t.ComboBox(CDlgTag::IDC_STYLE);
    for (int i = 0; i < CTag::kStyleCount; ++i) {
        STagStyle record;
        CTag::GetStyleDefaults(i, record);
        styles->addItem(QString("Tag %1 (%2)").arg(i + 1).arg(QString::fromLatin1(record.faceName)));
    }
    auto* row = new QHBoxLayout;
    row->addWidget(styles);
    row->addWidget(t.Button(CDlgTag::IDC_PREVIEW, Utf8("&Aperçu")));
    auto* layout = new QVBoxLayout;
    layout->addLayout(row);
    layout->addLayout(t.OkCancelRow());
    t.SetLayout(layout);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgTag, CDialog)
    ON_BN_CLICKED(IDC_PREVIEW, OnPreview)
END_MESSAGE_MAP()

CDlgTag::CDlgTag(ApplyFunction apply, CWnd* pParent) : CDialog(IDD_TAG, pParent), m_apply(std::move(apply)) {}

void CDlgTag::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_STYLE, m_nStyle);
}

BOOL CDlgTag::ApplyChoice()
{
    if (!UpdateData(TRUE) || m_nStyle < 0 || m_nStyle >= CTag::kStyleCount)
        return FALSE;
    if (m_bPreviewApplied && m_nAppliedStyle == m_nStyle)
        return TRUE;
    STagStyle record;
    CTag::GetStyleDefaults(m_nStyle, record);
    // The previous preview is taken back whether or not the new one goes in.
    const BOOL added = m_apply ? m_apply(m_nStyle, record, m_bPreviewApplied) : FALSE;
    m_bPreviewApplied = added;
    m_nAppliedStyle = added ? m_nStyle : -1;
    return added;
}

void CDlgTag::OnPreview() { ApplyChoice(); }

void CDlgTag::OnOK()
{
    if (!ApplyChoice())
        return; // nothing taken (the clones kept): the dialog stays for another choice or Cancel
    EndDialog(IDOK);
}
