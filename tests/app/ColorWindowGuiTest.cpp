// The colour window as a user reaches it: a rectangle drawn and picked with
// the mouse, the selection bar's "Couleur du remplissage" button, a red cell
// of the colour grid. The rectangle and the bar's swatch turn red, one undo
// gives the old fill back, and the saved file keeps the red. With
// PAVO_COLOR_SHOT set, the main window's picture is written there and the
// colour window's beside it (run under xvfb-run to look at them).
#include "app/CColorsBar.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "app/controls/CDlgColor.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CSettings.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CDocTemplate.h"
#include "resources/CommandIds.h"
#include "tests/common/TestUtil.h"
#include "tests/view/WindowMouse.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CColorCommands.h"

#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRgbMask = 0x00FFFFFF;
constexpr COLORREF kRed = 0x0000FF;

COLORREF FillOf(CPage* page)
{
    CSettings style;
    POSITION pos = page->GetFirstChildPosition(nullptr);
    CDraw* object = pos ? page->GetNextChild(&pos) : nullptr;
    if (!object)
        return COLORREF(-1);
    object->GetSettings(&style);
    return style.m_fillColor;
}

// A left click on the child widget of `w` under p, as the window system would deliver it.
void ClickChildAt(QWidget* w, QPoint p)
{
    QWidget* target = w->childAt(p);
    if (!target)
        target = w;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(w, p));
}

class ColorWindowGui : public ::testing::Test {
protected:
    ColorWindowGui()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        m_frame = new CMainFrame;
        EXPECT_TRUE(m_frame->LoadFrame(100));
        m_app.m_pMainFrame = m_frame;
        m_app.m_pMainWnd = m_frame;
        m_frame->SetMenu(m_frame->CreateMainMenu());
        m_frame->m_hWnd->resize(1200, 760);
        m_frame->m_hWnd->show();
    }
    ~ColorWindowGui() override
    {
        m_app.CloseAllDocuments(TRUE);
        delete m_frame;
        m_app.m_pMainFrame = nullptr;
        m_app.m_pMainWnd = nullptr;
    }
    CTavixDoc* NewDocument()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        auto* doc = static_cast<CTavixDoc*>(m_app.GetNextDocTemplate(pos)->OpenDocumentFile(nullptr));
        QApplication::processEvents();
        return doc;
    }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }
    static void Save(QWidget* w, const QString& path)
    {
        QImage shot;
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen && qgetenv("QT_QPA_PLATFORM") != "offscreen")
            shot = screen->grabWindow(0).toImage();
        if (shot.isNull() || shot.width() == 0)
            shot = w->grab().toImage();
        shot.save(path);
    }

    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CTavixApp m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(ColorWindowGui, FillButtonAndRedCellTurnTheRectangleRedUndoableAndSaved)
{
    CTavixDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    CTavixView* view = m_frame->GetActiveTavixView();
    ASSERT_NE(view, nullptr);
    QWidget* page = view->m_hWnd;

    // A rectangle drawn with the mouse, then picked with the arrow.
    doc->OnModeDrawing(51194);
    doc->OnCmdMsg(ID_TOOL_RECTANGLE, CN_COMMAND, 0);
    view_test::DragOn(page, QPoint(560, 200), QPoint(760, 340));
    doc->OnCmdMsg(ID_MODE_SELECTION, CN_COMMAND, 0);
    view_test::ClickOn(page, QPoint(660, 270));
    ASSERT_EQ(view->m_pCurrentPage->GetChildCount(), 1);
    ASSERT_FALSE(view->NothingSelected());
    const COLORREF oldFill = FillOf(view->m_pCurrentPage);
    ASSERT_NE(oldFill & kRgbMask, kRed);

    // The selection bar's fill colour button opens "Couleurs" on the fill.
    CNouvelleBar& bar = m_frame->m_wndSelectionBar;
    m_frame->ShowContextBar(&bar);
    QApplication::processEvents();
    const int index = bar.CommandToIndex(ID_COLOR_FILL);
    ASSERT_GE(index, 0);
    CRect button;
    bar.GetItemRect(index, &button);
    ClickChildAt(bar.m_hWnd, QPoint(button.CenterPoint().x, button.CenterPoint().y));
    CDlgColor* dialog = view->Commands<CColorCommands>().GetColorDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindowVisible());
    // Kind 8, or 11 (fill and line together) where the rectangle's fill and line colours are the same.
    const CSettings& record = view->StyleRecord(1);
    EXPECT_EQ(dialog->GetKind(), record.m_fillColor == record.m_lineColor ? 11 : 8);
    EXPECT_EQ(QString::fromUtf8(dialog->m_hWnd->windowTitle().toUtf8()), QString::fromUtf8("Couleurs"));
    EXPECT_EQ(dialog->GetColor(), oldFill);
    EXPECT_EQ(doc->m_taskStack.GetDoneCount(), 1); // opening applies nothing

    // A red cell of the grid.
    CColorPalette& grid = dialog->m_pUsual->m_grid;
    QPoint red(-1, -1);
    for (int y = 0; y < grid.m_hWnd->height() && red.x() < 0; ++y)
        for (int x = 0; x < grid.m_hWnd->width() && red.x() < 0; ++x)
            if (grid.HitTest(x, y, nullptr) >= 0 && (grid.GetCellColor(grid.HitTest(x, y, nullptr)) & kRgbMask) == kRed)
                red = QPoint(x + 2, y + 2);
    ASSERT_GE(red.x(), 0);
    QTest::mouseClick(grid.m_hWnd, Qt::LeftButton, {}, red);
    EXPECT_EQ(FillOf(view->m_pCurrentPage) & kRgbMask, kRed);
    EXPECT_EQ(GetColorsBar().GetSwatchColor(1) & kRgbMask, kRed);
    EXPECT_EQ(doc->m_taskStack.GetDoneCount(), 2);
    EXPECT_TRUE(dialog->IsWindowVisible());

    if (const char* path = std::getenv("PAVO_COLOR_SHOT")) {
        view->UpdateNow();
        QApplication::processEvents();
        Save(m_frame->m_hWnd, QString::fromLocal8Bit(path));
        dialog->m_hWnd->grab().save(QString::fromLocal8Bit(path) + "-couleurs.png");
        // The other tab, chosen as a user would, then back.
        auto* tabs = dialog->m_hWnd->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QApplication::processEvents();
        EXPECT_TRUE(dialog->m_pFull->IsWindowVisible());
        dialog->m_hWnd->grab().save(QString::fromLocal8Bit(path) + "-autres.png");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QApplication::processEvents();
        EXPECT_TRUE(dialog->m_pUsual->IsWindowVisible());
    }

    // Ctrl+Z: the old fill.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(FillOf(view->m_pCurrentPage), oldFill);
    Command(ID_EDIT_REDO);
    EXPECT_EQ(FillOf(view->m_pCurrentPage) & kRgbMask, kRed);

    // Saved and read again: red.
    const CString file = CString::FromQString(m_dir.file("rouge.qvs"));
    ASSERT_TRUE(doc->OnSaveDocument(file));
    CTavixDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(file));
    ASSERT_NE(reread.GetPage(0), nullptr);
    EXPECT_EQ(FillOf(reread.GetPage(0)) & kRgbMask, kRed);
}

} // namespace
