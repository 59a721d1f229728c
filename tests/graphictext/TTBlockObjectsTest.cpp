// A graphic-text block among the program's objects: its context menu and
// object menu per state, the selection menu, names and the removal of empty
// texts.
#include "drawing/CNameRef.h"
#include "drawing/CTransformator.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/CTTField.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "text/CGlyphPool.h"
#include "undo/CMultiTask.h"

#include "tests/common/QuietUserServices.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/drawing/MenuSummary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

using namespace drawing_test;

namespace {

// A deformation of a chosen type, for the menus' deformed states.
class TypedDeformation : public CTransfoSpes {
public:
    // Carries nothing but the type code, which is enough for the menus to tell a sphere from a
    // circle without computing a real deformation.
    explicit TypedDeformation(DWORD code) : m_code(code) {}
    DWORD GetTypeCode() const override { return m_code; }
    // The copy keeps the code, so a cloned block would still report the same type; the new object
    // belongs to the caller.
    CTransfoSpes* Clone() const override { return new TypedDeformation(m_code); }
    void Serialize(CArchive&, int) override {}

private:
    DWORD m_code;
};

// The object-menu requests, one string each.
class ObjectMenuRecorder : public QuietUserServices {
public:
    // Flattens a request into one line that can be compared as a whole: TRUE, menu 2 and the items
    // -1 and 122 give "show 2 -1 122". The -1 entries are kept as they come, so their places are
    // checked too.
    void UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items) override
    {
        std::ostringstream out;
        out << (bShow ? "show" : "hide") << " " << nMenu;
        for (int i : items)
            out << " " << i;
        requests.push_back(out.str());
    }
    void ShowContextBar(ContextBar bar) override { bars.push_back(bar); }
    void ShowFontSize(int size) override { sizes.push_back(size); }
    // The three lists only grow; a test that wants the effect of a single call clears the list
    // just before it.
    std::vector<std::string> requests;
    std::vector<ContextBar> bars;
    std::vector<int> sizes;
};

// Returns a raw pointer so that a test can either hand the block to a parent with AddTail or keep
// it in a unique_ptr.
CTTBlock* NewTextBlock(const CString& text, int alignment = 1)
{
    auto* block = new CTTBlock;
    LOGFONT lf{};
    // Copying at most LF_FACESIZE - 1 characters into the zeroed structure leaves the last byte
    // zero, so the name stays terminated.
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfWeight = 400;
    lf.lfHeight = 24;
    block->BuildFromString(text, &lf, 1.0, CSettings(), alignment);
    // BuildFromString leaves the block in edit state 1, ready for typing; the menus differ while
    // editing, so the state is ended here before the layout.
    block->SetEditState(0);
    block->RecalcLayout(0);
    return block;
}

// Reads the settings first so that only the fill kind changes. The qualified calls run exactly the
// named base versions, with no virtual dispatch, so an override in the block takes no part.
void SetBlockFill(CTTBlock& b, int kind)
{
    CSettings s;
    b.CComplexDraw::GetSettings(&s);
    s.m_fillKind = kind;
    b.CDraw::SetSettings(s);
}

std::string ContextMenuIds(CDraw* pObject)
{
    std::string ids;
    // The hook takes the place of the menu on screen: it notes the entries and returns 0, as if no
    // command had been chosen, so nothing is carried out. If no menu is opened, the result stays
    // empty.
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        ids = pavo_test::MenuSummary(menu.Items());
        return UINT(0);
    });
    pObject->OnContextMenu(nullptr, CPoint(5, 5));
    // The hook refers to the local ids, so it must be removed before this function returns.
    ZqMenu::SetTrackHook({});
    return ids;
}

class TTBlockObjects : public ::testing::Test {
protected:
    // The services in force are noted in the initializer list, before the body installs the
    // recorder; the other way round the recorder would be restored as the previous one.
    TTBlockObjects() : m_previous(&UserServices())
    {
        SetGlyphPool(&m_pool);
        SetUserServices(&m_frame);
    }
    ~TTBlockObjects() override
    {
        // Both globals are reset in the destructor's body, while m_frame and m_pool still exist;
        // the members are destroyed only afterwards.
        SetUserServices(m_previous);
        SetGlyphPool(nullptr);
    }
    CGlyphPool m_pool;
    ObjectMenuRecorder m_frame;
    CUserServices* m_previous;
};

// The part of the menu before the entries that depend on the text's shape. It ends in a space and
// kTail begins with one, so a bracketed group fits between them.
const std::string kHead = "33095 - 57634 57635 32775 32913 - 33313 33314 [51222 51223 51224 51228 - 113] "
                          "[51284 51299 32802 32803] 32916 - 32829 51319 160 51302 - ";
