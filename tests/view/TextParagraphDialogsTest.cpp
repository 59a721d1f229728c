// The paragraph, tab stops and text wrap dialogs over a recording view: every change previews one paragraph task,
// OK keeps the last and Annuler leaves none; the tab list stays sorted; typed values outside their range are refused.
#include "app/CTavixApp.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinCaret.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/text/FrameChain.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/dialogs/text/CDlgDefTabs.h"
#include "view/dialogs/text/CDlgDefTabsInteract.h"
#include "view/dialogs/text/CDlgParAttr.h"
#include "text/CTextDraw.h"
#include "view/dialogs/CDlgCharSettings.h"
#include "view/dialogs/CDlgTextProperties.h"
#include "view/dialogs/CDlgHabit.h"
#include "document/CAppState.h"
#include "view/dialogs/text/CDlgLabelAttr.h"
#include "view/dialogs/symbols/CDlgTextSymbols.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"
#include "undo/CTaskStack.h"
#include "graphictext/CTTBlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;

namespace {

// Sets the unit before any dialog opens, because the dialogs read typed lengths in the current
// unit and the expected numbers count 100000 document units to the millimetre. The destructor body
// runs before the base scene is torn down, so a caret left by an edited frame does not outlive its
// test.
class PdScene : public view_test::ViewScene {
public:
    PdScene() { app.m_unitTable.m_nCurrentUnit = 0; } // millimetres
    ~PdScene() { DestroyCaret(); }
};

// Takes the single frame of a one-link chain, 60 by 30 mm, reflows it, puts it on the page,
// selects it and enters edit state, so that the text commands find an edited text to work on. Each
// "\r" ends a paragraph. The pointer is borrowed: the tests use it while the scene lives and never
// delete it.
CTextRect* PdEditedFrame(view_test::ViewScene& s, const std::string& text = "Un\rdeux\rtrois\r")
{
    CTextRect* frame = MakeChain(text, 1, CRect(0, 0, 6000000, 3000000))[0];
    frame->GetBlock()->ReflowAll();
    view_test::Put(s, frame, 2000000, 2000000);
    s.Page()->SelectObject(frame, FALSE);
    frame->SetEditState(1);
    return frame;
}

// Replaces the whole content in one step, so the dialog sees one text change per call, not one per
// character. A missing control, or one that is not a line edit, is passed over silently and shows
// up later as a failed expectation.
void PdType(int id, const char* text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(ModalControl(id)))
        edit->setText(QString::fromUtf8(text));
}

bool PdEnabled(int id) { return ModalControl(id) && ModalControl(id)->isEnabled(); }

// Runs step once the modal dialog on top holds control id (a nested dialog).
void PdWhenControl(int id, std::function<void()> step, int epoch = pavo_test::ModalStepEpoch())
{
    // The timer fires from the event loop of whichever dialog is running, after this function has
    // returned, so the step is captured by value. While the control is missing the function posts
    // itself again, which lets it be armed before the nested dialog exists.
    QTimer::singleShot(0, [id, step, epoch] {
        // Steps hold references to their test's local variables, so a poll left over from an older
        // epoch must stop here and neither run its step nor post itself again.
        if (epoch != pavo_test::ModalStepEpoch())
            return;
        if (ModalControl(id))
            step();
        else
            PdWhenControl(id, step, epoch);
    });
}

// Trims the padding so that the lines compare as plain numbers. A missing list gives the same
// empty result as a list with no stops.
QStringList PdListLines()
{
    QStringList lines;
    if (auto* list = qobject_cast<QListWidget*>(ModalControl(CDlgDefTabs::IDC_LIST)))
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text().trimmed();
    return lines;
}

// Returns -2 when there is no list, because Qt already uses -1 for a list with no current row.
int PdListSelection()
{
    auto* list = qobject_cast<QListWidget*>(ModalControl(CDlgDefTabs::IDC_LIST));
    return list ? list->currentRow() : -2;
}

// Refers to the paragraph's live attributes and not to a copy, so a value needed for comparison
// after a change must be copied out first, as oldLeft is below.
const CParAttr& PdFirstAttr(CTextRect* frame) { return frame->GetBlock()->m_paragraphs[0]->m_parAttr; }

} // namespace

// Runs three rounds on one frame: OK with nothing typed, then typing followed by OK, then typing
// followed by Cancel. The undo at the end of the OK round puts the indent back to oldLeft, which
// the Cancel round needs as its starting point.
TEST(TextParagraphDialogs, EveryChangePreviewsOneTaskThatOkKeepsAndCancelTakesBack)
{
    PdScene s;
    CTextRect* frame = PdEditedFrame(s);
    const int oldLeft = PdFirstAttr(frame).m_leftIndent;

    // The answer has to be queued before the command is sent, since the command does not return
    // until its dialog has closed.
    WhenModal([] { ClickModal(IDOK); });
    Command(s, ID_TEXT_PARAGRAPHS);
    EXPECT_EQ(s.Tasks().GetCount(), 0) << "OK untouched adds nothing";

    for (const int answer : {IDOK, IDCANCEL}) {
        // Starts at a count no task stack can have, so a step that never ran fails the expectation
        // below.
        int tasksWhileOpen = -1;
        WhenModal([&] {
            // The successive texts imitate someone typing "1,55". Each is a valid length and
            // changes the indent again, so separate tasks would give a count above 1.
            for (const char* text : {"1", "1,5", "1,55"})
                PdType(CDlgParAttr::IDC_LEFT, text);
            // Must be read before the answer is clicked: afterwards the count can no longer tell a
            // preview from the final result.
            tasksWhileOpen = s.Tasks().GetCount();
            ClickModal(answer);
        });
        Command(s, ID_TEXT_PARAGRAPHS);
        if (answer == IDOK) {
            EXPECT_EQ(tasksWhileOpen, 1);
            EXPECT_EQ(s.Tasks().GetCount(), 1);
            // The comma is the decimal sign: 1,55 mm at 100000 units a millimetre is 155000.
            EXPECT_EQ(PdFirstAttr(frame).m_leftIndent, 155000);
            s.Tasks().Undo();
            EXPECT_EQ(PdFirstAttr(frame).m_leftIndent, oldLeft) << "one undo takes the whole change back";
        } else {
            EXPECT_EQ(tasksWhileOpen, 1) << "the preview replaces itself";
            EXPECT_EQ(s.Tasks().GetCount(), 0) << "Annuler leaves no task";
            EXPECT_EQ(PdFirstAttr(frame).m_leftIndent, oldLeft);
        }
    }
}

