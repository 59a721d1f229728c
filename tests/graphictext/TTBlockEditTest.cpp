// Editing graphic text: the caret and its blinking, the moves and the
// selection they extend, the pointer, typing, deleting, formats and
// alignment.
#include "drawing/CClone.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CListUsedFonts.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/graphictext/EditScripts.h"
#include "platform/afx/CodePage.h"
#include "text/CFontCaract.h"
#include "text/CGlyphPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ttblock_edit_test {

using namespace graphictext_scripts;

std::unique_ptr<CTTBlock> Block(const CString& text, int alignment = 1, double size = 36.0)
{
    return graphictext_test::MakeBlock(text, alignment, size);
}

// The insertion point at index, with its line and point.
void PlaceCaret(CTTBlock& b, int index)
{
    b.GetPositionAt(index, TRUE);
    b.m_nCaretLine = b.CountLineBreaksBefore(b.m_posCaret);
    b.m_ptCaret = b.GetOffsetAt(b.m_posCaret);
}

int CaretIndex(CTTBlock& b) { return b.GetIndexOf(b.m_posCaret); }

std::string Text(CTTBlock& b)
{
    CString t;
    b.GetText(t, 1);
    return std::string(static_cast<const char*>(t));
}

void PressKey(CTTBlock& b, const Press& p)
{
    b.SetShiftDown(p.shift);
    b.SetCtrlDown(p.ctrl);
    switch (p.key) {
    case kHome: p.ctrl ? b.CaretFrameStart(1) : b.CaretLineStart(1); break;
    case kEnd: p.ctrl ? b.CaretFrameEnd(1) : b.CaretLineEnd(1); break;
    case kLeft: p.ctrl ? b.CaretWordLeft(p.repeat, 0) : b.CaretLeft(p.repeat, 0); break;
    case kRight: p.ctrl ? b.CaretWordRight(p.repeat, 0) : b.CaretRight(p.repeat, 0); break;
    case kUp: p.ctrl ? b.CaretParagraphUp(1, 0) : b.CaretUp(1, 0); break;
    case kDown: p.ctrl ? b.CaretParagraphDown(1, 0) : b.CaretDown(1, 0); break;
    }
}

class TTBlockEditTest : public ::testing::Test {
protected:
    void SetUp() override { SetGlyphPool(&m_pool); }
    void TearDown() override { SetGlyphPool(nullptr); }
    CGlyphPool m_pool;
};

TEST_F(TTBlockEditTest, ScriptedMoves)
{
    const std::vector<Script> scripts = MoveScripts();
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        auto b = Block(s.text);
        PlaceCaret(*b, s.start);
        for (const Press& p : s.keys)
            PressKey(*b, p);
        EXPECT_EQ(CaretIndex(*b), s.caret);
        EXPECT_EQ(b->m_nCaretLine, s.line);
        EXPECT_EQ(b->m_nSelCount, s.selection);
        EXPECT_EQ(b->HasSelection(), s.selection != 0);
        EXPECT_EQ(b->m_ptCaret, b->GetOffsetAt(b->m_posCaret));
        if (s.selection > 0) {
            EXPECT_EQ(b->GetIndexOf(b->m_posSelEnd), s.caret - 1);
            EXPECT_EQ(b->GetIndexOf(b->m_posSelStart), s.caret - s.selection);
        } else if (s.selection < 0) {
            EXPECT_EQ(b->GetIndexOf(b->m_posSelEnd), s.caret);
            EXPECT_EQ(b->GetIndexOf(b->m_posSelStart), s.caret - s.selection - 1);
        }
    }
}

