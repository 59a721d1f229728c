// The colour window as a user reaches it: a rectangle drawn and picked with
// the mouse, the selection bar's "Couleur du remplissage" button, a red cell
// of the colour grid. The rectangle and the bar's swatch turn red, one undo
// gives the old fill back, and the saved file keeps the red. With
// PAVO_COLOR_SHOT set, the main window's picture is written there and the
// colour window's beside it (run under xvfb-run to look at them).
#include "view/dialogs/color/CColorsBar.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "view/dialogs/color/CDlgColor.h"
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
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CColorCommands.h"
#include "tests/app/controls/ControlTestUtil.h"
#include "drawing/CTmpGroup.h"
#include "undo/CExtrusionTask.h"

#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QCheckBox>
#include <QLineEdit>
#include <initializer_list>
#include <QTest>
#include <cstdlib>
#include "tests/app/FrameFixture.h"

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
        app_test::InstallMainFrame(m_app, m_frame, QSize(1200, 760));
    }
    ~ColorWindowGui() override
    {
        app_test::RemoveMainFrame(m_app, m_frame);
    }
    CTavixDoc* NewDocument()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        auto* doc = static_cast<CTavixDoc*>(m_app.GetNextDocTemplate(pos)->OpenDocumentFile(nullptr));
        QApplication::processEvents();
        return doc;
    }
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }

    // A new document with shapes drawn by the mouse (rectangles, or lines when the
    // rectangle's corners share a y), then the arrow tool.
    CTavixView* DrawShapes(std::initializer_list<QRect> shapes)
    {
        CTavixDoc* doc = NewDocument();
        CTavixView* view = doc ? m_frame->GetActiveTavixView() : nullptr;
        if (!view)
            return nullptr;
        doc->OnModeDrawing(51194);
        for (const QRect& r : shapes) {
            doc->OnCmdMsg(r.height() <= 1 ? ID_TOOL_LINE : ID_TOOL_RECTANGLE, CN_COMMAND, 0);
            view_test::DragOn(view->m_hWnd, r.topLeft(), r.topLeft() + QPoint(r.width(), r.height() - 1));
        }
        doc->OnCmdMsg(ID_MODE_SELECTION, CN_COMMAND, 0);
        return view;
    }
    // A new document with one rectangle drawn and picked by the mouse.
    CTavixView* PickedRectangle()
    {
        CTavixView* view = DrawShapes({QRect(560, 200, 200, 140)});
        if (view)
            view_test::ClickOn(view->m_hWnd, QPoint(660, 270));
        return view;
    }
    static CTavixDoc* DocOf(CTavixView* view) { return view->GetTavixDocument(); }
    // The style record of the object at index i of the current page.
    static CSettings StyleOf(CTavixView* view, int i)
    {
        CSettings style;
        POSITION pos = view->m_pCurrentPage->GetFirstChildPosition(nullptr);
        CDraw* object = nullptr;
        for (int k = 0; k <= i && pos; ++k)
            object = view->m_pCurrentPage->GetNextChild(&pos);
        if (object)
            object->GetSettings(&style);
        return style;
    }
    static CDlgColor* ColorWindow(CTavixView* view) { return view->Commands<CColorCommands>().GetColorDialog(); }
    // The fill colour command, as the selection bar's button sends it, and the window it opens.
    CDlgColor* OpenFillColorWindow(CTavixView* view)
    {
        Command(ID_COLOR_FILL);
        return ColorWindow(view);
    }
    static QWidget* Control(CDlgColor* dialog, int id)
    {
        CWnd* w = dialog->GetDlgItem(id);
        return w ? w->m_hWnd : nullptr;
    }
    static int CheckedButton(CDlgColor* dialog)
    {
        for (int i = 0; i < CDlgColor::kButtons; ++i)
            if (dialog->IsDlgButtonChecked(CDlgColor::IDC_BUTTON_FIRST + i))
                return i;
        return -1;
    }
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

