/*
 * Filters the key presses of one line edit so that a "{field}" token is handled as a unit. Attach
 * hangs the filter on the edit; from then on eventFilter sees each key first, asks the addressbook
 * functions about the text and selection, and either swallows the key, replaces the text itself or
 * lets the edit act.
 */
#include "view/dialogs/addressbook/CFieldEdit.h"

#include "data/addressbook/AddressBook.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

CFieldEdit::CFieldEdit(QLineEdit* edit) : QObject(edit), m_edit(edit) {}

CFieldEdit* CFieldEdit::Attach(QLineEdit* edit)
{
    // The edit is the filter's QObject parent and deletes it, so callers need not keep or free the
    // returned pointer.
    auto* rules = new CFieldEdit(edit);
    edit->installEventFilter(rules);
    // Its menu and drops would bypass the rules.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setDragEnabled(false);
    edit->setAcceptDrops(false);
    return rules;
}

bool CFieldEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const CString text = CString::FromQString(m_edit->text());
    int start = m_edit->cursorPosition(), end = start;
    if (m_edit->hasSelectedText()) {
        start = m_edit->selectionStart();
        end = m_edit->selectionEnd();
    }
    // Without a selection start and end are both the caret, so one test covers both cases.
    const bool valid = addressbook::IsValidSelection(text, start, end);
    if (event->type() == QEvent::ShortcutOverride)
        return false;
    if (key->matches(QKeySequence::Cut))
        return !valid;
    if (key->matches(QKeySequence::Paste)) {
        const QString pasted = QApplication::clipboard()->text();
        return !valid || pasted.contains('{') || pasted.contains('}');
    }
    CString result;
    int caret = 0;
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        if (!valid)
            return true;
        const bool removed = key->key() == Qt::Key_Backspace
                                 ? addressbook::RemoveTokenBefore(text, start, end, result, caret)
                                 : addressbook::RemoveTokenAfter(text, start, end, result, caret);
        // When no token was removed, returning false leaves the edit to delete one character or
        // the selection. setText moves the caret to the end, hence the explicit placing
        // afterwards.
        if (removed) {
            m_edit->setText(result.ToQString());
            m_edit->setCursorPosition(caret);
        }
        return removed;
    }
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
        return false; // moves and shortcuts work as usual
    return typed.contains('{') || typed.contains('}') || !valid;
}
