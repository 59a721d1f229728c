// The picture's commands: its context menu, resolution, cropping, the
// selection rectangle, proportions, merge fields and the HTML export of a
// transparent picture.
#include "pictures/CTvxBmp.h"

#include "data/CMergeDataSource.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CRectangle.h"
#include "drawing/DocUnits.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadDib.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/pictures/PictureTestState.h"
#include "tests/undo/LifecycleFixture.h"
#include "tests/text/TestAppState.h"
#include "undo/CEffetTask.h"
#include "undo/CTask.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

#include <sys/stat.h>

using lifecycle_test::LifecycleFixture;

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
// Document units in one millimetre. A side of 12700000 units is therefore 127 mm, or 5 inches,
// which is where the dots per inch of the resolution test come from.
constexpr int kMillimetre = 100000;

// Builds a picture that belongs to no document yet. The pixels go straight into m_bmpOriginal, so
// ApplyEffects has to run afterwards: later checks read m_bmpResult and m_nTransparency, which
// follow from the original. The caller receives a raw pointer and must hand it on, either to a
// unique_ptr or to Put. The red has unequal channels, so a grey result can't be mistaken for the
// untouched colour.
CTvxBmp* RedPicture(int w, int h, CRect frame, QImage::Format format = QImage::Format_RGB32)
{
    auto* p = new CTvxBmp;
    QImage image(w, h, format);
    image.fill(qRgb(200, 40, 40));
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.ApplyEffects();
    p->SetFrameRect(frame);
    return p;
}

// Turns about the middle of the corner bounds, so the centre of the picture stays in place. The
// angle comes in degrees and goes on in radians: 30 becomes about 0.5236. The turn is recorded as
// a transform and the pixels stay as they are, which is what the crop test relies on when it looks
// for the transform list.
void TurnPicture(CTvxBmp& p, double degrees)
{
    const CPoint c = p.GetCornerBounds().CenterPoint();
    p.Transform(COperation(kTransformRotate, degrees * kRadiansPerDegree, c.x, c.y), TRUE, TRUE, FALSE);
}

// Collects the command ids of the context menu without a user choosing anything: the hook receives
// the finished menu, notes its entries and answers 0, which is no command. Separators and entries
// that open a submenu are skipped, and submenus are not searched, so an id inside one would count
// as absent.
std::vector<UINT> PictureMenuIds(CDraw* pObject)
{
    std::vector<UINT> ids;
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        for (const ZqMenu::Item& item : menu.Items())
            if (!item.separator && !item.subMenu)
                ids.push_back(item.nID);
        return UINT(0);
    });
    pObject->OnContextMenu(nullptr, CPoint(5, 5));
    // The hook holds a reference to the local ids, so it has to be taken off before this function
    // returns; a later menu would otherwise write into a dead vector.
    ZqMenu::SetTrackHook({});
    return ids;
}

