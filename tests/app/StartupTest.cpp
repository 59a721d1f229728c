// The application's start-up paths (command line, wizard) and its
// utility commands, over a hidden main frame.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "data/CInterfaceBD.h"
#include "document/CTavixDoc.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/WinInput.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/QuitOnSignal.h"
#include <QElapsedTimer>
#include <csignal>
#include "view/CTavixView.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using pavo_test::ClickModal;
using pavo_test::WhenModal;

namespace {

// Records what the start-up asks of the file commands; the catalogue
// knows paper 123, two-sided or not.
class RecordingApp : public CTavixApp {
public:
    // Answers for the catalogue, so the tests don't depend on its contents. Any paper but 123
    // returns FALSE and leaves both sides untouched, as for an unknown paper.
    BOOL LoadPaperDefinition(int nPaperId, CPaperInfo& front, CPaperInfo& back) override
    {
        if (nPaperId != 123)
            return FALSE;
        front.m_strReference = "AV-123";
        front.m_nTwoSided = m_twoSided;
        front.m_nWidth = 297;
        front.m_nHeight = 210;
        front.m_guides = {{0, 20}};
        // The back is a full copy, size, guide and two-sided flag included, and only its reference
        // differs. The "-V" in the recorded text is therefore what shows which side a page
        // received.
        back = front;
        back.m_strReference = "AV-123-V";
        return TRUE;
    }
    // What the page holds once the paper is applied: reference, kind code,
    // orientation and guide count.
    void ApplyPaperToPage(CTavixDoc* pDoc, int nPage, const CPaperInfo& paper) override
    {
        // The real work comes first and the record is then read back from the page, so a test sees
        // what the page holds and not just what was asked. For example "0:AV-123/0/L/1" is page 0,
        // that paper, kind 0, lying, one horizontal guide.
        CTavixApp::ApplyPaperToPage(pDoc, nPage, paper);
        const CPage* page = pDoc->GetPage(nPage);
        int guides = 0;
        for (POSITION pos = page->GetFirstHorzGuidePosition(); pos; page->GetNextHorzGuide(pos))
            ++guides;
        m_applied.push_back(std::to_string(nPage) + ":" + std::string(page->GetPaperRef()) + "/" +
                            std::to_string(page->m_nPaperKind) + (page->m_bPortrait ? "/P/" : "/L/") +
                            std::to_string(guides));
    }
    // Records the grid in the same way, after it is applied: "0:grid5/80/part1" is page 0 with 5
    // rows, option value 80 and part index 1.
    void ApplyGridToPage(CTavixDoc* pDoc, int nPage, const std::array<int, 10>& grid) override
    {
        CTavixApp::ApplyGridToPage(pDoc, nPage, grid);
        const CPage* page = pDoc->GetPage(nPage);
        m_applied.push_back(std::to_string(nPage) + ":grid" + std::to_string(page->m_grid.m_nRows) + "/" +
                            std::to_string(page->m_grid.m_nOptionB) + "/part" +
                            std::to_string(page->GetPartIndex()));
    }
    // The call is counted even when it is refused. With m_openCancels set it returns FALSE at
    // once, as a cancelled file dialog would, and no dialog opens.
    BOOL OnFileOpen(int nFlags) override
    {
        ++m_opens;
        return m_openCancels ? FALSE : CTavixApp::OnFileOpen(nFlags);
    }

    BOOL m_twoSided = FALSE;
    bool m_openCancels = true;
    int m_opens = 0;
    std::vector<std::string> m_applied;
};

// Stands for the browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    // Called by its name through Qt's URL handler, so it has to be a slot of a Q_OBJECT class.
    // That is also why the moc output is included further down in this source.
    void Open(const QUrl& url) { urls.push_back(url); }

public:
    std::vector<QUrl> urls;
};

// Gives each test an application with its frame but without InitInstance, so that command lines,
// the wizard and the commands can be run one by one.
class Startup : public ::testing::Test {
protected:
    Startup()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        EXPECT_TRUE(m_app.CreateMainFrame());
    }
    ~Startup() override
    {
        m_app.CloseAllDocuments(TRUE);
        // A request to quit is kept outside the application object. Left standing after the tests
        // that raise SIGTERM, it would end the wizard of a later one.
        ForgetQuitRequest();
    }

    CDocTemplate* Template()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        return m_app.GetNextDocTemplate(pos);
    }
    int Documents() { return Template()->GetDocumentCount(); }
    // Passes the parsed command together with its text, since the text is what the message quotes
    // when the line can't be carried out.
    void Run(const char* text) { m_app.RunCommandLine(CommandLine::Parse(text), text); }

    // Declared in this order so that the home folders already point into the scratch folder when
    // the application is constructed, and still do when it is destroyed.
    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    RecordingApp m_app;
};

