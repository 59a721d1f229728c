#pragma once
// The program's command ids: menus, accelerators, tool bars and the message
// maps that handle them share these names. The framework's own ids are in
// platform/win/AfxCommandIds.h. Ranges handled by one handler keep their
// members consecutive; the first and last names bound the range.
#include "platform/afx/AfxTypes.h"

// File and application.
constexpr UINT ID_FILE_NEW_ON_PAPER = 33285, ID_FILE_NEW_FROM_TEMPLATE = 33334, ID_FILE_OPEN_COMPATIBLE = 33300;
constexpr UINT ID_CLOSE_ALL = 33002, ID_PREFERENCES = 32773, ID_PRINTER_CALIBRATION = 32800;
constexpr UINT ID_WEB_UPDATE = 746, ID_WEB_SUPPORT = 747;
constexpr UINT ID_FULL_SCREEN = 33249;
constexpr UINT ID_SAVE_OBJECT = 33264;          // "&Sauver l'objet Pavonel..."
constexpr UINT ID_INSERT_OBJECT_FILE = 33265;   // a saved object (.qvx)
constexpr UINT ID_INSERT_DOCUMENT_FILE = 32804; // "Insère un fichier QVS"
constexpr UINT ID_INSERT_SYMBOL = 51193;        // "Insère un symbole": the symbols dialog
constexpr UINT ID_TEXT_INSERT_SYMBOL = 121;     // "Insérer un symbole": the text-symbols dialog

// Editing modes and drawing tools.
constexpr UINT ID_MODE_SELECTION = 51191, ID_MODE_GRAPHIC_TEXT = 51192, ID_MODE_TEXT_BLOCK = 32828;
constexpr UINT ID_MODE_DRAWING = 51194;
constexpr UINT ID_TOOL_FREEHAND = 51197, ID_TOOL_LINE = 51198, ID_TOOL_SPLINE = 51199, ID_TOOL_POLYLINE = 51200,
               ID_TOOL_BEZIER = 51201;
constexpr UINT ID_TOOL_RECTANGLE = 51207, ID_TOOL_ROUND_RECT = 51208, ID_TOOL_CIRCLE = 51209, ID_TOOL_ELLIPSE = 51210;
constexpr UINT ID_TOOL_SQUARE = 51277, ID_TOOL_POLYGON = 51278, ID_TOOL_STAR = 51279;
// The drawing bar's boxes and their labels: sides, star ratio, corner.
constexpr UINT ID_TOOL_SIDES = 51342, ID_TOOL_SIDES_LABEL = 51343, ID_TOOL_RATIO_LABEL = 51344,
               ID_TOOL_RATIO = 51345, ID_TOOL_CORNER_LABEL = 51346, ID_TOOL_CORNER = 51347;

// Edition.
constexpr UINT ID_EDIT_SELECT_ALL = 51297, ID_EDIT_PASTE_SPECIAL = 32776, ID_EDIT_DELETE = 32775;

// Zoom and display.
constexpr UINT ID_ZOOM_FULL_PAGE = 51211, ID_ZOOM_IN = 51212, ID_ZOOM_OUT = 51213, ID_ZOOM_ACTUAL = 51214;
constexpr UINT ID_ZOOM_TO_SELECTION = 106, ID_ZOOM_TO_ALL_OBJECTS = 109;
constexpr UINT ID_VIEW_REFRESH = 32786;

// Page objects: context menus and object items.
constexpr UINT ID_COPY_FORMAT = 32913;
constexpr UINT ID_TEXT_WRAP = 32829;
// Text frames: their outlines shown, the paper's dressing of the page
// background (on, or to put on).
constexpr UINT ID_DISPLAY_BB = 32831;
constexpr UINT ID_PAGE_DRESSED = 32979, ID_DRESS_PAGE = 310;
constexpr UINT ID_RESHAPE = 51319;
constexpr UINT ID_SHADOW_EXTRUSION = 160;
// The style bar's outline and fill styles and second colour; a frame's or table's border and fill.
constexpr UINT ID_FILL_STYLE = 157, ID_OUTLINE_STYLE = 158, ID_SECOND_COLOR_STYLE = 159;
constexpr UINT ID_BORDER_AND_FILL = 33113;
constexpr UINT ID_GROUP = 51301, ID_UNGROUP = 51302;
constexpr UINT ID_STAR_PROPERTIES = 33266;
constexpr UINT ID_CHANGE_PICTURE = 32793;
constexpr UINT ID_CONVERT_TO_ORIGINAL = 139;
constexpr UINT ID_OLE_EDIT = 32882, ID_OLE_OPEN = 32883, ID_OLE_AS_ICON = 32946;
constexpr UINT ID_INVERT_MASK = 568, ID_MOVE_MASK = 569, ID_FIT_TO_MASK = 164;
constexpr UINT ID_CHANGE_DATE = 32811;
constexpr UINT ID_TABLE_STYLE = 33329;
constexpr UINT ID_LIGHTEN_FILL = 33080;
// "Exporter en PDF": the current page, several pages.
constexpr UINT ID_EXPORT_PDF_CURRENT = 33211, ID_EXPORT_PDF_PAGES = 33212;
// "E&xporter image..." of the File menu; "E&xporter l'image..." of the object menus.
constexpr UINT ID_FILE_EXPORT_IMAGE = 32769, ID_EXPORT_OBJECT_IMAGE = 32805;
// The view's print command in merge mode, sent by the document's merge to
// the printer; no menu carries it.
constexpr UINT ID_FILE_PRINT_MERGED = 33362;
constexpr UINT ID_BISECTORS = 2073, ID_CUT_OVERLAPPING = 2074, ID_ASSOCIATED_CIRCLE = 2075,
               ID_TRIANGLE_ELEMENTS = 2076, ID_PERPENDICULAR_BISECTOR = 2077, ID_COMMON_TANGENTS = 2078,
               ID_SHAPE_OPERATIONS = 2079;
