// Properties of the selection: the size-and-position dialog and its
// cancel, text wrap, the selection bar's style record, the reset of the
// current styles, the object manager and the authoring key F9.
#include "view/dialogs/color/CColorsBar.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewCommands.h"
#include "undo/CTaskStack.h"
#include "view/commands/CPropertyCommands.h"
#include "view/dialogs/CDlgInternalName.h"
#include "view/dialogs/CDlgZorder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::Shape;
using view_test::Update;
using view_test::ViewScene;

namespace {


// Works on a line edit or an editable combo box and does nothing for any other control or a
// missing one, so a wrong id shows up only in the later expectations. The text is replaced as a
// whole, which makes each call one change of the field, not one per character.
void Type(int id, const char* text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(ModalControl(id)))
        edit->setText(QString::fromUtf8(text));
    else if (auto* combo = qobject_cast<QComboBox*>(ModalControl(id)); combo && combo->isEditable())
        combo->setEditText(QString::fromUtf8(text));
}

// Measures through the selection: the object is selected alone, and the page's origin is taken off
// the rectangle so results compare with the page coordinates given to Shape. The object stays
// selected afterwards, and any earlier selection is lost.
CRect PageRect(ViewScene& s, CDraw* object)
{
    s.Page()->GetSelectionGroup()->EmptyLists();
    s.Page()->SelectObject(object, FALSE);
    CRect rc = s.Page()->GetSelectionRect();
    rc.OffsetRect(-s.Page()->m_ptPosition.x, -s.Page()->m_ptPosition.y);
    return rc;
}

} // namespace

// Each WhenModal callback is set up before the command whose dialog it drives, because the results
// are read as soon as Command returns, with the dialog already closed.
TEST(ViewProps, SizeDialogAppliesAsYouTypeAndACancelLeavesNothingToRedo)
{
    ViewScene s;
    s.app.m_unitTable.m_nCurrentUnit = 0; // millimetres
    CLine* box = Shape(s, 1000000, 2000000);
    s.Page()->SelectObject(box, FALSE);

    // Position page: each keystroke moves from the starting place, one task.
    WhenModal([] {
        Type(189, "30");
        Type(189, "35");
        ClickModal(IDCANCEL);
    });
    Command(s, ID_OBJECT_POSITION);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    // The check also leaves the box selected, which the next command needs.
    EXPECT_EQ(PageRect(s, box).TopLeft(), CPoint(1000000, 2000000));

    WhenModal([] {
        // Lengths are stored at 100000 units to the millimetre and the comma is the decimal sign:
        // 30 gives 3000000 and 40,5 gives 4050000. Both fields together must make a single task,
        // so one Undo brings back both coordinates.
        Type(189, "30");
        Type(196, "40,5");
        ClickModal(IDOK);
    });
    Command(s, ID_OBJECT_POSITION);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(PageRect(s, box).TopLeft(), CPoint(3000000, 4050000));
    s.Tasks().Undo();
    EXPECT_EQ(PageRect(s, box).TopLeft(), CPoint(1000000, 2000000));
    // Puts the move back as a done task, so the cancelled resize below is checked against a stack
    // that is not empty.
    s.Tasks().Redo();

    // Size page, cancelled: the stack is as before, with nothing to redo.
    WhenModal([] {
        Type(454, "200");
        Type(456, "50");
        ClickModal(IDCANCEL);
    });
    Command(s, ID_OBJECT_SIZE);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    // A cancel that merely undid its resize would leave a task to redo; one task in all and one
    // done show that only the move remains.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(PageRect(s, box).Size(), CSize(2000000, 1000000));

    // Properties of a plain shape open the size page.
    WhenModal([] {
        // The value is a percentage: the width goes from 2000000 to 4000000, while the height, not
        // typed, stays at 1000000.
        Type(454, "200");
        ClickModal(IDOK);
    });
    Command(s, ID_OBJECT_PROPERTIES);
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    EXPECT_EQ(PageRect(s, box).Size(), CSize(4000000, 1000000));
}

