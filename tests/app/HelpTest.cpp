// The help the program ships: the context of each window or command finds
// a page and a section that exist, the pages link only to what exists, and
// the application opens the page at its section in the desktop's browser.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "app/HelpTopics.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinTypes.h"
#include "resources/DialogIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "tests/app/FrameFixture.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace {

QDir HelpFolder() { return QDir(pavo_test::DataFile("../../../resources/aide")); }

QString ReadPage(const QString& name)
{
    QFile file(HelpFolder().filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The ids of a page's sections.
std::set<QString> Sections(const QString& html)
{
    std::set<QString> ids;
    static const QRegularExpression id(QStringLiteral(R"(\bid="([^"]+)\")"));
    for (auto it = id.globalMatch(html); it.hasNext();)
        ids.insert(it.next().captured(1));
    return ids;
}

TEST(HelpPages, EveryTopicOpensAPageAndSectionThatExist)
{
    ASSERT_TRUE(HelpFolder().exists(QStringLiteral("index.html"))) << HelpFolder().path().toStdString();
    for (const HelpTopic& topic : HelpTopics()) {
        const QString html = ReadPage(QString::fromUtf8(topic.page));
        ASSERT_FALSE(html.isEmpty()) << topic.context << " " << topic.page;
        if (*topic.anchor)
            EXPECT_TRUE(Sections(html).contains(QString::fromUtf8(topic.anchor)))
                << topic.context << " " << topic.page << "#" << topic.anchor;
    }
}

TEST(HelpPages, PagesAreFrenchAndLinkOnlyToWhatExists)
{
    const QStringList pages = HelpFolder().entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 9);
    std::map<QString, std::set<QString>> sections;
    for (const QString& page : pages)
        sections[page] = Sections(ReadPage(page));
    static const QRegularExpression href(QStringLiteral(R"(\bhref="([^"#]*)(?:#([^"]*))?")"));
    std::set<QString> reached;
    for (const QString& page : pages) {
        const QString html = ReadPage(page);
        EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"fr\">"))) << page.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << page.toStdString();
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const auto link = it.next();
            const QString target = link.captured(1).isEmpty() ? page : link.captured(1);
            EXPECT_TRUE(HelpFolder().exists(target)) << page.toStdString() << " -> " << target.toStdString();
            if (!link.captured(2).isEmpty())
                EXPECT_TRUE(sections[target].contains(link.captured(2)))
                    << page.toStdString() << " -> " << target.toStdString() << "#" << link.captured(2).toStdString();
            if (page == QStringLiteral("index.html"))
                reached.insert(target);
        }
    }
    // Every page can be found from the contents.
    for (const QString& page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString();
}

TEST(HelpPages, ContextsFindTheirPagesAndTheRestTheContents)
{
    struct Case {
        UINT command;
        DWORD_PTR context;
        const char* page;
        const char* anchor;
    };
    const Case cases[] = {
        {HELP_CONTEXT, 3000, "publipostage.html", ""},                       // the merge hint's "Oui"
        {HH_HELP_CONTEXT, 98546, "images.html", "transparence"},             // the transparency dialog's button
        {HELP_CONTEXT, 98546, "images.html", "transparence"},
        {HELP_CONTEXT, HID_BASE_RESOURCE + IDR_MAINFRAME, "index.html", "fenetre"}, // F1 in the main window
        {HH_HELP_CONTEXT, 131743, "objets.html", "taille"},                  // F1 on the Size tab
        {HH_HELP_CONTEXT, 131744, "objets.html", "position"},
        {HELP_CONTEXT, HID_BASE_RESOURCE + IDD_TABLE, "tableaux.html", "inserer"},
        {HELP_CONTEXT, HID_BASE_RESOURCE + IDD_PRINT_POSTER, "impression.html", "poster"},
        {HELP_CONTEXT, HID_BASE_RESOURCE + IDD_PREF_UNITS, "preferences.html", "unites"}, // F1 in Préférences
        {HELP_CONTEXT, HID_BASE_RESOURCE + IDD_PREF_FOLDERS, "preferences.html", "dossiers"},
        {HELP_CONTEXT, HID_BASE_CONTROL + 2084, "index.html", ""},           // a control without a topic
        {HELP_CONTEXT, 0, "index.html", ""},
        {HELP_FINDER, 3000, "index.html", ""},                               // the contents, whatever the data
    };
    for (const Case& c : cases) {
        const HelpPage page = HelpPageFor(c.command, c.context);
        EXPECT_EQ(page.file, QString::fromUtf8(c.page)) << c.context;
        EXPECT_EQ(page.anchor, QString::fromUtf8(c.anchor)) << c.context;
    }
}

