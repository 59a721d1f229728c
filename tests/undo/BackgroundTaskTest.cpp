// The background picture task: a picture file set on its page, or removed,
// and the exchange given back, also from another page.
#include "undo/CChangeBackgroundTask.h"

#include "pictures/CBackBmp.h"

#include "tests/common/TestUtil.h"
#include "tests/undo/UndoHarness.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace undo_test;

namespace {

using BackgroundTask = UndoHarness;

CString Picture(const pavo_test::ScratchDir& dir, const char* name)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.save(dir.file(name));
    return CString::FromQString(dir.file(name));
}

} // namespace

TEST_F(BackgroundTask, PictureSetReplacedAndRemovedComeBackOnTheirPage)
{
    pavo_test::ScratchDir dir;
    const CString first = Picture(dir, "un.png"), second = Picture(dir, "deux.png");
    Show(2);
    ExpectRoundTrip([&] { return new CChangeBackgroundTask(&m_doc, first); });
    EXPECT_TRUE(Page(2)->m_bHasBackground);
    EXPECT_EQ(Page(2)->GetBackgroundFileName(), first);

    ExpectRoundTrip([&] { return new CChangeBackgroundTask(&m_doc, second); });
    EXPECT_EQ(Page(2)->GetBackgroundFileName(), second);
    // Undone from another page: the task's own page gets the first picture back.
    Show(3);
    m_stack.Undo();
    EXPECT_EQ(m_doc.GetPageNumber(m_doc.m_pCurrentPage), 2);
    EXPECT_EQ(Page(2)->GetBackgroundFileName(), first);
    EXPECT_FALSE(Page(3)->m_bHasBackground);
    m_stack.Redo();

    ExpectRoundTrip([&] { return new CChangeBackgroundTask(&m_doc, CString()); });
    EXPECT_FALSE(Page(2)->m_bHasBackground);
    EXPECT_TRUE(Page(2)->GetBackgroundFileName().IsEmpty());
    EXPECT_EQ(std::string(CChangeBackgroundTask(&m_doc, CString()).GetName()), "Changement Image de fond");
}

// A catalogue paper's picture removed, its file gone, then undone: the
// picture comes back from the task, with the paper's reference, name and
// fit-to-label flag; redo removes it again.
TEST_F(BackgroundTask, ARemovedPaperPictureComesBackWithoutItsFile)
{
    pavo_test::ScratchDir dir;
    const CString file = Picture(dir, "papier.png");
    ASSERT_TRUE(Page(1)->LoadPaperPicture(file, "REF-12", "Ref. 12"));
    Page(1)->m_pBackground->m_bFitToLabel = TRUE;
    const CBackBmp* picture = Page(1)->m_pBackground;
    m_stack.AddTask(new CChangeBackgroundTask(&m_doc, CString()));
    EXPECT_FALSE(Page(1)->m_bHasBackground);
    ASSERT_TRUE(QFile::remove(dir.file("papier.png")));
    m_stack.Undo();
    EXPECT_EQ(Page(1)->m_pBackground, picture);
    EXPECT_TRUE(Page(1)->m_bHasBackground);
    EXPECT_TRUE(Page(1)->m_pBackground->m_bFitToLabel);
    EXPECT_EQ(Page(1)->GetPaperRef(), CString("REF-12"));
    EXPECT_EQ(Page(1)->GetBackgroundFileName(), file);
    m_stack.Redo();
    EXPECT_EQ(Page(1)->m_pBackground, nullptr);
    EXPECT_TRUE(Page(1)->GetPaperRef().IsEmpty());
}