bool HasItem(const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The coordinates become double before the subtraction, so a long distance in document units can't
// overflow an int.
double CornerDistance(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

} // namespace

class PictureCommands : public LifecycleFixture {
public:
    // Puts a fresh picture on the fixture's page. The offset is 0, 0, so the frame passed in is
    // also the place where the picture ends up. The cast holds because Put is given what
    // RedPicture has just made.
    CTvxBmp* Placed(int w, int h, CRect frame)
    {
        return static_cast<CTvxBmp*>(Put(RedPicture(w, h, frame), 0, 0));
    }
};

TEST_F(PictureCommands, TheContextMenuFollowsEffectsFieldsThePageAndTheHtmlSetting)
{
    picture_test::PictureState state;
    // The scope refers to the state, so the state is declared first and outlives it. Changes made
    // to the state later, such as html below, are meant to be seen by the picture through this
    // scope.
    text_test::ScopedState scope(state);
    CTvxBmp* p = Placed(20, 10, CRect(0, 0, 20 * kMillimetre, 10 * kMillimetre));
    SEffet grey;
    grey.m_nType = 7;
    SEffet colour;
    colour.m_nType = SEffet::kColorize;
    // One row per kind of effect list. Black and white is offered for the untouched picture alone,
    // colourising is withheld from the grey one, and restoring needs an effect to remove. A null
    // effect stands for the empty list.
    const struct {
        const char* what;
        const SEffet* effect;
        bool blackWhite, colorize, restore;
    } cases[] = {
        {"untouched", nullptr, true, true, false},
        {"grey", &grey, false, false, true},
        {"colourised", &colour, false, true, true},
    };
    for (const auto& c : cases) {
        // The list holds plain pointers and clear() frees none of them, so the effects are deleted
        // first. For the same reason the row's effect is copied to the heap: the originals live on
        // this function's stack and must not be deleted.
        for (SEffet* e : p->m_dib.m_effects)
            delete e;
        p->m_dib.m_effects.clear();
        if (c.effect)
            p->m_dib.m_effects.push_back(new SEffet(*c.effect));
        const std::vector<UINT> ids = PictureMenuIds(p);
        EXPECT_EQ(HasItem(ids, ID_PICTURE_BLACK_WHITE), c.blackWhite) << c.what;
        EXPECT_EQ(HasItem(ids, ID_PICTURE_COLORIZE), c.colorize) << c.what;
        EXPECT_EQ(HasItem(ids, ID_PICTURE_RESTORE_COLORS), c.restore) << c.what;
    }
    for (SEffet* e : p->m_dib.m_effects)
        delete e;
    p->m_dib.m_effects.clear();

    // An unsplit page cannot cut the picture; no merge link, no field item;
    // no HTML setting, no hyperlink.
    std::vector<UINT> ids = PictureMenuIds(p);
    EXPECT_FALSE(HasItem(ids, ID_PICTURE_CUT_TO_GRID));
    EXPECT_FALSE(HasItem(ids, ID_INSERT_MERGE_FIELD));
    EXPECT_FALSE(HasItem(ids, ID_HYPERLINK));
    EXPECT_TRUE(HasItem(ids, ID_PICTURE_RESOLUTION));

    // The merge path, the HTML setting and a split page grid are now in place together, and the
    // three entries that were missing above must all appear in the next menu.
    doc.m_strMergePath = "adresses.csv";
    state.html = TRUE;
    page->m_grid.SetValues(CPoint(105 * kMillimetre, 59 * kMillimetre), CSize(100 * kMillimetre, 55 * kMillimetre), CPoint(), 0, 1, 2, 5);
    ids = PictureMenuIds(p);
    EXPECT_TRUE(HasItem(ids, ID_INSERT_MERGE_FIELD));
    EXPECT_TRUE(HasItem(ids, ID_HYPERLINK));
    EXPECT_TRUE(HasItem(ids, ID_PICTURE_CUT_TO_GRID));
    EXPECT_TRUE(HasItem(ids, ID_CHANGE_PICTURE));
    // A name that carries a merge marker ties the picture to the record, so changing the picture
    // or its resolution is no longer offered. The hex escape ends at '@' because that is no
    // hexadecimal digit; a letter from A to F there would be swallowed into the escape.
    p->SetInternalName("\xB5@<<3>>");
    ids = PictureMenuIds(p);
    EXPECT_FALSE(HasItem(ids, ID_PICTURE_RESOLUTION));
    EXPECT_FALSE(HasItem(ids, ID_CHANGE_PICTURE));
    doc.m_strMergePath.Empty();
}

TEST(PictureOperations, ResolutionKeepsTheShownSizeAndCropKeepsOrDropsTheTurn)
{
    picture_test::PictureState state;
    text_test::ScopedState scope(state);
    // 1500 x 1000 pixels over 127 mm both ways: 300 and 200 dots per inch.
    std::unique_ptr<CTvxBmp> p(RedPicture(1500, 1000, CRect(0, 0, 12700000, 12700000)));
    // The two directions give different densities, and the value expected is the lower one, 1000
    // pixels over 5 inches.
    EXPECT_EQ(p->ComputeDPI(FALSE), 200);

    std::unique_ptr<CTvxBmp> q(RedPicture(40, 20, CRect(1000, 2000, 401000, 202000)));
    // Halving the resolution takes 40 pixels to 20 and shrinks the base rectangle from 400000 by
    // 200000 to 200000 by 100000, with its top-left corner fixed. A scale of 2 about that corner
    // is added to the transforms to make up for it.
    q->ChangeResolution(0.5, 1);
    EXPECT_EQ(q->m_dib.m_bmpOriginal.Width, 20);
    EXPECT_EQ(q->BaseRect(), CRect(1000, 2000, 201000, 102000));
    // The position is advanced by GetNextTransform and becomes null after the final entry, so the
    // loop leaves pLast on the newest transform. With an empty list pLast stays null, which the
    // ASSERT below catches before it is used.
    POSITION pos = nullptr;
    q->GetFirstTransformPosition(pos);
    CTransfItem* pLast = nullptr;
    while (pos)
        pLast = q->GetNextTransform(pos);
    ASSERT_TRUE(pLast);
    EXPECT_EQ(pLast->m_kind, kTransformScale);
    EXPECT_DOUBLE_EQ(pLast->m_a, 2.0);
    EXPECT_EQ(pLast->m_center, CPoint(1000, 2000));
    // Recomputes the shown rectangle from the base rectangle and the transforms: 1000 + 2 * 200000
    // = 401000 and 2000 + 2 * 100000 = 202000, the size from before the change.
    q->TransformGeometry(FALSE, FALSE);
    EXPECT_EQ(q->Rect(), CRect(1000, 2000, 401000, 202000));
    // The address-book dialog scales the pixels only.
    state.viewSuspended = 2;
    // The pixels go from 20 to 10 across while the base rectangle stays at 200000 units, so a
    // pixel now spans 20000 units where it spanned 10000.
    q->ChangeResolution(0.5, 0);
    EXPECT_EQ(q->m_dib.m_bmpOriginal.Width, 10);
    EXPECT_EQ(q->BaseRect(), CRect(1000, 2000, 201000, 102000));
    state.viewSuspended = -1;

    // Cropping the left half: in base coordinates a turned picture keeps its
    // turn; cut from what is shown it loses it.
    for (BOOL base : {TRUE, FALSE}) {
        std::unique_ptr<CTvxBmp> r(RedPicture(40, 20, CRect(0, 0, 400000, 200000)));
        TurnPicture(*r, 30);
        const CRect bounds = r->GetCornerBounds();
        // Both calls take the left half, but in different coordinates. The first names it in the
        // unturned frame, 0 to 200000 of 400000. The second takes it from the box around the
        // turned corners, so its limits have to be read from GetCornerBounds after the turn.
        if (base)
            r->CropImage(0, 0, 200000, 200000, TRUE);
        else
            r->CropImage(bounds.left, bounds.top, bounds.CenterPoint().x, bounds.bottom, FALSE);
        POSITION at = nullptr;
        r->GetFirstTransformPosition(at);
        // A null position means the transform list is empty. It must hold something after the crop
        // in base coordinates and nothing after the crop of the shown picture.
        EXPECT_EQ(at != nullptr, base == TRUE) << "base " << base;
        EXPECT_GT(r->m_dib.m_bmpOriginal.Width, 0);
    }
    // An empty reference changes nothing.
    std::unique_ptr<CTvxBmp> flat(RedPicture(40, 20, CRect(0, 0, 400000, 0)));
    // The frame is 400000 wide and 0 high, so there is no vertical scale from units to pixels. The
    // crop has to give up and leave all 40 columns.
    flat->CropImage(0, 0, 100, 100, TRUE);
    EXPECT_EQ(flat->m_dib.m_bmpOriginal.Width, 40);
}

TEST(PictureOperations, SelectionAndPixelsRoundAsShown)
{
    picture_test::PictureState state;
    text_test::ScopedState scope(state);
    std::unique_ptr<CTvxBmp> p(RedPicture(30, 20, CRect(100000, 100000, 400000, 300000)));
    // 10000 units a pixel: 15000 rounds up, 14999 down.
    RECT r{115000, 114999, 250000, 300000};
    // The rectangle is first made relative to the picture's corner at 100000, 100000 and then
    // divided by 10000: 15000 gives 1.5 and rounds to 2, 14999 gives 1.4999 and rounds to 1. The
    // caller's rectangle is overwritten with the relative values, so it can't be reused as a page
    // position.
    p->SetImageSelection(&r);
    EXPECT_EQ(CRect(r), CRect(15000, 14999, 150000, 200000)); // moved in place
    EXPECT_EQ(p->m_dib.GetSelectionRect(), CRect(2, 1, 15, 20));
    p->SetImageSelection(nullptr);
    EXPECT_TRUE(p->m_dib.GetSelectionRect().IsRectNull());
    int x = -1, y = -1;
    // Unlike the selection, a single point is cut down and not rounded: 129999 lies 29999 units
    // in, 2.9999 pixels, and belongs to pixel 2. One unit before the far corner therefore still
    // gives the last pixel, 29, 19.
    p->MapPointToPixel(129999, 100000, &x, &y, FALSE);
    EXPECT_EQ(CPoint(x, y), CPoint(2, 0));
    p->MapPointToPixel(399999, 299999, &x, &y, TRUE);
    EXPECT_EQ(CPoint(x, y), CPoint(29, 19));
}

TEST_F(PictureCommands, InitialProportionsScaleAlongThePicturesOwnAxis)
{
    // 20 x 10 pixels stretched to 40 x 10 mm, then turned 30 degrees.
    CTvxBmp* p = Placed(20, 10, CRect(0, 0, 40 * kMillimetre, 10 * kMillimetre));
    TurnPicture(*p, 30);
    // The picture's own angle is kept in degrees, apart from the transform made in radians above.
    // It is set by hand here so that the two agree.
    p->m_dib.m_dAngle = 30.0;
    std::unique_ptr<CTask> task(p->MakeInitialProportionTask());
    ASSERT_TRUE(task);
    // Making the task already selects the picture; the check stands before Do to show that.
    EXPECT_EQ(Selected(), std::vector<CDraw*>{p});
    task->Do(&doc);
    // The lengths are measured between neighbouring corners because the upright rectangle around a
    // picture turned by 30 degrees mixes width and height. The stretched 40 mm side comes back to
    // 20 mm while the other stays at 10 mm, the 2 to 1 of the pixels.
    const double top = CornerDistance(p->Corners()[0], p->Corners()[1]);
    const double side = CornerDistance(p->Corners()[1], p->Corners()[2]);
    EXPECT_NEAR(top / side, 2.0, 0.01);
    EXPECT_NEAR(top, 20 * kMillimetre, 0.01 * kMillimetre);
}

TEST_F(PictureCommands, FittingKeepsThePixelsProportionsInsideOrOverTheFrame)
{
    // The 20 by 10 pixels are fitted to a frame of 40 by 10 mm. Without a name the smaller scale
    // counts and the picture stays inside, 20 by 10. With "Max" the larger one counts and it
    // covers the frame, 40 by 20.
    const struct {
        const char* name;
        double width, height; // mm after fitting
    } cases[] = {{"", 20, 10}, {"Max", 40, 20}};
    for (const auto& c : cases) {
        CTvxBmp* p = Placed(20, 10, CRect(0, 0, 40 * kMillimetre, 10 * kMillimetre));
        p->SetInternalName(c.name);
        p->FitToFrameProportions();
        EXPECT_NEAR(p->Rect().Width(), c.width * kMillimetre, kMillimetre / 100) << c.name;
        EXPECT_NEAR(p->Rect().Height(), c.height * kMillimetre, kMillimetre / 100) << c.name;
        // Fitting must leave the selection alone, whereas MakeInitialProportionTask above selects
        // the picture.
        EXPECT_TRUE(Selected().empty());
    }
    // A picture turned a quarter turn fits its turned pixels.
    CTvxBmp* turned = Placed(20, 10, CRect(0, 0, 10 * kMillimetre, 40 * kMillimetre));
    // The frame of 10 by 40 mm is shown as 40 by 10 after the turn, and the 20 by 10 pixels as 10
    // by 20. The shown height must therefore come out at twice the width.
    TurnPicture(*turned, 90);
    turned->FitToFrameProportions();
    const CRect r = turned->GetCornerBounds();
    EXPECT_NEAR(double(r.Height()) / r.Width(), 2.0, 0.01);
    // "MaxCadre" in a masked picture: covering, then scaled by the mask's
    // frame over its own (a 20 mm mask over a 10 mm high picture: twice).
    auto* pMasked = new CComplexDraw;
    pMasked->SetComplexType(kComplexMaskedPicture);
    Put(pMasked, 0, 0);
    CTvxBmp* framed = static_cast<CTvxBmp*>(
        Put(RedPicture(20, 10, CRect(0, 0, 40 * kMillimetre, 10 * kMillimetre)), 0, 0, pMasked));
    CDraw* pMask = Rect(0, 0, 20 * kMillimetre, 20 * kMillimetre, pMasked);
    framed->SetInternalName("MaxCadre");
    // The partner is the other child of the masked group, so both have to be inside it before
    // fitting. Covering gives 40 by 20 mm; the mask's 20 mm over the picture's 10 mm then doubles
    // that to 80 by 40.
    EXPECT_EQ(framed->GetMaskPartner(), pMask);
    framed->FitToFrameProportions();
    EXPECT_NEAR(framed->Rect().Width(), 80 * kMillimetre, kMillimetre / 100);
    EXPECT_NEAR(framed->Rect().Height(), 40 * kMillimetre, kMillimetre / 100);
    // No pixels: nothing moves.
    CTvxBmp* empty = static_cast<CTvxBmp*>(Put(new CTvxBmp, 0, 0));
    empty->SetFrameRect(CRect(0, 0, 10, 10));
    empty->FitToFrameProportions();
    EXPECT_EQ(empty->Rect(), CRect(0, 0, 10, 10));
}

TEST_F(PictureCommands, AMergeFieldShowsTheRecordsPictureTheMarkerOrThePlaceholder)
{
    pavo_test::ScratchDir dir;
    QImage record(12, 8, QImage::Format_RGB32);
    record.fill(Qt::blue);
    // The record's picture is 12 pixels wide and the placeholder 6, so the width alone tells which
    // of the two was loaded.
    ASSERT_TRUE(record.save(dir.file("photo.png")));
    QImage placeholder(6, 6, QImage::Format_RGB32);
    placeholder.fill(Qt::black);
    ASSERT_TRUE(placeholder.save(dir.file("notfound.jpg"), "JPG"));
    picture_test::PictureState state;
    state.placeholder = CString::FromQString(dir.file("notfound.jpg"));
    text_test::ScopedState scope(state);

    auto* pSource = new CMergeDataSource;
    doc.m_pMergeSource = pSource;
    doc.m_strMergePath = "adresses.csv";
    pSource->m_strVodevise = CString::FromQString(dir.path() + "/");
    // The array must reach beyond index 23, the entry that the marker in the picture's name reads.
    pSource->m_arrDisplay.SetSize(30);
    pSource->m_nFields = 5;
    pSource->m_nDisplayMode = 2;
    CTvxBmp* p = Placed(20, 10, CRect(0, 0, 20 * kMillimetre, 10 * kMillimetre));
    p->SetInternalName("\xB5Photo@<<3>>");

    // <<3>> reads display value 23; a relative name is the source's neighbour.
    pSource->m_arrDisplay[23] = "photo.png";
    EXPECT_TRUE(p->UpdateFields());
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 12);

    // Markers shown: the marker's text on a light blue canvas.
    pSource->m_nDisplayMode = 1;
    pSource->m_arrDisplay[23] = "<<Photo>>";
    EXPECT_TRUE(p->UpdateFields());
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 12);
    // A COLORREF keeps blue in its high byte, so 0xFFE1E1 is full blue with slightly weaker green
    // and red. The mask drops the top byte, which is no part of the colour.
    EXPECT_EQ(L_GetPixelColor(&p->m_dib.m_bmpOriginal, 0, 0) & 0xFFFFFF, COLORREF(0xFFE1E1));

    // Empty, missing, a folder or a device: the placeholder, FALSE; a merge
    // print hides the picture.
    pSource->m_nDisplayMode = 2;
    // Opening a pipe for reading waits until somebody writes to it. A loader that went by the .png
    // ending and opened it would hang here, so the kind of file has to be checked first.
    ASSERT_EQ(mkfifo(dir.file("pipe.png").toLocal8Bit().constData(), 0600), 0);
    QFile big(dir.file("big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(4096, 'x'));
    big.close();
    LeadLimits limits = L_GetLimits();
    const LeadLimits kept = limits;
    limits.maxBytes = 1024; // the size cap, made small for the test
    // The limits apply beyond this picture, so the old ones are put back after the loop. The loop
    // uses EXPECT and not ASSERT for that reason: an early return would leave the 1024 byte cap in
    // force for later tests.
    L_SetLimits(limits);
    for (const char* value : {"", "missing.png", "/dev/null", "/tmp", "pipe.png", "big.png"}) {
        pSource->m_arrDisplay[23] = value;
        EXPECT_FALSE(p->UpdateFields()) << value;
        EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 6) << value;
        // Cleared in each round, so that the -2.0 found afterwards comes from this record and not
        // from the one before.
        p->m_dCacheZoom = 0.0;
        p->ApplyMergeRecord(pSource, nullptr);
        EXPECT_EQ(p->m_dCacheZoom, -2.0) << value;
    }
    L_SetLimits(kept);
    // Printing decodes a file once while it is unchanged; a changed file is
    // read again.
    pSource->m_arrDisplay[23] = "photo.png";
    p->ApplyMergeRecord(pSource, nullptr);
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 12);
    QImage other(7, 5, QImage::Format_RGB32);
    other.fill(Qt::green);
    ASSERT_TRUE(other.save(dir.file("photo.png")));
    // The path is the same but the file now holds 7 by 5 pixels, so the picture kept from the
    // previous call must not be used. The hidden mark left by the failing values has to be gone as
    // well.
    p->ApplyMergeRecord(pSource, nullptr);
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 7);
    EXPECT_NE(p->m_dCacheZoom, -2.0);
    // A name without "<<n>>" is no field value here.
    p->SetInternalName("\xB5Photo@Photo");
    pSource->m_arrDisplay[23] = "photo.png";
    // The display value names a readable picture, so the FALSE comes from the name alone.
    EXPECT_FALSE(p->UpdateFields());
    doc.m_strMergePath.Empty();
}