// The desktop's xdg-open, first on the path: it notes each page it is
// given, and ends with the status a browser's start would give it.
class Help : public ::testing::Test {
protected:
    Help()
    {
        m_app.m_strHelpFile = CString::FromQString(HelpFolder().absoluteFilePath(QStringLiteral("index.html")));
        QDir().mkpath(m_dir.file("bin"));
        Desktop(0);
    }
    void Desktop(int status)
    {
        QFile script(m_dir.file("bin/xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >>'%1'\nexit %2\n")
                         .arg(m_dir.file("opened"))
                         .arg(status)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The pages given to the browser, once count of them are (5 s at most).
    std::vector<QUrl> Opened(size_t count)
    {
        std::vector<QUrl> urls;
        (void)QTest::qWaitFor( // the caller tells a short count
            [&] {
                QFile file(m_dir.file("opened"));
                urls.clear();
                if (file.open(QIODevice::ReadOnly))
                    for (const QByteArray& line : file.readAll().split('\n'))
                        if (!line.isEmpty())
                            urls.push_back(QUrl(QString::fromUtf8(line)));
                return urls.size() >= count;
            },
            5000);
        return urls;
    }

    CTavixApp m_app;
    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedEnv m_path{"PATH", m_dir.file("bin") + ":" + qEnvironmentVariable("PATH")};
};

TEST_F(Help, TheBrowserOpensThePageAtItsSection)
{
    CMessageBoxScript script;
    m_app.WinHelp(3000);
    m_app.WinHelp(98546, HH_HELP_CONTEXT);
    m_app.WinHelp(0, HELP_FINDER);
    const std::vector<QUrl> urls = Opened(3);
    EXPECT_EQ(script.Count(), 0);
    ASSERT_EQ(urls.size(), 3u);
    const QUrl merge = QUrl::fromLocalFile(HelpFolder().absoluteFilePath(QStringLiteral("publipostage.html")));
    QUrl transparency = QUrl::fromLocalFile(HelpFolder().absoluteFilePath(QStringLiteral("images.html")));
    transparency.setFragment(QStringLiteral("transparence"));
    const QUrl contents = QUrl::fromLocalFile(HelpFolder().absoluteFilePath(QStringLiteral("index.html")));
    // Each page goes to a browser process of its own: they may write in any order.
    QStringList given, expected{merge.toString(), transparency.toString(), contents.toString()};
    for (const QUrl& url : urls)
        given << url.toString();
    given.sort();
    expected.sort();
    EXPECT_EQ(given, expected);
}

TEST_F(Help, F1InTheMainWindowOpensItsTopic)
{
    auto* frame = new CMainFrame;
    app_test::InstallMainFrame(m_app, frame, QSize(800, 600));
    QApplication::setActiveWindow(frame->m_hWnd);
    QTest::keyClick(frame->m_hWnd, Qt::Key_F1);
    const std::vector<QUrl> urls = Opened(1);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].fileName(), QStringLiteral("index.html"));
    EXPECT_EQ(urls[0].fragment(), QStringLiteral("fenetre"));
    app_test::RemoveMainFrame(m_app, frame);
}

TEST_F(Help, AMissingPageSaysSoOnce)
{
    m_app.m_strHelpFile = CString::FromQString(HelpFolder().absoluteFilePath(QStringLiteral("absent/index.html")));
    CMessageBoxScript script;
    m_app.WinHelp(3000);
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8("Le démarrage de l'aide a échoué."));
    EXPECT_TRUE(Opened(0).empty());
}

// xdg-open starts, then finds no browser to start (its status 3, or 4 when
// the browser it started failed): the user is told, once, when it ends.
TEST_F(Help, ABrowserThatCannotStartSaysSoOnce)
{
    for (int status : {3, 4}) {
        Desktop(status);
        CMessageBoxScript script;
        m_app.WinHelp(3000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.Count() > 0; }, 5000)) << status;
        QTest::qWait(200);
        ASSERT_EQ(script.Count(), 1) << status;
        EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8("Le démarrage de l'aide a échoué."));
    }
    EXPECT_EQ(Opened(2).size(), 2u);
}

} // namespace

// The mail-merge page names the kinds of file the data-source dialog offers,
// no more and no fewer, and the dialog offers the data manager's vodevises.
TEST(HelpPages, TheMergePageNamesTheSourcesTheDialogOffers)
{
    CString filter;
    ASSERT_TRUE(filter.LoadString(IDS_DATA_SOURCE_FILTER));
    const QString patterns = filter.ToQString().section('|', 1, 1);
    std::set<QString> offered;
    for (const QString& pattern : patterns.split(';'))
        offered.insert(pattern.mid(pattern.indexOf('.')));
    EXPECT_TRUE(offered.count(QStringLiteral(".sqlite"))) << patterns.toStdString();

    const QString page = ReadPage(QStringLiteral("publipostage.html"));
    const int start = page.indexOf(QStringLiteral("id=\"source\""));
    ASSERT_GE(start, 0);
    const QString section = page.mid(start, page.indexOf(QStringLiteral("<h2"), start + 1) - start);
    std::set<QString> named;
    static const QRegularExpression extension(QStringLiteral(R"([( ,](\.[a-z]+)\b)"));
    for (const QRegularExpressionMatch& m : extension.globalMatch(section))
        named.insert(m.captured(1));
    // .ods is named only as a file to save as .xlsx or .csv first.
    named.erase(QStringLiteral(".ods"));
    EXPECT_EQ(named, offered) << section.toStdString();
    EXPECT_TRUE(section.contains(QStringLiteral("(.ods) s'ouvrent après un enregistrement"))) << section.toStdString();
}
