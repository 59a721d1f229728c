// The "Transformations" sub-menu: the modeless rotation, slant, resize and
// mirror dialogs applying through the view, and the list that removes an
// object's recorded transformations.
#include "drawing/CRectangle.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransfItem.h"
#include "graphictext/CTTBlock.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "resources/StringIds.h"
#include "undo/TransformRequest.h"
#include "view/dialogs/CDlgTransformCopies.h"
#include "view/dialogs/CDlgSupprTransf.h"
#include "view/dialogs/CDlgTransform.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CListBox.h"
#include "resources/CommandIds.h"
#include "tests/view/ViewCommands.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <numbers>

using view_test::AddRect;
using view_test::Command;
using view_test::Update;
using view_test::ViewScene;

namespace {


// Drives the modeless transformation dialogs and the modal removal list through menu commands on a
// scene, then checks the object's rectangle, place, stored bytes and undo steps. A dialog has to
// be opened by its command before its fields are set and its apply button clicked. The removal
// list blocks inside its command, so its clicks are queued on a timer beforehand. An object's own
// rectangle and its place on the page are read separately, because a move changes the place and
// leaves no record in the list.
CDlgTransform* Dialog(ViewScene& s, CTavixApp::TransformDialog which) { return s.app.GetTransformDialog(which); }

// Gives null when the control is not a push button. Callers use the result at once, so the id has
// to name one.
QPushButton* Button(CWnd* dlg, int id) { return qobject_cast<QPushButton*>(dlg->GetDlgItem(id)->m_hWnd); }

CString Text(CWnd* dlg, int id)
{
    // Returns the field as displayed, with the decimal comma, so expectations are strings such as
    // "0,00" and not numbers.
    CString text;
    dlg->GetDlgItemText(id, text);
    return text;
}

CRect ObjectRect(CDraw* o)
{
    CRect r;
    o->GetRect(&r);
    return r;
}

// Opens the transformation list on the selected object and removes the
// lines given (all of them when empty); answers the lines it showed.
QStringList RemoveListedLines(ViewScene& s, std::vector<int> picked = {})
{
    QStringList lines;
    // Queued before the command because the dialog runs its own event loop inside Command; the
    // timer fires once that loop turns. The lambda holds references to lines and picked, so it has
    // to run before this function returns. A failed ASSERT leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        auto* list = modal->findChild<QListWidget*>();
        // The lines are read before anything is removed, since removal empties or shortens the
        // list.
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        if (picked.empty()) {
            // Buttons are found by their caption, ampersand included, so a changed caption would
            // leave the list untouched.
            for (auto* box : modal->findChildren<QAbstractButton*>())
                if (box->text() == "&Toutes")
                    box->click();
        } else {
            // The numbers are rows as displayed, most recent record first: with three records, 1
            // is the middle one.
            for (int i : picked)
                list->item(i)->setSelected(true);
        }
        for (auto* button : modal->findChildren<QPushButton*>())
            if (button->text() == "&Supprimer")
                button->click();
        // Ends the dialog's loop, which lets Command return to the caller.
        modal->close();
    });
    Command(s, ID_REMOVE_TRANSFORMS);
    return lines;
}

// The object's record as a document stores it.
QByteArray RecordBytes(CDraw* o)
{
    CMemFile file;
    {
        // The inner block ends the archive before the file is measured. Close writes out what the
        // archive still buffers; without it the length could miss the tail of the record.
        CArchive ar(&file, CArchive::store);
        o->Serialize(ar);
        ar.Close();
    }
    // Taken before Detach, after which the file no longer holds the buffer.
    const auto length = int(file.GetLength());
    BYTE* data = file.Detach();
    // QByteArray copies the bytes, so the detached buffer, now owned here, can be freed right
    // after.
    QByteArray bytes(reinterpret_cast<const char*>(data), length);
    free(data);
    return bytes;
}

