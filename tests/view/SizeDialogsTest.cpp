// The size-and-position dialog's two pages, replication, shape operations
// and the lightened fill, driven through their commands and controls.
#include "widgets/CReferencePoint.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CTabCtrl.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewCommands.h"
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/CDlgEclaircir.h"
#include "view/dialogs/CDlgProperty.h"
#include "view/dialogs/CDlgReplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::Put;
using view_test::ViewScene;

namespace {

// Document units in a millimetre. The tests write lengths as multiples of it, so 30 * kSizeMm is
// 30 mm, shown as 3,00 in centimetres.
constexpr int kSizeMm = 100000;

// Returns a marker when the control is missing or is no line edit, so that a failed comparison
// tells a missing field from an empty one.
QString FieldText(int id)
{
    auto* edit = qobject_cast<QLineEdit*>(ModalControl(id));
    return edit ? edit->text() : QString("<none>");
}

// Replaces the whole text without moving the focus. Tests that need the field to be left use
// TypeAndLeave instead. A missing field is passed over, and the checks that follow have to notice
// it.
void TypeIn(int id, const char* text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(ModalControl(id)))
        edit->setText(QString::fromUtf8(text));
}

// Clicks point i of the reference-point picker of the page shown.
void ClickPoint(int i)
{
    for (QWidget* w : QApplication::activeModalWidget()->findChildren<QWidget*>()) {
        // The dialog has more than one page, and a hidden page may hold a picker too; only the
        // visible one may be clicked.
        if (!w->isVisible())
            continue;
        // Most widgets aren't pickers, and the cast gives null for those. Points count from 0 at
        // the top left to 8 at the bottom right.
        if (auto* picker = dynamic_cast<CReferencePoint*>(CWnd::FromHandlePermanent(w)))
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(picker->PointCentre(i).x, picker->PointCentre(i).y));
    }
}

void ShowTab(int tab)
{
    if (auto* bar = QApplication::activeModalWidget()->findChild<QTabBar*>())
        bar->setCurrentIndex(tab);
}

// The object's bounding rectangle from the page's corner; the selection
// is left holding the object.
CRect PlaceOnPage(ViewScene& s, CDraw* object)
{
    CTmpGroup* selection = s.Page()->GetSelectionGroup();
    // Noted before the selection is emptied, because it decides what is left behind: the object
    // stays selected only if it was the whole selection before. Otherwise the selection ends up
    // empty, and whatever it held is not put back.
    const bool wasSelected = selection->GetChildCount() == 1 && selection->Contains(object);
    selection->EmptyLists();
    // With this object alone in the selection, the selection's rectangle is the object's own.
    s.Page()->SelectObject(object, FALSE);
    CRect rc = s.Page()->GetSelectionRect();
    if (!wasSelected)
        selection->EmptyLists();
    return rc - s.Page()->m_ptPosition;
}

// Sets the current unit for the length of a block and puts the old one back at its end. It refers
// to the scene's app, so it must be declared after the scene, which makes it go first. Unit 0
// shows millimetres and 1 centimetres.
struct UnitScope {
    explicit UnitScope(ViewScene& s, int unit) : app(s.app), saved(s.app.m_unitTable.m_nCurrentUnit)
    {
        app.m_unitTable.m_nCurrentUnit = unit;
    }
    ~UnitScope() { app.m_unitTable.m_nCurrentUnit = saved; }
    CTavixApp& app;
    int saved;
};

// The front object is the first child of the page; the answer is null when the page is empty.
CDraw* FrontObject(ViewScene& s)
{
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    return pos ? s.Page()->GetNextChild(&pos) : nullptr;
}

// Builds the rectangle at the origin with its size, then places it at x, y. The selection is
// emptied first, so the dialogs opened afterwards work on this rectangle alone.
CDraw* SelectedRectangle(ViewScene& s, int x, int y, int w, int h)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, w, h, 1.0, CSettings(), FALSE);
    Put(s, p, x, y);
    s.Page()->GetSelectionGroup()->EmptyLists();
    s.Page()->SelectObject(p, FALSE);
    return p;
}

} // namespace

