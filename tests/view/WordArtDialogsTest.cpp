// The word-art dialogs: the choice of style opened on text or on word art, style switches keeping the
// deformation, the kept face, the parameter dialog's hidden controls and its deformation code, the Apply / OK /
// Cancel steps on the task stack (a refused apply leaving earlier edits alone), the generated pictures and the
// style grid without a hole.
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/wordart/CTag.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/view/ViewCommands.h"
#include "undo/CCloneTask.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/CDlgTag.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <utility>
#include <vector>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;

namespace {

// Runs the step once the modal dialog on top has that caption.
void WhenDialogTitled(const QString& title, std::function<void()> step, int epoch = pavo_test::ModalStepEpoch())
{
    // Looks once, then queues itself again until the title fits. The title matters because the tag
    // dialog is itself modal and may still be on top when the timer fires. The step is copied into
    // the timer and outlives the caller's frame, but what it captures by reference must still be
    // alive when it runs.
    QTimer::singleShot(0, [title, step, epoch] {
        // The epoch is taken at the first call and handed on, so a wait left over from an earlier
        // epoch ends here instead of running its step in a later dialog.
        if (epoch != pavo_test::ModalStepEpoch())
            return;
        QWidget* top = QApplication::activeModalWidget();
        if (top && top->windowTitle() == title)
            step();
        else
            WhenDialogTitled(title, step, epoch);
    });
}

const QString kParamsTitle = QString::fromUtf8("Modifier les paramètres");

// isHidden tells whether the control itself was hidden, not whether its parents are on screen. A
// missing control counts as not shown.
bool ModalShown(int id)
{
    QWidget* w = ModalControl(id);
    return w && !w->isHidden();
}

// False also when the id is missing or is not a button's.
bool ModalChecked(int id)
{
    auto* b = qobject_cast<QAbstractButton*>(ModalControl(id));
    return b && b->isChecked();
}

STagStyle Defaults(int style)
{
    STagStyle r;
    CTag::GetStyleDefaults(style, r);
    return r;
}

CDraw* FrontObject(view_test::ViewScene& s)
{
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    return pos ? s.Page()->GetNextChild(&pos) : nullptr;
}

// The tests need a block whose deformation is set, whatever its form; nothing here saves it, so
// Serialize stays empty.
class WordArtDialogDeformation : public CTransfoSpes {
public:
    DWORD GetTypeCode() const override { return kTransfoSpesSphere; }
    CTransfoSpes* Clone() const override { return new WordArtDialogDeformation; }
    void Serialize(CArchive&, int) override {}
};

} // namespace

TEST(WordArtDialogs, OpeningOnTextGivesStyleZeroWithTheTextsWidth)
{
    for (bool deformed : {false, true}) {
        auto text = graphictext_test::MakeBlock("Largeur");
        if (deformed)
            text->m_pDeformation = new WordArtDialogDeformation;
        // Measured after the deformation is set, so that it is the same text the dialog measures.
        CRect r;
        text->GetRect(&r);
        CDlgTag dlg(nullptr);
        dlg.SetSource(text.get());
        bool firstChecked = false;
        WhenModal([&] {
            firstChecked = ModalChecked(CDlgTag::IDC_FIRST_STYLE);
            ClickModal(IDCANCEL);
        });
        dlg.DoModal();
        // The dialog's members keep their last values after Cancel, so they can be read once
        // DoModal is back.
        EXPECT_EQ(dlg.m_nStyle, 0);
        EXPECT_TRUE(firstChecked);
        EXPECT_EQ(dlg.m_record.radius, std::abs(r.right - r.left));
        EXPECT_EQ(dlg.m_record.shape, deformed ? CTag::kShapeApplied : CTag::kShapeNone) << deformed;
        EXPECT_EQ(dlg.m_record.paramA, Defaults(0).paramA);
        EXPECT_EQ(dlg.m_strCurrentFace, CString(text->m_lfTyping.lfFaceName));
    }
}

