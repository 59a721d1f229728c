// The star characteristics dialog and the speech-bubble style commands,
// driven as a user would from the selection's context menu.
#include "drawing/CEtoile.h"
#include "platform/win/AfxMessageBox.h"
#include "view/dialogs/CDlgEtoiles.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ModalChecks.h"
#include "tests/view/ViewCommands.h"
#include "text/CPhylactere.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::AddRect;
using view_test::Checked;
using view_test::Command;
using view_test::Update;
using view_test::ViewScene;

namespace {


// Puts a new object on the page at a fixed place and adds it to the selection, by direct calls
// that leave the undo stack empty. Tests can therefore count tasks from zero.
template <class T>
T* AddSelected(ViewScene& s, T* p)
{
    const POINT at{1000000, 1000000};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(at.x, at.y, p, FALSE);
    p->SetParent(s.Page());
    s.Page()->AddToSelection(p, 0);
    return p;
}

// Makes a star of 5 points in a square of 2000000 units. A starFlag of 1 opens the dialog as a
// star, and 0 is what a polygon reports; a ratio of 0.0 is shown as the regular entry.
CEtoile* AddStar(ViewScene& s, int starFlag, double ratio)
{
    return AddSelected(s, new CEtoile(5, starFlag, CRect(0, 0, 2000000, 2000000), CSettings(), ratio));
}

// The starting values of -1 and 0 match no star used here, so a field that was never filled in
// shows up in a comparison.
struct StarValues {
    int flag = -1, n = 0;
    double ratio = -1;
};

StarValues Characteristics(CEtoile* star)
{
    StarValues v;
    star->GetCharacteristics(&v.flag, &v.n, &v.ratio);
    return v;
}

// Works only while the dialog is up, so it is called from inside WhenModal callbacks.
QComboBox* RatioList() { return qobject_cast<QComboBox*>(ModalControl(CDlgEtoiles::IDC_RATIO)); }

} // namespace

