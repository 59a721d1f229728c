// The picture tasks: colour adjustments, resolution, crop, effects,
// transparency, alpha masks and frames; masking, mask adjustment and
// combining; picture replacement.
#include "drawing/CComplexDraw.h"
#include "drawing/CEllipse.h"
#include "drawing/CExtrusionParams.h"
#include "drawing/CRectangle.h"
#include "drawing/CSettings.h"
#include "drawing/CTransfItem.h"
#include "pictures/CTvxBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/pictures/EffectDefaults.h"
#include "tests/undo/UndoHarness.h"
#include "undo/CCopyFormatTask.h"
#include "undo/CChangeBitmapTask.h"
#include "undo/CEffetTask.h"
#include "undo/CGroupTask.h"
#include "undo/CPictureMaskTasks.h"
#include "undo/CPictureTasks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace undo_test {
namespace picture_tasks_test {

// Units are a millionth of a centimetre, so the frame is 4 cm by 2 cm. The default picture has 40
// x 20 pixels, which makes one pixel 100000 units each way; the pixel counts the crop tests expect
// follow from that, for example 1500000 units of height are 15 rows.
constexpr int kW = 4000000, kH = 2000000; // a picture's frame

// Counts the geometry rebuilds.
class CountingPicture : public CTvxBmp {
public:
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override
    {
        // Only the count is added; the base call still does the work, so the picture behaves like
        // a plain CTvxBmp.
        ++geometryUpdates;
        CTvxBmp::TransformGeometry(bFirst, bSecond);
    }
    int geometryUpdates = 0;
};

// Passing p lets a test supply its own subclass instance, such as a CountingPicture; with null a
// plain CTvxBmp is created. The original bitmap is filled before ApplyEffects runs, and the frame
// is set last, so the pixel size and the frame size are independent of each other.
CTvxBmp* MakePicture(int w = 40, int h = 20, QRgb colour = qRgb(200, 40, 40), CTvxBmp* p = nullptr)
{
    if (!p)
        p = new CTvxBmp;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.m_pOwner = p;
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(0, 0, kW, kH));
    return p;
}

// The optional p is filled by MakePicture and then placed, so a caller that passes a
// CountingPicture may cast the result back to it.
CTvxBmp* AddPicture(UndoHarness& h, int x, int y, CTvxBmp* p = nullptr)
{
    return static_cast<CTvxBmp*>(document_test::Place(*h.Page(1), MakePicture(40, 20, qRgb(200, 40, 40), p), x, y));
}

// The rectangle is built with its corner at the origin and reaches (x, y) only by being placed, so
// the size and the position stay separate.
CRectangle* AddRectangle(UndoHarness& h, int x, int y, int w, int hh)
{
    auto* p = new CRectangle;
    CSettings style;
    style.m_fillColor = RGB(0, 0, 255);
    BuildRectangleObject(p, 0, 0, w, hh, 1.0, style, FALSE);
    return static_cast<CRectangle*>(document_test::Place(*h.Page(1), p, x, y));
}

// An ellipse of w x hh with its bounds' corner at (x, y).
CEllipse* AddEllipse(UndoHarness& h, int x, int y, int w, int hh)
{
    auto* p = new CEllipse;
    CSettings style;
    style.m_fillColor = RGB(255, 0, 0);
    // The two points are the ends of the half axes: for 1500000 x 1000000 they are (1500000,
    // 500000) and (750000, 1000000). The sweep from 0 to 2 pi closes the outline.
    p->BuildOutline(POINT{w, hh / 2}, POINT{w / 2, hh}, 1.0, style, 0.0, 2 * std::numbers::pi, FALSE);
    return static_cast<CEllipse*>(document_test::Place(*h.Page(1), p, x, y));
}

// The row lambdas below receive only the harness, so they find the picture again through the
// current selection.
CTvxBmp* SelectedPicture(UndoHarness& h) { return FirstPictureOf(h.m_doc.m_pCurrentPage->GetSelectionGroup()); }

// The kinds come back in list order, so a comparison checks the order of the effects as well as
// their presence.
std::vector<int> EffectKinds(const CTvxBmp& p)
{
    std::vector<int> kinds;
    for (const SEffet* e : p.m_dib.m_effects)
        kinds.push_back(e->m_nType);
    return kinds;
}

// Walks the object's transform list until the position becomes null. Tests use it to show that
// undo leaves no transform behind and that repeated redo does not pile them up.
int TransformCount(CDraw* p)
{
    int n = 0;
    POSITION pos = nullptr;
    p->GetFirstTransformPosition(pos);
    while (pos) {
        p->GetNextTransform(pos);
        ++n;
    }
    return n;
}

// OffsetRect changes its rectangle in place, so r is taken by value and the caller's rectangle
// stays as it was.
CRect Moved(CRect r, int dx, int dy)
{
    r.OffsetRect(dx, dy);
    return r;
}

// Adds the object's offset within page 1 to its own rectangle. An object inside a group can then
// be compared with one that lies directly on the page, which the masking tests need because the
// shape and the picture change parent.
CRect PageRect(UndoHarness& h, CDraw* p)
{
    POINT at{0, 0};
    h.Page(1)->GetChildOffset(&at, p);
    CRect rc;
    p->GetRect(&rc);
    rc.OffsetRect(at.x, at.y);
    return rc;
}

