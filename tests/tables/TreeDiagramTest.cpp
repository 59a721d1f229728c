// The tree diagram: labels beside their icons, hidden extensions, the
// split into parts, storage, copies and the refusal of a diagram too
// large to draw.
#include "graphictext/CTTCell.h"
#include "platform/afx/CException.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/gdi/CDC.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "tables/CArborescence.h"
#include "tables/CArborescenceCpx.h"
#include "view/dialogs/tables/CDlgCoupeArbre.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/drawing/ArchiveBytes.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace pavo_test;

namespace tree_diagram_test {

// Plain squares, so no icon theme is needed.
class SquareIcons : public CTreeIconSource {
public:
    // The name is ignored: every file gets the same green, which the rendering test reads back as
    // 0x00A000.
    void DrawFileIcon(CDC* pDC, int x, int y, const CString&) override { pDC->FillSolidRect(x, y, 32, 32, RGB(0, 160, 0)); }
    void DrawFolderIcon(CDC* pDC, int x, int y) override { pDC->FillSolidRect(x, y, 32, 32, RGB(0, 0, 200)); }
};

// The parent is the 1-based number of another entry, or 0 for the root. Kind 1 is the root, 2 a
// folder and 3 a file.
struct Entry {
    int parent;
    int kind;
    const char* name;
};

// Numbers the entries by their place in the list, so a parent is given by counting from 1: in
// {root, a.txt, Photos, b.jpg} the parent 3 of b.jpg is Photos.
std::vector<SBranche> Entries(std::initializer_list<Entry> entries)
{
    std::vector<SBranche> list;
    for (const Entry& e : entries) {
        SBranche b;
        // Read before the push, so the first entry gets 1 and 0 stays free to mean no parent.
        b.m_nNumber = int(list.size()) + 1;
        b.m_nParent = e.parent;
        b.m_nKind = e.kind;
        b.m_strName = e.name;
        list.push_back(b);
    }
    return list;
}

class TreeDiagram : public ::testing::Test {
protected:
    // The source is set on the class, not on one diagram, so it has to be in place before a test
    // makes its pictures.
    void SetUp() override { CArborescenceCpx::SetIconSource(&m_icons); }
    // The class would otherwise keep a pointer to m_icons after the fixture is destroyed.
    void TearDown() override { CArborescenceCpx::SetIconSource(nullptr); }

    // Sets the entries, rebuilds, then makes the labels from the picture, in that order. It
    // expects the labels to succeed, so lists that give no picture must be set up by hand.
    static std::unique_ptr<CArborescenceCpx> Make(const std::vector<SBranche>& list)
    {
        auto d = std::make_unique<CArborescenceCpx>();
        d->SetBranches(list);
        d->Rebuild();
        EXPECT_TRUE(d->BuildNodes(d->MakePicture(), 1.0));
        return d;
    }
    // Reads the label cells, so it sees typed text and hidden extensions. Converting to
    // std::string lets the result be compared with plain literals.
    static std::vector<std::string> Names(CArborescenceCpx& d)
    {
        std::vector<CString> names;
        d.GetNames(names);
        std::vector<std::string> out;
        for (const CString& s : names)
            out.emplace_back(s.GetString());
        return out;
    }
    // Each label's offset, less its own top, in label order.
    static std::vector<POINT> Places(CArborescenceCpx& d)
    {
        std::vector<POINT> out;
        for (int i = 0; i < d.GetNodeCount(); ++i) {
            CTTCell* pCell = d.GetNodeCellAt(i);
            POINT p{};
            d.GetDirectChildOffset(&p, pCell);
            // Adding the rectangle's top gives the height at which the label's upper edge stands,
            // which the tests compare with whole rows of 677333 units.
            out.push_back({p.x, p.y + pCell->Rect().top});
        }
        return out;
    }
    // Reads the entries instead of the labels, as "parent:name". The root is included, and so are
    // the parent numbers that a split has to renumber.
    static std::vector<std::string> NamesOf(const CArborescenceCpx& d)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.GetCount(); ++i)
            out.push_back(std::to_string(d.GetBranch(i).m_nParent) + ":" + d.GetBranch(i).m_strName.GetString());
        return out;
    }

    SquareIcons m_icons;
};

using Strings = std::vector<std::string>;

