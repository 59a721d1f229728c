#pragma once
// Dialog template ids: each dialog registers its template under its id
// (CDialogTemplate::Register) and opens with it. The ids of a dialog's
// controls stay in that dialog's class.
#include "platform/afx/AfxTypes.h"

// Application.
constexpr UINT IDD_ABOUT = 163;
constexpr UINT IDD_ASK_NAME = 289, IDD_ASK_NAME_VALUE = 2080;
constexpr UINT IDD_WIZARD = 753;
constexpr UINT IDD_OPEN_PAVONEL = 763, IDD_TEMPLATES = 748, IDD_DEFAULT_FOLDER = 2102;
constexpr UINT IDD_ASK_PICTURE_SIZE = 754, IDD_ASK_BLOCK = 760;
constexpr UINT IDD_MESSAGE_DONT_SEE = 307, IDD_MESSAGE_DONT_SEE_2 = 304;
// The preferences sheet's pages.
constexpr UINT IDD_PREF_GENERAL = 282, IDD_PREF_PAGE = 271, IDD_PREF_TEXT = 269, IDD_PREF_ALIGNMENT = 293,
               IDD_PREF_UNITS = 267, IDD_PREF_COLORS = 268, IDD_PREF_FOLDERS = 1563;

// Pages, paper and guides.
constexpr UINT IDD_PAGE_SETUP = 273, IDD_GRID = 296, IDD_BACKGROUND_ROTATION = 324;
constexpr UINT IDD_SHARE_PAGE = 579, IDD_GRID_PAGE = 1565, IDD_LINE_GUIDES = 1558;
constexpr UINT IDD_PAPER_INFO = 2097;
// Printing.
constexpr UINT IDD_PRINT_REPEAT = 2043, IDD_PRINTER_CALIBRATION = 1549, IDD_PRINT_POSTER = 640;
// The print dialog's own choices: the background picture, mirrored or head to tail, a booklet.
constexpr UINT IDD_PRINT_BACKGROUND = 668, IDD_PRINT_REVERSE = 2137, IDD_PRINT_BOOKLET = 625;
// The new-document dialog and its pages.
constexpr UINT IDD_NEW_DOCUMENT = 657, IDD_NEW_GENERAL = 2135, IDD_NEW_PRODUCTS = 658, IDD_NEW_CUSTOM = 2136;
constexpr UINT IDD_REFERENCES = 745;

// Page objects.
constexpr UINT IDD_PASTE_SPECIAL = 280, IDD_INTERNAL_NAME = 319, IDD_TEXT_WRAP = 578;
// Spelling: the check, its options and the user lexicons.
constexpr UINT IDD_SPELL_CHECKING = 606, IDD_SPELL_OPTIONS = 609, IDD_LEXICONS = 610;
// The choice of one item of a list (a data file's tables).
constexpr UINT IDD_SELECT_ITEM = 575;
// Merge records: filter, choice, sort and search; table and field choices; the address book's filter.
constexpr UINT IDD_FILTER_RECORDS_PAGE = 581, IDD_SORT_RECORDS_PAGE = 582, IDD_SEARCH_RECORD = 583;
constexpr UINT IDD_MERGE_OPTIONS = 1596;
constexpr UINT IDD_CHOOSE_RECORDS = 618, IDD_SELECT_TABLE = 750, IDD_SELECT_FIELDS = 447;
constexpr UINT IDD_ADDRESS_FILTER = 2157;
constexpr UINT IDD_ADDRESS_BOOK = 770, IDD_ADDRESS_BOOK_MANAGER = 774, IDD_CONTACT = 775, IDD_FIELD_MAPPING = 776;
constexpr UINT IDD_LOCKED_OBJECTS = 670, IDD_ZORDER = 680, IDD_OBJECT_PROPERTIES = 766;
constexpr UINT IDD_POSITION_PAGE = 672, IDD_SIZE_PAGE = 671, IDD_REPLICATION = 299, IDD_SHAPE_OPERATIONS = 757;
constexpr UINT IDD_STARS = 653;
// The pages of the styling dialogs: fill (usual, hatches, gradients, textures), shadow and extrusion
// (oblique, cast, extrusion, text, picture), border and fill of frames.
constexpr UINT IDD_FILL_USUAL = 632, IDD_FILL_PATTERN = 2105, IDD_FILL_GRADIENT = 2103, IDD_FILL_TEXTURE = 2104;
constexpr UINT IDD_SHADOW_OBLIQUE = 2106, IDD_SHADOW_CAST = 2107, IDD_SHADOW_EXTRUSION = 2108, IDD_SHADOW_TEXT = 2110,
               IDD_SHADOW_PICTURE = 2152;
