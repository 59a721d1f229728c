// The style, extrusion and attribute tasks in the round-trip table: each
// row's undo and redo give back the page records, the selection and both
// selection points exactly.
#include "tables/CBarCode.h"
#include "undo/CBarCodePropertiesTask.h"
#include "undo/CChangeCaracStarTask.h"
#include "undo/CChangePointePhylactere.h"
#include "undo/CChangeSettingsDrawTask.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CChangeTextTagTask.h"
#include "undo/CComplexTypeTask.h"
#include "undo/CDeverrouilleTask.h"
#include "undo/CExtrusionTask.h"
#include "undo/CHabillageTask.h"
#include "undo/CHideExtTask.h"
#include "undo/CInternalNameTask.h"
#include "undo/CUpdateCaractTask.h"
#include "undo/CVerrouilleTask.h"

#include "drawing/CEtoile.h"
#include "drawing/CRectangle.h"
#include "tests/undo/AttributeTestObjects.h"
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>

using namespace undo_test;

namespace {

// A 1 cm rectangle at (x, 0) in front of page 1, filled with colour.
CDraw* Rect(UndoHarness& h, int x, COLORREF colour = RGB(1, 2, 3))
{
    auto* p = new CRectangle;
    CSettings style;
    style.m_fillColor = colour;
    BuildRectangleObject(p, 0, 0, 1000, 1000, 1.0, style, FALSE);
    // Place puts the newest object in front, as child 0. A row that makes two objects therefore
    // finds the first one again with Child(h, 1).
    return document_test::Place(*h.Page(1), p, x, 0);
}

// Page 1's child at index (0 the front).
CDraw* Child(UndoHarness& h, int index)
{
    // The loop takes index + 1 steps, so index 0 reads one child. It also ends when the position
    // runs out: an index past the end gives the last child read, and a page without a first
    // position gives null.
    POSITION pos = h.Page(1)->GetFirstChildPosition(nullptr);
    CDraw* p = nullptr;
    for (int i = 0; i <= index && pos; ++i)
        p = h.Page(1)->GetNextChild(&pos);
    return p;
}

// A group of two rectangles at (x, 0), made from page 1's two front objects.
CComplexDraw* GroupOfTwo(UndoHarness& h, int x)
{
    // The rectangle at x + 2000 is made first so that the one at x ends up in front and enters the
    // group first. With x = 500 they stand at 500 and 2500 on the page, and at 0 and 2000 within
    // the group.
    Rect(h, x + 2000, RGB(5, 0, 0));
    Rect(h, x, RGB(6, 0, 0));
    auto* pGroup = new CComplexDraw;
    for (int i = 0; i < 2; ++i) {
        // Index 0 both times, because removing the front object brings the next one forward.
        CDraw* c = Child(h, 0);
        POINT at{0, 0};
        // The offset is read while the page still holds the child, so this has to come before
        // RemoveChild.
        h.Page(1)->GetDirectChildOffset(&at, c);
        h.Page(1)->RemoveChild(c, 0);
        at.x -= x;
        pGroup->AddOffsetsTail(&at);
        pGroup->AddChildTail(at.x, at.y, c);
        // The child has left the page for the group, so its parent must follow. ListOf leaves this
        // step out because its objects stay on the page.
        c->SetParent(pGroup);
    }
    pGroup->RecalcBounds(0, 0, 1);
    return static_cast<CComplexDraw*>(document_test::Place(*h.Page(1), pGroup, x, 0));
}

CSettings Fill(COLORREF colour)
{
    CSettings s;
    s.m_fillColor = colour;
    return s;
}

// Sets an object's wrap and keeps its page's count of wrapping objects in step.
void SetCountedWrap(CDraw* p, int mode)
{
    CPage* pPage = p->GetPage();
    // The count depends on the mode the object has at the moment of the call, so it is taken out
    // under the old mode and put back under the new one. Going from mode 0 to 2 takes off nothing,
    // then adds one.
    pPage->CountWrapping(p, -1);
    TextWrap old;
    p->ExchangeTextWrap(&old, TextWrap{mode, 1, 10 * mode});
    pPage->CountWrapping(p, 1);
}

// The unlock task's list: refers to the objects, owns none.
CComplexDraw* ListOf(std::initializer_list<CDraw*> objects)
{
    auto* pList = new CComplexDraw;
    for (CDraw* p : objects) {
        // Zero offsets keep the list's offsets and children in step; the objects themselves are
        // not moved.
        const POINT at{0, 0};
        pList->AddOffsetsTail(&at);
        pList->AddChildTail(0, 0, p);
    }
    return pList;
}

// Each row holds a name, a setup that may be null and a function that makes the task. The two
// functions share nothing but the harness, so the second one finds the objects again through Child
// or the selection.
const RoundTripRow kAttributeRows[] = {
    {"FillOnTwoObjects", [](UndoHarness& h) { h.Select({Rect(h, 0), Rect(h, 2000)}); },
     [](UndoHarness& h) -> CTask* {
         return new CChangeSettingsTask(&h.m_doc, Fill(RGB(9, 9, 9)), 8);
     }},
    {"FillKindOnAGroupAndItsChildren", [](UndoHarness& h) { h.Select({GroupOfTwo(h, 500)}); },
     [](UndoHarness& h) -> CTask* {
         CSettings s;
         s.m_fillKind = kFillHatch;
         return new CChangeSettingsTask(&h.m_doc, s, 14);
     }},
    {"FillAlongAColourMark",
     [](UndoHarness& h) {
         CDraw* b = Rect(h, 3000, RGB(1, 0, 0));
         CDraw* a = Rect(h, 0, RGB(1, 0, 0));
         // Both objects carry mark 5 but just one is selected, so whatever the task changes on the
         // other along the mark has to be undone there too.
         a->SetColorMark(5);
         b->SetColorMark(5);
         h.Select({a});
     },
     [](UndoHarness& h) -> CTask* {
         return new CChangeSettingsTask(&h.m_doc, Fill(RGB(7, 7, 7)), 8);
     }},
    {"DrawTaskOnAnUnselectedObject",
     [](UndoHarness& h) {
         Rect(h, 3000);
         h.Select({Rect(h, 0)});
     },
     [](UndoHarness& h) -> CTask* {
         // Child 1 is the rectangle made first, at 3000; the selected one is in front of it. The
         // task is given its target and does not take it from the selection.
         return new CChangeSettingsDrawTask(&h.m_doc, Child(h, 1), Fill(RGB(3, 3, 3)), 8, 0);
     }},
    {"DrawTaskAtOnce", [](UndoHarness& h) { h.Select({Rect(h, 0)}); },
     [](UndoHarness& h) -> CTask* {
         return new CChangeSettingsDrawTask(&h.m_doc, Child(h, 0), Fill(RGB(3, 3, 3)), 8, 1);
     }},
    {"ShadowsRemovedWhenOneHasNone",
     [](UndoHarness& h) {
         CDraw* b = Rect(h, 3000);
         CDraw* a = Rect(h, 0);
         const CExtrusionParams shadow(200, 300, 1.0, 4, 1);
         // Only a gets a shadow, so undo has to give it back to a and still leave b without one.
         a->BuildExtrusion(&shadow);
         h.Select({a, b});
     },
     [](UndoHarness& h) -> CTask* { return new CExtrusionTask(&h.m_doc, -1); }},
    {"ShadowBuilt", [](UndoHarness& h) { h.Select({Rect(h, 0), Rect(h, 2000)}); },
     [](UndoHarness& h) -> CTask* {
         return new CExtrusionTask(&h.m_doc, CExtrusionParams(0, 5, 1.0, 4, 1));
     }},
    {"ExtrusionOfOneObject", [](UndoHarness& h) { Rect(h, 0); },
     [](UndoHarness& h) -> CTask* {
         // Nothing is selected in this row: this form of the task takes the object itself.
         return new CExtrusionTask(&h.m_doc, Child(h, 0), CExtrusionParams(100, 100, 1.0, 4, 0));
     }},
    {"WrapOnModes025",
     [](UndoHarness& h) {
         CDraw* a = Rect(h, 0);
         CDraw* b = Rect(h, 2000);
         CDraw* c = Rect(h, 4000);
         // The object a keeps the wrap it was made with, while b and c get modes 2 and 5 with
         // distances 20 and 50. One common value could not restore all three.
         SetCountedWrap(b, 2);
         SetCountedWrap(c, 5);
         h.Select({a, b, c});
     },
     [](UndoHarness& h) -> CTask* { return new CHabillageTask(&h.m_doc, TextWrap{3, 0, 50}); }},
    {"ComplexType", [](UndoHarness& h) { GroupOfTwo(h, 0); },
     [](UndoHarness& h) -> CTask* {
         return new CComplexTypeTask(&h.m_doc, CComplexDraw::AsComplex(Child(h, 0)),
                                     kComplexTextInFigure);
     }},
    {"LockMixedSelection",
     [](UndoHarness& h) {
         CDraw* pLocked = Rect(h, 2000);
         // One object at level 1 and one at 0: the task toggles each by itself, so the levels swap
         // and undo must swap them back.
         pLocked->SetLockLevel(1);
         h.Select({Rect(h, 0), pLocked});
     },
     [](UndoHarness& h) -> CTask* { return new CVerrouilleTask(&h.m_doc, 1, 0); }},
    {"LockPage",
     [](UndoHarness& h) {
         Rect(h, 0)->SetLockLevel(kLockHidden);
         h.Select({Rect(h, 2000)});
     },
     [](UndoHarness& h) -> CTask* { return new CVerrouilleTask(&h.m_doc, 1, 1); }},
    {"LockEmptyPage", nullptr,
     [](UndoHarness& h) -> CTask* { return new CVerrouilleTask(&h.m_doc, 1, 1); }},
    {"UnlockLocked",
     [](UndoHarness& h) {
         Rect(h, 0)->SetLockLevel(kLockLocked);
         h.Select({Rect(h, 2000)});
     },
     [](UndoHarness& h) -> CTask* {
         // Child 1 is the locked rectangle, made first. The task works on this list and not on the
         // selection, which holds the other object.
         return new CDeverrouilleTask(&h.m_doc, ListOf({Child(h, 1)}));
     }},
    {"BarCode",
     [](UndoHarness& h) {
         auto* p = new CBarCode;
         // Twelve digits are given; the thirteenth, the check digit, is computed from them.
         p->SetValue("400638133393", CBarCode::kEan13);
         h.Select({document_test::Place(*h.Page(1), p, 100, 100)});
     },
     [](UndoHarness& h) -> CTask* {
         return new CBarCodePropertiesTask(&h.m_doc, CBarCode::kCode128, "ABC", 0, 3);
     }},
    {"TagText",
     [](UndoHarness& h) {
         auto* p = new CTestTag;
         p->SetText("Un");
         h.Select({document_test::Place(*h.Page(1), p, 100, 100)});
     },
     [](UndoHarness& h) -> CTask* { return new CChangeTextTagTask(&h.m_doc, "Deux"); }},
    {"BubbleTail",
     [](UndoHarness& h) {
         // The body ends at 500 below its origin and the task moves the tail to 1500, so the row
         // covers a change of bounds as well as of the tail point.
         auto* p = new CPhylactere(0, 0, 1.0, 0, 0, CRect(-1000, -500, 1000, 500), CPhylactere::kComics);
         h.Select({document_test::Place(*h.Page(1), p, 100, 100)});
     },
     [](UndoHarness& h) -> CTask* { return new CChangePointePhylactere(&h.m_doc, -500, 1500); }},
    {"StarCharacteristics",
     [](UndoHarness& h) {
         auto* p = new CEtoile(5, 1, CRect(0, 0, 2000, 2000), CSettings(), 0.5);
         h.Select({document_test::Place(*h.Page(1), p, 100, 100)});
     },
     [](UndoHarness& h) -> CTask* { return new CChangeCaracStarTask(&h.m_doc, 0, 7, 0.5); }},
    {"HideExtensions",
     [](UndoHarness& h) {
         h.Select({document_test::Place(*h.Page(1), MakeTestFileList({"lettre.doc"}), 100, 100)});
     },
     [](UndoHarness& h) -> CTask* { return new CHideExtTask(&h.m_doc); }},
    {"InternalName", [](UndoHarness& h) { h.Select({Rect(h, 0)}); },
     [](UndoHarness& h) -> CTask* {
         return new CInternalNameTask(&h.m_doc, "LINK:http://example.org");
     }},
    {"PageFormat", nullptr,
     [](UndoHarness& h) -> CTask* {
         // The task is given its page, so the row needs neither a setup nor a selection.
         return new CUpdateCaractTask(&h.m_doc, h.Page(2), PageSetup{CSize(29700, 21000), 1, 5, 0, 1, 2, 3, 4}, 0);
     }},
};

} // namespace

// GoogleTest makes one test per row and wants distinct names of letters, digits and underscores,
// which the row names have to respect.
INSTANTIATE_TEST_SUITE_P(Attributes, TaskRoundTrip, ::testing::ValuesIn(kAttributeRows), RowName);
