// A drawing session through the window's own mouse events: the tool
// commands, a rectangle, an ellipse, a line and a polyline, each one undo
// step; the saved file holds the four shapes. With PAVO_DRAW_SHOT set, the
// window's picture is written there (run under xvfb-run to look at it).
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CLine.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tests/common/TestUtil.h"
#include "tests/view/ViewFixture.h"
#include "tests/view/WindowMouse.h"

#include <gtest/gtest.h>

#include <cstdlib>

using view_test::ClickOn;
using view_test::DoubleClickOn;
using view_test::DragOn;
using view_test::ViewScene;

namespace {

CString UndoLabel(ViewScene& s)
{
    CCmdUI ui(ID_EDIT_UNDO);
    s.view.OnCmdMsg(ID_EDIT_UNDO, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(&ui));
    return ui.m_strText;
}

void Tool(ViewScene& s, UINT id) { s.doc.OnCmdMsg(id, CN_COMMAND, 0); }

} // namespace

TEST(DrawGui, FourShapesDrawnWithTheMouseAreSavedAndUndoneOneByOne)
{
    ViewScene s;
    s.doc.OnModeDrawing(51194);
    QWidget* w = s.Window();
    const CString created = CString::FromUtf8("Annuler Création\tCtrl+Z");

    Tool(s, 51207); // rectangle
    EXPECT_EQ(s.doc.m_nTool, 5);
    DragOn(w, QPoint(60, 60), QPoint(220, 160));
    EXPECT_EQ(UndoLabel(s), created);
    Tool(s, 51210); // ellipse
    DragOn(w, QPoint(260, 60), QPoint(420, 170));
    Tool(s, 51198); // line
    DragOn(w, QPoint(60, 220), QPoint(400, 260));
    Tool(s, 51200); // polyline: three clicks and a double click
    ClickOn(w, QPoint(450, 220));
    ClickOn(w, QPoint(540, 250));
    ClickOn(w, QPoint(470, 330));
    DoubleClickOn(w, QPoint(560, 360));
    EXPECT_EQ(s.Tasks().GetDoneCount(), 4);
    EXPECT_EQ(UndoLabel(s), created);
    EXPECT_EQ(s.Page()->GetChildCount(), 4);

    const QImage shot = s.Repainted();
    if (const char* path = std::getenv("PAVO_DRAW_SHOT"))
        shot.save(QString::fromLocal8Bit(path));

    pavo_test::ScratchDir dir;
    const CString file = CString::FromQString(dir.file("dessin.qvs"));
    ASSERT_TRUE(s.doc.OnSaveDocument(file));
    {
        CTavixDoc reread;
        ASSERT_TRUE(reread.OnOpenDocument(file));
        CPage* page = reread.GetPage(0);
        ASSERT_NE(page, nullptr);
        std::vector<const CRuntimeClass*> classes;
        for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;)
            classes.push_back(page->GetNextChild(&pos)->GetRuntimeClass());
        const std::vector<const CRuntimeClass*> expected = {RUNTIME_CLASS(CLine), RUNTIME_CLASS(CLine),
                                                            RUNTIME_CLASS(CEllipse), RUNTIME_CLASS(CLine)};
        EXPECT_EQ(classes, expected); // front first: polyline, line, ellipse, rectangle
    }

    for (int left = 3; left >= 0; --left) {
        s.Tasks().Undo();
        EXPECT_EQ(s.Page()->GetChildCount(), left);
    }
    CCmdUI ui(ID_EDIT_UNDO);
    s.view.OnCmdMsg(ID_EDIT_UNDO, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(&ui));
    EXPECT_FALSE(ui.m_bEnabled);
}
