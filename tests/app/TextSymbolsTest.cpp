// The text-symbols dialog as a user reaches it: text being edited, the
// Insertion menu's "Insérer un symbole", the grid's keys and clicks, the
// insert button; and the magnified preview box.
#include "view/dialogs/symbols/CDlgTextSymbols.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CRectangle.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "graphictext/CTTBlock.h"
#include "tests/graphictext/BlockFixture.h"
#include "undo/CDynamicTextTaskType.h"
#include "undo/CInsertSymbolStaticTextTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using pavo_test::ClickModal;
using pavo_test::ModalControl;

// A drawn rectangle: an object without text.
class NoTextBox : public CRectangle {
public:
    NoTextBox() { m_rect = CRect(0, 0, 2000, 2000); }
};

// Each test runs against a whole application: SetUp starts it, and the helpers put an object on
// the current page, open the dialog through the menu and work its controls. The data members are
// built in declaration order and destroyed in reverse, so the scratch folders are in place before
// m_app is constructed and outlive it.
class TextSymbols : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The command line is set before InitInstance, which must leave an active view behind.
        // When an assertion here fails, the test body is skipped but TearDown still runs.
        m_app.m_lpCmdLine = "/N 1 1";
        ASSERT_TRUE(m_app.InitInstance());
        m_view = m_app.GetActiveTavixView();
        ASSERT_NE(m_view, nullptr);
        m_doc = m_view->GetTavixDocument();
    }
    void TearDown() override
    {
        m_app.CloseAllDocuments(TRUE);
        m_app.ExitInstance();
    }
    CPage* Page() { return m_doc->m_pCurrentPage; }
    // An object put on the page and selected, with the view editing text.
    template <class T>
    T* EditSelected(T* object)
    {
        // Nothing here asks whether the object has text: the view goes to MS_TEXT_EDITING even for
        // a NoTextBox, which the first test relies on. The object is handed over as a raw pointer,
        // and the tests do not delete it afterwards.
        Page()->InsertObject(1000, 1000, object, FALSE);
        object->SetParent(Page());
        Page()->SelectObject(object, FALSE);
        m_view->SetMouseState(MS_TEXT_EDITING);
        return object;
    }
    // The Insertion menu's "Insérer un symbole", updated as the menu opens.
    QAction* InsertAction()
    {
        QMainWindow* window = m_app.m_pMainFrame->MainWindow();
        for (QAction* top : window->menuBar()->actions())
            if (top->text() == "&Insertion" && top->menu()) {
                // The item's state is brought up to date when the menu opens, so the signal is
                // sent by hand. Without it, isEnabled would still answer for an earlier selection
                // or mouse state.
                emit top->menu()->aboutToShow();
                for (QAction* action : top->menu()->actions())
                    if (action->text() == QString::fromUtf8("Insérer un symbole"))
                        return action;
            }
        return nullptr;
    }
    // Opens the dialog from the menu and runs step on it while it is up,
    // then closes it with "&Fermer".
    void WithDialog(std::function<void(CWndTextSymbols&, QWidget*)> step)
    {
        QAction* action = InsertAction();
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        bool ran = false;
        // The callback is registered before trigger, because trigger does not come back until the
        // dialog is closed. That is also why capturing ran and step by reference works: the
        // callback has run by the time this function returns.
        pavo_test::WhenModal([&] {
            QWidget* gridWindow = ModalControl(CDlgTextSymbols::IDC_GRID);
            auto* grid = dynamic_cast<CWndTextSymbols*>(CWnd::FromHandlePermanent(gridWindow));
            // If the grid is not found, step is skipped and ran stays false, which the check after
            // trigger reports. The cancel click stands outside the condition, so the dialog is
            // closed in that case too, and also when an ASSERT inside step leaves it early.
            if (grid) {
                step(*grid, gridWindow);
                ran = true;
            }
            ClickModal(IDCANCEL);
        });
        action->trigger();
        EXPECT_TRUE(ran);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    static QString CodeField()
    {
        // A missing label gives a null string, so a comparison with the expected code fails
        // instead of crashing.
        auto* label = qobject_cast<QLabel*>(ModalControl(CDlgTextSymbols::IDC_CODE));
        return label ? label->text() : QString();
    }
    static void Key(QWidget* grid, Qt::Key key) { QTest::keyClick(grid, key); }
    // The events of a double click, as the system sends them.
    static void DoubleClick(QWidget* w, QPoint at)
    {
        // Qt delivers a double click as press, release, double click, release, with the second
        // press replaced by the double click. In the releases the left button is the cause of the
        // event but no longer among the buttons held.
        const QPointF pos(at), global = w->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release2(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent handles each event before it returns, so the events can live on the stack and
        // arrive in this order.
        for (QMouseEvent* event : {&press, &release, &dbl, &release2})
            QApplication::sendEvent(w, event);
    }
    static void PickFace(const QString& face)
    {
        auto* combo = qobject_cast<QComboBox*>(ModalControl(CDlgTextSymbols::IDC_FONTS));
        ASSERT_NE(combo, nullptr);
        // The text is the whole entry, script included, such as "DejaVu Sans (Grec)"; findText
        // answers -1 when the list lacks it.
        const int item = combo->findText(face);
        ASSERT_GE(item, 0) << face.toStdString();
        combo->setFocus();
        combo->setCurrentIndex(item);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent here to make the dialog react.
        emit combo->activated(item);
    }

    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CMessageBoxScript m_script;
    CTavixApp m_app;
    CTavixView* m_view = nullptr;
    CTavixDoc* m_doc = nullptr;
};

TEST_F(TextSymbols, TheMenuItemWantsTextBeingEdited)
{
    // The item needs three things together: a selection, an object with text, and the view in text
    // editing. Each check below takes one of them away, and the text frame in the middle has them
    // all.
    ASSERT_NE(InsertAction(), nullptr);
    EXPECT_FALSE(InsertAction()->isEnabled()); // nothing selected
    auto* rect = new NoTextBox;
    EditSelected(rect);
    EXPECT_FALSE(InsertAction()->isEnabled()); // no text
    // The rectangle leaves the selection first, so the frame is the only selected object when the
    // item is checked again.
    Page()->Unselect(rect);
    auto* frame = new CTextRect;
    frame->Create(nullptr, 0, 0, 4000, 2000, RGB(0, 0, 0), RGB(255, 255, 255), LOGFONT{}, 1, nullptr, 0, 0);
    EditSelected(frame);
    EXPECT_TRUE(InsertAction()->isEnabled());
    m_view->SetMouseState(MS_IDLE);
    EXPECT_FALSE(InsertAction()->isEnabled()); // selected, not edited
}

TEST_F(TextSymbols, ArrowsStopAtTheEndsAndScrollByOneRow)
{
    auto* frame = new CTextRect;
    frame->Create(nullptr, 0, 0, 4000, 2000, RGB(0, 0, 0), RGB(255, 255, 255), LOGFONT{}, 1, nullptr, 0, 0);
    EditSelected(frame);
    WithDialog([&](CWndTextSymbols& grid, QWidget* gridWindow) {
        // The grid shows codes 32 to 255, 224 characters, which makes 14 rows of 16. The window
        // must show at least 2 rows and fewer than 14, or the steps below would have nothing to
        // scroll.
        ASSERT_EQ(grid.m_nColumns, 16);
        const int rows = grid.m_nRows;
        ASSERT_GE(rows, 2);
        ASSERT_LT(rows, 14);
        EXPECT_EQ(grid.m_nSelected, 32);
        EXPECT_EQ(CodeField(), "Alt+0032");
        struct Step {
            Qt::Key key;
            int times, code, scroll;
        };
        // The highest scroll position, with the 14th row at the bottom. With 6 visible rows it is
        // 8, so the first code shown there is 32 + 16 * 8 = 160.
        const int last = 14 - rows;
        // The steps build on each other, each starting where the one before ended. With 6 visible
        // rows: five times Down goes from 33 to 113 without scrolling, one more gives 129 and
        // scroll 1, and seven more give 241 and scroll 8. From 255, six times Up gives 159, one
        // row above the top one, so scroll drops to 7.
        const Step steps[] = {
            {Qt::Key_Left, 1, 32, 0},                       // stops at 32
            {Qt::Key_Up, 1, 32, 0},                         // nothing above
            {Qt::Key_Right, 1, 33, 0},
            {Qt::Key_A, 1, 33, 0},                          // not an arrow
            {Qt::Key_Down, rows - 1, 33 + 16 * (rows - 1), 0}, // to the last visible row
            {Qt::Key_Down, 1, 33 + 16 * rows, 1},           // one row further: one row scrolled
            {Qt::Key_Down, 13 - rows, 241, last},           // to the last 16
            {Qt::Key_Down, 1, 241, last},                   // stops in the last 16
            {Qt::Key_Right, 14, 255, last},
            {Qt::Key_Right, 1, 255, last},                  // stops at 255
            {Qt::Key_Up, rows, 255 - 16 * rows, last - 1},  // above the top row: one row back
        };
        for (const Step& s : steps) {
            // A count may be zero: with 13 visible rows the step of 13 - rows presses none, and
            // the checks confirm 241 again.
            for (int i = 0; i < s.times; ++i)
                Key(gridWindow, s.key);
            EXPECT_EQ(grid.m_nSelected, s.code) << s.key << " x" << s.times;
            EXPECT_EQ(grid.m_nScrollPos, s.scroll) << s.key << " x" << s.times;
            EXPECT_EQ(grid.m_nFirstCode, 32 + 16 * grid.m_nScrollPos);
            if (s.code == 32)
                continue; // no cell chosen yet
            // The selected cell is on screen where its code is.
            EXPECT_EQ(grid.m_selectedCell.x, (s.code % 16) * grid.m_nCell);
            // The stored y is the lower edge of the cell, hence the + 1: code 33 without scrolling
            // has x at one cell width and y at one cell height, although its row starts at 0. The
            // column can be taken from the code directly because 32 is a multiple of 16.
            EXPECT_EQ(grid.m_selectedCell.y, ((s.code - 32) / 16 - grid.m_nScrollPos + 1) * grid.m_nCell);
        }
        EXPECT_EQ(CodeField(), QString("Alt+0%1").arg(255 - 16 * rows));
    });
    EXPECT_EQ(m_doc->m_taskStack.GetDoneCount(), 0); // closing inserts nothing
}

TEST_F(TextSymbols, AFontChangeKeepsThePlace)
{
    auto* frame = new CTextRect;
    frame->Create(nullptr, 0, 0, 4000, 2000, RGB(0, 0, 0), RGB(255, 255, 255), LOGFONT{}, 1, nullptr, 0, 0);
    EditSelected(frame);
    WithDialog([&](CWndTextSymbols& grid, QWidget* gridWindow) {
        // Two lines down move the first code from 32 to 64, so a reset to the top by the font
        // change would show up in the checks below.
        grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        ASSERT_EQ(grid.m_nFirstCode, 64);
        const int c = grid.m_nCell;
        // The click lands in the middle of the cell, away from its borders: 64 + 16 * 1 + 1 = 81.
        QTest::mouseClick(gridWindow, Qt::LeftButton, {}, QPoint(c + c / 2, c + c / 2)); // column 1, row 1
        ASSERT_EQ(grid.m_nSelected, 81);
        EXPECT_EQ(CodeField(), "Alt+0081");
        // Two faces in turn, so at least one pick really changes the font whatever the dialog
        // started with.
        for (const char* face : {"DejaVu Sans", "Liberation Serif"}) {
            PickFace(QString(face) + " (Occidental)");
            EXPECT_EQ(grid.m_strFace, CString(face));
            EXPECT_EQ(grid.m_nFirstCode, 64) << face;
            EXPECT_EQ(grid.m_nScrollPos, 2) << face;
            EXPECT_EQ(grid.m_nSelected, 81) << face;
            EXPECT_EQ(CodeField(), "Alt+0081") << face;
        }
        // The magnified box shows the selection in the new face.
        auto* preview = dynamic_cast<CSymbolCtrl*>(CWnd::FromHandlePermanent(ModalControl(CDlgTextSymbols::IDC_PREVIEW)));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->m_ch, 81);
        EXPECT_EQ(preview->m_strFace, CString("Liberation Serif"));
        // A picture of the dialog is saved only when the variable names a file. Pending events are
        // handled first, so that the repaint after the last font change is in the picture.
        if (const char* shot = std::getenv("PAVO_TEXT_SYMBOLS_SHOT")) {
            QApplication::processEvents();
            gridWindow->window()->grab().save(QString::fromLocal8Bit(shot));
        }
    });
}

