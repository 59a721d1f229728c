#include "platform/win/QuitOnSignal.h"

#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CFileDialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

TEST(QuitOnSignal, TerminateLeavesTheEventLoopNormally)
{
    InstallQuitOnSignal(*QCoreApplication::instance());
    QTimer guard; // ends the loop with 1 if the signal is never acted on
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    ForgetQuitRequest();
}

// A signal while a command waits in a modal window's own loop: the work is
// kept while that window is still up, the loop ends, the command finishes
// with its window alive, and only then does the main loop end, normally.
TEST(QuitOnSignal, ModalLoopsEndBeforeTheWindowsClose)
{
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> kinds = {
        {"dialog", [](QWidget* parent) { QDialog(parent).exec(); }},
        {"message box",
         [](QWidget* parent) {
             QMessageBox box(QMessageBox::Question, "t", "?", QMessageBox::Yes | QMessageBox::No, parent);
             box.exec();
         }},
        {"popup menu",
         [](QWidget* parent) {
             QMenu menu(parent);
             menu.addAction("a");
             menu.exec(parent->mapToGlobal(QPoint(5, 5)));
         }},
        {"dialog over a dialog",
         [](QWidget* parent) {
             QDialog outer(parent);
             QTimer::singleShot(0, &outer, [&outer] { QDialog(&outer).exec(); });
             outer.exec();
         }},
    };
    InstallQuitOnSignal(*QCoreApplication::instance());
    for (const auto& [kind, open] : kinds) {
        SCOPED_TRACE(kind);
        ForgetQuitRequest(); // each kind in a program of its own, as it were
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(200, 100);
        window->show();
        const QPointer<QWidget> alive = window;
        std::vector<std::string> events;
        SetBeforeQuitOnSignal([&events] {
            events.push_back(QApplication::activeModalWidget() || QApplication::activePopupWidget()
                                 ? "kept, window up"
                                 : "kept");
        });
        QTimer::singleShot(0, window, [&, open = open] {
            // Once the window is up, from inside its loop.
            QTimer::singleShot(50, [] { ::raise(SIGTERM); });
            open(window);
            events.push_back(alive ? "returned, parent alive" : "returned, parent gone");
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        EXPECT_EQ(RunMainLoop(), 0);
        SetBeforeQuitOnSignal(nullptr);
        EXPECT_EQ(events, (std::vector<std::string>{"kept, window up", "returned, parent alive", "kept"}));
        delete alive.data();
    }
    ForgetQuitRequest();
}

// A signal while the start-up waits in a dialog, before the main loop runs:
// the dialog ends, and the main loop still starts, handles what the start-up
// left posted, then ends normally, at once.
TEST(QuitOnSignal, StartUpDialogsQuitFromTheMainLoop)
{
    InstallQuitOnSignal(*QCoreApplication::instance());
    QTimer::singleShot(50, [] { ::raise(SIGTERM); });
    QTimer lost; // should the signal be lost, the dialog ends after 5 s
    lost.setSingleShot(true);
    QObject::connect(&lost, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    lost.start(5000);
    QElapsedTimer clock;
    clock.start();
    QDialog().exec();
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(QuitRequested());
    const QPointer<QObject> posted = new QObject;
    posted->deleteLater();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    EXPECT_EQ(RunMainLoop(), 0);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_FALSE(posted);
    ForgetQuitRequest();
}

// The start-up's boxes follow one another (a document's damage, then that it
// could not be opened): the signal dismisses the first, and none of those
// after it opens: each answers at once as its closing button would.
TEST(QuitOnSignal, NoBoxOpensAfterTheSignal)
{
    InstallQuitOnSignal(*QCoreApplication::instance());
    QTimer::singleShot(50, [] { ::raise(SIGTERM); });
    int opened = 0;
    QTimer watch; // counts the modal windows that show after the signal
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (QuitRequested() && QApplication::activeModalWidget()) {
            ++opened;
            QApplication::activeModalWidget()->close();
        }
    });
    watch.start(20);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(AfxMessageBox("Le fichier est abîmé.", MB_OK), IDOK);
    ASSERT_TRUE(QuitRequested());
    EXPECT_EQ(AfxMessageBox("Le fichier ne peut être ouvert.", MB_OK), IDOK);
    EXPECT_EQ(AfxMessageBox("Enregistrer ?", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Remplacer ?", MB_YESNO), IDYES); // its default, as Escape gives
    CDialog dialog(100);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CFileDialog files(TRUE);
    EXPECT_EQ(files.DoModal(), IDCANCEL);
    EXPECT_EQ(opened, 0);
    EXPECT_LT(clock.elapsed(), 4000);
    ForgetQuitRequest();
}