TEST_F(TTBlockEditTest, WordParagraphSentenceAndAll)
{
    auto b = Block("Un chat. Deux chiens! Trois");
    b->GetPositionAt(11, TRUE); // inside "Deux"
    b->SelectSentence();
    CString text;
    ASSERT_EQ(b->GetSelectedText(text, nullptr), 13);
    EXPECT_STREQ(text, "Deux chiens! ");
    EXPECT_EQ(b->m_nSelCount, -13);
    EXPECT_EQ(CaretIndex(*b), 9);

    // A full stop before a digit or a letter ends no sentence.
    auto n = Block("Prix 3.50 euros. Fin");
    n->GetPositionAt(2, TRUE);
    n->SelectSentence();
    n->GetSelectedText(text, nullptr);
    EXPECT_STREQ(text, "Prix 3.50 euros. ");

    auto w = Block("abc  def");
    w->GetPositionAt(1, TRUE);
    w->SelectWord();
    w->GetSelectedText(text, nullptr);
    EXPECT_STREQ(text, "abc  ");
    EXPECT_EQ(CaretIndex(*w), 5);

    auto p = Block("ab cd\ref");
    p->GetPositionAt(4, TRUE);
    p->SelectParagraph();
    p->GetSelectedText(text, nullptr);
    EXPECT_STREQ(text, "ab cd");

    // Select all leaves the end marker out of the text.
    auto all = Block("ab\rc");
    all->SelectAll();
    std::vector<CDraw*> clones;
    EXPECT_EQ(all->GetSelectedText(text, &clones), 4);
    EXPECT_STREQ(text, "ab\rc");
    EXPECT_EQ(clones.size(), 4u);
    for (CDraw* c : clones)
        delete c;
    EXPECT_TRUE(all->SelectionCoversAll());
    EXPECT_EQ(all->m_nCaretLine, 1);
}

TEST_F(TTBlockEditTest, SelectedCharsBreaksAndFonts)
{
    auto b = Block("ab\rc\nd\re");
    std::vector<CDraw*> children;
    int out[2];
    b->GetPositionAt(2, TRUE);
    b->GetSelectedChars(out, &children);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);
    ASSERT_EQ(children.size(), 1u); // the child at the insertion point all the same
    EXPECT_EQ(children[0], b->GetChildAtPos(b->m_posCaret));
    children.clear();
    b->SetSelection(1, 3);
    b->GetSelectedChars(out, &children);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(children.size(), 3u);
    // Carriage returns among the first n breaks.
    EXPECT_EQ(b->CountParaBreaks(1), 1);
    EXPECT_EQ(b->CountParaBreaks(2), 1);
    EXPECT_EQ(b->CountParaBreaks(3), 2);
    // Breaks list no face outside a 3.x save; letters list theirs as text.
    CListUsedFonts fonts;
    Block("\r\r")->CollectFonts(&fonts);
    EXPECT_EQ(fonts.GetCount(), 0);
    b->CollectFonts(&fonts);
    ASSERT_EQ(fonts.GetCount(), 1);
    EXPECT_EQ(fonts.GetAt(0).m_face, CString("Liberation Sans"));
    EXPECT_EQ(fonts.GetAt(0).m_flags, 2);
}

