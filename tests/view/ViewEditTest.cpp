// The view's Edit menu: undo and redo labels, the update rules, copy, cut,
// paste with its placement (another program's picture too), delete and
// select all.
#include "drawing/DocUnits.h"
#include "document/CAppClipboard.h"
#include "drawing/CClone.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "pictures/CForeBmp.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/Clipboard.h"
#include "resources/CommandIds.h"
#include "tests/view/PngBytes.h"
#include "tests/view/ViewCommands.h"
#include "text/CTextDraw.h"
#include "view/input/MouseStates.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>
#include <zlib.h>

using view_test::AddRect;
using view_test::Command;
using view_test::Png;
using view_test::Update;
using view_test::ViewScene;

namespace {

// Runs the Edit commands against a real view and document: Command sends a command, Update reads
// what a menu item would show, and the outcome is checked on the page's children, the selection
// and the undo counts. A paste takes two steps, the command and then a mouse click that places the
// object. Each test builds its own ViewScene, but the clipboard is shared by the whole process, so
// a test that pastes first puts its own content there.
struct ModeGuard {
    explicit ModeGuard(CTavixApp& app, EditMode mode) : m_app(app) { m_app.m_mode = mode; }
    // Goes back to Selection, not to the mode found on entry, so an inner guard would end an outer
    // one's mode early. Declare it after the scene, so that it is destroyed while the application
    // still exists.
    ~ModeGuard() { m_app.m_mode = EditMode::Selection; }
    CTavixApp& m_app;
};

// Replaces the whole clipboard, so no text or private format from an earlier step stays beside the
// one type offered.
void OfferOnly(const char* mime, const QByteArray& bytes)
{
    // The clipboard takes ownership of the data in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(mime, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

// A small PNG whose header announces a huge picture (with a valid checksum).
QByteArray HugePngHeader()
{
    QByteArray bytes = Png(4, 4, Qt::red);
    // Writes a PNG integer, high byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
    auto put = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(v >> (24 - 8 * i));
    };
    // Width lies at byte 16 and height at byte 20, which together announce 400 million pixels.
    put(16, 20000);
    put(20, 20000);
    // The checksum covers the chunk's 4 type bytes from byte 12 and its 13 data bytes, 17 in all.
    // It must be computed after both sizes are written, or the picture would be refused as damaged
    // rather than as too large.
    put(29, quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + 12), 17)));
    return bytes;
}

} // namespace

TEST(ViewEdit, UndoAndRedoLabelsFollowTheStack)
{
    ViewScene s;
    AddRect(s, 8000000, 9000000);
    // One unit inside the box's corner, so the hit test finds the box.
    s.Page()->SelectObject(s.Page()->HitTestObjects(8000001, 9000001), FALSE);

    CCmdUI undo = Update(s, ID_EDIT_UNDO);
    // With no task to name, the label keeps the space before its tab. Adding and selecting the box
    // recorded no task.
    EXPECT_EQ(undo.m_strText, CString("Annuler \tCtrl+Z"));
    EXPECT_FALSE(undo.m_bEnabled);

    QTest::keyClick(s.Window(), Qt::Key_Right); // a nudge: one move task
    undo = Update(s, ID_EDIT_UNDO);
    EXPECT_EQ(undo.m_strText, CString::FromUtf8("Annuler Déplacement Objet\tCtrl+Z"));
    EXPECT_TRUE(undo.m_bEnabled);
    EXPECT_FALSE(Update(s, ID_EDIT_REDO).m_bEnabled);

    Command(s, ID_EDIT_UNDO);
    EXPECT_FALSE(Update(s, ID_EDIT_UNDO).m_bEnabled);
    CCmdUI redo = Update(s, ID_EDIT_REDO);
    EXPECT_EQ(redo.m_strText, CString::FromUtf8("Refaire Déplacement Objet\tCtrl+Y"));
    EXPECT_TRUE(redo.m_bEnabled);

    // A new task drops the redo tail.
    QTest::keyClick(s.Window(), Qt::Key_Left);
    EXPECT_FALSE(Update(s, ID_EDIT_REDO).m_bEnabled);

    ModeGuard freeDeformation(s.app, EditMode::FreeDeformation);
    // The Left nudge is still on the stack, so only the mode can disable undo here.
    EXPECT_FALSE(Update(s, ID_EDIT_UNDO).m_bEnabled);
    EXPECT_FALSE(Update(s, ID_EDIT_REDO).m_bEnabled);
    Command(s, ID_EDIT_REDO); // ignored in that mode
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
}

