// "Édition" > "Effets" as a user reaches it: the item a selected picture adds
// to the menu bar, alive, opening the effects dialog on that picture.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDocTemplate.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/app/FrameFixture.h"
#include "view/dialogs/CDIBSheet.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

class PictureEffectsMenu : public ::testing::Test {
protected:
    PictureEffectsMenu()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        m_frame = new CMainFrame;
        app_test::InstallMainFrame(m_app, m_frame, QSize(1200, 760));
    }
    ~PictureEffectsMenu() override { app_test::RemoveMainFrame(m_app, m_frame); }

    // A new document with one picture on its page, selected as a click selects it.
    CForeBmp* SelectedPicture()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        auto* doc = static_cast<CTavixDoc*>(m_app.GetNextDocTemplate(pos)->OpenDocumentFile(nullptr));
        QApplication::processEvents();
        if (!doc)
            return nullptr;
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 40));
        struct_LEAD_Bitmap bitmap;
        L_BitmapFromImage(&bitmap, image);
        auto* picture = new CForeBmp;
        EXPECT_TRUE(picture->LoadFromBitmap(0, 0, bitmap));
        L_FreeBitmap(&bitmap);
        CPage* page = doc->m_pCurrentPage;
        const POINT at{page->m_ptPosition.x + 1000000, page->m_ptPosition.y + 1000000};
        page->AddOffsetsHead(&at);
        page->InsertObject(at.x, at.y, picture, FALSE);
        picture->SetParent(page);
        doc->SelectObject(picture);
        return picture;
    }

    // The menu bar's drop-down and its item, brought up to date as opening it does.
    QAction* EditionItem(const QString& text)
    {
        for (QAction* top : m_frame->MainWindow()->menuBar()->actions())
            if (top->text() == QStringLiteral("&Edition") && top->menu()) {
                emit top->menu()->aboutToShow();
                for (QAction* item : top->menu()->actions())
                    if (item->text() == text)
                        return item;
            }
        return nullptr;
    }

    CTavixApp m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(PictureEffectsMenu, TheEditionItemOpensTheEffectsDialogOnThePicture)
{
    CForeBmp* picture = SelectedPicture();
    ASSERT_NE(picture, nullptr);
    QAction* effects = EditionItem("Effets");
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->isEnabled());
    QString caption;
    int group = -1;
    pavo_test::WhenModal([&] {
        auto* sheet = dynamic_cast<CDIBSheet*>(CWnd::FromHandle(QApplication::activeModalWidget()));
        caption = QApplication::activeModalWidget()->windowTitle();
        group = sheet ? sheet->GetGroup() : -1;
        pavo_test::ClickModal(CDIBSheet::IDC_APPLY);
        pavo_test::ClickModal(IDOK);
    });
    effects->trigger();
    EXPECT_EQ(caption, QString::fromUtf8("Effets sur l'image"));
    EXPECT_EQ(group, 0);
    // What it applied went onto the selected picture.
    EXPECT_EQ(picture->m_dib.m_effects.size(), 1u);
}

} // namespace
