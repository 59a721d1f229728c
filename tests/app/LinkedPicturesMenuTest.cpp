// The dialogs of "Fichier" > "Options avancées" as a user opens them: "Images
// liées..." on the active document, "Imprimer sur plusieurs feuilles..." on
// its current page.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "view/dialogs/CDlgImagesLiees.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// Goes from the menu bar to a menu, its submenu and the item. Both menu titles must match whole,
// mnemonic & included, the item only by its beginning. Null when a level is not found, which the
// callers check before use.
QAction* SubmenuAction(QMainWindow* window, const QString& menu, const QString& submenu, const QString& item)
{
    for (QAction* top : window->menuBar()->actions())
        if (top->text() == menu && top->menu())
            for (QAction* sub : top->menu()->actions())
                if (sub->text() == submenu && sub->menu())
                    for (QAction* action : sub->menu()->actions())
                        if (action->text().startsWith(item))
                            return action;
    return nullptr;
}

TEST(LinkedPicturesMenu, TheFileMenuOpensTheDialogOnTheDocument)
{
    pavo_test::ScratchDir dir;
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    CMessageBoxScript script;
    CTavixApp app;
    app.m_lpCmdLine = "/N 1 1";
    ASSERT_TRUE(app.InitInstance());
    QAction* action = SubmenuAction(app.m_pMainFrame->MainWindow(), "&Fichier", QString::fromUtf8("Options a&vancées"),
                                    QString::fromUtf8("&Images liées..."));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    QString caption;
    // No count can be -1: it remains if the window that opened is not a CDlgImagesLiees.
    int entries = -1;
    // Prepared before trigger(), which does not return while the modal dialog is open. The locals
    // captured by reference therefore outlive the callback.
    pavo_test::WhenModal([&] {
        QWidget* top = QApplication::activeModalWidget();
        caption = top->windowTitle();
        if (auto* dialog = dynamic_cast<CDlgImagesLiees*>(CWnd::FromHandlePermanent(top)))
            entries = dialog->GetEntryCount();
        // Comes last, since the click ends the dialog whose title and entries are read above.
        pavo_test::ClickModal(IDOK);
    });
    action->trigger();
    EXPECT_EQ(caption, QString::fromUtf8("Gestion des images liées"));
    // The document has just been created and holds no linked picture.
    EXPECT_EQ(entries, 0);
    app.CloseAllDocuments(TRUE);
    app.ExitInstance();
}

TEST(LinkedPicturesMenu, TheFileMenuOpensThePosterDialog)
{
    pavo_test::ScratchDir dir;
    // Declared after dir, so the environment is put back before the scratch folder it points to is
    // removed.
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    CMessageBoxScript script;
    CTavixApp app;
    app.m_lpCmdLine = "/N 1 1";
    ASSERT_TRUE(app.InitInstance());
    QAction* action = SubmenuAction(app.m_pMainFrame->MainWindow(), "&Fichier", QString::fromUtf8("Options a&vancées"),
                                    "Imprimer sur &plusieurs feuilles...");
    ASSERT_NE(action, nullptr);
    QString caption;
    pavo_test::WhenModal([&] {
        caption = QApplication::activeModalWidget()->windowTitle();
        // Cancelled, so the test prints nothing.
        pavo_test::ClickModal(IDCANCEL);
    });
    action->trigger();
    EXPECT_EQ(caption, "Imprimer sur plusieurs feuilles");
    app.CloseAllDocuments(TRUE);
    app.ExitInstance();
}

} // namespace