TEST_F(Startup, NewOnPaperGivesTheBackToPageTwoOfATwoSidedPaper)
{
    // The pages take the paper: A4 lying, its guide line, its kind code.
    Run("/N 2 123");
    EXPECT_EQ(Documents(), 1);
    EXPECT_EQ(m_app.m_applied, (std::vector<std::string>{"0:AV-123/0/L/1", "1:AV-123/0/L/1"}));

    m_app.m_applied.clear();
    m_app.m_twoSided = TRUE;
    Run("/N 2 123");
    // A two-sided paper on two pages gives the first the front, kind 2, and the second the back,
    // kind 3. The same line gave kind 0 and the front twice while the paper was one-sided.
    EXPECT_EQ(m_app.m_applied, (std::vector<std::string>{"0:AV-123/2/L/1", "1:AV-123-V/3/L/1"}));

    m_app.m_applied.clear();
    Run("/N 3 123"); // only a pair of pages takes the back
    EXPECT_EQ(m_app.m_applied,
              (std::vector<std::string>{"0:AV-123/2/L/1", "1:AV-123/2/L/1", "2:AV-123/2/L/1"}));

    m_app.m_applied.clear();
    Run("/G 2 10 20 30 40 50 60 70 80 4 5");
    // After the page count the line has ten numbers, as many as the grid array holds. The eighth,
    // 80, arrives as the option value and the tenth, 5, as the rows, so these two show that the
    // numbers keep their places.
    EXPECT_EQ(m_app.m_applied, (std::vector<std::string>{"0:grid5/80/part1", "1:grid5/80/part1"}));
}

TEST_F(Startup, RefusedLinesAndMissingFilesShowTheTextAndOpenNothing)
{
    // The name contains a space, so the line has to be taken as one path and quoted whole in the
    // message.
    const CString missing = CString::FromQString(m_dir.file("absent carte.qvs"));
    // Three ways to fail: a grid line with nine of its ten numbers, a page count that is refused,
    // and a file that doesn't exist. They end in the same message with the complete line in it.
    const CString lines[] = {"/G 2 10 20 30 40 50 60 70 80 4", "/N 5000 123", missing};
    for (const CString& line : lines) {
        CMessageBoxScript script;
        m_app.RunCommandLine(CommandLine::Parse(line), line);
        ASSERT_GE(script.Count(), 1) << LPCTSTR(line);
        EXPECT_EQ(script.Boxes().back().text, CString::FromUtf8("Le fichier '") + line +
                                                  CString::FromUtf8("' ne peut être ouvert."));
        EXPECT_EQ(Documents(), 0) << LPCTSTR(line);
        EXPECT_TRUE(m_app.m_applied.empty());
    }
}

TEST_F(Startup, WizardComesBackUntilACommandGivesADocument)
{
    // Open, then cancel the file dialog: the wizard again; then Escape.
    WhenModal([] {
        // The wizard is modal, so the answers are nested: the first picks the open command, and
        // only then is the second armed for the next dialog. As the open command is refused
        // without a dialog, that next one is the wizard again, and Escape ends it.
        ClickModal(2642);
        WhenModal([] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    });
    EXPECT_FALSE(m_app.RunWizard());
    EXPECT_EQ(m_app.m_opens, 1);
    EXPECT_EQ(Documents(), 0);

    WhenModal([] { ClickModal(2639); });
    EXPECT_TRUE(m_app.RunWizard());
    EXPECT_EQ(Documents(), 1);

    // The real open command with its file dialog, cancelled.
    m_app.m_openCancels = false;
    // Called directly this time, not through the wizard. The action must be armed first, because
    // OnFileOpen doesn't return while its dialog is open.
    WhenModal([] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QMetaObject::invokeMethod(dialog, "reject");
    });
    EXPECT_FALSE(m_app.OnFileOpen(0));
}

