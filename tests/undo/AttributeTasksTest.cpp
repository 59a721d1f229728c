// Object attribute tasks: lock levels, text wrap, star characteristics,
// internal names, complex types, page formats, barcodes, word-art texts,
// bubble tails and hidden extensions, exchanged and given back.
#include "tables/CBarCode.h"
#include "undo/CBarCodePropertiesTask.h"
#include "undo/CChangePointePhylactere.h"
#include "undo/CChangeStylePhylactereTask.h"
#include "undo/CChangeTextTagTask.h"
#include "undo/CHideExtTask.h"
#include "tables/CArborescenceCpx.h"
#include "undo/CChangeCaracStarTask.h"
#include "undo/CComplexTypeTask.h"
#include "undo/CDeverrouilleTask.h"
#include "undo/CHabillageTask.h"
#include "undo/CInternalNameTask.h"
#include "undo/CUpdateCaractTask.h"
#include "undo/CVerrouilleTask.h"

#include "drawing/CEtoile.h"
#include "tests/undo/AttributeTestObjects.h"
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>

namespace undo_test {
// Defines the run-time class data of CTestTag, which must exist once in the program. The
// round-trip table also creates CTestTag objects and depends on this definition at link time.
IMPLEMENT_SERIAL(CTestTag, CTag, 1)
} // namespace undo_test

using namespace undo_test;

namespace {

using AttributeTask = UndoHarness;

TextWrap WrapOf(CDraw* p)
{
    TextWrap w;
    p->GetWrap(&w);
    return w;
}

// Changes the wrap without touching the page's count of wrapping objects. A test that looks at the
// count has to call CountWrapping with -1 before and 1 after.
void SetWrap(CDraw* p, int mode)
{
    TextWrap old;
    p->ExchangeTextWrap(&old, TextWrap{mode, 1, 10 * mode});
}

} // namespace

TEST_F(AttributeTask, LockingAMixedSelectionSwapsTheLevels)
{
    CDraw* pFree = AddBox(1, 0, 0);
    CDraw* pLocked = AddBox(1, 2000, 0);
    Select({pFree, pLocked});
    pLocked->SetLockLevel(1);
    // AddTask also carries the task out, so the new levels can be read straight away. Each object
    // is toggled by itself: 0 and 1 become 1 and 0.
    m_stack.AddTask(new CVerrouilleTask(&m_doc, 1, 0));
    EXPECT_EQ(pFree->GetLockLevel(), 1);
    EXPECT_EQ(pLocked->GetLockLevel(), 0);
    m_stack.Undo();
    EXPECT_EQ(pFree->GetLockLevel(), 0);
    EXPECT_EQ(pLocked->GetLockLevel(), 1);
}

TEST_F(AttributeTask, LockingThePageLeavesHiddenObjectsAlone)
{
    CDraw* a = AddBox(1, 0, 0);
    CDraw* pHidden = AddBox(1, 2000, 0);
    pHidden->SetLockLevel(kLockHidden);
    // No object is selected: with 1 as its last argument the task goes over the page's objects,
    // and it passes over the hidden one. ExpectRoundTrip leaves the task done, so the checks below
    // see the new state and a single Undo takes it back.
    ExpectRoundTrip([&] { return new CVerrouilleTask(&m_doc, 1, 1); });
    EXPECT_EQ(a->GetLockLevel(), 1);
    EXPECT_EQ(pHidden->GetLockLevel(), kLockHidden);
    m_stack.Undo();
    EXPECT_EQ(a->GetLockLevel(), 0);
    EXPECT_EQ(pHidden->GetLockLevel(), kLockHidden);
    // This task is never put on the undo stack; it is made just to read its name.
    EXPECT_STREQ(CVerrouilleTask(&m_doc, 1, 1).GetName(), "Verrouiller");
}

TEST_F(AttributeTask, LockingAnEmptyPageIsSafe)
{
    // With no object on the page the task has nothing to lock, yet it must still go through do,
    // undo and redo and leave the selection empty.
    ExpectRoundTrip([&] { return new CVerrouilleTask(&m_doc, 1, 1); });
    EXPECT_EQ(Page(1)->GetSelectionGroup()->GetChildCount(), 0);
}