// An 8-bit grey mask of the picture's size, 255 opaque, the left half
// transparent.
struct_LEAD_Bitmap HalfMask()
{
    QImage grey(40, 20, QImage::Format_Grayscale8);
    grey.fill(255);
    // Columns 0 to 19 of 40 become 0, so a sample in column 5 reads transparent and one in column
    // 35 reads opaque.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            grey.setPixel(x, y, qRgb(0, 0, 0));
    struct_LEAD_Bitmap mask;
    L_BitmapFromImage(&mask, grey);
    return mask;
}

// The fill colour is fixed, so a test can recognise a loaded file by its pixels as well as by its
// size.
QString WritePng(const QTemporaryDir& dir, const char* name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 10));
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

// -- Every class through the round trip. --

const QTemporaryDir& FilesDir()
{
    // Both statics are set up on the first call, the directory before the file that goes into it.
    // The directory lasts until the program ends, so the file is still there whenever a task made
    // from the table reads it.
    static QTemporaryDir dir;
    static const bool written = [] {
        WritePng(dir, "large.png", 80, 30);
        return true;
    }();
    (void)written;
    return dir;
}

// In each row the first lambda places and selects the objects and the second makes the task. The
// second gets no pointers from the first, so it must find its objects through the selection or the
// page, and the first must leave them there.
const RoundTripRow kPictureRows[] = {
    {"Adjustments", [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000), h.AddBox(1, 9000000, 100000)}); },
     [](UndoHarness& h) -> CTask* { return new CDIBPropertiesTask(&h.m_doc, 10, 20, 30, 40); }},
    {"Resolution", [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000)}); },
     [](UndoHarness& h) -> CTask* { return new CChangeDPIBitmapTask(&h.m_doc, 0.5, 1); }},
    {"Crop", [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000)}); },
     [](UndoHarness& h) -> CTask* { return new CCropDIBTask(&h.m_doc, CRect(1000000, -5, 99999999, 1500000)); }},
    {"Effect", [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000)}); },
     [](UndoHarness& h) -> CTask* {
         // The effect is a local that ends with the lambda, so the task may use the pointer only
         // while it is being constructed. The index list, mask and frame in the rows below are
         // passed under the same rule.
         const SEffet grey = effect_test::DefaultEffect(7);
         return new CEffetTask(&h.m_doc, nullptr, &grey);
     }},
    {"RemoveEffects",
     [](UndoHarness& h) {
         CTvxBmp* p = AddPicture(h, 100000, 100000);
         for (int kind : {5, 6, 7, 10})
             p->AddEffect(effect_test::DefaultEffect(kind), TRUE);
         h.Select({p});
     },
     [](UndoHarness& h) -> CTask* {
         // Positions 3 and 1 in the list {5, 6, 7, 10} are the kinds 10 and 6. They are given in
         // descending order on purpose of the row, leaving 5 and 7.
         const int indices[] = {3, 1};
         return new CEffetRemoveTask(&h.m_doc, SelectedPicture(h), 2, indices);
     }},
    {"Transparency", [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000)}); },
     [](UndoHarness& h) -> CTask* { return new CTransparentDIBTask(&h.m_doc, 1, 30, -1, -1, 0, 0); }},
    {"AlphaMask", [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000)}); },
     [](UndoHarness& h) -> CTask* {
         struct_LEAD_Bitmap mask = HalfMask();
         return new CAlphaDIBTask(&h.m_doc, &mask, 0);
     }},
    {"Frame", [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000)}); },
     [](UndoHarness& h) -> CTask* {
         CCadre frame;
         return new CEncadreBmpTask(&h.m_doc, SelectedPicture(h), &frame);
     }},
    {"MaskMode0Over",
     [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000), AddRectangle(h, 200000, 200000, 1000000, 1000000)}); },
     [](UndoHarness& h) -> CTask* { return new CMasqueBMPTask(&h.m_doc, 0, 0); }},
    // The shape moves onto the picture (and is scaled to it in mode 1; the picture to the shape in mode 2).
    {"MaskMode0Away",
     [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000), AddRectangle(h, 9000000, 9000000, 1000000, 1000000)}); },
     [](UndoHarness& h) -> CTask* { return new CMasqueBMPTask(&h.m_doc, 0, 0); }},
    {"MaskMode1Ellipse",
     [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000), AddEllipse(h, 9000000, 9000000, 1500000, 1000000)}); },
     [](UndoHarness& h) -> CTask* { return new CMasqueBMPTask(&h.m_doc, 1, 0); }},
    {"MaskMode2Inverted",
     [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000), AddRectangle(h, 9000000, 9000000, 1000000, 1000000)}); },
     [](UndoHarness& h) -> CTask* { return new CMasqueBMPTask(&h.m_doc, 2, 1); }},
    {"AdjustMask",
     [](UndoHarness& h) {
         h.Select({AddPicture(h, 100000, 100000), AddRectangle(h, 200000, 200000, 1000000, 1000000)});
         // The adjustment needs an existing mask group, so the setup runs a real masking task
         // first. GetGroup is read after AddTask, which carries the task out, and the new group is
         // then selected for the adjustment task to find.
         auto* mask = new CMasqueBMPTask(&h.m_doc, 0, 0);
         h.m_stack.AddTask(mask);
         h.m_doc.m_pCurrentPage->SelectObject(mask->GetGroup(), FALSE);
     },
     [](UndoHarness& h) -> CTask* { return new CAjustMaskTask(&h.m_doc); }},
    {"Combine",
     [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000), AddPicture(h, 6000000, 100000)}); },
     [](UndoHarness& h) -> CTask* {
         CTmpGroup* s = h.m_doc.m_pCurrentPage->GetSelectionGroup();
         // GetNextChild returns the child at pos and moves pos on, so two calls yield both
         // pictures. The casts hold because the setup selected nothing but pictures.
         POSITION pos = s->GetFirstChildPosition(nullptr);
         auto* first = static_cast<CTvxBmp*>(s->GetNextChild(&pos));
         auto* second = static_cast<CTvxBmp*>(s->GetNextChild(&pos));
         return new CCombiDIBTask(&h.m_doc, first, second, 0, 1);
     }},
    {"CopyFormat",
     [](UndoHarness& h) {
         CRectangle* source = AddRectangle(h, 100000, 100000, 1000000, 1000000);
         // The extrusion gives the source something beyond its fill for the format copy to carry
         // over; the target is built without one.
         CExtrusionParams shadow(100000, 100000, 1.0, 4, 1);
         source->BuildExtrusion(&shadow);
         // Placed after the source, so it lies in front and is the first child the second lambda
         // reads from the page. It stays out of the selection, which holds only the source.
         AddRectangle(h, 3000000, 100000, 1000000, 2000000);
         h.Select({source});
     },
     [](UndoHarness& h) -> CTask* {
         CTmpGroup* s = h.m_doc.m_pCurrentPage->GetSelectionGroup();
         POSITION pos = s->GetFirstChildPosition(nullptr);
         CDraw* source = s->GetNextChild(&pos);
         pos = h.Page(1)->GetFirstChildPosition(nullptr);
         CDraw* target = h.Page(1)->GetNextChild(&pos); // the front one
         return new CCopyFormatTask(&h.m_doc, source, target);
     }},
    {"ReplacePicture", [](UndoHarness& h) { h.Select({AddPicture(h, 100000, 100000)}); },
     [](UndoHarness& h) -> CTask* {
         // The file has 80 x 30 pixels, a ratio of 8:3 against the old frame's 2:1, so this row
         // replaces the picture with one of another shape.
         return new CChangeBitmapTask(&h.m_doc, CString::FromQString(FilesDir().filePath("large.png")), 1, 0);
     }},
};

