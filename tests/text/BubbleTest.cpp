// Speech bubbles: factors, the zigzag tail, line widths following the body,
// bounds that follow the tail, the tail handle, a change of kind laid out
// again, copies, records, and the outline drawn in the right pass.
#include "drawing/CExtrusionParams.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/gdi/CDC.h"
#include "text/CPhylactere.h"
#include "text/layout/CBlock.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bubble_test {

std::unique_ptr<CPhylactere> Bubble(CRect rc, int kind)
{
    return std::make_unique<CPhylactere>(0, 0, 1.0, 0, 0, rc, kind);
}

// A created bubble holding real text in 12-point DejaVu Sans.
std::unique_ptr<CPhylactere> TextBubble(CRect rc, int kind, const char* text)
{
    auto bubble = Bubble(rc, kind);
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    bubble->Create(nullptr, 0, 0, 0, 0, 0, 0xFFFFFF, lf, 0, nullptr, 0, 0);
    for (const char* p = text; *p; ++p)
        bubble->GetBlock()->InsertChar(BYTE(*p), TRUE);
    bubble->GetBlock()->ReflowAll();
    return bubble;
}

// The number of cells on each line of the bubble's frame.
std::vector<unsigned> LineLengths(CPhylactere& bubble)
{
    std::vector<unsigned> lengths;
    const CBlock& frame = *bubble.GetBlock()->m_frames[0];
    for (unsigned i = 0; i < frame.m_lineCount; ++i)
        lengths.push_back(frame.GetLine(i)->m_cellCount);
    return lengths;
}

TEST(Bubble, CreatedFromATwoClickBox)
{
    auto bubble = TextBubble(CRect(-1500, -800, 1500, 1200), CPhylactere::kComics, "");
    EXPECT_EQ(bubble->Rect(), CRect(-1500, -800, 1500, 1200));
    EXPECT_EQ(bubble->GetTailPoint(), CPoint(1500, 1200));
    int rx = 0, ry = 0;
    bubble->GetHalfAxes(rx, ry);
    EXPECT_EQ(rx, 1500);
    EXPECT_EQ(ry, 800);
    EXPECT_EQ(bubble->GetVerticalJustification(), 1);
    EXPECT_EQ(bubble->GetEditMode(), 0);
    EXPECT_EQ(bubble->GetEditState(), 0);
    EXPECT_EQ(bubble->GetMargin(), 0);

    // A thought cloud's tail starts a twentieth in; its factors.
    auto cloud = Bubble(CRect(-1000, -1000, 1000, 1000), CPhylactere::kThoughts);
    EXPECT_EQ(cloud->GetTailPoint(), CPoint(900, 900));
    cloud->ComputeFactors();
    EXPECT_NEAR(cloud->GetCloudFactor(), 0.80194, 1e-5);
    EXPECT_NEAR(cloud->GetBumpSizeFactor(), 0.44504, 1e-5);
    EXPECT_NEAR(cloud->GetBumpDistanceFactor(), 0.80194, 1e-5);
    EXPECT_NEAR(cloud->GetTextAreaFactor(), 0.76537, 1e-5);
    EXPECT_NEAR(cloud->GetCloudFactor() * (cloud->GetBumpSizeFactor() + cloud->GetBumpDistanceFactor()), 1.0, 1e-12);
}

