// Picture fields filled from files: the placeholder's options fit, align,
// colour, turn and repeat the picture that takes its place.
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "drawing/CLine.h"
#include "drawing/CRectangle.h"
#include "pictures/CForeBmp.h"
#include "pictures/CTvxWmf.h"
#include "pictures/SEffet.h"
#include "tests/common/QuietUserServices.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/platform/gdi/MetafileTestUtil.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace document_test;

namespace {

// Each scene swaps the global user services for its own quiet ones and puts the earlier ones back
// when it ends, so scenes must be nested, never interleaved. The page starts empty, which lets the
// tests count every object found on it.
struct FieldScene : NoPrinterApp {
    FieldScene() : previous(&UserServices())
    {
        SetUserServices(&services);
        page = doc.InsertPage(-2, nullptr);
        doc.GoToPage(0);
    }
    // The destructor body runs before the members are destroyed, so the global no longer points at
    // services when that member goes away.
    ~FieldScene() { SetUserServices(previous); }

    // A rectangle placeholder of w x h mm at (10 mm, 10 mm).
    CDraw* Placeholder(const char* name, int w, int h)
    {
        // The rectangle is built at the origin, and Place then gives it its position; OnPage adds
        // the two together again.
        auto* p = new CRectangle;
        BuildRectangleObject(p, 0, 0, w * kMm, h * kMm, 1.0, CSettings(), FALSE);
        p->SetInternalName(CString("\xB5") + name);
        return Place(*page, p, 10 * kMm, 10 * kMm);
    }
    // A picture file of w x h mm (10 pixels a millimetre).
    CString Png(int w, int h)
    {
        // 10 pixels a millimetre is 10000 dots a metre, so the file's natural size is w x h mm.
        // The "Q" case depends on that resolution being set.
        QImage image(w * 10, h * 10, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 30));
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        // The name comes from the size alone, so a second call with the same size in one scene
        // overwrites the first file.
        const QString path = dir.filePath(QString("p%1x%2.png").arg(w).arg(h));
        image.save(path);
        return CString::FromQString(path);
    }
    // A Windows metafile of one square polygon.
    CString Wmf()
    {
        metafile_test::Wmf w;
        w.Rec(0x02FC, {0, 0x0000, 0x00FF, 0}).Rec(0x012D, {0}); // a red brush
        // The polygon record holds the point count, then x and y pairs. Equal sides give the
        // picture a 1:1 shape, so a fitted copy is as wide as the placeholder's shorter side.
        w.Rec(0x0324, {4, 0, 0, 1000, 0, 1000, 1000, 0, 1000});
        const std::vector<unsigned char> bytes = w.Placeable(0, 0, 1000, 1000, 1000);
        const QString path = dir.filePath("square.wmf");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return CString::FromQString(path);
    }
    // Children come front to back: an object placed later is listed earlier.
    std::vector<CDraw*> Objects()
    {
        std::vector<CDraw*> out;
        POSITION pos;
        page->GetFirstChildPosition(&pos);
        while (pos)
            out.push_back(page->GetNextChild(&pos));
        return out;
    }
    // GetRect does not include the object's place on the page, so the offset from its parent is
    // added to get page coordinates.
    CRect OnPage(CDraw* p)
    {
        POINT at;
        page->GetDirectChildOffset(&at, p);
        CRect r;
        p->GetRect(&r);
        r.OffsetRect(at.x, at.y);
        return r;
    }

    QuietUserServices services;
    CUserServices* previous;
    QTemporaryDir dir;
    CTavixDoc doc;
    // Obtained from doc in the constructor, so it is valid only while doc keeps that page.
    CPage* page;
};

// Within a hundredth of a millimetre.
void ExpectRect(const CRect& got, const CRect& want, const char* what)
{
    EXPECT_NEAR(got.left, want.left, 1000) << what;
    EXPECT_NEAR(got.top, want.top, 1000) << what;
    EXPECT_NEAR(got.right, want.right, 1000) << what;
    EXPECT_NEAR(got.bottom, want.bottom, 1000) << what;
}

CRect Mm(int l, int t, int r, int b) { return CRect(l * kMm, t * kMm, r * kMm, b * kMm); }

} // namespace

