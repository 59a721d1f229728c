// A line's context menu as it opens on the screen after a right click. With
// PAVO_MENU_SCREENSHOT set to a file name the screen is saved there, e.g.
//   PAVO_MENU_SCREENSHOT=/tmp/menu.png QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1280x800x24"
//       build/tests/test_drawing --gtest_filter='ContextMenuShow*'
#include "DrawFixtures.h"

#include "app/ToolBarResources.h"
#include "drawing/CLine.h"
#include "platform/win/CWnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace drawing_test;

namespace {

// Opens the object's menu where the window is right-clicked.
class ClickWindow : public QWidget {
public:
    explicit ClickWindow(CDraw* pObject) : m_pObject(pObject) { m_wnd.Attach(this); }
    ~ClickWindow() override { m_wnd.Detach(); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton)
            m_pObject->OnContextMenu(&m_wnd, CPoint(event->position().toPoint().x(), event->position().toPoint().y()));
    }

private:
    CDraw* m_pObject;
    CWnd m_wnd;
};

QMenu* ShownMenu()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            return menu;
    return nullptr;
}

} // namespace

TEST(ContextMenuShow, LineMenuOpensAtTheClickWithIcons)
{
    RegisterToolBarResources();
    PageScene scene;
    auto* line = new CLine;
    const POINT pts[2] = {{0, 0}, {100000, 0}};
    line->Create(pts, 2, 1.0, CSettings(), FALSE, TRUE, FALSE);
    AddTail(scene.page.get(), line);

    ClickWindow window(line);
    window.resize(500, 400);
    window.move(100, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(40, 30));
    QTest::qWait(300);

    QMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pos(), window.mapToGlobal(QPoint(40, 30)));
    int icons = 0;
    bool french = false;
    for (QAction* a : menu->actions()) {
        icons += !a->icon().isNull();
        french = french || a->text() == QString::fromUtf8("Médiatrice");
    }
    EXPECT_TRUE(french);
    EXPECT_GE(icons, 3); // cut, copy, delete, copy format at least
    if (const QByteArray file = qgetenv("PAVO_MENU_SCREENSHOT"); !file.isEmpty()) {
        QScreen* screen = window.screen();
        QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
        if (shot.isNull() || QGuiApplication::platformName() == QLatin1String("offscreen")) {
            // Offscreen windows are not on any screen: paint them together.
            shot = QPixmap(900, 700);
            shot.fill(Qt::darkGray);
            QPainter painter(&shot);
            painter.drawPixmap(window.pos(), window.grab());
            painter.drawPixmap(menu->pos(), menu->grab());
        }
        shot.save(QString::fromLocal8Bit(file));
    }
    menu->close();
}
