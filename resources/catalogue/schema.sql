-- Paper catalogue of Pavonel: SQLite schema.
--
-- Base tables hold the data once; the views carry the names and result
-- columns of the stored queries, followed by the columns
-- that stand for the queries' parameters, so that the program filters them
-- with bound values (see README.md).  The tables that the program reads with
-- statements built at run time (qvs4_SousTypes, qvs4_Conditions,
-- qvs5_Templates, qvs_ProduitRef, qvs_Ref, qvs_ProduitUtilisation) are base
-- tables with the names and columns the program uses.
--
-- Units: every grid length (origin, step, element size, page size) is in
-- document units, 1/100000 mm; Largeurprint and Hauteurprint are whole mm.
-- Languages (IdLng): 1 English, 2 French, 3 German, 5 Italian, 7 Spanish.

PRAGMA user_version = 1;

-- Languages ---------------------------------------------------------------

CREATE TABLE qvs_Langue (
    IdLng   INTEGER PRIMARY KEY,
    Code    TEXT NOT NULL UNIQUE,          -- 'en', 'fr', 'de', 'it', 'es'
    Nom     TEXT NOT NULL
);

-- Paper kinds (IdType 1..10, the buttons of the new-document dialog) ------

CREATE TABLE qvs_Type (
    IdType  INTEGER PRIMARY KEY CHECK (IdType BETWEEN 1 AND 10)
);

CREATE TABLE qvs_TypeTexte (
    IdType  INTEGER NOT NULL REFERENCES qvs_Type (IdType),
    IdLng   INTEGER NOT NULL REFERENCES qvs_Langue (IdLng),
    Label   TEXT NOT NULL,
    PRIMARY KEY (IdType, IdLng)
);

-- Print classes: what a product is (one class per product, one kind per
-- class).  Their descriptions are the queries' classtypeprintdesc.

CREATE TABLE qvs_Classe (
    IdClasse INTEGER PRIMARY KEY,
    IdType   INTEGER NOT NULL REFERENCES qvs_Type (IdType)
);

CREATE TABLE qvs_ClasseTexte (
    IdClasse    INTEGER NOT NULL REFERENCES qvs_Classe (IdClasse),
    IdLng       INTEGER NOT NULL REFERENCES qvs_Langue (IdLng),
    Description TEXT NOT NULL,
    PRIMARY KEY (IdClasse, IdLng)
);

-- Sub-types: the tabs of the product page, one row per
-- sub-type and language, as the program reads it.

CREATE TABLE qvs4_SousTypes (
    Id      INTEGER NOT NULL,
    IdType  INTEGER NOT NULL REFERENCES qvs_Type (IdType),
    IdLng   INTEGER NOT NULL REFERENCES qvs_Langue (IdLng),
    Label   TEXT NOT NULL,
    PRIMARY KEY (Id, IdLng)
);

-- One condition per sub-type: an SQLite expression over the columns of
-- qry5_ProduitByClassTypePrint.  The program appends " AND IdLng = n", so
-- a condition never has a top-level OR (it is parenthesised instead) and
-- writes its strings between single quotes.

CREATE TABLE qvs4_Conditions (
    IdSousType INTEGER PRIMARY KEY,
    Condition  TEXT NOT NULL,
    Blanc      INTEGER NOT NULL DEFAULT 0 CHECK (Blanc IN (0, 1))
);

-- The products that each condition selects, computed once when the
-- catalogue is built (catalogue.sql), so that a program may list a tab
-- without running stored SQL text.

CREATE TABLE qvs4_SousTypeProduits (
    IdSousType INTEGER NOT NULL REFERENCES qvs4_Conditions (IdSousType),
    IdProduit  INTEGER NOT NULL REFERENCES qvs_Produit (IdProduit),
    PRIMARY KEY (IdSousType, IdProduit)
);

-- Label grids ---------------------------------------------------------------
-- One row per distinct layout.  IdGridQVS is the id of the same grid in
-- the program's grid list (the shipped QVSGRID.INI, ids 1..999).
-- bEllipse: shape code (0 rectangle, -1 ellipse, -2 disc with a 41 mm hole,
-- -3 disc with a 17 mm hole, -4 as -3 with a strip, -5 disc cut by its
-- box).  Pli: fold code (0 none, 1..63 vertical folds, -63..-1 horizontal
-- folds, 64 and -128 the fixed marks of two special sheets).