CPoint PlaceOf(ViewScene& s, CDraw* o)
{
    // The page keeps the offset of its child. Adding it to the object's own rectangle gives the
    // position on the page.
    CPoint at;
    s.Page()->GetChildOffset(&at, o);
    return at;
}

// Turned by 30 degrees, scaled to 150 x 50 % (unless told otherwise) and
// mirrored across an axis at 70 degrees, each through its dialog, then moved by 1,37 mm to
// the right and 0,83 mm down (a move, not a record).
void TransformThrough(ViewScene& s, CDraw* box, bool withScaling = true)
{
    s.Page()->SelectObject(box, FALSE);
    // The order matters to the callers: the rotation becomes the oldest record and the reflection
    // the newest, so the list shows reflection, scaling, rotation.
    const struct {
        UINT command;
        CTavixApp::TransformDialog which;
        int field;
        const char* value;
    } steps[] = {{ID_ROTATE, CTavixApp::kDlgRotation, CDlgTransform::IDC_ANGLE, "30"},
                 {ID_SCALE, CTavixApp::kDlgScaling, CDlgTransform::IDC_SCALE_H, "150"},
                 {ID_MIRROR, CTavixApp::kDlgReflection, CDlgTransform::IDC_ANGLE, "70"}};
    for (const auto& step : steps) {
        if (step.command == ID_SCALE && !withScaling)
            continue;
        Command(s, step.command);
        CDlgTransform* dlg = Dialog(s, step.which);
        dlg->SetDlgItemText(step.field, step.value);
        // A step holds one field only, so the vertical factor is typed here, before the apply.
        if (step.command == ID_SCALE)
            dlg->SetDlgItemText(CDlgTransform::IDC_SCALE_V, "50");
        Button(dlg, CDlgTransform::IDC_APPLY)->click();
    }
    // With this unit the offsets below are read as millimetres, 100000 document units each: "1,37"
    // becomes 137000.
    s.app.m_unitTable.m_nCurrentUnit = 0;
    CDlgTransform* mover = Dialog(s, CTavixApp::kDlgScaling);
    // The CDlgTransform object outlives its window. Destroying the window makes the next command
    // open it afresh, under the unit just set, and the same pointer is used again.
    mover->DestroyWindow();
    Command(s, ID_SCALE);
    // The scaling fields stay at their neutral values, so this apply only moves the object. The
    // vertical field counts upwards while document y grows downwards: "-0,83" moves it by +83000.
    mover->Copies()->SetDlgItemText(CDlgTransformCopies::IDC_OFFSET_H, "1,37");
    mover->Copies()->SetDlgItemText(CDlgTransformCopies::IDC_OFFSET_V, "-0,83");
    Button(mover, CDlgTransform::IDC_APPLY)->click();
}

} // namespace

TEST(TransformDialogs, CentreFollowsTheReferencePoint)
{
    // Reference points are numbered row by row from the top left, 0 to 8. The odd width makes the
    // halving visible: for point 4, x is (100 + 301) / 2 = 200 after truncation and y is 300.
    const CRect frame(100, 200, 301, 400);
    const struct {
        int point;
        CPoint centre;
    } cases[] = {{0, {100, 200}}, {4, {200, 300}}, {5, {301, 300}}, {7, {200, 400}}, {8, {301, 400}}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgTransform::CentreFromReference(frame, c.point), c.centre) << c.point;
    // Halves truncate toward zero on negative frames too.
    EXPECT_EQ(CDlgTransform::CentreFromReference(CRect(-301, -3, 0, 0), 4), CPoint(-150, -1));
}

