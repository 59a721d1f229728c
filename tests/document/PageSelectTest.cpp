// Page selection: programmatic adds, clicks with Ctrl, Alt and Shift, cell
// ranges, labels, the document's click answers, the four stacking commands,
// printing and metafile export of the selection.
#include "document/CPage.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CWindowOverlay.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace document_test;

namespace {

// A 1 mm square (at zoom 1, device pixel p is document unit 1000 p) that
// logs what the frame's bars are told.
class Box : public CDraw {
public:
    explicit Box(std::string name, CRect rc = CRect(0, 0, 100000, 100000)) : m_name(std::move(name))
    {
        m_rect = rc;
    }
    void UpdateUI(BOOL bShow) override { m_ui.push_back(bShow); }
    void Draw(int x, int y, CDC*, double, int, int, RECT, UINT mode, COLORREF, INT_PTR) override
    {
        m_drawn.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(mode));
    }
    void SetLock(int level) { m_nLockLevel = level; }
    std::string m_name;
    std::vector<BOOL> m_ui;
    std::vector<std::string> m_drawn;
};

// A 2 x 2 table of 1 mm cells; a click answers the cell under it.
class Table : public CTableau {
public:
    Table() : CTableau(2, 2, 0)
    {
        InitGrid(CRect(0, 0, 200000, 200000), 0, 0xFFFFFF, LOGFONT{}, 0, 0, 0);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                cells.push_back(FindCell(row, col));
    }
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT*, BOOL, POINT*, CDC*, double,
                      int, int) override
    {
        for (CCell* c : cells) {
            CRect rc;
            c->GetFrameRect(rc);
            if (rc.PtInRect(CPoint(x, y))) {
                *ppFound = c;
                c->SetSelected(1);
                return 2;
            }
        }
        return 0;
    }
    std::vector<CCell*> cells;
};

struct SelectPage : NoPrinterApp {
    CDraw* Add(CDraw* p, int x = 0, int y = 0) { return Place(page, p, x, y); }
    Box* AddBox(const std::string& name, int x = 0, int y = 0, CRect rc = CRect(0, 0, 100000, 100000))
    {
        return static_cast<Box*>(Add(new Box(name, rc), x, y));
    }
    // A click at device pixel (x, y) at zoom 1 and no scroll.
    CDraw* Click(int x, int y, int mode = 0) { return page.SelectAt(x, y, 1.0, 0, 0, mode, FALSE); }
    std::vector<CDraw*> Members()
    {
        std::vector<CDraw*> out;
        CTmpGroup* g = page.GetSelectionGroup();
        for (POSITION pos = g->GetFirstChildPosition(nullptr); pos;)
            out.push_back(g->GetNextChild(&pos));
        return out;
    }
    std::string Order(CComplexDraw* parent = nullptr)
    {
        std::string out;
        parent = parent ? parent : &page;
        for (POSITION pos = parent->GetFirstChildPosition(nullptr); pos;)
            out += static_cast<Box*>(parent->GetNextChild(&pos))->m_name;
        return out;
    }
    CPage page;
};

} // namespace

TEST(PageSelectTest, ClicksWithCtrlAndAlt)
{
    SelectPage s;
    Box* a = s.AddBox("A"); // back
    Box* b = s.AddBox("B");
    Box* c = s.AddBox("C"); // front
    Box* d = s.AddBox("D", 500000, 0);
    EXPECT_EQ(s.Click(50, 50), c);
    EXPECT_EQ(s.Members(), std::vector<CDraw*>{c});
    // Alt: the next object below the selected one, then the next.
    EXPECT_EQ(s.Click(50, 50, 2), b);
    EXPECT_EQ(s.Click(50, 50, 2), a);
    EXPECT_FALSE(c->IsSelected());
    // Ctrl adds; Ctrl on empty space empties.
    EXPECT_EQ(s.Click(550, 50, 1), s.page.GetSelectionGroup());
    EXPECT_EQ(s.Members(), (std::vector<CDraw*>{d, a}));
    EXPECT_EQ(s.page.m_ptSelectionOffset, CPoint(0, 0));
    EXPECT_EQ(s.Click(900, 900, 1), nullptr);
    EXPECT_TRUE(s.Members().empty());
    // Alt with nothing selected is a plain click.
    EXPECT_EQ(s.Click(50, 50, 2), c);
    EXPECT_EQ(s.Click(900, 900), nullptr);
    EXPECT_TRUE(s.Members().empty());
}