TEST(SizeDialogs, PositionShowsTheReferencePointAndMovesKeystrokeByKeystroke)
{
    ViewScene s;
    UnitScope cm(s, 1);
    CDraw* box = SelectedRectangle(s, 30 * kSizeMm, 20 * kSizeMm, 40 * kSizeMm, 20 * kSizeMm);
    QString first, corner, tabTitle;
    int tasksWhileTyping = -1;
    CRect whileTyped;
    WhenModal([&] {
        first = FieldText(CDlgPosition::IDC_HORZ);
        if (auto* bar = QApplication::activeModalWidget()->findChild<QTabBar*>())
            tabTitle = bar->tabText(0);
        // The bottom right point: 30 + 40 mm across and 20 + 20 mm down, which reads 7,00 and 4,00
        // in centimetres.
        ClickPoint(8);
        corner = FieldText(CDlgPosition::IDC_HORZ) + ";" + FieldText(CDlgPosition::IDC_VERT);
        // Measuring while the dialog is open does it no harm: the box is the whole selection, so
        // PlaceOnPage leaves it selected.
        whileTyped = PlaceOnPage(s, box);
        // Back to the top left, so that the number typed next is the place of the left edge.
        ClickPoint(0);
        TypeIn(CDlgPosition::IDC_HORZ, "1");
        // The two calls stand for typing 1 and then 2. Each text is applied at once, yet together
        // they make a single undo step.
        TypeIn(CDlgPosition::IDC_HORZ, "12");
        tasksWhileTyping = s.Tasks().GetCount();
        ClickModal(IDOK);
    });
    Command(s, ID_OBJECT_POSITION);
    EXPECT_EQ(tabTitle, "Position");
    EXPECT_EQ(first, "3,00");
    EXPECT_EQ(corner, "7,00;4,00");
    EXPECT_EQ(whileTyped.TopLeft(), CPoint(30 * kSizeMm, 20 * kSizeMm)); // the point moved nothing
    EXPECT_EQ(tasksWhileTyping, 1);
    EXPECT_EQ(PlaceOnPage(s, box).TopLeft(), CPoint(120 * kSizeMm, 20 * kSizeMm));

    // An emptied field is its fallback, 0.
    WhenModal([&] {
        TypeIn(CDlgPosition::IDC_VERT, "");
        ClickModal(IDOK);
    });
    Command(s, ID_OBJECT_POSITION);
    EXPECT_EQ(PlaceOnPage(s, box).top, 0);
}

