// The folder and file list dialog, offscreen on a temporary folder.
#include "platform/win/AfxMessageBox.h"
#include "tables/CArborescenceCpx.h"
#include "tables/CTableMP3.h"
#include "view/dialogs/tables/CDlgImportBackup.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folder_list_dialog_test {

// A file-list or audio-list target: the mix-in alone with its mode.
class ModeTarget : public CArborescenceDraw {
public:
    explicit ModeTarget(int mode) : m_mode(mode) {}
    int GetMode() const override { return m_mode; }
    void Rebuild() override {}
    void ToggleHideExtensions() override {}

private:
    int m_mode;
};

class FolderListDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sub/ (a.txt), archive.tar.gz, b.txt
        for (const char* file : {"sub/a.txt", "archive.tar.gz", "b.txt"}) {
            const QString path = dir.file(file);
            QDir().mkpath(path.left(path.lastIndexOf(u'/')));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        CDlgImportBackup::s_strLastRoot = CString::FromQString(dir.path());
        CDlgImportBackup::s_strLastFilter.Empty();
    }
    void TearDown() override
    {
        CDlgImportBackup::s_strLastRoot.Empty();
        CDlgImportBackup::s_strLastFilter.Empty();
    }
    // The top item's child of that name, checked as a click on its box does.
    static void CheckChild(CDlgImportBackup& dialog, const char* name)
    {
        CDirTreeCtrl& tree = dialog.Tree();
        for (HTREEITEM i = tree.GetChildItem(tree.GetRootItem()); i; i = tree.GetNextSiblingItem(i))
            if (tree.GetItemText(i) == name)
                i->setCheckState(0, Qt::Checked);
    }
    static bool Enabled(int id) { return pavo_test::ModalControl(id) && pavo_test::ModalControl(id)->isEnabled(); }
    static bool Shown(int id) { return pavo_test::ModalControl(id) && !pavo_test::ModalControl(id)->isHidden(); }
    static std::vector<std::string> Names(const CArborescenceDraw& target)
    {
        std::vector<std::string> names;
        for (int i = 0; i < target.GetCount(); ++i) {
            const SBranche& b = target.GetBranch(i);
            names.push_back(std::to_string(b.m_nParent) + ":" + std::string(b.m_strName.ToQString().toUtf8()));
        }
        return names;
    }

    pavo_test::ScratchDir dir;
};