TEST(ViewEdit, CopyDeleteAndPasteFollowTheSelectionModeAndState)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000);
    auto* clone = new CClone;
    // The link is made on both sides: the clone knows its source and the box lists its clone.
    clone->SetSource(box);
    box->AddClone(clone);
    const POINT at{1000000, 1000000};
    // The offset goes in at the head of the page's list before the object is inserted; the text
    // below follows the same order.
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, clone, FALSE);
    clone->SetParent(s.Page());
    auto* text = new CTextDraw;
    const POINT textAt{2000000, 2000000};
    s.Page()->AddOffsetsHead(&textAt);
    s.Page()->InsertObject(textAt.x, textAt.y, text, FALSE);
    text->SetParent(s.Page());

    // The copy column holds for both Copy and Cut, the del column for Delete. They part for a lone
    // clone, an idle reshape and text editing without a selection, which can be deleted but not
    // copied.
    const struct {
        const char* name;
        CDraw* selected;
        EditMode mode;
        int state;
        bool copy;
        bool del;
    } cases[] = {
        {"nothing selected", nullptr, EditMode::Selection, 2, false, false},
        {"one box", box, EditMode::Selection, 2, true, true},
        {"a single clone", clone, EditMode::Selection, 2, false, true},
        {"free deformation", box, EditMode::FreeDeformation, 2, false, false},
        {"reshape idle", box, EditMode::Selection, MS_RESHAPE_IDLE, false, true},
        {"text editing without a selection", text, EditMode::Selection, CTavixView::kMouseEditingText, false, true},
        {"text outside editing", text, EditMode::Selection, 2, true, true},
    };
    for (const auto& c : cases) {
        // Without this the object of the row before would stay selected and be tested again.
        s.Page()->GetSelectionGroup()->EmptyLists();
        if (c.selected)
            s.Page()->SelectObject(c.selected, FALSE);
        ModeGuard mode(s.app, c.mode);
        // ModeGuard restores only the mode; the mouse state lasts until it is set again, hence the
        // reset after the loop.
        s.view.SetMouseState(c.state);
        EXPECT_EQ(bool(Update(s, ID_EDIT_COPY).m_bEnabled), c.copy) << c.name;
        EXPECT_EQ(bool(Update(s, ID_EDIT_CUT).m_bEnabled), c.copy) << c.name;
        EXPECT_EQ(bool(Update(s, ID_EDIT_DELETE).m_bEnabled), c.del) << c.name;
    }
    s.view.SetMouseState(CTavixView::kMouseIdle);

    // Paste wants a picture, text or our own format: a DIB alone is not enough.
    OfferOnly("image/bmp", QByteArray("BM"));
    EXPECT_FALSE(Update(s, ID_EDIT_PASTE).m_bEnabled);
    EXPECT_FALSE(Update(s, ID_EDIT_PASTE_SPECIAL).m_bEnabled);
    QGuiApplication::clipboard()->setText("abc");
    EXPECT_TRUE(Update(s, ID_EDIT_PASTE).m_bEnabled);
    {
        // The text is still on the clipboard, so the mode alone turns Paste off; the reshape state
        // below is tried the same way.
        ModeGuard mode(s.app, EditMode::FreeDeformation);
        EXPECT_FALSE(Update(s, ID_EDIT_PASTE).m_bEnabled);
    }
    s.view.SetMouseState(MS_RESHAPE_IDLE);
    EXPECT_FALSE(Update(s, ID_EDIT_PASTE).m_bEnabled);
    s.view.SetMouseState(CTavixView::kMouseIdle);

    // Select all: with objects; in free deformation it keeps its state.
    EXPECT_TRUE(Update(s, ID_EDIT_SELECT_ALL).m_bEnabled);
    ModeGuard mode(s.app, EditMode::FreeDeformation);
    EXPECT_FALSE(Update(s, ID_EDIT_SELECT_ALL).m_bEnableChanged);
}