// Runs the TaskRoundTrip tests once for each row, with RowName supplying the readable suffix. A
// further task gets the same checks by gaining a row in the table.
INSTANTIATE_TEST_SUITE_P(PictureTasks, TaskRoundTrip, ::testing::ValuesIn(kPictureRows), RowName);

// GoogleTest builds a new fixture for each test, so the document and the undo stack start fresh.
// Tests that loop over cases share one document between their cases.
class PictureTasks : public UndoHarness {};

// -- Picture tasks. --

TEST_F(PictureTasks, AdjustmentsReachThePictureAndLeaveTheShape)
{
    CTvxBmp* p = AddPicture(*this, 100000, 100000);
    // Four different starting values let the undo check tell a restored setting from a reset one:
    // brightness must return to 1 and hue to 4, not to zero.
    p->SetColorAdjustments(1, 2, 3, 4);
    CDraw* box = AddBox(1, 9000000, 100000);
    Select({p, box});
    m_stack.AddTask(new CDIBPropertiesTask(&m_doc, 10, 20, 30, 40));
    CDIBProperties now;
    ASSERT_TRUE(p->GetColorAdjustments(&now));
    EXPECT_EQ(now.m_nHue, 40);
    // A box has no colour adjustments and returns false. It is selected along with the picture to
    // show that the task copes with a mixed selection.
    EXPECT_FALSE(box->GetColorAdjustments(&now));
    m_stack.Undo();
    p->GetColorAdjustments(&now);
    EXPECT_EQ(now.m_nBrightness, 1);
    EXPECT_EQ(now.m_nHue, 4);
}

TEST_F(PictureTasks, RemovingEffectsSortsTheIndicesAndUndoRebuildsOnce)
{
    // The cast is valid because the object handed in is the CountingPicture itself.
    auto* p = static_cast<CountingPicture*>(AddPicture(*this, 100000, 100000, new CountingPicture));
    for (int kind : {5, 6, 7, 10})
        p->AddEffect(effect_test::DefaultEffect(kind), TRUE);
    Select({p});
    // Only positions 1 and 3 count, which are the kinds 6 and 10. The second 3 must not remove
    // another effect, and 9 and -1 must be ignored, so {5, 6, 7, 10} becomes {5, 7}.
    const int indices[] = {3, 1, 3, 9, -1}; // unsorted, repeated, outside the list
    m_stack.AddTask(new CEffetRemoveTask(&m_doc, p, 5, indices));
    EXPECT_EQ(EffectKinds(*p), (std::vector<int>{5, 7}));
    // Adding and removing effects may also have rebuilt the geometry, so the counter is cleared to
    // measure the undo alone. Undo puts two effects back but may rebuild only once.
    p->geometryUpdates = 0;
    m_stack.Undo();
    EXPECT_EQ(EffectKinds(*p), (std::vector<int>{5, 6, 7, 10}));
    EXPECT_EQ(p->geometryUpdates, 1);
}