CREATE TABLE qvs_Grille (
    IdGrid       INTEGER PRIMARY KEY,
    IdGridQVS    INTEGER NOT NULL UNIQUE CHECK (IdGridQVS BETWEEN 1 AND 999),
    Nom          TEXT NOT NULL UNIQUE,
    PageSizeX    INTEGER NOT NULL CHECK (PageSizeX > 0),
    PageSizeY    INTEGER NOT NULL CHECK (PageSizeY > 0),
    OrXGrid      INTEGER NOT NULL,
    OrYGrid      INTEGER NOT NULL,
    StpXGrid     INTEGER NOT NULL CHECK (StpXGrid > 0),
    StpYGrid     INTEGER NOT NULL CHECK (StpYGrid > 0),
    SizeXGrid    INTEGER NOT NULL CHECK (SizeXGrid > 0),
    SizeYGrid    INTEGER NOT NULL CHECK (SizeYGrid > 0),
    NbrStepXGrid INTEGER NOT NULL CHECK (NbrStepXGrid >= 0),
    NbrStepYGrid INTEGER NOT NULL CHECK (NbrStepYGrid >= 0),
    bEllipse     INTEGER NOT NULL DEFAULT 0,
    Pli          INTEGER NOT NULL DEFAULT 0
);

-- Makers and their references ------------------------------------------------

CREATE TABLE qvs_Fabricant (
    IdFabricant INTEGER PRIMARY KEY,
    Nom         TEXT NOT NULL UNIQUE
);

-- refnum is the reference as the user sees and types it: maker, "-",
-- part number ("Zweckform-3475"), so that a typed number that starts with
-- a digit is found by the pattern "*-" + number.

CREATE TABLE qvs_Ref (
    idRef       INTEGER PRIMARY KEY,
    refnum      TEXT NOT NULL UNIQUE COLLATE NOCASE,
    IdFabricant INTEGER NOT NULL REFERENCES qvs_Fabricant (IdFabricant),
    Numero      TEXT NOT NULL,                  -- the maker's part number
    UNIQUE (IdFabricant, Numero)
);

-- Products --------------------------------------------------------------------
-- NomProduit is language-neutral and unique: it is stored in documents as
-- the page's paper name and found again by qry_ClassTypePrintByNomProduit.

CREATE TABLE qvs_Produit (
    IdProduit    INTEGER PRIMARY KEY,
    NomProduit   TEXT NOT NULL UNIQUE,
    IdClasse     INTEGER NOT NULL REFERENCES qvs_Classe (IdClasse),
    IdGrid       INTEGER NOT NULL REFERENCES qvs_Grille (IdGrid),
    VersoPrint   INTEGER NOT NULL DEFAULT 0 CHECK (VersoPrint IN (0, 1)),
    Largeurprint INTEGER NOT NULL CHECK (Largeurprint > 0),   -- mm
    Hauteurprint INTEGER NOT NULL CHECK (Hauteurprint > 0),   -- mm
    bShowOneCard INTEGER NOT NULL DEFAULT 0 CHECK (bShowOneCard IN (0, 1))
);
CREATE INDEX qvs_Produit_IdGrid ON qvs_Produit (IdGrid);

CREATE TABLE qvs_ProduitTexte (
    IdProduit    INTEGER NOT NULL REFERENCES qvs_Produit (IdProduit),
    IdLng        INTEGER NOT NULL REFERENCES qvs_Langue (IdLng),
    NomMotif     TEXT NOT NULL,
    NomTypePrint TEXT NOT NULL,
    PRIMARY KEY (IdProduit, IdLng)
);
CREATE INDEX qvs_ProduitTexte_IdLng ON qvs_ProduitTexte (IdLng);

-- References of a product, in display order (Rang 0 is the product's own
-- part number, then its equivalents).  qterefproduit is the number of
-- sheets in the maker's pack; NULL when it is not known.

CREATE TABLE qvs_ProduitRef (
    IdProduit     INTEGER NOT NULL REFERENCES qvs_Produit (IdProduit),
    IdRef         INTEGER NOT NULL REFERENCES qvs_Ref (idRef),
    Rang          INTEGER NOT NULL DEFAULT 0,
    qterefproduit INTEGER,
    PRIMARY KEY (IdProduit, IdRef)
);
CREATE INDEX qvs_ProduitRef_IdRef ON qvs_ProduitRef (IdRef);