// Which colour button each kind selects, over a rectangle (no graphic text).
TEST_F(ColorWindowGui, KindTableSelectsItsColourButton)
{
    CTavixView* view = PickedRectangle();
    ASSERT_NE(view, nullptr);
    CDlgColor* dialog = OpenFillColorWindow(view);
    ASSERT_NE(dialog, nullptr);
    CSettings& record = view->StyleRecord(1);
    const struct {
        int kind, button;
    } table[] = {{8, 1}, {9, 2}, {10, 0}, {11, 1}, {12, 4}, {13, 5}, {15, 3}};
    for (const auto& row : table) {
        dialog->SetColor(RGB(1, 2, 3), &record, row.kind);
        dialog->UpdateFromSelection();
        EXPECT_EQ(CheckedButton(dialog), row.button) << row.kind;
        EXPECT_EQ(Control(dialog, CDlgColor::IDC_NO_OUTLINE)->isVisible(), row.button == 0) << row.kind;
        EXPECT_EQ(Control(dialog, CDlgColor::IDC_NO_FILL)->isVisible(), row.button == 1) << row.kind;
        EXPECT_FALSE(Control(dialog, CDlgColor::IDC_NO_SHADOW)->isVisible()) << row.kind;
    }
    // A rectangle offers its outline, fill and second colours besides the shadow.
    EXPECT_EQ(dialog->GetOfferedButtons(), 1 | 2 | 4 | 8);
}

// Offered buttons are only ever added: a text frame's outline and text colours
// stay offered when a rectangle is selected again.
TEST_F(ColorWindowGui, OfferedButtonsAreOnlyEverAdded)
{
    CTavixView* view = PickedRectangle();
    ASSERT_NE(view, nullptr);
    CDlgColor* dialog = OpenFillColorWindow(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetOfferedButtons(), 1 | 2 | 4 | 8);
    CDraw* rectangle = view->GetSingleSelection();
    ASSERT_NE(rectangle, nullptr);

    CPage* page = view->m_pCurrentPage;
    auto* frame = new CTextRect;
    frame->Create(nullptr, 0, 0, 3000000, 1000000, 0, 0x0200FFFF, LOGFONT{}, 0, nullptr, 0, 0);
    const POINT at{page->m_ptPosition.x + 1000000, page->m_ptPosition.y + 1000000};
    page->AddOffsetsHead(&at);
    page->InsertObject(at.x, at.y, frame, FALSE);
    frame->SetParent(page);
    page->SelectObject(frame, FALSE);
    ASSERT_EQ(view->GetSingleSelection(), frame);
    dialog->UpdateFromSelection();
    const int withText = dialog->GetOfferedButtons();
    EXPECT_EQ(withText & (1 | 16 | 32), 1 | 16 | 32);

    page->SelectObject(rectangle, FALSE);
    ASSERT_EQ(view->GetSingleSelection(), rectangle);
    dialog->UpdateFromSelection();
    EXPECT_EQ(dialog->GetOfferedButtons(), withText);
}

// The window follows the selection: the colour of its kind, hidden with nothing selected.
TEST_F(ColorWindowGui, FollowsTheSelection)
{
    CTavixView* view = DrawShapes({QRect(200, 200, 200, 140), QRect(560, 200, 200, 140)});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->m_pCurrentPage->GetChildCount(), 2);
    view_test::ClickOn(view->m_hWnd, QPoint(660, 270));
    CDlgColor* dialog = OpenFillColorWindow(view);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->GetOfferedButtons(), 1 | 2 | 4 | 8);
    const int kind = dialog->GetKind();
    dialog->m_pUsual->SendMessage(WM_COLORCHANGED, 0, LPARAM(0x020000FF)); // red
    // Exactly one of the two rectangles turned red.
    const int redOne = (StyleOf(view, 0).m_fillColor & kRgbMask) == kRed ? 0 : 1;
    ASSERT_EQ(StyleOf(view, redOne).m_fillColor & kRgbMask, kRed);
    const COLORREF otherFill = StyleOf(view, 1 - redOne).m_fillColor;
    ASSERT_NE(otherFill & kRgbMask, kRed);

    // The other rectangle: its fill is shown; back to the first: red, on the grid's red cell.
    view_test::ClickOn(view->m_hWnd, QPoint(300, 270));
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(dialog->GetColor(), otherFill);
    EXPECT_EQ(dialog->GetKind(), kind);
    view_test::ClickOn(view->m_hWnd, QPoint(660, 270));
    EXPECT_EQ(dialog->GetColor() & kRgbMask, kRed);
    EXPECT_EQ(dialog->m_pUsual->m_grid.GetSelectedIndex(), 16);

    // Nothing selected: the window hides.
    view_test::ClickOn(view->m_hWnd, QPoint(900, 600));
    ASSERT_TRUE(view->NothingSelected());
    EXPECT_FALSE(dialog->IsWindowVisible());
}