TEST_F(AttributeTask, UnlockToggles)
{
    CDraw* pHidden = AddBox(1, 0, 0);
    CDraw* pFree = AddBox(1, 2000, 0);
    pHidden->SetLockLevel(kLockHidden);
    Select({pFree});
    auto* pList = new CComplexDraw;
    for (CDraw* p : {pHidden, pFree}) {
        const POINT at{0, 0};
        pList->AddOffsetsTail(&at);
        // The list refers to the objects without becoming their parent, so they remain the page's
        // children while the task holds the list.
        pList->AddChildTail(0, 0, p);
    }
    m_stack.AddTask(new CDeverrouilleTask(&m_doc, pList));
    EXPECT_EQ(pHidden->GetLockLevel(), 0);
    EXPECT_EQ(pFree->GetLockLevel(), 1);
    EXPECT_EQ(Page(1)->GetSelectionGroup()->GetChildCount(), 0); // locked ones leave it
    m_stack.Undo();
    EXPECT_EQ(pHidden->GetLockLevel(), 1); // a toggle: the hidden level does not come back
    EXPECT_EQ(pFree->GetLockLevel(), 0);
    m_stack.RemoveAll(); // the list goes, the objects stay
    EXPECT_EQ(Page(1)->GetChildCount(), 2);
}

TEST_F(AttributeTask, WrapGivesEachObjectItsOwnValuesBack)
{
    CDraw* objects[] = {AddBox(1, 0, 0), AddBox(1, 2000, 0), AddBox(1, 4000, 0)};
    const int modes[] = {0, 2, 5};
    CPage* pPage = Page(1);
    for (int i = 0; i < 3; ++i) {
        // The object is counted out under its old mode and counted in under the new one. In the
        // other order the page's total would no longer match its objects.
        pPage->CountWrapping(objects[i], -1);
        SetWrap(objects[i], modes[i]);
        pPage->CountWrapping(objects[i], 1);
    }
    const int counted = pPage->GetWrappingChildCount();
    // Mode 0 is not counted, so modes 0, 2 and 5 make 2. The later checks build on this number,
    // hence an assertion that stops the test.
    ASSERT_EQ(counted, 2);
    Select({objects[0], objects[1], objects[2]});
    ExpectRoundTrip([&] { return new CHabillageTask(&m_doc, TextWrap{3, 0, 50}); });
    for (CDraw* p : objects)
        EXPECT_EQ(WrapOf(p).mode, 3);
    // All three objects now wrap. Two were counted before, so only the one that had mode 0 adds to
    // the total: 2 becomes 3.
    EXPECT_EQ(pPage->GetWrappingChildCount(), counted + 1);
    m_stack.Undo();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(WrapOf(objects[i]).mode, modes[i]);
        // The distances to come back are 0, 20 and 50, where the task had set 50 on all three
        // objects.
        EXPECT_EQ(WrapOf(objects[i]).distance, 10 * modes[i]);
    }
    EXPECT_EQ(pPage->GetWrappingChildCount(), counted);
}

TEST_F(AttributeTask, NoWrapLowersTheCount)
{
    CDraw* p = AddBox(1, 0, 0);
    CPage* pPage = Page(1);
    pPage->CountWrapping(p, -1);
    SetWrap(p, 3);
    pPage->CountWrapping(p, 1);
    const int counted = pPage->GetWrappingChildCount();
    Select({p});
    // Mode 0 takes the object out of the count, from 1 to 0, and undo puts it back.
    m_stack.AddTask(new CHabillageTask(&m_doc, TextWrap{0, 0, 0}));
    EXPECT_EQ(pPage->GetWrappingChildCount(), counted - 1);
    m_stack.Undo();
    EXPECT_EQ(pPage->GetWrappingChildCount(), counted);
    EXPECT_STREQ(CHabillageTask(&m_doc, TextWrap{}).GetName(), "Habillage...");
}

