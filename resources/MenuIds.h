#pragma once
// Menu resources (resources/menus.txt) and the frame's own resources.
#include "platform/afx/AfxTypes.h"

// The main frame (its title string, menus and main bar) and the document
// template.
constexpr UINT IDR_MAINFRAME = 100, IDR_DOCUMENT = 101;

// Context menus of the page objects: the first pop-up of each is shown.
constexpr UINT IDR_MENU_DRAW = 312;
constexpr UINT IDR_MENU_CLONE = 314;
constexpr UINT IDR_MENU_TEXT_FRAME = 322;
constexpr UINT IDR_MENU_COMPLEX = 316;
constexpr UINT IDR_MENU_METAFILE = 329;
constexpr UINT IDR_MENU_SELECTION = 318;
constexpr UINT IDR_MENU_OLE_ITEM = 330;
constexpr UINT IDR_MENU_CELLS = 677;
constexpr UINT IDR_MENU_CELL = 676; // "Menu Tableaux" of one cell
constexpr UINT IDR_MENU_TABLE = 592; // "Tableaux": a table as a whole
constexpr UINT IDR_MENU_DATABASE_TABLE = 752; // a vodevise table: 592 without its structure, with its source
constexpr UINT IDR_MENU_CALENDAR = 753; // "Menu Calendrier"
constexpr UINT IDR_MENU_ETOILE = 679;
constexpr UINT IDR_MENU_MASK = 696;
constexpr UINT IDR_MENU_PICTURE = 320;
constexpr UINT IDR_MENU_BARCODE = 726;
constexpr UINT IDR_MENU_BUBBLE = 678;
// The text modes' menus: a text frame's, graphic text's.
constexpr UINT IDR_MENU_TEXT = 311, IDR_MENU_GRAPHIC_TEXT = 724;
// A graphic-text block.
constexpr UINT IDR_MENU_TTBLOCK = 587;
// Word art.
constexpr UINT IDR_MENU_TAG = 692;
// Picture-filled graphic text; a graphic-text cell of a tree diagram.
constexpr UINT IDR_MENU_TTBMP = 591, IDR_MENU_TTCELL = 629;
// A tree diagram.
constexpr UINT IDR_MENU_TREE = 688;
// Reshape mode's menu, reduced by the figure's reshape state.
constexpr UINT IDR_MENU_RESHAPE = 689;
// The page's menu (a right click on empty paper).
constexpr UINT IDR_MENU_PAGE = 313;
// Drawing mode's menu and crop mode's.
constexpr UINT IDR_MENU_DRAWING = 607, IDR_MENU_CROP = 687;
// Free deformation's menu: keep or cancel.
constexpr UINT IDR_MENU_DEFORMATION = 588;

// Context menus of the page tabs and of the rulers.
constexpr UINT IDR_MENU_PAGES = 287, IDR_MENU_RULER = 601;

// The e-mail items of the File menu, without and with the desktop's mail
// program.
constexpr UINT IDR_MENU_MAIL = 762, IDR_MENU_MAIL_DESKTOP = 767;
