#pragma once
// CDlgZorder: "Gestion des objets" (dialog 680), the view's modeless
// object manager. It lists the objects of the view's page, front first, by
// kind name; Refresh rebuilds the list after a change.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CTavixView;
class QListWidget;

class CDlgZorder : public CDialog {
public:
    explicit CDlgZorder(CTavixView* pView) : CDialog(IDD_ZORDER, nullptr), m_pView(pView) {}

    // Creates the window as a child of the view's window, hidden.
    BOOL Create();
    void Refresh();
    // The rows shown, front first.
    int GetRowCount() const;
    CString GetRowText(int row) const;

protected:
    BOOL OnInitDialog() override;

    CTavixView* m_pView;
    QListWidget* m_pList = nullptr; // owned by the window
};