TEST(PageSelectTest, LockedObjectsAreSkippedByClicksAndAddedByLabelOrMode2)
{
    SelectPage s;
    Box* back = s.AddBox("A");
    Box* locked = s.AddBox("L");
    locked->SetLock(1);
    EXPECT_EQ(s.Click(50, 50), back);
    for (int mode : {0, 1}) {
        s.page.AddToSelection(locked, mode);
        EXPECT_EQ(s.Members(), std::vector<CDraw*>{back}) << mode;
    }
    s.page.AddToSelection(locked, 2);
    EXPECT_EQ(s.Members(), (std::vector<CDraw*>{locked, back}));
    // Mode 1 with a member changes nothing.
    const CPoint origin = s.page.m_ptSelectionOffset;
    s.page.AddToSelection(back, 1);
    EXPECT_EQ(s.Members(), (std::vector<CDraw*>{locked, back}));
    EXPECT_EQ(s.page.m_ptSelectionOffset, origin);

    // Label 1 of a 2-column layout (0-based) is the second in the first row.
    SelectPage l;
    l.page.m_grid.SetValues(CPoint(1000000, 1000000), CSize(900000, 900000), CPoint(0, 0), 0, 0,
                            2, 2);
    const CPoint o = l.page.m_ptPosition;
    Box* inFirst = l.AddBox("1", o.x + 100000, o.y);
    Box* inSecond = l.AddBox("2", o.x + 1100000, o.y);
    inSecond->SetLock(1);
    l.page.SelectLabelObjects(1, 2, 1000000, 1000000);
    EXPECT_EQ(l.Members(), std::vector<CDraw*>{inSecond});
    l.page.SelectLabelObjects(0, 2, 1000000, 1000000);
    EXPECT_EQ(l.Members(), std::vector<CDraw*>{inFirst});
}

TEST(PageSelectTest, ShiftTakesCellRangesAndEnclosedSiblings)
{
    SelectPage s;
    auto* table = new Table;
    s.Add(table, 1000000, 0);
    // Click the top-left cell, then Shift-click the bottom-right one.
    EXPECT_EQ(s.Click(1050, 50), table->cells[0]);
    s.Click(1150, 150, 4);
    EXPECT_EQ(s.Members().size(), 4u);
    for (CDraw* cell : table->cells)
        EXPECT_TRUE(s.page.GetSelectionGroup()->Contains(cell));

    SelectPage e;
    Box* edge = e.AddBox("G", 0, 0, CRect(0, 0, 100, 100));             // on the big one's edge
    Box* inside = e.AddBox("F", 100000, 100000);                        // strictly inside
    Box* big = e.AddBox("E", 0, 0, CRect(0, 0, 1000000, 1000000));      // front
    EXPECT_EQ(e.Click(500, 500, 4), e.page.GetSelectionGroup());
    EXPECT_EQ(e.Members(), (std::vector<CDraw*>{inside, big}));
    EXPECT_FALSE(e.page.GetSelectionGroup()->Contains(edge));
}

TEST(PageSelectTest, HitTestObjectsSkipsHiddenObjects)
{
    SelectPage s;
    Box* a = s.AddBox("A");
    Box* hidden = s.AddBox("H");
    hidden->SetLock(2);
    EXPECT_EQ(s.page.HitTestObjects(50000, 50000), a);
    EXPECT_EQ(s.page.HitTestObjects(500000, 50000), nullptr);
}

