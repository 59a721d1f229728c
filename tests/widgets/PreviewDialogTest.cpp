#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CButton.h"
#include "tests/common/TestUtil.h"
#include "tests/widgets/UioTestUtil.h"
#include "widgets/CDIBStatic.h"
#include "widgets/CPreviewFileDlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the dialog; inside runs while it is shown, then the dialog is closed.
template <class Dialog> void RunDialog(Dialog& dlg, const std::function<void()>& inside)
{
    QTimer::singleShot(0, [&] {
        QFileDialog* fd = dlg.GetDialogWidget();
        ASSERT_NE(fd, nullptr);
        // The set-up the dialog posted for itself, delivered now rather
        // than after a guessed wait (a busy machine may take longer).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        inside();
        fd->reject();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

QListView* FileList(CFileDialog& dlg) { return dlg.GetDialogWidget()->findChild<QListView*>("listView"); }

// The user clicks a file of the list, once it is listed (and with open, a
// folder is then opened with the Enter key).
void ClickFile(CFileDialog& dlg, const QString& path, bool open = false)
{
    QListView* list = FileList(dlg);
    ASSERT_NE(list, nullptr);
    auto* model = dlg.GetDialogWidget()->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QModelIndex index;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (index = model->index(path)).isValid() && list->visualRect(index).isValid(); }));
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (open) {
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.GetDialogWidget()->directory().absolutePath() == path; }));
    }
}

void ClickPreviewSwitch(CFileDialog& dlg)
{
    auto* box = qobject_cast<QCheckBox*>(dlg.GetTemplateWnd()->GetDlgItem(IDC_PREVIEW)->m_hWnd);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
}

class PreviewDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage blue(120, 60, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        blue.save(File("blue.png"));
        uio_test::WriteFile(File("broken.png"), "no picture here");
        uio_test::WriteFile(File("red.wmf"), uio_test::RedMetafile());
        QDir(scratch.path()).mkdir("sub");
    }
    QString File(const QString& name) const { return scratch.file(name); }
    CString Folder() const { return CString::FromQString(scratch.path()); }

    pavo_test::ScratchDir scratch;
};

TEST_F(PreviewDialogs, PicturePreviewFollowsTheSelection)
{
    CPreviewFileDlg dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Images|*.png;*.wmf||");
    dlg.m_ofn.lpstrInitialDir = Folder();
    CDIBStatic& shown = *dlg.GetPreviewStatic();
    RunDialog(dlg, [&] {
        CWnd* column = dlg.GetTemplateWnd();
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->IsDlgButtonChecked(IDC_PREVIEW), BST_CHECKED);
        EXPECT_FALSE(column->GetDlgItem(IDC_INFO)->IsWindowVisible());
        EXPECT_EQ(shown.m_hWnd->parentWidget(), column->m_hWnd); // in place of the template's static

        ClickFile(dlg, File("blue.png"));
        EXPECT_TRUE(shown.IsValidDib());
        ClickFile(dlg, File("broken.png"));
        EXPECT_FALSE(shown.IsValidDib());
        ClickFile(dlg, File("blue.png"));
        ClickFile(dlg, File("sub")); // a folder: the cross
        EXPECT_FALSE(shown.IsValidDib());

        ClickFile(dlg, File("blue.png"));
        ClickPreviewSwitch(dlg); // off: empty
        EXPECT_FALSE(dlg.IsPreviewOn());
        EXPECT_FALSE(shown.IsValidDib());
        ClickFile(dlg, File("red.wmf")); // not previewed while off
        EXPECT_FALSE(shown.IsValidDib());
        ClickPreviewSwitch(dlg); // on: the selection at once
        EXPECT_TRUE(shown.IsValidDib());

        ClickFile(dlg, File("sub"), true); // into the folder: cleared
        EXPECT_FALSE(shown.IsValidDib());
    });
}

// A reader standing for the program's: a picture for "good" files; for the
// others no preview, the bitmap left unallocated.
struct ReaderLog {
    static inline int calls = 0;
    static inline int givenAllocated = 0;
    static inline QImage lastGiven; // shares the pixels of the last picture given
    static inline QStringList asked;
    static int Read(const CString& path, struct_LEAD_Bitmap* pBitmap)
    {
        ++calls;
        asked << QFileInfo(path.ToQString()).fileName();
        givenAllocated += pBitmap->Flags.Allocated;
        if (!path.ToQString().contains("good"))
            return 0;
        L_CreateBitmap(pBitmap, 80, 40, 24);
        L_FillBitmap(pBitmap, RGB(0, 128, 0));
        lastGiven = pBitmap->image;
        return 1;
    }
};