TEST(Bubble, ZigzagTailPointForPoint)
{
    struct Case {
        int kind;
        CPoint tail;
        std::vector<CPoint> points;
    } cases[] = {
        {CPhylactere::kClassicRight,
         {0, 2000},
         {{-150, 950}, {-100, 1200}, {-150, 1250}, {0, 2000}, {-50, 1300}, {0, 1250}, {-50, 950}}},
        {CPhylactere::kClassicRight,
         {0, -2000},
         {{-150, -950}, {-100, -1200}, {-150, -1250}, {0, -2000}, {-50, -1300}, {0, -1250}, {-50, -950}}},
        {CPhylactere::kClassicLeft,
         {0, 2000},
         {{150, 950}, {100, 1200}, {150, 1250}, {0, 2000}, {50, 1300}, {0, 1250}, {50, 950}}},
        // Beside the body: the same for both kinds, mirrored to the left.
        {CPhylactere::kClassicLeft,
         {-2000, 0},
         {{-950, -150}, {-1200, -100}, {-1250, -150}, {-2000, 0}, {-1300, -50}, {-1250, 0}, {-950, -50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.tail.x) + "," + std::to_string(c.tail.y));
        auto bubble = Bubble(CRect(-1000, -1000, 1000, 1000), c.kind);
        bubble->SetTail(c.tail.x, c.tail.y);
        POINT points[7];
        ASSERT_TRUE(bubble->GetZigzagTail(points));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(CPoint(points[i]), c.points[size_t(i)]) << i;
    }
    auto centred = Bubble(CRect(-1000, -1000, 1000, 1000), CPhylactere::kClassicRight);
    centred->SetTail(0, 0);
    POINT points[7];
    EXPECT_FALSE(centred->GetZigzagTail(points)) << "a tail at the centre points nowhere";
}

TEST(Bubble, LineWidthsFollowTheBody)
{
    struct Case {
        int kind;
        int y;
        int left, width;
    } cases[] = {
        {CPhylactere::kComics, 1000, 0, 2000},
        {CPhylactere::kComics, 0, 1000, 0},
        {CPhylactere::kComics, 2001, 1000, 0},
        {CPhylactere::kClassicRight, 50, 100, 1800},
        {CPhylactere::kClassicRight, 500, 0, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.y));
        auto bubble = Bubble(CRect(-1000, -1000, 1000, 1000), c.kind);
        bubble->ComputeFactors();
        int left = -1, width = -1;
        bubble->GetTextWidth(c.y, left, width);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(width, c.width);
    }
    // A body without height gives its lines no width (no division by zero).
    auto flat = Bubble(CRect(-1000, 0, 1000, 0), CPhylactere::kComics);
    int left = 0, width = 1;
    flat->GetTextWidth(0, left, width);
    EXPECT_EQ(width, 0);
}

TEST(Bubble, BoundsFollowTheTailAndItsHandle)
{
    auto bubble = Bubble(CRect(-1000, -500, 3000, 2500), CPhylactere::kComics);
    bubble->SetTail(200, 100); // inside the body
    EXPECT_EQ(bubble->Rect(), CRect(-1000, -500, 1000, 500));
    bubble->SetTail(-4000, 100);
    EXPECT_EQ(bubble->Rect(), CRect(-4000, -500, 1000, 500));
    // A thought cloud's tail box grows by a twentieth of the text area.
    auto cloud = Bubble(CRect(-1000, -1000, 1000, 1000), CPhylactere::kThoughts);
    cloud->ComputeFactors();
    cloud->SetTail(3000, 0);
    EXPECT_EQ(cloud->Rect(), CRect(-1000, -1000, 3038, 1000));

    // The tail handle answers within five pixels of the tail, where no
    // other handle is: at zoom 1 a pixel is a thousand units.
    auto big = Bubble(CRect(-1000000, -500000, 1000000, 500000), CPhylactere::kComics);
    big->SetTail(-4000000, 100000);
    EXPECT_EQ(big->HitTestHandle(-4000000 + 4000, 100000 - 4000, 1.0, FALSE), CPhylactere::kTailHandle);
    EXPECT_EQ(big->HitTestHandle(-4000000 + 7000, 100000, 1.0, FALSE), 19);
    const int corner = big->HitTestHandle(-4000000 - 5000, -500000 - 5000, 1.0, FALSE); // outside the corner
    EXPECT_NE(corner, 19);
    EXPECT_NE(corner, CPhylactere::kTailHandle);
}

TEST(Bubble, ANewKindLaysTheTextOutAgainAndBack)
{
    const char* text = "Une phrase assez longue pour tenir sur plusieurs lignes dans la bulle de la bande dessinee.";
    auto bubble = TextBubble(CRect(-3000000, -2000000, 3000000, 3000000), CPhylactere::kComics, text);
    const std::vector<unsigned> comics = LineLengths(*bubble);
    ASSERT_GT(comics.size(), 1u);
    const CPoint tail = bubble->GetTailPoint();
    bubble->SetStyle(CPhylactere::kThoughts);
    EXPECT_EQ(bubble->GetTailPoint(), tail);
    CRect frame;
    bubble->GetFrameRect(frame);
    EXPECT_EQ(frame.Width(), 2 * int(3000000 * bubble->GetTextAreaFactor()));
    EXPECT_NE(LineLengths(*bubble), comics) << "a narrower text area breaks the lines elsewhere";
    bubble->SetStyle(CPhylactere::kComics);
    EXPECT_EQ(LineLengths(*bubble), comics);
}