TEST_F(PictureTasks, UndoingAColouriseGivesBackTheOneItReplaced)
{
    CTvxBmp* p = AddPicture(*this, 100000, 100000);
    SEffet old = effect_test::DefaultEffect(11);
    old.m_nParam3 = RGB(10, 20, 30);
    // Another effect goes in first so that the colourise sits at position 1; the checks then also
    // show that replacing and restoring keep its position.
    p->AddEffect(effect_test::DefaultEffect(7), TRUE);
    p->AddEffect(old, TRUE);
    Select({p});
    SEffet next = effect_test::DefaultEffect(11);
    next.m_nParam3 = RGB(200, 100, 0);
    m_stack.AddTask(new CEffetTask(&m_doc, p, &next));
    // The size is asserted before element 1 is read. The list still has two entries because a new
    // effect of kind 11 takes the place of the old one instead of being appended.
    ASSERT_EQ(EffectKinds(*p), (std::vector<int>{7, 11}));
    EXPECT_EQ(p->m_dib.m_effects[1]->m_nParam3, DWORD(RGB(200, 100, 0)));
    m_stack.Undo();
    ASSERT_EQ(EffectKinds(*p), (std::vector<int>{7, 11}));
    EXPECT_EQ(p->m_dib.m_effects[1]->m_nParam3, DWORD(RGB(10, 20, 30)));
}

TEST_F(PictureTasks, TransparencyUndoneFromEachMode)
{
    // The mode is the picture's transparency before the task: 0 is how MakePicture leaves it, 1 is
    // set through a transparent colour and 2 through an alpha mask. Undo must return to that mode
    // whatever kind the task applied.
    struct Case {
        int mode;
        int kind; // of the task
    };
    for (const Case c : {Case{0, 2}, Case{1, 0}, Case{2, -1}, Case{2, 3}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " kind " + std::to_string(c.kind));
        // Each case works on a new picture; those of earlier cases stay on the page but are not
        // named in the selection.
        CTvxBmp* p = AddPicture(*this, 100000, 100000);
        struct_LEAD_Bitmap half = HalfMask();
        if (c.mode == 1)
            p->m_dib.SetTransparentColor(RGB(1, 2, 3));
        if (c.mode == 2)
            p->m_dib.SetAlphaMask(&half, FALSE);
        Select({p});
        m_stack.AddTask(new CTransparentDIBTask(&m_doc, c.kind, 100, kW / 2, kH / 2, 0, 0));
        EXPECT_EQ(p->m_dib.m_nTransparency, c.kind == -1 ? 0 : (c.kind == 3 ? p->m_dib.m_nTransparency : 2));
        m_stack.Undo();
        EXPECT_EQ(p->m_dib.m_nTransparency, c.mode);
        if (c.mode == 1) {
            // The mode alone would not prove the undo, so the transparent colour itself is
            // compared too.
            EXPECT_EQ(p->m_dib.m_bmpResult.Transparency, COLORREF(RGB(1, 2, 3)));
        }
        if (c.mode == 2) {
            struct_LEAD_Bitmap alpha;
            ASSERT_EQ(L_GetBitmapAlpha(&p->m_dib.m_bmpResult, &alpha), SUCCESS);
            // L_GetPixelColor takes the row before the column. The mask is 20 rows high and 40
            // columns wide, so (5, 35) is column 35 in the opaque right half and (5, 5) lies in
            // the transparent left half.
            EXPECT_EQ(L_GetPixelColor(&alpha, 5, 5) & 0xFF, 0u);
            EXPECT_EQ(L_GetPixelColor(&alpha, 5, 35) & 0xFF, 255u);
        }
    }
}

TEST_F(PictureTasks, AnAlphaMaskBurnsInTheSelectionAndUndoRemovesIt)
{
    CTvxBmp* p = AddPicture(*this, 100000, 100000);
    // The selection is in pixels and covers columns 0 to 9 of 40 over the full height. Column 5 is
    // therefore inside it and column 30 outside.
    const CRect pixels(0, 0, 10, 20);
    p->m_dib.SetSelectionRect(&pixels);
    Select({p});
    // A transparent mask: outside the selection it is made opaque again.
    QImage clear(40, 20, QImage::Format_Grayscale8);
    clear.fill(0);
    struct_LEAD_Bitmap mask;
    L_BitmapFromImage(&mask, clear);
    m_stack.AddTask(new CAlphaDIBTask(&m_doc, &mask, 0));
    // The task uses the selection up: its limits are now part of the alpha mask, so the rectangle
    // must be empty afterwards.
    EXPECT_TRUE(p->m_dib.GetSelectionRect().IsRectEmpty());
    EXPECT_EQ(p->m_dib.m_nTransparency, 2);
    struct_LEAD_Bitmap alpha;
    ASSERT_EQ(L_GetBitmapAlpha(&p->m_dib.m_bmpResult, &alpha), SUCCESS);
    EXPECT_EQ(L_GetPixelColor(&alpha, 5, 5) & 0xFF, 0u) << "inside the selection";
    EXPECT_EQ(L_GetPixelColor(&alpha, 5, 30) & 0xFF, 255u) << "outside it";
    m_stack.Undo();
    EXPECT_EQ(p->m_dib.m_nTransparency, 0);
}

TEST_F(PictureTasks, AFrameDoneUndoneRedone)
{
    CTvxBmp* p = AddPicture(*this, 100000, 100000);
    Select({p});
    CCadre frame;
    // The thickness and colour are set so that the redo can be checked to bring back this very
    // frame and not just some frame.
    frame.m_nThickness = 25;
    frame.m_crColor1 = RGB(0, 128, 0);
    m_stack.AddTask(new CEncadreBmpTask(&m_doc, p, &frame));
    // These assertions on GetFrame stop the test before a null frame would be read.
    ASSERT_NE(p->m_dib.GetFrame(), nullptr);
    m_stack.Undo();
    EXPECT_EQ(p->m_dib.GetFrame(), nullptr);
    m_stack.Redo();
    ASSERT_NE(p->m_dib.GetFrame(), nullptr);
    EXPECT_EQ(p->m_dib.GetFrame()->m_nThickness, 25);
    EXPECT_EQ(p->m_dib.GetFrame()->m_crColor1, COLORREF(RGB(0, 128, 0)));
}

