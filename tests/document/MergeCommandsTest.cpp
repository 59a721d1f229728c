// The document's mail-merge commands on a real 30-record text source:
// choosing a source, the replace question, a cancelled table choice, the
// record display, the enabling rules and a saved link read back.
#include "data/CMergeDataSource.h"
#include "document/CAppState.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tests/data/MergeTestUtil.h"
#include "undo/CImportQVSFileTask.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/common/QuietUserServices.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace document_test;

namespace {

// The frame side of the merge commands: the answers given and what was shown.
class MergeFrame : public QuietUserServices {
public:
    // Registers itself as the user services while it lives. The destructor passes nullptr and does
    // not put back the frame that was set before, so once a second MergeDoc has gone, the first
    // one's frame must be set again by hand, as the import test does.
    MergeFrame() { SetUserServices(this); }
    ~MergeFrame() override { SetUserServices(nullptr); }
    // The comma expression stores the message id first and then yields IDYES as the answer.
    int ShowMessage(UINT id, UINT) override { return messages.push_back(id), IDYES; }
    // The replace question and the notice about a longer record both arrive here as ready text, so
    // both land in questions, in the order shown, and get the same replaceAnswer.
    int ShowMessage(const CString& text, UINT) override
    {
        questions.push_back(text);
        return replaceAnswer;
    }

    // An empty file stands for a cancelled file dialog: the path is still written, but FALSE comes
    // back.
    BOOL ChooseDataSourceFile(CString& path) override
    {
        path = file;
        return !file.IsEmpty();
    }
    // Without cancelTable this goes straight to the CUserServices version, passing over
    // QuietUserServices, so the table choice takes that class's own path.
    BOOL ChooseDataSourceTable(CString& connect, CString& path, CString& table) override
    {
        return !cancelTable && CUserServices::ChooseDataSourceTable(connect, path, table);
    }
    void ShowMergeBar(BOOL bShow) override { barShown = bShow; }
    // A current of zero or less empties the box, while the label still gives the count: (0, 30)
    // leaves "" and "/30".
    void ShowRecordPosition(int current, int count) override
    {
        box = current > 0 ? std::to_string(current) : "";
        label = "/" + std::to_string(count);
    }
    void ClearRecordBox() override { box.clear(); }
    void ShowMergeHint() override { ++hints; }
    void AddRecentDataSource(const CString& name) override { recent = name; }

    CString file;
    bool cancelTable = false;
    int replaceAnswer = IDYES;
    std::vector<UINT> messages;
    std::vector<CString> questions;
    BOOL barShown = FALSE;
    std::string box, label;
    int hints = 0;
    CString recent;
};

QByteArray Records(int count, const char* prefix)
{
    QByteArray text = "Nom;Ville\r\n";
    for (int i = 1; i <= count; ++i)
        text += QByteArray(prefix) + QByteArray::number(i) + ";Ville " + QByteArray::number(i) + "\r\n";
    return text;
}

struct MergeDoc : NoPrinterApp {
    MergeDoc()
    {
        doc.InsertPage(-2, nullptr);
        doc.GoToPage(0);
        Place(*doc.GetPage(0), new Shape(CRect(0, 0, 10, 10), 0, 1));
        // The placed shape holds no merge field, so the count is set by hand. With a count of 0
        // the toggle, filter and merge commands stay disabled, as the end of the enabling test
        // shows.
        doc.m_nMergeFields = 1;
        frame.file = scene.Write("list.csv", Records(30, "N"));
    }
    // The command's enabling and tick.
    std::pair<BOOL, int> Update(UINT id)
    {
        // Sends the update through the document as a menu would and returns what it left in the
        // CCmdUI: enabled first, then the tick.
        CCmdUI ui(id);
        ui.DoUpdate(&doc, FALSE);
        return {ui.m_bEnabled, ui.m_nCheck};
    }
    void Command(UINT id) { doc.OnCmdMsg(id, CN_COMMAND, 0); }

    // The order of these members matters. They are destroyed in reverse, so the document goes
    // while its frame is still registered and the folder with its source file still exists.
    merge_test::MergeScene scene;
    MergeFrame frame;
    CTavixDoc doc;
};

} // namespace