// Position needs exactly one object, while size accepts several as long as each of them can be
// sized.
TEST(ViewProps, PositionAndSizeFollowTheSelectionAndItsHandles)
{
    ViewScene s;
    CLine* a = Shape(s, 1000000, 1000000);
    CLine* b = Shape(s, 5000000, 1000000);
    CLine* fixed = Shape(s, 9000000, 1000000, TRUE, true);
    CTmpGroup* group = s.Page()->GetSelectionGroup();
    EXPECT_FALSE(Update(s, ID_OBJECT_POSITION).m_bEnabled);
    EXPECT_FALSE(Update(s, ID_OBJECT_SIZE).m_bEnabled);
    s.Page()->SelectObject(a, FALSE);
    EXPECT_TRUE(Update(s, ID_OBJECT_POSITION).m_bEnabled);
    EXPECT_TRUE(Update(s, ID_OBJECT_SIZE).m_bEnabled);
    s.Page()->SelectObject(b, TRUE);
    EXPECT_FALSE(Update(s, ID_OBJECT_POSITION).m_bEnabled); // one object only
    EXPECT_TRUE(Update(s, ID_OBJECT_SIZE).m_bEnabled);
    // One shape that refuses sizing is enough to turn the command off for the whole selection,
    // though the other two allow it.
    s.Page()->SelectObject(fixed, TRUE);
    EXPECT_FALSE(Update(s, ID_OBJECT_SIZE).m_bEnabled);
    // Goes back to the selection that enabled both commands above, so that the drawing mode alone
    // accounts for the refusals that follow.
    group->EmptyLists();
    s.Page()->SelectObject(a, FALSE);
    s.app.m_mode = EditMode::Drawing;
    EXPECT_FALSE(Update(s, ID_OBJECT_POSITION).m_bEnabled);
    EXPECT_FALSE(Update(s, ID_OBJECT_SIZE).m_bEnabled);
    s.app.m_mode = EditMode::Selection;
}

TEST(ViewProps, TextWrapOffersInsideOnlyToClosedShapes)
{
    ViewScene s;
    s.app.m_unitTable.m_nCurrentUnit = 0; // the distance is typed in millimetres
    CLine* closed = Shape(s, 1000000, 1000000);
    // The FALSE makes the outline open, the case in which the inside choice must be greyed.
    CLine* open = Shape(s, 5000000, 1000000, FALSE);
    const struct {
        CLine* object;
        bool inside;
    } cases[] = {{closed, true}, {open, false}};
    for (const auto& c : cases) {
        s.Page()->GetSelectionGroup()->EmptyLists();
        s.Page()->SelectObject(c.object, FALSE);
        bool insideEnabled = false;
        WhenModal([&] {
            // Read while the dialog is up, as its controls can be looked up only then.
            insideEnabled = ModalControl(32827)->isEnabled();
            qobject_cast<QAbstractButton*>(ModalControl(32824))->click(); // around
            // 2,5 millimetres are stored as 250000 units.
            Type(1593, "2,5");
            ClickModal(IDOK);
        });
        Command(s, ID_TEXT_WRAP);
        EXPECT_EQ(insideEnabled, c.inside);
        TextWrap wrap;
        c.object->GetWrap(&wrap);
        EXPECT_EQ(wrap.mode, 3);
        EXPECT_EQ(wrap.distance, 250000);
    }
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    // Each object's wrap was a task of its own, so this takes back only the last one, the open
    // shape's, whose mode returns to 0.
    s.Tasks().Undo();
    TextWrap wrap;
    EXPECT_EQ(open->GetWrap(&wrap)->mode, 0);
}