// A single picked rectangle offers its outline colour: the outline button
// and a red cell turn its outline red, not its fill.
TEST_F(ColorWindowGui, OutlineButtonColoursASingleRectanglesOutline)
{
    CTavixView* view = PickedRectangle();
    ASSERT_NE(view, nullptr);
    CDlgColor* dialog = OpenFillColorWindow(view);
    ASSERT_NE(dialog, nullptr);
    QWidget* outline = Control(dialog, CDlgColor::IDC_BUTTON_FIRST);
    ASSERT_NE(outline, nullptr);
    ASSERT_TRUE(outline->isVisible());
    const COLORREF fill = StyleOf(view, 0).m_fillColor;
    QTest::mouseClick(outline, Qt::LeftButton);
    EXPECT_EQ(CheckedButton(dialog), 0);
    dialog->m_pUsual->SendMessage(WM_COLORCHANGED, 0, LPARAM(0x020000FF)); // red
    EXPECT_EQ(StyleOf(view, 0).m_lineColor & kRgbMask, kRed);
    EXPECT_EQ(StyleOf(view, 0).m_fillColor, fill);
}

// "Pas de remplissage" and "Pas de contour" reach the selected rectangle, each as one undo step.
TEST_F(ColorWindowGui, NoFillAndNoOutlineChangeTheObject)
{
    CTavixView* view = PickedRectangle();
    ASSERT_NE(view, nullptr);
    CTavixDoc* doc = DocOf(view);
    CDlgColor* dialog = OpenFillColorWindow(view);
    ASSERT_NE(dialog, nullptr);
    const struct {
        int button, box;
        int CSettings::*field;
        int on, off;
    } table[] = {{1, CDlgColor::IDC_NO_FILL, &CSettings::m_fillKind, 0, kFillSolid},
                 {0, CDlgColor::IDC_NO_OUTLINE, &CSettings::m_dashStyle, 5, 0}};
    CSettings& record = view->StyleRecord(1);
    for (const auto& row : table) {
        dialog->SetColor(dialog->GetColor(), &record, row.button == 0 ? 10 : 8);
        dialog->UpdateFromSelection();
        auto* box = qobject_cast<QCheckBox*>(Control(dialog, row.box));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible()) << row.box;
        EXPECT_FALSE(box->isChecked());
        const int done = doc->m_taskStack.GetDoneCount();
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(StyleOf(view, 0).*row.field, row.on) << row.box;
        EXPECT_EQ(doc->m_taskStack.GetDoneCount(), done + 1);
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(StyleOf(view, 0).*row.field, row.off) << row.box;
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(StyleOf(view, 0).*row.field, row.on) << row.box;
        Command(ID_EDIT_REDO);
    }
}

// "Supprimer l'ombre" takes the rectangle's shadow away as one undo step and closes the window.
TEST_F(ColorWindowGui, RemovingTheShadowIsOneStepAndCloses)
{
    CTavixView* view = PickedRectangle();
    ASSERT_NE(view, nullptr);
    CTavixDoc* doc = DocOf(view);
    doc->m_taskStack.AddTask(new CExtrusionTask(doc, CExtrusionParams(5.0, 5.0, 1.0, 4, 0)));
    ASSERT_TRUE(CDlgColor::SelectionHasExtrusion(view->CurrentSelection()));
    const int done = doc->m_taskStack.GetDoneCount();
    Command(ID_COLOR_SHADOW);
    CDlgColor* dialog = ColorWindow(view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetKind(), 15);
    EXPECT_EQ(CheckedButton(dialog), 3);
    auto* box = qobject_cast<QCheckBox*>(Control(dialog, CDlgColor::IDC_NO_SHADOW));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(CDlgColor::SelectionHasExtrusion(view->CurrentSelection()));
    EXPECT_EQ(doc->m_taskStack.GetDoneCount(), done + 1);
    EXPECT_FALSE(dialog->IsWindowVisible());
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(CDlgColor::SelectionHasExtrusion(view->CurrentSelection()));
}