TEST_F(TextSymbols, InsertGoesToTheEditedTextAsOneStep)
{
    // A text frame: its own task with the character and the grid's font.
    auto* frame = new CTextRect;
    frame->Create(nullptr, 0, 0, 4000, 2000, RGB(0, 0, 0), RGB(255, 255, 255), LOGFONT{}, 1, nullptr, 0, 0);
    frame->SetText("ab");
    // The caret goes behind "ab", so the symbol is expected at the end of the text, before the
    // closing "\r" that GetText returns.
    frame->GetBlock()->m_caret = frame->GetBlock()->MakeTextPos(2);
    EditSelected(frame);
    WithDialog([&](CWndTextSymbols&, QWidget* gridWindow) {
        PickFace("DejaVu Sans (Occidental)");
        Key(gridWindow, Qt::Key_Right); // '!'
        ClickModal(CDlgTextSymbols::IDC_INSERT);
    });
    ASSERT_EQ(m_doc->m_taskStack.GetDoneCount(), 1);
    // The task is examined before Undo, and the pointer is not used after it.
    auto* staticTask = dynamic_cast<CInsertSymbolStaticTextTask*>(m_doc->m_taskStack.GetLastDoneTask());
    ASSERT_NE(staticTask, nullptr);
    EXPECT_EQ(staticTask->GetChar(), '!');
    EXPECT_EQ(staticTask->GetFont().m_strFace, CString("DejaVu Sans"));
    EXPECT_EQ(frame->GetBlock()->GetText(), CString("ab!\r"));
    m_doc->m_taskStack.Undo();
    EXPECT_EQ(frame->GetBlock()->GetText(), CString("ab\r"));
    // The frame is taken out of the selection so that the next insertion can only go to the
    // graphic text.
    Page()->Unselect(frame);

    // Graphic text, the view's font first: a double click types the cell's
    // character with the font as the negated font-list index.
    CTTBlock* text = EditSelected(graphictext_test::MakeBlock("").release());
    const int liberation = m_app.FindFont("Liberation Sans", 0);
    // Zero is refused as well as a negative answer: the task is to hold the negated index, and -0
    // could not be told from 0.
    ASSERT_GT(liberation, 0);
    // The font and bold are set before the dialog opens, because the grid is expected to start
    // with this font and the typed character to be bold.
    m_view->m_curTextAttrs.font = liberation;
    m_view->m_curTextAttrs.bold = 1;
    WithDialog([&](CWndTextSymbols& grid, QWidget* gridWindow) {
        EXPECT_EQ(grid.m_strFace, CString("Liberation Sans"));
        EXPECT_EQ(m_view->GetMouseState(), MS_IDLE); // the caret waits
        const int c = grid.m_nCell;
        // Column 2 of row 0 is 32 + 2 = 34, the double quote.
        DoubleClick(gridWindow, QPoint(2 * c + c / 2, c / 2)); // code 34
    });
    auto* typeTask = dynamic_cast<CDynamicTextTaskType*>(m_doc->m_taskStack.GetLastDoneTask());
    ASSERT_NE(typeTask, nullptr);
    EXPECT_EQ(typeTask->GetChar(), '"');
    EXPECT_EQ(typeTask->GetFont(), -liberation);
    EXPECT_EQ(typeTask->GetBold(), 1);
    CString typed;
    text->GetText(typed, 1);
    EXPECT_EQ(typed, CString("\""));
    EXPECT_EQ(m_view->GetMouseState(), MS_TEXT_EDITING); // editing again after the dialog
}