const std::string kTail = " [33090 33091 33092 33093] 32915 33089 33100 [33329 33330] - [32785 140 165] 51296 - "
                          "32805 33264 33251";

TEST_F(TTBlockObjects, ContextMenuPerState)
{
    PageScene scene;
    CTTBlock* block = NewTextBlock("Bonjour");
    AddTail(scene.page.get(), block);
    // A gradient keeps the lightening entry of a plain fill out of the table below; that entry is
    // tested on its own at the end.
    SetBlockFill(*block, kFillGradient);
    struct Case {
        const char* name;
        std::function<void(CTTBlock&)> set;
        std::string ids;
    };
    // Two lines lose 32841, 32835 and 32840. Vertical text has no group at all, so kTail drops its
    // leading space to avoid two in a row. A block that is transformed or deformed also loses
    // 32915; the six characters removed are the number and the space before it.
    const Case cases[] = {
        {"one line", [](CTTBlock&) {}, kHead + "[32841 32835 32838 32840 32842 32837 32836 32839]" + kTail},
        {"two lines", [](CTTBlock& b) { b.m_nLastLine = 1; }, kHead + "[32838 32842 32837 32836 32839]" + kTail},
        {"vertical", [](CTTBlock& b) { b.m_nAlignment = 4; }, kHead + kTail.substr(1)},
        {"transformed", [](CTTBlock& b) { b.m_bUpright = FALSE; },
         kHead + "[32841 32835 32838 32840 32842 32837 32836 32839]" +
             std::string(kTail).replace(kTail.find(" 32915"), 6, "")},
        {"deformed", [](CTTBlock& b) { b.m_pDeformation = new TypedDeformation(kTransfoSpesSphere); },
         kHead + "[32844 32843]" + std::string(kTail).replace(kTail.find(" 32915"), 6, "")},
        {"on a circle", [](CTTBlock& b) { b.m_pDeformation = new TypedDeformation(kTransfoSpesCercle); },
         kHead + "[32843]" + std::string(kTail).replace(kTail.find(" 32915"), 6, "")},
    };
    for (const Case& c : cases) {
        // Each case changes one thing from this plain state, so what the case before it set has to
        // be undone first.
        block->m_nLastLine = 0;
        block->m_nAlignment = 1;
        block->m_bUpright = TRUE;
        block->RemoveDeformation();
        c.set(*block);
        EXPECT_EQ(ContextMenuIds(block), c.ids) << c.name;
    }
    // The last case leaves the circle on the block, which would alter the menu read below.
    block->RemoveDeformation();

    // A plain fill adds its lightening; the HTML setting adds the link.
    block->m_nAlignment = 1;
    SetBlockFill(*block, kFillSolid);
    scene.app.m_nHtmlMail = 1;
    const std::string ids = ContextMenuIds(block);
    // Sixteen characters are exactly the two added entries with their separators, so both must
    // stand at the very end, in this order.
    EXPECT_EQ(ids.substr(ids.size() - 16), " - 33080 - 33395") << ids;
}

// A field's menu never offers vertical text; inside a text it has no
// deformation change nor circle, on a page it follows its deformation.
// A scaling the user makes shows the text's new size in the style bars, the
// size the text gives when it is selected again; a transformation replayed
// without laying out (as a file is read) shows nothing.
TEST_F(TTBlockObjects, AScalingShowsTheNewSizeInTheStyleBars)
{
    std::unique_ptr<CTTBlock> block(NewTextBlock("Onde"));
    // Asks the block anew on each call, so the size shown is compared with the size after the
    // scaling. The other values are only there because GetCharFormat fills them all.
    auto height = [&] {
        CString face;
        int h = 0, alignment = 0, charSet = 0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        block->GetCharFormat(face, h, bold, italic, underline, alignment, charSet);
        return h;
    };
    const int before = height();
    ASSERT_GT(before, 0);
    // The factors build on each other: 2.0 and then 0.75 make 1.5 times the first size, which is
    // checked after the loop with a tolerance of 1 for whole-number sizes.
    for (const double factor : {2.0, 0.75}) {
        m_frame.sizes.clear();
        block->Transform(COperation(kTransformScale, factor, 0, 0, factor), TRUE, TRUE, TRUE);
        ASSERT_FALSE(m_frame.sizes.empty()) << factor;
        // Several sizes may be reported during one scaling; the last one is what stays in the
        // bars.
        EXPECT_EQ(m_frame.sizes.back(), height()) << factor;
    }
    EXPECT_NEAR(m_frame.sizes.back(), before * 1.5, 1);
    m_frame.sizes.clear();
    // The first and third flags are FALSE here, unlike in the loop; the same kind of scaling must
    // then report no size.
    block->Transform(COperation(kTransformScale, 2.0, 0, 0, 2.0), FALSE, TRUE, FALSE);
    EXPECT_TRUE(m_frame.sizes.empty());
}

