#include "app/CZoomComboBox.h"

#include "app/CTavixApp.h"
#include "view/CTavixView.h"

#include <QLineEdit>
#include <QToolBar>
#include <cmath>

IMPLEMENT_DYNAMIC(CZoomComboBox, CComboBox)

BOOL CZoomComboBox::CreateOnBar(QToolBar* pBar)
{
    if (!pBar || m_hWnd)
        return FALSE;
    auto* combo = new CComboBoxWidget(pBar);
    combo->setEditable(true);
    combo->lineEdit()->setReadOnly(true);
    combo->setFocusPolicy(Qt::NoFocus);
    for (const char* text : {"50 %", "75 %", "100 %", "200 %", "400 %", "Page entière", "Largeur de page"})
        combo->addItem(QString::fromUtf8(text)); // the source is UTF-8, not the ANSI code page
    combo->setMinimumContentsLength(12);
    WndProps::SetControl(combo, int(kControlId), "ComboBox", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN);
    pBar->addWidget(combo);
    if (!Attach(combo)) {
        delete combo;
        return FALSE;
    }
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo,
                     [this](int item) { OnSelected(item); });
    return TRUE;
}

void CZoomComboBox::OnSelected(int item)
{
    if (CTavixView* view = GetActiveTavixView()) {
        view->SelectZoomItem(item);
        view->TakeFocus();
    }
}

void CZoomComboBox::ShowZoom(double factor, BOOL bFullPage)
{
    auto* combo = qobject_cast<QComboBox*>(m_hWnd);
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    if (bFullPage) {
        combo->setCurrentIndex(kFullPageItem);
        return;
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(QString("%1 %").arg(int(std::lround(factor * 100))));
}
