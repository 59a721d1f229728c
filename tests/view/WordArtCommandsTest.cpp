// Graphic text made word art through the tag dialog: previews replacing one another, Cancel leaving nothing to
// undo or redo, a shadow removed in the same step, text with clones asking first; vertical text refused on
// deformed text; and the change of case on a composite as one step.
#include "drawing/CExtrusionParams.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/wordart/CTag.h"
#include "resources/CommandIds.h"
#include "tables/CArborescenceCpx.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/view/ViewCommands.h"
#include "platform/win/AfxMessageBox.h"
#include "undo/CCloneTask.h"
#include "undo/CTaskStack.h"
#include "view/commands/CTextCommands.h"
#include "view/dialogs/CDlgTag.h"

#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;

namespace {

// Put takes the released block, and the returned pointer serves the tests to recognise the same
// object after an undo. The block is selected because the text commands work on the selection.
CTTBlock* PutText(view_test::ViewScene& s, const char* text)
{
    CTTBlock* block = view_test::Put(s, graphictext_test::MakeBlock(text).release(), 1000000, 1000000);
    s.Page()->SelectObject(block, FALSE);
    return block;
}

// Has to run inside a WhenModal step, with the tag dialog on top. The style buttons have
// consecutive ids, so style 4 is IDC_FIRST_STYLE + 4; Apply leaves the dialog open for the next
// choice.
void ChooseAndPreview(int style)
{
    ClickModal(CDlgTag::IDC_FIRST_STYLE + style);
    ClickModal(CDlgTag::IDC_APPLY);
}

// Any deformation: vertical text is not offered on deformed text.
class WordArtTestDeformation : public CTransfoSpes {
public:
    DWORD GetTypeCode() const override { return kTransfoSpesSphere; }
    CTransfoSpes* Clone() const override { return new WordArtTestDeformation; }
    void Serialize(CArchive&, int) override {}
};

// Null on an empty page. The word art takes the text's place on the page, so this finds whichever
// of the two is there.
CDraw* Front(view_test::ViewScene& s)
{
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    return pos ? s.Page()->GetNextChild(&pos) : nullptr;
}

} // namespace

TEST(WordArtCommands, PreviewsLeaveOneTaskAndCancelLeavesNone)
{
    view_test::ViewScene s;
    CTTBlock* text = PutText(s, "Joyeux");
    int tasksSeen = -1;
    // The step is queued before the command, because Command returns only once the dialog has
    // closed. tasksSeen is read while it is still open; -1 would mean that the step never ran.
    WhenModal([&] {
        ChooseAndPreview(0);
        ChooseAndPreview(4);
        ChooseAndPreview(1);
        tasksSeen = s.Tasks().GetCount();
        ClickModal(IDCANCEL);
    });
    Command(s, ID_TEXT_TO_TAGS);
    EXPECT_EQ(tasksSeen, 1) << "each preview replaces the previous one";
    EXPECT_EQ(s.Tasks().GetCount(), 0) << "nothing to undo or redo";
    EXPECT_EQ(Front(s), text);

    // OK after previews: one task, the word art of the last choice; undo brings the text back.
    WhenModal([&] {
        ChooseAndPreview(3);
        ChooseAndPreview(1);
        ClickModal(IDOK);
    });
    Command(s, ID_TEXT_TO_TAGS);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    auto* tag = dynamic_cast<CTag*>(Front(s));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetStyleIndex(), 1);
    CString made;
    tag->GetTagText(made);
    EXPECT_STREQ(made, "Joyeux");
    STagStyle defaults;
    CTag::GetStyleDefaults(1, defaults);
    EXPECT_EQ(view_test::StyleOf(tag).m_lineColor, defaults.lineColour);
    s.Tasks().Undo();
    // Compared by pointer: undo has to bring back the same block, not a copy of it.
    EXPECT_EQ(Front(s), text);

    // OK without a preview applies the shown choice; "&Autre tag..." on word art opens on its style.
    WhenModal([] {
        ClickModal(CDlgTag::IDC_FIRST_STYLE + 3);
        ClickModal(IDOK);
    });
    s.Page()->SelectObject(text, FALSE);
    Command(s, ID_TEXT_TO_TAGS);
    ASSERT_TRUE(dynamic_cast<CTag*>(Front(s)));
    EXPECT_EQ(static_cast<CTag*>(Front(s))->GetStyleIndex(), 3);
    // OK with no choice made: the style stays 3 only if the dialog opened on the word art's own
    // style.
    WhenModal([] { ClickModal(IDOK); });
    Command(s, ID_TEXT_TO_TAGS);
    ASSERT_TRUE(dynamic_cast<CTag*>(Front(s)));
    EXPECT_EQ(static_cast<CTag*>(Front(s))->GetStyleIndex(), 3);
    // The conversion undone earlier no longer counts; these two are the conversion to style 3 and
    // the confirmation on the word art.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 2);
}

