// The contact sheets of the word-art styles 0 to 7 and 8 to 21 at 48 pt,
// each in its own face (or the installed face that stands in for it),
// compared with the expected pictures tests/data/graphictext/wordart-styles.png
// and wordart-styles-2.png (kept for review; PAVO_UPDATE_PICTURES=1 writes
// them again).
#include "graphictext/CTTBlock.h"
#include "graphictext/wordart/CTag.h"
#include "document/ContentKinds.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/text/TestAppState.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontMapper.h"
#include "platform/win/KeyboardLayout.h"
#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/graphictext/WordArtFaces.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

QImage WordArtSheet(int first = 0, int count = 8)
{
    constexpr int kWidth = 640, kRow = 110;
    // Pixels per 1000 document units: 48 pt letters about 60 pixels high.
    constexpr double kZoom = 0.035;
    QImage sheet(kWidth, kRow * count, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&sheet);
    const RECT clip{-100000000, -100000000, 100000000, 100000000};
    tagrandom::FixSeedForTest(1);
    for (int style = first; style < first + count; ++style) {
        LOGFONT lf{};
        std::strcpy(lf.lfFaceName, "Liberation Sans");
        lf.lfWeight = 400;
        lf.lfHeight = 48;
        CTTBlock text;
        text.BuildFromString("Pavonel", &lf, 1.0, CSettings(), 1);
        text.SetEditState(0);
        text.RecalcLayout(0);
        STagStyle record;
        CTag::GetStyleDefaults(style, record);
        std::unique_ptr<CTag> tag(CTag::CreateFromStyle(style));
        tag->SetParams(&text, record);
        CRect rc;
        tag->GetRect(&rc);
        rc.NormalizeRect();
        // Each style in its row, 20 pixels from the left edge and centred in height.
        const int left = int(20 * 1000 / kZoom), top = int(((style - first) * kRow + 10) * 1000 / kZoom);
        const int rowHeight = int((kRow - 20) * 1000 / kZoom);
        tag->Draw(left - rc.left, top + (rowHeight - rc.Height()) / 2 - rc.top, &dc, kZoom, 0, 0, clip, 0, 0, 0);
    }
    tagrandom::FixSeedForTest(0);
    dc.AttachImage(nullptr);
    return sheet;
}

// The sheet compared with the expected picture of that name.
void CompareSheet(const QImage& sheet, const QString& name)
{
    const QString expectedPath = pavo_test::DataFile(name);
    const QString drawn = pavo_test::OutputFile(name);
    sheet.save(drawn);
    if (std::getenv("PAVO_UPDATE_PICTURES")) {
        ASSERT_TRUE(sheet.save(expectedPath));
        GTEST_SKIP() << "picture written";
    }
    const QImage expected = QImage(expectedPath).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << expectedPath.toStdString();
    ASSERT_EQ(expected.size(), sheet.size());
    // Antialiasing may differ by a few pixels between font library versions.
    long differing = 0, inked = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const QRgb a = sheet.pixel(x, y), b = expected.pixel(x, y);
            inked += a != qRgb(255, 255, 255);
            differing += std::abs(qRed(a) - qRed(b)) > 64 || std::abs(qGreen(a) - qGreen(b)) > 64 ||
                         std::abs(qBlue(a) - qBlue(b)) > 64;
        }
    EXPECT_GT(inked, sheet.width() * sheet.height() / 10) << "every style draws";
    EXPECT_LT(differing, sheet.width() * sheet.height() / 100) << "see " << drawn.toStdString();
}

TEST(WordArtSheet, StylesLookAsExpected)
{
    SetKeyboardLanguageIdForTest(1033);
    wordart_test::OwnFacesState content;
    CAppState* previous = &AppState();
    SetAppState(&content);
    const QImage sheet = WordArtSheet();
    SetAppState(previous);
    SetKeyboardLanguageIdForTest(0);
    CompareSheet(sheet, "wordart-styles.png");
}

TEST(WordArtSheet, MoreStylesLookAsExpected)
{
    SetKeyboardLanguageIdForTest(1033);
    wordart_test::OwnFacesState content;
    CAppState* previous = &AppState();
    SetAppState(&content);
    CMessageBoxScript boxes;
    const QImage sheet = WordArtSheet(8, 14);
    SetAppState(previous);
    SetKeyboardLanguageIdForTest(0);
    EXPECT_EQ(boxes.Count(), 0) << "every texture is installed: " << (boxes.Count() ? boxes.Boxes()[0].text.GetString() : "");
    CompareSheet(sheet, "wordart-styles-2.png");
}

// The seven textures are committed and decode.
TEST(WordArtSheet, TexturesAreInstalled)
{
    for (int n = 1; n <= 7; ++n) {
        const QImage texture(wordart_test::OwnFacesState::TextureFolder() + QString::asprintf("/%02d.JPG", n));
        EXPECT_EQ(texture.size(), QSize(256, 256)) << n;
    }
}

} // namespace
