// The open and save dialogs, the template browser and the application's
// file commands, over a hidden main frame and a fake installation.
#include "view/dialogs/CDlgFileDialogSaveAs.h"
#include "app/CDlgModeles.h"
#include "app/CDlgOpenPavonel.h"
#include "app/CDlgWizard.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "app/Thumbnails.h"
#include "data/CInterfaceBD.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/MountedVolumes.h"
#include "resources/StringIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/CatalogueFixture.h"
#include "tests/common/TestUtil.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;

namespace {

// Stands in for the web browser: QDesktopServices hands it the addresses it is asked to open. The
// handler is called by slot name, so Open has to stay a slot of a Q_OBJECT class, and the moc file
// included at the end supplies its meta-object.
class UrlSink : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }

public:
    std::vector<QUrl> urls;
};

// Answers the QFileDialog on top with a file, or cancels it.
void AnswerFileDialog(const QString& path)
{
    // Works only while the file dialog is the active modal window, so callers run it from inside
    // WhenModal.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (path.isEmpty()) {
        dialog->reject();
        return;
    }
    dialog->selectFile(path);
    // accept() is protected in QFileDialog; invoking it by name gets round the access check and
    // closes the dialog as its button would.
    QMetaObject::invokeMethod(dialog, "accept");
}

class FileDialogs : public ::testing::Test {
protected:
    // Lays out the fake installation first, then starts the application by hand. The registry key
    // comes before LoadStdProfileSettings, which reads the recent list from the profile. The list
    // holds six files, the largest number the strip test adds.
    FileDialogs()
    {
        QDir().mkpath(m_dir.file("inst/bin"));
        QDir().mkpath(m_dir.file("inst/share/pavonel"));
        m_app.m_content.Init(CString::FromQString(m_dir.file("inst/bin/pavonel")));
        m_app.SetRegistryKey("Tavix");
        m_app.LoadStdProfileSettings(6);
        m_app.AddDocumentTemplate();
        EXPECT_TRUE(m_app.CreateMainFrame());
        // SaveDocument relies on this setting for the previews that the strip and the template
        // browser draw.
        m_app.m_defaults.m_saveThumbnail = 1;
    }
    // Runs before the members are destroyed, so documents left open by a test close while the
    // application, the volumes and the scratch folder still exist.
    ~FileDialogs() override { m_app.CloseAllDocuments(TRUE); }

    CDocTemplate* Template()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        return m_app.GetNextDocTemplate(pos);
    }
    int Documents() { return Template()->GetDocumentCount(); }

    // A saved document with its preview; its path.
    QString SaveDocument(const QString& relative)
    {
        // A null path asks the document template for a new, empty document instead of loading one.
        auto* doc = dynamic_cast<CTavixDoc*>(Template()->OpenDocumentFile(nullptr));
        const QString path = m_dir.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(doc && doc->OnSaveDocument(CString::FromQString(path)));
        // Closing here keeps Documents() at the number of documents the command under test has
        // opened itself.
        if (doc)
            doc->OnCloseDocument();
        return path;
    }
    // Documents added to the recent list, the last given the most recent.
    std::vector<QString> MakeRecent(int n)
    {
        std::vector<QString> paths;
        for (int i = 0; i < n; ++i) {
            paths.push_back(SaveDocument(QString("recent%1.qvs").arg(i)));
            // Each file goes to the front of the list, so the order is the reverse of the returned
            // vector: after MakeRecent(3) the strip shows paths 2, 1, 0.
            m_app.AddToRecentFileList(CString::FromQString(paths.back()));
        }
        return paths;
    }
    QString Templates() const { return m_dir.file("inst/share/pavonel/TEMPLATES/"); }
    // The machine-wide settings of the installation.
    void SetMachine(int templatesInstalled, const QByteArray& product = QByteArray(),
                    const QByteArray& updateAddress = QByteArray())
    {
        const QString file = m_dir.file("inst/share/pavonel/machine.ini");
        QFile f(file);
        // WriteOnly empties the file, so each call replaces all the settings and a key left out is
        // gone. The assertion leaves only this helper, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\nTemplatesInstalled=" + QByteArray::number(templatesInstalled) + "\n");
        if (!product.isEmpty())
            f.write("Produit=" + product + "\n");
        if (!updateAddress.isEmpty())
            f.write("UpdateAddress=" + updateAddress + "\n");
        f.close();
        // Points the application at the file once it is complete and closed.
        m_app.SetMachineProfile(file);
    }

    // The order of these members matters: m_xdg takes its paths from m_dir, and both it and the
    // fake volumes are in place before m_app is constructed. Destruction goes the other way, so
    // m_app goes first.
    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CFakeVolumes m_volumes;
    CTavixApp m_app;
};

