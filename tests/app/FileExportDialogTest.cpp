// The picture export dialog: what can be exported, the compression slider,
// the linked lengths and the pixel size handed back.
#include "app/CDlgFileExport.h"

#include "document/CPage.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/app/AppFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace {

using DExp = CDlgFileExport;

class FileExportDialog : public AppFixture {
protected:
    FileExportDialog()
    {
        // The dialog's lengths are written with the default locale, so the expected texts, such as
        // "210,00", need the French decimal comma.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_page.m_pageSize = CSize(21000000, 29700000);
    }
    ~FileExportDialog() override { QLocale::setDefault(m_kept); }

    // A missing control counts as disabled, and Text gives an empty string for one, so neither
    // helper stops the test.
    static bool Enabled(int id)
    {
        QWidget* w = pavo_test::ModalControl(id);
        return w && w->isEnabled();
    }
    static QString Text(int id)
    {
        auto* edit = qobject_cast<QLineEdit*>(pavo_test::ModalControl(id));
        return edit ? edit->text() : QString();
    }
    static void ChooseFormat(const char* prefix)
    {
        auto* combo = qobject_cast<QComboBox*>(pavo_test::ModalControl(DExp::IDC_FORMAT));
        ASSERT_TRUE(combo);
        const int index = combo->findText(QString::fromLatin1(prefix), Qt::MatchStartsWith);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is emitted by hand for the dialog to react.
        emit combo->activated(index);
    }

    // Initialised before the constructor body changes the default, so it holds the earlier locale
    // for the destructor to restore.
    const QLocale m_kept;
    CPage m_page;
};

TEST_F(FileExportDialog, NothingSelectedAndTheCompressionOnlyForJpeg)
{
    // Each flag starts at the opposite of its expected value, so the test fails if the function
    // never runs. Results are copied out because the controls are read while the dialog is up.
    bool selection = true, original = true, sliderPng = true, sliderJpg = false;
    QString width, height, weight;
    pavo_test::WhenModal([&] {
        selection = Enabled(DExp::IDC_SELECTION);
        original = Enabled(DExp::IDC_ORIGINAL);
        sliderPng = Enabled(DExp::IDC_QUALITY);
        width = Text(DExp::IDC_WIDTH);
        height = Text(DExp::IDC_HEIGHT);
        ChooseFormat("JPG");
        sliderJpg = Enabled(DExp::IDC_QUALITY);
        pavo_test::ClickModal(IDOK);
    });
    CDlgFileExport dialog(m_page, 0.01, "mm");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(selection);
    EXPECT_FALSE(original);
    EXPECT_FALSE(sliderPng);
    EXPECT_TRUE(sliderJpg);
    EXPECT_EQ(width, "210,00");
    EXPECT_EQ(height, "297,00");
    const ImageExportChoice choice = dialog.GetChoice();
    EXPECT_EQ(choice.source, 0);
    EXPECT_STREQ(choice.extension.GetString(), "JPG");
    EXPECT_EQ(choice.resolution, 150);
    // 210 mm at 150 dots per inch is 210 / 25.4 * 150 = 1240.2 pixels, and 297 mm gives 1753.9,
    // rounded to 1754.
    EXPECT_EQ(choice.width, 1240);
    EXPECT_EQ(choice.height, 1754);
}

TEST_F(FileExportDialog, WidthKeepsTheRatio)
{
    QString height;
    pavo_test::WhenModal([&] {
        // Leaving the field is what makes the dialog work out the other length, so the height is
        // read afterwards.
        pavo_test::TypeAndLeave(DExp::IDC_WIDTH, "100");
        height = Text(DExp::IDC_HEIGHT);
        pavo_test::ClickModal(IDOK);
    });
    CDlgFileExport dialog(m_page, 0.01, "mm");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // 10,000,000 units wide: height = trunc(10,000,000 / (21 / 29.7) + 0.5).
    const double expected = std::trunc(10000000 / (21.0 / 29.7) + 0.5);
    EXPECT_EQ(height, QLocale().toString(expected / 100000.0, 'f', 2));
    EXPECT_EQ(dialog.GetChoice().width, ExportPixels(10000000, 150));
    EXPECT_EQ(dialog.GetChoice().height, ExportPixels(expected, 150));
}

TEST_F(FileExportDialog, SizeOverTheLimitsIsRefused)
{
    CMessageBoxScript boxes({IDOK});
    pavo_test::WhenModal([&] {
        // A width of 1000 mm at 1000 dots per inch would be about 39,370 pixels, with the height
        // growing in proportion.
        pavo_test::TypeAndLeave(DExp::IDC_WIDTH, "1000");
        pavo_test::TypeAndLeave(DExp::IDC_RESOLUTION, "1000");
        pavo_test::ClickModal(IDOK); // refused: the dialog stays
        pavo_test::ClickModal(IDCANCEL);
    });
    CDlgFileExport dialog(m_page, 0.01, "mm");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // One box, from the refused OK; the second click then ends the dialog, hence IDCANCEL.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].text.ToQString().contains(QString::fromUtf8("trop grande")));
}

} // namespace