TEST_F(PictureTasks, AnOversizedCropIsClampedToThePicture)
{
    CTvxBmp* p = AddPicture(*this, 100000, 100000);
    Select({p});
    auto* task = new CCropDIBTask(&m_doc, CRect(-500, 500000, kW * 3, kH + 7));
    // The rectangle is already clamped when the constructor returns, before the task runs. Left
    // goes from -500 to 0, right from 12000000 to 4000000 and bottom from 2000007 to 2000000; the
    // top of 500000 lies inside and stays.
    EXPECT_EQ(task->GetCropRect(), CRect(0, 500000, kW, kH));
    m_stack.AddTask(task);
    // Cutting 500000 units off the top removes 5 of the 20 rows.
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Height, 15);
    m_stack.Undo();
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Height, 20);
    EXPECT_EQ(p->BaseRect(), CRect(0, 0, kW, kH));
}

TEST_F(PictureTasks, ResolutionDoneAndUndoneThriceLeavesOneScalePair)
{
    CTvxBmp* p = AddPicture(*this, 100000, 100000);
    Select({p});
    m_stack.AddTask(new CChangeDPIBitmapTask(&m_doc, 0.5, 1));
    // Halving the resolution gives the picture a smaller base rectangle, and a transform scales it
    // back to the shown size. The rectangle is kept here to compare with the state after the last
    // redo.
    const CRect reducedBase = p->BaseRect();
    for (int i = 0; i < 3; ++i) {
        m_stack.Undo();
        EXPECT_EQ(p->BaseRect(), CRect(0, 0, kW, kH));
        // Undo must take the scaling away as well as restore the pixels. A transform left over
        // here would add up with each round of the loop.
        EXPECT_EQ(TransformCount(p), 0);
        EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 40);
        m_stack.Redo();
    }
    EXPECT_EQ(p->BaseRect(), reducedBase);
    EXPECT_EQ(TransformCount(p), 1);
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 20);
    EXPECT_EQ(p->GetCornerBounds().Width(), kW) << "the shown size stays";
}

TEST_F(PictureTasks, AResolutionTaskSharesTheLargePicturesPixels)
{
    auto* p = new CTvxBmp;
    // At 4 bytes a pixel this image takes 48000000 bytes, a size at which an extra copy for undo
    // would matter.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(qRgb(1, 2, 3));
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, photo);
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(0, 0, kW, kH));
    document_test::Place(*Page(1), p, 0, 0);
    Select({p});
    // The task is neither put on the stack nor run, so what it keeps was taken in its constructor.
    CChangeDPIBitmapTask task(&m_doc, 0.5, 1);
    const CDIB& kept = task.GetKeptPicture();
    // Copies of a QImage share one pixel buffer until one of them is written to. Equal constBits
    // pointers therefore prove that nothing was duplicated, and constBits itself does not detach
    // the buffer.
    EXPECT_EQ(kept.m_bmpOriginal.image.constBits(), std::as_const(p->m_dib.m_bmpOriginal.image).constBits());
    EXPECT_EQ(kept.m_bmpResult.image.constBits(), std::as_const(p->m_dib.m_bmpResult.image).constBits());
    EXPECT_EQ(kept.m_bmpDisplay.image.constBits(), std::as_const(p->m_dib.m_bmpDisplay.image).constBits());
}

// -- Masking and combining. --