// Checks the limit on a dialog that is never shown, then drives the label buttons in a real one.
TEST(TextParagraphDialogs, TheFirstLineStopsAtTheFramesEdgeAndLabelsSwapTheFirstLineField)
{
    PdScene s;
    CParAttr attr;
    attr.m_leftIndent = 300000;       // 3 mm
    attr.m_firstLineIndent = -500000; // -5 mm
    CDlgParAttr values(&s.view, attr);
    int measures[6];
    int alignment = 0, defaultTab = 0;
    unsigned count = 0;
    Vector<CTab> tabs;
    std::unique_ptr<CIndent> label;
    values.GetValues(measures, alignment, count, defaultTab, tabs, label);
    EXPECT_EQ(measures[0], -300000);
    EXPECT_EQ(measures[1], 300000);

    CTextRect* frame = PdEditedFrame(s);
    // Each flag starts at the opposite of what is expected, so a step that did not run cannot
    // pass.
    bool plainFirstLine = false, plainDefine = true, bulletFirstLine = true, bulletDefine = false, noneFirstLine = false;
    int kindAfterTwice = -1, numberAfterTwice = -1;
    WhenModal([&] {
        plainFirstLine = PdEnabled(CDlgParAttr::IDC_FIRST_LINE);
        plainDefine = PdEnabled(CDlgParAttr::IDC_DEFINE);
        ClickModal(CDlgParAttr::IDC_BULLETS);
        bulletFirstLine = PdEnabled(CDlgParAttr::IDC_FIRST_LINE);
        bulletDefine = PdEnabled(CDlgParAttr::IDC_DEFINE);
        ClickModal(CDlgParAttr::IDC_NONE);
        noneFirstLine = PdEnabled(CDlgParAttr::IDC_FIRST_LINE);
        ClickModal(CDlgParAttr::IDC_NUMBERS);
        // Keeps the address of the indent object to compare identity. If the second click built a
        // new indent the address would differ, even though the kind would still be a number. The
        // pointer is compared and never followed.
        const CIndent* first = &PdFirstAttr(frame).GetIndent();
        ClickModal(CDlgParAttr::IDC_NUMBERS);
        kindAfterTwice = PdFirstAttr(frame).GetIndent().GetKind();
        numberAfterTwice = first == &PdFirstAttr(frame).GetIndent() ? 1 : 0;
        ClickModal(IDOK);
    });
    Command(s, ID_TEXT_PARAGRAPHS);
    EXPECT_TRUE(plainFirstLine);
    EXPECT_FALSE(plainDefine);
    EXPECT_FALSE(bulletFirstLine);
    EXPECT_TRUE(bulletDefine);
    EXPECT_TRUE(noneFirstLine);
    EXPECT_EQ(kindAfterTwice, CIndent::kNumber);
    EXPECT_EQ(numberAfterTwice, 1) << "a second click on the numbered list replaces nothing";
    // Bullets, none and numbers were previewed in turn, yet OK leaves a single task, as with typed
    // values.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
}