TEST_F(TTBlockEditTest, PointerPlacesAndDrags)
{
    auto b = Block("abc\rdefgh");
    // Right of line 0: before its break.
    const CPoint br = b->GetOffsetAt(b->GetPositionAt(3));
    b->PlaceCaretAtPoint(br.x + 900000, br.y + 1000);
    EXPECT_EQ(CaretIndex(*b), 3);
    EXPECT_EQ(b->m_nCaretLine, 0);
    // Below the last line: on the last line.
    const CPoint e = b->GetOffsetAt(b->GetPositionAt(6));
    b->PlaceCaretAtPoint(e.x + 10, e.y + 5000000);
    EXPECT_EQ(CaretIndex(*b), 6);
    EXPECT_EQ(b->m_nCaretLine, 1);

    // Dragging forward, back over the anchor, then onto it.
    const CPoint at7 = b->GetOffsetAt(b->GetPositionAt(8));
    b->SelectToPoint(at7.x, at7.y);
    EXPECT_EQ(b->m_nSelCount, 2);
    EXPECT_EQ(CaretIndex(*b), 8);
    const CPoint at4 = b->GetOffsetAt(b->GetPositionAt(4));
    b->SelectToPoint(at4.x, at4.y);
    EXPECT_EQ(b->m_nSelCount, -2);
    EXPECT_EQ(CaretIndex(*b), 4);
    EXPECT_EQ(b->GetIndexOf(b->m_posSelStart), 5);
    // On the selection: its first character through the boundary after it.
    EXPECT_TRUE(b->IsPointInSelection(at4.x, at4.y));
    const CPoint at6 = b->GetOffsetAt(b->GetPositionAt(6));
    EXPECT_TRUE(b->IsPointInSelection(at6.x, at6.y));
    EXPECT_FALSE(b->IsPointInSelection(at7.x, at7.y));
    int drop[2];
    b->GetDropPosition(drop, at7.x, at7.y);
    EXPECT_EQ(drop[0], 8);
    EXPECT_EQ(drop[1], 2);
    const CPoint anchor = b->GetOffsetAt(b->GetPositionAt(6));
    b->SelectToPoint(anchor.x, anchor.y);
    EXPECT_FALSE(b->HasSelection());
    EXPECT_EQ(CaretIndex(*b), 6);
    // Dragged to the end, the selection takes the end marker, but its text
    // does not.
    const CPoint end = b->GetOffsetAt(b->LastTextPos());
    b->SelectToPoint(end.x + 50000, end.y);
    EXPECT_EQ(b->m_nSelCount, 3);
    EXPECT_EQ(b->m_posSelEnd, b->LastTextPos());
    EXPECT_TRUE(b->IsCaretAtEnd());
    CString text;
    EXPECT_EQ(b->GetSelectedText(text, nullptr), 3);
    EXPECT_STREQ(text, "fgh");
}