TEST(PageSelectTest, DocumentAnswersNothingAnotherOrTheSame)
{
    NoPrinterApp app;
    CTavixDoc doc;
    CPage* page = doc.InsertPage(-1, nullptr);
    doc.SetCurrentPage(page, FALSE);
    auto* a = new Box("A");
    auto* b = new Box("B");
    Place(*page, a, 0, 0);
    Place(*page, b, 500000, 0);
    EXPECT_EQ(doc.SelectObjectAt(900, 900, 1.0, 0, 0, 0, FALSE), 0);
    EXPECT_EQ(doc.SelectObjectAt(50, 50, 1.0, 0, 0, 0, FALSE), 1);
    EXPECT_EQ(a->m_ui, std::vector<BOOL>{TRUE});
    EXPECT_EQ(doc.SelectObjectAt(50, 50, 1.0, 0, 0, 0, FALSE), 2);
    EXPECT_EQ(doc.SelectObjectAt(550, 50, 1.0, 0, 0, 0, FALSE), 1);
    EXPECT_EQ(a->m_ui, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_EQ(b->m_ui, std::vector<BOOL>{TRUE});
    EXPECT_EQ(doc.SelectObjectAt(900, 900, 1.0, 0, 0, 0, FALSE), 0);
    EXPECT_EQ(b->m_ui, (std::vector<BOOL>{TRUE, FALSE}));
    // Ctrl-click adding to a group keeps the members marked selected.
    doc.SelectObjectAt(50, 50, 1.0, 0, 0, 0, FALSE);
    doc.SelectObjectAt(550, 50, 1.0, 0, 0, 1, FALSE);
    auto* c = new Box("C");
    Place(*page, c, 1000000, 0);
    EXPECT_EQ(doc.SelectObjectAt(1050, 50, 1.0, 0, 0, 1, FALSE), 1);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected() && c->IsSelected());

    EXPECT_EQ(doc.SelectObject(a), 1);
    EXPECT_EQ(doc.SelectObject(a), 2);
}

TEST(PageSelectTest, StackingCommandsKeepTheMembersOrder)
{
    struct Case {
        const char* selected;
        void (CPage::*command)();
        const char* order;
    };
    const Case cases[] = {
        {"BD", &CPage::BringToFront, "BDAC"},
        {"BD", &CPage::SendToBack, "ACBD"},
        {"A", &CPage::BringForward, "ABCD"},  // already the front-most
        {"D", &CPage::SendBackward, "ABCD"},  // already the back-most
        {"C", &CPage::BringForward, "ACBD"},
        {"B", &CPage::SendBackward, "ACBD"},
        {"", &CPage::BringToFront, "ABCD"},
    };
    for (const Case& c : cases) {
        SelectPage s;
        std::vector<Box*> boxes;
        for (const char* name : {"D", "C", "B", "A"}) // A ends at the head
            boxes.insert(boxes.begin(), s.AddBox(name));
        for (const char* p = c.selected; *p; ++p)
            s.page.AddToSelection(boxes[size_t(*p - 'A')], 1);
        (s.page.*c.command)();
        EXPECT_EQ(s.Order(), c.order) << c.selected;
    }
}

namespace {

// A group that logs the bounds recomputations it is asked for.
class LoggingGroup : public CComplexDraw {
public:
    void RecalcBounds(int dx, int dy, int mode) override
    {
        calls.push_back(std::to_string(dx) + "," + std::to_string(dy) + ":" + std::to_string(mode));
    }
    std::vector<std::string> calls;
};

} // namespace

TEST(PageSelectTest, ContainersOfSelectedChildrenRecomputeTheirBounds)
{
    SelectPage s;
    auto* outer = new LoggingGroup;
    auto* child = new Box("X");
    const POINT at{0, 0};
    outer->AddOffsetsHead(&at);
    outer->AddChildHead(0, 0, child);
    child->SetParent(outer);
    s.Add(outer, 300000, 400000);
    s.AddBox("free", 900000, 0);
    s.page.AddToSelection(child, 0);
    EXPECT_EQ(s.page.m_ptSelectionOffset, CPoint(300000, 400000));
    outer->calls.clear();
    s.page.RecalcSelectionContainers();
    EXPECT_EQ(outer->calls, std::vector<std::string>{"300000,400000:1"});
}

namespace {

class TextGroup : public CComplexDraw {
public:
    int GetTextKind() override { return 1; }
};

} // namespace