TEST_F(TextSymbols, InsertWithoutTextDoesNothing)
{
    auto* frame = new CTextRect;
    frame->Create(nullptr, 0, 0, 4000, 2000, RGB(0, 0, 0), RGB(255, 255, 255), LOGFONT{}, 1, nullptr, 0, 0);
    EditSelected(frame);
    // The text is noted beforehand, since even an empty block may hold its closing "\r".
    const CString before = frame->GetBlock()->GetText();
    WithDialog([&](CWndTextSymbols&, QWidget*) {
        // The text leaves the selection while the dialog is up.
        Page()->Unselect(frame);
        ClickModal(CDlgTextSymbols::IDC_INSERT);
        // The rectangle is placed by hand, not through EditSelected, which would also switch the
        // view to text editing while the dialog is up. The first insert thus meets an empty
        // selection, the second an object without text.
        auto* rect = new NoTextBox;
        Page()->InsertObject(0, 0, rect, FALSE);
        rect->SetParent(Page());
        Page()->SelectObject(rect, FALSE);
        ClickModal(CDlgTextSymbols::IDC_INSERT);
    });
    EXPECT_EQ(m_doc->m_taskStack.GetCount(), 0);
    EXPECT_EQ(frame->GetBlock()->GetText(), before);
}

// The bullets dialog takes the symbol instead of the text.
class BulletTarget : public CBulletSymbolTarget {
public:
    void SetBulletSymbol(BYTE charSet, const CString& face, BYTE ch) override
    {
        m_charSet = charSet;
        m_face = face;
        m_ch = ch;
    }
    // The starting values differ from those expected, SYMBOL_CHARSET and 48, so the checks can
    // pass only after SetBulletSymbol has been called.
    BYTE m_charSet = 99, m_ch = 0;
    CString m_face;
};

