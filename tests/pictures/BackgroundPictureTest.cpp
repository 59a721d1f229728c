// The page's background picture: turned with the page, fitted, stored,
// copied and exported.
#include "pictures/CBackBmp.h"

#include "document/CPage.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/pictures/PictureTestState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

using pavo_test::Bytes;

namespace {

struct BackgroundScene {
    BackgroundScene() { QDir().mkpath(dir.path()); }
    // Writes a one-coloured PNG and returns its path. The name holds only the size, so a second
    // call with the same size overwrites the same file. A turn can't be seen in the pixels, so the
    // tests read it from m_nTurn and from the sides of the display bitmap.
    CString Picture(int w, int h)
    {
        const QString path = dir.filePath(QString("back-%1x%2.png").arg(w).arg(h));
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path);
        return CString::FromQString(path);
    }
    picture_test::PictureState state;
    // QTemporaryDir removes the folder with all its files when the scene ends, so paths from
    // Picture hold only while the scene lives.
    QTemporaryDir dir;
};

// A portrait page; swapped, the two values give the landscape one. The export factor 0.00004 used
// below makes the width 21000000 x 0.00004 = 840 pixels.
constexpr int kPortraitW = 21000000, kPortraitH = 29700000;

} // namespace

TEST(BackgroundPicture, LoadingTurnsThePixelsToThePage)
{
    BackgroundScene s;
    // Page size, picture size, turn state: quarter turns the picture counts
    // (1: +90, 3: -90, 2: half) and the display size that results.
    const struct {
        int pageW, pageH, w, h, state, turns;
    } cases[] = {
        {kPortraitW, kPortraitH, 60, 40, 1, 3}, {kPortraitW, kPortraitH, 60, 40, 3, 1},
        {kPortraitW, kPortraitH, 40, 60, 1, 0}, {kPortraitW, kPortraitH, 40, 60, 3, 2},
        {kPortraitH, kPortraitW, 60, 40, 0, 2}, {kPortraitH, kPortraitW, 60, 40, 2, 0},
    };
    for (const auto& c : cases) {
        CBackBmp back;
        ASSERT_TRUE(back.LoadBackground(c.pageW, c.pageH, s.Picture(c.w, c.h), c.state, TRUE));
        EXPECT_EQ(back.m_dib.m_nTurn, c.turns) << c.w << "x" << c.h << " state " << c.state;
        // Two truth values are compared: the display must be upright just when the page is. A 60 x
        // 40 picture on the portrait page takes 1 or 3 quarter turns and shows as 40 x 60.
        EXPECT_EQ(back.m_dib.m_bmpDisplay.Width < back.m_dib.m_bmpDisplay.Height, c.pageW < c.pageH);
        EXPECT_EQ(back.Rect(), CRect(0, 0, c.pageW, c.pageH));
        EXPECT_EQ(back.BaseRect(), CRect(0, 0, c.pageW, c.pageH));
        // Corners run clockwise: index 1 is the top right, 2 the bottom right and 3 the bottom
        // left, as the tests below check.
        EXPECT_EQ(back.Corners()[2], CPoint(c.pageW, c.pageH));
        EXPECT_EQ(back.GetTurnState(), c.state);
    }
    // A file that is no picture: FALSE, the frame and the picture stay.
    CBackBmp back;
    ASSERT_TRUE(back.LoadBackground(kPortraitW, kPortraitH, s.Picture(40, 60), 1, TRUE));
    // Picture writes only names that begin with "back-", so nothing exists at this path. The 5 x 5
    // page differs from the loaded one, so a frame changed before the load failed would show in
    // Rect.
    EXPECT_FALSE(back.LoadBackground(5, 5, CString::FromQString(s.dir.filePath("none.png")), 2, FALSE));
    EXPECT_EQ(back.Rect(), CRect(0, 0, kPortraitW, kPortraitH));
    EXPECT_TRUE(back.m_dib.m_bmpOriginal.Flags.Allocated);
}

TEST(BackgroundPicture, FittingFollowsTheTurnsOfThePage)
{
    BackgroundScene s;
    // From a portrait page in state `from` to the new size in state `to`.
    const struct {
        // The page sizes, not the states, decide whether the orientation changes: 1 to 0 gives 3
        // on the landscape page but 0 on the portrait one. When the orientation stays, the second
        // bit decides: 1 (01) to 3 (11) flips it, 1 to 0 (00) does not.
        int from, to, pageW, pageH, turned;
    } cases[] = {
        {1, 2, kPortraitH, kPortraitW, 1}, // orientation changes: +90
        {1, 0, kPortraitH, kPortraitW, 3}, // -90
        {1, 3, kPortraitW, kPortraitH, 2}, // same orientation, second bit differs: half
        {1, 0, kPortraitW, kPortraitH, 0}, // same orientation, no turn
    };
    for (const auto& c : cases) {
        CBackBmp back;
        ASSERT_TRUE(back.LoadBackground(kPortraitW, kPortraitH, s.Picture(40, 60), c.from, TRUE));
        // Starting from 0 makes the count after FitToPage exactly the turn it added.
        ASSERT_EQ(back.m_dib.m_nTurn, 0);
        back.FitToPage(c.pageW, c.pageH, c.to);
        EXPECT_EQ(back.m_dib.m_nTurn, c.turned) << c.from << " to " << c.to;
        EXPECT_EQ(back.Rect(), CRect(0, 0, c.pageW, c.pageH));
        EXPECT_EQ(back.Corners()[1], CPoint(c.pageW, 0));
        EXPECT_EQ(back.GetTurnState(), c.to);
    }
    // Without a picture nothing changes, the turn state included.
    CBackBmp empty;
    empty.FitToPage(100, 200, 3);
    EXPECT_EQ(empty.GetTurnState(), 0);
    EXPECT_TRUE(empty.Rect().IsRectEmpty());
}

