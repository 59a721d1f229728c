/*
 * Tests the folder tree with check boxes, the clickable link control and the link in the about
 * box. The tree tests build real files in a scratch folder, list them with DisplayTree and expand
 * one level at a time, then compare item texts, checks, the count m_nChecked and the messages the
 * host recorded. The link tests click a static control or the about box, while a handler for web
 * and mail addresses collects what would have gone to the browser. Volumes are faked too, so the
 * results do not depend on the machine's drives or desktop.
 */
#include "app/CAboutDlg.h"
#include "widgets/CDirTreeCtrl.h"
#include "widgets/CStaticLink.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/MountedVolumes.h"
#include "platform/win/ShellOpen.h"
#include "platform/win/WinInput.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/app/controls/ControlTestUtil.h"
#include "tests/common/TestUtil.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using pavo_test::RecordingDialog;

constexpr UINT kTreeHost = 9721;
constexpr int kTreeId = 1401, kTextLink = 1402, kIconLink = 1403;

// Holds just the two link controls. The tree is not part of the template: the fixture creates it
// lower down, from y = 80.
const bool treeHostRegistered = CDialogTemplate::Register(kTreeHost, [](CDialogTemplate& t) {
    auto* box = new QVBoxLayout;
    box->addWidget(t.Static(kTextLink, "www.exemple.fr"));
    box->addWidget(t.Static(kIconLink, "www.exemple.fr", SS_ICON));
    box->addStretch();
    t.SetLayout(box);
});