TEST_F(Startup, SavingUnderANewNameRetitlesTheWindow)
{
    auto* doc = dynamic_cast<CTavixDoc*>(Template()->OpenDocumentFile(nullptr));
    ASSERT_TRUE(doc);
    POSITION pos = doc->GetFirstViewPosition();
    CFrameWnd* frame = doc->GetNextView(pos)->GetParentFrame();
    ASSERT_TRUE(frame && frame->m_hWnd);
    EXPECT_EQ(frame->m_hWnd->windowTitle(), doc->GetTitle().ToQString());
    ASSERT_TRUE(doc->OnSaveDocument(CString::FromQString(m_dir.file("lettre.qvs"))));
    // The title is the bare file name, without the folder it was saved in.
    EXPECT_EQ(frame->m_hWnd->windowTitle(), QString("lettre.qvs"));
}

TEST_F(Startup, AFileThatFailsToOpenLeavesTheRecentFilesAndTheActiveWindow)
{
    m_app.LoadStdProfileSettings(6);
    auto* made = dynamic_cast<CTavixDoc*>(Template()->OpenDocumentFile(nullptr));
    ASSERT_TRUE(made);
    const CString good = CString::FromQString(m_dir.file("bon.qvs"));
    ASSERT_TRUE(made->OnSaveDocument(good));
    made->OnCloseDocument();
    CDocument* opened = Template()->OpenDocumentFile(good);
    ASSERT_TRUE(opened);
    // Saving, closing and opening the same file again leaves a single entry, the state that the
    // failed opening below must not change.
    const std::vector<CString> recent = m_app.GetRecentFileList();
    ASSERT_EQ(recent.size(), 1u);
    CMDIChildWnd* active = m_app.m_pMainFrame->MDIGetActive();

    // Another window made active last, then the first one again.
    ASSERT_TRUE(Template()->OpenDocumentFile(nullptr));
    // The window to keep is now not the one opened last. A failed opening that merely fell back on
    // the newest window would be noticed.
    m_app.m_pMainFrame->MDIActivate(active);

    // The document cut short: read far enough to fail in its body.
    QFile whole(m_dir.file("bon.qvs"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile damaged(m_dir.file("abime.qvs"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Half of a valid file keeps its beginning intact, so the reading starts normally and fails
    // later, after a document has been begun.
    damaged.write(bytes.left(bytes.size() / 2));
    damaged.close();
    {
        // Two answers are ready although one message is expected, so a second message would be
        // counted below and not left waiting for a click.
        CMessageBoxScript boxes({IDOK, IDOK});
        EXPECT_EQ(Template()->OpenDocumentFile(CString::FromQString(damaged.fileName())), nullptr);
        EXPECT_EQ(boxes.Count(), 1);
    }
    EXPECT_EQ(m_app.GetRecentFileList(), recent);
    EXPECT_EQ(m_app.m_pMainFrame->MDIGetActive(), active);
}

TEST_F(Startup, TerminationWhileTheWizardIsShownEndsTheStart)
{
    // The handler has to be in place before the signal is raised, as SIGTERM would otherwise end
    // the whole test process.
    InstallQuitOnSignal(*QCoreApplication::instance());
    QElapsedTimer clock;
    clock.start();
    // The delay lets RunWizard enter its modal loop, and the timer then fires inside that loop.
    QTimer::singleShot(100, [] {
        EXPECT_TRUE(QApplication::activeModalWidget()); // the wizard is up
        ::raise(SIGTERM);
    });
    // Should the signal be lost, the wizard ends here after 5 s (the timer
    // goes with the test: it would close a later test's dialog).
    QTimer lost;
    lost.setSingleShot(true);
    QObject::connect(&lost, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    lost.start(5000);
    EXPECT_FALSE(m_app.RunWizard());
    // The emergency timer closes the wizard after 5000 ms, so an end before 4000 ms can only come
    // from the signal.
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(QuitRequested());
    EXPECT_EQ(Documents(), 0);
}

TEST_F(Startup, TerminationWhileACommandsDialogIsShownEndsTheStart)
{
    // Open from the wizard, then the signal over the file dialog: no wizard again.
    InstallQuitOnSignal(*QCoreApplication::instance());
    m_app.m_openCancels = false;
    QElapsedTimer clock;
    clock.start();
    WhenModal([] {
        ClickModal(2642);
        // Armed after the click, so it runs over the file dialog and not over the wizard. The
        // signal has to end both: a wizard coming back would wait for the emergency timer and
        // break the time limit.
        WhenModal([] { ::raise(SIGTERM); });
    });
    QTimer lost; // as above
    lost.setSingleShot(true);
    QObject::connect(&lost, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    lost.start(5000);
    EXPECT_FALSE(m_app.RunWizard());
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(m_app.m_opens, 1);
    EXPECT_EQ(Documents(), 0);
}

TEST_F(Startup, AnotherWindowTakingTheActivationEndsThePlacementOfTheFirst)
{
    CDocument* first = Template()->OpenDocumentFile(nullptr);
    ASSERT_TRUE(first);
    POSITION pos = first->GetFirstViewPosition();
    auto* view = dynamic_cast<CTavixView*>(first->GetNextView(pos));
    ASSERT_TRUE(view);
    auto* shape = new CDraw;
    shape->SetRect(CRect(0, 0, 1000, 1000));
    view->StartPlacingObject(shape);
    ASSERT_EQ(view->m_pPlacingObject, shape);
    // Opening a second document activates its window, and that change alone has to end the
    // placement in the first view.
    ASSERT_TRUE(Template()->OpenDocumentFile(nullptr));
    EXPECT_EQ(view->m_pPlacingObject, nullptr);
}

TEST_F(Startup, CloseAllKeepsTheDocumentWhoseQuestionWasCancelled)
{
    CDocument* first = Template()->OpenDocumentFile(nullptr);
    CDocument* second = Template()->OpenDocumentFile(nullptr);
    first->SetModifiedFlag();
    second->SetModifiedFlag();
    // The answers are used in the order of the questions: Cancel for the first document, No for
    // the second. The cancelled one stays open, but the round goes on, so the second is still
    // asked and closes without being saved.
    CMessageBoxScript script{IDCANCEL, IDNO};
    m_app.OnCloseAll();
    EXPECT_EQ(script.Count(), 2);
    ASSERT_EQ(Documents(), 1);
    POSITION pos = Template()->GetFirstDocPosition();
    EXPECT_EQ(Template()->GetNextDoc(pos), first);
}

TEST_F(Startup, FreeDeformationDisablesTheFiveCommands)
{
    const UINT ids[] = {32773, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, 33002};
    // Both modes are tried, so the commands must be enabled in selection mode and not just
    // disabled during free deformation.
    for (EditMode mode : {EditMode::Selection, EditMode::FreeDeformation}) {
        m_app.m_mode = mode;
        for (UINT id : ids) {
            CCmdUI state(id);
            state.DoUpdate(&m_app);
            EXPECT_EQ(state.m_bEnabled, mode != EditMode::FreeDeformation) << id;
        }
    }
}

TEST_F(Startup, ProgressShowsOnceAndIgnoresItsHiddenState)
{
    m_app.m_pMainFrame->ShowWindow(SW_SHOW);
    m_app.SetProgressPos(40); // hidden: ignored
    m_app.HideProgress();     // hidden: nothing
    EXPECT_FALSE(m_app.m_pMainFrame->IsProgressBarShown());
    m_app.ShowProgress();
    m_app.SetProgressPos(40);
    m_app.ShowProgress(); // once: the position stays
    EXPECT_TRUE(m_app.m_pMainFrame->IsProgressBarShown());
    // The second ShowProgress didn't raise the count, so a single HideProgress is enough to bring
    // it back to 0.
    EXPECT_EQ(m_app.m_nProgressShown, 1);
    m_app.HideProgress();
    EXPECT_FALSE(m_app.m_pMainFrame->IsProgressBarShown());
    EXPECT_EQ(m_app.m_nProgressShown, 0);
}

TEST_F(Startup, HelpThatCannotStartSaysSoOnce)
{
    m_app.m_strHelpFile = CString::FromQString(m_dir.file("aide/absente.html"));
    CMessageBoxScript script;
    m_app.WinHelp(0x20000 + 163);
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8("Le démarrage de l'aide a échoué."));
    // The type also carries the icon, so the mask keeps just the buttons for the comparison.
    EXPECT_EQ(script.Boxes()[0].type & MB_TYPEMASK, MB_OK);
}

// The maker's pages come from the machine settings: as installed they are
// empty, and each command says which key of which file to fill; once
// filled, each opens its page with its query.
TEST_F(Startup, WebPagesOpenFromTheMachineSettingsOrSayWhichToFill)
{
    // A copy in the scratch folder, since the test overwrites it later and the installed settings
    // must stay as they are.
    const QString machine = m_dir.file("machine.ini");
    ASSERT_TRUE(QFile::copy(pavo_test::DataFile("../../../resources/machine-settings.ini"), machine));
    m_app.SetMachineProfile(machine);
    UrlCatcher catcher;
    // From here https pages go to the catcher instead of starting a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    {
        CMessageBoxScript boxes;
        m_app.OnWebUpdate();
        m_app.OnWebSupport();
        ASSERT_EQ(boxes.Count(), 2);
        // In the order in which the two commands were run, so each message is compared with its
        // own key.
        const char* const keys[] = {"UpdateAddress", "SupportAddress"};
        for (int i = 0; i < 2; ++i) {
            const QString text = boxes.Boxes()[size_t(i)].text.ToQString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(" la clé %1 de la section [Settings] du fichier %2.")
                                          .arg(QString::fromLatin1(keys[i]), machine)))
                << text.toStdString();
            EXPECT_EQ(boxes.Boxes()[size_t(i)].type & MB_TYPEMASK, UINT(MB_OK));
        }
    }
    EXPECT_TRUE(catcher.urls.empty());

    QFile file(machine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The space after the first equals sign is deliberate: the page opened below has none, so the
    // value must be trimmed when read.
    file.write("[Settings]\nUpdateAddress= https://maj.pavonel.fr/page\nSupportAddress=https://aide.pavonel.fr/\n");
    file.close();
    m_app.SetMachineProfile(machine);
    {
        CMessageBoxScript boxes;
        m_app.OnWebUpdate();
        m_app.OnWebSupport();
        EXPECT_EQ(boxes.Count(), 0);
    }
    // Removed before the assertions that can leave the test early, since the catcher is a local
    // object and must not stay registered after it is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 2u);
    EXPECT_EQ(catcher.urls[0].toString(), QStringLiteral("https://maj.pavonel.fr/page?Update=1"));
    EXPECT_EQ(catcher.urls[1].toString(), QStringLiteral("https://aide.pavonel.fr/?Support=1"));
}

TEST_F(Startup, RemovingACommandTakesTheItemOrItsDropDown)
{
    CMenu menu = CMenu::Build(CMainFrame::DocumentMenuTable());
    const int dropDowns = menu.GetMenuItemCount();
    // TRUE takes out this one entry and leaves the rest of its drop-down, as the save command
    // shows. GetMenuState answers UINT(-1) for a command that isn't in the menu.
    RemoveMenuCommand(menu, ID_FILE_SAVE_AS, TRUE);
    EXPECT_EQ(menu.GetMenuState(ID_FILE_SAVE_AS, MF_BYCOMMAND), UINT(-1));
    EXPECT_NE(menu.GetMenuState(ID_FILE_SAVE, MF_BYCOMMAND), UINT(-1));
    // With FALSE the whole drop-down holding the command goes, so the tile command beside it
    // disappears too and the bar has one entry less.
    RemoveMenuCommand(menu, ID_WINDOW_CASCADE, FALSE);
    // Runs the deletions Qt has put off, so the counts below are taken after the removed menu is
    // really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.GetMenuItemCount(), dropDowns - 1);
    EXPECT_EQ(menu.GetMenuState(ID_WINDOW_TILE_HORZ, MF_BYCOMMAND), UINT(-1));
    RemoveMenuCommand(menu, 9999, FALSE);
    EXPECT_EQ(menu.GetMenuItemCount(), dropDowns - 1);
    menu.DestroyMenu();
}

#include "StartupTest.moc"

// What a dialog's main frame holds when the dialog is first shown.
class AtFirstShow : public QObject {
public:
    // Filters the events of the whole application, because the wizard is created inside
    // InitInstance and the test has no pointer to it beforehand.
    explicit AtFirstShow(CTavixApp& app) : m_app(app) { qApp->installEventFilter(this); }
    ~AtFirstShow() override { qApp->removeEventFilter(this); }
    bool shown = false, frame = false, bars = false, grids = false, cursors = false, serving = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Takes one snapshot, at the first dialog's show event, before the dialog itself handles
        // it. Later dialogs can't overwrite it.
        if (!shown && event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) {
            shown = true;
            CMainFrame* f = m_app.m_pMainFrame;
            frame = f != nullptr;
            bars = f && f->m_wndToolBar.m_hWnd;
            grids = m_app.m_gridItems.GetSize() > 0;
            cursors = m_app.m_hCursors[0] != nullptr;
            serving = m_app.m_dde.IsServing();
        }
        // The event is passed on, so watching doesn't alter how the dialog is shown.
        return false;
    }

private:
    CTavixApp& m_app;
};

// Without a command line the wizard shows while the frame still lacks its
// bars, label grids, cursors and service; all are made while it is up,
// and are there for the command it runs.
TEST(StartupOrder, TheWizardShowsFirstAndItsCommandFindsTheFrameWhole)
{
    pavo_test::ScratchDir dir;
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    CTavixApp app;
    app.m_lpCmdLine = "";
    AtFirstShow first(app);
    bool madeWhileUp = false;
    WhenModal([&] {
        QElapsedTimer clock;
        clock.start();
        // The bars are made by the event loop while the wizard is up, so events are processed
        // until the tool bar exists. After 5 seconds the loop gives up and the checks report what
        // is lacking.
        while (!app.m_pMainFrame->m_wndToolBar.m_hWnd && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Read before the click, while the wizard is still open. Afterwards it couldn't be told
        // whether the parts were made during the wizard or by the command.
        madeWhileUp = app.m_pMainFrame->m_wndToolBar.m_hWnd && QApplication::activeModalWidget() &&
                      app.m_dde.IsServing() && app.m_gridItems.GetSize() > 0;
        ClickModal(2639); // "Créer un nouveau document"
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(first.shown);
    EXPECT_TRUE(first.frame);
    EXPECT_FALSE(first.bars);
    EXPECT_FALSE(first.grids);
    EXPECT_FALSE(first.cursors);
    EXPECT_FALSE(first.serving);
    EXPECT_TRUE(madeWhileUp);
    POSITION pos = app.GetFirstDocTemplatePosition();
    EXPECT_EQ(app.GetNextDocTemplate(pos)->GetDocumentCount(), 1);
    EXPECT_TRUE(app.m_pMainFrame->IsWindowVisible());
    for (int i = 0; i < CTavixApp::kCursorCount; ++i)
        EXPECT_NE(app.m_hCursors[size_t(i)], nullptr) << i;
    EXPECT_NE(app.m_pMainFrame->GetMenu().GetMenuState(ID_FILE_SAVE, MF_BYCOMMAND), UINT(-1));
    app.CloseAllDocuments(TRUE);
    app.ExitInstance();
}

TEST(StartupOrder, MainFrameWithItsMenusAndCursorsAfterTheCommandLine)
{
    pavo_test::ScratchDir dir;
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    const CString missing = CString::FromQString(dir.file("perdu.qvs"));
    // One line that gives a document and one that fails. Both must leave a complete, visible
    // application, so a file that can't be opened doesn't stop the start.
    for (const CString& line : {CString("/N 1 1"), missing}) {
        CTavixApp app;
        app.m_lpCmdLine = line;
        CMessageBoxScript script;
        ASSERT_TRUE(app.InitInstance()) << LPCTSTR(line);
        ASSERT_NE(app.m_pMainFrame, nullptr);
        EXPECT_TRUE(app.m_pMainFrame->IsWindowVisible());
        EXPECT_EQ(app.m_nCatalogueLanguage, 2); // French
        // The built catalogue, open for the whole run.
        ASSERT_NE(app.m_pCatalogue, nullptr);
        EXPECT_EQ(app.m_pCatalogue->GetLanguage(), 2);
        POSITION pos = app.GetFirstDocTemplatePosition();
        const int documents = app.GetNextDocTemplate(pos)->GetDocumentCount();
        if (line == missing) {
            EXPECT_EQ(documents, 0);
            // A missing file is named once.
            ASSERT_EQ(script.Count(), 1);
            EXPECT_EQ(script.Boxes().back().text, CString::FromUtf8("Le fichier '") + missing +
                                                      CString::FromUtf8("' ne peut être ouvert."));
        } else {
            EXPECT_EQ(documents, 1);
            EXPECT_EQ(script.Count(), 0);
        }
        // The menu of the moment: the document menu only with a document.
        CMenu menu = app.m_pMainFrame->GetMenu();
        // Saving is in the menu exactly when a document is open, whereas the about command below
        // is there in both cases.
        EXPECT_EQ(menu.GetMenuState(ID_FILE_SAVE, MF_BYCOMMAND) != UINT(-1), documents == 1);
        EXPECT_NE(menu.GetMenuState(ID_APP_ABOUT, MF_BYCOMMAND), UINT(-1));
        for (int i = 0; i < CTavixApp::kCursorCount; ++i)
            EXPECT_NE(app.m_hCursors[size_t(i)], nullptr) << i;
        EXPECT_EQ(app.m_hCursors[1], LoadCursor(nullptr, IDC_SIZENS));
        EXPECT_EQ(app.m_hCursors[4], LoadCursor(nullptr, IDC_SIZEWE));
        app.CloseAllDocuments(TRUE);
        app.ExitInstance();
        // The catalogue stays open until ExitInstance, which closes it and clears the pointer.
        EXPECT_EQ(app.m_pCatalogue, nullptr);
    }
}

} // namespace