TEST_F(AttributeTask, StarCharacteristicsAreExchanged)
{
    // The argument orders differ: the constructor takes the number 5 and then the flag 1, while
    // the task below takes the flag 0 and then the number 7.
    auto* pStar = new CEtoile(5, 1, CRect(0, 0, 2000, 2000), CSettings(), 0.5);
    document_test::Place(*Page(1), pStar, 100, 100);
    Select({pStar});
    ExpectRoundTrip([&] { return new CChangeCaracStarTask(&m_doc, 0, 7, 0.5); });
    // Neither state of the star has these starting values, so a getter that wrote nothing would
    // fail the checks.
    int flag = -1, n = 0;
    double ratio = 0;
    pStar->GetCharacteristics(&flag, &n, &ratio);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(n, 7);
    m_stack.Undo();
    pStar->GetCharacteristics(&flag, &n, &ratio);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(n, 5);
}

TEST_F(AttributeTask, InternalNameKeepsItsBytes)
{
    CDraw* p = AddBox(1, 0, 0);
    // The first byte lies outside ASCII. Undo has to give back the same bytes, with no conversion
    // on the way.
    p->SetInternalName("\xB5@1");
    Select({p});
    ExpectRoundTrip([&] { return new CInternalNameTask(&m_doc, "LINK:http://example.org"); });
    EXPECT_EQ(p->GetInternalName(), CString("LINK:http://example.org"));
    m_stack.Undo();
    EXPECT_EQ(p->GetInternalName(), CString("\xB5@1"));
}

TEST_F(AttributeTask, ComplexTypeAloneChanges)
{
    auto* pGroup = static_cast<CComplexDraw*>(document_test::Place(*Page(1), new CComplexDraw));
    // Clears what placing the group has recorded, so that the next Take shows what the task alone
    // caused.
    Take();
    m_stack.AddTask(new CComplexTypeTask(&m_doc, pGroup, kComplexTextInFigure));
    EXPECT_EQ(pGroup->GetComplexType(), kComplexTextInFigure);
    EXPECT_TRUE(Take().empty()); // no page change, no view service
    m_stack.Undo();
    // A new CComplexDraw starts as kComplexGroup, so this is the type undo returns to.
    EXPECT_EQ(pGroup->GetComplexType(), kComplexGroup);
}

TEST_F(AttributeTask, PageFormatComesBack)
{
    CPage* pPage = Page(2);
    // The custom size keeps the measures given; a table entry gives its own.
    const int custom = CPaperSizeTable::kCount - 1;
    // After the size come the half turn, the paper index, the portrait flag and the top, bottom,
    // left and right margins. The task's setup differs in each of these but the paper index, so
    // every exchanged value shows.
    pPage->SetPageFormat(PageSetup{CSize(21000, 29700), 0, custom, 1, 100, 200, 300, 400}, 0, 0);
    // The fit flag is not part of PageSetup. The task takes it as its last argument, here 0, and
    // has to keep the old 1 for undo.
    pPage->m_bFit = 1;
    m_stack.AddTask(
        new CUpdateCaractTask(&m_doc, pPage, PageSetup{CSize(29700, 21000), 1, custom, 0, 1, 2, 3, 4}, 0));
    PageSetup setup = pPage->GetPageSetup();
    EXPECT_EQ(setup.size, CSize(29700, 21000));
    EXPECT_EQ(pPage->m_bFit, 0);
    m_stack.Undo();
    setup = pPage->GetPageSetup();
    EXPECT_EQ(setup.size, CSize(21000, 29700));
    EXPECT_EQ(setup.halfTurn, 0);
    EXPECT_EQ(setup.paperIndex, custom);
    EXPECT_EQ(setup.portrait, 1);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ((std::vector<int>{setup.top, setup.bottom, setup.left, setup.right}),
              (std::vector<int>{100, 200, 300, 400}));
    EXPECT_EQ(pPage->m_bFit, 1);
}

