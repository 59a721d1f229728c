#include "platform/win/CDialog.h"

#include "platform/afx/CException.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CEdit.h"
#include "platform/win/DialogPlace.h"
#include "platform/win/CWinApp.h"
#include "platform/win/QuitOnSignal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(ID_HELP, OnHelpButton)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

namespace {

QWidget* OwnerWidget(CWnd* pParentWnd)
{
    CWnd* owner = pParentWnd ? pParentWnd : AfxGetMainWnd();
    return owner && owner->m_hWnd ? owner->m_hWnd->window() : nullptr;
}

// The window's controls that take the focus with Tab, in template order.
std::vector<QWidget*> TabStops(QWidget* window)
{
    std::vector<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->property("pavo.class").isNull() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            !w->isHidden() && CWnd::FromHandle(w)->GetParent() == CWnd::FromHandle(window))
            stops.push_back(w);
    std::sort(stops.begin(), stops.end(),
              [](QWidget* a, QWidget* b) { return WndProps::Order(a) < WndProps::Order(b); });
    return stops;
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

BOOL CDialog::BuildDialog(QWidget* window) { return CDialogTemplate::Build(m_nIDTemplate, window); }

BOOL CDialog::CreateFromTemplate(QWidget* window)
{
    if (!BuildDialog(window))
        return FALSE;
    WndProps::MarkWindow(window);
    if (window->property("pavo.class").isNull())
        WndProps::SetControl(window, 0, "#32770", WndProps::Style(window));
    if (!SubclassWindow(window))
        return FALSE;
    m_bOwnsWindow = true;
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    if (QuitRequested()) // as the signal's dismissal would answer
        return IDCANCEL;
    // Without a parent, the window that had the keyboard gets it back (from
    // a menu, the control its window last gave the keyboard to).
    QPointer<QWidget> hadFocus = QApplication::focusWidget();
    if (!hadFocus || hadFocus->isWindow())
        hadFocus = QApplication::activeWindow() ? QApplication::activeWindow()->focusWidget() : nullptr;
    auto* dialog = new CDialogWidget(OwnerWidget(m_pParentWnd));
    if (!CreateFromTemplate(dialog)) {
        delete dialog;
        return -1;
    }
    // The parent is looked at again after the loop only through this: it
    // may have been closed meanwhile.
    const bool hadParent = m_pParentWnd != nullptr;
    const QPointer<QWidget> parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    m_bModal = TRUE;
    m_nModalResult = -1;
    bool ended = false;
    if (SendMessage(WM_INITDIALOG))
        GotoDlgCtrl(nullptr);
    ended = m_nModalResult != -1;
    if (!ended && m_hWnd) {
        m_bRunning = true;
        dialog->exec();
        m_bRunning = false;
    }
    const int result = m_nModalResult;
    DestroyWindow();
    m_bModal = FALSE;
    // The window the dialog was opened for (a view) takes the keyboard back,
    // so that its shortcuts work at once, and before DoModal returns, as the
    // focus comes back on Windows: what the caller does next is not undone
    // by a focus event arriving later (the window manager's activation is
    // asynchronous).
    if (hadParent)
        GiveKeyboardBack(parent);
    else if (hadFocus)
        GiveKeyboardBack(hadFocus);
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    if (nIDTemplate)
        m_nIDTemplate = nIDTemplate;
    if (!m_nIDHelp)
        m_nIDHelp = m_nIDTemplate;
    m_pParentWnd = pParentWnd;
    auto* dialog = new CDialogWidget(OwnerWidget(pParentWnd));
    if (!CreateFromTemplate(dialog)) {
        delete dialog;
        return FALSE;
    }
    m_bModal = FALSE;
    // A child dialog (a page of another dialog) lives inside its parent.
    if ((WndProps::Style(m_hWnd) & WS_CHILD) && pParentWnd && pParentWnd->m_hWnd)
        m_hWnd->setParent(pParentWnd->m_hWnd, Qt::Widget);
    if (SendMessage(WM_INITDIALOG))
        GotoDlgCtrl(nullptr);
    if (m_hWnd && (WndProps::Style(m_hWnd) & WS_VISIBLE))
        m_hWnd->show();
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    auto* dialog = qobject_cast<QDialog*>(m_hWnd);
    if (!dialog)
        return;
    if (m_bModal && m_bRunning)
        dialog->QDialog::done(nResult);
    else if (!m_bModal)
        dialog->hide();
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    if (!m_hWnd)
        return FALSE;
    CDataExchange dx(this, bSaveAndValidate);
    // Writing the controls must not run the dialog's change handlers.
    struct Lockout {
        CWnd* wnd;
        explicit Lockout(CWnd* w) : wnd(w) { ++wnd->m_nNotifyLockout; }
        ~Lockout() { --wnd->m_nNotifyLockout; }
    } lockout(this);
    try {
        DoDataExchange(&dx);
    } catch (CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (!m_hWnd)
        return;
    if (!pWndCtrl) {
        const std::vector<QWidget*> stops = TabStops(m_hWnd);
        if (stops.empty())
            return;
        pWndCtrl = FromHandle(stops.front());
    }
    pWndCtrl->SetFocus();
    if (auto* edit = dynamic_cast<CEdit*>(pWndCtrl))
        edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl() const
{
    const std::vector<QWidget*> stops = m_hWnd ? TabStops(m_hWnd) : std::vector<QWidget*>();
    if (stops.empty())
        return;
    auto it = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    QWidget* next = (it == stops.end() || std::next(it) == stops.end()) ? stops.front() : *std::next(it);
    next->setFocus(Qt::TabFocusReason);
}

void CDialog::PrevDlgCtrl() const
{
    const std::vector<QWidget*> stops = m_hWnd ? TabStops(m_hWnd) : std::vector<QWidget*>();
    if (stops.empty())
        return;
    auto it = std::find(stops.begin(), stops.end(), QApplication::focusWidget());
    QWidget* prev = (it == stops.end() || it == stops.begin()) ? stops.back() : *std::prev(it);
    prev->setFocus(Qt::BacktabFocusReason);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam)
{
    if (lParam == 0 && m_nIDHelp != 0)
        lParam = LPARAM(HID_BASE_RESOURCE + m_nIDHelp);
    if (lParam == 0)
        return FALSE;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(DWORD_PTR(lParam), HELP_CONTEXT);
    return TRUE;
}

// The "Aide" button shows the dialog's own topic, whichever control has the
// focus (the button itself, once clicked).
void CDialog::OnHelpButton() { CDialog::OnCommandHelp(0, 0); }

LRESULT CDialog::OnHelpHitTest(WPARAM, LPARAM)
{
    return m_nIDHelp ? LRESULT(HID_BASE_RESOURCE + m_nIDHelp) : 0;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// --- The dialog widget ------------------------------------------------------

namespace {

// Escape and Return send their command unless the button of that id is
// there and disabled.
void SendStandardCommand(QWidget* dialog, int id)
{
    CWnd* wnd = CWnd::FromHandlePermanent(dialog);
    if (!wnd)
        return;
    CWnd* button = wnd->GetDlgItem(id);
    if (button && !button->IsWindowEnabled())
        return;
    wnd->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), button ? LPARAM(button->m_hWnd) : 0);
}

// The dialog a button belongs to: the nearest one above it, a page or a window.
const QWidget* OwningDialog(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QDialog*>(p))
            return p;
    return nullptr;
}

} // namespace

CDialogWidget::CDialogWidget(QWidget* parent) : QDialog(parent)
{
    CentreOverOwnerWhenShown(this);
}

void CDialogWidget::accept()
{
    if (CWnd::FromHandlePermanent(this))
        SendStandardCommand(this, IDOK);
    else
        QDialog::accept();
}

void CDialogWidget::reject()
{
    if (CWnd::FromHandlePermanent(this))
        SendStandardCommand(this, IDCANCEL);
    else
        QDialog::reject();
}

void CDialogWidget::closeEvent(QCloseEvent* event)
{
    CWnd* wnd = CWnd::FromHandlePermanent(this);
    if (!wnd) {
        QDialog::closeEvent(event);
        return;
    }
    // The dialog closes its own way (Cancel); once that hid or destroyed it,
    // the close counts as done: the application's quit, which asks every
    // window to close, is not refused by a modeless dialog it just hid.
    event->ignore();
    const QPointer<QWidget> self(this);
    wnd->SendMessage(WM_CLOSE);
    if (!self || !self->isVisible())
        event->accept();
}

void CDialogWidget::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->key() == Qt::Key_Enter && event->modifiers() == Qt::KeypadModifier);
    // A page inside another dialog has no Ok or Cancel of its own: Enter and
    // Escape are its window's, which would otherwise see a page end itself.
    if (!isWindow() && plain && (enter || event->key() == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    if (enter && plain && CWnd::FromHandlePermanent(this)) {
        // The focused push button that may take Enter (autoDefault, as every
        // button unless its dialog says otherwise) presses itself; otherwise
        // this dialog's own default button, not one a page's button focus
        // marked (Qt keeps that mark on the page, never clearing it).
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused && focused->isEnabled() && focused->autoDefault()) {
            focused->click();
            return;
        }
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && OwningDialog(b) == this) {
                if (b->isEnabled())
                    b->click();
                return;
            }
        SendStandardCommand(this, IDOK);
        return;
    }
    QDialog::keyPressEvent(event);
}
