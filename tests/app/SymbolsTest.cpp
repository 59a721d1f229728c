// The symbols dialog as a user reaches it: the Insertion menu, the font
// list, clicks and drags on the grid onto the page.
#include "view/dialogs/symbols/CDlgSymbols.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "platform/win/WinInput.h"
#include "tests/common/TestUtil.h"
#include "view/CTavixView.h"

#include <algorithm>
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The menu title must match exactly, ampersand included, but the item only by its beginning, so
// text after the name does not matter. Submenus are not searched, and a missing item gives
// nullptr, which the caller must check.
QAction* MenuAction(QMainWindow* window, const QString& menu, const QString& item)
{
    for (QAction* top : window->menuBar()->actions())
        if (top->text() == menu && top->menu())
            for (QAction* action : top->menu()->actions())
                if (action->text().startsWith(item))
                    return action;
    return nullptr;
}

// Each test starts a whole application and opens the dialog through its menu item, so m_dlg,
// m_grid and m_view are valid only between SetUp and TearDown.
class Symbols : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::SetCursor(nullptr); // no pointer left by an earlier test's view
        m_app.m_lpCmdLine = "/N 1 1";
        ASSERT_TRUE(m_app.InitInstance());
        QMainWindow* window = m_app.m_pMainFrame->MainWindow();
        QAction* action = MenuAction(window, "&Insertion", "&Symbole");
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_NE(m_app.m_pDlgSymbols, nullptr);
        m_dlg = m_app.m_pDlgSymbols.get();
        m_grid = m_dlg->m_grid.m_hWnd;
        ASSERT_TRUE(m_grid && m_grid->isVisible());
        m_view = m_app.GetActiveTavixView();
        ASSERT_NE(m_view, nullptr);
        // Pending layout and paint events are handled first, since the tests click at pixel
        // positions.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_app.CloseAllDocuments(TRUE);
        m_app.ExitInstance();
    }
    // The centre of the cell in column c and row r.
    QPoint Cell(int c, int r) const
    {
        // With cells of 32 pixels, column 3 and row 1 give the point (112, 48). Rows count from
        // the top of the visible grid, not from the first character.
        const int s = m_dlg->m_grid.m_nCell;
        return QPoint(c * s + s / 2, r * s + s / 2);
    }
    int PageObjects() { return m_view->GetTavixDocument()->m_pCurrentPage->GetChildCount(); }

    // The order of these members matters: m_xdg is built from m_dir, and both must exist before
    // m_app so that it is constructed with the scratch folders in place. Destruction runs the
    // other way, application first.
    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CMessageBoxScript m_script;
    CTavixApp m_app;
    CDlgSymbols* m_dlg = nullptr;
    QWidget* m_grid = nullptr;
    CTavixView* m_view = nullptr;
};

TEST_F(Symbols, TheMenuItemIsCheckedWhileTheWindowShowsAndTheDocumentStaysUnmodified)
{
    // Asks for the command's state through a new CCmdUI each time, the way a menu does before it
    // opens, so no earlier answer is left in it.
    auto checked = [&] {
        CCmdUI ui(ID_INSERT_SYMBOL);
        ui.DoUpdate(m_app.m_pMainFrame, TRUE);
        return ui.m_nCheck;
    };
    EXPECT_FALSE(m_view->GetTavixDocument()->IsModified());
    EXPECT_EQ(checked(), 1);
    // The window is only hidden, so the check mark must follow its visibility and not its
    // existence.
    m_dlg->ShowWindow(SW_HIDE);
    EXPECT_EQ(checked(), 0);
    AfxRunCommand(ID_INSERT_SYMBOL);
    EXPECT_EQ(checked(), 1);
    EXPECT_FALSE(m_view->GetTavixDocument()->IsModified());
}