TEST(BarCode, ValuesAndCheckDigits)
{
    // A check of -1 means there is no check digit to compare. For 400638133393 the digits weighted
    // 1, 3, 1, 3... add up to 89, so 1 completes 90; for the EAN-8 9638507, weighted 3, 1, 3...,
    // the sum is 86 and the digit 4. The Code 128 literal is split because the f that follows
    // would otherwise be read as part of the hexadecimal escape.
    struct Case {
        const char* text;
        int type;
        const char* value;
        int check;
    } cases[] = {
        {"4006381333931", CBarCode::kEan13, "400638133393", 1}, // check digit recomputed
        {"400638133393", CBarCode::kEan13, "400638133393", 1},
        {"9638507", CBarCode::kEan8, "9638507", 4},
        {"000000000000", CBarCode::kEan13, "000000000000", 0},
        {"40063813339", CBarCode::kEan13, "000000000000", 0},  // too short: zeros
        {"4006381A3393", CBarCode::kEan13, "000000000000", 0}, // not a digit: zeros
        {"R\xE9" "f. 12", CBarCode::kCode128, "R\xE9" "f. 12", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CBarCode code;
        code.SetValue(c.text, c.type);
        EXPECT_EQ(code.GetType(), c.type);
        // The text kept for an EAN code leaves out the check digit: a thirteenth digit in the
        // input is dropped, and the computed one is the last of the elements.
        EXPECT_EQ(code.GetText(), CString(c.value));
        if (c.check >= 0) {
            EXPECT_EQ(code.GetElements().back(), c.check);
        }
    }
    CBarCode none;
    // Type 3 has no coding here, and both the elements and the text stay empty, unlike a bad EAN
    // value, which becomes zeros.
    none.SetValue("12345678", 3);
    EXPECT_TRUE(none.GetElements().empty());
    EXPECT_TRUE(none.GetText().IsEmpty());
}

TEST_F(AttributeTask, BarCodeFromEan13ToCode128AndBack)
{
    auto* pCode = new CBarCode;
    pCode->SetValue("400638133393", CBarCode::kEan13);
    document_test::Place(*Page(1), pCode, 100, 100);
    Select({pCode});
    ExpectRoundTrip([&] {
        // The last two arguments are the new m_bShowNumber and m_nRotation. The barcode starts
        // with 1 and 0, as the checks after Undo show.
        return new CBarCodePropertiesTask(&m_doc, CBarCode::kCode128, "ABC-12", 0, 2);
    });
    EXPECT_EQ(pCode->GetType(), CBarCode::kCode128);
    EXPECT_EQ(pCode->GetText(), CString("ABC-12"));
    EXPECT_EQ(pCode->m_bShowNumber, 0);
    EXPECT_EQ(pCode->m_nRotation, 2);
    m_stack.Undo();
    EXPECT_EQ(pCode->GetType(), CBarCode::kEan13);
    EXPECT_EQ(pCode->GetText(), CString("400638133393"));
    // The check digit is an element and not part of the text, so this shows that undo restores the
    // elements too.
    EXPECT_EQ(pCode->GetElements().back(), 1);
    EXPECT_EQ(pCode->m_bShowNumber, 1);
    EXPECT_EQ(pCode->m_nRotation, 0);
    EXPECT_STREQ(CBarCodePropertiesTask(&m_doc, 0, "", 1, 0).GetName(), "Changement Code-Barres");
}

// A field-bound barcode whose type changes gets back the previous type's
// text: too short for EAN-13, it becomes zeros, and undo gives the EAN-8.
TEST_F(AttributeTask, ShortBarCodeValueBecomesZeros)
{
    auto* pCode = new CBarCode;
    pCode->SetValue("9638507", CBarCode::kEan8);
    document_test::Place(*Page(1), pCode, 100, 100);
    Select({pCode});
    // Two digits are not the twelve EAN-13 needs, so the text becomes twelve zeros. The old text
    // cannot be worked out from that, so undo depends on what the task kept.
    ExpectRoundTrip([&] { return new CBarCodePropertiesTask(&m_doc, CBarCode::kEan13, "12", 0, 1); });
    EXPECT_EQ(pCode->GetType(), CBarCode::kEan13);
    EXPECT_EQ(pCode->GetText(), CString("000000000000"));
    EXPECT_EQ(pCode->m_nRotation, 1);
    m_stack.Undo();
    EXPECT_EQ(pCode->GetType(), CBarCode::kEan8);
    EXPECT_EQ(pCode->GetText(), CString("9638507"));
    EXPECT_EQ(pCode->m_nRotation, 0);
}

TEST_F(AttributeTask, TagTextIsExchanged)
{
    auto* pTag = new CTestTag;
    pTag->SetText("Bonjour");
    document_test::Place(*Page(1), pTag, 100, 100);
    Select({pTag});
    // Accented letters are written as single bytes, and the comparison below expects them
    // unchanged.
    ExpectRoundTrip([&] { return new CChangeTextTagTask(&m_doc, "\xC0 bient\xF4t"); });
    CString text;
    EXPECT_TRUE(pTag->GetTagText(text));
    EXPECT_EQ(text, CString("\xC0 bient\xF4t"));
    m_stack.Undo();
    pTag->GetTagText(text);
    EXPECT_EQ(text, CString("Bonjour"));
    EXPECT_STREQ(CChangeTextTagTask(&m_doc, "").GetName(), "Modifier le texte");
}

// Real word art: do, undo and redo each rebuild the pieces with the text.
TEST_F(AttributeTask, WordArtTextTaskRebuildsThePieces)
{
    CTag* pTag = CTag::CreateFromStyle(4);
    STagStyle record;
    // The defaults are read for the same style number as the object was created with, then
    // adjusted before the text is built.
    CTag::GetStyleDefaults(4, record);
    record.paramA = 1;
    pTag->InitFromText("Un", 0, "Liberation Sans", record, 20.0);
    document_test::Place(*Page(1), pTag, 100, 100);
    Select({pTag});
    // Each letter makes two pieces in this style: "Un" gives 4 and "Trois" gives 10.
    EXPECT_EQ(pTag->GetChildCount(), 4);
    auto expect = [&](const char* text, int pieces, int builds) {
        CString now;
        pTag->GetTagText(now);
        EXPECT_EQ(now, CString(text));
        EXPECT_EQ(pTag->GetChildCount(), pieces);
        EXPECT_EQ(CTag::BuildCount(), builds);
    };
    // The build counter is shared by all CTag objects and has already counted the first text, so
    // the test measures from here. Do, undo and redo must each add exactly one.
    const int builds = CTag::BuildCount();
    m_stack.AddTask(new CChangeTextTagTask(&m_doc, "Trois"));
    expect("Trois", 10, builds + 1);
    m_stack.Undo();
    expect("Un", 4, builds + 2);
    m_stack.Redo();
    expect("Trois", 10, builds + 3);
}

TEST_F(AttributeTask, BubbleTailIsExchangedAndBoundsFollow)
{
    const CRect body(-1000, -500, 1000, 500);
    auto* pBubble = new CPhylactere(0, 0, 1.0, 0, 0, body, CPhylactere::kComics);
    document_test::Place(*Page(1), pBubble, 500, 500);
    Select({pBubble});
    ExpectRoundTrip([&] { return new CChangePointePhylactere(&m_doc, 3000, 2500); });
    EXPECT_EQ(pBubble->GetTailPoint(), CPoint(3000, 2500));
    // The bounds join the body and the tail: the tail at (3000, 2500) moves the right and bottom
    // edges, while the left and top stay at -1000 and -500.
    EXPECT_EQ(pBubble->Rect(), CRect(-1000, -500, 3000, 2500));
    m_stack.Undo();
    // The first tail point is the body's bottom right corner, which is why the bounds equal the
    // body before the task and after undo.
    EXPECT_EQ(pBubble->GetTailPoint(), CPoint(1000, 500));
    EXPECT_EQ(pBubble->Rect(), body);
    EXPECT_STREQ(CChangePointePhylactere(&m_doc, 0, 0).GetName(),
                 "D\xE9placement de la pointe du phylact\xE8re");
}

TEST_F(AttributeTask, BubbleStyleAndScrollRollsAreExchanged)
{
    auto* pBubble = new CPhylactere(0, 0, 1.0, 0, 0, CRect(-1000, -500, 1000, 500), CPhylactere::kClassicRight);
    pBubble->ComputeFactors();
    document_test::Place(*Page(1), pBubble, 500, 500);
    Select({pBubble});
    ExpectRoundTrip([&] { return new CChangeStylePhylactereTask(&m_doc, 3); });
    EXPECT_EQ(pBubble->GetStyle(), 3);
    m_stack.Undo();
    // Style 1 is kClassicRight, the one the bubble was made with.
    EXPECT_EQ(pBubble->GetStyle(), 1);
    EXPECT_STREQ(CChangeStylePhylactereTask(&m_doc, 0).GetName(), "Style du phylact\xE8re");

    // A scroll's rolls take the length the handle's drag gave.
    auto* pScroll = new CParchemin(0, 0, 1.0, 0, 0, CRect(-1500, -750, 1500, 750), 0);
    document_test::Place(*Page(1), pScroll, 4000, 500);
    Select({pScroll});
    ExpectRoundTrip([&] { return new CChangeEnroulementParcheminTask(&m_doc, 34); });
    EXPECT_EQ(pScroll->GetRollPercent(), 34);
    m_stack.Undo();
    // The test sets no roll length itself, so 20 is the value the scroll was made with.
    EXPECT_EQ(pScroll->GetRollPercent(), 20);
    EXPECT_STREQ(CChangeEnroulementParcheminTask(&m_doc, 0).GetName(), "Style du phylact\xE8re");
}

TEST_F(AttributeTask, HidingExtensionsTwiceGivesTheFirstTexts)
{
    // The names cover the cases of the rule: the last extension goes, so archive.tar.gz keeps
    // .tar; a dot at the start does not begin an extension; a name without a dot stays as it is.
    CArborescenceTxt* pList = MakeTestFileList({"lettre.doc", ".profile", "archive.tar.gz", "notes"});
    document_test::Place(*Page(1), pList, 100, 100);
    Select({pList});
    auto text = [&] {
        CString t;
        pList->GetText(t, 1);
        // Copied into a std::string because t is gone when the lambda returns.
        return std::string(t.GetString());
    };
    ExpectRoundTrip([&] { return new CHideExtTask(&m_doc); });
    EXPECT_EQ(text(), "lettre\r.profile\rarchive.tar\rnotes");
    m_stack.Undo();
    EXPECT_EQ(text(), "lettre.doc\r.profile\rarchive.tar.gz\rnotes");
    // Undo has to clear the flag as well as bring the texts back, otherwise the list would still
    // count as hiding its extensions.
    EXPECT_FALSE(pList->HidesExtensions());
    EXPECT_FALSE(pList->IsTreeDiagram());
    EXPECT_STREQ(CHideExtTask(&m_doc).GetName(), "Modifier caract\xE9ristiques");
}

TEST_F(AttributeTask, HidingExtensionsOnATreeDiagramRenamesItsLabels)
{
    auto* pTree = new CArborescenceCpx;
    // The first entry names std::tuple so that the others can be plain braces of the same type.
    // Branch 1 is the root, with parent 0, and the two files name it as their parent.
    for (const auto& [number, parent, kind, name] :
         {std::tuple{1, 0, 1, "root"}, {2, 1, 3, "lettre.doc"}, {3, 1, 3, "archive.tar.gz"}}) {
        SBranche b;
        b.m_nNumber = number;
        b.m_nParent = parent;
        b.m_nKind = kind;
        b.m_strName = name;
        pTree->AddBranch(b);
    }
    pTree->Rebuild();
    // The labels read below come from these nodes, so the test stops here if they cannot be built.
    ASSERT_TRUE(pTree->BuildNodes(pTree->MakePicture(), 1.0));
    document_test::Place(*Page(1), pTree, 100, 100);
    Select({pTree});
    auto labels = [&] {
        std::vector<CString> names;
        pTree->GetNames(names);
        return names;
    };
    ExpectRoundTrip([&] { return new CHideExtTask(&m_doc); });
    // Three branches give two names: the root is not among them. The shortening follows the same
    // rule as in the text list.
    EXPECT_EQ(labels(), (std::vector<CString>{"lettre", "archive.tar"}));
    m_stack.Undo();
    EXPECT_EQ(labels(), (std::vector<CString>{"lettre.doc", "archive.tar.gz"}));
    EXPECT_FALSE(pTree->HidesExtensions());
}