TEST_F(PictureCommands, AnAlphaPictureExportsBlendedOverWhatLiesBeneath)
{
    pavo_test::ScratchDir dir;
    // A red rectangle under the right half of a half-transparent picture.
    Rect(50 * kMillimetre, 0, 50 * kMillimetre, 50 * kMillimetre);
    CTvxBmp* p = Placed(10, 10, CRect(0, 0, 100 * kMillimetre, 50 * kMillimetre));
    QImage half(10, 10, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 255, 128));
    // The red pixels are freed before the struct is filled again. ApplyEffects then has to run
    // once more, since the transparency kind is worked out from the new alpha values.
    L_FreeBitmap(&p->m_dib.m_bmpOriginal);
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, half);
    p->m_dib.ApplyEffects();
    ASSERT_EQ(p->m_dib.m_nTransparency, CDIB::kAlphaMask);
    // The rectangle was added before the picture and yet is the last child, so this list runs from
    // the newest object to the oldest. The cast depends on that order.
    CRectangle* pRed = static_cast<CRectangle*>(Children().back());
    CSettings s;
    pRed->GetSettings(&s);
    s.m_fillColor = RGB(255, 0, 0);
    pRed->ApplySettings(s, 11, TRUE);

    CString html;
    int z = 7;
    // At 0.00004 pixels per unit, 100 mm is 10000000 units and gives 400 pixels, 50 mm gives 200.
    // The number in z names the file, 7.png, and is moved on by the call.
    ASSERT_TRUE(p->ExportHtml(&html, 0.00004, &z, CString::FromQString(dir.file("")), FALSE, nullptr, 0, FALSE));
    QImage png(dir.file("7.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(400, 200));
    // The two points lie at 25 mm and 75 mm, left of the rectangle and over it. Alpha 128 lets
    // about half through: white leaves red and green near 127, while the rectangle leaves red near
    // 127 and green at 0.
    const QRgb left = png.pixel(100, 100), right = png.pixel(300, 100);
    EXPECT_GT(qRed(left), 100);   // blue over white: pale
    EXPECT_GT(qGreen(left), 100);
    EXPECT_GT(qRed(right), 100);  // blue over red: red stays
    EXPECT_LT(qGreen(right), 30);

    // The link map follows the frame; a link that is no web or mail address
    // gets none; layouts 2 and 3 write nothing.
    p->SetInternalName("LINK:https://exemple.fr/a?b=1&c=2");
    // The export appends to the string, so it is emptied before each call; a map left from an
    // earlier call would otherwise satisfy or spoil the next check.
    html.Empty();
    ASSERT_TRUE(p->ExportHtml(&html, 0.00004, &z, CString::FromQString(dir.file("")), FALSE, nullptr, 0, FALSE));
    EXPECT_GE(html.Find("coords=\"0,0,400,0,400,200,0,200\""), 0) << html.GetString();
    EXPECT_GE(html.Find("&amp;c=2"), 0);
    // Only "LINK:" in capitals makes a link.
    p->SetInternalName("link:https://exemple.fr");
    html.Empty();
    ASSERT_TRUE(p->ExportHtml(&html, 0.00004, &z, CString::FromQString(dir.file("")), FALSE, nullptr, 0, FALSE));
    EXPECT_LT(html.Find("<map"), 0);
    // Smoothed: the same picture size; layout 1 places the left edge in
    // percent of the page's width (the picture's edge at half the page).
    html.Empty();
    // The number is noted before the call because the export moves z on. File names use
    // hexadecimal digits, so a z of 10 is looked for as a.png.
    const int smoothed = z;
    ASSERT_TRUE(p->ExportHtml(&html, 0.00004, &z, CString::FromQString(dir.file("")), FALSE, nullptr, 0, TRUE));
    EXPECT_EQ(QImage(dir.file(QString("%1.png").arg(smoothed, 0, 16))).size(), QSize(400, 200));
    page->SetChildOffset(p, page->m_ptPosition.x + page->GetPageSize().cx / 2, page->m_ptPosition.y);
    html.Empty();
    ASSERT_TRUE(p->ExportHtml(&html, 0.00004, &z, CString::FromQString(dir.file("")), FALSE, nullptr, 1, FALSE));
    EXPECT_GE(html.Find("left: 50%;"), 0) << html.GetString();
    p->SetInternalName("LINK:javascript:alert(1)");
    html.Empty();
    ASSERT_TRUE(p->ExportHtml(&html, 0.00004, &z, CString::FromQString(dir.file("")), FALSE, nullptr, 0, FALSE));
    EXPECT_LT(html.Find("<map"), 0);
    for (int layout : {2, 3}) {
        html.Empty();
        EXPECT_TRUE(p->ExportHtml(&html, 0.00004, &z, CString::FromQString(dir.file("")), FALSE, nullptr, layout, FALSE));
        EXPECT_TRUE(html.IsEmpty());
    }
    // An unwritable folder: FALSE and nothing appended.
    html.Empty();
    // The folder "none" was not created, so the picture can't be saved. The failure must also keep
    // the markup out of the string, or the page would refer to a file that isn't there.
    EXPECT_FALSE(p->ExportHtml(&html, 0.00004, &z, CString::FromQString(dir.file("none/")), FALSE, nullptr, 0, FALSE));
    EXPECT_TRUE(html.IsEmpty());
}

TEST_F(PictureCommands, AnEffectIsOneTaskThatUndoUndoes)
{
    CTvxBmp* p = Placed(20, 10, CRect(0, 0, 20 * kMillimetre, 10 * kMillimetre));
    Select({p});
    SEffet grey;
    grey.m_nType = 7;
    // The task is made by a function so that the helper can create it at the moment it needs it.
    // The checks below find the effect applied, so the round trip ends in the done state and one
    // Undo is still open.
    ExpectRoundTrip([&] { return new CEffetTask(&doc, p, &grey); });
    ASSERT_EQ(p->m_dib.m_effects.size(), 1u);
    EXPECT_EQ(p->m_dib.m_effects[0]->m_nType, 7);
    const COLORREF shown = L_GetPixelColor(&p->m_dib.m_bmpResult, 0, 0);
    EXPECT_TRUE(GetRValue(shown) == GetGValue(shown) && GetGValue(shown) == GetBValue(shown)) << std::hex << shown;
    m_stack.Undo();
    EXPECT_TRUE(p->m_dib.m_effects.empty());
    EXPECT_EQ(L_GetPixelColor(&p->m_dib.m_bmpResult, 0, 0) & 0xFFFFFF, COLORREF(RGB(200, 40, 40)));
    EXPECT_EQ(Selected(), std::vector<CDraw*>{p});
}

namespace {

// Takes the place of the application's frame and notes the last menu and bar it is asked for. The
// start values are chosen so that a missing call shows: shown is -1, neither TRUE nor FALSE, and
// bar is not the picture's.
class RecordingFrame : public QuietUserServices {
public:
    void UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items) override
    {
        shown = bShow;
        menu = nMenu;
        // The parameter hides the member of the same name, hence this->. The ids are copied
        // because an initializer_list does not keep its values alive after the call.
        this->items.assign(items.begin(), items.end());
    }
    void ShowContextBar(ContextBar b) override { bar = b; }
    BOOL shown = -1;
    int menu = -1;
    std::vector<int> items;
    ContextBar bar = ContextBar::Object;
};

} // namespace