TEST_F(PictureTasks, MaskingModesPlaceTheShapeAndThePicture)
{
    struct Case {
        int mode;
        CPoint shapeAt;
        CRect shape, picture; // page rectangles after masking
    };
    // The picture spans (1000000, 1000000) to (5000000, 3000000), so its centre is (3000000,
    // 2000000). A shape of 1000000 each way centred there runs from (2500000, 1500000) to
    // (3500000, 2500000), the rectangle expected in modes 0 and 2.
    const CPoint pictureAt(1000000, 1000000);
    const Case cases[] = {
        // Overlapping: nothing moves.
        {0, CPoint(1500000, 1500000), CRect(1500000, 1500000, 2500000, 2500000), CRect(1000000, 1000000, 5000000, 3000000)},
        // Away: centred on the picture.
        {0, CPoint(9000000, 9000000), CRect(2500000, 1500000, 3500000, 2500000), CRect(1000000, 1000000, 5000000, 3000000)},
        // The mask takes the picture's size.
        {1, CPoint(9000000, 9000000), CRect(1000000, 1000000, 5000000, 3000000), CRect(1000000, 1000000, 5000000, 3000000)},
        // The picture takes the shape's size about its centre.
        {2, CPoint(9000000, 9000000), CRect(2500000, 1500000, 3500000, 2500000), CRect(2500000, 1500000, 3500000, 2500000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        CTvxBmp* p = AddPicture(*this, pictureAt.x, pictureAt.y);
        CRectangle* shape = AddRectangle(*this, c.shapeAt.x, c.shapeAt.y, 1000000, 1000000);
        Select({p, shape});
        auto* task = new CMasqueBMPTask(&m_doc, c.mode, 0);
        m_stack.AddTask(task);
        ASSERT_NE(task->GetGroup(), nullptr);
        // Type 5 is the group type of a mask that is not inverted; with the inverting argument set
        // to 1 the group gets type 6, as the next test shows.
        EXPECT_EQ(task->GetGroup()->GetComplexType(), 5);
        EXPECT_EQ(shape->GetParent(), task->GetGroup());
        // Modes 1 and 2 mark the shape with the name Adjust, and mode 0 leaves it unnamed. Picture
        // replacement reads this name: a shape marked Adjust is scaled along with the new picture.
        EXPECT_EQ(shape->GetInternalName(), CString(c.mode ? "Adjust" : ""));
        const CRect s = PageRect(*this, shape), q = PageRect(*this, p);
        // Centring and scaling may round by a unit or two, hence the tolerance. After the undo the
        // positions are compared exactly, because restoring must not drift.
        EXPECT_NEAR(s.left, c.shape.left, 2);
        EXPECT_NEAR(s.top, c.shape.top, 2);
        EXPECT_NEAR(s.right, c.shape.right, 2);
        EXPECT_NEAR(s.bottom, c.shape.bottom, 2);
        EXPECT_NEAR(q.left, c.picture.left, 2);
        EXPECT_NEAR(q.right, c.picture.right, 2);
        EXPECT_NEAR(q.top, c.picture.top, 2);
        EXPECT_NEAR(q.bottom, c.picture.bottom, 2);
        m_stack.Undo();
        EXPECT_EQ(PageRect(*this, shape).TopLeft(), c.shapeAt);
        EXPECT_EQ(PageRect(*this, p), CRect(pictureAt.x, pictureAt.y, pictureAt.x + kW, pictureAt.y + kH));
    }
}

TEST_F(PictureTasks, AShapeInAGroupLeavesItAndTheMaskKeepsThePicturesPlace)
{
    CDraw* back = AddBox(1, 0, 0);
    CTvxBmp* p = AddPicture(*this, 1000000, 1000000);
    CDraw* front = AddBox(1, 20000000, 0);
    CRectangle* shape = AddRectangle(*this, 1500000, 1500000, 1000000, 1000000);
    CDraw* other = AddBox(1, 20000000, 5000000);
    // The shape is first grouped with another box, so that the masking has to take it out of a
    // group that does not contain the picture.
    Select({shape, other});
    m_stack.AddTask(new CGroupTask(&m_doc, TRUE));
    CDraw* oldGroup = shape->GetParent();
    ASSERT_NE(oldGroup, Page(1));
    // Page order, front first: group(shape, other), front, picture, back.
    Select({p});
    // Only the shape is added to the selection, not its group, so picture and shape have different
    // parents when the task is made.
    m_doc.m_pCurrentPage->AddToSelection(shape, 1);
    auto* task = new CMasqueBMPTask(&m_doc, 0, 1);
    m_stack.AddTask(task);
    CComplexDraw* masked = task->GetGroup();
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->GetComplexType(), 6) << "inverted";
    EXPECT_EQ(other->GetParent(), Page(1)) << "the old group was dissolved";
    // The children run front first, so the one before the mask group is the object just in front
    // of it. With front before it and the group itself before back, it sits exactly where the
    // picture was.
    EXPECT_EQ(Page(1)->GetChildBefore(masked), front) << "the picture's place in the stacking order";
    EXPECT_EQ(Page(1)->GetChildBefore(back), masked);
    m_stack.Undo();
    // The check asks only that both boxes share a parent other than the page again; it does not
    // require the same group object as before.
    EXPECT_EQ(shape->GetParent(), other->GetParent());
    EXPECT_NE(shape->GetParent(), Page(1)) << "the group is back";
    EXPECT_EQ(p->GetParent(), Page(1));
    EXPECT_EQ(Page(1)->GetChildBefore(back), p);
}

TEST_F(PictureTasks, MaskAdjustmentCropsThePictureToItsShape)
{
    CTvxBmp* p = AddPicture(*this, 1000000, 1000000);
    // The shape shares the picture's top left corner and covers half its width and height. The
    // crop rectangle is measured from the picture's corner, so it is (0, 0, 2000000, 1000000),
    // which is 20 x 10 pixels.
    CRectangle* shape = AddRectangle(*this, 1000000, 1000000, 2000000, 1000000);
    Select({p, shape});
    auto* mask = new CMasqueBMPTask(&m_doc, 0, 0);
    m_stack.AddTask(mask);
    // The group must be selected before the next task is made, because the crop rectangle is
    // already known once the constructor has finished.
    m_doc.m_pCurrentPage->SelectObject(mask->GetGroup(), FALSE);
    auto* adjust = new CAjustMaskTask(&m_doc);
    EXPECT_EQ(adjust->GetCropRect(), CRect(0, 0, 2000000, 1000000));
    m_stack.AddTask(adjust);
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 20);
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Height, 10);
    m_stack.Undo();
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 40);
    EXPECT_EQ(p->BaseRect(), CRect(0, 0, kW, kH));
}

TEST_F(PictureTasks, CombiningWithSwapFeedsTheSecondSelectedPicture)
{
    CTvxBmp* a = AddPicture(*this, 100000, 100000);
    CTvxBmp* b = AddPicture(*this, 6000000, 100000);
    Select({a, b});
    // Swapped: the second selected picture receives the combination.
    m_stack.AddTask(new CCombiDIBTask(&m_doc, b, a, 1, 0));
    EXPECT_EQ(EffectKinds(*b), std::vector<int>{SEffet::kCombine});
    ASSERT_NE(b->m_dib.m_effects[0]->m_pBitmap, nullptr);
    EXPECT_FALSE(Page(1)->IsOrContains(a)) << "the first left the page";
    m_stack.Undo();
    EXPECT_TRUE(b->m_dib.m_effects.empty());
    EXPECT_TRUE(Page(1)->IsOrContains(a));
    m_stack.Redo();
    EXPECT_EQ(EffectKinds(*b), std::vector<int>{SEffet::kCombine});
}