constexpr UINT IDD_FRAME_BORDER = 2111, IDD_FRAME_FILL = 2112;
constexpr UINT IDD_STYLE_BORDER = 630, IDD_STYLE_FILLING = 631, IDD_SHADOW = 634, IDD_BORDER_AND_FILL = 693,
               IDD_LIGHTEN_FILL = 685;
// The style dialogs: saving a style of each library, and applying one.
constexpr UINT IDD_TT_TEXT_STYLE = 743, IDD_TEXT_RECT_STYLE = 2149, IDD_PARA_STYLE = 2150, IDD_TABLEAU_STYLE = 2151,
               IDD_TEXT_STYLES_APPLY = 744;
constexpr UINT IDD_DIB_SHEET = 759, IDD_REMOVE_EFFECTS = 617;
// The picture dialogs: transparency, colour adjustment, colourise and frame.
constexpr UINT IDD_TRANSPARENCY = 2081, IDD_ADJUST_COLORS = 1555, IDD_COLORIZE = 2096, IDD_PICTURE_FRAME = 656;
// The questions of the picture commands, the cut over the grid and the
// document's linked pictures.
constexpr UINT IDD_ASK_RESIZE_PICTURE = 2153, IDD_MIX_PICTURES = 595, IDD_METAFILE_IMPORT = 1602,
               IDD_PICTURE_DPI = 1567, IDD_MASK = 584, IDD_CUT_PICTURE = 665, IDD_LINKED_PICTURES = 662;

// Transformations.
constexpr UINT IDD_ROTATION = 215, IDD_SLANTING = 217, IDD_REFLECTION = 220, IDD_SCALING = 225;
constexpr UINT IDD_REMOVE_TRANSFORMS = 263, IDD_TRANSFORM_COPIES = 686;

// Colour dialog, its two pages and the embedded colour editor.
constexpr UINT IDD_COLOR = 302, IDD_USUAL_COLORS = 627, IDD_OTHER_COLORS = 628, IDD_COLOR_EDITOR = 749;

// Fonts and symbols.
constexpr UINT IDD_FONT_SUBSTITUTION = 1598, IDD_FONTS_USED = 1548;
constexpr UINT IDD_SYMBOLS = 275, IDD_TEXT_SYMBOLS = 285;
constexpr UINT IDD_SCHEMA_SEPARATOR = 616;
constexpr UINT IDD_FILE_EXPORT = 327;

// Text: the character dialog, graphic text's properties, the counter, the sum of table cells, find and replace.
constexpr UINT IDD_CHAR_SETTINGS = 321, IDD_TEXT_PROPERTIES = 291, IDD_PAR_ATTR = 308, IDD_COUNTER = 664, IDD_SUM = 755,
               IDD_FIND_REPLACE = 624;
constexpr UINT IDD_TABLE = 623;
// The month calendar: date and header rows.
constexpr UINT IDD_CALENDAR = 751;
// Tables: rows and columns to add, cell spacing, inner margin, a row height or column width, the direction and the
// operands of a computed cell.
constexpr UINT IDD_ADD_ROWS_COLS = 638, IDD_CELL_SPACING = 636, IDD_CELL_PADDING = 2113, IDD_WIDTH_ROWS_COLS = 661,
               IDD_ASK_OPERATION = 765, IDD_CALCUL = 756;
// Barcodes: the type of a merge barcode, a barcode's properties.
constexpr UINT IDD_BARCODE_TYPE = 622, IDD_BARCODE_PROPERTIES = 594; // the new table's rows, columns and cell spacing
// The parts of an audio CD's description a track list shows.
constexpr UINT IDD_FREEDB = 666;
constexpr UINT IDD_EDIT_TAG = 722, IDD_TAG = 694, IDD_MODIFY_TAG = 695;
constexpr UINT IDD_TEXT_ON_CIRCLE = 586, IDD_TEXT_ON_CURVE = 589;
constexpr UINT IDD_SCREEN_WIDTH = 2158, IDD_SMTP = 761;