TEST(TransformDialogs, OpeningWithNothingSelectedShowsTheDialogWithApplyDisabled)
{
    ViewScene s;
    // Cleared first so that the check after the opening sees only what the opening did.
    s.doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(Update(s, ID_ROTATE).m_nCheck);
    Command(s, ID_ROTATE);
    CDlgTransform* dlg = Dialog(s, CTavixApp::kDlgRotation);
    ASSERT_TRUE(dlg->GetSafeHwnd());
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_FALSE(Button(dlg, CDlgTransform::IDC_APPLY)->isEnabled());
    EXPECT_EQ(Update(s, ID_ROTATE).m_nCheck, 1);
    // Only an apply marks the document modified, not the opening.
    EXPECT_FALSE(s.doc.IsModified());
    dlg->SetDlgItemText(CDlgTransform::IDC_ANGLE, "90");
    // Qt ignores click() on a disabled button, so the typed 90 degrees must leave no undo step.
    Button(dlg, CDlgTransform::IDC_APPLY)->click();
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    Button(dlg, 206)->click(); // "&Fermer"
    // Closing destroys the window, and the menu's check mark goes with it.
    EXPECT_FALSE(dlg->GetSafeHwnd());
    EXPECT_FALSE(Update(s, ID_ROTATE).m_nCheck);
}

// Every case applies, undoes and closes, so the next one starts from the same rectangle and a
// closed dialog.
TEST(TransformDialogs, EachDialogAppliesItsTransformationAsOneUndoStep)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000);
    s.Page()->SelectObject(box, FALSE);
    const CRect before = ObjectRect(box);
    const struct {
        UINT command;
        CTavixApp::TransformDialog which;
        int field;
        const char* value;
        const char* label;
    } cases[] = {
        {ID_ROTATE, CTavixApp::kDlgRotation, CDlgTransform::IDC_ANGLE, "90", "Rotation Objet"},
        {ID_SCALE, CTavixApp::kDlgScaling, CDlgTransform::IDC_SCALE_H, "200", "Redimensionnement Objet"},
        {ID_SLANT, CTavixApp::kDlgSlant, CDlgTransform::IDC_SLANT_H, "30", "Inclinaison Objet"},
        {ID_MIRROR, CTavixApp::kDlgReflection, CDlgTransform::IDC_ANGLE, "90", "Miroir"},
    };
    for (const auto& c : cases) {
        Command(s, c.command);
        CDlgTransform* dlg = Dialog(s, c.which);
        // Stops here if the button is disabled, as the click below would then do nothing and the
        // later checks would mislead.
        ASSERT_TRUE(Button(dlg, CDlgTransform::IDC_APPLY)->isEnabled()) << c.label;
        dlg->SetDlgItemText(c.field, c.value);
        Button(dlg, CDlgTransform::IDC_APPLY)->click();
        EXPECT_STREQ(s.Tasks().GetUndoName(), c.label);
        EXPECT_NE(ObjectRect(box), before) << c.label;
        // Back at its neutral value for the next apply.
        EXPECT_EQ(dlg->m_bActive, 1);
        // The box pointer is read again after the undo, so the test relies on the undo changing
        // the object in place.
        s.Tasks().Undo();
        EXPECT_EQ(ObjectRect(box), before) << c.label;
        Button(dlg, 206)->click();
    }
    // One undo per case has to leave nothing done. A dialog that recorded two steps for one apply
    // would leave a remainder here.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
}

TEST(TransformDialogs, RotationTurnsAboutTheCentreAndResetsItsAngle)
{
    ViewScene s;
    // Unequal sides make the quarter turn visible: 2000000 x 1000000 becomes 1000000 x 2000000,
    // give or take 2 units of rounding.
    CDraw* box = AddRect(s, 8000000, 9000000, 2000000, 1000000);
    s.Page()->SelectObject(box, FALSE);
    Command(s, ID_ROTATE);
    CDlgTransform* dlg = Dialog(s, CTavixApp::kDlgRotation);
    dlg->SetDlgItemText(CDlgTransform::IDC_ANGLE, "90");
    Button(dlg, CDlgTransform::IDC_APPLY)->click();
    const CRect r = ObjectRect(box);
    EXPECT_NEAR(r.Width(), 1000000, 2);
    EXPECT_NEAR(r.Height(), 2000000, 2);
    EXPECT_EQ(Text(dlg, CDlgTransform::IDC_ANGLE), "0,00");
    // Choosing the command again keeps the window and takes the selection anew.
    dlg->SetDlgItemText(CDlgTransform::IDC_ANGLE, "45");
    // The window is remembered to show that the second command reuses it. The 45 typed above was
    // never applied and is dropped when the field returns to zero.
    QWidget* window = dlg->m_hWnd;
    Command(s, ID_ROTATE);
    EXPECT_EQ(dlg->m_hWnd, window);
    EXPECT_EQ(Text(dlg, CDlgTransform::IDC_ANGLE), "0,00");
}