TEST_F(Symbols, FontChangeResetsTheGridToTheTop)
{
    auto* combo = qobject_cast<QComboBox*>(m_dlg->m_comboFonts.m_hWnd);
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(combo->count(), 2) << "two symbol fonts";
    EXPECT_EQ(combo->currentIndex(), 0) << "the window opens on the first category";
    const QList<QLabel*> labels = m_dlg->m_hWnd->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == QString::fromUtf8("Catégories :"); }));
    CWndSymbols& grid = m_dlg->m_grid;
    EXPECT_EQ(grid.m_nCell, 32);
    EXPECT_EQ(grid.m_nColumns, 8);
    QTest::mouseClick(m_grid, Qt::LeftButton, {}, Cell(3, 1));
    // The grid starts at code 32 with 8 codes to a row: row 1, column 3 is 32 + 8 + 3 = 43.
    EXPECT_EQ(grid.m_nSelected, 32 + 8 + 3);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // One line down moves the first visible code by a whole row, from 32 to 40.
    EXPECT_EQ(grid.m_nFirstCode, 40);
    combo->setFocus();
    // The key goes towards a neighbour that exists, so the choice really changes. The selection
    // and scroll set above must then both be undone.
    QTest::keyClick(combo, combo->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up); // as the user picks
    EXPECT_EQ(grid.m_nSelected, 32);
    EXPECT_EQ(grid.m_nFirstCode, 32);
    EXPECT_EQ(grid.m_nScrollPos, 0);
    EXPECT_EQ(grid.m_strFace.ToQString(), combo->currentText());
}

TEST_F(Symbols, AClickSelectsAndADragDropsOnlyOnTheView)
{
    CWndSymbols& grid = m_dlg->m_grid;
    const int before = PageObjects();
    // A click without moving: selected, nothing dropped.
    QTest::mousePress(m_grid, Qt::LeftButton, {}, Cell(1, 0));
    QTest::mouseRelease(m_grid, Qt::LeftButton, {}, Cell(1, 0));
    EXPECT_EQ(grid.m_nSelected, 33);
    // State 2 is the grid at rest after a release; state 3, checked below, is a drag in progress.
    EXPECT_EQ(grid.m_nMouseState, 2);
    EXPECT_EQ(PageObjects(), before);

    // A drag released on the dialog itself: nothing.
    QTest::mousePress(m_grid, Qt::LeftButton, {}, Cell(2, 2));
    QTest::mouseMove(m_grid, Cell(3, 2));
    EXPECT_EQ(grid.m_nMouseState, 3);
    QTest::mouseRelease(m_grid, Qt::LeftButton, {}, Cell(4, 3));
    EXPECT_EQ(grid.m_nMouseState, 2);
    EXPECT_EQ(PageObjects(), before);

    // A drag released on the view: one new object there, one undo step.
    QWidget* dialog = m_grid->window();
    QWidget* view = m_view->m_hWnd;
    // The dialog is put over the view's top left corner, which leaves the opposite corner free for
    // the drop. The widgetAt check makes sure that nothing covers the target.
    dialog->move(view->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    const QPoint target = view->mapToGlobal(QPoint(view->width() - 40, view->height() - 40));
    ASSERT_EQ(QApplication::widgetAt(target), view);
    QTest::mousePress(m_grid, Qt::LeftButton, {}, Cell(5, 1));
    QTest::mouseMove(m_grid, Cell(5, 2));
    // The release is sent to the grid, where the button went down, so the target is given in the
    // grid's own coordinates, far outside its area.
    QTest::mouseRelease(m_grid, Qt::LeftButton, {}, m_grid->mapFromGlobal(target));
    EXPECT_EQ(PageObjects(), before + 1);
    EXPECT_EQ(grid.m_nSelected, 32 + 8 + 5);
    // The drop is one graphic-text symbol character of the chosen face, one undo step.
    CPage* page = m_view->GetTavixDocument()->m_pCurrentPage;
    CDraw* dropped = nullptr;
    // The loop runs to the end and keeps the last child, which is where the new object is
    // expected.
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;)
        dropped = page->GetNextChild(&pos);
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(dropped->IsTTSymbol());
    CRect box;
    dropped->GetRect(&box);
    EXPECT_GT(box.Width(), 0);
    EXPECT_GT(box.Height(), 0);
    EXPECT_EQ(m_view->GetTavixDocument()->m_taskStack.GetCount(), 1);
    // Only runs when the variable is set: it moves the dialog to the view's right side, lets
    // painting settle and saves the whole screen to the named file.
    if (const char* shot = std::getenv("PAVO_SYMBOLS_SHOT")) {
        dialog->move(view->mapToGlobal(QPoint(view->width() - dialog->width() - 20, 20)));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        QTest::qWait(200);
        dialog->screen()->grabWindow(0).save(QString::fromLocal8Bit(shot));
    }
}