constexpr UINT ID_HYPERLINK = 33395;
constexpr UINT ID_TEXT_INSIDE = 51300, ID_TEXT_ON_CURVE = 32833, ID_TEXT_ON_CIRCLE = 32834;
constexpr UINT ID_MASK_WITH_SHAPE = 565, ID_MIX_PICTURES = 567;
constexpr UINT ID_CUT_INSIDE = 33290;
// Speech-bubble styles, first to last.
constexpr UINT ID_BUBBLE_STYLE_FIRST = 33260, ID_BUBBLE_STYLE_LAST = 33263;

// Transformations.
constexpr UINT ID_ROTATE = 51222, ID_SLANT = 51223, ID_SCALE = 51224, ID_MIRROR = 51228;
constexpr UINT ID_REMOVE_TRANSFORMS = 113;

// Stacking order.
constexpr UINT ID_TO_FRONT = 51284, ID_TO_BACK = 51299, ID_FORWARD_ONE = 32802, ID_BACKWARD_ONE = 32803;

// Alignment on the first selected object, in bar order of their kinds.
constexpr UINT ID_ALIGN_LEFT = 51286, ID_CENTRE_HORZ = 51287, ID_ALIGN_RIGHT = 51288, ID_ALIGN_TOP = 51289,
               ID_ALIGN_BOTTOM = 51290, ID_CENTRE_VERT = 51291;
constexpr UINT ID_SAME_WIDTH = 51292, ID_SAME_HEIGHT = 51293, ID_SAME_SIZE = 51294;
constexpr UINT ID_JUXTAPOSE_HORZ = 32925, ID_JUXTAPOSE_VERT = 32926;
// Alignment in a zone.
constexpr UINT ID_ZONE_ALIGN_TOP = 51421, ID_ZONE_ALIGN_BOTTOM = 51422, ID_ZONE_ALIGN_LEFT = 51423,
               ID_ZONE_ALIGN_RIGHT = 51424, ID_ZONE_CENTRE_HORZ = 51425, ID_ZONE_CENTRE_VERT = 51426;
constexpr UINT ID_SPACE_EVENLY_VERT = 51419, ID_SPACE_EVENLY_HORZ = 51420;
// What the alignment refers to.
constexpr UINT ID_TARGET_MARGINS = 124, ID_TARGET_GUIDES = 125, ID_TARGET_ZONES = 126, ID_TARGET_GRID = 132;
constexpr UINT ID_TARGET_FOLD = 33003;

// Preferred alignment zones.
constexpr UINT ID_INSERT_ZONE = 33354, ID_DELETE_CURRENT_ZONE = 32784, ID_DELETE_ALL_ZONES = 33352;

// Locking.
constexpr UINT ID_LOCK_SELECTION = 32916;
constexpr UINT ID_LOCK_PAGE = 32996, ID_UNLOCK_PAGE = 32997, ID_LOCK_BUTTON = 32998, ID_UNLOCK_OBJECT_AT = 33011;