// Typing into H counts when the field loses the focus; an arrow counts at once.
TEST_F(ColorWindowGui, HueFieldWaitsForTheFocusToLeaveAndArrowsActAtOnce)
{
    CTavixView* view = PickedRectangle();
    ASSERT_NE(view, nullptr);
    CTavixDoc* doc = DocOf(view);
    CDlgColor* dialog = OpenFillColorWindow(view);
    ASSERT_NE(dialog, nullptr);
    dialog->m_pUsual->SendMessage(WM_COLORCHANGED, 0, LPARAM(0x020000FF)); // red
    auto* tabs = dialog->m_hWnd->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(dialog->m_pFull->IsWindowVisible());
    QApplication::setActiveWindow(dialog->m_hWnd);
    const int done = doc->m_taskStack.GetDoneCount();
    const COLORREF red = dialog->GetColor();

    auto* hue = qobject_cast<QLineEdit*>(dialog->m_pFull->GetDlgItem(CDlgPaletteFull::IDC_H)->m_hWnd);
    ASSERT_NE(hue, nullptr);
    hue->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(hue->hasFocus());
    hue->selectAll();
    QTest::keyClicks(hue, "120");
    EXPECT_EQ(hue->text(), QString("120"));
    EXPECT_EQ(dialog->GetColor(), red);
    EXPECT_EQ(doc->m_taskStack.GetDoneCount(), done);

    dialog->m_pFull->GetDlgItem(CDlgPaletteFull::IDC_S)->m_hWnd->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog->GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(StyleOf(view, 0).m_fillColor, RGB(0, 255, 0));
    EXPECT_GT(doc->m_taskStack.GetDoneCount(), done);

    // The down arrow of V: one step darker at once.
    const int before = doc->m_taskStack.GetDoneCount();
    QWidget* arrows = dialog->m_pFull->GetDlgItem(CDlgPaletteFull::IDC_V_SPIN)->m_hWnd;
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, arrows->height() - 3));
    EXPECT_EQ(dialog->GetColor(), RGB(0, 254, 0));
    EXPECT_GT(doc->m_taskStack.GetDoneCount(), before);
}

// The pipette over a window of (10, 200, 30) gives that plain colour to the rectangle; activating another
// window turns it off and takes nothing.
TEST_F(ColorWindowGui, PipetteReadsTheScreenAndStopsWhenAnotherWindowIsActivated)
{
    CTavixView* view = PickedRectangle();
    ASSERT_NE(view, nullptr);
    CTavixDoc* doc = DocOf(view);
    CDlgColor* dialog = OpenFillColorWindow(view);
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(dialog->m_hWnd);
    pavo_test::ColorFiller filler(QColor(10, 200, 30), QRect(560, 420, 120, 80));
    auto* pipette = qobject_cast<QCheckBox*>(Control(dialog, ID_PIPETTE));
    ASSERT_NE(pipette, nullptr);

    QTest::mouseClick(pipette, Qt::LeftButton);
    ASSERT_TRUE(dialog->IsPipetteOn());
    pavo_test::MoveCapturedMouseTo(dialog->m_hWnd, filler.Centre());
    pavo_test::ReleaseCapturedMouseAt(dialog->m_hWnd, filler.Centre());
    EXPECT_FALSE(dialog->IsPipetteOn());
    EXPECT_FALSE(pipette->isChecked());
    EXPECT_EQ(dialog->GetColor(), RGB(10, 200, 30));
    EXPECT_EQ(StyleOf(view, 0).m_fillColor, RGB(10, 200, 30));

    const int done = doc->m_taskStack.GetDoneCount();
    QApplication::setActiveWindow(dialog->m_hWnd);
    QTest::mouseClick(pipette, Qt::LeftButton);
    ASSERT_TRUE(dialog->IsPipetteOn());
    QApplication::setActiveWindow(filler.Window());
    filler.Window()->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->IsPipetteOn(), 2000);
    EXPECT_FALSE(pipette->isChecked());
    // A later click elsewhere takes nothing.
    pavo_test::ReleaseCapturedMouseAt(dialog->m_hWnd, view->m_hWnd->mapToGlobal(QPoint(900, 600)));
    EXPECT_EQ(dialog->GetColor(), RGB(10, 200, 30));
    EXPECT_EQ(doc->m_taskStack.GetDoneCount(), done);
}

} // namespace