TEST_F(TTBlockEditTest, TypingAndDeleting)
{
    // Typing into an empty block gives the letter and the end marker.
    auto e = Block("");
    e->SetEditState(1);
    e->TypeCharacter('a', 1);
    EXPECT_EQ(e->GetChildCount(), 2);
    EXPECT_EQ(CaretIndex(*e), 1);
    EXPECT_GT(e->m_ptCaret.x, 0);

    // A left-aligned line shifts after the new character; a right-aligned
    // one keeps its end.
    for (int alignment : {1, 0}) {
        auto b = Block("bc", alignment);
        const CPoint c0 = b->GetOffsetAt(b->GetPositionAt(1));
        b->GetPositionAt(0, TRUE);
        b->TypeCharacter('a', 1);
        EXPECT_EQ(Text(*b), "abc");
        const CPoint c1 = b->GetOffsetAt(b->GetPositionAt(2));
        if (alignment == 1)
            EXPECT_GT(c1.x, c0.x);
        else
            EXPECT_EQ(c1.x, c0.x);
    }

    // A letter typed in place leaves every character where a fresh layout
    // puts it.
    for (int alignment : {1, 0}) {
        SCOPED_TRACE(alignment);
        auto b = Block("abcd\refgh\rij", alignment);
        PlaceCaret(*b, 7);
        b->TypeCharacter('x', 1);
        std::vector<CPoint> typed;
        for (POSITION pos = b->FirstTextPos(); pos; b->NextTextPos(pos))
            typed.push_back(b->GetOffsetAt(pos));
        b->RecalcLayout(0);
        int n = 0;
        for (POSITION pos = b->FirstTextPos(); pos; b->NextTextPos(pos), ++n)
            EXPECT_EQ(b->GetOffsetAt(pos), typed[size_t(n)]) << n;
        EXPECT_EQ(CaretIndex(*b), 8);
    }

    // A tall character on line 2 moves lines 2 and after down, not those
    // above; on line 0 the line grows upward and nothing moves.
    {
        auto b = Block("a\rb\rc\rd", 1, 12.0);
        const int y3 = b->GetOffsetAt(b->GetPositionAt(6)).y, y1 = b->GetOffsetAt(b->GetPositionAt(2)).y;
        PlaceCaret(*b, 4);
        CFontCaract face("Liberation Sans", 0);
        b->m_dTypingSize = b->m_dTypingBaseSize = 48.0;
        b->InsertChar('X', FALSE, 0, 0, 48.0, &face);
        EXPECT_GT(b->GetOffsetAt(b->GetPositionAt(7)).y, y3);
        EXPECT_EQ(b->GetOffsetAt(b->GetPositionAt(2)).y, y1);
        auto top = Block("a\rb", 1, 12.0);
        const int ya = top->GetOffsetAt(top->GetPositionAt(0)).y;
        const int yb = top->GetOffsetAt(top->GetPositionAt(2)).y;
        top->GetPositionAt(0, TRUE);
        top->m_dTypingSize = top->m_dTypingBaseSize = 48.0;
        top->InsertChar('X', FALSE, 0, 0, 48.0, &face);
        EXPECT_EQ(top->GetOffsetAt(top->GetPositionAt(1)).y, ya);
        EXPECT_EQ(top->GetOffsetAt(top->GetPositionAt(3)).y, yb);
    }

    // A CR replaces the selection, an LF does not.
    {
        auto b = Block("abcd");
        b->SetSelection(1, 2);
        b->InsertLineBreak(TRUE);
        EXPECT_EQ(Text(*b), "a\rd");
        EXPECT_EQ(b->m_nLastLine, 1);
        EXPECT_EQ(b->m_nCaretLine, 1);
        auto l = Block("abcd");
        l->SetSelection(1, 2);
        l->GetPositionAt(1, TRUE);
        l->InsertLineBreak(FALSE);
        EXPECT_EQ(Text(*l), "a\nbcd");
        auto v = Block("ab", 4);
        v->InsertLineBreak(TRUE);
        EXPECT_EQ(Text(*v), "ab");
        // Along a path, Enter does nothing.
        auto path = Block("ab");
        path->SetCircleDeformation(2000000, 0, 0, 0.0, 360.0);
        ASSERT_NE(path->m_pDeformation, nullptr);
        ASSERT_FALSE(path->m_pDeformation->IsEnvelope());
        path->InsertLineBreak(TRUE);
        EXPECT_EQ(Text(*path), "ab");
    }

    // Backspace after a CR lowers both counters, Delete before it only the last line.
    {
        auto b = Block("ab\rcd");
        b->GetPositionAt(3, TRUE);
        b->m_nCaretLine = 1;
        b->DeleteChars(1, 0);
        EXPECT_EQ(Text(*b), "abcd");
        EXPECT_EQ(b->m_nLastLine, 0);
        EXPECT_EQ(b->m_nCaretLine, 0);
        EXPECT_EQ(CaretIndex(*b), 2);
        auto d = Block("ab\rcd\ref");
        d->GetPositionAt(5, TRUE);
        d->m_nCaretLine = 1;
        d->DeleteKey(FALSE);
        EXPECT_EQ(Text(*d), "ab\rcdef");
        EXPECT_EQ(d->m_nLastLine, 1);
        EXPECT_EQ(d->m_nCaretLine, 1);
    }

    // A gradient point on the top-left corner follows it; one elsewhere stays.
    for (bool onCorner : {true, false}) {
        auto b = Block("ab", 1, 12.0);
        CSettings style;
        b->CComplexDraw::GetSettings(&style);
        style.m_gradientPoint = onCorner ? b->Rect().TopLeft() : CPoint(b->Rect().left + 500000, b->Rect().top);
        const CPoint point = style.m_gradientPoint;
        b->CDraw::SetSettings(style);
        PlaceCaret(*b, 0);
        b->m_dTypingSize = b->m_dTypingBaseSize = 48.0;
        b->TypeCharacter('X', 1);
        ASSERT_NE(b->Rect().TopLeft(), point - CSize(onCorner ? 0 : 500000, 0));
        b->CComplexDraw::GetSettings(&style);
        EXPECT_EQ(style.m_gradientPoint, onCorner ? b->Rect().TopLeft() : point);
    }

    // A deletion that leaves the caret on a line break keeps its line.
    {
        auto b = Block("a\rbc\rd");
        b->SetSelection(3, 1);
        b->DeleteKey(FALSE);
        EXPECT_EQ(Text(*b), "a\rb\rd");
        EXPECT_EQ(CaretIndex(*b), 3);
        EXPECT_EQ(b->m_nCaretLine, 1);
    }

    // Ctrl+Shift+End then Delete keeps the end marker; Delete at it does nothing.
    {
        auto b = Block("abc");
        b->SetShiftDown(TRUE);
        b->SetCtrlDown(TRUE);
        b->CaretFrameEnd(1);
        b->SetShiftDown(FALSE);
        b->SetCtrlDown(FALSE);
        b->DeleteKey(FALSE);
        EXPECT_EQ(b->GetChildCount(), 1);
        EXPECT_EQ(CTTChar::AsTTChar(b->GetChildAtPos(b->FirstTextPos()))->GetCode(), 0);
        EXPECT_FALSE(b->HasSelection());
        b->DeleteKey(FALSE);
        EXPECT_EQ(b->GetChildCount(), 1);
    }

    // Deleting the only tall character lowers its line.
    {
        auto b = Block("a\rb", 1, 12.0);
        PlaceCaret(*b, 2);
        CFontCaract face("Liberation Sans", 0);
        b->m_dTypingSize = b->m_dTypingBaseSize = 48.0;
        b->InsertChar('X', FALSE, 0, 0, 48.0, &face);
        const int tall = b->GetOffsetAt(b->GetPositionAt(3)).y;
        b->DeleteChars(1, 0);
        EXPECT_LT(b->GetOffsetAt(b->GetPositionAt(2)).y, tall);
    }

    // A tab absorbs a deletion before it.
    {
        auto b = Block("ab\tc", 1, 12.0);
        const int xc = b->GetOffsetAt(b->GetPositionAt(3)).x;
        b->GetPositionAt(1, TRUE);
        b->DeleteKey(FALSE);
        EXPECT_EQ(Text(*b), "a\tc");
        EXPECT_EQ(b->GetOffsetAt(b->GetPositionAt(2)).x, xc);
    }

    // Control characters: a CR is a line break, code 0 never a second end marker.
    {
        auto b = Block("ab");
        b->InsertControlChar(0);
        b->InsertControlChar(13);
        b->InsertControlChar(9);
        EXPECT_EQ(Text(*b), "\r\tab");
        EXPECT_EQ(b->GetChildCount(), 5);
    }
}