TEST(MergeCommands, ChoosingATextSourceShowsRecordOneAndMarksTheDocument)
{
    MergeDoc s;
    s.Command(ID_MERGE_SELECT_SOURCE);
    CMergeDataSource* source = s.doc.GetMergeSource();
    ASSERT_TRUE(source);
    // Mode 2 shows the record's values and mode 1 the field markers. Choosing a source goes
    // straight to values on record 1.
    EXPECT_EQ(source->m_nDisplayMode, 2);
    EXPECT_EQ(source->m_nCurrent, 1);
    EXPECT_TRUE(s.doc.IsModified());
    EXPECT_TRUE(s.frame.barShown);
    EXPECT_EQ(s.frame.box, "1");
    EXPECT_EQ(s.frame.label, "/30");
    EXPECT_EQ(s.frame.hints, 1);
    // The table name is the file name with its dot turned into '#', so "list.csv" gives
    // "list#csv".
    EXPECT_EQ(s.doc.GetDataSourceTable(), CString("list#csv"));
    EXPECT_EQ(s.frame.recent, s.scene.Folder() + "list.csv");
    EXPECT_EQ(s.doc.GetMergeDisplayName(), s.scene.Folder() + "list.csv");

    s.Command(ID_MERGE_NEXT_RECORD);
    EXPECT_EQ(source->m_nCurrent, 2);
    EXPECT_EQ(s.frame.box, "2");
    s.Command(ID_MERGE_LAST_RECORD);
    EXPECT_EQ(s.frame.box, "30");
    s.doc.GoToRecord(7);
    EXPECT_EQ(s.frame.box, "7");

    // Back to markers: the box is empty.
    s.Command(ID_MERGE_TOGGLE_VALUES);
    EXPECT_EQ(source->m_nDisplayMode, 1);
    EXPECT_EQ(s.frame.box, "");
    EXPECT_EQ(s.frame.label, "/30");
}

// A record longer than the names line is told when the file is linked,
// naming its line, and its fields stay readable; the reopening of a linked
// document says it no more.
TEST(MergeCommands, LinkingTellsTheFirstLongerRecordOnce)
{
    MergeDoc s;
    s.frame.file = s.scene.Write("long.csv", "Nom;Ville\r\nMartin;Paris\r\nDurand;Lyon;69003\r\n");
    s.Command(ID_MERGE_SELECT_SOURCE);
    CMergeDataSource* source = s.doc.GetMergeSource();
    ASSERT_TRUE(source);
    ASSERT_EQ(s.frame.questions.size(), 1u);
    EXPECT_EQ(s.frame.questions[0].Find("La ligne 3 du fichier texte a 3 champs"), 0) << s.frame.questions[0].str();
    // The field count follows the longest record, and the column without a name is read by its
    // position as F3.
    EXPECT_EQ(source->m_nFields, 3);
    source->GoToRecord(2);
    EXPECT_EQ(source->GetFieldText("F3"), CString("69003"));
    ASSERT_TRUE(s.doc.ReopenMergeSource());
    EXPECT_EQ(s.frame.questions.size(), 1u);
}

TEST(MergeCommands, DeclinedReplacementAndCancelledTableKeepOrRestoreTheOldLink)
{
    MergeDoc s;
    s.Command(ID_MERGE_SELECT_SOURCE);
    CMergeDataSource* old = s.doc.GetMergeSource();
    ASSERT_TRUE(old);
    // Leaving record 1 makes the later check count: a source that had been opened afresh would
    // stand on record 1 again, not on 2.
    s.Command(ID_MERGE_NEXT_RECORD);

    // "Non" to 51543: the same source, on the same record.
    s.frame.replaceAnswer = IDNO;
    s.frame.file = s.scene.Write("other.csv", Records(5, "O"));
    s.Command(ID_MERGE_SELECT_SOURCE);
    ASSERT_EQ(s.frame.questions.size(), 1u);
    EXPECT_NE(s.frame.questions[0].Find("(" + s.scene.Folder() + "list.csv)"), -1);
    // The same pointer shows that the source was kept open, not closed and opened again.
    EXPECT_EQ(s.doc.GetMergeSource(), old);
    EXPECT_EQ(old->m_nCurrent, 2);

    // "Oui", then the table choice cancelled: the old link opens again.
    s.frame.replaceAnswer = IDYES;
    s.frame.cancelTable = true;
    s.Command(ID_MERGE_SELECT_SOURCE);
    // The source is asked for again instead of using old, because accepting the replacement gave
    // up the former source and old may no longer point to a live object.
    ASSERT_TRUE(s.doc.GetMergeSource());
    EXPECT_EQ(s.doc.GetDataSourceTable(), CString("list#csv"));
    EXPECT_EQ(s.doc.GetMergeSource()->m_nRecords, 30);

    // Without a former link nothing is attached.
    MergeDoc fresh;
    fresh.frame.cancelTable = true;
    fresh.Command(ID_MERGE_SELECT_SOURCE);
    EXPECT_FALSE(fresh.doc.GetMergeSource());
    EXPECT_FALSE(fresh.doc.HasMergeLink());
}

