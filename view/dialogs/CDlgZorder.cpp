#include "view/dialogs/CDlgZorder.h"

#include "app/Utf8Text.h"
#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "view/CTavixView.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

const bool registeredZorder = CDialogTemplate::Register(IDD_ZORDER, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Gestion des objets"));
    auto* list = new QListWidget(t.Window());
    list->setObjectName(QStringLiteral("objects"));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    auto* column = new QVBoxLayout;
    column->addWidget(list);
    t.SetLayout(column);
});

} // namespace

BOOL CDlgZorder::Create()
{
    return CDialog::Create(IDD_ZORDER, m_pView);
}

BOOL CDlgZorder::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pList = m_hWnd->findChild<QListWidget*>(QStringLiteral("objects"));
    return TRUE;
}

void CDlgZorder::Refresh()
{
    if (!m_pList)
        return;
    m_pList->clear();
    CPage* page = m_pView->GetCurrentPage();
    if (!page)
        return;
    // The head of the child list is the front-most object.
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
        CDraw* object = page->GetNextChild(&pos);
        CString name;
        object->GetTypeName(name);
        m_pList->addItem(name.ToQString());
    }
}

int CDlgZorder::GetRowCount() const
{
    return m_pList ? m_pList->count() : 0;
}

CString CDlgZorder::GetRowText(int row) const
{
    if (!m_pList || row < 0 || row >= m_pList->count())
        return CString();
    return CString::FromQString(m_pList->item(row)->text());
}