TEST(SizeDialogs, ASplitPageCountsFromTheLabelShown)
{
    ViewScene s;
    UnitScope mm(s, 0);
    CPage* page = s.Page();
    // Two columns and five rows of labels, repeating every 95 mm across and 55 mm down, with the
    // first one starting at 10 mm, 5 mm.
    page->m_grid.SetValues(CPoint(95 * kSizeMm, 55 * kSizeMm), CSize(90 * kSizeMm, 50 * kSizeMm), CPoint(10 * kSizeMm, 5 * kSizeMm), 0, 0, 2,
                           5);
    SelectedRectangle(s, 15 * kSizeMm, 10 * kSizeMm, 10 * kSizeMm, 10 * kSizeMm);
    struct Seen {
        QString h;
        bool pageEnabled = false, partChecked = false;
    } shown, noPart, switched;
    auto look = [](Seen& seen) {
        seen.h = FieldText(CDlgPosition::IDC_HORZ);
        seen.pageEnabled = ModalControl(CDlgPosition::IDC_BASIS_PAGE)->isEnabled();
        seen.partChecked = qobject_cast<QAbstractButton*>(ModalControl(CDlgPosition::IDC_BASIS_PART))->isChecked();
    };
    // With a label shown, positions count from its corner: the object at 15 mm reads 15 - 10 =
    // 5,00, and the choice to count from the page is disabled.
    page->SetPartIndex(1);
    WhenModal([&] {
        look(shown);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_OBJECT_POSITION);
    EXPECT_EQ(shown.h, "5,00");
    EXPECT_FALSE(shown.pageEnabled);
    EXPECT_TRUE(shown.partChecked);

    // Showing no label, both origins are the sheet's: switching keeps the numbers.
    page->SetPartIndex(0);
    WhenModal([&] {
        look(noPart);
        ClickModal(CDlgPosition::IDC_BASIS_PART);
        // Looked at again in the same dialog, so the two readings differ only by the choice of
        // origin.
        look(switched);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_OBJECT_POSITION);
    EXPECT_EQ(noPart.h, "15,00");
    EXPECT_TRUE(noPart.pageEnabled);
    EXPECT_FALSE(noPart.partChecked);
    EXPECT_EQ(switched.h, "15,00");
    EXPECT_TRUE(switched.partChecked);
    // Neither changing the origin nor cancelling touches the object, so nothing was pushed.
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(SizeDialogs, SizeKeepsProportionsAboutTheFixedPointAndACancelTakesBackOnlyThePageShown)
{
    ViewScene s;
    UnitScope mm(s, 0);
    CDraw* box = SelectedRectangle(s, 10 * kSizeMm, 10 * kSizeMm, 10 * kSizeMm, 5 * kSizeMm);
    QString height, scaleX, scaleY;
    int tasksAfterLeaving = -1;
    WhenModal([&] {
        // Leaving the scale unchanged applies nothing.
        pavo_test::TypeAndLeave(CDlgSize::IDC_SCALE_X, "100,00");
        // Taken before the real change below, to show that leaving a field whose value is the same
        // pushes no task.
        tasksAfterLeaving = s.Tasks().GetCount();
        ClickModal(CDlgSize::IDC_KEEP_PROPORTIONS);
        ClickPoint(0);
        // The width goes from 10 to 20 mm, a scale of 200 %. With proportions kept, the height
        // follows from 5 to 10 mm, and with the top left fixed the box then spans 10 to 30 mm
        // across and 10 to 20 mm down.
        pavo_test::TypeAndLeave(CDlgSize::IDC_WIDTH, "20");
        height = FieldText(CDlgSize::IDC_HEIGHT);
        scaleX = FieldText(CDlgSize::IDC_SCALE_X);
        scaleY = FieldText(CDlgSize::IDC_SCALE_Y);
        ClickModal(IDOK);
    });
    Command(s, ID_OBJECT_SIZE);
    EXPECT_EQ(tasksAfterLeaving, 0);
    EXPECT_EQ(height, "10,00");
    EXPECT_EQ(scaleX, "200,00");
    EXPECT_EQ(scaleY, "200,00");
    EXPECT_EQ(PlaceOnPage(s, box), CRect(10 * kSizeMm, 10 * kSizeMm, 30 * kSizeMm, 20 * kSizeMm)); // top left stayed
    EXPECT_EQ(s.Tasks().GetCount(), 1);

    // Position changed, then the tab, then the size: a cancel takes back the size only.
    WhenModal([&] {
        TypeIn(CDlgPosition::IDC_HORZ, "50");
        // Changing the tab settles the position already typed, so the cancel that follows can no
        // longer take it back.
        ShowTab(CDlgProperty::kSizePage);
        pavo_test::TypeAndLeave(CDlgSize::IDC_SCALE_Y, "50");
        ClickModal(IDCANCEL);
    });
    Command(s, ID_OBJECT_POSITION);
    // The left edge is at the typed 50 mm, and the height is still 10 mm: halving it was taken
    // back with the size page.
    EXPECT_EQ(PlaceOnPage(s, box), CRect(50 * kSizeMm, 10 * kSizeMm, 70 * kSizeMm, 20 * kSizeMm));
    // One task from the size dialog before and one for the position.
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 2); // nothing to redo
}

TEST(SizeDialogs, ASpinStepAppliesAFlatObjectOpensAndF1AsksTheSizeTopic)
{
    ViewScene s;
    UnitScope cm(s, 1);
    auto* flat = new CLine;
    // Two points on one horizontal, so the line has no height at all.
    const POINT points[2] = {{0, 0}, {40 * kSizeMm, 0}};
    flat->Create(points, 2, 1.0, CSettings(), FALSE, FALSE, FALSE);
    Put(s, flat, 0, 0);
    s.Page()->SelectObject(flat, FALSE);
    QString height;
    int tasks = -1;
    LRESULT help = 0;
    WhenModal([&] {
        // The height of zero appears as 0,01 and not as 0,00.
        height = FieldText(CDlgSize::IDC_HEIGHT);
        // One step of the horizontal scale's spin, 100 → 100.1 %.
        if (QWidget* spin = ModalControl(CDlgSize::IDC_SPIN_SCALE_X))
            QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 3)); // the up arrow
        // Counted before the cancel: the step was applied as a task, and the cancel then brings
        // the count back to 0.
        tasks = s.Tasks().GetCount();
        // Sent to the dialog's window directly, with the size page in front; the answer is the
        // help topic's number.
        help = CWnd::FromHandlePermanent(QApplication::activeModalWidget())->SendMessage(WM_HELPHITTEST, 0, 0);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_OBJECT_SIZE);
    EXPECT_EQ(height, "0,01");
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(help, LRESULT(131743));
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(SizeDialogs, ReplicationDefaultsFromTheSelectionOrTheLabels)
{
    // What the dialog is expected to offer, and the number of objects after OK with the original
    // counted in. Without labels the step is the object's own size, 40 by 20 mm, in a grid of 2 by
    // 1. With labels it is the distance between labels, 95 by 55 mm, in a grid of 2 by 5 that
    // makes 10 objects.
    struct Case {
        const char* name;
        int unit;
        bool labels;
        const char *stepH, *stepV, *columns, *rows;
        int objectsAfter;
    } cases[] = {
        {"unsplit, cm", 1, false, "4,00", "2,00", "2", "1", 2},
        {"2 x 5 labels, mm", 0, true, "95,00", "55,00", "2", "5", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewScene s;
        UnitScope unit(s, c.unit);
        // The grid must be in place before the command runs, as the dialog takes its first values
        // from it when it opens.
        if (c.labels)
            s.Page()->m_grid.SetValues(CPoint(95 * kSizeMm, 55 * kSizeMm), CSize(90 * kSizeMm, 50 * kSizeMm), CPoint(5 * kSizeMm, 5 * kSizeMm),
                                       0, 0, 2, 5);
        CDraw* box = SelectedRectangle(s, 10 * kSizeMm, 10 * kSizeMm, 40 * kSizeMm, 20 * kSizeMm);
        QString seen;
        bool clones = false;
        WhenModal([&] {
            seen = FieldText(CDlgReplication::IDC_STEP_H) + ";" + FieldText(CDlgReplication::IDC_STEP_V) + ";" +
                   FieldText(CDlgReplication::IDC_COLUMNS) + ";" + FieldText(CDlgReplication::IDC_ROWS);
            clones = qobject_cast<QAbstractButton*>(ModalControl(CDlgReplication::IDC_CLONES))->isChecked();
            ClickModal(IDOK);
        });
        Command(s, ID_REPLICATION);
        EXPECT_EQ(seen, QString("%1;%2;%3;%4").arg(c.stepH, c.stepV, c.columns, c.rows));
        EXPECT_TRUE(clones);
        EXPECT_EQ(s.Page()->GetChildCount(), c.objectsAfter);
        if (!c.labels) {
            // The clone touches the object's right edge.
            CDraw* front = FrontObject(s);
            EXPECT_NE(front, box);
            // The object spans 10 to 50 mm and the step is its width of 40 mm, so the clone begins
            // at 50 mm.
            EXPECT_EQ(PlaceOnPage(s, front).left, PlaceOnPage(s, box).right);
        }
        // A single undo removes all the copies, nine of them in the case with labels.
        s.Tasks().Undo();
        EXPECT_EQ(s.Page()->GetChildCount(), 1);
    }
}

TEST(SizeDialogs, ReplicationCountsStayInRangeAndNegativeStepsGoLeftAndUp)
{
    ViewScene s;
    UnitScope mm(s, 0);
    CDraw* box = SelectedRectangle(s, 100 * kSizeMm, 100 * kSizeMm, 10 * kSizeMm, 10 * kSizeMm);
    int columns = -1, rows = -1, stepX = 0, stepY = 0;
    {
        // Run directly instead of through the command, so that the corrected values can be read
        // with GetResult. The block destroys this dialog before the commands below open others.
        CDlgReplication dialog(s.Page());
        WhenModal([&] {
            TypeIn(CDlgReplication::IDC_COLUMNS, "40000");
            TypeIn(CDlgReplication::IDC_ROWS, "-5");
            TypeIn(CDlgReplication::IDC_STEP_H, "-12,5");
            ClickModal(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        dialog.GetResult(columns, rows, stepX, stepY);
    }
    // 40000 is brought down to 999 and -5 up to 0; neither stops OK from closing the dialog.
    EXPECT_EQ(columns, 999);
    EXPECT_EQ(rows, 0);
    // The typed -12,5 has a decimal comma and comes out as -12.5 mm, or -1250000 units.
    EXPECT_EQ(stepX, -12 * kSizeMm - kSizeMm / 2);
    // This field wasn't touched, so it keeps its first value, the object's height of 10 mm.
    EXPECT_EQ(stepY, 10 * kSizeMm);

    // 1 x 1 makes nothing; 2 x 2 with negative steps goes left and up.
    for (const char* grid : {"1", "2"}) {
        // The callback is set up anew in each pass, since every command opens a dialog of its own.
        WhenModal([&] {
            TypeIn(CDlgReplication::IDC_COLUMNS, grid);
            TypeIn(CDlgReplication::IDC_ROWS, grid);
            TypeIn(CDlgReplication::IDC_STEP_H, "-20");
            TypeIn(CDlgReplication::IDC_STEP_V, "-30");
            ClickModal(IDOK);
        });
        Command(s, ID_REPLICATION);
    }
    EXPECT_EQ(s.Page()->GetChildCount(), 4);
    EXPECT_EQ(s.Tasks().GetCount(), 1) << "1 x 1 adds no undo step";
    // Gathers the bounds of all four objects. A union with an empty rectangle gives the other one,
    // so the first object sets the start.
    CRect all;
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;)
        all |= PlaceOnPage(s, s.Page()->GetNextChild(&pos));
    // The steps of -20 and -30 mm put the far copies at 80 mm across and 70 mm down. The right and
    // bottom edges stay those of the original, 100 + 10 mm.
    EXPECT_EQ(all, CRect(80 * kSizeMm, 70 * kSizeMm, 110 * kSizeMm, 110 * kSizeMm));
    EXPECT_EQ(PlaceOnPage(s, box).TopLeft(), CPoint(100 * kSizeMm, 100 * kSizeMm));
}

TEST(SizeDialogs, CopiesOfANumberOrOfTheLetterAAskForASeries)
{
    struct Case {
        const char* text;
        bool asks;
        // Three copies on from 007 is 10, without the leading zeros, and three on from A is D.
        const char* third; // the text of the third copy after "Oui"
    } cases[] = {{"007", true, "10"}, {"A", true, "D"}, {"0", false, ""}, {"12a", false, ""}, {"B", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ViewScene s;
        auto* frame = Put(s, new CTextRect, 10 * kSizeMm, 10 * kSizeMm);
        frame->SetText(c.text);
        s.Page()->SelectObject(frame, FALSE);
        // Ready before the command, so that the question about a series is answered with yes when
        // it comes.
        CMessageBoxScript boxes({IDYES});
        WhenModal([&] {
            // Clones are on when the dialog opens, so this click switches to plain copies, whose
            // texts can differ.
            ClickModal(CDlgReplication::IDC_CLONES);
            // Four columns in one row: the original and three copies.
            TypeIn(CDlgReplication::IDC_COLUMNS, "4");
            ClickModal(IDOK);
        });
        Command(s, ID_REPLICATION);
        EXPECT_EQ(boxes.Count(), c.asks ? 1 : 0);
        ASSERT_EQ(s.Page()->GetChildCount(), 4);
        if (c.asks) {
            CString text;
            // The page holds nothing but the text frame and its copies, so the cast is valid; the
            // front one is the third copy.
            static_cast<CTextRect*>(FrontObject(s))->GetText(text, 0);
            // Blanks and line ends after the text don't count in the comparison.
            text.TrimRight();
            EXPECT_STREQ(text, c.third);
        }
    }
}

TEST(SizeDialogs, ShapeOperationsAnswerTheChoice)
{
    ViewScene s;
    int operation = -1, keep = -1;
    {
        CDlgIntersection dialog;
        // OK with nothing touched, to read the dialog's starting choices: intersection, with the
        // objects kept.
        WhenModal([] { ClickModal(IDOK); });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        operation = dialog.m_nOperation;
        keep = dialog.m_bKeepObjects;
    }
    EXPECT_EQ(operation, CDlgIntersection::kIntersection);
    EXPECT_EQ(keep, 1);
    CDlgIntersection dialog;
    WhenModal([] {
        ClickModal(CDlgIntersection::IDC_UNION);
        // The box starts checked, so one click turns keeping off.
        ClickModal(CDlgIntersection::IDC_KEEP);
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nOperation, CDlgIntersection::kUnion);
    EXPECT_EQ(dialog.m_bKeepObjects, 0);
}

TEST(SizeDialogs, LightenFromTheStartingColourEachTime)
{
    // The percentage is the share of the colour that remains, and the rest goes to white. For 200
    // at 50 % that is 255 - 55 / 2 = 227.5, rounded to 228; 100 gives 178 and 0 gives 128.
    EXPECT_EQ(CDlgEclaircir::Lighten(RGB(200, 100, 0), 50), RGB(228, 178, 128));
    EXPECT_EQ(CDlgEclaircir::Lighten(RGB(200, 100, 0), 100), RGB(200, 100, 0));
    EXPECT_EQ(CDlgEclaircir::Lighten(RGB(200, 100, 0), 0), RGB(255, 255, 255));
    EXPECT_EQ(CDlgEclaircir::Lighten(RGB(255, 255, 255), 37), RGB(255, 255, 255));

    ViewScene s;
    CDraw* box = SelectedRectangle(s, 10 * kSizeMm, 10 * kSizeMm, 10 * kSizeMm, 10 * kSizeMm);
    // The expected fills are all lightened from this colour, so it has to be set before the
    // command opens the dialog.
    s.view.m_defaultStyles[0][1].m_fillColor = RGB(200, 100, 0);
    QString label;
    std::vector<COLORREF> applied;
    WhenModal([&] {
        auto* slider = qobject_cast<QSlider*>(ModalControl(CDlgEclaircir::IDC_SLIDER));
        slider->setValue(40);
        label = qobject_cast<QLabel*>(ModalControl(CDlgEclaircir::IDC_PERCENT))->text();
        // The dialog stays open after this button, so a second percentage can be tried at once.
        ClickModal(CDlgEclaircir::IDC_APPLY);
        applied.push_back(view_test::StyleOf(box).m_fillColor);
        slider->setValue(50);
        ClickModal(CDlgEclaircir::IDC_APPLY);
        // The second fill shows where the reckoning starts. 50 % of the first colour gives 228,
        // 178, 128; starting again from the 40 % result of 233, 193, 153 would give 244, 224, 204.
        applied.push_back(view_test::StyleOf(box).m_fillColor);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_LIGHTEN_FILL);
    EXPECT_EQ(label, "40 %");
    EXPECT_EQ(applied, (std::vector<COLORREF>{CDlgEclaircir::Lighten(RGB(200, 100, 0), 40), RGB(228, 178, 128)}));
    EXPECT_EQ(s.Tasks().GetCount(), 2); // "Annuler" keeps what was applied
}