// A square picture in a 40 x 20 placeholder at (10, 10) fits as 20 x 20. Right alignment puts its
// left edge at 10 + 40 - 20 = 30, centring at 10 + 20 / 2 = 20. XXX stretches it over the whole
// rectangle instead, which leaves no room to repeat. Copies are added in front, so the last one is
// listed first. For REPV, 25 mm of height takes three 10 mm copies, the third running past the
// placeholder's bottom edge at 35 down to 40.
TEST(PictureFieldTest, FitAlignmentAndRepeat)
{
    struct Case {
        const char* name;
        int w, h;
        bool metafile;
        std::vector<CRect> placed; // front to back
    } cases[] = {
        {"PBR", 40, 20, false, {Mm(30, 10, 50, 30)}},
        {"PCC", 40, 20, false, {Mm(20, 10, 40, 30)}},
        {"PTL", 40, 20, false, {Mm(10, 10, 30, 30)}},
        {"XXX", 40, 20, false, {Mm(10, 10, 50, 30)}},
        {"PTL REPH", 40, 10, true, {Mm(40, 10, 50, 20), Mm(30, 10, 40, 20), Mm(20, 10, 30, 20), Mm(10, 10, 20, 20)}},
        {"PTL REPV", 10, 25, true, {Mm(10, 30, 20, 40), Mm(10, 20, 20, 30), Mm(10, 10, 20, 20)}},
        {"XXX REPH", 40, 10, true, {Mm(10, 10, 50, 20)}},
    };
    for (const Case& c : cases) {
        FieldScene s;
        CDraw* holder = s.Placeholder(c.name, c.w, c.h);
        s.doc.CreatePictureObject(c.metafile ? s.Wmf() : s.Png(10, 10), holder);
        const std::vector<CDraw*> objects = s.Objects();
        // An equal count also shows that the placeholder itself has left the page.
        ASSERT_EQ(objects.size(), c.placed.size()) << c.name;
        for (size_t i = 0; i < objects.size(); ++i) {
            EXPECT_TRUE(objects[i]->IsPicture() || objects[i]->IsWmf()) << c.name;
            ExpectRect(s.OnPage(objects[i]), c.placed[i], c.name);
        }
        EXPECT_EQ(s.doc.m_pCurrentPage, s.page);
    }
}

TEST(PictureFieldTest, MissingEmptyAndUnreadableValues)
{
    {
        FieldScene s;
        s.doc.CreatePictureObject("<Photo absente>", s.Placeholder("PCC", 40, 20));
        const std::vector<CDraw*> objects = s.Objects();
        ASSERT_EQ(objects.size(), 1u);
        ASSERT_TRUE(objects[0]->IsKindOf(RUNTIME_CLASS(CForeBmp)));
        ExpectRect(s.OnPage(objects[0]), Mm(10, 10, 50, 30), "missing");
    }
    {
        FieldScene s;
        s.doc.CreatePictureObject("", s.Placeholder("PCC", 40, 20));
        EXPECT_TRUE(s.Objects().empty());
    }
    {
        FieldScene s;
        CDraw* holder = s.Placeholder("PCC", 40, 20);
        s.doc.CreatePictureObject(CString::FromQString(s.dir.filePath("none.png")), holder);
        // Comparing pointers proves that the very same placeholder stays, not a replacement of the
        // same size.
        EXPECT_EQ(s.Objects(), std::vector<CDraw*>{holder});
    }
}

TEST(PictureFieldTest, GreyTurnedAndSingleColour)
{
    {
        FieldScene s;
        // Options can be chained in one name. The picture is first stretched to 40 x 20 and then
        // turned, so it ends up 20 x 40 and reaches above and below the placeholder's rectangle.
        s.doc.CreatePictureObject(s.Png(10, 10), s.Placeholder("XXB&WROT90", 40, 20));
        const std::vector<CDraw*> objects = s.Objects();
        ASSERT_EQ(objects.size(), 1u);
        auto* picture = dynamic_cast<CForeBmp*>(objects[0]);
        ASSERT_NE(picture, nullptr);
        std::vector<SEffet> effects;
        picture->m_dib.GetEffects(effects);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].m_nType, 7);
        // 40 x 20 turned about its centre (30, 20).
        ExpectRect(s.OnPage(objects[0]), Mm(20, 0, 40, 40), "turned");
    }
    {
        FieldScene s;
        // The nine digits are three decimal components of three digits each: 255, 000, 128. The
        // metafile becomes a line object filled with that colour in place of its own red.
        s.doc.CreatePictureObject(s.Wmf(), s.Placeholder("XXMONO255000128", 40, 20));
        const std::vector<CDraw*> objects = s.Objects();
        ASSERT_EQ(objects.size(), 1u);
        ASSERT_TRUE(objects[0]->IsLine());
        CSettings style;
        objects[0]->GetSettings(&style);
        // The stored colour carries the 0x02000000 bit as well, so a comparison with the plain RGB
        // value would fail.
        EXPECT_EQ(style.m_fillColor, 0x02000000 | RGB(255, 0, 128));
        EXPECT_EQ(objects[0]->GetInternalName(), CString("\xB5XXMONO255000128"));
        ExpectRect(s.OnPage(objects[0]), Mm(10, 10, 50, 30), "single colour");
    }
}