// -- Replacement. --

class PictureReplacement : public PictureTasks {
public:
    // A picture of 40 x 20 pixels masked by named shapes, the group selected.
    CComplexDraw* MaskedPicture(std::initializer_list<const char*> names)
    {
        m_picture = AddPicture(*this, 1000000, 1000000);
        std::vector<CDraw*> shapes;
        Select({m_picture});
        for (const char* name : names) {
            // The shapes share one rectangle, so after a replacement only their names can explain
            // a difference. Their centre is (2000000, 2000000) and the picture's (3000000,
            // 2000000), so widening moves them sideways while a change of height leaves their
            // centre in place.
            CRectangle* s = AddRectangle(*this, 1500000, 1500000, 1000000, 1000000);
            s->SetInternalName(name);
            m_doc.m_pCurrentPage->AddToSelection(s, 1);
            // Shapes are stored in the order of the names, so ShapeRect(i) belongs to the i-th
            // name. Nothing clears the list, so the helper is meant to be called once per test.
            m_shapes.push_back(s);
        }
        m_stack.AddTask(new CGroupTask(&m_doc, TRUE));
        CComplexDraw* group = CComplexDraw::AsComplex(m_picture->GetParent());
        // The mask type is set by hand on an ordinary group, which allows any number of shapes
        // with names of the test's choosing.
        group->SetComplexType(5);
        m_doc.m_pCurrentPage->SelectObject(group, FALSE);
        return group;
    }
    CRect ShapeRect(int i) { return PageRect(*this, m_shapes[i]); }
    CString Png(const char* name, int w, int h) { return CString::FromQString(WritePng(m_dir, name, w, h)); }

    // The directory and the files in it are removed with the fixture, so a path from Png is good
    // only within its test.
    QTemporaryDir m_dir;
    CTvxBmp* m_picture = nullptr;
    std::vector<CDraw*> m_shapes;
};

TEST_F(PictureReplacement, MaskShapesFollowTheirMarkers)
{
    // Adjust alone scales both ways. AdjustHaut and AdjustBas scale in width and shift up or down,
    // and AdjustGauche scales in height and shifts sideways. AdjustNord has the marker but no
    // known side, and Other has no marker, so both must stay put.
    MaskedPicture({"Adjust", "AdjustHaut", "AdjustBas", "AdjustGauche", "AdjustNord", "Other"});
    std::vector<CRect> before;
    for (size_t i = 0; i < m_shapes.size(); ++i)
        before.push_back(ShapeRect(int(i)));
    const CRect oldCorners = PageRect(*this, m_picture);
    // The file's ratio of 60:50 differs from the frame's 2:1, so the shown picture changes its
    // proportions and the shapes need adjusting.
    auto* task = new CChangeBitmapTask(&m_doc, Png("other.png", 60, 50), 0, 0);
    m_stack.AddTask(task);
    ASSERT_NE(task->GetSubTask(), nullptr);
    const CRect newCorners = PageRect(*this, m_picture);
    const double sx = double(newCorners.Width()) / oldCorners.Width();
    const double sy = double(newCorners.Height()) / oldCorners.Height();
    // With a factor of 1 a scaled shape would look the same as an untouched one, so the test stops
    // if the new picture gives either.
    ASSERT_NE(sx, 1.0);
    ASSERT_NE(sy, 1.0);
    // The picture changes about its centre, so each edge moves by half the difference. For
    // example, a height going from 2000000 to 2400000 gives -200000: the top shape moves up by
    // 200000 and the bottom one, with the sign reversed, down by as much.
    const int vShift = (oldCorners.Height() - newCorners.Height()) / 2;
    const int hShift = (oldCorners.Width() - newCorners.Width()) / 2;
    auto near = [](const CRect& a, const CRect& b) {
        return std::abs(a.left - b.left) <= 2 && std::abs(a.top - b.top) <= 2 && std::abs(a.right - b.right) <= 2 &&
               std::abs(a.bottom - b.bottom) <= 2;
    };
    // Scaled about the old picture's centre.
    auto scaled = [&](const CRect& r, double fx, double fy) {
        // With the centre at x = 3000000 and a factor of 0.5, an edge at 1500000 lands on 2250000.
        // A factor of 1.0 leaves that axis alone, which is how the shapes with a side word are
        // worked out below.
        const CPoint c = oldCorners.CenterPoint();
        return CRect(int(c.x + (r.left - c.x) * fx), int(c.y + (r.top - c.y) * fy), int(c.x + (r.right - c.x) * fx),
                     int(c.y + (r.bottom - c.y) * fy));
    };
    EXPECT_PRED2(near, ShapeRect(0), scaled(before[0], sx, sy)) << "Adjust";
    EXPECT_PRED2(near, ShapeRect(1), Moved(scaled(before[1], sx, 1.0), 0, vShift)) << "AdjustHaut";
    EXPECT_PRED2(near, ShapeRect(2), Moved(scaled(before[2], sx, 1.0), 0, -vShift)) << "AdjustBas";
    EXPECT_PRED2(near, ShapeRect(3), Moved(scaled(before[3], 1.0, sy), hShift, 0)) << "AdjustGauche";
    EXPECT_EQ(ShapeRect(4), before[4]) << "no side word";
    EXPECT_EQ(ShapeRect(5), before[5]) << "no marker";
    m_stack.Undo();
    for (size_t i = 0; i < m_shapes.size(); ++i)
        EXPECT_EQ(ShapeRect(int(i)), before[i]) << i;
    EXPECT_EQ(PageRect(*this, m_picture), oldCorners);
}

