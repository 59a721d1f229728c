#pragma once
// Dialogs over QDialog, built from their template id (CDialogTemplate).
// DoModal runs one modally and answers the id that ended it (IDOK,
// IDCANCEL, ...; -1 when the template does not exist); Create makes a
// modeless one. Buttons send WM_COMMAND with their ids; Return clicks the
// default button (or sends IDOK), Escape and closing the window send
// IDCANCEL, F1 sends WM_COMMANDHELP, whose default asks the application for
// the help topic of the template (HID_BASE_RESOURCE + id).
#include "platform/win/AfxMessageBox.h" // IDOK, IDCANCEL
#include "platform/win/CDataExchange.h"
#include "platform/win/CWnd.h"

#include <QDialog>

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Ends a modal dialog with nResult; hides a modeless one.
    void EndDialog(int nResult);

    // Moves data between the controls and the members (DoDataExchange);
    // FALSE when a control's text was refused (the user was told).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;

    UINT GetTemplateId() const { return m_nIDTemplate; }
    BOOL IsModal() const { return m_bModal; }

    UINT m_nIDHelp = 0;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Builds the dialog's controls into its empty window: the template's
    // by default.
    virtual BOOL BuildDialog(QWidget* window);
    // Builds and attaches the window.
    BOOL CreateFromTemplate(QWidget* window);

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHelpButton();

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    BOOL m_bModal = FALSE;
    int m_nModalResult = -1;
    bool m_bRunning = false;

    DECLARE_MESSAGE_MAP()
};

// The widget of a dialog: Escape, Return without default button and the
// window's close button become the framework's commands.
class CDialogWidget : public QDialog {
    Q_OBJECT
public:
    explicit CDialogWidget(QWidget* parent);
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
