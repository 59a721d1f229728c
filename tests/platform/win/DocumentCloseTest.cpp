// The framework's document life: the "save the changes?" question, closing
// every document, and the recent-file list.
#include "platform/afx/CString.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CWinApp.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Saving is counted, never written.
class SavedDoc : public CDocument {
    DECLARE_DYNCREATE(SavedDoc)
public:
    BOOL OnSaveDocument(LPCTSTR) override
    {
        // Clears the modified flag as a real save would, so a document that was saved no longer
        // raises the question.
        ++m_saves;
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    int m_saves = 0;
};
IMPLEMENT_DYNCREATE(SavedDoc, CDocument)

class DocumentClose : public ::testing::Test {
protected:
    // The template is handed to the application, which lists its documents and closes them; the
    // fixture never deletes it.
    DocumentClose()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocTemplate(m_template);
    }
    // The framework closes documents with their frames; these have none.
    ~DocumentClose() override { m_app.CloseAllDocuments(FALSE); }
    SavedDoc* NewModified(const char* path)
    {
        // A null path asks for a new document. The cast holds because the template was given
        // SavedDoc as its document class.
        auto* doc = static_cast<SavedDoc*>(m_template->OpenDocumentFile(nullptr));
        doc->SetPathName(path, FALSE);
        doc->SetModifiedFlag();
        return doc;
    }
    std::vector<CDocument*> Open() const
    {
        std::vector<CDocument*> docs;
        // GetNextDoc returns the document at pos and moves pos on; it becomes null after the last
        // one, which ends the loop.
        for (POSITION pos = m_template->GetFirstDocPosition(); pos;)
            docs.push_back(m_template->GetNextDoc(pos));
        return docs;
    }

    pavo_test::ScratchDir m_dir;
    // Member order matters: the scratch folder must exist before its paths are used here, and the
    // redirected folders must be in place before the application is created, so that settings stay
    // out of the user's own.
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CWinApp m_app{"Essai"};
    CMultiDocTemplate* m_template = new CMultiDocTemplate(0, RUNTIME_CLASS(SavedDoc), nullptr, nullptr);
};

TEST_F(DocumentClose, SaveModifiedAsksWithTheFileName)
{
    struct Case {
        int answer;
        BOOL result;
        int saves;
    };
    // "No" and "yes" both let the caller go on, and only the save count tells them apart; "cancel"
    // alone returns FALSE. Each round uses a new document and a new script, so both counts start
    // from zero.
    for (const Case& c : {Case{IDYES, TRUE, 1}, Case{IDNO, TRUE, 0}, Case{IDCANCEL, FALSE, 0}}) {
        SavedDoc* doc = NewModified("/tmp/cartes/carte.qvs");
        CMessageBoxScript script{c.answer};
        EXPECT_EQ(doc->SaveModified(), c.result) << c.answer;
        EXPECT_EQ(doc->m_saves, c.saves) << c.answer;
        ASSERT_EQ(script.Count(), 1);
        EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8("Enregistrer les modifications apportées à carte.qvs ?"));
        EXPECT_EQ(script.Boxes()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
        // After "no" or "cancel" the document is still modified, so the flag is cleared by hand to
        // reach the case without a question.
        doc->SetModifiedFlag(FALSE);
        EXPECT_TRUE(doc->SaveModified()); // unmodified: no question
        EXPECT_EQ(script.Count(), 1);
    }
}

TEST_F(DocumentClose, SaveAllModifiedStopsAtTheFirstCancel)
{
    SavedDoc* first = NewModified("/tmp/a.qvs");
    SavedDoc* second = NewModified("/tmp/b.qvs");
    CMessageBoxScript script{IDCANCEL};
    EXPECT_FALSE(m_app.SaveAllModified());
    // Two documents are modified but one box was shown: the cancel ends the pass before the second
    // question.
    EXPECT_EQ(script.Count(), 1);
    EXPECT_TRUE(first->IsModified());
    EXPECT_TRUE(second->IsModified());

    // The answers are used in the order the documents were opened: "a" is saved and "b" is not,
    // yet the pass as a whole succeeds.
    CMessageBoxScript yes{IDYES, IDNO};
    EXPECT_TRUE(m_app.SaveAllModified());
    EXPECT_EQ(first->m_saves, 1);
    EXPECT_EQ(second->m_saves, 0);
    m_app.CloseAllDocuments(FALSE);
    EXPECT_TRUE(Open().empty());
}