TEST_F(Symbols, TheDragPointerIsTheSymbolsGlyph)
{
    CWndSymbols& grid = m_dlg->m_grid;
    QTest::mousePress(m_grid, Qt::LeftButton, {}, Cell(4, 4)); // 68, a capital delta
    // A press alone may still be a plain click, so the pointer is made only once the mouse moves.
    EXPECT_EQ(grid.m_hDragCursor, nullptr);
    QTest::mouseMove(m_grid, Cell(5, 4));
    ASSERT_NE(grid.m_hDragCursor, nullptr);
    const QCursor& cursor = *grid.m_hDragCursor;
    EXPECT_EQ(cursor.hotSpot(), QPoint(grid.m_nCell / 2, grid.m_nCell / 2));
    const QImage colour = cursor.bitmap().toImage().convertToFormat(QImage::Format_RGB32);
    // In a cursor mask a black pixel is opaque and a white one transparent, hence the test for
    // dark values below.
    const QImage opaque = cursor.mask().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(opaque.size(), QSize(kCursorSize, kCursorSize));
    // Opaque only where the glyph is, and black there; the glyph stands on
    // the baseline two pixels above the bottom, around the middle.
    int shown = 0, bottom = -1, left = kCursorSize, right = -1;
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x)
            if (qGray(opaque.pixel(x, y)) < 128) {
                ++shown;
                EXPECT_LT(qGray(colour.pixel(x, y)), 128) << x << "," << y;
                bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
            }
    EXPECT_GT(shown, 30);
    // Between 30 pixels and half the square: neither an empty pointer nor a filled box passes.
    EXPECT_LT(shown, kCursorSize * kCursorSize / 2);
    // Together with the next check, the lowest glyph row must lie 2 to 4 pixels before
    // kCursorSize, which leaves some room for how the font is drawn.
    EXPECT_LE(bottom, kCursorSize - 2);
    EXPECT_GE(bottom, kCursorSize - 4);
    EXPECT_NEAR((left + right) / 2, kCursorSize / 2, 2);
    EXPECT_EQ(m_grid->cursor().shape(), Qt::BitmapCursor); // shown over the grid that holds the mouse
    QTest::mouseRelease(m_grid, Qt::LeftButton, {}, Cell(5, 4));
    EXPECT_EQ(grid.m_hDragCursor, nullptr); // freed, the previous pointer back
    EXPECT_NE(m_grid->cursor().shape(), Qt::BitmapCursor);
}

TEST(SymbolBevel, RaisedAndSunkenByPixels)
{
    // Cell left 0, bottom 19, size 19: the outer top-left L runs along x 1,
    // the outer bottom-right L along x 18.
    for (bool sunken : {false, true}) {
        // RGB32 has no transparency, and the black fill shows which pixels the bevel left alone.
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        CDC dc;
        dc.AttachImage(&image);
        CWndSymbols::DrawBevel(&dc, 0, 19, 19, sunken);
        dc.DeleteDC();
        // The mask removes the top byte, which is 0xFF in this format, so that values compare with
        // plain colours.
        const auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        const auto sys = [](int index) {
            const DWORD c = GetSysColor(index);
            // GetSysColor keeps red in the lowest byte and QRgb in the third, so the channels are
            // swapped: 0x0000FF becomes 0xFF0000.
            return QRgb((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        };
        EXPECT_EQ(rgb(1, 10), sys(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT)) << sunken;
        EXPECT_EQ(rgb(10, 1), sys(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT)) << sunken;
        // The top-left edge is two pixels wide in one colour, so x 2 must match x 1.
        EXPECT_EQ(rgb(2, 10), sys(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT)) << sunken;
        // The far edge is not a mere swap of the near one: it is shadow when raised, but button
        // face, not highlight, when sunken.
        EXPECT_EQ(rgb(18, 10), sys(sunken ? COLOR_BTNFACE : COLOR_BTNSHADOW)) << sunken;
        EXPECT_EQ(rgb(10, 18), sys(sunken ? COLOR_BTNFACE : COLOR_BTNSHADOW)) << sunken;
        EXPECT_EQ(rgb(10, 10), 0u); // the inside is left alone
    }
}

} // namespace
