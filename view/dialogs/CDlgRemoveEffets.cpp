/*
 * Lists the effects of the single selected picture and turns the user's picks into list positions.
 * Initialization adds one row per effect in the order GetEffects returns them, so a row number
 * doubles as an index into that vector. Selection changes and the remove-all button each rebuild
 * m_chosen from scratch.
 */
#include "view/dialogs/CDlgRemoveEffets.h"

#include "view/CViewServices.h"
#include "pictures/CTvxBmp.h"
#include "pictures/SEffet.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "view/CTavixView.h"

namespace {

const bool registeredRemoveEffects = CDialogTemplate::Register(IDD_REMOVE_EFFECTS, [](CDialogTemplate& t) {
    t.SetCaption("Enlever");
    auto* row = new QHBoxLayout;
    auto* frame = t.GroupBox(IDC_STATIC, "Effets");
    auto* inner = new QVBoxLayout(frame);
    // LBS_SORT is left out on purpose of order: sorted rows would no longer match effect
    // positions.
    QListWidget* list = t.ListBox(CDlgRemoveEffets::IDC_LIST, LBS_NOTIFY | LBS_MULTIPLESEL | WS_VSCROLL | WS_BORDER |
                                                                 WS_TABSTOP);
    t.SetSizeDU(list, 120, 80);
    inner->addWidget(list);
    row->addWidget(frame);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(t.Button(IDCANCEL, "Fermer"));
    buttons->addWidget(t.Button(IDOK, "Supprimer", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED));
    buttons->addWidget(t.Button(CDlgRemoveEffets::IDC_REMOVE_ALL, "Supprimer tout"));
    buttons->addStretch();
    row->addLayout(buttons);
    t.SetLayout(row);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgRemoveEffets, CDialog)
    ON_CONTROL(LBN_SELCHANGE, CDlgRemoveEffets::IDC_LIST, OnSelchangeList)
    ON_BN_CLICKED(CDlgRemoveEffets::IDC_REMOVE_ALL, OnRemoveAll)
END_MESSAGE_MAP()

CDlgRemoveEffets::CDlgRemoveEffets(CWnd* pParent) : CDialog(IDD_REMOVE_EFFECTS, pParent) {}

void CDlgRemoveEffets::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_LIST, m_list); }

BOOL CDlgRemoveEffets::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_list; the AddString calls below need
    // that.
    CDialog::OnInitDialog();
    CViewServices* app = ViewServices();
    CTavixView* view = app ? app->GetActiveTavixView() : nullptr;
    // Without a view, a single selection or a picture in it this is null, and the list stays empty
    // with "Supprimer" disabled.
    auto* picture = dynamic_cast<CTvxBmp*>(view ? view->GetSingleSelection() : nullptr);
    if (picture) {
        std::vector<SEffet> effects;
        picture->m_dib.GetEffects(effects);
        for (const SEffet& effect : effects) {
            CString name;
            effect.GetName(name);
            m_list.AddString(name);
        }
    }
    return TRUE;
}

void CDlgRemoveEffets::OnSelchangeList()
{
    // Rebuilt in row order, so clicking row 2 and then row 0 still gives {0, 2}.
    m_chosen.clear();
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (m_list.GetSel(i) > 0)
            m_chosen.push_back(i);
    GetDlgItem(IDOK)->EnableWindow(!m_chosen.empty());
}

void CDlgRemoveEffets::OnRemoveAll()
{
    if (m_list.GetCount() > 0)
        m_list.SetSel(-1, TRUE);
    // SetSel from code sends no LBN_SELCHANGE, so m_chosen is filled here.
    m_chosen.clear();
    for (int i = 0; i < m_list.GetCount(); ++i)
        m_chosen.push_back(i);
    EndDialog(IDOK);
}