TEST(TransformDialogs, ScalingKeepsProportionsAndSlantIsLimitedTo89Degrees)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000);
    s.Page()->SelectObject(box, FALSE);
    Command(s, ID_SCALE);
    auto* scaling = static_cast<CDlgScaling*>(Dialog(s, CTavixApp::kDlgScaling));
    // Clicked before typing, because it ties the two factors together: 50 in the horizontal field
    // then fills the vertical one with 50,0, and 2000000 x 1000000 becomes 1000000 x 500000.
    qobject_cast<QAbstractButton*>(scaling->GetDlgItem(337)->m_hWnd)->click();
    scaling->SetDlgItemText(CDlgTransform::IDC_SCALE_H, "50");
    EXPECT_EQ(Text(scaling, CDlgTransform::IDC_SCALE_V), "50,0");
    Button(scaling, CDlgTransform::IDC_APPLY)->click();
    EXPECT_NEAR(ObjectRect(box).Width(), 1000000, 2);
    EXPECT_NEAR(ObjectRect(box).Height(), 500000, 2);

    Command(s, ID_SLANT);
    auto* slant = static_cast<CDlgSlanting*>(Dialog(s, CTavixApp::kDlgSlant));
    slant->SetDlgItemText(CDlgTransform::IDC_SLANT_H, "100");
    // The typed degrees are limited first and kept in radians: 100 becomes 89, about 1.5533. The
    // negative side mirrors this.
    EXPECT_NEAR(slant->m_dSlantH, 89.0 * std::numbers::pi / 180.0, 1e-9);
    slant->SetDlgItemText(CDlgTransform::IDC_SLANT_H, "-100");
    EXPECT_NEAR(slant->m_dSlantH, -89.0 * std::numbers::pi / 180.0, 1e-9);
}

