/*
 * Checks the file dialog in three steps: splitting a filter string into names and patterns,
 * running the modal dialog to an accepted file, and finding Qt's own button texts in French. The
 * modal test drives the dialog from a timer callback, since DoModal does not return until the box
 * closes.
 */
#include "platform/win/CFileDialog.h"
#include "platform/win/QtTranslations.h"

#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

TEST(CFileDialog, FiltersArePairsOfNameAndPatterns)
{
    struct Case {
        const char* text;
        std::vector<std::pair<const char*, std::vector<const char*>>> expected;
    };
    // Text is read in name and pattern pairs, and a name with no pattern is dropped, so "Seul|"
    // and "Impair" give nothing. The closing bars are optional, and the blank before "*.png" is
    // not kept.
    const Case cases[] = {
        {"Documents (*.qvs)|*.qvs||", {{"Documents (*.qvs)", {"*.qvs"}}}},
        {"Images|*.bmp;*.jpg; *.png|Tous|*.*||",
         {{"Images", {"*.bmp", "*.jpg", "*.png"}}, {"Tous", {"*.*"}}}},
        {"Sans fin|*.txt", {{"Sans fin", {"*.txt"}}}},
        {"Seul|", {}},
        {"Impair", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::vector<CFileDialog::Filter> got = CFileDialog::ParseFilter(c.text);
        // The size is asserted before the loop because c.expected is indexed by got's positions.
        ASSERT_EQ(got.size(), c.expected.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, CString(c.expected[i].first)) << c.text;
            ASSERT_EQ(got[i].patterns.size(), c.expected[i].second.size()) << c.text;
            for (size_t j = 0; j < got[i].patterns.size(); ++j)
                EXPECT_EQ(got[i].patterns[j], CString(c.expected[i].second[j])) << c.text;
        }
    }
}

TEST(CFileDialog, ChosenFileAndFilterComeBack)
{
    pavo_test::ScratchDir dir;
    // OFN_FILEMUSTEXIST accepts only a file that is there. The temporary QFile closes at the end
    // of the statement and leaves an empty one.
    QFile(dir.file("carte.qvs")).open(QIODevice::WriteOnly);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Documents|*.qvs|Tous|*.*||");
    dialog.m_ofn.lpstrInitialDir = CString::FromQString(dir.path());
    // The filter index counts from 1, so 2 means "Tous", and the same number is expected back.
    dialog.m_ofn.nFilterIndex = 2;
    // The callback is queued before DoModal and runs inside its event loop, when the box is
    // already the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->testOption(QFileDialog::DontUseNativeDialog));
        box->selectFile(dir.file("carte.qvs"));
        QMetaObject::invokeMethod(box, "accept");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), CString::FromQString(dir.file("carte.qvs")));
    EXPECT_EQ(dialog.GetFileExt(), CString("qvs"));
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 2u);
}

TEST(CFileDialog, QtsOwnTextsSpeakFrench)
{
    if (!InstallQtTranslations(*QCoreApplication::instance()))
        GTEST_SKIP() << "Qt's French translations are not installed (qt6-translations-l10n)";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
}