// Catches the links opened, as the desktop's browser would.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    LinkCatcher()
    {
        // Qt calls the handler by the slot's name, so Open must remain a slot that takes a QUrl.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~LinkCatcher() override
    {
        // Qt would otherwise go on sending links to a destroyed object.
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;

public slots:
    void Open(const QUrl& url) { opened << url.toString(); }
};

// Each test gets its own folder on disk, a host and a tree still empty: the tests call DisplayTree
// themselves, after setting the options they need.
class DirTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(treeHostRegistered);
        host.Open();
        host.m_hWnd->resize(400, 400);
        ASSERT_TRUE(tree.Create(WS_VISIBLE | WS_BORDER, CRect(0, 80, 400, 400), &host, kTreeId));
        // root: Beta/ (x/a.mp3, x/b.txt), alpha/ (only .hidden.mp3), c.mp3, d.txt, .e.mp3
        for (const char* file : {"Beta/x/a.mp3", "Beta/x/b.txt", "alpha/.hidden.mp3", "c.mp3", "d.txt", ".e.mp3"})
            Touch(file);
    }
    // Creates an empty file, with its folders first, since opening a file does not create them. It
    // returns void because ASSERT_TRUE leaves the function with a bare return.
    void Touch(const QString& relative)
    {
        const QString path = dir.file(relative);
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString Root() const { return dir.path(); }
    int TopCount() const
    {
        int count = 0;
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
            ++count;
        return count;
    }
    // Direct children only, in the order shown. A folder gives its contents only after it has been
    // listed, so tests expand it first.
    QStringList Texts(HTREEITEM item) const
    {
        QStringList texts;
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            texts << tree.GetItemText(c).ToQString();
        return texts;
    }
    // Null when there is no such child, including when the parent has not been expanded yet.
    HTREEITEM Child(HTREEITEM item, const char* text) const
    {
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            if (tree.GetItemText(c) == text)
                return c;
        return nullptr;
    }
    // What the user's click on a box does: the tree toggles it.
    void UserToggles(HTREEITEM item)
    {
        // Changes the Qt item itself instead of calling SetCheck, so the tree learns of it as it
        // would of a click and does its linking, counting and telling.
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    // The counts sent to the parent, oldest first; other messages are left out.
    std::vector<WPARAM> Told() const
    {
        std::vector<WPARAM> told;
        for (const auto& s : host.sent)
            if (s.message == WM_CONTROLCHANGED)
                told.push_back(s.wParam);
        return told;
    }

    // Members are destroyed in reverse: the tree before its parent, and the folder on disk last.
    pavo_test::ScratchDir dir;
    RecordingDialog host{kTreeHost};
    CDirTreeCtrl tree;
};

TEST(DirTreeFilter, OwnerTextsBecomePatterns)
{
    // Empty text matches all names, text without a wildcard is wrapped in stars, and text that
    // already has * or ? is kept as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"", "*.*"}, {"mp3", "*mp3*"}, {".mp3", "*.mp3*"}, {"*.txt", "*.txt"}, {"a?c", "a?c"}};
    for (const auto& [text, pattern] : cases)
        EXPECT_EQ(CDirTreeCtrl::MakeFilter(text), CString(pattern)) << text;
}

TEST_F(DirTree, RootShowsFoldersSortedThenMatchingFiles)
{
    // With or without a final slash the outcome is the same: the item's text has none and
    // m_strRoot has one. The second pass also shows that DisplayTree replaces the old tree, as
    // there is still one top item.
    for (const QString& root : {Root(), Root() + u'/'}) {
        ASSERT_TRUE(tree.DisplayTree(CString::FromQString(root), "mp3", TRUE));
        ASSERT_EQ(TopCount(), 1);
        HTREEITEM top = tree.GetRootItem();
        EXPECT_EQ(tree.GetItemText(top).ToQString(), Root());
        EXPECT_EQ(tree.m_strRoot.ToQString(), Root() + u'/');
        EXPECT_EQ(tree.GetItemData(top), CDirTreeCtrl::kListedFolder);
        // Hidden matches are listed; d.txt does not match.
        EXPECT_EQ(Texts(top), QStringList({"alpha", "Beta", ".e.mp3", "c.mp3"}));
        // alpha holds only a hidden match: no expand button.
        EXPECT_FALSE(tree.ItemHasChildren(Child(top, "alpha")));
        // Beta has no matching file of its own, but it has the sub-folder x.
        EXPECT_TRUE(tree.ItemHasChildren(Child(top, "Beta")));
    }
    HTREEITEM beta = Child(tree.GetRootItem(), "Beta");
    // Items appear level by level, so x can be looked up only after Beta has been expanded, and
    // its files only after x has.
    tree.Expand(beta, TRUE);
    HTREEITEM x = Child(beta, "x");
    tree.Expand(x, TRUE);
    // The filter holds in deeper levels too: b.txt is not listed.
    EXPECT_EQ(Texts(x), QStringList({"a.mp3"}));
    tree.SetCheck(Child(x, "a.mp3"), TRUE);
    pavo_test::Picture(host, "dir-tree");
    EXPECT_EQ(tree.GetFullPath(Child(x, "a.mp3")).ToQString(), Root() + "/Beta/x/a.mp3");
}

TEST_F(DirTree, LinkedChecksCountAndTellTheParent)
{
    // Set before the tree is filled. Linked, a checked item also checks its ancestors, and an
    // unchecked folder clears what is below it.
    tree.m_bLinkedChecks = TRUE;
    ASSERT_TRUE(tree.DisplayTree(CString::FromQString(Root()), "mp3", TRUE));
    HTREEITEM top = tree.GetRootItem();
    HTREEITEM beta = Child(top, "Beta");
    tree.Expand(beta, TRUE);
    HTREEITEM x = Child(beta, "x");
    tree.Expand(x, TRUE);
    HTREEITEM file = Child(x, "a.mp3");

    // The top item alone: count 1, the parent never hears of two.
    UserToggles(top);
    EXPECT_EQ(tree.m_nChecked, 1);
    EXPECT_TRUE(Told().empty());
    UserToggles(top);
    EXPECT_EQ(tree.m_nChecked, 0);
    // One message for two clicks: going from 0 to 1 is silent, while coming back to 0 is told.
    EXPECT_EQ(Told(), std::vector<WPARAM>({0}));
    host.sent.clear();

    // A file two levels down checks its folders up to the top.
    UserToggles(file);
    EXPECT_TRUE(tree.GetCheck(file) && tree.GetCheck(x) && tree.GetCheck(beta) && tree.GetCheck(top));
    // The file, x, Beta and the top item.
    EXPECT_EQ(tree.m_nChecked, 4);
    const std::vector<WPARAM> told = Told();
    ASSERT_FALSE(told.empty());
    // Only the first message is fixed here; its wParam is a 1, not the count. The list is copied
    // so that the emptiness check comes before front().
    EXPECT_EQ(told.front(), 1u); // the count reached 2 with the first ancestor

    // Unchecking a folder clears its branch.
    UserToggles(beta);
    EXPECT_FALSE(tree.GetCheck(beta) || tree.GetCheck(x) || tree.GetCheck(file));
    EXPECT_TRUE(tree.GetCheck(top));
    // 4 less Beta, x and the file.
    EXPECT_EQ(tree.m_nChecked, 1);

    // Collapsing lowers the count for every checked item it removes.
    UserToggles(file);
    EXPECT_EQ(tree.m_nChecked, 4);
    // Collapsing deletes the items for x and the file, which were both checked, so 4 drops to 2.
    // The handles x and file are invalid from here on; x is looked up again below and file is not
    // used again.
    tree.Expand(beta, FALSE);
    EXPECT_EQ(tree.m_nChecked, 2); // top and Beta stay
    // Expanding a checked folder checks what it lists.
    tree.Expand(beta, TRUE);
    x = Child(beta, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(tree.GetCheck(x));
    // The top item, Beta and x. The file is not counted, because x has not been expanded again and
    // so has no item for it.
    EXPECT_EQ(tree.m_nChecked, 3);

    // "Désélectionner tout" with a sub-folder selected: its branch and the count.
    tree.SelectItem(beta);
    tree.CheckSelectedBranch(1);
    EXPECT_FALSE(tree.GetCheck(beta) || tree.GetCheck(x));
    EXPECT_TRUE(tree.GetCheck(top));
    EXPECT_EQ(tree.m_nChecked, 0);
    EXPECT_EQ(Told().back(), 0u);
    // "Sélectionner tout" checks the branch and, linked, the ancestors.
    tree.SelectItem(x);
    tree.CheckSelectedBranch(2);
    EXPECT_TRUE(tree.GetCheck(x) && tree.GetCheck(beta));
}

TEST_F(DirTree, FilesOffThenOnLeaveEachFileOnce)
{
    // An empty filter becomes *.*, so d.txt is listed this time.
    ASSERT_TRUE(tree.DisplayTree(CString::FromQString(Root()), "", TRUE));
    HTREEITEM top = tree.GetRootItem();
    const QStringList all = {"alpha", "Beta", ".e.mp3", "c.mp3", "d.txt"};
    EXPECT_EQ(Texts(top), all);
    tree.SetCheck(Child(top, "c.mp3"), TRUE);
    EXPECT_EQ(tree.m_nChecked, 1);
    tree.SetShowFiles(FALSE);
    EXPECT_EQ(Texts(top), QStringList({"alpha", "Beta"}));
    // Taking the files away removes the checked c.mp3, and the count has to follow or it would
    // include an item that is gone.
    EXPECT_EQ(tree.m_nChecked, 0);
    tree.SetShowFiles(TRUE);
    EXPECT_EQ(Texts(top), all);
    // Asking again for what is already shown must not add the files a second time.
    tree.SetShowFiles(TRUE);
    EXPECT_EQ(Texts(top), all);
}

TEST_F(DirTree, WithoutRootTheVolumesAreTheTopItems)
{
    // Replaces the machine's mounted volumes with one whose path is the scratch folder Beta,
    // written with a final slash that the item's text drops.
    CFakeVolumes volumes({{CString::FromQString(Root() + "/Beta/"), "", DRIVE_FIXED, false}});
    ASSERT_TRUE(tree.DisplayTree("", "", FALSE));
    ASSERT_EQ(TopCount(), 1);
    HTREEITEM volume = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(volume).ToQString(), Root() + "/Beta");
    EXPECT_TRUE(tree.ItemHasChildren(volume));
    tree.Expand(volume, TRUE);
    EXPECT_EQ(Texts(volume), QStringList({"x"}));
    // With neither a root nor a volume there is nothing to show, and DisplayTree reports failure.
    volumes.Set({});
    EXPECT_FALSE(tree.DisplayTree("", "", FALSE));
}

// Uses the host without a tree. Each test attaches a CStaticLink to one of the template's
// controls, clicks it and reads what the catcher received.
class StaticLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(treeHostRegistered);
        host.Open();
    }
    // Read from the widget's palette, so it shows the colour the link has actually set.
    QColor TextColour(int id) { return host.GetDlgItem(id)->m_hWnd->palette().color(QPalette::WindowText); }
    void Click(int id)
    {
        QWidget* w = host.GetDlgItem(id)->m_hWnd;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    RecordingDialog host{kTreeHost};
    LinkCatcher browser;
};