TEST_F(TextSymbols, ABulletsDialogTakesTheSymbolAndCloses)
{
    auto* frame = new CTextRect;
    frame->Create(nullptr, 0, 0, 4000, 2000, RGB(0, 0, 0), RGB(255, 255, 255), LOGFONT{}, 1, nullptr, 0, 0);
    EditSelected(frame);
    // The dialog is given a pointer to the target, so the target is declared first and outlives
    // it.
    BulletTarget target;
    CDlgTextSymbols dialog;
    // A text font is not among the symbol fonts: the first of them is shown.
    dialog.SetStart(m_app.FindFont("Liberation Sans", 0), &target);
    QStringList listed;
    bool closed = false;
    pavo_test::WhenModal([&] {
        auto* combo = qobject_cast<QComboBox*>(ModalControl(CDlgTextSymbols::IDC_FONTS));
        for (int i = 0; combo && i < combo->count(); ++i)
            listed << combo->itemText(i);
        // The -1 stands for a missing combo box and makes the check fail without touching a null
        // pointer.
        EXPECT_EQ(combo ? combo->currentIndex() : -1, 0);
        QTest::keyClick(ModalControl(CDlgTextSymbols::IDC_GRID), Qt::Key_Down); // 48
        ClickModal(CDlgTextSymbols::IDC_INSERT);
        // This still runs inside DoModal, so a dialog that has ended may be either gone or just
        // hidden; both count as closed. If it is still up, it is cancelled below, or DoModal would
        // not return.
        closed = QApplication::activeModalWidget() == nullptr || !QApplication::activeModalWidget()->isVisible();
        if (!closed)
            ClickModal(IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_FALSE(listed.isEmpty()) << "the symbol fonts";
    for (const QString& entry : listed) {
        EXPECT_FALSE(entry.contains(" (")) << entry.toStdString() << ": a symbol font has no script";
        EXPECT_EQ(m_app.FindFont(entry.toUtf8().constData(), SYMBOL_CHARSET) >= 0, true) << entry.toStdString();
    }
    EXPECT_TRUE(closed) << "a bullet's pick ends the dialog";
    EXPECT_EQ(target.m_ch, 48);
    // The first entry was current and was not changed, so its face is the one handed to the
    // target.
    EXPECT_EQ(target.m_face.ToQString(), listed.front());
    EXPECT_EQ(target.m_charSet, SYMBOL_CHARSET);
    // The frame was selected and being edited all along, yet the pick went to the target and left
    // no task.
    EXPECT_EQ(m_doc->m_taskStack.GetCount(), 0);
}

TEST_F(TextSymbols, TextFontsShowOneEntryPerScriptAndTheShortcutIsLabelled)
{
    auto* frame = new CTextRect;
    frame->Create(nullptr, 0, 0, 4000, 2000, RGB(0, 0, 0), RGB(255, 255, 255), LOGFONT{}, 1, nullptr, 0, 0);
    EditSelected(frame);
    WithDialog([&](CWndTextSymbols& grid, QWidget*) {
        auto* combo = qobject_cast<QComboBox*>(ModalControl(CDlgTextSymbols::IDC_FONTS));
        ASSERT_NE(combo, nullptr);
        // DejaVu Sans writes Latin, Greek and Cyrillic: one entry each, with the script's name.
        for (const char* script : {"Occidental", "Grec", "Cyrillique"})
            EXPECT_GE(combo->findText(QString("DejaVu Sans (%1)").arg(script)), 0) << script;
        // The bare face name must not be listed beside its entries with a script.
        EXPECT_EQ(combo->findText("DejaVu Sans"), -1);
        PickFace("DejaVu Sans (Grec)");
        // The script is split off the entry: the face stays "DejaVu Sans" and "Grec" becomes the
        // character set.
        EXPECT_EQ(grid.m_strFace, CString("DejaVu Sans"));
        EXPECT_EQ(grid.m_nCharSet, GREEK_CHARSET);
        const QList<QLabel*> labels = combo->window()->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "Raccourci :"; }));
    });
}