-- Uses (what a product is for); a product is found by its reference only
-- when it has at least one use (FindProductByUses).

CREATE TABLE qvs_Utilisation (
    IdUtilisation INTEGER PRIMARY KEY,
    Code          TEXT NOT NULL UNIQUE
);

CREATE TABLE qvs_UtilisationTexte (
    IdUtilisation INTEGER NOT NULL REFERENCES qvs_Utilisation (IdUtilisation),
    IdLng         INTEGER NOT NULL REFERENCES qvs_Langue (IdLng),
    Label         TEXT NOT NULL,
    PRIMARY KEY (IdUtilisation, IdLng)
);

CREATE TABLE qvs_ProduitUtilisation (
    produitid     INTEGER NOT NULL REFERENCES qvs_Produit (IdProduit),
    IdUtilisation INTEGER NOT NULL REFERENCES qvs_Utilisation (IdUtilisation),
    PRIMARY KEY (produitid, IdUtilisation)
);

-- Paper pictures: RectoPicture 0 front, 1 back (a back row exists only for
-- products with VersoPrint 1).  A name that starts with "_" is plain white
-- paper: no picture file is looked for.  LandscapePicture 1: the product's
-- width and height are exchanged when a page is made from it.

CREATE TABLE qvs_Picture (
    IdPicture        INTEGER PRIMARY KEY,
    IdProduit        INTEGER NOT NULL REFERENCES qvs_Produit (IdProduit),
    RectoPicture     INTEGER NOT NULL CHECK (RectoPicture IN (0, 1)),
    NomPicture       TEXT NOT NULL,
    DirectoryPicture TEXT NOT NULL,
    LandscapePicture INTEGER NOT NULL DEFAULT 0 CHECK (LandscapePicture IN (0, 1)),
    UNIQUE (IdProduit, RectoPicture)
);

-- Guide lines of a picture (Horizontal 1 = horizontal line; PosGuideline up
-- to 1000 in mm, above in tenths of a mm).  Empty in this data.

CREATE TABLE qvs_GuideLine (
    IdGuideLine  INTEGER PRIMARY KEY,
    IdPicture    INTEGER NOT NULL REFERENCES qvs_Picture (IdPicture),
    Rang         INTEGER NOT NULL DEFAULT 0,
    Horizontal   INTEGER NOT NULL CHECK (Horizontal IN (0, 1)),
    PosGuideline INTEGER NOT NULL
);
CREATE INDEX qvs_GuideLine_IdPicture ON qvs_GuideLine (IdPicture, Rang);

-- Templates (template file relative to the TEMPLATES folder -> grid id),
-- read by the template browser.  Empty in this data.

CREATE TABLE qvs5_Templates (
    Fichier TEXT PRIMARY KEY,
    GridId  INTEGER NOT NULL
);

-- Views of the stored queries -----------------------------------
-- Result columns first, in the binding order the program reads; then the parameter
-- columns: [Prompt IdProduit] -> IdProduit, [Promtp IdProduit] -> IdProduit,
-- [Prompt IdLng] -> IdLng, [Prompt RectoPicture] -> RectoPicture,
-- [Prompt IdPicture] -> IdPicture, [Prompt NomProduit] -> NomProduit.

CREATE VIEW qry_GetInfoProduit_Choose AS
SELECT p.Largeurprint, p.Hauteurprint,
       g.OrXGrid, g.OrYGrid, g.StpXGrid, g.StpYGrid, g.SizeXGrid, g.SizeYGrid,
       t.NomMotif, t.NomTypePrint, pic.NomPicture, pic.DirectoryPicture,
       pic.LandscapePicture, p.bShowOneCard, g.bEllipse, p.NomProduit,
       p.IdProduit, t.IdLng
FROM qvs_Produit p
JOIN qvs_Grille g ON g.IdGrid = p.IdGrid
JOIN qvs_ProduitTexte t ON t.IdProduit = p.IdProduit
LEFT JOIN qvs_Picture pic ON pic.IdProduit = p.IdProduit AND pic.RectoPicture = 0;

CREATE VIEW qry_GetInfoProduit AS
SELECT p.NomProduit, p.VersoPrint, p.Largeurprint, p.Hauteurprint,
       p.IdProduit