TEST_F(StaticLinkTest, AClickOpensTheWindowTextAndTurnsPurple)
{
    CStaticLink link;
    ASSERT_TRUE(link.SubclassDlgItem(kTextLink, &host));
    EXPECT_EQ(TextColour(kTextLink), QColor(0, 0, 255));
    EXPECT_TRUE(host.GetDlgItem(kTextLink)->m_hWnd->font().underline());
    EXPECT_EQ(host.GetDlgItem(kTextLink)->m_hWnd->cursor().shape(), Qt::PointingHandCursor);
    Click(kTextLink);
    EXPECT_EQ(browser.opened, QStringList({"http://www.exemple.fr"}));
    EXPECT_EQ(TextColour(kTextLink), QColor(128, 0, 128));
}

TEST_F(StaticLinkTest, RefusedTargetsBeepAndStayBlue)
{
    for (const char* target : {"file:///etc/passwd", "cmd.exe /c del *.*", "C:\\Windows\\calc.exe", "javascript:x"}) {
        CStaticLink link(target);
        ASSERT_TRUE(link.SubclassDlgItem(kTextLink, &host));
        // The counter is a running total, so each target is measured against its value just before
        // the click.
        const int beeps = MessageBeepCount();
        Click(kTextLink);
        EXPECT_EQ(MessageBeepCount(), beeps + 1) << target;
        EXPECT_EQ(TextColour(kTextLink), QColor(0, 0, 255)) << target;
        // Frees the control for the link of the next pass, and after the loop for the mail link.
        link.UnsubclassWindow();
    }
    EXPECT_TRUE(browser.opened.isEmpty());
    CStaticLink mail("mailto:contact@exemple.fr");
    ASSERT_TRUE(mail.SubclassDlgItem(kTextLink, &host));
    Click(kTextLink);
    // The list holds this one entry alone: mail addresses are accepted, and the refused targets
    // left nothing in it.
    EXPECT_EQ(browser.opened, QStringList({"mailto:contact@exemple.fr"}));
}