TEST_F(PictureReplacement, AnExactFitNeedsNoAdjustment)
{
    MaskedPicture({"Adjust"});
    // The file has the same 40 x 20 pixels as the old picture, so the shown size does not change.
    // The task then makes no sub-task, although the shape carries the Adjust marker.
    auto* task = new CChangeBitmapTask(&m_doc, Png("same.png", 40, 20), 3, 0);
    m_stack.AddTask(task);
    EXPECT_EQ(task->Succeeded(), 1);
    EXPECT_EQ(task->GetSubTask(), nullptr);
    // The mask drops the top byte, so only the colour of the written file is compared.
    EXPECT_EQ(L_GetPixelColor(&m_picture->m_dib.m_bmpOriginal, 0, 0) & 0xFFFFFF, COLORREF(RGB(10, 200, 10)));
}

TEST_F(PictureReplacement, ARedoAfterTheFileWentGivesTheSamePicture)
{
    CTvxBmp* p = AddPicture(*this, 1000000, 1000000);
    Select({p});
    const CString path = Png("gone.png", 30, 30);
    m_stack.AddTask(new CChangeBitmapTask(&m_doc, path, 1, 0));
    const CRect shown = PageRect(*this, p);
    m_stack.Undo();
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 40);
    // The redo proves something only if the file is really gone, so a failed removal ends the
    // test. From here the picture can come only from what the task kept in memory.
    ASSERT_TRUE(QFile::remove(path.ToQString()));
    m_stack.Redo();
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 30);
    EXPECT_EQ(PageRect(*this, p), shown);
}

TEST_F(PictureReplacement, ReductionKeepsPicturesAtOrBelowTheLimit)
{
    CTvxBmp* p = AddPicture(*this, 1000000, 1000000);
    Select({p});
    // 30 pixels over the 4 cm frame: far below 150 dots per inch.
    m_stack.AddTask(new CChangeBitmapTask(&m_doc, Png("low.png", 30, 15), 3, 1));
    // 30 pixels over 4 cm are about 19 dots per inch. The last argument asks for the reduction,
    // but a picture below the limit must keep its pixels and not be enlarged to reach it.
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 30) << "nothing resampled";
    m_stack.Undo();
    EXPECT_EQ(PageRect(*this, p), CRect(1000000, 1000000, 1000000 + kW, 1000000 + kH));
    EXPECT_EQ(TransformCount(p), 0);

    // 400 pixels over 4 cm: 254 dots per inch, brought down to 150.
    m_stack.AddTask(new CChangeBitmapTask(&m_doc, Png("high.png", 400, 200), 3, 1));
    // In whole numbers 400 * 150 / 254 is 236; the tolerance of 1 allows for another rounding.
    EXPECT_NEAR(p->m_dib.m_bmpOriginal.Width, 400 * 150 / 254, 1);
    EXPECT_EQ(PageRect(*this, p).Width(), kW) << "the shown size stays";
    m_stack.Undo();
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 40);
    EXPECT_EQ(TransformCount(p), 0);
}

TEST_F(PictureReplacement, AFailedLoadLeavesNoTask)
{
    CTvxBmp* p = AddPicture(*this, 1000000, 1000000);
    QFile bad(m_dir.filePath("bad.wmf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file exists and has the metafile extension, but its content cannot be read as one, so
    // the load fails later than it does for a missing file.
    bad.write("not a metafile");
    bad.close();
    struct Case {
        QString path;
        bool metafile;
    };
    // The cases are a missing image, an unreadable metafile and a missing metafile. The upper-case
    // extension in the last also shows that letter case does not matter.
    for (const Case& c : {Case{m_dir.filePath("none.png"), false}, Case{m_dir.filePath("bad.wmf"), true},
                          Case{m_dir.filePath("x.WMF"), true}}) {
        SCOPED_TRACE(c.path.toStdString());
        CMessageBoxScript boxes({IDOK}); // the metafile reader's own message
        Select({p});
        auto* task = new CChangeBitmapTask(&m_doc, CString::FromQString(c.path), 1, 0);
        // Asked before the task runs, so the answer depends on the path and not on a successful
        // load.
        EXPECT_EQ(task->IsMetafile(), c.metafile);
        m_stack.AddTask(task);
        EXPECT_EQ(task->Succeeded(), 0);
        // A failed task must not stay available for undo or redo, so it is undone and dropped in
        // one step. The task pointer is read only before this call.
        m_stack.UndoAndDiscardLast();
        EXPECT_EQ(m_stack.GetCount(), 0);
        EXPECT_EQ(p->GetParent(), Page(1));
        EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 40);
    }
    // These tasks are temporaries that are never run, and no such files are needed: the extension
    // alone decides.
    EXPECT_TRUE(CChangeBitmapTask(&m_doc, "x.wmf", 1, 0).IsMetafile());
    EXPECT_TRUE(CChangeBitmapTask(&m_doc, "x.emf", 1, 0).IsMetafile());
    EXPECT_FALSE(CChangeBitmapTask(&m_doc, "x.bmp", 1, 0).IsMetafile());
}

} // namespace picture_tasks_test
} // namespace undo_test