TEST_F(TTBlockEditTest, TypingCodePageFollowsTheCharset)
{
    auto b = Block("");
    b->m_lfTyping.lfCharSet = 238;
    EXPECT_EQ(b->GetTypingCodePage(), 1250u);
    b->m_lfTyping.lfCharSet = 0;
    EXPECT_EQ(b->GetTypingCodePage(), 1252u);
}

TEST_F(TTBlockEditTest, FormatsAndAlignment)
{
    // Bold with mask 1 reaches every child, breaks included; italic stays.
    {
        auto b = Block("a\rb");
        CTTChar::AsTTChar(b->GetChildAtPos(b->GetPositionAt(0)))->SetCharFormat(FALSE, 1, 0, nullptr, 0.0);
        b->SetSelectionCharFormat(TRUE, 0, 0, nullptr, 0.0, 0.0, 1);
        int n = 0;
        for (POSITION pos = b->FirstTextPos(); pos; b->NextTextPos(pos), ++n) {
            const LOGFONT& lf = CTTChar::AsTTChar(b->GetChildAtPos(pos))->Glyph().m_LogFont;
            EXPECT_GE(lf.lfWeight, 700) << n;
            EXPECT_EQ(lf.lfItalic != 0, n == 0) << n;
        }
        EXPECT_EQ(b->m_lfTyping.lfWeight, 700);
    }
    // Mask 8 with the size each character has lays nothing out again.
    {
        auto b = Block("ab");
        b->TakeDirtyRect();
        b->SetSelectionCharFormat(FALSE, 0, 0, nullptr, 36.0, 0.0, 8);
        EXPECT_TRUE(b->GetDirtyRect().IsRectEmpty());
        b->SetSelectionCharFormat(FALSE, 0, 0, nullptr, 72.0, 0.0, 8);
        EXPECT_FALSE(b->GetDirtyRect().IsRectEmpty());
    }
    // While editing, 12 -> 24 with base 0 doubles the base; a block without
    // a typing size takes the size as its base instead of dividing by zero.
    {
        auto b = Block("ab", 1, 12.0);
        b->SetEditState(1);
        b->SetSelectionCharFormat(FALSE, 0, 0, nullptr, 24.0, 0.0, 127);
        EXPECT_DOUBLE_EQ(b->m_dTypingBaseSize, 24.0);
        EXPECT_DOUBLE_EQ(b->m_dTypingSize, 24.0);
        b->m_dTypingSize = 0.0;
        b->SetSelectionCharFormat(FALSE, 0, 0, nullptr, 18.0, 0.0, 127);
        EXPECT_DOUBLE_EQ(b->m_dTypingBaseSize, 18.0);
        // On an empty last line the caret goes down as the line grows, and
        // takes the typing font's height.
        auto e = Block("ab\r", 1, 12.0);
        e->SetEditState(1);
        PlaceCaret(*e, 3);
        const CPoint before = e->m_ptCaret;
        const int height = -e->m_caret.m_szDir.cy;
        e->SetSelectionCharFormat(FALSE, 0, 0, nullptr, 48.0, 0.0, 127);
        EXPECT_GT(e->m_ptCaret.y, before.y);
        EXPECT_GT(-e->m_caret.m_szDir.cy, 3 * height);
        EXPECT_EQ(e->m_ptCaret, e->GetOffsetAt(e->m_posCaret));
        e->TypeCharacter('X', 1);
        EXPECT_DOUBLE_EQ(CTTChar::AsTTChar(e->GetChildAtPos(e->GetPositionAt(3)))->Glyph().m_dBaseSize, 48.0);
    }
    // The caret's format after moving into a bold word.
    {
        auto b = Block("ab cd");
        b->SetSelection(3, 2);
        for (POSITION pos = b->GetPositionAt(3); pos != b->LastTextPos(); b->NextTextPos(pos))
            CTTChar::AsTTChar(b->GetChildAtPos(pos))->SetCharFormat(TRUE, 0, 0, nullptr, 0.0);
        b->ClearSelection();
        b->SetEditState(1);
        b->GetPositionAt(0, TRUE);
        b->CaretRight(5, 0);
        CString face;
        double size = 0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        BYTE charset = 0;
        b->GetCaretCharFormat(face, size, bold, italic, underline, charset);
        EXPECT_TRUE(bold);
    }
}