TEST(MergeCommands, EnablingRules)
{
    MergeDoc s;
    // No source: only the choice.
    EXPECT_TRUE(s.Update(ID_MERGE_SELECT_SOURCE).first);
    for (UINT id : {ID_MERGE_TOGGLE_VALUES, ID_MERGE_FIRST_RECORD, ID_MERGE_NEXT_RECORD, ID_MERGE_RECORD_BOX,
                    ID_MERGE_TO_NEW_DOCUMENT, ID_MERGE_SEARCH_RECORD, ID_MERGE_FILTER_SORT})
        EXPECT_FALSE(s.Update(id).first) << id;

    s.Command(ID_MERGE_SELECT_SOURCE);
    CMergeDataSource& source = *s.doc.GetMergeSource();
    // The flags are indexed from 0 and the records from 1, so these two are records 1 and 2.
    // m_nSelected has to be lowered with them, from 30 to 28, since nothing recounts it here.
    source.m_pSelection[0] = source.m_pSelection[1] = 0;
    source.m_nSelected -= 2;
    s.doc.GoToRecord(3);
    struct Case {
        const char* state;
        UINT id;
        BOOL enabled;
        int tick;
    };
    // Record 3 is now the first selected one, so First and Previous are disabled although two
    // records come before it. An empty state text means the row shares the state named above it.
    const Case values[] = {
        {"records 1, 2 unselected, 3 current", ID_MERGE_FIRST_RECORD, FALSE, 0},
        {"", ID_MERGE_PREV_RECORD, FALSE, 0},
        {"", ID_MERGE_NEXT_RECORD, TRUE, 0},
        {"", ID_MERGE_LAST_RECORD, TRUE, 0},
        {"", ID_MERGE_TOGGLE_VALUES, TRUE, 1},
        {"", ID_MERGE_RECORD_BOX, TRUE, 0},
        {"", ID_MERGE_SEARCH_RECORD, TRUE, 0},
        {"", ID_MERGE_FILTER_SORT, TRUE, 0},
        {"", ID_MERGE_TO_NEW_DOCUMENT, TRUE, 0},
        {"", ID_MERGE_TO_PRINTER, TRUE, 0},
    };
    for (const Case& c : values) {
        EXPECT_EQ(s.Update(c.id).first, c.enabled) << c.id;
        EXPECT_EQ(s.Update(c.id).second, c.tick) << c.id;
    }
    EXPECT_EQ(s.frame.label, "/30"); // the whole set, not the 28 selected

    s.doc.GoToRecord(30);
    EXPECT_FALSE(s.Update(ID_MERGE_NEXT_RECORD).first);
    EXPECT_TRUE(s.Update(ID_MERGE_PREV_RECORD).first);

    // Marker mode: no navigation, no search, the box disabled.
    s.Command(ID_MERGE_TOGGLE_VALUES);
    for (UINT id : {ID_MERGE_FIRST_RECORD, ID_MERGE_NEXT_RECORD, ID_MERGE_RECORD_BOX, ID_MERGE_SEARCH_RECORD})
        EXPECT_FALSE(s.Update(id).first) << id;
    // The command stays enabled so that one can return to the values, and only its tick goes.
    EXPECT_EQ(s.Update(ID_MERGE_TOGGLE_VALUES), std::make_pair(BOOL(TRUE), 0));

    // Free deformation of graphic text: no merging.
    const EditMode mode = AppState().GetEditMode();
    // The edit mode belongs to the application, not to this document, so it is put back below.
    // Only EXPECTs stand in between, because a failing ASSERT would return early and leave the
    // mode set for later tests.
    AppState().SetEditMode(EditMode::FreeDeformation, FALSE);
    EXPECT_FALSE(s.Update(ID_MERGE_TO_NEW_DOCUMENT).first);
    EXPECT_FALSE(s.Update(ID_MERGE_TO_PRINTER).first);
    AppState().SetEditMode(mode, FALSE);

    // No merge field: no values, filter or merge.
    s.doc.m_nMergeFields = 0;
    for (UINT id : {ID_MERGE_TOGGLE_VALUES, ID_MERGE_FILTER_SORT, ID_MERGE_TO_NEW_DOCUMENT})
        EXPECT_FALSE(s.Update(id).first) << id;
}