// Places must match to the unit. The size check comes first because the loop indexes both lists by
// the length of a.
bool SamePlaces(const std::vector<POINT>& a, const std::vector<POINT>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

} // namespace tree_diagram_test

using namespace tree_diagram_test;

TEST_F(TreeDiagram, LabelsStandBesideTheirIcons)
{
    auto d = Make(Entries({{0, 1, "root"}, {1, 3, "a.txt"}, {1, 2, "Photos"}, {3, 3, "b.jpg"}}));
    // The root takes no row, so the three other entries at 40 pixels each make 120.
    EXPECT_EQ(d->GetPicture().height(), 120);
    EXPECT_EQ(d->GetColumnCount(), 1);
    EXPECT_EQ(Names(*d), (Strings{"a.txt", "Photos", "b.jpg"}));
    // Both steps are 677333 units: x counts levels below the root and y counts rows. b.jpg is two
    // levels down in the third row, hence twice the step both ways.
    EXPECT_TRUE(SamePlaces(Places(*d), {{677333, 0}, {677333, 677333}, {2 * 677333, 2 * 677333}}));
    // Back to front: the labels, the last entry's first, then the picture,
    // locked so that a click takes the labels.
    std::vector<CDraw*> children;
    // GetNextChild moves pos on, and the walk ends when it becomes null.
    for (POSITION pos = d->GetFirstChildPosition(nullptr); pos;)
        children.push_back(d->GetNextChild(&pos));
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], d->GetNodeCellAt(2));
    EXPECT_EQ(children[2], d->GetNodeCellAt(0));
    EXPECT_EQ(children[3]->GetLockLevel(), 1);
    EXPECT_TRUE(d->IsTreeDiagram());
    EXPECT_FALSE(d->CanReshape());
    CString type;
    d->GetTypeName(type);
    EXPECT_EQ(type, CString("Arborescence"));
}

TEST_F(TreeDiagram, HiddenExtensionsKeepWhatTheUserTyped)
{
    auto d = Make(Entries({{0, 1, "root"}, {1, 3, "a.txt"}, {1, 3, "photo.2024.jpg"}, {1, 2, "d.x"}, {1, 3, "notes"}}));
    d->ToggleHideExtensions();
    // Labels lose only what follows the last dot, so photo.2024.jpg keeps its 2024. The folder's
    // label is cut as well, while a name without a dot stays as it is.
    EXPECT_EQ(Names(*d), (Strings{"a", "photo.2024", "d", "notes"}));
    d->GetNodeCellAt(0)->SetText("memo");
    d->ToggleHideExtensions();
    // The typed "memo" replaced the stem alone; its .txt comes back from what the diagram kept.
    EXPECT_EQ(Names(*d), (Strings{"memo.txt", "photo.2024.jpg", "d.x", "notes"}));

    // The context menu's check mark follows the flag.
    for (BOOL hidden : {FALSE, TRUE}) {
        // Two toggles above have left the flag off, so the first pass checks the plain state and
        // the second turns it on.
        if (hidden)
            d->ToggleHideExtensions();
        bool checked = false;
        // The hook stands in for the open menu: it reads the items and returns 0, so no command is
        // picked.
        ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
            for (const ZqMenu::Item& item : menu.Items())
                if (item.nID == ID_HIDE_EXTENSIONS)
                    checked = item.checked;
            return UINT(0);
        });
        d->OnContextMenu(nullptr, CPoint(5, 5));
        // The hook refers to a local of this pass, so it must be gone before the pass ends.
        ZqMenu::SetTrackHook({});
        EXPECT_EQ(checked, bool(hidden));
    }
}