// --- The recent documents' strip ------------------------------------------------

TEST_F(FileDialogs, TheStripLaysOutTwoRowsAndDropsOnlyMissingFiles)
{
    struct Case {
        int files, rows, columns;
    };
    for (const Case c : {Case{6, 2, 3}, Case{5, 2, 3}, Case{1, 1, 1}}) {
        // Starts each case from an empty list, otherwise files of the case before would count too.
        // Removing index 0 moves the rest up until none is left.
        while (!m_app.GetRecentFileList().empty())
            m_app.RemoveFromRecentFileList(0);
        MakeRecent(c.files);
        CRecents strip;
        // The strip takes its files when it is constructed, so it has to be created after
        // MakeRecent.
        const CRecents::Layout l = strip.GetLayout(400, 300);
        EXPECT_EQ(strip.GetCount(), c.files);
        EXPECT_EQ(l.rows, c.rows) << c.files;
        EXPECT_EQ(l.columns, c.columns) << c.files;
    }
    // Five in 2 x 3: the last cell stays empty, every cell a square in the strip.
    while (!m_app.GetRecentFileList().empty())
        m_app.RemoveFromRecentFileList(0);

    // The most recent deleted: the next one shows and the deleted one leaves
    // the list; an older-format document stays as a blank page.
    const QString old = m_dir.file("ancien.qvs");
    ASSERT_TRUE(QFile::copy(QDir::cleanPath(QString::fromUtf8(pavo_test::kTestDataDir) +
                                            "/../document/empty-a4-3x.qvs"),
                            old));
    // Added before the two others, so it ends up last: the list is recent[1], recent[0], old. With
    // recent[1] deleted from disk, the strip should hold recent[0], then old.
    m_app.AddToRecentFileList(CString::FromQString(old));
    const std::vector<QString> recent = MakeRecent(2);
    QFile::remove(recent[1]);
    CRecents strip;
    ASSERT_EQ(strip.GetCount(), 2);
    EXPECT_EQ(strip.m_paths[0].ToQString(), recent[0]);
    EXPECT_EQ(strip.m_paths[1].ToQString(), old);
    EXPECT_GT(strip.m_bitmaps[1].Width, 0); // the placeholder
    // Deleting the file did not touch the list; constructing the strip did, taking it from three
    // entries to two.
    ASSERT_EQ(m_app.GetRecentFileList().size(), 2u);
    EXPECT_EQ(m_app.GetRecentFileList()[0].ToQString(), recent[0]);
}

