// "&Arborescence..." and "&Modifier l'arborescence...": a diagram from the
// folder dialog placed by a click, then its entries chosen again in one step.
#include "document/CPage.h"
#include "resources/CommandIds.h"
#include "graphictext/CTTCell.h"
#include "tables/CArborescenceCpx.h"
#include "view/dialogs/tables/CDlgCoupeArbre.h"
#include "view/dialogs/tables/CDlgImportBackup.h"
#include "drawing/DocUnits.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "undo/CTaskStack.h"
#include "view/commands/CInsertCommands.h"
#include "view/input/MouseStates.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Null covers two failures, a child count other than one and a lone child of another type, so one
// ASSERT_NE on the result checks both. Comparing the result with an earlier pointer tells whether
// the very same object is on the page.
CArborescenceCpx* OnlyTree(view_test::MouseScene& s)
{
    if (s.Page()->GetChildCount() != 1)
        return nullptr;
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    return dynamic_cast<CArborescenceCpx*>(s.Page()->GetNextChild(&pos));
}

} // namespace

TEST(TreeCommands, InsertPlacesTheCheckedFolderAndModifyReplacesItInOneStep)
{
    pavo_test::ScratchDir dir;
    // The slash in sub/a.txt puts that file one level down, so the scratch folder itself has three
    // entries: sub, b.txt and c.txt.
    for (const char* file : {"sub/a.txt", "b.txt", "c.txt"}) {
        const QString path = dir.file(file);
        // QFile does not create missing folders, so the parent has to exist first. For b.txt the
        // part before the last slash is the scratch folder itself.
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The root is static and outlives the dialog and the test. It is set before the command opens
    // the dialog and emptied again at the end.
    CDlgImportBackup::s_strLastRoot = CString::FromQString(dir.path());
    view_test::MouseScene s;
    // Registered before the command, which does not return until its modal dialog is closed.
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(CDlgImportBackup::IDC_SELECT_ALL);
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_INSERT_TREE);
    EXPECT_EQ(s.Page()->GetChildCount(), 0) << "placed by the next click";
    const CPoint at(220, 140);
    s.view.OnMouseMove(0, at);
    s.Click(at);
    CArborescenceCpx* tree = OnlyTree(s);
    ASSERT_NE(tree, nullptr);
    // a.txt is not among the four although everything was checked: the diagram stops at sub.
    EXPECT_EQ(tree->GetCount(), 4); // the root, sub, b.txt, c.txt
    EXPECT_EQ(tree->GetNodeCount(), 3);
    EXPECT_EQ(s.Tasks().GetCount(), 1);

    // Only c.txt this time: the old diagram gives way to the new one, whose
    // labels take the old first label's format.
    tree->SetNodesCharFormat(nullptr, 20, FALSE, 1, 0, 1 | 4 | 8);
    s.Page()->SelectObject(tree, FALSE);
    EXPECT_TRUE(view_test::Update(s, CInsertCommands::ID_TREE_MODIFY).m_bEnabled);
    // Everything is unchecked first so that c.txt is the only entry chosen, whatever the dialog
    // opens with.
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(CDlgImportBackup::IDC_DESELECT_ALL);
        // Without MatchRecursive only top-level items would be searched. If the tree is not found,
        // OK is still clicked, so the test fails in its checks below instead of hanging in the
        // dialog.
        if (auto* view = qobject_cast<QTreeWidget*>(pavo_test::ModalControl(CDlgImportBackup::IDC_TREE)))
            for (QTreeWidgetItem* item : view->findItems("c.txt", Qt::MatchExactly | Qt::MatchRecursive))
                item->setCheckState(0, Qt::Checked);
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, CInsertCommands::ID_TREE_MODIFY);
    CArborescenceCpx* modified = OnlyTree(s);
    ASSERT_NE(modified, nullptr);
    // Modifying builds another object. The old one must stay alive for the undo, which is expected
    // to bring back the same pointer.
    EXPECT_NE(modified, tree);
    // The root at index 0 and c.txt at index 1.
    ASSERT_EQ(modified->GetCount(), 2);
    EXPECT_EQ(modified->GetBranch(1).m_strName, "c.txt");
    // One more than after the insertion: removing the old diagram and adding the new one share a
    // task.
    EXPECT_EQ(s.Tasks().GetCount(), 2);
    CString face;
    double size = 0;
    // Bold and italic start as the opposite of what is expected, as size does with 0, so a value
    // that is never written fails the checks.
    BOOL bold = TRUE, italic = FALSE, underline = TRUE;
    BYTE charSet = 0;
    ASSERT_NE(modified->GetNodeCellAt(0), nullptr);
    modified->GetNodeCellAt(0)->GetCaretCharFormat(face, size, bold, italic, underline, charSet);
    EXPECT_DOUBLE_EQ(size, 20);
    EXPECT_TRUE(italic);
    EXPECT_FALSE(bold);
    s.Tasks().Undo();
    EXPECT_EQ(OnlyTree(s), tree);
    CDlgImportBackup::s_strLastRoot.Empty();
}