// The record shown depends on the state: 1 with objects selected, 0 with none, 2 in graphic text
// mode. UpdateContextBars has to run after each change before the record or the swatches are read.
TEST(ViewProps, TheSelectionBarShowsTheRecordOfTheSelection)
{
    ViewScene s;
    CLine* a = Shape(s, 1000000, 1000000);
    CLine* b = Shape(s, 5000000, 1000000);
    CSettings red;
    // A COLORREF keeps red in its low byte, so this is full red; the high byte must also come
    // through unchanged to the record and the swatch.
    red.m_fillColor = 0x020000FF;
    a->SetSettings(red);
    CColorsBar& bar = GetColorsBar();

    s.Page()->SelectObject(a, FALSE);
    s.view.UpdateContextBars();
    EXPECT_EQ(s.view.Commands<CPropertyCommands>().GetShownStyleRecord(), 1);
    EXPECT_EQ(s.view.StyleRecord(1).m_fillColor, COLORREF(0x020000FF));
    EXPECT_EQ(bar.GetSwatchColor(1), COLORREF(0x020000FF));
    EXPECT_EQ(bar.GetSwatchColor(4), CColorsBar::kNoColor);

    s.Page()->SelectObject(b, TRUE);
    s.view.UpdateContextBars();
    // Adding a second object with other settings does not change which record is shown.
    EXPECT_EQ(s.view.Commands<CPropertyCommands>().GetShownStyleRecord(), 1);
    EXPECT_EQ(bar.GetSwatchColor(5), CColorsBar::kNoColor);

    s.Page()->GetSelectionGroup()->EmptyLists();
    s.view.UpdateContextBars();
    EXPECT_EQ(s.view.Commands<CPropertyCommands>().GetShownStyleRecord(), 0);
    EXPECT_EQ(bar.GetSwatchColor(1), CColorsBar::kNoColor);
    // The selection is still empty here, so the mode alone moves the bar from record 0 to record
    // 2.
    s.app.m_mode = EditMode::GraphicText;
    s.view.UpdateContextBars();
    EXPECT_EQ(s.view.Commands<CPropertyCommands>().GetShownStyleRecord(), 2);
    s.app.m_mode = EditMode::Selection;
}

// The defaults get distinct colours so that each expectation tells its source: records 0 and 1
// take m_color, record 2 and the text colour take m_textColor.
TEST(ViewProps, ResetValuesGoBackToTheUserDefaults)
{
    ViewScene s;
    s.app.m_defaults.m_color = 0x02112233;
    s.app.m_defaults.m_textColor = 0x02445566;
    s.app.m_defaults.m_bold = 1;
    for (int i = 0; i < 4; ++i) {
        // Spoils all four records first, so a record the reset passed over would still hold 500
        // and 5.
        s.view.StyleRecord(i).m_lineWidth = 500;
        s.view.StyleRecord(i).m_fillKind = 5;
    }
    s.view.m_textColors[0] = 0;
    Command(s, ID_RESET_VALUES);
    EXPECT_EQ(s.view.StyleRecord(0).m_fillColor, COLORREF(0x02112233));
    EXPECT_EQ(s.view.StyleRecord(1).m_fillColor, COLORREF(0x02112233));
    EXPECT_EQ(s.view.StyleRecord(2).m_fillColor, COLORREF(0x02445566));
    EXPECT_EQ(s.view.StyleRecord(3).m_lineJoin, 1);
    EXPECT_EQ(s.view.StyleRecord(3).m_secondColor, COLORREF(0x02FFFFFF));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.view.StyleRecord(i).m_lineWidth, 0) << i;
        EXPECT_EQ(s.view.StyleRecord(i).m_fillKind, kFillSolid) << i;
    }
    EXPECT_EQ(s.view.m_textColors[0], COLORREF(0x02445566));
    EXPECT_EQ(s.view.m_curTextAttrs.bold, 1);
}