TEST(ViewEdit, CopyThenPastePlacesACopyWhereTheUserClicks)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000, 3000000, 2000000);
    s.Page()->SelectObject(box, FALSE);
    Command(s, ID_EDIT_COPY);
    ASSERT_TRUE(IsClipboardFormatAvailable(CAppClipboard::PrivateFormat()));

    Command(s, ID_EDIT_PASTE);
    EXPECT_EQ(s.view.GetMouseState(), MS_PLACE_PASTE);
    // The outline's size in pixels.
    EXPECT_EQ(s.view.m_placeRect, CRect(0, 0, DocToDevice(3000000, s.view.m_zoom), DocToDevice(2000000, s.view.m_zoom)));
    // The command only starts the placing; the page gains nothing before the click.
    EXPECT_EQ(s.Page()->GetChildCount(), 1);

    QTest::mouseClick(s.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
    EXPECT_EQ(s.view.GetMouseState(), CTavixView::kMouseIdle);
    ASSERT_EQ(s.Page()->GetChildCount(), 2);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    CDraw* pasted = s.view.GetSingleSelection();
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, box);
    EXPECT_TRUE(pasted->IsKindOf(RUNTIME_CLASS(CLine)));
    CRect pastedRect, boxRect;
    pasted->GetRect(&pastedRect);
    box->GetRect(&boxRect);
    EXPECT_EQ(pastedRect.Size(), boxRect.Size());
    // The copy's corner lies where the user clicked, on the page.
    POINT offset{};
    // GetRect leaves out the object's place on the page, so the child offset is added before
    // comparing with the click.
    s.Page()->GetChildOffset(&offset, pasted);
    pastedRect.OffsetRect(offset.x, offset.y);
    EXPECT_EQ(pastedRect.TopLeft(), s.view.CanvasPoint(CPoint(100, 80)));
    EXPECT_GE(pastedRect.left, 0);
    EXPECT_GE(pastedRect.top, 0);

    // The copy stays on the clipboard: a second paste makes a third object.
    Command(s, ID_EDIT_PASTE);
    QTest::mouseClick(s.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(s.Page()->GetChildCount(), 3);

    // Each paste is one step, so two undos go from three objects to the first box, which was never
    // a task itself, and one redo brings back the first copy.
    Command(s, ID_EDIT_UNDO);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(s.Page()->GetChildCount(), 1);
    Command(s, ID_EDIT_REDO);
    EXPECT_EQ(s.Page()->GetChildCount(), 2);

    // Another program's content is not taken for ours.
    QGuiApplication::clipboard()->setText("abc");
    EXPECT_EQ(AppClipboard().GetCopiedObjectRect(nullptr), 0);
}

TEST(ViewEdit, CutDeleteAndSelectAllAreOneUndoStepEach)
{
    ViewScene s;
    CDraw* a = AddRect(s, 1000000, 1000000);
    AddRect(s, 5000000, 1000000);
    AddRect(s, 9000000, 1000000);

    Command(s, ID_EDIT_SELECT_ALL);
    EXPECT_EQ(s.Page()->GetSelectionGroup()->GetChildCount(), 3);
    Command(s, ID_EDIT_DELETE);
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(s.Page()->GetChildCount(), 3);

    s.Page()->GetSelectionGroup()->EmptyLists();
    // Undo put the same objects back, not copies, so the pointer from before the delete can still
    // be selected.
    s.Page()->SelectObject(a, FALSE);
    Command(s, ID_EDIT_CUT);
    EXPECT_EQ(s.Page()->GetChildCount(), 2);
    EXPECT_EQ(AppClipboard().GetCopiedObjectRect(nullptr), 1);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1); // the cut replaced the undone delete
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(s.Page()->GetChildCount(), 3);
}