TEST_F(PreviewDialogs, ReaderPreviewsAndItsBitmapIsFreedWhenItGaveOne)
{
    uio_test::WriteFile(File("good.qvx"), "x");
    uio_test::WriteFile(File("other.qvx"), "x");
    ReaderLog::calls = ReaderLog::givenAllocated = 0;
    CPreviewQVSFileDlg dlg(ReaderLog::Read, TRUE, "qvs", nullptr, OFN_HIDEREADONLY, "Objets|*.qvx||");
    dlg.m_ofn.lpstrInitialDir = Folder();
    CDIBStatic& shown = *dlg.GetPreviewStatic();
    RunDialog(dlg, [&] {
        ClickFile(dlg, File("good.qvx"));
        EXPECT_TRUE(shown.IsValidDib());
        EXPECT_EQ(shown.GetDib().Width, 80);
        ClickFile(dlg, File("other.qvx"));
        EXPECT_FALSE(shown.IsValidDib());
        EXPECT_TRUE(ReaderLog::lastGiven.isDetached()); // the dialog freed the bitmap it was given
        ClickPreviewSwitch(dlg);
        ClickFile(dlg, File("good.qvx"));
        EXPECT_FALSE(shown.IsValidDib());
        const int before = ReaderLog::calls;
        ClickPreviewSwitch(dlg);
        EXPECT_EQ(ReaderLog::calls, before + 1);
        EXPECT_TRUE(shown.IsValidDib());
        // The list stays as the user had it: the extension is not "QVX".
        EXPECT_EQ(FileList(dlg)->viewMode(), QListView::ListMode);
    });
    EXPECT_EQ(ReaderLog::givenAllocated, 0); // always an empty bitmap
}

TEST_F(PreviewDialogs, SavedObjectsShownAsThumbnailsMadeForVisibleFilesOnly)
{
    for (int i = 0; i < 200; ++i)
        uio_test::WriteFile(File(QString("good%1.qvx").arg(i, 3, 10, QChar('0'))), "x");
    for (const char* ext : {"qvx", "QVX"}) {
        ReaderLog::calls = 0;
        ReaderLog::asked.clear();
        CPreviewQVSFileDlg dlg(ReaderLog::Read, TRUE, ext, nullptr, OFN_HIDEREADONLY, "Objets|*.qvx||");
        dlg.m_ofn.lpstrInitialDir = Folder();
        RunDialog(dlg, [&] {
            dlg.GetDialogWidget()->resize(700, 450);
            QListView* list = FileList(dlg);
            const bool thumbnails = CString(ext) == "QVX";
            EXPECT_EQ(list->viewMode(), thumbnails ? QListView::IconMode : QListView::ListMode) << ext;
            if (!thumbnails)
                return;
            // The model lists the files in the folder's order and sorts them
            // a little later (much later on a busy machine): the first file
            // is in sight once they are sorted.
            const auto firstFileMade = [&](int times) {
                return QTest::qWaitFor(
                    [&] {
                        list->scrollToTop();
                        list->viewport()->repaint();
                        return ReaderLog::asked.count("good000.qvx") >= times;
                    },
                    20000);
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 200; }));
            ASSERT_TRUE(firstFileMade(1));
            EXPECT_LT(ReaderLog::calls, 100); // only those in sight
            const int shown = ReaderLog::calls;
            list->viewport()->repaint();
            EXPECT_EQ(ReaderLog::calls, shown); // made once
            // Another folder drops them: back here, they are made again.
            ClickFile(dlg, File("sub"), true);
            // On a busy machine the folder changes a little later.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.GetDialogWidget()->directory().dirName() == "sub"; }));
            auto* back = dlg.GetDialogWidget()->findChild<QToolButton*>("backButton");
            ASSERT_NE(back, nullptr);
            QTest::mouseClick(back, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 200; }));
            // The first file, made again once laid out.
            EXPECT_TRUE(firstFileMade(2));
            EXPECT_EQ(ReaderLog::asked.count("good000.qvx"), 2);
        });
    }
}

TEST_F(PreviewDialogs, FramedDialogFramesPicturesButNotMetafiles)
{
    CPreviewFileDlgWithRect dlg(TRUE, 1.0, nullptr, nullptr, OFN_HIDEREADONLY, "Images|*.png;*.wmf||");
    dlg.m_ofn.lpstrInitialDir = Folder();
    CDibStaticWithRect& shown = *dlg.GetPreviewStatic();
    RunDialog(dlg, [&] {
        ClickFile(dlg, File("blue.png"));
        ASSERT_TRUE(shown.IsValidDib());
        const CRect picture = shown.GetPictureRect();
        const CRect frame = shown.GetFrame();
        EXPECT_EQ(frame.Height(), picture.Height());
        EXPECT_EQ(frame.Width(), picture.Height()); // ratio 1
        EXPECT_LE(std::abs((frame.left - picture.left) - (picture.right - frame.right)), 1); // centred
        ClickFile(dlg, File("red.wmf"));
        EXPECT_TRUE(shown.IsValidDib());
        EXPECT_TRUE(shown.GetFrame().IsRectEmpty());
    });
}

} // namespace