// A placeholder that is already a picture is kept as an object and only its image changes. It
// starts as 40 x 20 centred on (30, 20). Q then gives 25 to 35 across and 15 to 25 down; PCC gives
// 20 to 40 and 10 to 30.
TEST(PictureFieldTest, PicturePlaceholdersLoadTheFileInPlace)
{
    for (const char* name : {"Q", "PCC"}) {
        FieldScene s;
        auto* holder = new CForeBmp;
        holder->SetParent(s.page);
        ASSERT_TRUE(holder->LoadImageFile(s.Png(40, 20), 0));
        holder->SetInternalName(CString("\xB5") + name);
        Place(*s.page, holder, 10 * kMm, 10 * kMm);
        s.doc.CreatePictureObject(s.Png(10, 10), holder);
        ASSERT_EQ(s.Objects(), std::vector<CDraw*>{holder});
        // Q keeps the picture's own size about the old centre; else it fits.
        const int side = std::string(name) == "Q" ? 10 : 20;
        ExpectRect(s.OnPage(holder), CRect(30 * kMm - side * kMm / 2, 20 * kMm - side * kMm / 2,
                                           30 * kMm + side * kMm / 2, 20 * kMm + side * kMm / 2),
                   name);
    }
}

// Placement order is below, holder, above, clone, so the list reads clone, above, picture, below.
// The picture must land in the holder's slot, not at the front.
TEST(PictureFieldTest, TheNewObjectTakesThePlaceholdersPlaceClonesAndWrap)
{
    FieldScene s;
    CDraw* below = s.Placeholder("below", 5, 5);
    CDraw* holder = s.Placeholder("PCC", 40, 20);
    CDraw* above = s.Placeholder("above", 5, 5);
    holder->ExchangeWrapMode(2);
    holder->ExchangeWrapDistance(3 * kMm);
    auto* clone = new CClone;
    // The link is set from both ends: the clone knows its source, and the source lists the clone.
    clone->SetSource(holder);
    holder->AddClone(clone);
    Place(*s.page, clone, 80 * kMm, 10 * kMm);
    s.doc.CreatePictureObject(s.Png(10, 10), holder);
    const std::vector<CDraw*> objects = s.Objects();
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[1], above);
    EXPECT_EQ(objects[3], below);
    CDraw* picture = objects[2];
    ASSERT_TRUE(picture->IsPicture());
    EXPECT_EQ(picture->GetWrapMode(), 2);
    TextWrap wrap;
    picture->GetWrap(&wrap);
    EXPECT_EQ(wrap.distance, 3 * kMm);
    ASSERT_TRUE(objects[0]->IsClone());
    // The clone must now follow the new picture, while its own position stays as it was.
    EXPECT_EQ(static_cast<CClone*>(objects[0])->GetSource(), picture);
    POINT at;
    s.page->GetDirectChildOffset(&at, objects[0]);
    EXPECT_EQ(CPoint(at), CPoint(80 * kMm, 10 * kMm));
}

TEST(PictureFieldTest, RepeatsStopAtTheCopyCap)
{
    FieldScene s;
    // Squares of 1 mm would need 2002 copies to fill this width, so a count of 1001 can only come
    // from the cap.
    s.doc.CreatePictureObject(s.Wmf(), s.Placeholder("PTL REPH", 2002, 1));
    EXPECT_EQ(s.Objects().size(), 1001u);
}
