// "Liste de &fichiers..." and "&ID3...": a file list and an audio table
// from the folder dialog, placed by the next click; no audio file checked
// says so and places nothing.
#include "document/CPage.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tables/CArborescenceTxt.h"
#include "tables/CTableau.h"
#include "view/dialogs/tables/CDlgImportBackup.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Null unless the page holds exactly one object. The dynamic_cast in the tests passes that null
// on, so their ASSERT_NE reports a missing or extra object.
CDraw* OnlyObject(view_test::MouseScene& s)
{
    if (s.Page()->GetChildCount() != 1)
        return nullptr;
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    return s.Page()->GetNextChild(&pos);
}

class ListInsertCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names are not in alphabetical order, so the expected list also shows the sorting.
        // The text file sits one folder down, out of reach of a list that does not open A.
        for (const char* file : {"A/x.txt", "un.mp3", "deux.mp3", "trois.mp3"}) {
            const QString path = dir.file(file);
            // QFile creates the file but not its folder, so the folder has to exist before the
            // open.
            QDir().mkpath(path.left(path.lastIndexOf(u'/')));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The dialog takes its starting folder from this static, which is how the tests lead it to
        // the scratch files. It outlives a test, so TearDown empties it.
        CDlgImportBackup::s_strLastRoot = CString::FromQString(dir.path() + "/");
        CDlgImportBackup::s_strLastFilter.Empty();
    }
    void TearDown() override
    {
        CDlgImportBackup::s_strLastRoot.Empty();
        CDlgImportBackup::s_strLastFilter.Empty();
    }
    void Place(view_test::MouseScene& s)
    {
        const CPoint at(220, 140);
        // The view sees the pointer at the point before the click that places the waiting object
        // there.
        s.view.OnMouseMove(0, at);
        s.Click(at);
    }
    pavo_test::ScratchDir dir;
};

} // namespace

TEST_F(ListInsertCommands, FileListFromTheSecondLevel)
{
    view_test::MouseScene s;
    // Queued before the command, because the command does not return until its modal dialog is
    // closed.
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(CDlgImportBackup::IDC_SELECT_ALL);
        pavo_test::TypeAndLeave(CDlgImportBackup::IDC_LEVEL, "2");
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_INSERT_FILE_LIST);
    EXPECT_EQ(s.Page()->GetChildCount(), 0) << "placed by the next click";
    Place(s);
    auto* list = dynamic_cast<CArborescenceTxt*>(OnlyObject(s));
    ASSERT_NE(list, nullptr);
    const CString text = list->GetBlock()->GetText();
    // The folder A is not opened: its file is not listed.
    EXPECT_EQ(std::string(text.GetString()), "A\rdeux.mp3\rtrois.mp3\run.mp3\r");
    // The level is typed from 1 and stored from 0: "2" becomes 1.
    EXPECT_EQ(list->m_nLevel, 1);
}

TEST_F(ListInsertCommands, AudioTableOfTheCheckedColumnsOrAMessage)
{
    view_test::MouseScene s;
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(CDlgImportBackup::IDC_SELECT_ALL);
        // The column boxes open checked, so these two clicks clear Author and Duration and leave
        // two columns.
        pavo_test::ClickModal(CDlgImportBackup::IDC_AUTHOR);
        pavo_test::ClickModal(CDlgImportBackup::IDC_DURATION);
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_INSERT_AUDIO_LIST_ID3);
    Place(s);
    auto* table = dynamic_cast<CTableau*>(OnlyObject(s));
    ASSERT_NE(table, nullptr);
    // One row for each of the three mp3 files, with no heading row and none for the text file.
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetColumnCount(), 2);

    // Nothing checked, or no column: 61250 and no table.
    for (bool noColumn : {false, true}) {
        // Made anew in each round, so the count below covers this round's message only.
        CMessageBoxScript boxes({IDOK});
        pavo_test::WhenModal([noColumn] {
            if (noColumn) {
                // The files are checked here, so that the lack of columns is the only reason left
                // for the message.
                pavo_test::ClickModal(CDlgImportBackup::IDC_SELECT_ALL);
                for (int id : {CDlgImportBackup::IDC_AUTHOR, CDlgImportBackup::IDC_TITLE,
                               CDlgImportBackup::IDC_DURATION, CDlgImportBackup::IDC_LOCATION})
                    pavo_test::ClickModal(id);
            }
            pavo_test::ClickModal(IDOK);
        });
        view_test::Command(s, ID_INSERT_AUDIO_LIST_ID3);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text.ToQString(), QString::fromUtf8("Aucun fichier n'est sélectionné !"));
        // The table placed earlier is still the only object.
        EXPECT_EQ(s.Page()->GetChildCount(), 1);
    }
}