TEST(ViewEdit, APasteThatMakesNothingSaysSoAndChangesNothing)
{
    ViewScene s;
    // The first 30 bytes end inside the header's checksum, which spans bytes 29 to 32, so no pixel
    // data is left. The second picture has a sound header and fails on its size.
    const struct {
        const char* name;
        QByteArray png;
    } cases[] = {
        {"damaged picture", Png(4, 4, Qt::red).left(30)},
        {"picture over the pixel cap", HugePngHeader()},
    };
    for (const auto& c : cases) {
        OfferOnly("image/png", c.png);
        // A new script for each case, so the count starts from zero again.
        CMessageBoxScript boxes({IDOK});
        Command(s, ID_EDIT_PASTE);
        // Placing starts even for a picture that cannot be decoded; the failure is reported at the
        // click.
        EXPECT_EQ(s.view.GetMouseState(), MS_PLACE_PASTE) << c.name;
        QTest::mouseClick(s.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        ASSERT_EQ(boxes.Count(), 1) << c.name;
        EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Impossible de créer l'objet."));
        EXPECT_EQ(s.Page()->GetChildCount(), 0);
        EXPECT_EQ(s.Tasks().GetCount(), 0);
    }
}

TEST(ViewEdit, AnotherProgramsPictureLandsAtTheClickAsOneStep)
{
    ViewScene s;
    // Red grows with x up to 234 and green with y up to 232, so no two pixels are alike and a
    // flipped or shifted picture would show.
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(6 * x, 8 * y, 90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    OfferOnly("image/png", png);
    // No answer is scripted, as no message box is expected.
    CMessageBoxScript boxes;
    Command(s, ID_EDIT_PASTE);
    ASSERT_EQ(s.view.GetMouseState(), MS_PLACE_PASTE);
    QTest::mouseClick(s.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_EQ(s.Page()->GetChildCount(), 1);
    POSITION pos = nullptr;
    s.Page()->GetFirstChildPosition(&pos);
    auto* pPicture = dynamic_cast<CForeBmp*>(s.Page()->GetNextChild(&pos));
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->m_dib.m_strFileName, "Clipboard");
    const struct_LEAD_Bitmap& b = pPicture->m_dib.m_bmpOriginal;
    ASSERT_EQ(b.Width, 40);
    ASSERT_EQ(b.Height, 30);
    // L_GetPixelColor takes the row before the column. The mask keeps the three colour bytes: at
    // (17, 23) they are red 102, green 184 and blue 90.
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(17, 23)})
        EXPECT_EQ(L_GetPixelColor(&b, p.y(), p.x()) & 0xFFFFFF, RGB(6 * p.x(), 8 * p.y(), 90));
    CPoint click;
    DeviceToDocPoint(click, 100, 80, s.view.m_zoom);
    // The pixel is first scaled to document units, then moved by the scroll origin, which is
    // already in those units.
    click += s.view.GetScrollOrigin();
    CPoint at;
    s.Page()->GetChildOffset(&at, pPicture);
    CRect rc;
    pPicture->GetRect(&rc);
    // The tolerance is one screen pixel in document units at the current zoom.
    EXPECT_NEAR(at.x + rc.left, click.x, DeviceToDoc(1, s.view.m_zoom));
    EXPECT_NEAR(at.y + rc.top, click.y, DeviceToDoc(1, s.view.m_zoom));
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(s.Page()->GetChildCount(), 0);
}

TEST(ViewEdit, ClipboardPicturesAreDecodedUnderTheirCaps)
{
    QImage image;
    EXPECT_TRUE(DecodeClipboardPicture(Png(40, 30, Qt::red), &image));
    EXPECT_EQ(image.size(), QSize(40, 30));
    ClipboardPictureLimits small;
    // 40 by 30 is 1200 pixels, over this cap, while the byte cap keeps its default.
    small.maxPixels = 1000;
    EXPECT_FALSE(DecodeClipboardPicture(Png(40, 30, Qt::red), &image, small));
    ClipboardPictureLimits tight;
    // 1200 pixels at four bytes each take 4800 bytes, over the 4000 allowed; at three bytes each,
    // 3600 would fit.
    tight.maxBytes = 4000;
    EXPECT_FALSE(DecodeClipboardPicture(Png(40, 30, Qt::red), &image, tight));
    EXPECT_FALSE(DecodeClipboardPicture(QByteArray("not a picture"), &image));
}
