// The page as HTML: the whole document for a page of a text frame, a linked
// picture and a rule; titles and links escaped or left out; the export
// command's files and its "open" answer; the mail program's hand-over with
// nothing left behind.
#include "view/dialogs/export/CDlgLargeurEcran.h"
#include "data/export/HtmlPage.h"
#include "drawing/CLine.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "tests/text/FrameChain.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"
#include "text/CTextRect.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QScopeGuard>
#include <gtest/gtest.h>

using view_test::Command;
using view_test::ViewScene;

namespace {

// Checks the HTML made from a small page in two ways: by calling htmlpage::Build and reading its
// text and picture files, and by running the export and mail commands through their dialogs.
// HtmlPageScene supplies the page, and the order of its objects fixes the numbers the tests look
// for. For the commands, dialog answers are queued first, since Command returns only after the
// dialogs are done. FakeDesktop then stands on PATH for the desktop's programs and its notes are
// read back. PATH and TMPDIR belong to the whole process, so both are put back when their scope
// ends.
constexpr int kA4Width = 21000000;

// The source is 80 x 40 pixels and the frame 4,200,000 x 2,100,000 units, both 2:1. At 26,250
// units a pixel the export must write 160 x 80, so a file left at the source's size would show up.
// The original bitmap and its owner are set before ApplyEffects.
CTvxBmp* HtmlPicture()
{
    auto* p = new CForeBmp;
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(qRgb(90, 120, 200));
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.m_pOwner = p;
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(0, 0, 4200000, 2100000));
    return p;
}

// A horizontal line with no height of its own. A normal export still turns it into a numbered
// picture file, while a text-only export writes it as <hr>.
CLine* HtmlRule(int length)
{
    auto* line = new CLine;
    const POINT pts[2] = {{0, 0}, {length, 0}};
    line->Create(pts, 2, 1.0, CSettings(), FALSE, TRUE, FALSE);
    return line;
}

// A text frame, a picture linked to link, a two-point line, bottom to top.
struct HtmlPageScene : ViewScene {
    explicit HtmlPageScene(const char* link = "http://a/?b=1&c=2")
    {
        // With 21,000,000 units across, an 800-pixel export has exactly 26,250 units to a pixel
        // and a 400-pixel one 52,500, which keeps the expected positions easy to work out by hand.
        Page()->m_pageSize = CSize(kA4Width, 29700000);
        Page()->SetName("Ma page");
        CTextRect* frame = text_test_chain();
        // The order of the three Put calls matters: it gives the frame number 1, the picture 2 and
        // the rule 3. These numbers become the z-index, the DIV ids and the file names, so there
        // is a 2.png and a 3.png but no 1.png.
        view_test::Put(*this, frame, 2100000, 1050000);
        picture = view_test::Put(*this, HtmlPicture(), 10500000, 4200000);
        // The link travels in the object's internal name, after the prefix "LINK:".
        picture->SetInternalName(CString("LINK:") + link);
        view_test::Put(*this, HtmlRule(4200000), 1050000, 10500000);
    }
    static CTextRect* text_test_chain()
    {
        // The text holds the three characters <, & and > so that the page shows whether body text
        // is escaped; \r ends the paragraph.
        CTextRect* frame = MakeChain("Bonjour <&>\r", 1, CRect(0, 0, 6000000, 2000000))[0];
        frame->GetBlock()->ReflowAll();
        return frame;
    }
    // Each call starts from a fresh Request, so no option carries over from an earlier export. The
    // check is EXPECT_TRUE because GoogleTest's fatal ASSERT macros cannot be used in a function
    // that returns a value.
    CString Build(int flags, const QString& folder, BOOL bForMail = FALSE, CStringArray* pFiles = nullptr,
                  int width = 800)
    {
        htmlpage::Request r;
        r.widthPixels = width;
        r.flags = flags;
        r.folder = CString::FromQString(folder);
        r.bForMail = bForMail;
        r.pFiles = pFiles;
        CString html;
        EXPECT_TRUE(htmlpage::Build(&doc, Page(), r, &html));
        return html;
    }
    CTvxBmp* picture = nullptr;
};