// The manager is created by the first command that needs it, then hidden and shown again, never
// replaced during the test.
TEST(ViewProps, F9OpensTheObjectManagerAtTheViewsCornerThenHidesIt)
{
    ViewScene s;
    Shape(s, 1000000, 1000000);
    Shape(s, 5000000, 1000000);
    EXPECT_TRUE(Update(s, ID_OBJECT_MANAGER).m_bEnabled);
    EXPECT_EQ(s.view.Commands<CPropertyCommands>().GetObjectManager(), nullptr);

    Command(s, ID_HYPERLINK_KEY); // not in authoring mode: the manager
    CDlgZorder* manager = s.view.Commands<CPropertyCommands>().GetObjectManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsWindowVisible());
    EXPECT_EQ(manager->GetRowCount(), 2);
    EXPECT_EQ(Update(s, ID_OBJECT_MANAGER).m_nCheck, 1);
    CRect view, own;
    s.view.GetWindowRect(&view);
    manager->GetWindowRect(&own);
    EXPECT_EQ(own.TopLeft(), view.TopLeft());

    Command(s, ID_HYPERLINK_KEY);
    // The pointer is still used after the second key press because the window is only hidden, not
    // destroyed.
    EXPECT_FALSE(manager->IsWindowVisible());
    EXPECT_EQ(Update(s, ID_OBJECT_MANAGER).m_nCheck, 0);

    // Shown again with what the page holds now, by the menu command too.
    Shape(s, 9000000, 1000000);
    Command(s, ID_OBJECT_MANAGER);
    EXPECT_EQ(s.view.Commands<CPropertyCommands>().GetObjectManager(), manager);
    EXPECT_TRUE(manager->IsWindowVisible());
    // The third shape was added while the manager was hidden, so its row proves that the list is
    // refilled on showing.
    EXPECT_EQ(manager->GetRowCount(), 3);
}

// With the advanced mode set, the same key opens the name dialog instead of the object manager.
TEST(ViewProps, F9InAuthoringModeNamesTheSelectionWithSafeLinksOnly)
{
    ViewScene s;
    s.app.m_content.m_advancedMode = 1;
    CLine* a = Shape(s, 1000000, 1000000);
    a->SetInternalName("LINK:https://ancien.example");
    s.Page()->SelectObject(a, FALSE);

    CString shown;
    // Answers the one message box expected, the refusal of the first name, and counts it.
    CMessageBoxScript boxes({IDOK});
    WhenModal([&] {
        if (auto* combo = qobject_cast<QComboBox*>(ModalControl(411)))
            shown = CString::FromQString(combo->currentText());
        Type(411, "LINK:javascript:alert(1)");
        ClickModal(IDOK); // refused: the dialog stays
        // Typed into the same dialog, which the refusal left open; a single box in the count below
        // means this name went through without a message.
        Type(411, "LINK:https://exemple.fr/page");
        ClickModal(IDOK);
    });
    Command(s, ID_HYPERLINK_KEY);
    EXPECT_EQ(shown, CString("LINK:https://ancien.example"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(a->GetInternalName(), CString("LINK:https://exemple.fr/page"));
    EXPECT_EQ(s.Tasks().GetCount(), 0); // not undoable
    EXPECT_TRUE(s.doc.IsModified());
    EXPECT_EQ(s.view.Commands<CPropertyCommands>().GetObjectManager(), nullptr);

    // After LINK: the http, https and mailto schemes pass, in capitals too for https. Another
    // scheme, no scheme, nothing after the slashes or a space in the address is refused, while a
    // name without the prefix is accepted as plain text.
    const struct {
        const char* name;
        bool accepted;
    } names[] = {
        {"LINK:http://a.fr", true},       {"LINK:HTTPS://a.fr", true},
        {"LINK:mailto:x@a.fr", true},     {"nom interne", true},
        {"LINK:file:///etc/passwd", false}, {"LINK:https://", false},
        {"LINK:https://a.fr/x y", false}, {"LINK:www.a.fr", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(bool(CDlgInternalName::IsAcceptedName(n.name)), n.accepted) << n.name;
}

TEST(ViewProps, DuplicateFromTheManagerIsOneStepBehindItsSource)
{
    ViewScene s;
    CLine* a = Shape(s, 1000000, 1000000);
    s.Page()->SelectObject(a, FALSE);
    Command(s, ID_MANAGER_DUPLICATE);
    ASSERT_EQ(s.Page()->GetChildCount(), 2);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    // The walk starts at the front object, and each GetNextChild call moves pos on, so the second
    // call yields the copy.
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    EXPECT_EQ(s.Page()->GetNextChild(&pos), a); // the source stays in front
    CDraw* copy = s.Page()->GetNextChild(&pos);
    // Each PageRect call selects its own object afresh and returns a value, so the order in which
    // the two run does not matter. Equal rectangles mean the copy lies exactly over its source.
    EXPECT_EQ(PageRect(s, copy), PageRect(s, a));
    s.Tasks().Undo();
    EXPECT_EQ(s.Page()->GetChildCount(), 1);
}