TEST_F(TTBlockEditTest, AnEmbeddedBlockIsOneCharacter)
{
    auto host = Block("  cd");
    CTTBlock* field = Block("AB").release();
    field->SetParent(host.get());
    const POINT zero{0, 0};
    host->AddOffsetsHead(&zero);
    host->AddChildHead(0, 0, field);
    host->RecalcLayout(0);
    host->GetPositionAt(0, TRUE);
    host->CaretWordRight(1, 0);
    EXPECT_EQ(CaretIndex(*host), 1);
    host->CaretWordRight(1, 0);
    EXPECT_EQ(CaretIndex(*host), 3);
    host->GetPositionAt(1, TRUE);
    host->CaretWordLeft(1, 0);
    EXPECT_EQ(CaretIndex(*host), 0);
    // Bold over a field passes no font, and the field's characters follow.
    host->SetSelectionCharFormat(TRUE, 0, 0, nullptr, 0.0, 0.0, 1);
    for (POSITION pos = field->FirstTextPos(); pos; field->NextTextPos(pos))
        EXPECT_GE(CTTChar::AsTTChar(field->GetChildAtPos(pos))->Glyph().m_LogFont.lfWeight, 700);
}

TEST_F(TTBlockEditTest, EmbeddedBlocksBecomeCharacters)
{
    auto host = Block("xy");
    CTTBlock* field = Block("A\rB", 1, 18.0).release();
    field->m_lfTyping.lfWeight = 700; // the field's format
    field->SetParent(host.get());
    POSITION y = host->GetPositionAt(1);
    const POINT zero{0, 0};
    host->AddOffsetsHead(&zero);
    host->AddChildHead(0, 0, field);
    host->RecalcLayout(0);
    host->FlattenEmbeddedBlocks();
    EXPECT_EQ(Text(*host), "A\rBxy");
    EXPECT_EQ(host->GetChildCount(), 6);
    EXPECT_EQ(host->m_nLastLine, 1);
    const CTTChar& a = *CTTChar::AsTTChar(host->GetChildAtPos(host->FirstTextPos()));
    EXPECT_GE(a.Glyph().m_LogFont.lfWeight, 700);
    EXPECT_DOUBLE_EQ(a.Glyph().m_dBaseSize, 18.0);
    EXPECT_EQ(host->GetIndexOf(y), 4); // the host's own characters stay
}