TEST_F(StaticLinkTest, AnIconStaticKeepsItsColoursAndStillOpens)
{
    // Taken before the link is attached, to compare with the colour after the click, when a text
    // link would have turned purple.
    const QColor before = TextColour(kIconLink);
    CStaticLink link("https://www.exemple.fr/");
    ASSERT_TRUE(link.SubclassDlgItem(kIconLink, &host));
    EXPECT_FALSE(host.GetDlgItem(kIconLink)->m_hWnd->font().underline());
    Click(kIconLink);
    EXPECT_EQ(browser.opened, QStringList({"https://www.exemple.fr/"}));
    EXPECT_EQ(TextColour(kIconLink), before);
}

TEST(AboutBoxLink, OpensTheMakersAddressAndShowsNoneWithoutOne)
{
    LinkCatcher browser;
    CAboutDlg about;
    about.m_strLink = "https://www.pavonel.fr/";
    // Prepared first, because DoModal returns only once the dialog is closed. The callback clicks
    // the link and then OK, which gives the IDOK checked below.
    pavo_test::WhenModal([] {
        pavo_test::ClickModalWindow(CAboutDlg::IDC_LINK);
        pavo_test::ClickModal(IDOK);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(browser.opened, QStringList({QStringLiteral("https://www.pavonel.fr/")}));

    // The machine settings leave it empty (or name no web page): no link
    // to see or click.
    for (const char* address : {"", "pas une adresse", "ftp://www.pavonel.fr/"}) {
        CAboutDlg none;
        none.m_strLink = address;
        // Starts as true, so the test fails if the callback never runs to read the real state.
        bool shown = true;
        pavo_test::WhenModal([&shown] {
            shown = pavo_test::ModalControl(CAboutDlg::IDC_LINK)->isVisible();
            pavo_test::ClickModal(IDOK);
        });
        EXPECT_EQ(none.DoModal(), IDOK);
        EXPECT_FALSE(shown) << address;
    }
    // Still the single address from the first dialog: the three that followed opened nothing.
    EXPECT_EQ(browser.opened.size(), 1);
}

} // namespace

#include "DirTreeAndLinkTest.moc"