// Pages and their paper.
constexpr UINT ID_PAGE_ADD = 32777, ID_PAGE_DELETE = 32778, ID_PAGE_RENAME = 32779, ID_PAGE_DUPLICATE = 32780;
constexpr UINT ID_PAGE_FORMAT = 51196, ID_PAGE_ROTATION = 32790, ID_GRID_SETTINGS = 108, ID_SHOW_ONE_CARD = 32789;
constexpr UINT ID_DELETE_FOLLOWING_PAGES = 33359, ID_MASTER_PAGE = 33392;
constexpr UINT ID_VIEW_PICTURES = 32914, ID_VIEW_SKELETON = 32947;
// Scanning a picture: the source chooser, and a scan placed on the page.
constexpr UINT ID_TWAIN_SELECT_SOURCE = 32942, ID_TWAIN_ACQUIRE = 32943;
constexpr UINT ID_FONTS_USED = 32799;
// The bars' combo boxes whose drop-down shows a prompt.
constexpr UINT ID_FONT_COMBO = 112, ID_SIZE_COMBO = 114, ID_LINE_WIDTH_COMBO = 117, ID_ZOOM_COMBO = 123,
               ID_FILL_MODE_COMBO = 32830;
constexpr UINT ID_PAPER_INFO = 183, ID_DOWNLOAD_PAPER_PICTURE = 32788;
constexpr UINT ID_CHANGE_PAPER = 33358;
constexpr UINT ID_TOGGLE_BACKGROUND = 32781, ID_REMOVE_BACKGROUND = 32782, ID_OPEN_BACKGROUND = 32794;
// Guides (the rulers' menu).
constexpr UINT ID_SHARE_PAGE = 32906, ID_GRID_PAGE = 32907, ID_EDIT_GUIDES = 32908, ID_DELETE_GUIDES = 32909,
               ID_LOCK_GUIDES = 32910;

// Curves and reshaping.
constexpr UINT ID_CLOSE_CURVE = 32924;
constexpr UINT ID_RESHAPE_VALIDATE = 33007, ID_RESHAPE_CANCEL = 33008;
constexpr UINT ID_RESHAPE_ADD_NODE = 51411, ID_RESHAPE_DELETE_NODES = 51412, ID_RESHAPE_JOIN = 51413,
               ID_RESHAPE_CUT = 51414, ID_RESHAPE_TO_LINE = 51415, ID_RESHAPE_TO_CURVE = 51416,
               ID_RESHAPE_FREE_TANGENTS = 51417, ID_RESHAPE_SYMMETRIC_TANGENTS = 51418;
constexpr UINT ID_RESHAPE_ALIGN_HORZ = 33355, ID_RESHAPE_ALIGN_VERT = 33356;
constexpr UINT ID_RESHAPE_MIRROR_HORZ = 33364, ID_RESHAPE_MIRROR_VERT = 33365;

// Deformation of graphic text.
constexpr UINT ID_END_DEFORMATION_CANCEL = 32845, ID_END_DEFORMATION_KEEP = 32846;

// Object properties and the object manager.
constexpr UINT ID_OBJECT_PROPERTIES = 32791, ID_OBJECT_PROPERTIES_ALT = 32810;
constexpr UINT ID_OBJECT_POSITION = 33313, ID_OBJECT_SIZE = 33314, ID_RESET_VALUES = 33315;
constexpr UINT ID_OBJECT_MANAGER = 33012, ID_HYPERLINK_KEY = 33015;
constexpr UINT ID_MANAGER_DUPLICATE = 33327, ID_MANAGER_DELETE = 33378;

// Table cells.
constexpr UINT ID_INSERT_ROW_BEFORE = 33216, ID_INSERT_ROW_AFTER = 33389, ID_SPLIT_ROW = 33245;
constexpr UINT ID_INSERT_COLUMN_BEFORE = 33217, ID_INSERT_COLUMN_AFTER = 33390, ID_SPLIT_COLUMN = 33246;
constexpr UINT ID_DELETE_ROW = 33237, ID_DELETE_COLUMN = 33238;
constexpr UINT ID_MERGE_CELLS = 33232, ID_CELL_OPERATIONS = 33369, ID_SORT_AZ = 33376;

// Commands that show bars or open palettes.
constexpr UINT ID_VIEW_MODE_BAR = 32812, ID_VIEW_MERGE_BAR = 32783, ID_VIEW_SELECTION_BAR = 33296;
constexpr UINT ID_REPOSITION_BARS = 32787, ID_ZOOM_PALETTE = 32806;
constexpr UINT ID_TRANSFORM_PALETTE = 33324, ID_ALIGN_ZONE_PALETTE = 33325, ID_ALIGN_FIRST_PALETTE = 33326;
constexpr UINT ID_LINE_END_PALETTE = 51320, ID_LINE_JOIN_PALETTE = 51324;
constexpr UINT ID_START_LINE_PALETTE = 51242, ID_END_LINE_PALETTE = 51243;
constexpr UINT ID_DEFORMATION_PALETTE = 32842;