TEST_F(TTBlockObjects, FieldContextMenuPerPlace)
{
    const std::string full = kHead + "[32841 32835 32838 32840 32842 32837 32836 32839] [32844 32843]" + kTail;
    // Takes entries out of the full menu, which holds both groups at once. Each token must occur
    // in it, since erase throws when find fails, and brings one space along, so "32844 " turns
    // [32844 32843] into [32843].
    const auto without = [&](std::initializer_list<const char*> tokens) {
        std::string s = full;
        for (const char* t : tokens)
            s.erase(s.find(t), std::strlen(t));
        return s;
    };
    PageScene scene;
    auto* field = new CTTField(0);
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfHeight = 24;
    CSettings style;
    // As with the block, a gradient keeps the plain fill's extra entry out of the expected list.
    style.m_fillKind = kFillGradient;
    field->BuildFromString("Nom", &lf, 1.0, style, 1);
    field->SetEditState(0);
    AddTail(scene.page.get(), field);
    EXPECT_EQ(ContextMenuIds(field), without({" 32915", "32844 "})) << "on a page";
    field->m_nAlignment = 4;
    EXPECT_EQ(ContextMenuIds(field), without({" 32915", "32844 ", "32841 "})) << "vertical";
    field->m_nAlignment = 1;
    // With a deformation of its own the field gets 32844 back but loses 32841.
    field->m_pDeformation = new TypedDeformation(kTransfoSpesSphere);
    EXPECT_EQ(ContextMenuIds(field), without({" 32915", "32841 "})) << "deformed";
    field->RemoveDeformation();

    CTTBlock* text = NewTextBlock("Bonjour");
    AddTail(scene.page.get(), text);
    // The field leaves the page before it joins the text, so it does not hang under two parents.
    scene.page->RemoveChild(field, 0);
    AddTail(text, field);
    EXPECT_EQ(ContextMenuIds(field), without({" 32915", "32844 ", "32841 "})) << "inside a text";
}

// The box spans the field's text, from its first character's left edge to
// its end, bottom corners below the top ones.
TEST_F(TTBlockObjects, FieldCharBoxSpansItsText)
{
    CTTField field(0);
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfHeight = 24;
    field.BuildFromString("Nom", &lf, 1.0, CSettings(), 1);
    field.SetEditState(0);
    field.RecalcLayout(0);
    const POINT* box = field.GetCharBox();
    // The pointer leads into the field's own array: there is nothing to free, and it is good only
    // as long as the field lives.
    ASSERT_EQ(box, field.m_ptBox);
    RECT text{};
    field.GetTextBounds(&text, FALSE);
    const int width = text.right - text.left;
    // The corners run bottom left, top left, top right, bottom right, with y growing downward.
    EXPECT_EQ(box[0].x, box[1].x) << "left edge";
    EXPECT_EQ(box[2].x, box[3].x) << "right edge";
    EXPECT_GT(box[0].y, box[1].y) << "bottom below top";
    // A lower bound only: nine tenths of the text's width leaves room for small differences at the
    // edges, yet a box around a single letter would fail.
    EXPECT_GT(box[2].x - box[1].x, width * 9 / 10) << "the whole text";
}

