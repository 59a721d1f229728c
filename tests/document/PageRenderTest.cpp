// Pages drawn into pictures: thumbnails, transparency, selections, and the
// preview picture of document files.
#include "document/CPage.h"

#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "platform/imaging/LeadBitmap.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFiles.h"
#include "tests/document/DocumentFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace document_test;
using namespace pavo_test;

namespace {

// Owns the bitmap that a render fills and frees it at the end of the scope, also when an ASSERT
// leaves the test early.
struct Picture {
    ~Picture() { L_FreeBitmap(&bitmap); }
    // Whether every pixel has that colour and alpha.
    bool All(QRgb argb) const
    {
        // ARGB32 is not premultiplied, so a pixel of alpha 0 keeps its colour and 0x00FFFFFF
        // differs from 0. An image without pixels passes, so the tests check the size or width
        // first.
        const QImage image = bitmap.image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != argb)
                    return false;
        return true;
    }
    struct_LEAD_Bitmap bitmap;
};

} // namespace

TEST(PageRender, ThumbnailFitsTheLongerSide)
{
    NoPrinterApp scene;
    // The longer side becomes 256 and the other follows in proportion: 21000000 * 256 / 29700000
    // is 181.01, hence 181. A page 1000 wide would scale to less than one pixel, and the last case
    // holds it at 1.
    struct Case {
        CSize page;
        CSize thumbnail;
    } cases[] = {
        {{21000000, 29700000}, {181, 256}},
        {{29700000, 21000000}, {256, 181}},
        {{10000000, 10000000}, {256, 256}},
        {{1000, 29700000}, {1, 256}},
    };
    for (const Case& c : cases) {
        CPage page;
        page.m_pageSize = c.page;
        Picture p;
        page.RenderThumbnail(&p.bitmap, 256);
        EXPECT_EQ(CSize(p.bitmap.Width, p.bitmap.Height), c.thumbnail);
        EXPECT_EQ(p.bitmap.BitsPerPixel, 32);
        // The sheet is drawn, paper alone (the view's edge is no part of a
        // picture of the page): white and opaque to its corners.
        const QImage image = p.bitmap.image.convertToFormat(QImage::Format_ARGB32);
        for (const QPoint at : {QPoint(image.width() / 2, image.height() / 2), QPoint(0, 0),
                                QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_EQ(image.pixel(at), 0xFFFFFFFFu) << c.page.cx << " at " << at.x() << "," << at.y();
    }
}

TEST(PageRender, WhatIsNotDrawnIsTransparentWhite)
{
    NoPrinterApp scene;
    CPage page;
    Picture p;
    // The last argument comes back as the resolution on both axes. With these switches the page
    // draws nothing, not even its white sheet, so the bitmap shows what the render starts from.
    page.RenderToBitmap(&p.bitmap, 210, 297, 1, 0, 1, 1, 300);
    ASSERT_EQ(CSize(p.bitmap.Width, p.bitmap.Height), CSize(210, 297));
    EXPECT_TRUE(p.All(0x00FFFFFF));
    EXPECT_EQ(p.bitmap.XResolution, 300);
    EXPECT_EQ(p.bitmap.YResolution, 300);
}

TEST(PageRender, SelectionOfNoWidthRendersNothing)
{
    NoPrinterApp scene;
    CPage page;
    auto* pLine = new CDraw;
    // The height is not zero, so the aspect ratio below is 0 / 5000000 = 0.0 and no division by
    // zero is involved.
    pLine->SetRect(CRect(0, 0, 0, 5000000));
    Place(page, pLine, 2000000, 2000000);
    page.SelectObject(pLine, FALSE);
    Picture p;
    page.RenderToBitmap(&p.bitmap, 100, 100, 0, 1, 1, 1, 0);
    ASSERT_EQ(p.bitmap.Width, 100);
    EXPECT_TRUE(p.All(0x00FFFFFF));
    EXPECT_EQ(page.GetAspectRatio(0), 0.0);
}

TEST(PageRender, AspectRatioOfTheSelectionOrThePage)
{
    NoPrinterApp scene;
    CPage page;
    // With nothing selected, argument 0 falls back to the page. Once the box is selected it gives
    // 300 / 100 = 3.0, while argument 1 stays with the page.
    EXPECT_DOUBLE_EQ(page.GetAspectRatio(0), 21.0 / 29.7);
    EXPECT_DOUBLE_EQ(page.GetAspectRatio(1), 21.0 / 29.7);
    auto* pBox = new CDraw;
    pBox->SetRect(CRect(0, 0, 300, 100));
    Place(page, pBox, 10, 10);
    page.SelectObject(pBox, FALSE);
    EXPECT_DOUBLE_EQ(page.GetAspectRatio(0), 3.0);
    EXPECT_DOUBLE_EQ(page.GetAspectRatio(1), 21.0 / 29.7);
}

TEST(PageRender, PreviewOfDocumentFiles)
{
    NoPrinterApp scene;
    ScratchDir dir;
    for (int thumbnail : {1, 0}) {
        // This default decides whether Serialize writes a preview, so it must be set before the
        // store. LoadDocumentPreview then answers 1 or 0, the same value as the setting.
        scene.app.m_defaults.m_saveThumbnail = thumbnail;
        CTavixDoc doc;
        doc.InsertPage(-2, new CPage);
        const Bytes bytes = Store([&](CArchive& ar) {
            ar.m_pDocument = &doc;
            doc.Serialize(ar);
        });
        const QString path = dir.file(QString("apercu%1.qvs").arg(thumbnail));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        file.close();

        Picture p;
        const CString name = CString::FromQString(path);
        EXPECT_EQ(LoadDocumentPreview(name, &p.bitmap), thumbnail);
        if (thumbnail) {
            EXPECT_EQ(CSize(p.bitmap.Width, p.bitmap.Height), CSize(181, 256));
        }
        // The document reads on past its preview.
        CTavixDoc loaded;
        // Load returns the number of bytes left unread, so 0 shows that the preview was stepped
        // over exactly, whether or not one was stored.
        EXPECT_EQ(Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
        EXPECT_EQ(loaded.GetPageCount(), 1);
    }
    // An empty name, an absent file and a file without a preview all answer 0 and do not throw.
    Picture none;
    EXPECT_EQ(LoadDocumentPreview("", &none.bitmap), 0);
    EXPECT_EQ(LoadDocumentPreview(CString::FromQString(dir.file("absent.qvs")), &none.bitmap), 0);
    EXPECT_EQ(LoadDocumentPreview(CString::FromQString(pavo_test::DataFile("empty-a4-3x.qvs")), &none.bitmap), 0);
}
