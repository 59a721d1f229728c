// The paper pictures of the paper dialogs: white paper, installed pictures
// (also among the 256-colour ones and in the user's own paper folder), the
// placeholders of a picture not installed, and the paper information
// dialog's picture with its label grid.
#include "app/CTavixApp.h"
#include "data/CInterfaceBD.h"
#include "view/dialogs/newdoc/PaperPicture.h"
#include "document/AppFolders.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/CatalogueFixture.h"
#include "tests/common/RedPixels.h"
#include "tests/common/TestUtil.h"
#include "view/dialogs/CDlgPaperInfo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

using pavo_test::ModalControl;
using pavo_test::WhenModal;

namespace {

// Product 8, "DE5678": a sheet whose picture is a file of its own.
constexpr const char* kPictureProduct = R"(
INSERT INTO qvs_Produit VALUES (8, 'DE5678', 3, 150, 0, 210, 297, 1);
INSERT INTO qvs_ProduitTexte VALUES (8, 2, 'Uni', 'Cartes de visite');
INSERT INTO qvs_Picture VALUES (80, 8, 0, 'DE5678', 'DE', 0);
)";

class PaperPictures : public ::testing::Test {
protected:
    PaperPictures()
    {
        // An install of its own, with the program's pictures.
        m_app.m_content.Init();
        const QString source = m_app.m_content.m_installFolder.ToQString();
        const QString install = m_dir.file("share/pavonel/");
        QDir().mkpath(install);
        for (const char* name : {"Blanche.png", "CD.png", "Download.png", "SPLASH.PNG"})
            EXPECT_TRUE(QFile::copy(source + name, install + name)) << name;
        m_app.m_content.m_installFolder = CString::FromQString(install);
        m_app.m_defaults.m_cd1Path = m_app.m_defaults.m_cd2Path = "";
        const std::string sql = std::string(pavo_test::kSmallCatalogue) + kPictureProduct;
        EXPECT_TRUE(pavo_test::BuildCatalogue(m_dir.path(), sql.c_str()));
        EXPECT_EQ(m_db.OpenCatalogue(CString::FromQString(m_dir.path() + "/"), CInterfaceBD::kFrench),
                  CInterfaceBD::kFound);
        m_app.m_pCatalogue = &m_db;
    }
    ~PaperPictures() override { m_app.m_pCatalogue = nullptr; }

    // A picture file under a folder: a small green sheet, or bytes that are
    // no picture.
    static QString PutPicture(const QString& folder, bool readable = true)
    {
        QDir().mkpath(folder);
        const QString path = folder + "DE5678.PNG";
        if (readable) {
            QImage image(21, 30, QImage::Format_RGB32);
            image.fill(Qt::green);
            image.save(path, "PNG");
        } else {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("not a picture");
        }
        return path;
    }

    // The dialog of a product: its description, whether it shows a
    // picture, with a grid, and how many red pixels its picture has.
    struct Shown {
        QString description;
        bool image = false, grid = false;
        int red = 0;
    };
    Shown Open(CInterfaceBD* db, int product)
    {
        CDlgPaperInfo dialog(db);
        dialog.m_nProductId = product;
        Shown shown;
        WhenModal([&] {
            shown.description = qobject_cast<QLabel*>(ModalControl(CDlgPaperInfo::IDC_DESCRIPTION))->text();
            shown.image = dialog.Picture().HasImage();
            shown.grid = dialog.Picture().HasOverlay();
            shown.red = pavo_test::RedPixels(ModalControl(CDlgPaperInfo::IDC_PICTURE));
            pavo_test::ClickModal(IDOK);
        });
        dialog.DoModal();
        return shown;
    }

    pavo_test::ScratchDir m_dir;
    CTavixApp m_app;
    CInterfaceBD m_db;
};

TEST_F(PaperPictures, WhitePaperInstalledPicturesAndPlaceholders)
{
    CString text;
    EXPECT_EQ(ChoosePaperPicture("_DE1234", "DE", text, true), kPaperPictureWhite);
    EXPECT_EQ(text, CString("Blanche"));
    // Not installed: the dialogs' placeholder, by the way pictures come.
    EXPECT_EQ(ChoosePaperPicture("DE5678", "DE", text, true), kPaperPicturePlaceholder);
    EXPECT_EQ(text, CString("CD"));
    m_app.m_defaults.m_papersInstalled = 2;
    EXPECT_EQ(ChoosePaperPicture("DE5678", "DE", text, true), kPaperPicturePlaceholder);
    EXPECT_EQ(text, CString("Download"));
    EXPECT_EQ(ChoosePaperPicture("DE5678", "DE", text, false), -1);
    // Among the 256-colour pictures only: found there, the setting left alone.
    const QString install = m_app.m_content.m_installFolder.ToQString();
    const QString path = PutPicture(install + "PAPER/DE/PAL256/");
    EXPECT_EQ(ChoosePaperPicture("DE5678", "DE", text, true), kPaperPictureFile);
    EXPECT_EQ(text.ToQString(), path);
    EXPECT_EQ(m_app.m_defaults.m_displayQuality, 0);
    // A name that leaves its folder is never looked up.
    EXPECT_EQ(ChoosePaperPicture("../DE5678", "DE", text, false), -1);
}

// Herma-4103 has eighteen references: ten lines, the tenth read first.
TEST_F(PaperPictures, PaperInformationListsTenReferencesTheTenthFirst)
{
    CInterfaceBD shipped;
    ASSERT_EQ(shipped.OpenCatalogue(CString::FromQString(pavo_test::BuiltCatalogueFolder()), CInterfaceBD::kFrench),
              CInterfaceBD::kFound);
    m_app.m_pCatalogue = &shipped;
    const Shown shown = Open(&shipped, 228);
    EXPECT_EQ(shown.description.count("\r\n    "), 10) << shown.description.toStdString();
    const QStringList lines = shown.description.split("\r\n");
    ASSERT_GE(lines.size(), 4);
    CString tenth, reference;
    int quantity = 0;
    shipped.GetFirstReference(228, reference, quantity);
    for (int i = 1; i < 10; ++i)
        shipped.GetNextReference(228, reference, quantity);
    // The pack size is unknown: the reference stands alone.
    EXPECT_EQ(lines[3], "    " + reference.ToQString());
    EXPECT_TRUE(shown.description.contains(QString::fromUtf8("Élément : 63x38 mm")));
    // White paper with the product's grid.
    EXPECT_TRUE(shown.image);
    EXPECT_TRUE(shown.grid);
    EXPECT_GT(shown.red, 100);
    m_app.m_pCatalogue = &m_db;
}

// The picture of a product: none when not installed, the file with the
// grid when found (also in the user's paper folder of an install the user
// may not write), the splash picture without grid when unreadable.
TEST_F(PaperPictures, PaperInformationPictureWithItsGrid)
{
    Shown shown = Open(&m_db, 8);
    EXPECT_FALSE(shown.image);
    EXPECT_EQ(shown.red, 0);

    m_app.m_nAdmin = 0;
    PutPicture(GetAppDataFolder(FALSE).ToQString() + "paper-pictures/PAPER/DE/TRUECOL/");
    shown = Open(&m_db, 8);
    EXPECT_TRUE(shown.image);
    EXPECT_TRUE(shown.grid);
    EXPECT_GT(shown.red, 100);

    PutPicture(m_app.m_content.m_installFolder.ToQString() + "PAPER/DE/TRUECOL/", false);
    shown = Open(&m_db, 8);
    EXPECT_TRUE(shown.image); // the splash picture
    EXPECT_FALSE(shown.grid);
}

} // namespace