TEST(PageSelectTest, BringToFrontUnderATextKeepsReferenceOffsetsWithThePlaces)
{
    SelectPage s;
    auto* text = new TextGroup;
    s.Add(text);
    std::vector<Box*> boxes;
    for (int i = 0; i < 3; ++i) { // X at the back, Z at the front
        auto* b = new Box(std::string(1, char('X' + i)));
        const POINT reference{i * 10, 0}, drawing{i * 100, 5};
        text->AddUntransformedOffsetHead(&reference);
        text->AddOffsetHead(&drawing);
        text->AddChildHead(drawing.x, drawing.y, b);
        b->SetParent(text);
        boxes.push_back(b);
    }
    s.page.AddToSelection(boxes[0], 0);
    s.page.BringToFront();
    EXPECT_EQ(s.Order(text), "XZY");
    // Back to front: Y, Z, X take the places' references 0, 10, 20.
    std::vector<CPoint> references, drawings;
    for (POSITION pos = text->GetLastUntransformedOffsetPosition(nullptr); pos;)
        references.push_back(*text->GetPrevUntransformedOffsetPtr(&pos));
    for (POSITION pos = text->GetLastOffsetPosition(nullptr); pos;)
        drawings.push_back(*text->GetPrevOffsetPtr(&pos));
    EXPECT_EQ(references, (std::vector<CPoint>{{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_EQ(drawings, (std::vector<CPoint>{{100, 5}, {200, 5}, {0, 5}}));
    EXPECT_TRUE(boxes[1]->IsMarkedTransformed());
    EXPECT_TRUE(boxes[2]->IsMarkedTransformed());
}

namespace {

// A view whose client context draws into an overlay's XOR mask.
class OverlayView : public CTavixView {
public:
    std::unique_ptr<CDC> CreateClientDC() override
    {
        auto dc = std::make_unique<CDC>();
        dc.get()->AttachOverlay(&overlay, false);
        return dc;
    }
    CWindowOverlay overlay{QSize(400, 300)};
};

} // namespace

TEST(PageSelectTest, ClickFeedbackIsErasedByTheNextClick)
{
    NoPrinterApp app;
    CTavixDoc doc;
    OverlayView view;
    doc.AddView(&view);
    CPage* page = doc.InsertPage(-1, nullptr);
    Place(*page, new Box("A"), 0, 0);
    Place(*page, new Box("B"), 200000, 0);
    ASSERT_TRUE(view.overlay.IsMaskZero());
    page->SelectAt(50, 50, 1.0, 0, 0, 0, FALSE);
    EXPECT_FALSE(view.overlay.IsMaskZero()); // A's tracker shows
    page->SelectAt(250, 50, 1.0, 0, 0, 0, FALSE);
    EXPECT_FALSE(view.overlay.IsMaskZero()); // B's
    page->SelectAt(390, 290, 1.0, 0, 0, 0, FALSE);
    EXPECT_TRUE(view.overlay.IsMaskZero()); // nothing selected, nothing left
    doc.RemoveView(&view);
}

// --- Printing and metafile export -------------------------------------------

TEST(PageSelectTest, PrintSelectionDrawsMembersAtTheSelectionOffset)
{
    SelectPage s;
    Box* a = s.AddBox("A", 200000, 300000);
    s.page.AddToSelection(a, 0);
    CDC dc;
    dc.CreateScreenIC();
    EXPECT_TRUE(s.page.PrintSelection(&dc, 1.0, 0, 0, RECT{0, 0, 1000000, 1000000}, nullptr));
    EXPECT_EQ(s.page.m_bPrinting, 0);
    EXPECT_EQ(a->m_drawn, std::vector<std::string>{"200000,300000:1"});
    // Touching the clip's corner only: nothing printed, still TRUE.
    EXPECT_TRUE(s.page.PrintSelection(&dc, 1.0, 0, 0, RECT{0, 0, 200000, 300000}, nullptr));
    EXPECT_EQ(a->m_drawn.size(), 1u);
    EXPECT_EQ(s.page.m_bPrinting, 0);
}

namespace {

std::vector<unsigned char> ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

int Word(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

} // namespace

TEST(PageSelectTest, MetafileExportHeader)
{
    pavo_test::ScratchDir dir;
    SelectPage s;
    s.page.AddToSelection(s.AddBox("A", 0, 0, CRect(0, 0, 10000000, 4000000)), 0);
    const QString path = dir.path() + "/sel.wmf";
    ASSERT_TRUE(s.page.ExportSelectionMetafile(CString(path.toUtf8().constData())));
    const std::vector<unsigned char> bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 22u + 18u);
    const int checksum = 0x54F9 ^ 3937 ^ 1575;
    const std::vector<unsigned char> header = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0,
                                               0x61, 0x0F, 0x27, 0x06, 0xE8, 0x03, 0, 0, 0, 0,
                                               uint8_t(checksum & 0xFF), uint8_t(checksum >> 8)};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 22), header);
    // The metafile's own size, in words, is the rest of the file.
    EXPECT_EQ((Word(bytes, 22 + 6) | (Word(bytes, 22 + 8) << 16)) * 2, int(bytes.size()) - 22);

    // A 2 m selection fits in 16 bits with fewer units per inch.
    SelectPage big;
    big.page.AddToSelection(big.AddBox("B", 0, 0, CRect(0, 0, 200000000, 4000000)), 0);
    ASSERT_TRUE(big.page.ExportSelectionMetafile(CString(path.toUtf8().constData())));
    const std::vector<unsigned char> b = ReadAll(path);
    const int width = Word(b, 10), inch = Word(b, 14);
    EXPECT_LE(width, 32767);
    EXPECT_LT(inch, 1000);
    EXPECT_NEAR(width * 1000.0 / inch, 78740, 200);

    // A file that cannot be made is a failure, and nothing is written.
    EXPECT_FALSE(s.page.ExportSelectionMetafile(CString((dir.path() + "/no/such/dir.wmf").toUtf8().constData())));
    SelectPage empty;
    EXPECT_TRUE(empty.page.ExportSelectionMetafile(CString((dir.path() + "/empty.wmf").toUtf8().constData())));
    EXPECT_FALSE(QFile::exists(dir.path() + "/empty.wmf"));
}

// Selecting many objects at once (Ctrl+A, a band) ends as adding them one by
// one does: the same members in the same order, the same offsets, the same
// objects marked selected (a locked object left out, its stray mark cleared),
// whether the batch replaces the selection or adds to it; past 32 objects
// the page finds them through its index of records.
TEST(PageSelectTest, SelectingAllAtOnceEndsAsOneByOne)
{
    for (const bool replace : {true, false}) {
        SelectPage one, all;
        std::vector<Box*> oneBoxes, allBoxes;
        for (int i = 0; i < 40; ++i) {
            const std::string name(1, char('A' + i % 26));
            oneBoxes.push_back(one.AddBox(name, 300000 * (i % 8), 300000 * (i / 8)));
            allBoxes.push_back(all.AddBox(name, 300000 * (i % 8), 300000 * (i / 8)));
        }
        for (auto* boxes : {&oneBoxes, &allBoxes}) {
            (*boxes)[7]->SetLock(1);
            (*boxes)[7]->SetSelected(1); // marked, never a member
        }
        // A selection before: box 3 alone.
        one.page.AddToSelection(oneBoxes[3], 0);
        all.page.AddToSelection(allBoxes[3], 0);

        bool first = replace;
        for (auto it = oneBoxes.rbegin(); it != oneBoxes.rend(); ++it) {
            one.page.AddToSelection(*it, first ? 0 : 1);
            first = first && one.page.GetSelectionGroup()->GetChildCount() == 0;
        }
        all.page.AddAllToSelection(std::vector<CDraw*>(allBoxes.rbegin(), allBoxes.rend()), replace);

        const std::vector<CDraw*> oneMembers = one.Members(), allMembers = all.Members();
        ASSERT_EQ(allMembers.size(), oneMembers.size()) << replace;
        EXPECT_EQ(allMembers.size(), 39u) << replace;
        const auto indexOf = [](const std::vector<Box*>& boxes, CDraw* p) {
            return std::find(boxes.begin(), boxes.end(), p) - boxes.begin();
        };
        for (size_t i = 0; i < oneMembers.size(); ++i)
            EXPECT_EQ(indexOf(allBoxes, allMembers[i]), indexOf(oneBoxes, oneMembers[i])) << replace << " member " << i;
        for (size_t i = 0; i < oneBoxes.size(); ++i)
            EXPECT_EQ(allBoxes[i]->IsSelected(), oneBoxes[i]->IsSelected()) << replace << " box " << i;
        EXPECT_FALSE(allBoxes[7]->IsSelected()) << replace;
        EXPECT_EQ(all.page.m_ptSelectionOffset, one.page.m_ptSelectionOffset) << replace;
        EXPECT_EQ(all.page.m_ptLastMember, one.page.m_ptLastMember) << replace;
        CPoint oneOffset, allOffset;
        for (size_t i = 0; i < oneMembers.size(); ++i) {
            one.page.GetSelectionGroup()->GetDirectChildOffset(&oneOffset, oneMembers[i]);
            all.page.GetSelectionGroup()->GetDirectChildOffset(&allOffset, allMembers[i]);
            EXPECT_EQ(allOffset, oneOffset) << replace << " member " << i;
        }
    }
}