TEST(WordArtCommands, TheTextsShadowGoesInTheSameStep)
{
    view_test::ViewScene s;
    CTTBlock* text = PutText(s, "Ombre");
    const CExtrusionParams shadow(50000.0, 50000.0, 1.0, 4, 0);
    // Built directly on the text, without a task, so the single task counted below is the
    // conversion together with its removal of the shadow.
    text->BuildExtrusion(&shadow);
    ASSERT_TRUE(text->HasExtrusion());
    ASSERT_TRUE(s.view.Commands<CTextCommands>().ApplyTagToSelection(0, [] {
        STagStyle r;
        CTag::GetStyleDefaults(0, r);
        return r;
    }(), FALSE));
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_TRUE(dynamic_cast<CTag*>(Front(s)));
    s.Tasks().Undo();
    EXPECT_EQ(Front(s), text);
    EXPECT_TRUE(text->HasExtrusion()) << "undo puts the shadow back";
}

TEST(WordArtCommands, ChangeOfCaseOnATreeIsOneStep)
{
    view_test::ViewScene s;
    auto* tree = new CArborescenceCpx;
    CTTBlock* first = graphictext_test::MakeBlock("premier noeud").release();
    CTTBlock* second = graphictext_test::MakeBlock("second noeud").release();
    const POINT at{0, 0}, below{0, 2000000};
    // Offsets and children are added in pairs, both at the head, so that the two lists stay in
    // step: the node at {0, 2000000} ends up before the one at {0, 0}.
    tree->AddOffsetsHead(&at);
    tree->AddChildHead(at.x, at.y, first);
    tree->AddOffsetsHead(&below);
    tree->AddChildHead(below.x, below.y, second);
    first->SetParent(tree);
    second->SetParent(tree);
    tree->RecalcBounds(0, 0, 0);
    view_test::Put(s, tree, 1000000, 1000000);
    s.Page()->SelectObject(tree, FALSE);
    Command(s, ID_CASE_UPPER);
    const auto text = [](CTTBlock* b) {
        CString t;
        b->GetText(t, 1);
        return std::string(t.GetString());
    };
    EXPECT_EQ(text(first), "PREMIER NOEUD");
    EXPECT_EQ(text(second), "SECOND NOEUD");
    // Two blocks changed but one task: a single undo has to bring back both.
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    s.Tasks().Undo();
    EXPECT_EQ(text(first), "premier noeud");
    EXPECT_EQ(text(second), "second noeud");
}

TEST(WordArtCommands, TextWithClonesAsksFirstAndNoKeepsEverything)
{
    view_test::ViewScene s;
    CTTBlock* text = PutText(s, "Clone");
    s.Tasks().AddTask(new CCloneTask(&s.doc, 3000000, 0));
    // Emptying the stack leaves the clone in place, so the counts below are the conversion's
    // alone.
    s.Tasks().RemoveAll();
    s.Page()->SelectObject(text, FALSE);
    ASSERT_TRUE(text->HasClones(FALSE));
    const auto record = [] {
        STagStyle r;
        CTag::GetStyleDefaults(0, r);
        return r;
    }();
    {
        // Answers No within this block only; the next block has its own script. The refusal must
        // come before any change: no task, and the clones and the selection as they were.
        CMessageBoxScript boxes{IDNO};
        EXPECT_FALSE(s.view.Commands<CTextCommands>().ApplyTagToSelection(0, record, FALSE));
        EXPECT_EQ(boxes.Count(), 1);
    }
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_TRUE(text->HasClones(FALSE));
    EXPECT_EQ(s.view.GetSingleSelection(), text);
    {
        CMessageBoxScript boxes{IDYES};
        EXPECT_TRUE(s.view.Commands<CTextCommands>().ApplyTagToSelection(0, record, FALSE));
    }
    EXPECT_EQ(s.Tasks().GetCount(), 1) << "the clones go in the same step";
    EXPECT_TRUE(dynamic_cast<CTag*>(Front(s)));
    s.Tasks().Undo();
    EXPECT_TRUE(text->HasClones(FALSE));
}

TEST(WordArtCommands, VerticalTextIsNotOfferedOnDeformedText)
{
    view_test::ViewScene s;
    CTTBlock* text = PutText(s, "Courbe");
    EXPECT_TRUE(view_test::Update(s, ID_TEXT_VERTICAL).m_bEnabled);
    // Set directly on the block, so nothing but the deformation differs from the check above. Once
    // RemoveDeformation has taken it off, the command must be offered again.
    text->m_pDeformation = new WordArtTestDeformation;
    EXPECT_FALSE(view_test::Update(s, ID_TEXT_VERTICAL).m_bEnabled);
    text->RemoveDeformation();
    EXPECT_TRUE(view_test::Update(s, ID_TEXT_VERTICAL).m_bEnabled);
}
