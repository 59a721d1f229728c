#pragma once
// Driving the program's modal dialogs from a test: the controls of the
// dialog on top, found by their ids.
#include "platform/win/CWnd.h"
#include "tests/common/ModalSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace pavo_test {

// The control nID of the modal dialog on top, or null.
inline QWidget* ModalControl(int nID)
{
    QWidget* top = QApplication::activeModalWidget();
    if (!top)
        return nullptr;
    // Pages of a tabbed dialog may reuse an id: the page shown comes first.
    QWidget* hidden = nullptr;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->property("pavo.class").isNull() || WndProps::Id(w) != nID)
            continue;
        if (w->isVisible())
            return w;
        if (!hidden)
            hidden = w;
    }
    return hidden;
}

// Clicks the middle of a self-drawn control of the modal dialog on top.
inline void ClickModalWindow(int nID)
{
    if (QWidget* w = ModalControl(nID))
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Clicks a button of the modal dialog on top (nothing when absent).
inline void ClickModal(int nID)
{
    if (auto* button = qobject_cast<QAbstractButton*>(ModalControl(nID)))
        button->click();
}

// Types a text into an edit of the modal dialog on top, then leaves the
// edit as a change of focus does: the field is taken.
inline void TypeAndLeave(int nID, const char* text)
{
    QWidget* edit = ModalControl(nID);
    if (!edit)
        return;
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit, &in);
    edit->setProperty("text", QString::fromUtf8(text));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
}

// Runs the steps one after the other, each once a modal dialog is up.
inline void WhenModal(std::function<void()> step, int epoch = ModalStepEpoch())
{
    QTimer::singleShot(0, [step, epoch] {
        if (epoch != ModalStepEpoch())
            return; // its test has ended
        if (QApplication::activeModalWidget())
            step();
        else
            WhenModal(step, epoch);
    });
}

} // namespace pavo_test