TEST(StarCharacteristics, TheDialogShowsTheStarAndOkIsOneUndoStep)
{
    ViewScene s;
    CEtoile* star = AddStar(s, 1, 0.0);
    // The star was built with ratio 0.0, so what it reports now is kept as the reference for the
    // undo check below.
    const StarValues regular = Characteristics(star);
    EXPECT_TRUE(Update(s, ID_STAR_PROPERTIES).m_bEnabled);

    // Cancel changes nothing and pushes nothing.
    WhenModal([] {
        RatioList()->setCurrentIndex(5);
        // In Qt, setCurrentIndex doesn't emit activated, which stands for a choice made by the
        // user, so the signal is sent by hand.
        emit RatioList()->activated(5);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_STAR_PROPERTIES);
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    bool star_checked = false;
    QString count, shown;
    // The callback is set up before the command because the command returns only after the dialog
    // closes. What it sees goes into locals and is checked afterwards, when the controls are gone.
    WhenModal([&] {
        star_checked = Checked(CDlgEtoiles::IDC_STAR) && !Checked(CDlgEtoiles::IDC_POLYGON);
        count = qobject_cast<QLineEdit*>(ModalControl(CDlgEtoiles::IDC_COUNT))->text();
        shown = RatioList()->currentText();
        RatioList()->setCurrentIndex(5);
        emit RatioList()->activated(5);
        ClickModal(IDOK);
    });
    Command(s, ID_STAR_PROPERTIES);
    EXPECT_TRUE(star_checked);
    EXPECT_EQ(count, QStringLiteral("5"));
    EXPECT_EQ(shown, QStringLiteral("Régulier"));
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    // Entry 5 of the list stands for ratio 0.5, as entry 4 stands for 0.4 in the next test.
    EXPECT_DOUBLE_EQ(Characteristics(star).ratio, 0.5);
    s.Tasks().Undo();
    EXPECT_DOUBLE_EQ(Characteristics(star).ratio, regular.ratio);
}

TEST(StarCharacteristics, RatiosOffTheListOpenAsRegular)
{
    const struct {
        double ratio;
        // The list entry expected when the dialog opens: 0.4 is entry 4, while 0.45 has no entry
        // and falls back to 0, the regular one.
        int index;
    } cases[] = {{0.4, 4}, {0.45, 0}, {0.9, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        ViewScene s;
        CEtoile* star = AddStar(s, 1, c.ratio);
        // Read back from the star instead of taken from the table, so the comparison after OK is
        // between two values reported the same way.
        const double opened = Characteristics(star).ratio;
        int index = -1;
        WhenModal([&] {
            index = RatioList()->currentIndex();
            ClickModal(IDOK);
        });
        Command(s, ID_STAR_PROPERTIES);
        EXPECT_EQ(index, c.index);
        // OK on an entry off the list makes the star regular.
        const StarValues after = Characteristics(star);
        if (c.index == 0)
            EXPECT_NE(after.ratio, opened);
        else
            EXPECT_NEAR(after.ratio, opened, 0.01);
    }
}

TEST(StarCharacteristics, PolygonRelabelsTheCountAndTurnsTheStarIntoAPolygon)
{
    ViewScene s;
    CEtoile* star = AddStar(s, 1, 0.5);
    QString label;
    bool ratioEnabled = true;
    WhenModal([&] {
        qobject_cast<QRadioButton*>(ModalControl(CDlgEtoiles::IDC_POLYGON))->click();
        // Read after the click on the polygon button, since it is the click that changes the label
        // and disables the ratio list.
        label = qobject_cast<QLabel*>(ModalControl(CDlgEtoiles::IDC_COUNT_LABEL))->text();
        ratioEnabled = RatioList()->isEnabled();
        qobject_cast<QLineEdit*>(ModalControl(CDlgEtoiles::IDC_COUNT))->setText("7");
        ClickModal(IDOK);
    });
    Command(s, ID_STAR_PROPERTIES);
    EXPECT_EQ(label, QStringLiteral("Nombre de côtés"));
    EXPECT_FALSE(ratioEnabled);
    const StarValues v = Characteristics(star);
    EXPECT_EQ(v.flag, 0);
    EXPECT_EQ(v.n, 7);
}

TEST(StarCharacteristics, ACountOutsideThreeToAHundredIsRefusedAndTheDialogStays)
{
    ViewScene s;
    CEtoile* star = AddStar(s, 1, 0.5);
    // Answers and counts the message boxes, so that a refusal doesn't wait for a user.
    CMessageBoxScript boxes;
    std::vector<bool> stillOpen;
    WhenModal([&] {
        // One value below the lower limit of 3 and one above the upper limit of 100. Both are
        // tried in the same dialog, as a refused OK leaves it open.
        for (const char* count : {"0", "500"}) {
            qobject_cast<QLineEdit*>(ModalControl(CDlgEtoiles::IDC_COUNT))->setText(count);
            ClickModal(IDOK);
            stillOpen.push_back(ModalControl(CDlgEtoiles::IDC_COUNT) != nullptr);
        }
        // OK never succeeded, so the dialog must be cancelled for the command to return.
        ClickModal(IDCANCEL);
    });
    Command(s, ID_STAR_PROPERTIES);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(stillOpen, (std::vector<bool>{true, true}));
    EXPECT_EQ(Characteristics(star).n, 5);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(StarCharacteristics, OnlyASingleStarEnablesTheCommand)
{
    ViewScene s;
    EXPECT_FALSE(Update(s, ID_STAR_PROPERTIES).m_bEnabled);
    s.Page()->AddToSelection(AddRect(s, 0, 0, 1000000, 1000000), 0);
    EXPECT_FALSE(Update(s, ID_STAR_PROPERTIES).m_bEnabled);
    // No callback is waiting here, so a dialog that did open would have nothing to close it.
    Command(s, ID_STAR_PROPERTIES); // no dialog, nothing pushed
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(BubbleStyle, TheBubblesStyleIsCheckedAndAStyleIsOneUndoStep)
{
    ViewScene s;
    for (UINT id = ID_BUBBLE_STYLE_FIRST; id <= ID_BUBBLE_STYLE_LAST; ++id)
        EXPECT_FALSE(Update(s, id).m_bEnabled) << id;
    auto* bubble = AddSelected(s, new CPhylactere(0, 0, 1.0, 0, 0, CRect(-1500000, -1000000, 1500000, 1000000), CPhylactere::kComics));
    // Set directly on the bubble, so it adds no task and the command below is the first one
    // counted.
    bubble->SetStyle(2);
    for (UINT id = ID_BUBBLE_STYLE_FIRST; id <= ID_BUBBLE_STYLE_LAST; ++id) {
        const CCmdUI ui = Update(s, id);
        EXPECT_TRUE(ui.m_bEnabled) << id;
        // A style's command is the first id plus the style's number, so style 2 checks the third
        // command and no other.
        EXPECT_EQ(ui.m_nCheck, id == ID_BUBBLE_STYLE_FIRST + 2 ? 1 : 0) << id;
    }
    Command(s, ID_BUBBLE_STYLE_LAST);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    // The last id stands for style 3, so the range holds four styles, 0 to 3.
    EXPECT_EQ(bubble->GetStyle(), 3);
    EXPECT_EQ(Update(s, ID_BUBBLE_STYLE_LAST).m_nCheck, 1);
    s.Tasks().Undo();
    EXPECT_EQ(bubble->GetStyle(), 2);

    // A bubble among other objects is no single bubble.
    s.Page()->AddToSelection(AddRect(s, 0, 0, 1000000, 1000000), 1);
    EXPECT_FALSE(Update(s, ID_BUBBLE_STYLE_FIRST).m_bEnabled);
}