TEST(TransformDialogs, ListLinesShowTheRecordsAsTyped)
{
    const CString mm("mm");
    // Angles are stored in radians with the opposite sign and shown within a full turn: 3.5 is
    // 200.5 degrees, shown as 360 - 200.5 = 159,5. Numbers are padded on the right to five
    // characters, hence two spaces after 90,0 and one after 159,5. A translation of -2000 units is
    // -0.02 mm and keeps its sign as -0,0. The literal is split after \xE9 because the c that
    // follows would be read as another hex digit.
    const struct {
        int kind;
        double a, b;
        const char* line;
    } cases[] = {
        // The tests run with French numbers: the user's decimal comma.
        {1, -std::numbers::pi / 2, 0, "Rotation: 90,0  \xB0"},
        {1, 3.5, 0, "Rotation: 159,5 \xB0"},
        {6, 1.5, 0.5, "Mise \xE0 l'\xE9" "chelle: 150,0 %, 50,0  %"},
        {8, 100000, -2000, "Transl.: 1,0   mm -0,0  mm"},
        {10, 0, 0, "D\xE9" "formation du texte"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgSupprTransf::FormatLine(c.kind, c.a, c.b, 0.01, mm), c.line) << c.kind;
    CString scaling;
    scaling.LoadString(IDS_LIST_SCALING);
    EXPECT_EQ(scaling, "Mise \xE0 l'\xE9" "chelle: %-5.1f %%, %-5.1f %%");
}

TEST(TransformDialogs, RemovingEveryRecordGivesTheUntransformedRecordBack)
{
    // One point has uneven digits, one lies a unit from the box's corner and one lies outside the
    // box. An inverse worked out on rounded coordinates could come back a unit off, and the
    // comparisons below allow no tolerance.
    for (const CPoint gradient : {CPoint(123457, 76543), CPoint(1999999, 1), CPoint(-333331, 777777)}) {
        ViewScene s;
        CSettings style;
        style.m_gradientPoint = gradient;
        auto* box = new CRectangle;
        BuildRectangleObject(box, 0, 0, 2000000, 1000000, 1.0, style, FALSE);
        view_test::Put(s, box, 3000000, 4000000);
        const QByteArray untransformed = RecordBytes(box);
        const CPoint place = PlaceOf(s, box);
        TransformThrough(s, box);
        // Three lines and not four: the final move is no record, which is why the place below
        // keeps its shift.
        ASSERT_EQ(RemoveListedLines(s).size(), 3);
        EXPECT_EQ(PlaceOf(s, box), place + CSize(137000, 83000)); // the move stays
        CSettings now;
        box->GetSettings(&now);
        EXPECT_EQ(now.m_gradientPoint, gradient);
        EXPECT_EQ(RecordBytes(box), untransformed);
    }
}

TEST(TransformDialogs, RemovingOneRecordOfThreeLeavesTheOthersResult)
{
    ViewScene s;
    CDraw* box = AddRect(s, 3000000, 4000000);
    // Same size and place as the box, so it can serve as the reference for a box that was never
    // scaled.
    CDraw* twin = AddRect(s, 3000000, 4000000);
    TransformThrough(s, box);
    // The twin takes the first and last records as recorded, about the
    // same centres.
    std::vector<const CTransfItem*> records;
    // The position is set through the reference argument and advanced by GetNextTransform, so the
    // loop header has no step of its own.
    POSITION pos = nullptr;
    for (box->GetFirstTransformPosition(pos); pos;)
        records.push_back(box->GetNextTransform(pos));
    ASSERT_EQ(records.size(), 3u);
    s.Page()->SelectObject(twin, FALSE);
    // Records come newest first, so the rotation at index 2 is replayed before the reflection at
    // index 0. The pointers belong to the box's list and are used before the removal below changes
    // it.
    for (const CTransfItem* item : {records[2], records[0]}) {
        TransformRequest r;
        r.kind = item->m_kind;
        r.value1 = item->m_a;
        r.value2 = item->m_b;
        r.centreX = item->m_center.x;
        r.centreY = item->m_center.y;
        r.firstColor[0] = -1;
        s.view.ApplyTransformator(r);
    }
    // Most recent first: the reflection, the scaling, the rotation.
    s.Page()->SelectObject(box, FALSE);
    // Row 1 is the scaling. Taking it from the middle means the reflection recorded after it has
    // to be kept and still give the twin's result.
    const QStringList lines = RemoveListedLines(s, {1});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("Mise à l'échelle")));
    CRect a, b;
    box->GetRect(&a);
    twin->GetRect(&b);
    a.OffsetRect(PlaceOf(s, box) - CSize(137000, 83000)); // the move stays
    b.OffsetRect(PlaceOf(s, twin));
    // One unit is allowed because the removal and the twin's replay round along different paths.
    EXPECT_NEAR(a.left, b.left, 1);
    EXPECT_NEAR(a.top, b.top, 1);
    EXPECT_NEAR(a.right, b.right, 1);
    EXPECT_NEAR(a.bottom, b.bottom, 1);
}

namespace {

// A graphic-text block whose list can be given a deformation's record.
class ListedBlock : public CTTBlock {
public:
    using CTTBlock::m_transforms;
};

} // namespace

