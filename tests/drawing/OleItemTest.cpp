// OLE objects on pages: their record kept whole, their size rules, their
// placeholder, and editing that cannot start.
#include "ArchiveBytes.h"
#include "DrawFixtures.h"
#include "PaintFixtures.h"

#include "drawing/COleClientItemDraw.h"
#include "drawing/COleClientItemEx.h"
#include "drawing/CTransformator.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"

#include <gtest/gtest.h>

#include <memory>

using namespace drawing_test;
using namespace pavo_test;

namespace {

COleClientItemDraw* NewOle(CRect rc)
{
    auto* p = new COleClientItemDraw(new COleClientItemEx);
    p->SetRect(rc);
    p->SetItemRect(rc);
    return p;
}

// A stored object whose item carries native data: the empty count after
// the item's class name becomes the count and the bytes.
Bytes WithNative(Bytes bytes, DWORD count, const Bytes& native)
{
    const std::string name = "COleClientItemEx";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    EXPECT_NE(at, bytes.end());
    at += ptrdiff_t(name.size());
    EXPECT_EQ(Bytes(at, at + 4), (Bytes{0, 0, 0, 0}));
    const Bytes frame = Rec().dw(count).append(native).bytes;
    at = bytes.erase(at, at + 4);
    bytes.insert(at, frame.begin(), frame.end());
    return bytes;
}

std::unique_ptr<COleClientItemDraw> LoadOle(const Bytes& bytes)
{
    CObject* p = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> p; });
    return std::unique_ptr<COleClientItemDraw>(static_cast<COleClientItemDraw*>(p));
}

} // namespace

TEST(OleItem, RecordKeepsItsNativeDataByteForByte)
{
    std::unique_ptr<COleClientItemDraw> original(NewOle(CRect(1000, 2000, 5001000, 3002000)));
    const Bytes stored = Store([&](CArchive& ar) { ar << static_cast<CObject*>(original.get()); });
    const Bytes withData = WithNative(stored, 5, Bytes{'A', 'B', 0, 'D', 0xFF});

    std::unique_ptr<COleClientItemDraw> loaded = LoadOle(withData);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetItem(), nullptr);
    EXPECT_EQ(loaded->GetItem()->m_pDrawItem, loaded.get());
    EXPECT_EQ(loaded->GetItem()->GetNativeData(), (Bytes{'A', 'B', 0, 'D', 0xFF}));
    EXPECT_EQ(loaded->GetItemRect(), CRect(1000, 2000, 5001000, 3002000));
    EXPECT_TRUE(loaded->IsOleItem());
    EXPECT_EQ(Store([&](CArchive& ar) { ar << static_cast<CObject*>(loaded.get()); }), withData);

    // It draws a framed placeholder in its rectangle.
    Canvas canvas(100, 100);
    loaded->SetRect(CRect(10000, 10000, 50000, 40000));
    loaded->Draw(0, 0, &canvas.dc, 1.0, 0, 0, CRect(0, 0, 100000, 100000), 1, 0, 0);
    EXPECT_EQ(canvas.At(30, 25), Rgb(240, 240, 240));
    EXPECT_EQ(canvas.At(10, 25), Rgb(128, 128, 128));
    EXPECT_EQ(canvas.At(60, 25), Rgb(255, 255, 255));
}

TEST(OleItem, UnframedRecordsAreRefused)
{
    std::unique_ptr<COleClientItemDraw> original(NewOle(CRect(0, 0, 1000, 1000)));
    const Bytes stored = Store([&](CArchive& ar) { ar << static_cast<CObject*>(original.get()); });
    const Bytes native{'A', 'B', 'C', 'D', 'E'};
    // More than the file holds; fewer than the data (the rest is read as
    // what follows); a huge count that must not be allocated up front.
    for (const DWORD count : {DWORD(1000), DWORD(2), DWORD(0xFFFFFFF0)}) {
        const Bytes bad = WithNative(stored, count, native);
        EXPECT_THROW(LoadOle(bad), CArchiveException) << count;
    }
}