TEST_F(TTBlockObjects, ObjectMenuAndBarPerState)
{
    std::unique_ptr<CTTBlock> empty(NewTextBlock(""));
    // With only the end marker in the block, no request may be made, not even one that hides the
    // menu.
    empty->UpdateUI(TRUE);
    EXPECT_TRUE(m_frame.requests.empty());

    std::unique_ptr<CTTBlock> block(NewTextBlock("Bonjour"));
    struct Case {
        const char* name;
        std::function<void(CTTBlock&)> set;
        std::string request;
    };
    // Further lines cost the block 122 as well as 32841, 32840 and 32835; while editing only 122
    // is left.
    const Case cases[] = {
        {"one line", [](CTTBlock&) {}, "show 2 -1 32841 32840 32835 32839 32836 32838 32837 32842 -1 32829 122 -1 51302"},
        {"several lines", [](CTTBlock& b) { b.m_nLastLine = 2; },
         "show 2 -1 32839 32836 32838 32837 32842 -1 32829 -1 51302"},
        {"editing", [](CTTBlock& b) { b.SetEditState(1); }, "show 2 -1 122"},
        {"deformed", [](CTTBlock& b) { b.m_pDeformation = new TypedDeformation(kTransfoSpesSphere); },
         "show 2 -1 32844 32843 32842 -1 32829 122 -1 51302"},
        {"deformed, then transformed",
         [](CTTBlock& b) {
             b.m_pDeformation = new TypedDeformation(kTransfoSpesSphere);
             // Any change from the identity will do: a transformation after the deformation takes
             // 32844 away, leaving the same menu as for a circle.
             b.m_PostTransform.m_m11 = 2.0;
         },
         "show 2 -1 32843 32842 -1 32829 122 -1 51302"},
        {"on a circle", [](CTTBlock& b) { b.m_pDeformation = new TypedDeformation(kTransfoSpesCercle); },
         "show 2 -1 32843 32842 -1 32829 122 -1 51302"},
    };
    for (const Case& c : cases) {
        block->m_nLastLine = 0;
        block->SetEditState(0);
        block->RemoveDeformation();
        block->m_PostTransform = CTransformator();
        c.set(*block);
        // Cleared after the state is set, so that a request made while setting it is not counted.
        m_frame.requests.clear();
        block->UpdateUI(TRUE);
        // The whole list is compared, so UpdateUI must make exactly one request.
        EXPECT_EQ(m_frame.requests, std::vector<std::string>{c.request}) << c.name;
    }
    block->UpdateStyleBar();
    // The list has not been cleared since the test began, so this also shows that none of the
    // UpdateUI calls above brought up a bar.
    EXPECT_EQ(m_frame.bars, std::vector<ContextBar>{ContextBar::GraphicText});

    for (UINT id : {32835u, 32836u, 32837u, 32838u, 32839u, 32840u, 32841u, 32842u, 32843u, 32844u}) {
        CString s;
        EXPECT_TRUE(s.LoadString(id)) << id;
        // The text after the newline must not be empty. Without a newline Find gives -1, Mid
        // starts at 0 and the whole string is looked at.
        EXPECT_FALSE(s.Mid(s.Find('\n') + 1).IsEmpty()) << id;
    }
}

TEST_F(TTBlockObjects, LandedCallersOnRealBlocks)
{
    // Text on a curve: offered for one line, not for two.
    for (const char* text : {"Bonjour", "Bonjour\rmonde"}) {
        PageScene scene;
        CTTBlock* block = NewTextBlock(text);
        CDraw* curve = NewRectangle(0, 0, 100000, 100000);
        AddTail(scene.page.get(), block);
        AddTail(scene.page.get(), curve, 200000, 0);
        scene.page->SelectObject(block, FALSE);
        // TRUE adds the curve to the selection instead of replacing it, so the selection group
        // holds the text and the curve together.
        scene.page->SelectObject(curve, TRUE);
        const std::string ids = ContextMenuIds(scene.page->GetSelectionGroup());
        EXPECT_EQ(ids.find("32833") != std::string::npos, block->m_nLastLine == 0) << ids;
    }

    // The "FX" value of a block is its width.
    {
        std::unique_ptr<CTTBlock> block(NewTextBlock("Bonjour"));
        block->SetInternalName("FX");
        CObList list;
        block->CollectNameRefs(&list);
        ASSERT_EQ(list.GetCount(), 1);
        auto* ref = static_cast<CNameRef*>(list.GetHead());
        CRect box;
        block->GetTextBox(&box);
        EXPECT_EQ(ref->m_nValue, box.Width());
        // Without this check, two widths of 0 would pass as equal.
        EXPECT_GT(ref->m_nValue, 0);
        // The list holds plain pointers and frees nothing, so the reference is deleted by hand.
        delete ref;
    }

    // A block holding only its end marker goes.
    {
        PageScene scene;
        auto* group = new CComplexDraw;
        AddTail(scene.page.get(), group);
        AddTail(group, NewRectangle(0, 0, 1000, 1000));
        CTTBlock* empty = NewTextBlock("");
        AddTail(group, empty);
        AddTail(group, NewTextBlock("A"));
        // Declared after the scene and so destroyed before it, while the document it was given
        // still exists.
        CMultiTask task(&scene.doc);
        group->DeleteEmptyTexts(&task);
        // Of the rectangle, the empty text and "A", only the empty text goes, and the task holds
        // that one removal.
        EXPECT_EQ(group->GetChildCount(), 2);
        EXPECT_EQ(task.GetCount(), 1);
    }
}

} // namespace
