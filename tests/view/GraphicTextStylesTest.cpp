// Join and the size box on graphic text: typing styles without a step, one
// task for a selection or a block, a lone character changed at once.
#include "graphictext/CTTChar.h"
#include "resources/CommandIds.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/view/ViewCommands.h"

#include <gtest/gtest.h>

#include <vector>

using view_test::Command;
using view_test::InsertAt;
using view_test::ViewScene;

namespace {

CTTBlock* PlaceBlock(ViewScene& s, const char* text)
{
    CTTBlock* block = graphictext_test::MakeBlock(text, 1, 24.0).release();
    return InsertAt(s, block, 3000000, 3000000);
}

std::vector<int> CharJoins(CTTBlock& b)
{
    std::vector<int> joins;
    for (POSITION pos = b.FirstTextPos(); pos != b.LastTextPos(); b.NextTextPos(pos))
        if (CTTChar* c = CTTChar::AsTTChar(b.GetChildAtPos(pos)))
            joins.push_back(c->Glyph().m_Settings.m_lineJoin);
    return joins;
}

std::vector<double> CharSizes(CTTBlock& b)
{
    std::vector<double> sizes;
    for (POSITION pos = b.FirstTextPos(); pos != b.LastTextPos(); b.NextTextPos(pos))
        if (CTTChar* c = CTTChar::AsTTChar(b.GetChildAtPos(pos)))
            sizes.push_back(c->Glyph().m_dFontSize);
    return sizes;
}

} // namespace

TEST(GraphicTextStyles, JoinOnAnEditedBlockAndOnItsSelection)
{
    ViewScene s;
    CTTBlock* block = PlaceBlock(s, "Abc");
    s.Page()->AddToSelection(block, 0);

    // Typing, no text selected: the block's own style, no step.
    block->SetEditState(1);
    Command(s, ID_JOIN_BEVEL);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    // The typing style is the block's own record, read out of editing.
    block->SetEditState(0);
    CSettings style;
    block->GetSettings(&style);
    EXPECT_EQ(style.m_lineJoin, 2);
    block->SetEditState(1);

    // Two characters selected: one task, undone character by character.
    const std::vector<int> before = CharJoins(*block);
    ASSERT_TRUE(block->SetSelection(0, 2));
    Command(s, ID_JOIN_ROUND);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    std::vector<int> after = CharJoins(*block);
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[1], 1);
    s.Tasks().Undo();
    EXPECT_EQ(CharJoins(*block), before);
}

TEST(GraphicTextStyles, SizeBoxOnABlockAndOnALoneCharacter)
{
    ViewScene s;
    CTTBlock* block = PlaceBlock(s, "Abc");
    s.Page()->AddToSelection(block, 0);
    const std::vector<double> before = CharSizes(*block);
    // The release that ends typing into the size box.
    s.view.m_ignoreMouse = 1;
    s.view.OnLButtonUp(0, CPoint(10, 10));
    EXPECT_EQ(s.view.m_ignoreMouse, 0);
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_NE(CharSizes(*block), before);
    s.Tasks().Undo();
    EXPECT_EQ(CharSizes(*block), before);

    // A character alone on the page: changed at once, no task.
    auto* lone = static_cast<CTTChar*>(block->GetChildAtPos(block->FirstTextPos())->Clone());
    lone->SetParent(nullptr);
    InsertAt(s, lone, 6000000, 6000000);
    s.Page()->SelectObject(lone, FALSE);
    s.doc.SetModifiedFlag(FALSE);
    const double oldSize = lone->Glyph().m_dFontSize;
    s.view.m_ignoreMouse = 1;
    s.view.OnLButtonUp(0, CPoint(10, 10));
    EXPECT_EQ(s.Tasks().GetCount(), 1) << "no new task";
    EXPECT_NE(lone->Glyph().m_dFontSize, oldSize);
    EXPECT_TRUE(s.doc.IsModified());
}