TEST_F(TTBlockEditTest, OldCharactersAreReadUpToTheirZero)
{
    auto b = Block("");
    const pavo_test::Bytes bytes = {'a', '\t', 'b', '\r', 'c', 0, 'z'};
    EXPECT_EQ(pavo_test::Load(bytes, [&](CArchive& ar) { b->ReadOldChars(ar); }), 1u);
    b->RecalcLayout(0);
    EXPECT_EQ(Text(*b), "a\tb\rc");
    EXPECT_EQ(b->m_nLastLine, 1);
    // A run that never ends is a damaged file.
    auto bad = Block("");
    const pavo_test::Bytes endless(70000, 'x');
    EXPECT_THROW(pavo_test::Load(endless, [&](CArchive& ar) { bad->ReadOldChars(ar); }), CArchiveException);
}

TEST_F(TTBlockEditTest, RightAlignmentKeepsTheTextOnThePage)
{
    CComplexDraw group;
    CTTBlock* b = Block("abc\rd").release();
    const POINT at{5000000, 4000000};
    group.AddOffsetsHead(&at);
    group.AddChildHead(at.x, at.y, b);
    b->SetParent(&group);
    auto pageOf = [&](int index) {
        POINT offset{};
        group.GetDirectChildOffset(&offset, b);
        return CPoint(offset) + b->GetOffsetAt(b->GetPositionAt(index));
    };
    // A clone beside it.
    auto* clone = new CClone;
    clone->SetSource(b);
    b->AddClone(clone);
    const POINT cloneAt{9000000, 4000000};
    group.AddOffsetsHead(&cloneAt);
    group.AddChildHead(cloneAt.x, cloneAt.y, clone);
    clone->SetParent(&group);
    const CPoint a = pageOf(0), d = pageOf(4);
    b->SetAlignment(0);
    EXPECT_EQ(b->m_nAlignment, 0);
    EXPECT_EQ(pageOf(0), a);
    EXPECT_GT(pageOf(4).x, d.x); // the short line moved to the right
    POINT blockAt{}, cloneNow{};
    group.GetDirectChildOffset(&blockAt, b);
    group.GetDirectChildOffset(&cloneNow, clone);
    EXPECT_EQ(CPoint(cloneNow) - CPoint(cloneAt), CPoint(blockAt) - CPoint(at));
}

TEST_F(TTBlockEditTest, AClickOnADeformedBlockTakesTheNearestCharacter)
{
    auto b = Block("abcdef");
    b->SetDeformation(32865, nullptr);
    ASSERT_NE(b->m_pDeformation, nullptr);
    for (int i : {0, 3, 5}) {
        const CPoint at = b->GetOffsetAt(b->GetPositionAt(i));
        b->PlaceCaretAtPoint(at.x + 10, at.y - 10);
        EXPECT_EQ(CaretIndex(*b), i);
    }
}

} // namespace ttblock_edit_test