// A file list with hidden extensions cuts at the first full stop; the root
// and the level follow the dialog; OK waits for a checked item.
TEST_F(FolderListDialog, FileListGathersCheckedItemsWithoutExtensions)
{
    ModeTarget target(1);
    CDlgImportBackup dialog;
    dialog.SetTarget(&target);
    std::vector<bool> ok;
    pavo_test::WhenModal([&] {
        ok.push_back(Enabled(IDOK));
        pavo_test::ClickModal(CDlgImportBackup::IDC_HIDE_EXT);
        CheckChild(dialog, "archive.tar.gz");
        ok.push_back(Enabled(IDOK));
        pavo_test::TypeAndLeave(CDlgImportBackup::IDC_LEVEL, "2");
        pavo_test::ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(ok, (std::vector<bool>{false, true}));
    const QString root = QDir(dir.path()).absolutePath();
    EXPECT_EQ(Names(target), (std::vector<std::string>{"0:" + root.toStdString(), "1:archive"}));
    EXPECT_EQ(dialog.m_nLevel, 2u);
    EXPECT_TRUE(CDlgImportBackup::s_strLastRoot.ToQString().startsWith(dir.path()));
}

// A diagram keeps full names; checking a file checks its folder and the
// diagram draws its picture.
TEST_F(FolderListDialog, TreeDiagramChecksFoldersAndRebuilds)
{
    CArborescenceCpx tree;
    CDlgImportBackup dialog;
    dialog.SetTarget(&tree);
    bool filesOnlyShown = true;
    pavo_test::WhenModal([&] {
        filesOnlyShown = Shown(CDlgImportBackup::IDC_FILES_ONLY);
        pavo_test::ClickModal(CDlgImportBackup::IDC_HIDE_EXT);
        CheckChild(dialog, "archive.tar.gz");
        CheckChild(dialog, "b.txt");
        pavo_test::ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(filesOnlyShown);
    ASSERT_EQ(tree.GetCount(), 3);
    EXPECT_EQ(tree.GetBranch(1).m_strName, "archive.tar.gz");
    EXPECT_EQ(tree.GetBranch(2).m_nKind, int(CDirTreeCtrl::kFile));
    EXPECT_TRUE(tree.HidesExtensions());
    EXPECT_TRUE(tree.HasPicture());
}

// Files only with no file checked says 61250 and keeps the dialog; Cancel
// then leaves the list as it was. A level of 10 is refused the same way.
TEST_F(FolderListDialog, RefusalsKeepTheDialogAndCancelKeepsTheList)
{
    ModeTarget target(1);
    SBranche kept;
    kept.m_nNumber = 1;
    kept.m_nParent = 0;
    kept.m_strName = "kept";
    target.AddBranch(kept);
    CDlgImportBackup dialog;
    dialog.SetTarget(&target);
    CMessageBoxScript boxes({IDOK, IDOK});
    pavo_test::WhenModal([&] {
        pavo_test::ClickModal(CDlgImportBackup::IDC_FILES_ONLY);
        CDirTreeCtrl& tree = dialog.Tree();
        tree.GetRootItem()->setCheckState(0, Qt::Checked);
        for (HTREEITEM i = tree.GetChildItem(tree.GetRootItem()); i; i = tree.GetNextSiblingItem(i))
            if (tree.GetItemText(i) == "sub")
                i->setCheckState(0, Qt::Checked);
        pavo_test::ClickModal(IDOK);
        pavo_test::TypeAndLeave(CDlgImportBackup::IDC_LEVEL, "10");
        pavo_test::ClickModal(IDOK);
        pavo_test::ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text.ToQString(), QString::fromUtf8("Aucun fichier n'est sélectionné !"));
    EXPECT_EQ(Names(target), (std::vector<std::string>{"0:kept"}));
}

// The audio mode offers the column boxes and looks for ".mp3".
TEST_F(FolderListDialog, AudioModeShowsColumnsAndMp3Filter)
{
    ModeTarget target(2);
    CDlgImportBackup dialog;
    dialog.SetTarget(&target);
    bool columns = false, radios = true, ok = false;
    QString filter;
    pavo_test::WhenModal([&] {
        columns = Shown(CDlgImportBackup::IDC_AUTHOR) && Shown(CDlgImportBackup::IDC_LOCATION);
        radios = Shown(CDlgImportBackup::IDC_FOLDERS_ONLY);
        ok = Enabled(IDOK);
        if (auto* edit = qobject_cast<QLineEdit*>(pavo_test::ModalControl(CDlgImportBackup::IDC_FILTER)))
            filter = edit->text();
        pavo_test::ClickModal(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(columns);
    EXPECT_FALSE(radios);
    EXPECT_TRUE(ok);
    EXPECT_EQ(filter, ".mp3");
}

// OK in the audio mode collects the checked audio files shown, in the
// columns checked; the root typed without its final "/" stays in front.
TEST_F(FolderListDialog, AudioModeCollectsTheCheckedFiles)
{
    for (const char* file : {"c.mp3", "sub/d.mp3"}) {
        QFile f(dir.file(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    CTableMP3 collector;
    CDlgImportBackup dialog;
    dialog.SetTarget(&collector);
    pavo_test::WhenModal([&] {
        pavo_test::ClickModal(CDlgImportBackup::IDC_AUTHOR);
        pavo_test::ClickModal(CDlgImportBackup::IDC_DURATION);
        CheckChild(dialog, "c.mp3");
        pavo_test::ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColumns(), unsigned(CTableMP3::kTitle | CTableMP3::kLocation));
    ASSERT_EQ(collector.GetCount(), 2);
    EXPECT_EQ(collector.GetBranch(0).m_strName, CString("?"));
    EXPECT_EQ(collector.GetBranch(1).m_strName, CString("/c.mp3"));
}

// A selected diagram brings up its own "Arborescence" bar (446), whose
// first button edits its entries.
TEST(TreeDiagramBar, TheDiagramShowsTheTreeBar)
{
    struct BarFrame : QuietUserServices {
        void ShowContextBar(ContextBar b) override { bar = b; }
        ContextBar bar = ContextBar::Object;
    } frame;
    SetUserServices(&frame);
    CArborescenceCpx tree;
    tree.UpdateStyleBar();
    SetUserServices(nullptr);
    EXPECT_EQ(frame.bar, ContextBar::Tree);
}

} // namespace folder_list_dialog_test