// Runs step once the modal dialog on top has the control id.
void WhenControl(int id, std::function<void()> step, int epoch = pavo_test::ModalStepEpoch())
{
    // Polls from the event loop: when the control is not there yet, a new zero-delay timer tries
    // again, so an answer can be queued well before its dialog opens. The epoch is taken at the
    // first call and handed on unchanged; once it differs from the current one the polling stops,
    // and an old answer cannot reach a later dialog.
    QTimer::singleShot(0, [=] {
        if (epoch != pavo_test::ModalStepEpoch())
            return;
        if (pavo_test::ModalControl(id))
            step();
        else
            WhenControl(id, step, epoch);
    });
}

void AnswerWidth(const char* width, bool textOnly = false)
{
    // The lambda copies the pointer, not the characters, and runs after this function has
    // returned, so width must outlive the call; the callers pass string literals. OK is clicked
    // last because it ends the dialog.
    WhenControl(CDlgLargeurEcran::IDC_WIDTH, [=] {
        if (auto* edit = qobject_cast<QLineEdit*>(pavo_test::ModalControl(CDlgLargeurEcran::IDC_WIDTH)))
            edit->setText(width);
        if (textOnly)
            pavo_test::ClickModal(CDlgLargeurEcran::IDC_TEXT_ONLY);
        pavo_test::ClickModal(IDOK);
    });
}