// Works through three levels of modal dialogs: paragraph, tab stops and automatic stops. Results
// are copied into locals while the dialogs are open and checked after the command has returned.
TEST(TextParagraphDialogs, TheTabListStaysSortedAndKeepsLeadersAndRefusesAZeroDefault)
{
    PdScene s;
    CTextRect* frame = PdEditedFrame(s);
    QStringList afterTwice, sorted, automaticTotal, automaticBetween;
    int selected = -1;
    bool deleteAfterLast = true, customShown = false;
    QString customText;
    int boxesForZero = 0;
    // Answers the message boxes the dialogs raise and counts them, so a refusal is seen as a count
    // and does not wait for a user.
    CMessageBoxScript boxes({IDOK, IDOK});
    WhenModal([&] {
        // Armed before IDC_TABS is clicked further down, because that click stays inside the
        // nested dialog until it closes. The outer OK is therefore clicked after all of these
        // steps.
        PdWhenControl(CDlgDefTabs::IDC_LIST, [&] {
            // Setting the same position twice must leave one line. It reads "12,50" because the
            // list shows two decimals.
            for (int i = 0; i < 2; ++i) {
                PdType(CDlgDefTabs::IDC_POSITION, "12,5");
                ClickModal(CDlgDefTabs::IDC_SET);
            }
            afterTwice = PdListLines();
            ClickModal(CDlgDefTabs::IDC_DELETE);
            deleteAfterLast = PdEnabled(CDlgDefTabs::IDC_DELETE);
            // Added out of order on purpose: 20 comes last but belongs between the others, so both
            // the sorting and the selection of row 1 are put to the test.
            for (const char* v : {"30", "10", "20"}) {
                PdType(CDlgDefTabs::IDC_POSITION, v);
                ClickModal(CDlgDefTabs::IDC_SET);
            }
            sorted = PdListLines();
            selected = PdListSelection();
            // A custom leader on 20, then back from 10 to 20: the seventh radio and its character.
            ClickModal(CDlgDefTabs::IDC_CUSTOM_LEADER_RADIO);
            PdType(CDlgDefTabs::IDC_CUSTOM_LEADER, "~");
            // Position 20 already has a stop, so Set changes that stop's leader and adds no second
            // line.
            PdType(CDlgDefTabs::IDC_POSITION, "20");
            ClickModal(CDlgDefTabs::IDC_SET);
            auto* list = qobject_cast<QListWidget*>(ModalControl(CDlgDefTabs::IDC_LIST));
            // Leaving the row and coming back makes the dialog fill its fields from the stored
            // stop. Without this, the radio and the "~" could simply be what was clicked and typed
            // a moment ago.
            list->setCurrentRow(0);
            list->setCurrentRow(1);
            customShown = qobject_cast<QAbstractButton*>(ModalControl(CDlgDefTabs::IDC_CUSTOM_LEADER_RADIO))
                              ->isChecked();
            customText = qobject_cast<QLineEdit*>(ModalControl(CDlgDefTabs::IDC_CUSTOM_LEADER))->text();
            ClickModal(CDlgDefTabs::IDC_FIRST_LEADER); // the automatic stops below go without a leader
            // The same entries give different stops in the two modes. As a total, 40 mm is shared
            // by the four gaps between five stops, so they stand 10 mm apart, from 10 to 50. As
            // the distance between stops, 40 mm is added each time, which gives 10, 50, 90, 130
            // and 170.
            for (int mode : {CDlgTabAutomatic::IDC_TOTAL, CDlgTabAutomatic::IDC_BETWEEN}) {
                // The mode is captured by value, since the step runs later, from inside the nested
                // dialog's event loop.
                PdWhenControl(CDlgTabAutomatic::IDC_COUNT, [mode] {
                    PdType(CDlgTabAutomatic::IDC_COUNT, "5");
                    PdType(CDlgTabAutomatic::IDC_FIRST, "10");
                    ClickModal(mode);
                    PdType(CDlgTabAutomatic::IDC_DISTANCE, "40");
                    ClickModal(IDOK);
                });
                // Returns once the automatic dialog has closed, so the list read on the next line
                // already holds the new stops. They replace the earlier ones: five lines come out
                // both times.
                ClickModal(CDlgDefTabs::IDC_AUTOMATIC);
                (mode == CDlgTabAutomatic::IDC_TOTAL ? automaticTotal : automaticBetween) = PdListLines();
            }
            // Back to three stops for the paragraph, then a zero default: refused, the dialog stays.
            ClickModal(CDlgDefTabs::IDC_DELETE);
            // The second deletion brings five stops down to three, and the final check expects the
            // stop at 10 mm to be still among them.
            ClickModal(CDlgDefTabs::IDC_DELETE);
            PdType(CDlgDefTabs::IDC_DEFAULT, "0");
            ClickModal(IDOK);
            // Counted before the valid default is typed, so the box can be put down to the zero
            // alone. The following lines find the dialog still open and finish it with 5 mm, which
            // is 500000 units.
            boxesForZero = boxes.Count();
            PdType(CDlgDefTabs::IDC_DEFAULT, "5");
            ClickModal(IDOK);
        });
        ClickModal(CDlgParAttr::IDC_TABS);
        ClickModal(IDOK);
    });
    Command(s, ID_TEXT_PARAGRAPHS);
    EXPECT_EQ(afterTwice, QStringList{"12,50"});
    EXPECT_FALSE(deleteAfterLast);
    EXPECT_EQ(sorted, (QStringList{"10,00", "20,00", "30,00"}));
    EXPECT_EQ(selected, 1) << "the last added line is selected";
    EXPECT_TRUE(customShown);
    EXPECT_EQ(customText, "~");
    EXPECT_EQ(automaticTotal, (QStringList{"10,00", "20,00", "30,00", "40,00", "50,00"}));
    EXPECT_EQ(automaticBetween, (QStringList{"10,00", "50,00", "90,00", "130,00", "170,00"}));
    EXPECT_EQ(boxesForZero, 1);
    const CParAttr& attr = PdFirstAttr(frame);
    ASSERT_EQ(attr.m_tabCount, 3u);
    EXPECT_EQ(attr.m_tabs[0].m_position, 1000000);
    EXPECT_EQ(attr.m_defaultTab, 500000);
    // Changes made in the nested dialogs reach the document as part of the paragraph dialog's one
    // task.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
}

TEST(TextParagraphDialogs, ATabKindKeepsItsLeaderAsASignedByte)
{
    // The leader sits in the upper 16 bits and the alignment in the lower ones: '~' is 0x7E, so
    // with alignment 3 the kind is 0x7E0003. The byte 0xB7 is negative as a signed char, its sign
    // fills the upper half as 0xFFB7, and the kind becomes 0xFFB70001. Reading it back must return
    // the same negative char.
    const struct {
        int alignment;
        char leader;
        int kind;
    } cases[] = {{0, 0, 0}, {3, '~', 0x7E0003}, {1, char(0xB7), int(0xFFB70001)}};
    for (const auto& c : cases) {
        EXPECT_EQ(MakeTabKind(c.alignment, c.leader), c.kind);
        EXPECT_EQ(TabLeader(c.kind), c.leader);
        EXPECT_EQ(TabAlignment(c.kind), c.alignment);
    }
}

// Each count gets a new dialog and a new box script, so the expected single box belongs to that
// count.
TEST(TextParagraphDialogs, TheAutomaticDialogRefusesOneOrAHundredAndOneStops)
{
    PdScene s;
    for (const char* count : {"1", "101"}) {
        CMessageBoxScript boxes({IDOK});
        bool stillOpen = false;
        WhenModal([&] {
            PdType(CDlgTabAutomatic::IDC_COUNT, count);
            ClickModal(IDOK);
            // Looks for the control after OK: if the dialog had accepted the count, the control
            // would be gone and DoModal would not return IDCANCEL.
            stillOpen = ModalControl(CDlgTabAutomatic::IDC_COUNT) != nullptr;
            ClickModal(IDCANCEL);
        });
        CDlgTabAutomatic dialog(50.0, &s.view);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(stillOpen) << count;
        EXPECT_EQ(boxes.Count(), 1) << count;
    }
}