TEST_F(DocumentClose, NewDocumentsAreNumberedAndOpenPathsAreFound)
{
    CDocument* a = m_template->OpenDocumentFile(nullptr);
    CDocument* b = m_template->OpenDocumentFile(nullptr);
    EXPECT_NE(a->GetTitle(), b->GetTitle());
    b->SetPathName("/tmp/b.qvs", FALSE);
    EXPECT_EQ(m_app.OpenDocumentFile("/tmp/b.qvs"), b); // already open: no second copy
    EXPECT_EQ(Open().size(), 2u);
    // No answer is queued; the script is there to count the one message the failed opening shows.
    CMessageBoxScript script;
    EXPECT_EQ(m_app.OpenDocumentFile(CString::FromQString(m_dir.file("absent.qvs"))), nullptr);
    EXPECT_EQ(Open().size(), 2u); // the failed one is gone
    EXPECT_EQ(script.Count(), 1);
    m_app.CloseAllDocuments(FALSE);
}

TEST_F(DocumentClose, RecentFilesKeepTheNewestSixAcrossRuns)
{
    m_app.LoadStdProfileSettings(6);
    for (const char* path : {"/d/1.qvs", "/d/2.qvs", "/d/3.qvs", "/d/4.qvs", "/d/5.qvs", "/d/6.qvs", "/d/7.qvs", "/d/3.qvs"})
        m_app.AddToRecentFileList(path);
    // Adding the seventh path pushes out "1", the oldest. Adding "3" again moves it to the front
    // instead of listing it twice, which gives 3, 7, 6, 5, 4, 2.
    const std::vector<CString> expected = {"/d/3.qvs", "/d/7.qvs", "/d/6.qvs", "/d/5.qvs", "/d/4.qvs", "/d/2.qvs"};
    EXPECT_EQ(m_app.GetRecentFileList(), expected);
    // Leaving the first application writes the list. The second finds it only because it has the
    // same name and registry key.
    m_app.ExitInstance();

    CWinApp next("Essai");
    next.SetRegistryKey("Tavix");
    next.LoadStdProfileSettings(6);
    EXPECT_EQ(next.GetRecentFileList(), expected);
}

// A second list in its own section: five merge sources, shown cut to 30
// characters, beside the documents' list, which keeps its own keys.
TEST_F(DocumentClose, ASecondRecentListKeepsItsOwnSectionKeysAndDisplayLength)
{
    m_app.LoadStdProfileSettings(6);
    m_app.AddToRecentFileList("/d/doc.qvs");
    m_app.SaveStdProfileSettings();
    CRecentFileList sources("Recent BD List", "db%d", 5, 30);
    sources.ReadList(m_app);
    const CString longName = CString::FromUtf8("/données/adresses/clients-été-2026.csv");
    // After five names the list is d, c, long, b, a. Adding "e" drops "a", and adding "a" again
    // drops "b", leaving a, e, d, c, long. The long name is therefore fifth, under "db5", and
    // "db6" is never written.
    for (const CString& name : {CString("a.csv"), CString("b.csv"), longName, CString("c.csv"), CString("d.csv"),
                                CString("e.csv"), CString("a.csv")})
        sources.Add(name);
    sources.WriteList(m_app);
    EXPECT_EQ(m_app.GetProfileString("Recent BD List", "db1"), CString("a.csv"));
    EXPECT_EQ(m_app.GetProfileString("Recent BD List", "db5"), longName);
    EXPECT_EQ(m_app.GetProfileString("Recent BD List", "db6"), CString());
    EXPECT_EQ(m_app.GetProfileString("Recent File List", "File1"), CString("/d/doc.qvs"));
    CRecentFileList again("Recent BD List", "db%d", 5, 30);
    again.ReadList(m_app);
    EXPECT_EQ(again.Names(), sources.Names());
    const QString shown = again.GetDisplayName(4).ToQString();
    // The limit counts characters, not UTF-8 bytes: 27 characters of the name are kept and the
    // three dots make 30. The stored name stays whole, as "db5" shows above.
    EXPECT_EQ(shown.size(), 30);
    EXPECT_EQ(shown, QString::fromUtf8("/données/adresses/clients-é..."));
    EXPECT_EQ(again.GetDisplayName(0), CString("a.csv"));
}

} // namespace