TEST_F(FileDialogs, TheStripChoosesOnAClickAndConfirmsOnADoubleClick)
{
    const std::vector<QString> recent = MakeRecent(3); // shown newest first
    CDlgOpenPavonel dialog;
    bool checked = false;
    // The function is handed over before DoModal, which blocks; it runs once the dialog is up and
    // has to end it, here by the double click.
    WhenModal([&] {
        QWidget* strip = ModalControl(CDlgOpenPavonel::IDC_STRIP);
        auto* edit = qobject_cast<QLineEdit*>(ModalControl(CDlgOpenPavonel::IDC_PATH));
        QWidget* ok = ModalControl(IDOK);
        ASSERT_TRUE(strip && edit && ok);
        // Uses the strip's real size, so that the computed cells are the ones on screen and the
        // clicks land where intended.
        const CRecents::Layout l = dialog.m_recents.GetLayout(strip->width(), strip->height());
        const auto centre = [&](int k) {
            const CPoint c = CRecents::CellRect(l, k).CenterPoint();
            return QPoint(c.x, c.y);
        };
        EXPECT_FALSE(ok->isEnabled());
        // Between the cells: nothing.
        const CRect first = CRecents::CellRect(l, 0);
        // Seven pixels right of the first cell is already in the gap, so OK must stay disabled and
        // the path empty.
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(first.right + 7, first.CenterPoint().y));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_TRUE(edit->text().isEmpty());
        // Cell 1 is the second newest of three files, which is recent[1].
        QTest::mouseClick(strip, Qt::LeftButton, {}, centre(1));
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(edit->text(), recent[1]);
        // The chosen one again sends nothing: the cleared path stays cleared.
        edit->clear();
        QTest::mouseClick(strip, Qt::LeftButton, {}, centre(1));
        EXPECT_TRUE(edit->text().isEmpty());
        // A failed ASSERT returns from the lambda alone. The flag lets the test see, after
        // DoModal, that the single-click checks were reached to the end.
        checked = true;
        QTest::qWait(QApplication::doubleClickInterval() + 50); // not a double click with the last one
        // A double click: the first click chooses, the second confirms.
        QTest::mouseClick(strip, Qt::LeftButton, {}, centre(0));
        QTest::mouseDClick(strip, Qt::LeftButton, {}, centre(0));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    // Cell 0 is the newest file, recent[2]; it replaced the path cleared above.
    EXPECT_EQ(dialog.m_strPath.ToQString(), recent[2]);
}

// Each thumbnail has its file's name under it: ink in the band below its
// picture and shadow, clear of the band's ends, about as wide as the name
// (a name wider than its place is shortened to it).
TEST_F(FileDialogs, TheStripNamesEachThumbnail)
{
    // An accented name, a short one and one too long for its cell, so that both whole and
    // shortened names are measured.
    const char* names[] = {"Noël.qvs", "carte.qvs", "une carte de voeux bien trop longue pour sa place.qvs"};
    for (const char* name : names)
        m_app.AddToRecentFileList(CString::FromQString(SaveDocument(QString::fromUtf8(name))));
    CDlgOpenPavonel dialog;
    int named = 0;
    WhenModal([&] {
        QWidget* strip = ModalControl(CDlgOpenPavonel::IDC_STRIP);
        ASSERT_NE(strip, nullptr);
        // The names are painted, not child widgets, so the check reads the pixels of the rendered
        // strip.
        const QImage shown = strip->grab().toImage();
        const CRecents::Layout l = dialog.m_recents.GetLayout(strip->width(), strip->height());
        for (int k = 0; k < dialog.m_recents.GetCount(); ++k) {
            const CRect cell = CRecents::CellRect(l, k);
            // The band ends where the cell of the next row begins, or at the bottom of the strip
            // when no thumbnail lies below.
            const int below = k + l.columns < dialog.m_recents.GetCount() ? CRecents::CellRect(l, k + l.columns).top
                                                                            : strip->height();
            // Starts 6 pixels under the cell to skip the shadow and reaches 7 pixels out on both
            // sides, since a name may be wider than its picture.
            const QRect band(QPoint(cell.left - 7, cell.bottom + 6), QPoint(cell.right + 7, below - 1));
            int first = -1, last = -1;
            // Scans column by column, clamped to the image, for the leftmost and rightmost columns
            // with a pixel darker than 100. One dark pixel settles a column, hence the break.
            for (int x = std::max(0, band.left()); x <= std::min(band.right(), shown.width() - 1); ++x)
                for (int y = band.top(); y <= band.bottom(); ++y)
                    if (qGray(shown.pixel(x, y)) < 100) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
            const QString name = QFileInfo(dialog.m_recents.m_paths[size_t(k)].ToQString()).fileName();
            // The expected width is that of the whole name, or of the band when the name is
            // longer.
            const int wide = std::min(strip->fontMetrics().horizontalAdvance(name), band.width());
            EXPECT_GT(first, band.left()) << name.toStdString();
            EXPECT_LT(last, band.right()) << name.toStdString();
            // Six tenths leaves room for side bearings and for the end cut off a long name. If no
            // ink was found, both ends are -1 and the difference of 0 fails here.
            EXPECT_GT(last - first, wide * 6 / 10) << name.toStdString();
            ++named;
        }
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Shows that the loop covered all three thumbnails, even if an assertion had left the lambda
    // early.
    EXPECT_EQ(named, 3);
}

// A recent file exists, so OnFileOpen shows the strip dialog first, and the file dialog opens over
// it.
TEST_F(FileDialogs, BrowsingClosesBothDialogsWithTheFullPath)
{
    MakeRecent(1);
    const QString other = SaveDocument("ailleurs/autre.qvs");
    WhenModal([&] {
        // The inner answer is registered before the click, because the click does not return until
        // the file dialog has closed.
        WhenModal([&] { AnswerFileDialog(other); });
        ClickModal(CDlgOpenPavonel::IDC_BROWSE);
    });
    EXPECT_TRUE(m_app.OnFileOpen(0));
    // SaveDocument closed both of its documents, so the one counted here was opened by the
    // command.
    EXPECT_EQ(Documents(), 1);
    EXPECT_EQ(m_app.m_strDocFolder.ToQString(), m_dir.file("ailleurs/"));
}

// --- Save As and the open dialog's default folder ----------------------------------

TEST_F(FileDialogs, SaveAsShowsThePictureBoxOnlyWhenAsked)
{
    // The box exists in both passes and is ticked in both; only the pass that shows it may report
    // a stored picture, so the result equals show.
    for (int show : {0, 1}) {
        CDlgFileDialogSaveAs dialog(FALSE, "QVS", "carte.qvs", OFN_OVERWRITEPROMPT, "Pavonel (*.qvs)|*.qvs||");
        dialog.m_ofn.lpstrInitialDir = CString::FromQString(m_dir.path());
        dialog.m_nShowCheckBox = show;
        WhenModal([&] {
            auto* box = QApplication::activeModalWidget()->findChild<QCheckBox*>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isVisible(), show == 1);
            EXPECT_EQ(box->text(), QString::fromUtf8("Stocker l'image &Pavonel sur le disque dur"));
            box->setChecked(true); // a hidden box counts for nothing
            // No carte.qvs exists in the scratch folder, so the overwrite prompt does not come up.
            AnswerFileDialog(m_dir.file("carte.qvs"));
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nStorePicture, show);
    }
}

TEST_F(FileDialogs, TheDefaultFolderBoxStoresTheDocumentFolder)
{
    // Saved but not added to the recent list; with a recent file, OnFileOpen would show the strip
    // dialog instead and the box would not be found.
    const QString path = SaveDocument("classeur/été.qvs");
    WhenModal([&] {
        auto* box = QApplication::activeModalWidget()->findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8("Rep. par &défaut"));
        box->setChecked(true);
        AnswerFileDialog(path);
    });
    EXPECT_TRUE(m_app.OnFileOpen(0)); // no recent file: the file dialog
    EXPECT_EQ(Documents(), 1);
    // The extension is kept without its dot, and the folder below with its closing slash.
    EXPECT_EQ(m_app.m_strDocExt, CString("qvs"));
    EXPECT_EQ(m_app.GetProfileString("Defaults", "QVSPath", "").ToQString(), m_dir.file("classeur/"));
}

// --- The template browser -------------------------------------------------------

TEST(TemplateBrowser, ColumnsOfAtLeast147Pixels)
{
    // LayOut needs only a width, so no window or application is created. At 500 pixels three cells
    // of 146 take 438, and the other 62 are left around them.
    struct Case {
        int width, columns, cell;
    };
    CModeles browser;
    for (const Case c : {Case{300, 1, 270}, Case{450, 2, 202}, Case{500, 3, 146}}) {
        browser.LayOut(c.width);
        EXPECT_EQ(browser.m_nColumns, c.columns) << c.width;
        EXPECT_EQ(browser.m_nCell, c.cell) << c.width;
    }
}

TEST_F(FileDialogs, TheSourcesFollowTemplatesInstalledAndTheVolume)
{
    // The fake volume points at this folder, so a mounted volume does have a TEMPLATES folder to
    // find.
    QDir().mkpath(m_dir.file("disc/TEMPLATES"));
    struct Case {
        int installed;
        bool disc, withDisc, required;
    };
    // Bits 0 and 1 clear: the volume too; 0: only the volume.
    const Case cases[] = {{0, true, true, true}, {1, false, false, false}, {2, false, false, false},
                          {3, false, false, false}, {4, true, true, false}, {8, true, true, false}};
    // Each value runs with and without the volume. The value 4 has bits 0 and 1 clear, so the
    // volume is used when mounted; 3 has both set and ignores it. Whether the volume is required
    // depends on the value alone.
    for (bool mounted : {false, true}) {
        m_volumes.Set(mounted ? std::vector<MountedVolume>{{CString::FromQString(m_dir.file("disc/")), "QVS5",
                                                            DRIVE_CDROM, false}}
                              : std::vector<MountedVolume>{});
        for (const Case& c : cases) {
            const TemplateSources s = TemplateSources::Find(c.installed, 1);
            EXPECT_EQ(s.installed.ToQString(), Templates()) << c.installed;
            EXPECT_EQ(!s.disc.IsEmpty(), mounted && c.withDisc) << c.installed << mounted;
            EXPECT_EQ(s.discRequired != FALSE, c.required) << c.installed;
        }
    }
    // Only the volume has templates and there is none: as if cancelled.
    m_volumes.Set({});
    SetMachine(0);
    CMessageBoxScript script{IDCANCEL, IDCANCEL};
    CDlgModeles dialog;
    // No WhenModal is registered: DoModal has to return by itself, with the message boxes answered
    // by the script.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(FileDialogs, TheBrowserShowsScrollsAndChoosesTemplates)
{
    // One preview copied under every name; "CD" templates are drawn round.
    const QString model = SaveDocument("modele.qvs");
    const char* names[] = {"CD rond.qvt", "cd carre.qvt", "l'été.qvt", "d.qvt", "e.qvt", "f.qvt", "g.qvt"};
    QDir().mkpath(Templates() + "Cartes");
    QDir().mkpath(Templates() + "Autres");
    for (const char* name : names)
        ASSERT_TRUE(QFile::copy(model, Templates() + "Cartes/" + QString::fromUtf8(name)));
    // A second category, which the tree must leave out because the settings below name only
    // "Cartes".
    ASSERT_TRUE(QFile::copy(model, Templates() + "Autres/x.qvt"));
    SetMachine(1, "Cartes");
    // The catalogue names the grid of "Cartes\l'été.qvt".
    ASSERT_TRUE(pavo_test::BuildCatalogue(m_dir.path(), "INSERT INTO qvs5_Templates VALUES ('Cartes\\l''été.qvt', 150);"));
    CInterfaceBD db;
    ASSERT_EQ(db.OpenCatalogue(CString::FromQString(m_dir.path() + "/"), CInterfaceBD::kFrench), CInterfaceBD::kFound);
    m_app.m_pCatalogue = &db;
    // Has the same number, 150, as the catalogue row; the tool tip gets its text through that
    // link.
    m_app.m_gridItems.Add(100, 100, 90, 90, 2100, 2970, 0, 0, 1, 0, "DE1234 3x7", 150, 0, 3, 7);

    CDlgModeles dialog;
    WhenModal([&] {
        ASSERT_NE(dialog.m_pTree, nullptr);
        EXPECT_EQ(dialog.m_pTree->topLevelItemCount(), 1); // "Produit" keeps its category
        CModeles& browser = dialog.m_browser;
        ASSERT_EQ(browser.GetTemplateCount(), 7);
        // Completes the loading of the thumbnails, so that all seven are there to be counted and
        // drawn.
        browser.FinishLoading();
        ASSERT_EQ(browser.m_thumbs.size(), 7u);
        QWidget* w = ModalControl(CDlgModeles::IDC_BROWSER);
        ASSERT_NE(w, nullptr);
        // A fixed size makes the layout predictable: two columns, and seven templates in 4 rows.
        // The pending events are then processed so that the browser takes the new size.
        w->setFixedSize(450, 300);
        QCoreApplication::processEvents();
        EXPECT_EQ(browser.m_nColumns, 2);
        EXPECT_EQ(browser.m_nRows, 4);

        // Scrolling: the bottom shows the last full rows, the top is 0.
        const int step = browser.m_nCell + 20, last = (4 - 300 / step) * step;
        browser.SendMessage(WM_VSCROLL, SB_BOTTOM);
        EXPECT_EQ(browser.m_nScrollPos, last);
        // Already at the bottom, so one more line must leave the position unchanged.
        browser.SendMessage(WM_VSCROLL, SB_LINEDOWN);
        EXPECT_EQ(browser.m_nScrollPos, last);
        // 120 is one wheel notch upwards, carried in the high word. Six notches go past the top,
        // where the position has to stop at 0.
        for (int i = 0; i < 6; ++i)
            browser.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
        EXPECT_EQ(browser.m_nScrollPos, 0);

        // Round and square: the corner of the picture's rectangle.
        const QImage shot = w->grab().toImage();
        // One pixel inside the corner of the fitted picture: a square picture covers it, an
        // ellipse does not.
        const auto corner = [&](int k) {
            const CModeles::Thumb& t = browser.m_thumbs[size_t(k)];
            const CRect r = thumbnails::FitInCell(t.bitmap.Width, t.bitmap.Height, browser.CellRect(k));
            return shot.pixelColor(r.left + 1, r.top + 1);
        };
        const int round = 0, square = 1; // the browser lists "CD rond", "cd carre", "d" ... by name
        // Thumbnails refer to templates by index, so the order assumed above is checked before
        // pixels are compared.
        ASSERT_EQ(browser.GetTemplatePath(browser.m_thumbs[round].index).Right(11), CString("CD rond.qvt"));
        ASSERT_EQ(browser.GetTemplatePath(browser.m_thumbs[square].index).Right(12), CString("cd carre.qvt"));
        const QColor background = shot.pixelColor(2, 2);
        EXPECT_EQ(corner(round), background); // outside the ellipse
        EXPECT_NE(corner(square), background);

        // The tool tip of "l'été.qvt" names its grid.
        int ete = -1;
        for (size_t k = 0; k < browser.m_thumbs.size(); ++k)
            if (browser.GetTemplatePath(browser.m_thumbs[k].index).Find("l'") >= 0)
                ete = int(k);
        ASSERT_GE(ete, 0);
        browser.SendMessage(WM_VSCROLL, SB_BOTTOM); // the last row in view
        // Computed after the scroll, since the mouse messages below need the cell's position as it
        // is now shown.
        const CPoint c = browser.CellRect(ete).CenterPoint();
        // The move as the browser receives it: no pointer moved through the
        // window system, which ran other events while the dialog was up.
        browser.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(w->toolTip(), QString("DE1234 3x7"));

        // The click as the browser receives it: a synthesised press could be
        // taken with an earlier test's press for a double click, which would
        // choose and close at once.
        browser.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        browser.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        QWidget* ok = ModalControl(IDOK);
        ASSERT_NE(ok, nullptr) << "on top: "
                               << (QApplication::activeModalWidget()
                                       ? QApplication::activeModalWidget()->metaObject()->className()
                                       : "nothing")
                               << ", dialog shown: " << dialog.m_hWnd->isVisible();
        EXPECT_TRUE(ok->isEnabled());
        ClickModal(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.m_strPath.ToQString().endsWith(QString::fromUtf8("Cartes/l'été.qvt")));
    // The catalogue is a local variable and the application belongs to the fixture, which outlives
    // it, so the pointer is cleared first.
    m_app.m_pCatalogue = nullptr;
}

// --- Commands -------------------------------------------------------------------

TEST_F(FileDialogs, EnterOnTheWizardCreatesADocument)
{
    // Return accepts the wizard as it opens, with no choice made.
    WhenModal([] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    EXPECT_TRUE(m_app.RunWizard());
    EXPECT_EQ(Documents(), 1);
}

TEST_F(FileDialogs, ATemplateOpensUntitled)
{
    // The mixed case checks that the template extension is recognised however it is written.
    const QString path = SaveDocument("modele.QvT");
    auto* doc = dynamic_cast<CTavixDoc*>(m_app.OpenDocumentFile(CString::FromQString(path)));
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetPathName().IsEmpty()); // Save asks for a name
    EXPECT_EQ(doc->GetTitle().Find("modele"), -1) << LPCTSTR(doc->GetTitle());
}

TEST_F(FileDialogs, ATwoSidedPaperGivesTwoPagesAndANamelessGridWritesNothing)
{
    // Product 8 prints on both sides, its back picture of its own.
    const std::string sql = std::string(pavo_test::kSmallCatalogue) + R"(
INSERT INTO qvs_Produit VALUES (8, 'DE5678', 3, 150, 1, 210, 297, 0);
INSERT INTO qvs_Picture VALUES (80, 8, 0, '_DE5678R', 'DE', 0), (81, 8, 1, '_DE5678V', 'DE', 0);
)";
    ASSERT_TRUE(pavo_test::BuildCatalogue(m_dir.path(), sql.c_str()));
    CInterfaceBD db;
    ASSERT_EQ(db.OpenCatalogue(CString::FromQString(m_dir.path() + "/"), CInterfaceBD::kFrench), CInterfaceBD::kFound);
    m_app.m_pCatalogue = &db;
    CGridItem none;
    CTavixDoc* doc = m_app.NewDocumentOnPaper(7, none);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPageCount(), 1);
    EXPECT_EQ(doc->GetPage(0)->GetPaperRef(), CString("DE1234"));
    doc = m_app.NewDocumentOnPaper(8, none);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetPageCount(), 2);
    EXPECT_EQ(doc->GetPage(0)->m_nPaperKind, 0);
    EXPECT_EQ(doc->GetPage(1)->m_nPaperKind, 1);
    // Compares the name up to its dot and leaves the extension open.
    EXPECT_EQ(doc->GetPage(1)->m_strPaperPicture.Left(9), CString("_DE5678V."));
    m_app.m_pCatalogue = nullptr;

    CGridItem grid;
    // At 100,000 units to the millimetre this is an A4 sheet: 3 columns of 70 mm fill the 210 mm,
    // and 8 rows of 37 mm take 296 of the 297. Steps equal label sizes, so there are no gaps.
    grid.m_sheetWidth = 21000000;
    grid.m_sheetHeight = 29700000;
    grid.m_stepX = grid.m_labelWidth = 7000000;
    grid.m_stepY = grid.m_labelHeight = 3700000;
    grid.m_columns = 3;
    grid.m_rows = 8;
    // A value other than -1, so that the reset checked below is visible. The grid is given no
    // name.
    grid.m_id = 1234;
    doc = m_app.NewDocumentOnPaper(0, grid);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(grid.m_id, -1);
    EXPECT_FALSE(QFileInfo::exists(CTavixApp::UserGridFile().ToQString()));
    EXPECT_EQ(doc->GetPage(0)->m_grid.m_nRows, 8);
}

// The download goes to the update page of the machine settings; without
// one, "Oui" says which key of which file to fill, and opens nothing.
TEST_F(FileDialogs, NoTemplatesYetOffersTheDownload)
{
    UrlSink sink;
    // Takes every https address for the whole process, so no real browser starts during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "Open");
    SetMachine(2);
    {
        // Answers the offer with yes; the second box is the message that no address is set. Each
        // script lives in its own block, so the counts start afresh.
        CMessageBoxScript script{IDYES};
        EXPECT_FALSE(m_app.OnFileNewFromTemplate(0));
        ASSERT_EQ(script.Count(), 2);
        EXPECT_EQ(script.Boxes()[1].text.ToQString(),
                  QString::fromUtf8("L'adresse de cette page web n'est pas réglée.\nIndiquez-la (par exemple "
                                    "https://serveur/page) à la clé UpdateAddress de la section [Settings] du "
                                    "fichier %1.").arg(m_dir.file("inst/share/pavonel/machine.ini")));
    }
    EXPECT_TRUE(sink.urls.empty());
    SetMachine(2, QByteArray(), "https://maj.pavonel.fr/modeles");
    {
        // The two calls take the answers in turn: no returns TRUE and opens nothing, yes returns
        // FALSE and opens the page, so one address is expected in the sink.
        CMessageBoxScript script{IDNO, IDYES};
        EXPECT_TRUE(m_app.OnFileNewFromTemplate(1));
        EXPECT_FALSE(m_app.OnFileNewFromTemplate(0));
        ASSERT_EQ(script.Count(), 2);
        EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8("Il n'y a pas encore de modèles installés.\n"
                                                            "Voulez-vous les télécharger maintenant ?"));
    }
    // The registration is global and points at a local object, so it is removed before the sink
    // goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(sink.urls.size(), 1u);
    EXPECT_EQ(sink.urls[0].toString(), QStringLiteral("https://maj.pavonel.fr/modeles?Update=2"));
}

TEST_F(FileDialogs, APictureDialogCancelledOrStartedOnAWrongPath)
{
    CString path = CString::FromQString(m_dir.file("images/photo.jpg")), name;
    // Only the folder is created, not the picture: an existing folder is enough for the dialog to
    // open.
    QDir().mkpath(m_dir.file("images"));
    {
        CMessageBoxScript script;
        WhenModal([] { AnswerFileDialog(QString()); });
        EXPECT_FALSE(m_app.DoPictureFileDialog(path, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, nullptr, "", FALSE));
        EXPECT_EQ(script.Count(), 0);
    }
    // Here the folder is absent too. The message comes instead of the dialog, so no answer is
    // registered for one.
    CString wrong = CString::FromQString(m_dir.file("absent/photo.jpg"));
    CMessageBoxScript script;
    EXPECT_FALSE(m_app.DoPictureFileDialog(wrong, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, nullptr, "", FALSE));
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text,
              CString::FromUtf8("Le fichier '") + wrong + CString::FromUtf8("' ne peut être ouvert."));
}

} // namespace

#include "FileDialogsTest.moc"
