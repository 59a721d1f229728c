// The background picture task: a picture file set on its page, or removed,
// and the exchange given back, also from another page.
#include "undo/CChangeBackgroundTask.h"

#include "tests/common/TestUtil.h"
#include "tests/undo/UndoHarness.h"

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