TEST(TextParagraphDialogs, TheWrapDistanceFollowsTheUnitAndRefusesOutOfRange)
{
    PdScene s;
    // The same text in two units: 2,5 in unit 0 is 250000, while unit 1 is ten times as long and
    // gives 2500000.
    const struct {
        int unit;
        const char* typed;
        int distance;
    } cases[] = {{0, "2,5", 250000}, {1, "2,5", 2500000}};
    for (const auto& c : cases) {
        // Set before the dialog is built, so that the unit label and the conversion of the typed
        // text go by the same unit.
        s.app.m_unitTable.m_nCurrentUnit = c.unit;
        CDlgHabit dialog(&s.view);
        TextWrap wrap{};
        dialog.SetValues(wrap, TRUE);
        QString unitShown;
        WhenModal([&] {
            unitShown = qobject_cast<QLabel*>(ModalControl(CDlgHabit::IDC_UNIT))->text();
            PdType(CDlgHabit::IDC_DISTANCE, c.typed);
            ClickModal(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetValues().distance, c.distance);
        // Compared with the unit table's own name and not with a fixed text, so the label has to
        // follow the table.
        EXPECT_EQ(unitShown, s.app.m_unitTable.GetCurrentUnitName().GetString());
    }
    CMessageBoxScript boxes({IDOK});
    // The loop leaves unit 1 current, so 600 is read in that unit here, not in millimetres.
    CDlgHabit dialog(&s.view);
    bool stillOpen = false;
    WhenModal([&] {
        PdType(CDlgHabit::IDC_DISTANCE, "600");
        ClickModal(IDOK);
        stillOpen = ModalControl(CDlgHabit::IDC_DISTANCE) != nullptr;
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stillOpen) << "600 is refused, not clamped";
    EXPECT_EQ(boxes.Count(), 1);
}

// Goes through each preset twice, first cancelled and then accepted. The label plays the bullet
// being edited, while a second label built from the defaults stands for the one the toolbar would
// make next.
TEST(TextParagraphDialogs, BulletPresetsGoBackToAutoAndOkMakesTheNextToolbarBullet)
{
    PdScene s;
    CBulletIndent label;
    label.SetDefaults();
    // A fixed size to start from; the size box uses the size as its index, with 0 for Auto, so a
    // preset visibly moves it from 14 to 0.
    label.m_size = 14;
    int sizeShown = -1;
    const struct {
        int preset;
        const char* face;
        BYTE ch;
        COLORREF color;
    } presets[] = {{547, "Symbol", 0xB7, 0x0000FF}, {548, "Wingdings", 0x6E, 0}};
    for (const auto& p : presets) {
        for (const int answer : {IDCANCEL, IDOK}) {
            // Read anew in each pass, since an accepted pass changes the stored defaults. With no
            // settings stored yet, the built-in ones stand in, here and in the comparison below.
            const BulletDefaults before = AppState().GetSettings().value_or(ModelSettings{}).bullets;
            CDlgPucesAttr dialog(&s.view);
            dialog.SetFromLabel(label);
            int sizeAfterPreset = -1;
            WhenModal([&] {
                sizeShown = qobject_cast<QComboBox*>(ModalControl(CDlgPucesAttr::IDC_SIZE))->currentIndex();
                ClickModal(p.preset);
                sizeAfterPreset = qobject_cast<QComboBox*>(ModalControl(CDlgPucesAttr::IDC_SIZE))->currentIndex();
                PdType(CDlgPucesAttr::IDC_INDENT, "3");
                ClickModal(answer);
            });
            if (dialog.DoModal() == IDOK) {
                // The dialog does not touch the label by itself: the caller copies the values over
                // after IDOK and then stores them as defaults. A cancelled pass skips both calls,
                // so the label keeps its size of 14.
                dialog.ApplyToLabel(label);
                label.StoreAsDefaults();
            }
            EXPECT_EQ(sizeAfterPreset, 0) << "a preset goes back to Auto";
            CBulletIndent next;
            next.SetDefaults();
            if (answer == IDCANCEL) {
                EXPECT_EQ(AppState().GetSettings().value_or(ModelSettings{}).bullets.indent, before.indent);
                continue;
            }
            EXPECT_EQ(label.m_size, 0);
            EXPECT_STREQ(next.GetCharAttr()->m_logFont.lfFaceName, p.face);
            EXPECT_EQ(next.m_glyph.m_ch, p.ch);
            // The mask drops the top byte of the colour, leaving the blue, green and red bytes;
            // red is the lowest, so 0x0000FF is red.
            EXPECT_EQ(next.GetColor() & 0xFFFFFF, p.color);
            EXPECT_EQ(next.m_labelIndent, 300000);
        }
        // The accepted pass has set the size to 0, so it is put back to give the next preset
        // something to reset.
        label.m_size = 14;
    }
    EXPECT_EQ(sizeShown, 14);
}

TEST(TextParagraphDialogs, NumberPresetsAndAutoAndAStartBeyondTheArrows)
{
    PdScene s;
    CNumberIndent label;
    label.SetDefaults();
    // Starts with the label not following the text's font, which is why the Define button is
    // enabled when the dialog opens.
    label.m_followTextFont = 0;
    CDlgListeNumAttr dialog(&s.view);
    dialog.SetFromLabel(label);
    bool defineAtOpen = false, defineAfterPreset = true, defineAutoOff = false;
    WhenModal([&] {
        defineAtOpen = PdEnabled(CDlgListeNumAttr::IDC_DEFINE);
        ClickModal(CDlgListeNumAttr::IDC_FIRST_PRESET + 2); // 499
        defineAfterPreset = PdEnabled(CDlgListeNumAttr::IDC_DEFINE);
        // Auto is a toggle. The preset has switched it on and disabled Define, this click switches
        // it off and enables Define again, and the second click turns it back on, which the check
        // of bit 0 below relies on.
        ClickModal(CDlgListeNumAttr::IDC_AUTO);
        defineAutoOff = PdEnabled(CDlgListeNumAttr::IDC_DEFINE);
        ClickModal(CDlgListeNumAttr::IDC_AUTO);
        // Typed directly, because the title puts this start beyond the reach of the arrows; it
        // must be kept as 5000 and not cut back.
        PdType(CDlgListeNumAttr::IDC_START, "5000");
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    dialog.ApplyToLabel(label);
    EXPECT_TRUE(defineAtOpen);
    EXPECT_FALSE(defineAfterPreset);
    EXPECT_TRUE(defineAutoOff);
    EXPECT_EQ(label.m_style, CNumberIndent::kCapitalRoman);
    EXPECT_EQ(label.m_suffix, 1);
    EXPECT_EQ(label.m_prefix, 0);
    EXPECT_EQ(label.m_followTextFont & 1, 1);
    EXPECT_EQ(label.m_number, 5000);
    EXPECT_EQ(label.m_labelIndent, s.app.m_defaults.m_indentBoulette);
}

namespace {

// A ruler 100 mm wide at 3.78 pixels a millimetre, in millimetres, with stops at 20 mm (decimal, leader ".")
// and 40 mm (left).
void PdRuler(CMiniRuler& ruler, int leftCut = 0)
{
    // The first factor is pixels per 1000 units: 3.78 pixels a millimetre over 100000 units is
    // 0.0378. The second turns thousands of units into millimetres, so 100 of them make 1 mm.
    ruler.SetScale(0.0378, 0.01);
    // The vector has room for four stops but two are filled; the count passed to SetValues says
    // how many are real.
    Vector<CTab> tabs(4);
    tabs[0] = {2000000, MakeTabKind(3, '.')};
    tabs[1] = {4000000, 0};
    ruler.SetValues(CRect(0, 0, 378, 24), leftCut, tabs, 2, 500000, 500000, 1000000, 0, 10000000);
}

// Goes by tabCount and not by the size of the vector, since the vector may hold spare entries.
std::vector<std::pair<int, int>> PdStops(const CMiniRuler& ruler)
{
    std::vector<std::pair<int, int>> stops;
    for (unsigned i = 0; i < ruler.tabCount; ++i)
        stops.emplace_back(ruler.tabs[i].m_position, ruler.tabs[i].m_kind);
    return stops;
}

} // namespace

TEST(TextTabRuler, TheStepIsTwoMillimetresAtThreePixelsAndAHalf)
{
    CMiniRuler ruler;
    PdRuler(ruler);
    // The step is 200 thousand-unit lengths, and 200 * 0.01 is 2 mm. On screen that is 200 *
    // 0.0378 = 7.56, rounded to 8 pixels, and the stop at 20 mm falls at 75.6, rounded to 76.
    EXPECT_DOUBLE_EQ(ruler.TickStep() * 0.01, 2.0);
    EXPECT_EQ(ruler.TickPixels(), 8);
    EXPECT_EQ(ruler.XOf(2000000), 76);
    EXPECT_EQ(ruler.rightX, 378) << "no right indent: the ruler's end";
}

// Each block starts from a fresh ruler, because the gestures change its stops and the indices
// checked depend on them.
TEST(TextTabRuler, StopsAreRemovedMovedAddedAndTurnedWithTheMouse)
{
    const int x20 = 76, x40 = 151;
    {
        CMiniRuler ruler;
        PdRuler(ruler);
        ruler.OnLButtonDown(MK_LBUTTON, CPoint(x40, 15));
        // Released one pixel away with no move event in between, so this counts as a click and not
        // as a drag.
        ruler.OnLButtonUp(0, CPoint(x40 + 1, 15));
        EXPECT_EQ(PdStops(ruler), (std::vector<std::pair<int, int>>{{2000000, MakeTabKind(3, '.')}}))
            << "a click on a stop removes it";
    }
    {
        CMiniRuler ruler;
        PdRuler(ruler);
        ruler.OnLButtonDown(MK_LBUTTON, CPoint(x20, 15));
        ruler.OnMouseMove(MK_LBUTTON, CPoint(x20 + 10, 15));
        ruler.OnLButtonUp(0, CPoint(x20 + 10, 15));
        ASSERT_EQ(ruler.tabCount, 2u);
        // The new position comes from the pixel under the mouse: 86 / 0.0378 * 1000 is about
        // 2275000 units, or 22.75 mm.
        EXPECT_EQ(ruler.tabs[0].m_position, ruler.LengthOf(x20 + 10));
        EXPECT_EQ(ruler.tabs[0].m_kind, MakeTabKind(3, '.')) << "a moved stop keeps alignment and leader";
    }
    {
        CMiniRuler ruler;
        PdRuler(ruler);
        ruler.OnLButtonDown(MK_LBUTTON, CPoint(x20, 15));
        // At y = 40 the mouse is below the ruler, which is 24 pixels high; leaving it sideways is
        // not what is tried here.
        ruler.OnMouseMove(MK_LBUTTON, CPoint(x20, 40));
        ruler.OnLButtonUp(0, CPoint(x20, 40));
        EXPECT_EQ(ruler.tabCount, 1u) << "dragged off the ruler, the stop is gone";
    }
    {
        CMiniRuler ruler;
        PdRuler(ruler);
        ruler.OnLButtonDown(MK_LBUTTON | MK_SHIFT, CPoint(110, 18));
        ruler.OnLButtonUp(MK_SHIFT, CPoint(110, 18));
        ASSERT_EQ(ruler.tabCount, 3u);
        // Pixel 110 lies between the stops at 76 and 151, so the new one must be inserted at index
        // 1 to keep the order.
        EXPECT_EQ(ruler.tabs[1].m_position, ruler.LengthOf(110));
        EXPECT_EQ(ruler.tabs[1].m_kind, 1) << "Shift: a right stop, with no leader";
        // Two pixels off the stop still hits it. The alignment wraps from 3 to 0 while the leader
        // in the upper bits stays.
        ruler.OnRButtonUp(MK_RBUTTON, CPoint(x20 + 2, 18));
        EXPECT_EQ(ruler.tabs[0].m_kind, MakeTabKind(0, '.')) << "decimal turns into left";
    }
}

TEST(TextTabRuler, TheMarkersGiveBackOnlyTheIndentsMoved)
{
    CMiniRuler ruler;
    PdRuler(ruler);
    // Placed directly, without a drag, so that the left marker has something to run into at 200.
    ruler.rightX = 200;
    const int left = ruler.leftX;
    ruler.OnLButtonDown(MK_LBUTTON, CPoint(left, 10));
    // 150 and 199 are ordinary moves. 205 is the first position past the marker at 200 and is
    // still taken, after which 230 is ignored.
    for (int x : {150, 199, 205, 230})
        ruler.OnMouseMove(MK_LBUTTON, CPoint(x, 10));
    ruler.OnLButtonUp(0, CPoint(230, 10));
    EXPECT_EQ(ruler.leftX, 205) << "the left marker stops once past the right one";
    EXPECT_EQ(ruler.tabCount, 2u) << "a marker drag adds no stop";

    CMiniRuler right;
    PdRuler(right);
    // One pixel inside, because the marker stands at 378, the very edge of a ruler that is 378
    // pixels wide.
    right.OnLButtonDown(MK_LBUTTON, CPoint(right.rightX - 1, 10));
    right.OnMouseMove(MK_LBUTTON, CPoint(300, 10));
    right.OnLButtonUp(0, CPoint(300, 10));
    // GetValues writes an indent only if its marker was moved, so the -7 left in first and l
    // proves that those two were not reported.
    int first = -7, l = -7, r = -7, defaultTab = 0;
    unsigned count = 0;
    Vector<CTab> tabs;
    right.GetValues(count, tabs, defaultTab, first, l, r);
    EXPECT_EQ(first, -7);
    EXPECT_EQ(l, -7);
    // The right indent is measured from the far end: pixel 300 is about 7936500 units, which
    // leaves about 2063500, or 20.6 mm.
    EXPECT_EQ(r, 10000000 - right.LengthOf(300));

    int firstLines[2] = {};
    // The cut shifts where the marker is drawn, but the drag starts from the marker's own x, so
    // the resulting indent must not depend on it.
    for (const int cut : {0, 50}) {
        CMiniRuler shifted;
        PdRuler(shifted, cut);
        const int x = shifted.firstLineX;
        // The height picks the marker: the first-line one is taken near the top, at y = 2, the
        // left and right ones at y = 10.
        shifted.OnLButtonDown(MK_LBUTTON, CPoint(x, 2));
        shifted.OnMouseMove(MK_LBUTTON, CPoint(x + 10, 2));
        shifted.OnLButtonUp(0, CPoint(x + 10, 2));
        int f = 0, dummyLeft = 0, dummyRight = 0;
        shifted.GetValues(count, tabs, defaultTab, f, dummyLeft, dummyRight);
        // Ten pixels are about 264550 units, so about 764550 is expected. The tolerance of 1000 /
        // 0.0378 is the length of one pixel.
        EXPECT_NEAR(f, 500000 + 10 * 1000 / 0.0378, 1000 / 0.0378) << "ten pixels, leftCut " << cut;
        firstLines[cut ? 1 : 0] = f;
    }
    EXPECT_EQ(firstLines[0], firstLines[1]);
}

TEST(TextTabRuler, TheTabCommandOpensTheRulerOverTheFrameAndAppliesOneChange)
{
    PdScene s;
    CTextRect* frame = PdEditedFrame(s);
    const double zoom = s.view.m_zoom;
    bool rulerShown = false;
    int clickX = 0;
    WhenModal([&] {
        QWidget* ruler = ModalControl(CDlgDefTabsInteract::IDC_RULER);
        rulerShown = ruler && ruler->isVisible() && ruler->height() == CMiniRuler::kHeight;
        if (ruler) {
            // The zoom, like the ruler's scale, is in pixels per 1000 units; adding 0.5 rounds to
            // the nearest pixel. That rounding is why the position is checked below to within one
            // pixel, 1000 / zoom units.
            clickX = int(4000000 * zoom / 1000 + 0.5); // 40 mm from the frame's left edge
            QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(clickX, 18));
            QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(clickX, 18));
        }
        ClickModal(IDOK);
    });
    Command(s, ID_TEXT_TABS);
    EXPECT_TRUE(rulerShown);
    const CParAttr& attr = PdFirstAttr(frame);
    ASSERT_EQ(attr.m_tabCount, 1u);
    EXPECT_NEAR(attr.m_tabs[0].m_position, 4000000, 1000 / zoom);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
}

namespace {

// Graphic text of a given kind (4: only the character spacing is offered).
class PdGraphicText : public CTTBlock {
public:
    // The rectangle is set by hand, because the override of RecalcBounds below does nothing and so
    // leaves it as it is.
    explicit PdGraphicText(int kind) : m_kind(kind) { m_rect = CRect(0, 0, 3000000, 1000000); }
    void RecalcBounds(int, int, int) override {}
    int GetTextKind() override { return m_kind; }
    int m_kind;
};

} // namespace

// Opens the dialog on each kind and always cancels, so that the final count shows whether a
// preview has been left behind.
TEST(TextSpacingDialogs, EachChangeReplacesThePreviewAndKindFourOffersOnlyTheCharacterSpacing)
{
    for (const int kind : {1, 4}) {
        PdScene s;
        auto* text = view_test::Put(s, new PdGraphicText(kind), 1000000, 1000000);
        s.Page()->SelectObject(text, FALSE);
        int whileTyping = -1, afterDefault = -1;
        bool lineEnabled = false, characterEnabled = false;
        WhenModal([&] {
            characterEnabled = PdEnabled(CDlgTextProperties::IDC_CHARACTER);
            lineEnabled = PdEnabled(CDlgTextProperties::IDC_LINE);
            PdType(CDlgTextProperties::IDC_CHARACTER, "120");
            // A second value on top of the first: with both kept as tasks the count would be 2.
            PdType(CDlgTextProperties::IDC_CHARACTER, "1200");
            whileTyping = s.Tasks().GetCount();
            ClickModal(CDlgTextProperties::IDC_DEFAULT);
            afterDefault = s.Tasks().GetCount();
            ClickModal(IDCANCEL);
        });
        Command(s, ID_TEXT_CHARACTERISTICS);
        EXPECT_TRUE(characterEnabled);
        EXPECT_EQ(lineEnabled, kind != 4);
        EXPECT_EQ(whileTyping, 1) << "kind " << kind;
        EXPECT_EQ(afterDefault, 1) << "\"Défaut\" applies once, in place of the preview";
        EXPECT_EQ(s.Tasks().GetCount(), 0) << "Annuler leaves none";
    }
}

TEST(TextSpacingDialogs, TheSampleFollowsStyleSizeAndUnderlineBeforeOk)
{
    PdScene s;
    CDlgCharSettings dialog(&s.view);
    LOGFONT lf{};
    lf.lfHeight = -16;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Arial");
    dialog.SetFont(lf, 0);
    LOGFONT shown{};
    WhenModal([&] {
        // The index of the style box is a combination of bits, so bold and italic together select
        // the entry that has both.
        if (auto* style = qobject_cast<QComboBox*>(ModalControl(CDlgCharSettings::IDC_STYLE)))
            style->setCurrentIndex(CDlgCharSettings::kStyleBold | CDlgCharSettings::kStyleItalic);
        ClickModal(CDlgCharSettings::IDC_UNDERLINE);
        if (auto* size = qobject_cast<QLineEdit*>(ModalControl(CDlgCharSettings::IDC_SIZE)))
            size->setText("24");
        // Copied while the dialog is open and before the unusable size is typed, so it shows what
        // the sample looked like after the good changes.
        shown = dialog.GetSample().GetSampleFont();
        if (auto* size = qobject_cast<QLineEdit*>(ModalControl(CDlgCharSettings::IDC_SIZE)))
            size->setText("x"); // not a size: the sample keeps the last good one
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown.lfWeight, 700);
    EXPECT_EQ(shown.lfItalic, 1);
    EXPECT_EQ(shown.lfUnderline, 1);
    // Converted back with the screen's own resolution, so the check holds at any setting; at 96
    // pixels an inch, 24 points is a height of 32 pixels.
    EXPECT_EQ(LogHeightToPoints(shown.lfHeight, ScreenLogPixelsY()), 24);
    EXPECT_EQ(dialog.GetFont().lfWeight, 400) << "Annuler keeps the font given";
    // The sample still has the height for 24 points, although "x" was the last text typed.
    EXPECT_EQ(dialog.GetSample().GetSampleFont().lfHeight, shown.lfHeight);
}

TEST(TextSpacingDialogs, SuperscriptAfterSubscriptLeavesOnlyBitThree)
{
    PdScene s;
    CDlgCharSettings dialog(&s.view);
    LOGFONT lf{};
    lf.lfHeight = -16;
    std::strcpy(lf.lfFaceName, "Arial");
    dialog.SetFont(lf, 0);
    bool subscriptLeft = true;
    WhenModal([&] {
        ClickModal(CDlgCharSettings::IDC_SUBSCRIPT);
        ClickModal(CDlgCharSettings::IDC_SUPERSCRIPT);
        subscriptLeft = qobject_cast<QAbstractButton*>(ModalControl(CDlgCharSettings::IDC_SUBSCRIPT))->isChecked();
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(subscriptLeft);
    // The mask 0xC covers the two position bits, 4 and 8. Had the subscript stayed on, the result
    // would be 12 and not 8.
    EXPECT_EQ(dialog.GetFlags() & 0xC, 8);
}

// "Barré" and "Rouge" pressed through "&Appliquer" change the selected word while the dialog stays open; the
// view then shows a red word crossed by one red line at mid-height. Annuler keeps what was applied.
TEST(TextSpacingDialogs, AppliedStrikeOutAndColourShowAsACrossedRedWord)
{
    PdScene s;
    CTextRect* frame = PdEditedFrame(s, "Bonjour tout\r");
    CNewBlock& story = *frame->GetBlock();
    story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(7)); // "Bonjour"
    bool applyShown = false, helpShown = true;
    int tasksAfterApply = -1;
    WhenModal([&] {
        applyShown = ModalControl(CDlgCharSettings::IDC_APPLY)->isVisible();
        helpShown = ModalControl(CDlgCharSettings::IDC_HELP)->isVisible();
        // A large size gives the pixel search below a word wide and high enough to measure.
        PdType(CDlgCharSettings::IDC_SIZE, "36");
        ClickModal(CDlgCharSettings::IDC_STRIKEOUT);
        if (auto* colors = qobject_cast<QComboBox*>(ModalControl(CDlgCharSettings::IDC_COLOR)))
            colors->setCurrentIndex(colors->findText("Rouge"));
        ClickModal(CDlgCharSettings::IDC_APPLY);
        // Taken between the two Apply clicks; together with the count after the dialog has closed,
        // it shows that the second click added nothing.
        tasksAfterApply = s.Tasks().GetCount();
        ClickModal(CDlgCharSettings::IDC_APPLY); // nothing new: no second step
        ClickModal(IDCANCEL);
    });
    Command(s, ID_TEXT_CHARACTERS);
    EXPECT_TRUE(applyShown);
    EXPECT_FALSE(helpShown) << "the character command asks for no help button";
    EXPECT_EQ(tasksAfterApply, 1);
    EXPECT_EQ(s.Tasks().GetCount(), 1) << "Annuler after Appliquer keeps the applied change, once";

    const CCharAttr& first = story.GetCharAttrAt(story.MakeTextPos(1));
    EXPECT_EQ(first.m_logFont.lfStrikeOut, 1);
    EXPECT_EQ(first.m_color & 0xFFFFFF, RGB(255, 0, 0));
    // Position 10 is inside "tout", which starts at 8, after the space.
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(10)).m_logFont.lfStrikeOut, 0) << "the unselected word";

    // Clears the selection and leaves edit state before painting, so that neither a highlight nor
    // a caret gets into the picture being searched.
    story.ClearSelection();
    frame->SetEditState(0);
    const QImage shot = s.Repainted();
    // Optional: when the variable is set, the picture is also saved there, so it can be looked at
    // when the search fails.
    if (const char* path = std::getenv("PAVO_CHAR_SETTINGS_SHOT"))
        shot.save(QString::fromLocal8Bit(path));
    QRect red;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The limits are loose so that pixels blended at the edges of the letters still count
            // as red; the union grows into the word's bounding box.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                red |= QRect(x, y, 1, 1);
        }
    ASSERT_GT(red.width(), 40) << "the word is drawn in red";
    // The strike line: a row in the middle half of the word that is red across nearly all of it (letters alone
    // leave gaps between them).
    int crossed = -1;
    // Skips a quarter of the height at top and bottom: for a box 40 rows high the search runs from
    // 10 below the top to 10 above the bottom. It stops at the first row that qualifies.
    for (int y = red.top() + red.height() / 4; y <= red.bottom() - red.height() / 4 && crossed < 0; ++y) {
        int run = 0;
        for (int x = red.left(); x <= red.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            run += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
        // Nine tenths and not all, since the line may be blended at its ends; for a word 100
        // pixels wide, 90 red pixels are enough.
        if (run >= red.width() * 9 / 10)
            crossed = y;
    }
    EXPECT_GE(crossed, 0) << "no red line across the word between " << red.top() << " and " << red.bottom();
}

// "Définir..." in the bullets dialog: the picker lists the symbol fonts, "&Insérer" hands the character to the
// bullets dialog and closes the picker, and the bullets dialog's box draws the new bullet.
TEST(TextParagraphDialogs, DefinePicksASymbolFontsCharacterAndThePickerCloses)
{
    PdScene s;
    CBulletIndent label;
    label.SetDefaults();
    CDlgPucesAttr dialog(&s.view);
    dialog.SetFromLabel(label);
    bool pickerClosed = false;
    QString firstFace;
    QImage before, after;
    WhenModal([&] {
        // The pointer is kept across the picker, which works because the bullets dialog stays open
        // underneath and owns the box until its own OK.
        QWidget* box = ModalControl(CDlgPucesAttr::IDC_SYMBOL);
        before = box->grab().toImage();
        // Armed before IDC_DEFINE is clicked, since that click does not return until the picker
        // has closed.
        PdWhenControl(CDlgTextSymbols::IDC_GRID, [&] {
            auto* fonts = qobject_cast<QComboBox*>(ModalControl(CDlgTextSymbols::IDC_FONTS));
            firstFace = fonts ? fonts->itemText(0) : QString();
            QTest::keyClick(ModalControl(CDlgTextSymbols::IDC_GRID), Qt::Key_Right); // 33, past the blank
            ClickModal(CDlgTextSymbols::IDC_INSERT);
            QWidget* grid = ModalControl(CDlgTextSymbols::IDC_GRID);
            // With the picker closed, the topmost dialog has no grid, or a hidden one. If it is
            // still open it is cancelled just below, so the test fails and does not hang.
            pickerClosed = !grid || !grid->isVisible();
            if (!pickerClosed)
                ClickModal(IDCANCEL);
        });
        ClickModal(CDlgPucesAttr::IDC_DEFINE);
        // Lets the events still waiting after the picker closes be handled before the box is
        // captured again.
        QApplication::processEvents();
        after = box->grab().toImage();
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(pickerClosed);
    ASSERT_FALSE(firstFace.isEmpty()) << "a symbol font is installed";
    // No font was chosen in the picker, so the dialog must have taken the first face in its list.
    EXPECT_EQ(dialog.m_face.ToQString(), firstFace);
    EXPECT_EQ(dialog.m_charSet, SYMBOL_CHARSET);
    EXPECT_EQ(dialog.m_ch, 33);
    EXPECT_NE(before, after) << "the bullet's box draws the new symbol";
    dialog.ApplyToLabel(label);
    EXPECT_EQ(label.m_glyph.m_ch, 33);
    EXPECT_EQ(QString(label.GetCharAttr()->m_logFont.lfFaceName), firstFace);
}

// The face list: each installed TrueType or OpenType face once, whatever the scripts it writes, and the text's face
// chosen.
TEST(TextSpacingDialogs, TheFaceListHoldsEachFaceOnce)
{
    PdScene s;
    CDlgCharSettings dialog(&s.view);
    LOGFONT lf{};
    lf.lfHeight = -16;
    // The test needs this face to be installed, as it is looked up by name both as the current
    // choice and in the list.
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    dialog.SetFont(lf, 0);
    QStringList faces;
    QString chosen;
    WhenModal([&] {
        if (auto* box = qobject_cast<QComboBox*>(ModalControl(CDlgCharSettings::IDC_FACE))) {
            for (int i = 0; i < box->count(); ++i)
                faces << box->itemText(i);
            chosen = box->currentText();
        }
        ClickModal(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(chosen, QString("DejaVu Sans"));
    EXPECT_EQ(faces.count("DejaVu Sans"), 1) << "DejaVu Sans writes several scripts, listed once";
    // removeDuplicates returns how many entries it took out, so 0 means no face was repeated. It
    // alters the list, which is why the single face is counted first.
    EXPECT_EQ(faces.removeDuplicates(), 0);
    EXPECT_GT(faces.size(), 5);
}

// "Exposant" chosen in the character dialog reaches the selected characters, not only the dialog's flags.
TEST(TextSpacingDialogs, SuperscriptFromTheDialogRaisesTheSelectedText)
{
    PdScene s;
    CTextRect* frame = PdEditedFrame(s, "Bonjour tout\r");
    CNewBlock& story = *frame->GetBlock();
    story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(7));
    WhenModal([&] {
        PdType(CDlgCharSettings::IDC_SIZE, "12"); // the test frame's text has no size of its own
        ClickModal(CDlgCharSettings::IDC_SUPERSCRIPT);
        ClickModal(IDOK);
        // If OK was refused the dialog is still on screen; cancelling it lets the command return,
        // and the expectations below then report the failure.
        if (ModalControl(CDlgCharSettings::IDC_SIZE))
            ClickModal(IDCANCEL);
    });
    Command(s, ID_TEXT_CHARACTERS);
    // Read from the story itself, at a character inside the selection and then at one outside it;
    // 8 is the superscript bit.
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(1)).m_flags & CCharAttr::kPositionBits, 8);
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(10)).m_flags & CCharAttr::kPositionBits, 0);
    // One undo must clear the position bits, although the dialog also changed the size.
    s.Tasks().Undo();
    EXPECT_EQ(story.GetCharAttrAt(story.MakeTextPos(1)).m_flags & CCharAttr::kPositionBits, 0);
}
