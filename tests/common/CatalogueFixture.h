#pragma once
// Catalogue files for tests: the one the build made, and small ones built
// from the shipped schema with a few rows of the test's own.
#include "view/ContentLocator.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace pavo_test {

// The folder of the catalogue.db and QVSGRID.INI that the build made.
inline QString BuiltCatalogueFolder()
{
    ContentLocator locator;
    locator.Init();
    return locator.m_catalogueFolder.ToQString();
}

inline QByteArray ShippedCatalogueFile(const char* name)
{
    // tests/data/<folder> need not exist: the path is cleaned first.
    QFile f(QDir::cleanPath(QString::fromUtf8(kTestDataDir) + "/../../../resources/catalogue/") + '/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes folder/catalogue.db from schema.sql followed by sql; false on an
// SQL error.
inline bool BuildCatalogue(const QString& folder, const char* sql)
{
    sqlite3* db = nullptr;
    const QByteArray path = (folder + "/catalogue.db").toUtf8();
    bool ok = sqlite3_open(path.constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, ShippedCatalogueFile("schema.sql").constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Product 7, "DE1234": a sheet of business cards 63.5 x 38.1 mm with twelve
// references (quantities 10 to 120) and a front picture (id 70) with three
// guide lines.
inline constexpr const char* kSmallCatalogue = R"(
INSERT INTO qvs_Langue VALUES (1, 'en', 'English'), (2, 'fr', 'Français');
INSERT INTO qvs_Type VALUES (2);
INSERT INTO qvs_Classe VALUES (3, 2);
INSERT INTO qvs_ClasseTexte VALUES (3, 2, 'Cartes de visite');
INSERT INTO qvs_Grille (IdGrid, IdGridQVS, Nom, PageSizeX, PageSizeY, OrXGrid, OrYGrid, StpXGrid, StpYGrid,
    SizeXGrid, SizeYGrid, NbrStepXGrid, NbrStepYGrid) VALUES
    (150, 150, 'DE1234 3x7', 21000000, 29700000, 700000, 1500000, 6600000, 3810000, 6350000, 3810000, 3, 7);
INSERT INTO qvs_Fabricant VALUES (1, 'DE');
INSERT INTO qvs_Produit VALUES (7, 'DE1234', 3, 150, 0, 210, 297, 1);
INSERT INTO qvs_ProduitTexte VALUES (7, 2, 'Uni', 'Cartes de visite');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
    INSERT INTO qvs_Ref SELECT i, 'R' || i, 1, i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12)
    INSERT INTO qvs_ProduitRef SELECT 7, i, i - 1, 10 * i FROM n;
INSERT INTO qvs_Picture VALUES (70, 7, 0, '_DE1234', 'DE', 0);
INSERT INTO qvs_GuideLine VALUES (1, 70, 0, 1, 20), (2, 70, 1, 0, 35), (3, 70, 2, 1, 250);
)";

} // namespace pavo_test