TEST(TreeCommands, SplitCascadesThePartsHidingUndoesAndADoubleClickOpensTheFolderChoice)
{
    pavo_test::ScratchDir dir;
    // Four files and the root give the five entries asserted below.
    for (const char* file : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        QFile f(dir.file(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CDlgImportBackup::s_strLastRoot = CString::FromQString(dir.path());
    view_test::MouseScene s;
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(CDlgImportBackup::IDC_SELECT_ALL);
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_INSERT_TREE);
    const CPoint at(220, 140);
    s.view.OnMouseMove(0, at);
    s.Click(at);
    CArborescenceCpx* tree = OnlyTree(s);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetCount(), 5);
    s.Page()->SelectObject(tree, FALSE);
    // The done count drops again on undo, so it serves as the baseline for the checks after the
    // undone command and after the cancelled dialog.
    const int done = s.Tasks().GetDoneCount();

    // Checked while the extensions are hidden, as the diagram's own menu
    // shows it; the command is a step of its own.
    const BOOL hidden = tree->HidesExtensions();
    EXPECT_EQ(view_test::Update(s, ID_HIDE_EXTENSIONS).m_nCheck, hidden ? 1 : 0);
    view_test::Command(s, ID_HIDE_EXTENSIONS);
    EXPECT_EQ(tree->HidesExtensions(), !hidden);
    EXPECT_EQ(view_test::Update(s, ID_HIDE_EXTENSIONS).m_nCheck, hidden ? 0 : 1);
    s.Tasks().Undo();
    EXPECT_EQ(tree->HidesExtensions(), hidden);
    EXPECT_EQ(view_test::Update(s, ID_HIDE_EXTENSIONS).m_nCheck, hidden ? 1 : 0);

    // A double click opens the folder choice; Cancel keeps the diagram.
    bool opened = false;
    pavo_test::WhenModal([&opened] {
        opened = pavo_test::ModalControl(CDlgImportBackup::IDC_TREE) != nullptr;
        pavo_test::ClickModal(IDCANCEL);
    });
    CRect box;
    tree->GetRect(&box);
    // GetRect answers in the diagram's own coordinates. Its offset brings the centre to page
    // units, and Device turns that into the window pixels the mouse handler takes.
    const CPoint onTree = s.Device(s.Offset(tree) + box.CenterPoint());
    s.view.OnLButtonDblClk(MK_LBUTTON, onTree);
    EXPECT_TRUE(opened);
    EXPECT_EQ(OnlyTree(s), tree);
    EXPECT_EQ(s.Tasks().GetDoneCount(), done);

    // Three parts, the first where the diagram was, each next 20 pixels
    // right of and below the one before; one step with the removal.
    s.Page()->SelectObject(tree, FALSE);
    POINT place{0, 0};
    // Read before the split, while the diagram is still a child of the page.
    s.Page()->GetChildOffset(&place, tree);
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(CDlgCoupeArbre::IDC_LEVEL_CHECK);
        pavo_test::TypeAndLeave(CDlgCoupeArbre::IDC_PARTS, "3");
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, CInsertCommands::ID_TREE_SPLIT);
    EXPECT_EQ(s.Tasks().GetDoneCount(), done + 1);
    std::vector<CPoint> places;
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;) {
        CDraw* part = s.Page()->GetNextChild(&pos);
        ASSERT_NE(dynamic_cast<CArborescenceCpx*>(part), nullptr);
        POINT p{0, 0};
        s.Page()->GetChildOffset(&p, part);
        places.push_back(p);
    }
    ASSERT_EQ(places.size(), 3u);
    // The order of the page's children is not relied on. Each part lies further right than the one
    // before, so x alone gives the order.
    std::sort(places.begin(), places.end(), [](CPoint a, CPoint b) { return a.x < b.x; });
    const int step = DeviceToDoc(20, s.view.GetZoom());
    // The third part, i = 2, is expected two converted steps, or 40 pixels, right of and below the
    // original place.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(places[size_t(i)], CPoint(place.x + i * step, place.y + i * step)) << i;
    // A single undo has to take all three parts away and put the original object back.
    s.Tasks().Undo();
    EXPECT_EQ(OnlyTree(s), tree);
    CDlgImportBackup::s_strLastRoot.Empty();
}