TEST(Bubble, CopiesAndRecords)
{
    auto bubble = TextBubble(CRect(-1500, -800, 1500, 1200), CPhylactere::kThoughts, "Oh");
    bubble->SetMargin(300);
    bubble->SetTail(2500, 2000);
    std::unique_ptr<CDraw> copy(bubble->Clone());
    auto* c = dynamic_cast<CPhylactere*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetStyle(), CPhylactere::kThoughts);
    EXPECT_EQ(c->GetTailPoint(), CPoint(2500, 2000));
    EXPECT_DOUBLE_EQ(c->GetTextAreaFactor(), bubble->GetTextAreaFactor());
    EXPECT_EQ(c->GetMargin(), 0);
    EXPECT_EQ(c->GetChainNumber(), 0);

    // The record ends with the kind and the tail point.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<CObject*>(bubble.get());
        ar.Close();
    }
    const auto n = size_t(file.GetLength());
    BYTE* data = file.Detach();
    std::string bytes(reinterpret_cast<char*>(data), n);
    std::free(data);
    auto load = [](const std::string& b) {
        CMemFile in(reinterpret_cast<BYTE*>(const_cast<char*>(b.data())), UINT(b.size()));
        CArchive ar(&in, CArchive::load);
        CObject* pObject = nullptr;
        ar >> pObject;
        return std::unique_ptr<CObject>(pObject);
    };
    const size_t tail = bytes.rfind(std::string("\x03\0\0\0\xC4\x09\0\0\xD0\x07\0\0", 12));
    ASSERT_NE(tail, std::string::npos) << "kind 3, then 2500 and 2000";
    auto back = load(bytes);
    auto* read = dynamic_cast<CPhylactere*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTailPoint(), CPoint(2500, 2000));
    EXPECT_NEAR(read->GetCloudFactor(), 0.80194, 1e-5);
    std::string damaged = bytes;
    damaged[tail] = 4;
    EXPECT_THROW(load(damaged), CArchiveException) << "a kind the program never writes";
}

// The body is filled in the fill colour and framed in the line colour; with
// a shadow (extrusion type 5) only the shadow's pass draws the outline.
TEST(Bubble, OutlineInItsPass)
{
    auto bubble = TextBubble(CRect(-40000, -30000, 60000, 50000), CPhylactere::kComics, "");
    CSettings style;
    bubble->GetSettings(&style);
    style.m_fillColor = RGB(255, 255, 0);
    style.m_lineColor = RGB(0, 0, 255);
    style.m_lineWidth = 2;
    bubble->SetSettings(style);
    auto draw = [&](UINT flags) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        bubble->Draw(100000, 100000, &dc, 1.0, 0, 0, RECT{0, 0, 200000, 200000}, flags, 0, 1);
        dc.GetImage();
        return image;
    };
    const QImage plain = draw(0);
    if (const char* dir = std::getenv("PAVO_BUBBLE_SHOT"))
        plain.save(QString::fromUtf8(dir) + "/bubble.png");
    EXPECT_EQ(plain.pixel(100, 100) & 0xFFFFFF, 0xFFFF00u) << "the body's inside";
    EXPECT_EQ(plain.pixel(100, 72) & 0xFFFFFF, 0x0000FFu) << "its frame, two pixels at the top";
    EXPECT_EQ(plain.pixel(100, 68) & 0xFFFFFF, 0xFFFFFFu) << "above the body";
    EXPECT_EQ(plain.pixel(140, 135) & 0xFFFFFF, 0xFFFF00u) << "inside the tail toward the corner";

    // The frame is a band w pixels wide inside the body's edge.
    style.m_lineWidth = 3;
    bubble->SetSettings(style);
    const QImage wide = draw(0);
    for (int y : {71, 72, 73})
        EXPECT_EQ(wide.pixel(100, y) & 0xFFFFFF, 0x0000FFu) << y;
    EXPECT_EQ(wide.pixel(100, 74) & 0xFFFFFF, 0xFFFF00u);

    // A thought cloud's trail starts at the tail point, under the body.
    bubble->SetStyle(CPhylactere::kThoughts);
    bubble->SetTail(85000, 70000);
    const QImage cloud = draw(0);
    EXPECT_NE(cloud.pixel(185, 170) & 0xFFFFFF, 0xFFFFFFu) << "the trail's first ellipse";
    EXPECT_EQ(cloud.pixel(100, 100) & 0xFFFFFF, 0xFFFF00u) << "the body over the trail";
    bubble->SetStyle(CPhylactere::kComics);
    bubble->SetTail(60000, 50000);

    // With a shadow, the ordinary pass draws no outline; the shadow's does.
    CExtrusionParams shadow;
    shadow.type = 5;
    shadow.dx = 5000;
    shadow.dy = 5000;
    shadow.scale = 1.0;
    bubble->BuildExtrusion(&shadow);
    ASSERT_TRUE(bubble->HasExtrusion());
    EXPECT_EQ(draw(0).pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(draw(0x20).pixel(100, 100) & 0xFFFFFF, 0xFFFF00u);
}

} // namespace bubble_test
