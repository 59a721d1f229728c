// The modeless transformation dialogs in the main window: they follow the
// view that becomes active, and the copies panel's eyedropper takes a
// colour from the screen.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CRectangle.h"
#include "drawing/CSettings.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "resources/CommandIds.h"
#include "tests/app/FrameFixture.h"
#include "tests/app/controls/ControlTestUtil.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgTransform.h"
#include "view/dialogs/CDlgTransformCopies.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

class TransformDialogsGui : public ::testing::Test {
protected:
    TransformDialogsGui()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        m_frame = new CMainFrame;
        app_test::InstallMainFrame(m_app, m_frame, QSize(1200, 760));
    }
    ~TransformDialogsGui() override { app_test::RemoveMainFrame(m_app, m_frame); }

    // A new document whose page holds one selected w x h rectangle, of
    // one colour inside and out; answers its view's frame.
    CMDIChildWnd* DocumentWithRectangle(int w, int h, COLORREF color)
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        auto* doc = static_cast<CTavixDoc*>(m_app.GetNextDocTemplate(pos)->OpenDocumentFile(nullptr));
        QApplication::processEvents();
        if (!doc)
            return nullptr;
        CPage* page = doc->m_pCurrentPage;
        CSettings style;
        style.m_fillColor = style.m_lineColor = color;
        auto* box = new CRectangle;
        BuildRectangleObject(box, 0, 0, w, h, 1.0, style, FALSE);
        const POINT at{page->m_ptPosition.x + 2000000, page->m_ptPosition.y + 2000000};
        page->AddOffsetsHead(&at);
        page->InsertObject(at.x, at.y, box, FALSE);
        box->SetParent(page);
        page->SelectObject(box, FALSE);
        return m_frame->MDIGetActive();
    }
    // The command as the menu sends it.
    void Command(UINT id) { m_frame->SendMessage(WM_COMMAND, id); }
    CDlgTransform* Rotation() { return m_app.GetTransformDialog(CTavixApp::kDlgRotation); }

    CTavixApp m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(TransformDialogsGui, ActivatingAnotherViewRefreshesTheShownDialog)
{
    CMDIChildWnd* first = DocumentWithRectangle(2000000, 1000000, RGB(0, 0, 200));
    CMDIChildWnd* second = DocumentWithRectangle(3000000, 1500000, RGB(0, 0, 200));
    ASSERT_TRUE(first && second);
    m_frame->MDIActivate(first);
    QApplication::processEvents();
    Command(ID_ROTATE);
    CDlgTransform* dlg = Rotation();
    ASSERT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->m_box.Rect(), CRect(0, 0, 2000000, 1000000));
    m_frame->MDIActivate(second);
    QApplication::processEvents();
    EXPECT_EQ(dlg->m_box.Rect(), CRect(0, 0, 3000000, 1500000));
    m_frame->MDIActivate(first);
    QApplication::processEvents();
    EXPECT_EQ(dlg->m_box.Rect(), CRect(0, 0, 2000000, 1000000));
}

// A click on a red pixel gives the end sample that red; turning the
// eyedropper off from the keyboard puts the previous colour back.
TEST_F(TransformDialogsGui, EyedropperTakesTheEndColourFromTheScreen)
{
    ASSERT_TRUE(DocumentWithRectangle(2000000, 1000000, RGB(0, 0, 200)));
    Command(ID_ROTATE);
    CDlgTransformCopies* panel = Rotation()->Copies();
    ASSERT_TRUE(panel->IsGradientEnabled());
    auto* pipette = qobject_cast<QCheckBox*>(panel->GetDlgItem(ID_PIPETTE)->m_hWnd);
    ASSERT_NE(pipette, nullptr);
    pavo_test::ColorFiller red(QColor(255, 0, 0), QRect(560, 420, 120, 80));
    QApplication::setActiveWindow(Rotation()->m_hWnd);

    QTest::mouseClick(pipette, Qt::LeftButton);
    ASSERT_TRUE(panel->m_bPipette);
    pavo_test::MoveCapturedMouseTo(panel->m_hWnd, red.Centre());
    pavo_test::ReleaseCapturedMouseAt(panel->m_hWnd, red.Centre());
    EXPECT_FALSE(panel->m_bPipette);
    EXPECT_FALSE(pipette->isChecked());
    EXPECT_EQ(panel->m_sampleTo.m_color, 0x020000FFu);

    // Started again from another colour and cancelled with the space bar on
    // the button: the red seen on the way goes, the colour comes back.
    panel->m_sampleTo.m_color = RGB(1, 2, 3);
    pipette->setFocus();
    QTest::keyClick(pipette, Qt::Key_Space);
    ASSERT_TRUE(panel->m_bPipette);
    pavo_test::MoveCapturedMouseTo(panel->m_hWnd, red.Centre());
    EXPECT_EQ(panel->m_sampleTo.m_color, 0x020000FFu);
    QTest::keyClick(pipette, Qt::Key_Space);
    EXPECT_FALSE(panel->m_bPipette);
    EXPECT_EQ(panel->m_sampleTo.m_color, RGB(1, 2, 3));
}