TEST(WordArtDialogs, StyleSwitchResetsTheRecordButKeepsShapeRadiusAndOnRequestTheFace)
{
    auto text = graphictext_test::MakeBlock("Douze");
    std::unique_ptr<CTag> tag(CTag::CreateFromStyle(12));
    STagStyle own = Defaults(12);
    // One more than the default, so that the word art's own value can be told from a reset one.
    own.paramA = own.paramA + 1;
    own.shape = 21;
    own.radius = 3000000;
    tag->SetParams(text.get(), own);
    CDlgTag dlg(nullptr);
    dlg.SetSource(tag.get());
    bool twelveChecked = false;
    int paramA = -1;
    STagStyle switched, kept;
    // The record is copied after each switch, as the next click overwrites it. The keep box is
    // ticked after the switch to style 4, yet the face kept for style 7 is the word art's own and
    // not style 4's.
    WhenModal([&] {
        twelveChecked = ModalChecked(CDlgTag::IDC_FIRST_STYLE + 12);
        paramA = dlg.m_record.paramA;
        ClickModal(CDlgTag::IDC_FIRST_STYLE + 4);
        switched = dlg.m_record;
        ClickModal(CDlgTag::IDC_KEEP_FONT);
        ClickModal(CDlgTag::IDC_FIRST_STYLE + 7);
        kept = dlg.m_record;
        ClickModal(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(twelveChecked);
    EXPECT_EQ(paramA, own.paramA);
    EXPECT_EQ(switched.paramA, Defaults(4).paramA);
    EXPECT_EQ(switched.fillColour, Defaults(4).fillColour);
    EXPECT_STREQ(switched.faceName, Defaults(4).faceName);
    // The word art's circle is on its text: kept as it is (-3) through the switch.
    EXPECT_EQ(switched.shape, CTag::kShapeApplied);
    EXPECT_EQ(switched.radius, 3000000);
    EXPECT_EQ(dlg.m_nStyle, 7);
    EXPECT_STREQ(kept.faceName, own.faceName) << "the word art's face is kept";
    EXPECT_EQ(kept.shape, CTag::kShapeApplied);
}

TEST(WordArtDialogs, AStyleWithoutAButtonIsKept)
{
    CMessageBoxScript boxes; // the style's texture may be missing here
    auto text = graphictext_test::MakeBlock("Vingt");
    std::unique_ptr<CTag> tag(CTag::CreateFromStyle(20));
    tag->SetParams(text.get(), Defaults(20));
    CDlgTag dlg(nullptr);
    dlg.SetSource(tag.get());
    int styleAfterToggle = -1;
    // Two clicks tick the keep box and untick it, so the style's own face has to be back at the
    // end. No button stands for style 20, so a style read from the checked button would be lost.
    WhenModal([&] {
        ClickModal(CDlgTag::IDC_KEEP_FONT);
        ClickModal(CDlgTag::IDC_KEEP_FONT);
        styleAfterToggle = dlg.m_nStyle;
        ClickModal(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(styleAfterToggle, 20);
    EXPECT_STREQ(dlg.m_record.faceName, Defaults(20).faceName);
}

TEST(WordArtDialogs, ParameterDialogHidesWhatTheStyleDoesNotUseAndCodesTheCircle)
{
    int styleWithoutColour = -1, unusedColourId = 0;
    // 0xFFFFFFFF marks a colour the style does not use. The first style lacking a line or a shadow
    // colour is searched for, so the test does not depend on one style number; the line colour is
    // tried first.
    for (int style = 0; style < CDlgTag::kStyleButtons && styleWithoutColour < 0; ++style) {
        const STagStyle r = Defaults(style);
        if (r.lineColour == 0xFFFFFFFF)
            styleWithoutColour = style, unusedColourId = CDlgModifyTag::IDC_LINE_COLOUR;
        else if (r.shadowColour == 0xFFFFFFFF)
            styleWithoutColour = style, unusedColourId = CDlgModifyTag::IDC_SHADOW_COLOUR;
    }
    ASSERT_GE(styleWithoutColour, 0);

    auto text = graphictext_test::MakeBlock("Cercle");
    struct Row {
        int style;
        std::vector<int> clicks;
        int shape;
    };
    // Circle codes start at 20: anticlockwise without vertical gives 20, clockwise with vertical
    // adds 3 and gives 23. Preset shapes have their index as code, so button 5 gives 5.
    const Row rows[] = {
        {4, {CDlgModifyTag::IDC_CIRCLE, CDlgModifyTag::IDC_CLOCKWISE, CDlgModifyTag::IDC_VERTICAL}, 23},
        {0, {CDlgModifyTag::IDC_CIRCLE, CDlgModifyTag::IDC_ANTICLOCKWISE}, 20},
        {0, {CDlgModifyTag::IDC_FIRST_SHAPE + 5}, 5}, // a shape picks the preset mode
        {0, {CDlgModifyTag::IDC_PRESET, CDlgModifyTag::IDC_NO_DEFORMATION}, CTag::kShapeNone},
        {styleWithoutColour, {}, CTag::kShapeNone},
    };
    for (const Row& row : rows) {
        CDlgTag dlg(nullptr);
        dlg.SetSource(text.get());
        // sliderB and colour start at the value that the checks below refuse, so a step that never
        // ran shows up.
        bool sliderB = true, colour = true, circleEnabled = false;
        WhenModal([&] {
            ClickModal(CDlgTag::IDC_FIRST_STYLE + row.style);
            // Queued before the click on Advanced, which does not return until the parameter
            // dialog closes. Inside it, Cancel for the tag dialog is queued only after OK, when
            // that dialog is on top again.
            WhenDialogTitled(kParamsTitle, [&] {
                sliderB = ModalShown(CDlgModifyTag::IDC_PARAM_B);
                colour = unusedColourId && ModalShown(unusedColourId);
                for (int id : row.clicks)
                    ClickModal(id);
                circleEnabled = ModalControl(CDlgModifyTag::IDC_RADIUS)->isEnabled();
                ClickModal(IDOK);
                WhenModal([] { ClickModal(IDCANCEL); });
            });
            ClickModal(CDlgTag::IDC_ADVANCED);
        });
        dlg.DoModal();
        // The parameter dialog's OK has put its values in the tag dialog's record, and the Cancel
        // that follows there does not take them back.
        EXPECT_EQ(dlg.m_record.shape, row.shape) << row.style;
        EXPECT_EQ(dlg.m_record.paramA, Defaults(row.style).paramA) << "untouched sliders keep the parameters";
        EXPECT_EQ(dlg.m_record.paramB, Defaults(row.style).paramB) << row.style;
        EXPECT_EQ(circleEnabled, row.shape >= 20) << row.style;
        if (row.style == 4) {
            EXPECT_FALSE(sliderB) << "style 4 has one parameter";
        }
        if (row.style == styleWithoutColour) {
            EXPECT_FALSE(colour) << "a colour the style does not use has no button";
        }
        if (row.shape >= 20) {
            CRect r;
            text->GetRect(&r);
            // Shown to the hundredth of a millimetre.
            EXPECT_NEAR(dlg.m_record.radius, std::abs(r.right - r.left), 1000) << "the radius shown is the one kept";
        }
    }
}

TEST(WordArtDialogs, ApplyOkAndCancelOnTheTaskStack)
{
    view_test::ViewScene s;
    CTTBlock* text = view_test::Put(s, graphictext_test::MakeBlock("Pile").release(), 1000000, 1000000);
    s.Page()->SelectObject(text, FALSE);

    // Apply, Apply, Cancel: as before, nothing to redo.
    int during = -1;
    // The first Apply uses style 0, which the dialog opens on, the second style 5. The second
    // replaces the first one's task, so one is seen while the dialog is open and none after
    // Cancel.
    WhenModal([&] {
        ClickModal(CDlgTag::IDC_APPLY);
        ClickModal(CDlgTag::IDC_FIRST_STYLE + 5);
        ClickModal(CDlgTag::IDC_APPLY);
        during = s.Tasks().GetCount();
        ClickModal(IDCANCEL);
    });
    view_test::Command(s, ID_TEXT_TO_TAGS);
    EXPECT_EQ(during, 1);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_EQ(FrontObject(s), text);

    // Apply from the parameter dialog, then OK in both: one task, the last record.
    WhenModal([&] {
        // Apply and OK in the parameter dialog and OK in the tag dialog could each add a task; the
        // single one counted below shows that they do not pile up.
        ClickModal(CDlgTag::IDC_FIRST_STYLE + 5);
        WhenDialogTitled(kParamsTitle, [] {
            ClickModal(CDlgModifyTag::IDC_CIRCLE);
            ClickModal(CDlgModifyTag::IDC_APPLY);
            ClickModal(IDOK);
            WhenModal([] { ClickModal(IDOK); });
        });
        ClickModal(CDlgTag::IDC_ADVANCED);
    });
    view_test::Command(s, ID_TEXT_TO_TAGS);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    auto* tag = dynamic_cast<CTag*>(FrontObject(s));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetStyleIndex(), 5);
    ASSERT_TRUE(tag->GetPrivateText());
    EXPECT_TRUE(tag->GetPrivateText()->FindDeformation()) << "the circle chosen in the parameters";
    s.Tasks().Undo();
    EXPECT_EQ(FrontObject(s), text);
}

TEST(WordArtDialogs, RefusedApplyThenCancelKeepsEarlierEdits)
{
    view_test::ViewScene s;
    CTTBlock* text = view_test::Put(s, graphictext_test::MakeBlock("Clone").release(), 1000000, 1000000);
    s.Page()->SelectObject(text, FALSE);
    s.Tasks().AddTask(new CCloneTask(&s.doc, 3000000, 0)); // the earlier edit
    s.Page()->SelectObject(text, FALSE);
    ASSERT_TRUE(text->HasClones(FALSE));
    CMessageBoxScript boxes{IDNO};
    // The refused Apply adds no task, so the only one on the stack is the clone task from before
    // the dialog. Cancel may undo what the dialog added and nothing older.
    WhenModal([&] {
        ClickModal(CDlgTag::IDC_APPLY);
        ClickModal(IDCANCEL);
    });
    view_test::Command(s, ID_TEXT_TO_TAGS);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_TRUE(text->HasClones(FALSE)) << "the clone task was not undone";
}

TEST(WordArtDialogs, GeneratedPicturesAreDrawnAndAllDiffer)
{
    std::vector<QImage> pictures;
    for (int i = 0; i < CDlgTag::kStyleButtons; ++i)
        pictures.push_back(CDlgTag::StylePicture(i));
    const size_t styles = pictures.size();
    for (int i = 0; i < CDlgModifyTag::kShapeButtons; ++i)
        pictures.push_back(CDlgModifyTag::ShapePicture(i));
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_FALSE(pictures[i].isNull()) << i;
        bool inked = false;
        // The mask drops the alpha, so a single pixel that is not white is enough.
        for (int y = 0; y < pictures[i].height() && !inked; ++y)
            for (int x = 0; x < pictures[i].width() && !inked; ++x)
                inked = (pictures[i].pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_TRUE(inked) << i;
        // Compared within its own group: styles from 0, shapes from the first shape picture on, so
        // a style and a shape may look alike.
        for (size_t j = i < styles ? 0 : styles; j < i; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
    }
    EXPECT_EQ(&CDlgTag::StylePicture(3), &CDlgTag::StylePicture(3)) << "made once";
}

// Every place of the style grid holds a shown button: whole rows and
// columns, one button a place.
TEST(WordArtDialogs, TheStyleGridHasNoEmptyCell)
{
    auto text = graphictext_test::MakeBlock("Grille");
    CDlgTag dlg(nullptr);
    dlg.SetSource(text.get());
    std::vector<QPoint> places;
    WhenModal([&] {
        // A control that is missing or hidden is left out. Positions are taken in the window's
        // coordinates, so that buttons under different parents can be compared.
        for (int id = CDlgTag::IDC_FIRST_STYLE; id <= CDlgTag::IDC_LAST_STYLE; ++id)
            if (QWidget* w = ModalControl(id); w && w->isVisibleTo(w->window()))
                places.push_back(w->mapTo(w->window(), QPoint(0, 0)));
        ClickModal(IDCANCEL);
    });
    dlg.DoModal();
    std::set<int> columns, rows;
    std::set<std::pair<int, int>> taken;
    for (const QPoint& p : places) {
        columns.insert(p.x());
        rows.insert(p.y());
        EXPECT_TRUE(taken.insert({p.x(), p.y()}).second) << "two buttons at " << p.x() << "," << p.y();
    }
    EXPECT_EQ(places.size(), size_t(CDlgTag::kStyleButtons - 1)) << "every style but the hidden \"Slug\"";
    // As no two buttons share a place, the product equals the count only if the grid is full: 4
    // columns by 3 rows with 11 buttons would give 12 against 11.
    EXPECT_EQ(columns.size() * rows.size(), places.size())
        << columns.size() << " columns by " << rows.size() << " rows for " << places.size() << " buttons";
}