TEST(MergeCommands, ASavedLinkOpensInMarkerModeAndAMissingFileClearsIt)
{
    MergeDoc s;
    s.Command(ID_MERGE_SELECT_SOURCE);
    const QString path = s.scene.dir.file("linked.qvs");
    ASSERT_TRUE(s.doc.OnSaveDocument(CString::FromQString(path)));

    {
        MergeDoc back;
        ASSERT_TRUE(back.doc.OnOpenDocument(CString::FromQString(path)));
        ASSERT_TRUE(back.doc.GetMergeSource());
        // The link was saved while values were shown (mode 2), yet it opens with markers, without
        // marking the document as modified.
        EXPECT_EQ(back.doc.GetMergeSource()->m_nDisplayMode, 1);
        EXPECT_EQ(back.doc.GetMergeSource()->m_nRecords, 30);
        EXPECT_FALSE(back.doc.IsModified());
        EXPECT_EQ(back.frame.box, "");
        EXPECT_TRUE(back.frame.messages.empty());
    }

    QFile::remove(s.scene.dir.file("list.csv"));
    MergeDoc gone;
    ASSERT_TRUE(gone.doc.OnOpenDocument(CString::FromQString(path)));
    // Comparing the whole list proves that the missing file is told once and that no other message
    // comes with it.
    EXPECT_EQ(gone.frame.messages, std::vector<UINT>{IDS_MERGE_FILE_MISSING});
    EXPECT_FALSE(gone.doc.GetMergeSource());
    EXPECT_FALSE(gone.doc.HasMergeLink());
}

TEST(MergeCommands, AnImportedLinkOpensItsSourceOrLeavesOurs)
{
    MergeDoc s;
    s.Command(ID_MERGE_SELECT_SOURCE);
    const QString otherPath = s.scene.dir.file("other.qvs");
    {
        MergeDoc other;
        other.frame.file = s.scene.Write("other.csv", Records(5, "O"));
        other.Command(ID_MERGE_SELECT_SOURCE);
        ASSERT_TRUE(other.doc.OnSaveDocument(CString::FromQString(otherPath)));
    }
    // The inner document's frame has just passed nullptr on its way out, so ours is registered
    // again before any further document is opened.
    SetUserServices(&s.frame);
    // Opens a new copy for each import, since importing moves the pages out of the document it is
    // given. The caller, or the task it is passed to, has to take care of the returned document.
    const auto loaded = [&] {
        auto* pOther = new CTavixDoc;
        EXPECT_TRUE(pOther->OnOpenDocument(CString::FromQString(otherPath)));
        return pOther;
    };

    // Declined: ours stays, the pages come anyway.
    CTavixDoc* pDeclined = loaded();
    s.doc.ImportDocument(pDeclined, FALSE);
    // The imported page now belongs to s.doc. Emptying the list first keeps the delete below from
    // destroying it along with its former document.
    pDeclined->m_pages.RemoveAll();
    delete pDeclined;
    EXPECT_EQ(s.doc.GetDataSourceTable(), CString("list#csv"));
    EXPECT_EQ(s.doc.GetMergeSource()->m_nRecords, 30);
    EXPECT_EQ(s.doc.GetPageCount(), 2);

    // Accepted: the other source opens; undone, ours opens again.
    CImportQVSFileTask task(&s.doc, loaded(), TRUE);
    task.Do(&s.doc);
    EXPECT_EQ(s.doc.GetDataSourceTable(), CString("other#csv"));
    ASSERT_TRUE(s.doc.GetMergeSource());
    EXPECT_EQ(s.doc.GetMergeSource()->m_nRecords, 5);
    EXPECT_EQ(s.frame.label, "/5");
    // One page of our own, one from the declined import and one from this one. Undo takes back
    // only the last, which leaves two.
    EXPECT_EQ(s.doc.GetPageCount(), 3);
    task.Undo(&s.doc);
    EXPECT_EQ(s.doc.GetDataSourceTable(), CString("list#csv"));
    ASSERT_TRUE(s.doc.GetMergeSource());
    EXPECT_EQ(s.doc.GetMergeSource()->m_nRecords, 30);
    EXPECT_EQ(s.frame.label, "/30");
    EXPECT_EQ(s.doc.GetPageCount(), 2);
}