TEST(BackgroundPicture, NeverHitCopiedOnlyWithAPictureAndStoredWithItsFlags)
{
    BackgroundScene s;
    CBackBmp back;
    EXPECT_EQ(back.Clone(), nullptr);
    ASSERT_TRUE(back.LoadBackground(kPortraitW, kPortraitH, s.Picture(60, 40), 3, FALSE));
    // Asked after a successful load, so the FALSE does not come from an empty frame.
    EXPECT_FALSE(back.HitTestSelect(100, 100, nullptr, nullptr, TRUE, nullptr, nullptr, 1.0, 0, 0));

    // The caller owns what Clone returns.
    std::unique_ptr<CDraw> copy(back.Clone());
    ASSERT_TRUE(copy);
    auto* pCopy = static_cast<CBackBmp*>(copy.get());
    EXPECT_EQ(pCopy->m_dib.m_nTurn, 1);
    EXPECT_EQ(pCopy->GetTurnState(), 3);
    EXPECT_FALSE(pCopy->m_bFitToLabel);
    // The copied picture must point to its new owner; a pointer taken over from the source would
    // dangle once the source is gone.
    EXPECT_EQ(pCopy->m_dib.m_pOwner, pCopy);

    // Stored and read back: the flags, the frame and the turned pixels.
    const Bytes bytes = pavo_test::Store([&](CArchive& ar) { ar << &back; });
    CBackBmp* pRead = nullptr;
    pavo_test::Load(bytes, [&](CArchive& ar) { ar >> pRead; });
    // Reading through a pointer creates the object, and the test has to delete it.
    std::unique_ptr<CBackBmp> read(pRead);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetTurnState(), 3);
    EXPECT_FALSE(read->m_bFitToLabel);
    EXPECT_EQ(read->Rect(), CRect(0, 0, kPortraitW, kPortraitH));
    EXPECT_EQ(read->Corners()[3], CPoint(0, kPortraitH));
    EXPECT_LT(read->m_dib.m_bmpDisplay.Width, read->m_dib.m_bmpDisplay.Height);

    // The record ends with the two flags as 32-bit words.
    ASSERT_GE(bytes.size(), 8u);
    // The first word is m_bFitToLabel, 0 from the FALSE given to LoadBackground; the second is the
    // turn state 3, low byte first. The size check above keeps end() - 8 inside the buffer.
    const Bytes tail(bytes.end() - 8, bytes.end());
    EXPECT_EQ(tail, (Bytes{0, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(BackgroundPicture, ExportsAsThePagesBottomLayer)
{
    BackgroundScene s;
    CBackBmp back;
    ASSERT_TRUE(back.LoadBackground(kPortraitW, kPortraitH, s.Picture(40, 60), 1, FALSE));
    const CString folder = CString::FromQString(s.dir.path());
    const struct {
        int options;
        const char* width;
    } cases[] = {{0, "width=\"840px\""}, {1, "width=\"100%\""}};
    for (const auto& c : cases) {
        CString html;
        // The layer number names the exported file, 5.png, and is moved on to 6 for the next
        // layer.
        int z = 5;
        ASSERT_TRUE(back.ExportHtml(&html, 0.00004, &z, folder, FALSE, nullptr, c.options, FALSE));
        EXPECT_EQ(z, 6);
        EXPECT_GE(html.Find(c.width), 0) << html.GetString();
        EXPECT_GE(html.Find("left: 0px; top: 0px; margin:0;"), 0);
        EXPECT_TRUE(QFile::exists(s.dir.filePath("5.png")));
    }
    // Options act as bits: 1 picks the relative width, 2 leaves the background out. Leaving it out
    // is still a success and uses up no layer number, unlike the failed write below, which returns
    // FALSE.
    for (int options : {2, 3}) {
        CString html;
        int z = 1;
        EXPECT_TRUE(back.ExportHtml(&html, 0.00004, &z, folder, FALSE, nullptr, options, FALSE));
        EXPECT_TRUE(html.IsEmpty());
        EXPECT_EQ(z, 1);
    }
    // An unwritable folder: FALSE, nothing appended.
    CString html;
    int z = 1;
    EXPECT_FALSE(back.ExportHtml(&html, 0.00004, &z, folder + "/missing", FALSE, nullptr, 0, FALSE));
    EXPECT_TRUE(html.IsEmpty());
}

TEST(BackgroundPicture, AUsersBackgroundIsStoredWithThePage)
{
    document_test::NoPrinterApp app;
    BackgroundScene s;
    CPage page;
    ASSERT_TRUE(page.LoadPaperPicture(s.Picture(30, 20), CString(), CString()));
    ASSERT_TRUE(page.m_pBackground);
    const Bytes bytes = pavo_test::Store([&](CArchive& ar) { ar << &page; });
    CPage* pRead = nullptr;
    pavo_test::Load(bytes, [&](CArchive& ar) { ar >> pRead; });
    std::unique_ptr<CPage> read(pRead);
    // The check of read comes first, so a failed load ends the test instead of dereferencing null.
    ASSERT_TRUE(read && read->m_pBackground);
    EXPECT_EQ(read->m_bHasBackground, 1);
    EXPECT_EQ(read->m_pBackground->Rect(), page.m_pBackground->Rect());
    // The original keeps the file's own width of 30 whatever the turn; the turn is kept apart in
    // m_nTurn.
    EXPECT_EQ(read->m_pBackground->m_dib.m_bmpOriginal.Width, 30);
    EXPECT_EQ(read->m_pBackground->m_dib.m_nTurn, page.m_pBackground->m_dib.m_nTurn);
}