TEST(OleItem, SizeGoesToTheServerExtentUnlessShownAsIcon)
{
    std::unique_ptr<COleClientItemDraw> ole(NewOle(CRect(0, 0, 5000000, 3000000)));
    Store([&](CArchive& ar) { ar << static_cast<CObject*>(ole.get()); });
    CSize extent;
    ASSERT_TRUE(ole->GetItem()->GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(5000, 3000));

    ole->GetItem()->SetDrawAspect(DVASPECT_ICON);
    ole->SetRect(CRect(0, 0, 1000000, 1000000));
    Store([&](CArchive& ar) { ar << static_cast<CObject*>(ole.get()); });
    ASSERT_TRUE(ole->GetItem()->GetCachedExtent(&extent));
    EXPECT_EQ(extent, CSize(5000, 3000));

    // After editing the object takes the server's extent, keeping its corner.
    ole->GetItem()->SetDrawAspect(DVASPECT_CONTENT);
    ole->SetRect(CRect(7000, 8000, 9000, 9000));
    ole->GetItem()->SetExtent(CSize(120, 40));
    ole->GetItem()->UpdateFromExtent();
    EXPECT_EQ(ole->Rect(), CRect(7000, 8000, 127000, 48000));
    EXPECT_EQ(ole->GetItemRect(), CRect(7000, 8000, 127000, 48000));
}

TEST(OleItem, RotationIsIgnoredScalingScalesAndReplays)
{
    std::unique_ptr<COleClientItemDraw> ole(NewOle(CRect(0, 0, 100000, 50000)));
    for (const int kind : {1, 2, 3, 7})
        ole->Transform(COperation(kind, 0.5, 50000, 25000, 0.5), TRUE, TRUE, FALSE);
    EXPECT_EQ(ole->Rect(), CRect(0, 0, 100000, 50000));
    POSITION pos = nullptr;
    ole->GetFirstTransformPosition(pos);
    EXPECT_EQ(pos, nullptr);

    ole->Transform(COperation(6, 2.0, 0, 0, 3.0), TRUE, TRUE, FALSE);
    EXPECT_EQ(ole->Rect(), CRect(0, 0, 200000, 150000));
    ole->SetRect(CRect(1, 1, 2, 2));
    ole->TransformGeometry(FALSE, FALSE); // from the item rectangle again
    EXPECT_EQ(ole->Rect(), CRect(0, 0, 200000, 150000));

    // A copy has its own item with the same data and no transformations.
    std::unique_ptr<CDraw> copy(ole->Clone());
    auto* oleCopy = static_cast<COleClientItemDraw*>(copy.get());
    EXPECT_NE(oleCopy->GetItem(), ole->GetItem());
    EXPECT_EQ(oleCopy->GetItem()->m_pDrawItem, oleCopy);
    EXPECT_EQ(oleCopy->GetItemRect(), ole->GetItemRect());
    POSITION copyPos = nullptr;
    oleCopy->GetFirstTransformPosition(copyPos);
    EXPECT_EQ(copyPos, nullptr);
}

TEST(OleItem, DeviceRectangleAndEditing)
{
    PageScene scene;
    auto* group = new Group;
    COleClientItemDraw* ole = NewOle(CRect(1000000, 2000000, 2000000, 2500000));
    AddHead(group, ole);
    AddHead(scene.page.get(), group, 500000, 0);
    RECT device{};
    ole->GetItem()->GetDeviceRect(&device, 1.0, 0, 0);
    EXPECT_EQ(device.left, 1500);
    EXPECT_EQ(device.top, 2000);

    // "&Modifier" (through the object) and "&Ouvrir" (through the view's
    // commands) only say that editing is not available.
    CMessageBoxScript boxes;
    ole->Activate();
    EXPECT_TRUE(scene.view.OnCmdMsg(32883, CN_COMMAND, 0));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Boxes()[0].text.Find("pas disponible"), -1);
    EXPECT_EQ(ole->GetItem()->GetItemState(), COleClientItem::emptyState); // nothing was opened
}