TEST(PictureOperations, ThePictureAddsItsItemsToTheObjectMenuAndShowsItsBar)
{
    RecordingFrame frame;
    SetUserServices(&frame);
    std::unique_ptr<CTvxBmp> p(RedPicture(4, 4, CRect(0, 0, 10, 10)));
    p->UpdateUI(TRUE);
    EXPECT_EQ(frame.shown, TRUE);
    EXPECT_EQ(frame.menu, 2);
    EXPECT_EQ(frame.items, (std::vector<int>{-1, 32829, 32885, 32917, -1, 32792, 32911, 32793}));
    p->UpdateUI(FALSE);
    EXPECT_EQ(frame.shown, FALSE);
    p->UpdateStyleBar();
    EXPECT_EQ(frame.bar, ContextBar::Picture);
    // The frame lives on this function's stack, so the global pointer to it must be cleared before
    // the test returns.
    SetUserServices(nullptr);
}

TEST(PictureOperations, TheLinkAreaOfATurnedPictureFollowsItsFrame)
{
    std::unique_ptr<CTvxBmp> p(RedPicture(4, 4, CRect(0, 0, 1000000, 1000000)));
    TurnPicture(*p, 45);
    CString coords;
    // The side is 1000000 * 0.0001 = 100 pixels, so the diagonal is 141.4 and its half 70.7,
    // rounded to 141 and 71. The coordinates count from the corner of the surrounding box, not
    // from the unturned frame, so none is negative.
    p->GetHtmlAreaCoords(&coords, 0.0001);
    // A diamond in its 141 x 141 pixel box: the top corner in the middle of
    // the top edge, the others on the sides and the bottom.
    EXPECT_EQ(coords, "71,0,141,71,71,141,0,71");
}

