#pragma once
// The string table: French texts by numeric id, compiled in with Qt's
// resource system. Every file under the resource folder :/pavonel/strings/
// is read at the first look-up: the framework's table (platform.txt) first,
// then the others by name, a later line replacing an earlier one of the same
// id. Texts are UTF-8 in the files and handed out in code page 1252.
//
// File format, one text a line: a decimal id, blanks, then the text to the
// end of the line, used exactly as it stands (trailing blanks included).
// Escapes: \n new line, \t tab, \\ backslash. Empty lines and lines starting
// with '#' are skipped. A line without a valid id is ignored with a warning.
// A target adds its table with pavo_add_string_table (cmake/Pavonel.cmake).
#include "platform/afx/AfxTypes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Framework messages of the platform's table.
constexpr UINT AFX_IDS_PREVIEWPAGEDESC = 61508;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61699;
constexpr UINT AFX_IDP_FAILED_TO_START_PRINT = 61702;
constexpr UINT AFX_IDP_FAILED_TO_LAUNCH_HELP = 61703;
constexpr UINT AFX_IDP_ASK_TO_REPLACE = 61704; // a save dialog's chosen file exists
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 61728;
constexpr UINT AFX_IDP_FILE_NONE = 61824;    // + CFileException cause
constexpr UINT AFX_IDP_ARCH_NONE = 61856;    // + CArchiveException cause
constexpr UINT AFX_IDS_MEMORY_EXCEPTION = 61888;
constexpr UINT AFX_IDS_NOT_SUPPORTED_EXCEPTION = 61889;
constexpr UINT AFX_IDS_INVALID_ARG_EXCEPTION = 61890;
constexpr UINT AFX_IDS_UNEXPECTED_EXCEPTION = 61891; // an error with no message of its own
// The scanner source chooser.
constexpr UINT AFX_IDS_SCAN_SOURCE_TITLE = 61950; // "Sélectionner la source"
constexpr UINT AFX_IDS_SCAN_SOURCE_LABEL = 61951; // "Sources :"
constexpr UINT AFX_IDS_SCAN_SOURCE_NONE = 61952;  // "Aucune source"
// The scan dialog and its progress.
constexpr UINT AFX_IDS_SCAN_TITLE = 61953;       // "Numériser"
constexpr UINT AFX_IDS_SCAN_DEVICE = 61954;      // "Source :"
constexpr UINT AFX_IDS_SCAN_MODE = 61955;        // "Mode :"
constexpr UINT AFX_IDS_SCAN_COLOUR = 61956;      // "Couleur"
constexpr UINT AFX_IDS_SCAN_GREY = 61957;        // "Niveaux de gris"
constexpr UINT AFX_IDS_SCAN_LINEART = 61958;     // "Noir et blanc"
constexpr UINT AFX_IDS_SCAN_RESOLUTION = 61959;  // "Résolution (ppp) :"
constexpr UINT AFX_IDS_SCAN_PROGRESS = 62455;    // "Numérisation en cours..."
constexpr UINT AFX_IDS_SCAN_CANCEL = 62456;      // "Annuler"

namespace StringTable {

// The text of an id in code page 1252, or null.
const std::string* Find(UINT id);

// The lines of one table file, escapes resolved, still UTF-8.
std::vector<std::pair<UINT, std::string>> Parse(std::string_view utf8FileText);

} // namespace StringTable