FROM qvs_Produit p;

CREATE VIEW qry_GetInfoPicture AS
SELECT pic.NomPicture, pic.DirectoryPicture, pic.IdPicture, pic.LandscapePicture,
       pic.IdProduit, pic.RectoPicture
FROM qvs_Picture pic;

CREATE VIEW qry_GetIdGridQVS AS
SELECT g.IdGridQVS, g.IdGrid,
       p.IdProduit
FROM qvs_Produit p
JOIN qvs_Grille g ON g.IdGrid = p.IdGrid;

CREATE VIEW qry_GetGL AS
SELECT gl.Horizontal, gl.PosGuideline,
       gl.IdPicture, gl.Rang
FROM qvs_GuideLine gl
ORDER BY gl.IdPicture, gl.Rang, gl.IdGuideLine;

CREATE VIEW qry_GetInfoSizeByProduit AS
SELECT g.OrXGrid, g.OrYGrid, g.StpXGrid, g.StpYGrid, g.SizeXGrid, g.SizeYGrid,
       g.PageSizeX, g.PageSizeY, g.bEllipse, g.Pli, g.NbrStepXGrid, g.NbrStepYGrid,
       p.IdProduit
FROM qvs_Produit p
JOIN qvs_Grille g ON g.IdGrid = p.IdGrid;

CREATE VIEW qry_NomRefByProduit AS
SELECT r.refnum AS Expr1, pr.qterefproduit,
       pr.IdProduit, pr.Rang
FROM qvs_ProduitRef pr
JOIN qvs_Ref r ON r.idRef = pr.IdRef
ORDER BY pr.IdProduit, pr.Rang, r.refnum;

CREATE VIEW qry_ClassTypePrintByNomProduit AS
SELECT ct.Description AS classtypeprintdesc, t.NomMotif, p.IdProduit,
       p.NomProduit, t.IdLng
FROM qvs_Produit p
JOIN qvs_ProduitTexte t ON t.IdProduit = p.IdProduit
JOIN qvs_ClasseTexte ct ON ct.IdClasse = p.IdClasse AND ct.IdLng = t.IdLng;

-- Product list of the new-document dialog: one row per product, reference
-- and language.  The columns after IdLng are there for the conditions of
-- qvs4_Conditions (lengths in document units).

CREATE VIEW qry5_ProduitByClassTypePrint AS
SELECT p.IdProduit, t.NomMotif, r.refnum, t.NomTypePrint,
       pic.NomPicture, pic.DirectoryPicture, pic.LandscapePicture, t.IdLng,
       c.IdType, p.IdClasse, r.IdFabricant, f.Nom AS Fabricant,
       g.NbrStepXGrid * g.NbrStepYGrid AS NbrParFeuille,
       g.NbrStepXGrid, g.NbrStepYGrid, g.SizeXGrid, g.SizeYGrid,
       g.PageSizeX, g.PageSizeY, g.bEllipse, g.Pli, p.VersoPrint
FROM qvs_Produit p
JOIN qvs_Classe c ON c.IdClasse = p.IdClasse
JOIN qvs_Grille g ON g.IdGrid = p.IdGrid
JOIN qvs_ProduitTexte t ON t.IdProduit = p.IdProduit
JOIN qvs_ProduitRef pr ON pr.IdProduit = p.IdProduit
JOIN qvs_Ref r ON r.idRef = pr.IdRef
JOIN qvs_Fabricant f ON f.IdFabricant = r.IdFabricant
LEFT JOIN qvs_Picture pic ON pic.IdProduit = p.IdProduit AND pic.RectoPicture = 0
ORDER BY t.IdLng, r.refnum;

-- References dialog: every reference of every product, with
-- the product's sheet size.

CREATE VIEW qry5_AllRefs AS
SELECT p.IdProduit, r.refnum, t.NomTypePrint, g.PageSizeX, g.PageSizeY, t.IdLng
FROM qvs_Produit p
JOIN qvs_Grille g ON g.IdGrid = p.IdGrid
JOIN qvs_ProduitTexte t ON t.IdProduit = p.IdProduit
JOIN qvs_ProduitRef pr ON pr.IdProduit = p.IdProduit
JOIN qvs_Ref r ON r.idRef = pr.IdRef
ORDER BY t.IdLng, r.refnum;