TEST(SymbolCtrl, TheCharacterFillsTheInnerBox)
{
    const CRect client(0, 0, 80, 80);
    const CRect inner = CSymbolCtrl::InnerBox(client);
    // Four frames of one pixel take 4 pixels from each side, leaving 72 x 72. The right and bottom
    // edges are exclusive, so the last inner pixel is 75.
    EXPECT_EQ(inner, CRect(4, 4, 76, 76));
    QImage image(client.Width(), client.Height(), QImage::Format_RGB32);
    // Red shows up whatever Draw leaves unpainted: its qGray is 255 * 11 / 32 = 87, below the
    // limit of 100 used further down, so a red pixel outside the inner box fails the test.
    image.fill(Qt::red);
    CSymbolCtrl ctrl;
    ctrl.m_strFace = "DejaVu Sans";
    ctrl.m_ch = 'H';
    CDC dc;
    dc.AttachImage(&image);
    ctrl.Draw(&dc, client);
    dc.DeleteDC();
    const auto sys = [](int index) {
        const DWORD c = GetSysColor(index);
        // COLORREF keeps red in the low byte and QRgb keeps blue there, so the channels are
        // swapped: 0x030201 becomes 0x010203.
        return QRgb((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    };
    // The mask drops the alpha byte, which sys leaves at zero.
    const auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    // Two sunken frames, then two raised ones.
    const struct {
        int inset;
        int topLeft, bottomRight;
    } frames[] = {{0, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
                  {1, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
                  {2, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
                  {3, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}};
    // Each side is sampled near its middle, away from the corners where two colours meet. The
    // opposite edge is 79 - inset: 76 for the innermost frame, the first pixel outside the inner
    // box.
    for (const auto& f : frames) {
        EXPECT_EQ(rgb(f.inset, 40), sys(f.topLeft)) << f.inset;
        EXPECT_EQ(rgb(40, f.inset), sys(f.topLeft)) << f.inset;
        EXPECT_EQ(rgb(79 - f.inset, 40), sys(f.bottomRight)) << f.inset;
        EXPECT_EQ(rgb(40, 79 - f.inset), sys(f.bottomRight)) << f.inset;
    }
    // The glyph: dark pixels only inside the inner box, spanning most of its
    // height, around the middle; white elsewhere inside.
    int top = 80, bottom = -1, left = 80, right = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                EXPECT_TRUE(inner.PtInRect(CPoint(x, y))) << x << "," << y;
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    // bottom keeps its -1 if no pixel was dark enough.
    ASSERT_GE(bottom, 0) << "no glyph drawn";
    EXPECT_GE(bottom - top + 1, inner.Height() / 2);
    // The middle may lie from 35 to 41, since 76 / 2 is 38.
    EXPECT_NEAR((left + right) / 2, inner.right / 2, 3);
    EXPECT_EQ(rgb(inner.left + 1, inner.top + 1), 0xFFFFFFu);
}

} // namespace