TEST_F(TreeDiagram, SplitCopiesPartsWithTheirAncestors)
{
    // 10 entries: the root, A with four files, B with three.
    const auto list = Entries({{0, 1, "root"}, {1, 2, "A"}, {2, 3, "a1"}, {2, 3, "a2"}, {2, 3, "a3"},
                               {2, 3, "a4"}, {1, 2, "B"}, {7, 3, "b1"}, {7, 3, "b2"}, {7, 3, "b3"}});
    auto d = Make(list);
    struct Case {
        // The level is the deepest one at which a cut may fall; 1000000000 is beyond every depth
        // here, so a cut may fall before any entry.
        int parts, level;
        std::vector<Strings> expected;
    };
    const Case cases[] = {
        {3, 1000000000,
         {{"0:root", "1:A", "2:a1", "2:a2"},
          {"0:root", "1:A", "2:a3", "2:a4", "1:B", "5:b1"},
          {"0:root", "1:B", "2:b2", "2:b3"}}},
        // A cut only before an entry at the first level: A stays whole.
        {3, 1, {{"0:root", "1:A", "2:a1", "2:a2", "2:a3", "2:a4"}, {"0:root", "1:B", "2:b1", "2:b2", "2:b3"}}},
    };
    // With no level limit the ten entries are shared out 4, 4 and 2. The second part starts at a3,
    // so root and A are repeated before it, and B becomes its entry 5, which is why b1 reads
    // "5:b1". With level 1 the cut waits for B, the next entry at that level, so only two parts
    // come back although three were asked for.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<CArborescenceCpx*> parts;
        d->Split(c.parts, c.level, parts, 1.0);
        std::vector<Strings> got;
        for (CArborescenceCpx* p : parts) {
            got.push_back(NamesOf(*p));
            // Each entry except the root has a label.
            EXPECT_EQ(p->GetNodeCount(), p->GetCount() - 1);
            EXPECT_TRUE(p->HasPicture());
            // The parts belong to the caller.
            delete p;
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(TreeDiagram, ReloadAndCloneKeepLabelsAndPlaces)
{
    auto d = Make(Entries({{0, 1, "root"}, {1, 2, "Docs"}, {2, 3, "lettre.doc"}, {1, 3, "b.txt"}}));
    d->ToggleHideExtensions();
    // Label 2 is b.txt, since the root has no label. The text is typed while extensions are
    // hidden, so ".txt" survives in the entry and not in the label.
    d->GetNodeCellAt(2)->SetText("bis");
    const std::vector<POINT> places = Places(*d);

    // Both results are new objects, held here so that an early assertion still frees them.
    std::unique_ptr<CArborescenceCpx> loaded(RoundTrip<CArborescenceCpx>(d.get()));
    std::unique_ptr<CArborescenceCpx> copy(static_cast<CArborescenceCpx*>(d->Clone()));
    for (CArborescenceCpx* p : {loaded.get(), copy.get()}) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CArborescenceCpx)));
        EXPECT_EQ(Names(*p), (Strings{"Docs", "lettre", "bis"}));
        EXPECT_TRUE(SamePlaces(Places(*p), places));
        EXPECT_TRUE(p->HidesExtensions());
        EXPECT_EQ(NamesOf(*p), NamesOf(*d));
        EXPECT_TRUE(p->HasPicture()) << "made again from the entries";
        p->ToggleHideExtensions();
        // Showing the extensions again proves that the loaded diagram and the clone each carry
        // them, as the labels compared above no longer do.
        EXPECT_EQ(Names(*p), (Strings{"Docs", "lettre.doc", "bis.txt"}));
    }
}