// Programs of the desktop replaced on PATH by scripts that note their
// arguments, one a line, into "<name>.args".
struct FakeDesktop {
    // Writes both scripts, then puts their folder in front of PATH so they are found before the
    // real programs. The rest of PATH stays usable. exitCode is what both scripts return to their
    // caller.
    explicit FakeDesktop(const char* exitCode = "0") : oldPath(qgetenv("PATH"))
    {
        for (const char* name : {"xdg-open", "xdg-email"}) {
            QFile script(dir.file(name));
            script.open(QIODevice::WriteOnly);
            // Each attached file is noted as present when it exists while the
            // mail program takes it.
            script.write(QByteArray("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; [ -f \"$a\" ] && echo present; done > '") +
                         dir.file(QString(name) + ".args").toUtf8() + "'\nexit " + exitCode + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
    }
    // PATH is restored in the destructor's body, before the member dir is destroyed, so it does
    // not name the script folder once that object is gone.
    ~FakeDesktop() { qputenv("PATH", oldPath); }
    // An argument that names an existing file is followed by an extra "present" line, which counts
    // in the indexes. The list is empty when the program never ran.
    QStringList Args(const char* name) const
    {
        QFile f(dir.file(QString(name) + ".args"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
    pavo_test::ScratchDir dir;
    QByteArray oldPath;
};

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(HtmlPageExport, GoldenPage)
{
    HtmlPageScene s;
    pavo_test::ScratchDir dir;
    const QString folder = dir.file("x_images");
    QDir().mkpath(folder);
    // 800 pixels over 21,000,000 units: the frame at (2,100,000, 1,050,000)
    // and 6,000,000 x 2,000,000 lands at (80, 40), 229 x 76; the picture at
    // (10,500,000, 4,200,000), 4,200,000 x 2,100,000, at (400, 160), 160 x
    // 80; the rule at (1,050,000, 10,500,000) at (40, 400).
    const std::string frame =
        R"(<Table width="229" height="76" border="0" cellpadding="0" cellspacing="0" bordercolor="#000000"><tr><td valign="top" nowrap>
<DIV align="left" style="text-indent : 0.0px; margin-top : 0.0px; margin-right : 0.0px; margin-bottom : 0.0px; margin-left : 0.0px; line-height : 0.0px;">
<SPAN style="font-family : ; font-size :0.0px; font-weight : bold; font-style : normal; text-decoration : none; font-variant : normal; text-transform : none; color : #000000; vertical-align : baseline;">Bonjour &lt;&amp;&gt;</SPAN></DIV></td></tr></table></DIV>)";
    // Compared character for character, so line breaks inside the raw strings count. The picture's
    // source is relative, starting at the folder's last name, and the area's corners are pixels
    // within the picture, 160 x 80, not within the page.
    const std::string golden =
        R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">
<html><head>
<meta http-equiv=Content-Type content="text/html; charset=utf-8">
<title>Ma page</title>
</head>
<body bgcolor="#FFFFFF">
<DIV id="d1" style="position:absolute; z-index:1; left: 80px; top: 40px; height: 76px; width: 229px; overflow: hidden;">
)" + frame + R"(
<DIV id="d2" style="position:absolute; z-index:2; left: 400px; top: 160px;"><img src="x_images/2.png" usemap="#Map2" border="0">
<map name="Map2">
<area shape="poly" coords="0,0,160,0,160,80,0,80" href="http://a/?b=1&amp;c=2" target="_blank">
</map>
</DIV>
<DIV id="d3" style="position:absolute; z-index:3; left: 40px; top: 400px;"><img src="x_images/3.png" border="0"></DIV></body></html>)";
    EXPECT_EQ(std::string(s.Build(0, folder).GetString()), golden);
    EXPECT_EQ(std::string(s.Build(0, folder).GetString()), golden) << "numbered from 1 in every export";
    EXPECT_EQ(QImage(folder + "/2.png").size(), QSize(160, 80));
    EXPECT_TRUE(QFile::exists(folder + "/3.png"));

    // Keep-relative: left edges in percent of the page's width, tops in pixels.
    const std::string relative = s.Build(htmlpage::kKeepRelative, folder).GetString();
    // The frame starts at 2,100,000 of 21,000,000, or 10%, and ends at 8,100,000, or 38.57%; that
    // leaves 61.43% on its right, written as 61%.
    for (const char* left : {"z-index:1; left: 10%; right: 61%; top: 40px;", "z-index:2; left: 50%; top: 160px;",
                             "z-index:3; left: 5%; top: 400px;"})
        EXPECT_NE(relative.find(left), std::string::npos) << left;

    // Text only (the mail commands): the text, the line as a rule, no picture.
    CStringArray files;
    const std::string text = s.Build(htmlpage::kTextOnly, folder, TRUE, &files).GetString();
    // The rule's <hr> follows the text directly, so the picture that lies between them in the
    // page's order leaves no trace.
    EXPECT_NE(text.find("Bonjour &lt;&amp;&gt;</SPAN></DIV><hr></body></html>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<img"), std::string::npos);
    EXPECT_EQ(files.GetSize(), 0);

    // Mail: the pictures by Content-ID, listed for the message.
    const std::string mail = s.Build(0, folder, TRUE, &files).GetString();
    EXPECT_NE(mail.find("<img src=\"cid:2.png\" usemap=\"#Map2\""), std::string::npos);
    // The page names a picture only as cid:2.png, while the list holds full paths for attaching
    // it. The size is asserted because files[0] is read next.
    ASSERT_EQ(files.GetSize(), 2);
    EXPECT_EQ(files[0].ToQString(), folder + "/2.png");
}

// Sets bDoctype to FALSE and leaves the width at its default. The empty page is compared whole;
// its title comes from the page's position, index 1 giving 2.
TEST(HtmlPageExport, EmptyPageAndMasterPage)
{
    ViewScene s(2);
    pavo_test::ScratchDir dir;
    CPage* page = s.doc.GetPage(1);
    htmlpage::Request r;
    r.folder = CString::FromQString(dir.path());
    r.bDoctype = FALSE;
    CString html;
    ASSERT_TRUE(htmlpage::Build(&s.doc, page, r, &html));
    EXPECT_STREQ(html, "<html><head>\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\n<title>Page  2"
                       "</title>\n</head>\n<body bgcolor=\"#FFFFFF\"></body></html>");
    // The master's objects first, then the page's, one numbering.
    CPage* master = s.doc.GetPage(0);
    s.doc.m_pMasterPage = master;
    view_test::Put(s, HtmlRule(1000000), 1000000, 1000000);
    // The rule is put in while the first page is still current and the picture after the switch.
    // The current page is held by both the document and the view, so both are changed.
    s.doc.m_pCurrentPage = page;
    s.view.m_pCurrentPage = page;
    view_test::Put(s, HtmlPicture(), 2000000, 2000000);
    ASSERT_TRUE(htmlpage::Build(&s.doc, page, r, &html));
    s.doc.m_pMasterPage = nullptr;
    const std::string h = html.GetString();
    // At 26,250 units a pixel, 1,000,000 units make 38.1 pixels and 2,000,000 make 76.2, hence 38
    // and 76. The master's rule taking z-index 1 shows that it comes before the page's own
    // picture.
    EXPECT_NE(h.find("z-index:1; left: 38px; top: 38px;"), std::string::npos) << h;
    EXPECT_NE(h.find("z-index:2; left: 76px; top: 76px;"), std::string::npos) << h;
}

TEST(HtmlPageExport, TitlesAreEscapedAndOnlyWebAndMailLinksMakeAMap)
{
    pavo_test::ScratchDir dir;
    {
        HtmlPageScene s;
        // The name holds all five characters that need an entity: <, >, &, the double quote and
        // the apostrophe.
        s.Page()->SetName("<b>&\"'");
        const std::string html = s.Build(0, dir.path()).GetString();
        EXPECT_NE(html.find("<title>&lt;b&gt;&amp;&quot;&#39;</title>"), std::string::npos) << html;
    }
    const struct {
        const char* link;
        const char* href; // null: no map
    } cases[] = {
        {"javascript:alert(1)", nullptr},
        {"data:text/html,x", nullptr},
        {"file:///etc/passwd", nullptr},
        {"http://a/?b=1&c=2", "http://a/?b=1&amp;c=2"},
        {"mailto:a@b.fr", "mailto:a@b.fr"},
        {"www.x.fr", "http://www.x.fr"},
    };
    for (const auto& c : cases) {
        HtmlPageScene s(c.link);
        const std::string html = s.Build(0, dir.path()).GetString();
        const size_t map = html.find("<map");
        if (!c.href) {
            EXPECT_EQ(map, std::string::npos) << c.link;
            EXPECT_EQ(html.find("usemap"), std::string::npos) << c.link;
            continue;
        }
        EXPECT_NE(html.find(std::string(" href=\"") + c.href + "\" target=\"_blank\">"), std::string::npos) << html;
    }
}

TEST(HtmlPageExport, CommandWritesThePageBesideItsPicturesAndOpensIt)
{
    HtmlPageScene s;
    s.app.SetRegistryKey("Tavix");
    FakeDesktop desktop;
    pavo_test::ScratchDir dir;
    const QString path = dir.file("x.html");
    print_test::WhenOnTop<QFileDialog>([path](QFileDialog* dialog) {
        dialog->selectFile(path);
        // QFileDialog::accept is protected, so it is called by name through Qt's meta-object
        // system.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    AnswerWidth("400");
    // IDYES answers the question whether to open the new page, which leads to the xdg-open call
    // checked below.
    CMessageBoxScript boxes{IDYES};
    Command(s, ID_PAGE_HTML);
    ASSERT_EQ(boxes.Count(), 1);
    CString question;
    question.LoadString(IDS_HTML_EXPORT_OPEN);
    EXPECT_STREQ(boxes.Boxes()[0].text, question);
    const QString html = ReadText(path);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML PUBLIC")) << html.toStdString();
    EXPECT_TRUE(html.contains("<img src=\"x_images/2.png\" usemap=\"#Map2\"")) << "the relative folder";
    // 21,000,000 units over 400 pixels is 52,500 a pixel: the picture at (10,500,000, 4,200,000)
    // lands at (200, 80).
    EXPECT_TRUE(html.contains("left: 200px; top: 80px;")) << "400 pixels wide";
    EXPECT_EQ(QDir(dir.file("x_images")).entryList(QDir::Files).size(), 2);
    // The width typed in the dialog is also kept in the program's profile.
    EXPECT_EQ(int(s.app.GetProfileInt("Defaults", "eSize", 0)), 400);
    // "present" shows that the page was already on disk when the program received its path. The
    // notes are read without waiting, so this relies on the script having finished before Command
    // returns.
    EXPECT_EQ(desktop.Args("xdg-open"), QStringList({path, "present"}));

    // Cancelled at the width: nothing written, nothing opened.
    const QString other = dir.file("y.html");
    print_test::WhenOnTop<QFileDialog>([other](QFileDialog* dialog) {
        dialog->selectFile(other);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    WhenControl(CDlgLargeurEcran::IDC_WIDTH, [] { pavo_test::ClickModal(IDCANCEL); });
    Command(s, ID_PAGE_HTML);
    EXPECT_FALSE(QFile::exists(other));
    // The count covers both commands: it stays at 1 because the cancelled export asks nothing
    // more.
    EXPECT_EQ(boxes.Count(), 1);
}

TEST(HtmlPageExport, MailProgramGetsThePageAndNoPictureIsLeftBehind)
{
    HtmlPageScene s;
    s.app.SetRegistryKey("Tavix");
    // A temporary folder of its own: the machine's holds other programs'
    // mail folders, made and removed while this test runs.
    pavo_test::ScratchDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    // Declared after temp, so it runs first and TMPDIR is back before the folder object is
    // destroyed, also when an ASSERT leaves the test early. An empty old value means the variable
    // is removed, not set to nothing.
    const auto restoreTemp = qScopeGuard([&] {
        if (oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTemp);
    });
    // QDir::tempPath reads TMPDIR at each call, so this looks in the test's own folder.
    const auto leftovers = [] {
        return QDir(QDir::tempPath()).entryList({"pavonel-mail-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    const QStringList before = leftovers();
    ASSERT_TRUE(before.isEmpty());
    {
        FakeDesktop desktop;
        AnswerWidth("800");
        CMessageBoxScript boxes;
        Command(s, ID_PAGE_MAIL_PROGRAM);
        EXPECT_EQ(boxes.Count(), 0);
        const QStringList args = desktop.Args("xdg-email");
        // Three leading arguments, then three lines for each of the three files: --attach, the
        // path and "present", 3 + 3 x 3 = 12. The paths are therefore at 4, 7 and 10.
        ASSERT_EQ(args.size(), 12) << args.join('|').toStdString();
        EXPECT_EQ(args.mid(0, 3), QStringList({"--utf8", "--subject", "Ma page"}));
        EXPECT_EQ(args[3], "--attach");
        EXPECT_TRUE(args[4].endsWith("/page.html"));
        EXPECT_EQ(args[5], "present") << "the files exist while the mail program takes them";
        EXPECT_TRUE(args[7].endsWith("/2.png"));
        EXPECT_TRUE(args[10].endsWith("/3.png"));
        // The same paths that were present for the script must be gone once the command returns.
        EXPECT_FALSE(QFile::exists(args[4]));
        EXPECT_FALSE(QFile::exists(args[7]));
    }
    {
        // The mail program failed: said so, and still nothing left.
        FakeDesktop desktop("1");
        AnswerWidth("800");
        CMessageBoxScript boxes{IDOK};
        Command(s, ID_PAGE_MAIL_PROGRAM);
        EXPECT_EQ(boxes.Count(), 1);
        // Index 4 is again the path of page.html, noted by the script before it returned 1.
        EXPECT_FALSE(QFile::exists(desktop.Args("xdg-email").value(4)));
    }
    // The SMTP dialog cancelled.
    AnswerWidth("800");
    WhenControl(2706, [] { pavo_test::ClickModal(IDCANCEL); });
    Command(s, ID_PAGE_MAIL_SMTP);
    // Cancelling comes after the width has been accepted, and here too no mail folder may remain.
    EXPECT_EQ(leftovers(), before);
}
