/*
 * Answers a message box request from the active script, as a line on standard error, or with a
 * modal QMessageBox. Both AfxMessageBox overloads end in the same path, which looks for a script
 * first and calls ShowBox only when there is none. The button set and the default button are
 * worked out from the type bits by two public functions that the real box and the script share, so
 * both agree on the default answer.
 */
#include "platform/win/AfxMessageBox.h"
#include "platform/win/DialogPlace.h"
#include "platform/win/MessagesToStandardError.h"

#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/QuitOnSignal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Top of a chain of scripts linked through m_previous; the pointer does not own them.
CMessageBoxScript* g_script = nullptr;
bool g_toStandardError = false;
int g_writtenToStandardError = 0;

QString ButtonLabel(int id)
{
    UINT label = AFX_IDS_MB_OK;
    switch (id) {
    case IDCANCEL: label = AFX_IDS_MB_CANCEL; break;
    case IDABORT: label = AFX_IDS_MB_ABORT; break;
    case IDRETRY: label = AFX_IDS_MB_RETRY; break;
    case IDIGNORE: label = AFX_IDS_MB_IGNORE; break;
    case IDYES: label = AFX_IDS_MB_YES; break;
    case IDNO: label = AFX_IDS_MB_NO; break;
    default: break;
    }
    CString text;
    text.LoadString(label);
    return text.ToQString();
}

// The role only steers where the platform's style places a button. The answer comes from the id
// paired with the button in ShowBox.
QMessageBox::ButtonRole ButtonRole(int id)
{
    switch (id) {
    case IDOK:
    case IDYES:
    case IDRETRY: return QMessageBox::AcceptRole;
    case IDNO: return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon BoxIcon(UINT nType)
{
    // A box given no icon gets the framework's usual one for its buttons.
    if ((nType & MB_ICONMASK) == 0) {
        // MB_YESNO alone (0x0004) becomes 0x0024 here and shows a question mark; the retry and
        // abort sets match neither test and stay without an icon.
        const UINT buttons = nType & MB_TYPEMASK;
        if (buttons == MB_OK || buttons == MB_OKCANCEL)
            nType |= MB_ICONEXCLAMATION;
        else if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
            nType |= MB_ICONQUESTION;
    }
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString Caption()
{
    const CWinApp* app = AfxGetApp();
    if (app && !app->m_pszAppName.IsEmpty())
        return app->m_pszAppName.ToQString();
    return QCoreApplication::applicationName();
}

int ShowBox(const CString& text, UINT nType)
{
    const std::vector<int> ids = AfxMessageBoxButtons(nType);
    const int defaultId = AfxMessageBoxDefault(nType);
    const bool hasCancel = std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end();
    // MB_YESNO | MB_DEFBUTTON2 has no Cancel, so closing that box answers IDNO.
    const int closeId = hasCancel ? IDCANCEL : defaultId;
    // Widgets need a QApplication, so without one the text is printed and the box answers as if it
    // had been closed.
    if (g_toStandardError || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ++g_writtenToStandardError;
        std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
        std::fflush(stderr);
        return closeId;
    }
    if (QuitRequested()) // the program is ending: nobody is left to answer
        return closeId;
    // On the heap: the parent window deletes its children if it goes while
    // the box waits.
    const QPointer<QMessageBox> box = new QMessageBox(BoxIcon(nType), Caption(), text.ToQString(),
                                                      QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int id : ids) {
        QPushButton* button = box->addButton(ButtonLabel(id), ButtonRole(id));
        buttons.emplace_back(button, id);
        if (id == defaultId)
            box->setDefaultButton(button);
        if (id == closeId)
            box->setEscapeButton(button);
    }
    CentreOverOwnerWhenShown(box);
    // Held weakly because the focused widget may be destroyed while the box waits.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    box->exec();
    GiveKeyboardBack(focus);
    // The box went with its parent during exec, and its buttons with it, so nothing stored about
    // them may be used.
    if (!box)
        return closeId;
    // Must be read before the box is deleted; afterwards the button pointers are only compared.
    const QAbstractButton* clicked = box->clickedButton();
    delete box.data();
    for (const auto& [button, id] : buttons)
        if (clicked == button)
            return id;
    return closeId;
}

} // namespace

void AfxSetMessagesToStandardError(bool on) { g_toStandardError = on; }

int AfxMessagesWrittenToStandardError() { return g_writtenToStandardError; }

std::vector<int> AfxMessageBoxButtons(UINT nType)
{
    // An unknown set still yields one button, so the list is never empty, which
    // AfxMessageBoxDefault relies on for its fallback.
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int AfxMessageBoxDefault(UINT nType)
{
    const std::vector<int> ids = AfxMessageBoxButtons(nType);
    // MB_DEFBUTTON2 (0x0100) gives index 1. MB_DEFBUTTON3 with MB_YESNO gives 2, past the end, and
    // falls back to IDYES.
    const size_t index = (nType & MB_DEFMASK) >> 8;
    return index < ids.size() ? ids[index] : ids.front();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/)
{
    const CString text(lpszText);
    // The script comes before the standard error switch, so scripted boxes are neither printed nor
    // counted there.
    if (CMessageBoxScript* script = CMessageBoxScript::Active())
        return script->Answer(text, nType);
    return ShowBox(text, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}

CMessageBoxScript::CMessageBoxScript(std::initializer_list<int> answers) : m_previous(g_script)
{
    for (int answer : answers)
        Queue(answer);
    g_script = this;
}

CMessageBoxScript::~CMessageBoxScript()
{
    // Scripts must end newest first, as nested scopes do, since a newer one keeps a pointer to
    // this one.
    if (g_script == this)
        g_script = m_previous;
}

void CMessageBoxScript::Queue(int answer, std::function<void()> action)
{
    m_answers.push_back({answer, std::move(action)});
}

CMessageBoxScript* CMessageBoxScript::Active() { return g_script; }

int CMessageBoxScript::Answer(const CString& text, UINT type)
{
    Scripted next{AfxMessageBoxDefault(type), {}};
    if (!m_answers.empty()) {
        next = std::move(m_answers.front());
        m_answers.pop_front();
    }
    // The answer is off the queue and the box recorded before the action runs, so a box opened by
    // the action takes the next answer and is listed after this one.
    m_boxes.push_back({text, type, next.answer});
    if (next.action)
        next.action();
    return next.answer;
}