TEST_F(TreeDiagram, DamagedEntriesAreRefusedOnLoad)
{
    struct Case {
        const char* name;
        std::vector<SBranche> list;
    };
    // A parent must come before its child, so entry 2 may name neither entry 3 nor itself, and
    // only the first entry may have parent 0.
    const Case cases[] = {
        {"a parent after its entry", Entries({{0, 1, "root"}, {3, 3, "a"}, {1, 2, "B"}})},
        {"a second root", Entries({{0, 1, "root"}, {1, 3, "a"}, {0, 1, "other"}})},
        {"a parent of its own", Entries({{0, 1, "root"}, {2, 3, "a"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = std::make_unique<CArborescenceCpx>();
        // Setting and storing the entries do not check them, so the bad list reaches the archive
        // and the refusal has to come from loading.
        d->SetBranches(c.list);
        const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<CObject*>(d.get()); });
        EXPECT_THROW(Load(bytes, [](CArchive& ar) {
                         CObject* p = nullptr;
                         // Starts null; the delete below is reached only if loading does not
                         // throw, and then it keeps the object from leaking.
                         ar >> p;
                         delete p;
                     }),
                     CArchiveException);
    }
    // A count far beyond the data ends at the end of the data.
    auto d = std::make_unique<CArborescenceCpx>();
    d->SetBranches(Entries({{0, 1, "root"}, {1, 3, "a"}}));
    Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<CObject*>(d.get()); });
    // The flag, the count, then the last entry's number, parent and kind.
    const Bytes count{0, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    // The same bytes with the count raised from 2 to 0x7FFFFFFF, low byte first. The neighbouring
    // fields are part of the pattern so that it matches the count and not some other 2 in the
    // archive.
    const Bytes huge{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    const Bytes patched = Patched(bytes, count, huge);
    // Shows that the pattern was found; without the change the load below would be reading a sound
    // archive.
    ASSERT_NE(patched, bytes);
    EXPECT_THROW(Load(patched, [](CArchive& ar) {
                     CObject* p = nullptr;
                     ar >> p;
                     delete p;
                 }),
                 CArchiveException);
}

// 10000 rows at 40 pixels would need a picture 400000 pixels high. The root alone and the empty
// list go through the same checks, as they have nothing to draw.
TEST_F(TreeDiagram, TooManyEntriesMakeNoPicture)
{
    std::vector<SBranche> list = Entries({{0, 1, "root"}});
    for (int i = 0; i < 10000; ++i) {
        SBranche b;
        b.m_nNumber = int(list.size()) + 1;
        b.m_nParent = 1;
        b.m_nKind = 3;
        b.m_strName = "f.txt";
        list.push_back(b);
    }
    for (const auto& entries : {list, Entries({{0, 1, "root"}}), std::vector<SBranche>{}}) {
        CArborescenceCpx d;
        d.SetBranches(entries);
        d.Rebuild();
        EXPECT_FALSE(d.HasPicture());
        EXPECT_TRUE(d.MakePicture().isEmpty());
        // An empty picture makes BuildNodes return false and leaves the diagram without children.
        EXPECT_FALSE(d.BuildNodes(d.MakePicture(), 1.0));
        EXPECT_EQ(d.GetChildCount(), 0);
    }
}

TEST_F(TreeDiagram, SplitDialogOffersTheDiagramsRanges)
{
    // 12 entries, three levels deep.
    std::vector<SBranche> list =
        Entries({{0, 1, "root"}, {1, 2, "A"}, {2, 2, "B"}, {3, 3, "c1"}, {3, 3, "c2"}, {3, 3, "c3"}});
    for (int i = 0; i < 6; ++i) {
        SBranche b;
        b.m_nNumber = int(list.size()) + 1;
        b.m_nParent = 1;
        b.m_nKind = 3;
        b.m_strName = "f";
        list.push_back(b);
    }
    CArborescenceCpx d;
    d.SetBranches(list);
    // Depth counts levels below the root: A is 1, B is 2 and the c files are 3.
    ASSERT_EQ(d.GetMaxDepth(), 3);

    // Gives 0 to 0 when the control is not a spin, so the range checks fail instead of a null
    // pointer being read. It looks up the open dialog, so it works only while one is modal.
    auto range = [](int id) {
        auto* spin = qobject_cast<CUpDownWidget*>(pavo_test::ModalControl(id));
        return spin ? std::pair{spin->lower, spin->upper} : std::pair{0, 0};
    };
    auto enabled = [](int id) { return pavo_test::ModalControl(id)->isEnabled(); };
    CDlgCoupeArbre dialog;
    dialog.SetDiagram(d);
    std::pair<int, int> parts, levels;
    std::vector<bool> levelBox;
    // Set up before DoModal, which does not return until the script has closed the dialog. The
    // results go to locals so that they can be checked afterwards.
    pavo_test::WhenModal([&] {
        parts = range(CDlgCoupeArbre::IDC_PARTS_SPIN);
        levels = range(CDlgCoupeArbre::IDC_LEVEL_SPIN);
        levelBox.push_back(enabled(CDlgCoupeArbre::IDC_LEVEL));
        // The first click turns the level choice off and greys both its box and its spin; the
        // second brings the box back. That gives true, false, false, true.
        pavo_test::ClickModal(CDlgCoupeArbre::IDC_LEVEL_CHECK);
        levelBox.push_back(enabled(CDlgCoupeArbre::IDC_LEVEL));
        levelBox.push_back(enabled(CDlgCoupeArbre::IDC_LEVEL_SPIN));
        pavo_test::ClickModal(CDlgCoupeArbre::IDC_LEVEL_CHECK);
        levelBox.push_back(enabled(CDlgCoupeArbre::IDC_LEVEL));
        pavo_test::TypeAndLeave(CDlgCoupeArbre::IDC_PARTS, "3");
        pavo_test::ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The parts run from 2 to the 12 entries, and the levels stop one short of the depth of 3.
    EXPECT_EQ(parts, (std::pair{2, 12}));
    EXPECT_EQ(levels, (std::pair{1, 2}));
    EXPECT_EQ(levelBox, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(dialog.m_nParts, 3);
    EXPECT_EQ(dialog.m_nLevel, 1);

    // Counts outside 2 to the entry count, and levels outside 1 to 2 while
    // they apply, get the range message and keep the dialog open.
    CDlgCoupeArbre refused;
    refused.SetDiagram(d);
    // One answer for each refusal expected below: the counts 0 and 13, then level 3.
    CMessageBoxScript boxes({IDOK, IDOK, IDOK});
    pavo_test::WhenModal([&] {
        for (const char* count : {"0", "13"}) {
            pavo_test::TypeAndLeave(CDlgCoupeArbre::IDC_PARTS, count);
            pavo_test::ClickModal(IDOK);
        }
        // 12 is the largest valid count, so the level is the only thing left to refuse. Level 2 is
        // then the largest that passes, and it closes the dialog.
        pavo_test::TypeAndLeave(CDlgCoupeArbre::IDC_PARTS, "12");
        pavo_test::TypeAndLeave(CDlgCoupeArbre::IDC_LEVEL, "3");
        pavo_test::ClickModal(IDOK);
        pavo_test::TypeAndLeave(CDlgCoupeArbre::IDC_LEVEL, "2");
        pavo_test::ClickModal(IDOK);
    });
    ASSERT_EQ(refused.DoModal(), IDOK);
    EXPECT_EQ(boxes.Count(), 3);
    EXPECT_EQ(refused.m_nParts, 12);
    EXPECT_EQ(refused.m_nLevel, 2);
}

TEST_F(TreeDiagram, RenderedLabelsStandOnTheirIconsRows)
{
    auto d = Make(Entries({{0, 1, "root"}, {1, 3, "a.txt"}, {1, 2, "Photos"}, {3, 3, "b.jpg"}}));
    // One row of the picture, 677333 units, drawn 40 pixels high.
    const double zoom = 40000.0 / CArborescenceCpx::kRowUnits;
    // The three rows take 120 pixels; the spare 40 below let the last label be checked for
    // spilling downwards.
    QImage image(QSize(400, 160), QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    d->Draw(0, 0, &dc, zoom, 0, 0, RECT{0, 0, 100000000, 100000000}, 1, 0, 0);
    // Detached before the image is saved and its pixels are read.
    dc.AttachImage(nullptr);
    if (qEnvironmentVariableIsSet("PAVO_TREE_SHOT"))
        image.save(qEnvironmentVariable("PAVO_TREE_SHOT"));
    // All three channels must be under 90, which rules out the green icon at 160 and the blue one
    // at 200.
    auto dark = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
    };
    // The icons stand at 40 pixels a level; the icons' own colours are not
    // dark, so the dark pixels right of an icon are its label's.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x00A000u) << "the first file's icon, though it fills the corner";
    // b.jpg is two levels down in the third row, so its icon covers x 40 to 71 and y 80 to 111.
    EXPECT_EQ(image.pixel(50, 90) & 0xFFFFFF, 0x00A000u) << "the folder's file's icon";
    // The level of each row's entry, which sets where its label starts: the third row is searched
    // from x 82, the others from x 42.
    const int depth[3] = {1, 1, 2};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Stays at -1 when the strip has no dark pixel, which the assertion below turns into a
        // failure.
        int bottom = -1;
        for (int y = row * 40; y < row * 40 + 40; ++y)
            for (int x = 40 * depth[row] + 2; x < 40 * depth[row] + 30; ++x)
                if (dark(x, y))
                    bottom = std::max(bottom, y);
        ASSERT_GE(bottom, 0) << "a label beside the icon";
        // Nothing of the label spills into the rows around it.
        for (int y : {row * 40 - 1, row * 40 + 40}) {
            // The first row has nothing above it, so its y of -1 is skipped.
            if (y < 0 || y >= image.height())
                continue;
            for (int x = 40 * depth[row] + 2; x < 40 * depth[row] + 30; ++x) {
                EXPECT_FALSE(dark(x, y)) << x << "," << y;
            }
        }
    }
}