// Line style: caps, joins and the arrow heads of both ends (ranges, first to last).
constexpr UINT ID_CAP_FLAT = 51321, ID_CAP_SQUARE = 51322, ID_CAP_ROUND = 51323;
constexpr UINT ID_JOIN_MITRE = 51325, ID_JOIN_ROUND = 51326, ID_JOIN_BEVEL = 51327;
constexpr UINT ID_START_ARROW_NONE = 51244, ID_START_ARROW_2 = 51246, ID_START_ARROW_LAST = 51249;
constexpr UINT ID_END_ARROW_NONE = 51251, ID_END_ARROW_FIRST = 51252, ID_END_ARROW_LAST = 51256;

// Colour dialog: the pipette, and the fill commands it sends the view (1283).
constexpr UINT ID_PIPETTE = 32814;
constexpr UINT ID_FILL_UNIFORM = 32848, ID_FILL_NONE = 32849;
// The selection bar's colour swatches: line, fill, second, shadow, characters, highlight.
constexpr UINT ID_COLOR_LINE = 33220, ID_COLOR_FILL = 33221, ID_COLOR_SECOND = 33222, ID_COLOR_SHADOW = 33223,
               ID_COLOR_CHARS = 33224, ID_COLOR_HIGHLIGHT = 33225;

// Text: character attributes, paragraphs and lists.
constexpr UINT ID_TEXT_BOLD = 51231, ID_TEXT_ITALIC = 51232, ID_TEXT_UNDERLINE = 51233;
constexpr UINT ID_TEXT_CHARACTERS = 315, ID_TEXT_HIGHLIGHT = 33210, ID_TEXT_CHARACTERISTICS = 122;
constexpr UINT ID_TEXT_PARAGRAPHS = 317, ID_TEXT_TABS = 32813;
constexpr UINT ID_TEXT_BULLETS = 51440, ID_TEXT_NUMBERING = 51441, ID_TEXT_BULLETS_DIALOG = 33019;
constexpr UINT ID_INDENT_DECREASE = 33331, ID_INDENT_INCREASE = 33332;
constexpr UINT ID_FIND_REPLACE = 33020;
constexpr UINT ID_FIT_TEXT_TO_FRAME = 32795, ID_FIT_FRAME_TO_TEXT = 32796, ID_TYPE_TEXT_HERE = 32797;
constexpr UINT ID_SHOW_SPECIAL_CHARS = 32798;
// Insertions into a text frame: breaks and special characters, the page-number family (first to last), counter,
// sum.
constexpr UINT ID_INSERT_BLOCK_BREAK = 32921, ID_INSERT_LINE_BREAK = 32922, ID_INSERT_NBSP = 32923,
               ID_INSERT_OPTIONAL_HYPHEN = 32980;
constexpr UINT ID_INSERT_PAGE_NUMBER = 33379, ID_INSERT_PAGE_FIELD_LAST = 33385;
constexpr UINT ID_INSERT_COUNTER = 33299, ID_INSERT_SUM = 33367;
constexpr UINT ID_INSERT_MERGE_FIELD = 32877;
// The mail-merge menu and bar: source, values, navigation (32870 the record box), merges, search, filter and sort.
constexpr UINT ID_MERGE_SELECT_SOURCE = 32866, ID_MERGE_TOGGLE_VALUES = 32867, ID_MERGE_FIRST_RECORD = 32868,
               ID_MERGE_PREV_RECORD = 32869, ID_MERGE_RECORD_BOX = 32870, ID_MERGE_NEXT_RECORD = 32871,
               ID_MERGE_LAST_RECORD = 32872, ID_MERGE_TO_NEW_DOCUMENT = 32873, ID_MERGE_TO_PRINTER = 32874,
               ID_MERGE_SEARCH_RECORD = 32875, ID_MERGE_FILTER_SORT = 32876;
// The picture's commands (its context menu, the picture bar 142 and the object menu's picture items); the effect
// groups of the effects sheet run from first to last.
constexpr UINT ID_PICTURE_BLACK_WHITE = 2327, ID_PICTURE_COLORIZE = 33101, ID_PICTURE_RESTORE_COLORS = 33081;
constexpr UINT ID_PICTURE_REMOVE_EFFECTS = 33082, ID_PICTURE_ADJUST_COLORS = 32917, ID_PICTURE_EFFECTS = 32885;
constexpr UINT ID_PICTURE_TRANSPARENCY = 33010, ID_PICTURE_FRAME = 33284, ID_PICTURE_CROP = 33114;
constexpr UINT ID_PICTURE_INITIAL_PROPORTION = 32792, ID_PICTURE_RESOLUTION = 32911;
constexpr UINT ID_PICTURE_LINK = 33297, ID_PICTURE_CUT_TO_GRID = 33301;