TEST(TransformDialogs, ATextDeformationLineRemovesWithoutMovingTheObject)
{
    ViewScene s;
    auto* box = new ListedBlock;
    view_test::InsertAt(s, box, 3000000, 4000000);
    s.Page()->SelectObject(box, FALSE);
    // The record is planted by hand and no text was deformed, so removing its line must empty the
    // list and leave both place and rectangle exactly as they were.
    box->m_transforms.AddHead(new CTransfItem(500000, 500000, 0.0, 0.0, 0.0, kTransformDeform, TRUE));
    const CPoint place = PlaceOf(s, box);
    CRect before;
    box->GetRect(&before);
    const QStringList lines = RemoveListedLines(s);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], QString::fromUtf8("Déformation du texte"));
    EXPECT_TRUE(box->m_transforms.IsEmpty());
    EXPECT_EQ(PlaceOf(s, box), place);
    CRect after;
    box->GetRect(&after);
    EXPECT_EQ(after, before);
}

TEST(TransformDialogs, RemovingEveryTransformationRestoresTheObjectAndDropsTheHistory)
{
    ViewScene s;
    CDraw* box = AddRect(s, 8000000, 9000000);
    s.Page()->SelectObject(box, FALSE);
    const CRect before = ObjectRect(box);
    Command(s, ID_ROTATE);
    CDlgTransform* rotation = Dialog(s, CTavixApp::kDlgRotation);
    rotation->SetDlgItemText(CDlgTransform::IDC_ANGLE, "30");
    Button(rotation, CDlgTransform::IDC_APPLY)->click();
    Command(s, ID_SCALE);
    CDlgTransform* scaling = Dialog(s, CTavixApp::kDlgScaling);
    scaling->SetDlgItemText(CDlgTransform::IDC_SCALE_H, "150");
    scaling->SetDlgItemText(CDlgTransform::IDC_SCALE_V, "50");
    Button(scaling, CDlgTransform::IDC_APPLY)->click();
    ASSERT_EQ(s.Tasks().GetCount(), 2);
    EXPECT_TRUE(Update(s, ID_REMOVE_TRANSFORMS).m_bEnabled);

    // The modal dialog is driven from inside its own loop.
    QStringList lines;
    // The clicks are written out here instead of using RemoveListedLines, so that the list can be
    // checked while the dialog is still open.
    QTimer::singleShot(0, [&] {
        auto* modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        auto* list = modal->findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        for (auto* box : modal->findChildren<QAbstractButton*>()) {
            if (box->text() == "&Toutes")
                box->click();
        }
        for (auto* button : modal->findChildren<QPushButton*>()) {
            if (button->text() == "&Supprimer")
                button->click();
        }
        // Removing leaves the dialog open with its list emptied; only close() ends it.
        EXPECT_EQ(list->count(), 0);
        modal->close();
    });
    Command(s, ID_REMOVE_TRANSFORMS);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("Mise à l'échelle: 150,0 %, 50,0")));
    EXPECT_TRUE(lines[1].startsWith("Rotation: 30,0"));
    // The removal is not a third undo step: it clears the two that were there.
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_NEAR(ObjectRect(box).Width(), before.Width(), 2);
    EXPECT_NEAR(ObjectRect(box).Height(), before.Height(), 2);
}

TEST(TransformDialogs, RemoveCommandNeedsExactlyOneObject)
{
    ViewScene s;
    CDraw* a = AddRect(s, 1000000, 1000000);
    CDraw* b = AddRect(s, 5000000, 1000000);
    s.Page()->SelectObject(a, FALSE);
    // TRUE adds to the selection where FALSE replaces it, so two objects are now selected.
    s.Page()->SelectObject(b, TRUE);
    EXPECT_FALSE(Update(s, ID_REMOVE_TRANSFORMS).m_bEnabled);
    // Reached from a context menu before the update ran: nothing is shown.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    Command(s, ID_REMOVE_TRANSFORMS);
    // If no dialog opened, no loop has run the timer yet. It has to fire here, while shown still
    // exists, for the check to mean anything.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}