// The exported page opened in a browser: the transparent picture shows
// blended over the red rectangle beneath it and over white elsewhere.
TEST_F(PictureCommands, ABrowserShowsTheExportedPictureInPlace)
{
    const QString browser = QStandardPaths::findExecutable("chromium");
    if (browser.isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    pavo_test::ScratchDir dir;
    // The export writes its picture files into this folder, and it fails when the folder is
    // missing.
    QDir().mkpath(dir.file("page"));
    // Objects are placed in coordinates that include the page's own position, while the exported
    // page starts at 0, 0. Adding the position here makes the pixel positions below independent of
    // where the page lies.
    const CPoint sheet = page->m_ptPosition;
    CRectangle* pRed = Rect(sheet.x + 50 * kMillimetre, sheet.y + 10 * kMillimetre, 50 * kMillimetre,
                            50 * kMillimetre);
    CSettings s;
    pRed->GetSettings(&s);
    // The outline gets the fill's colour, so no edge of another colour can disturb the pixels
    // compared later.
    s.m_fillColor = s.m_lineColor = RGB(255, 0, 0);
    pRed->ApplySettings(s, 11, TRUE);
    CTvxBmp* p = static_cast<CTvxBmp*>(
        Put(RedPicture(10, 10, CRect(0, 0, 100 * kMillimetre, 50 * kMillimetre)), sheet.x, sheet.y + 10 * kMillimetre));
    QImage half(10, 10, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 255, 128));
    L_FreeBitmap(&p->m_dib.m_bmpOriginal);
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, half);
    p->m_dib.ApplyEffects();

    CString body;
    int z = 1;
    ASSERT_TRUE(page->ExportHtml(&body, 0.00004, &z, CString::FromQString(dir.file("page")), FALSE, nullptr, 0, FALSE));
    QFile html(dir.file("index.html"));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    // A browser's default body margin would shift everything by some pixels, and the sample points
    // below would no longer match.
    html.write("<html><body style=\"margin:0\">" + QByteArray(body.GetString()) + "</body></html>");
    html.close();
    const QString shot = dir.file("shot.png");
    QProcess run;
    run.start(browser, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--window-size=600,400",
                        "--screenshot=" + shot, QUrl::fromLocalFile(dir.file("index.html")).toString()});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QImage seen(shot);
    ASSERT_FALSE(seen.isNull()) << run.readAllStandardError().toStdString();
    // The scratch folder is temporary, so a copy goes to the test output, where it can be looked
    // at.
    seen.save(pavo_test::OutputFile("picture-html.png"));
    // The picture covers (0, 40)-(400, 240) pixels, the rectangle its right half.
    const QRgb overWhite = seen.pixel(100, 140), overRed = seen.pixel(300, 140), outside = seen.pixel(500, 300);
    EXPECT_GT(qBlue(overWhite), 200);
    EXPECT_GT(qRed(overWhite), 90);
    EXPECT_LT(qRed(overWhite), 160);
    EXPECT_GT(qRed(overRed), 90);
    EXPECT_GT(qBlue(overRed), 90);
    EXPECT_LT(qGreen(overRed), 30);
    EXPECT_EQ(outside, qRgb(255, 255, 255));
}
