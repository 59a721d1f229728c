/*
 * Checks when a page fetches its paper picture from a CD-ROM volume into the installation folder.
 * Each case sets up a fresh page, calls EnsureBackgroundFile and looks for the target file; a
 * background object, a picture name and a range name are all required.
 */
#include "document/CPage.h"

#include "pictures/CBackBmp.h"
#include "tests/app/AppFixture.h"

namespace {

class PageBackgroundFileTest : public AppFixture {};

TEST_F(PageBackgroundFileTest, PaperPictureIsFetchedOnlyForABackgroundWithItsNames)
{
    const QString volume = m_dir.file("vol/");
    m_volumes.Set({{CString::FromQString(volume), "QVS5", DRIVE_CDROM, false}});
    WriteFile(volume + "PAPER/AVERY/TRUECOL/L7160.png", "png");
    const QString target = Install().ToQString() + "PAPER/AVERY/TRUECOL/L7160.png";
    struct Case {
        bool background;
        const char* picture;
        const char* range;
        bool fetched;
    };
    // The fetching case must stay last: the cases share one target, and a fetched file would make
    // later negative cases fail.
    const Case cases[] = {
        {false, "L7160", "AVERY", false},
        {true, "L7160", "", false},
        {true, "", "AVERY", false},
        {true, "L7160", "AVERY", true},
    };
    for (const Case& c : cases) {
        CPage page;
        if (c.background)
            page.m_pBackground = new CBackBmp;
        page.m_strPaperPicture = c.picture;
        page.m_strPaperRange = c.range;
        page.EnsureBackgroundFile();
        EXPECT_EQ(QFile::exists(target), c.fetched) << c.background << c.picture << c.range;
    }
}

} // namespace
