/*
 * Maps a help request to a page and section through one constant table. HelpPageFor searches the
 * table for the requested context and converts the row it finds into Qt strings; whatever it
 * cannot match falls back to the contents page, so the caller gets a page name in each case.
 * HelpTopics exposes the same rows read-only, so both functions work from a single list. Nothing
 * here checks that a page or section exists, so the strings in the table have to agree with the
 * help pages themselves.
 */
#include "app/HelpTopics.h"

#include "platform/win/AfxCommandIds.h"
#include "platform/win/WinTypes.h"
#include "resources/DialogIds.h"
#include "resources/MenuIds.h"

#include <algorithm>
#include <array>

namespace {

// A dialog's topic: the framework asks for its template id plus the base of
// window topics.
constexpr DWORD Window(UINT id) { return HID_BASE_RESOURCE + id; }

// The search runs from top to bottom and stops at the first match, so a second row with the same
// context would never be reached. Several contexts may share one section, as the three spelling
// dialogs do with "orthographe". A row built with Window matches the template id plus the base,
// whereas a bare number is compared as it stands. The array takes its element type and length from
// the rows, so each must be written as a HelpTopic and there is no count to update.
constexpr std::array kTopics = {
    // The main window, with or without a document.
    HelpTopic{Window(IDR_MAINFRAME), "index.html", "fenetre"},
    HelpTopic{Window(IDR_DOCUMENT), "index.html", "fenetre"},
    // Starting from a paper.
    HelpTopic{Window(IDD_WIZARD), "papier.html", ""},
    HelpTopic{Window(IDD_NEW_DOCUMENT), "papier.html", "catalogue"},
    HelpTopic{Window(IDD_NEW_GENERAL), "papier.html", "catalogue"},
    HelpTopic{Window(IDD_NEW_PRODUCTS), "papier.html", "catalogue"},
    HelpTopic{Window(IDD_NEW_CUSTOM), "papier.html", "personnalise"},
    HelpTopic{Window(IDD_TEMPLATES), "papier.html", "modele"},
    HelpTopic{Window(IDD_PAGE_SETUP), "papier.html", "format"},
    HelpTopic{Window(IDD_PAPER_INFO), "papier.html", "changer"},
    // Text.
    HelpTopic{Window(IDD_CHAR_SETTINGS), "texte.html", "caracteres"},
    HelpTopic{Window(IDD_PAR_ATTR), "texte.html", "paragraphe"},
    HelpTopic{Window(IDD_TEXT_WRAP), "texte.html", "habillage"},
    HelpTopic{Window(IDD_PARA_STYLE), "texte.html", "styles"},
    HelpTopic{Window(IDD_TEXT_RECT_STYLE), "texte.html", "styles"},
    HelpTopic{Window(IDD_TEXT_STYLES_APPLY), "texte.html", "styles"},
    HelpTopic{Window(IDD_FIND_REPLACE), "texte.html", "rechercher"},
    HelpTopic{Window(IDD_SPELL_CHECKING), "texte.html", "orthographe"},
    HelpTopic{Window(IDD_SPELL_OPTIONS), "texte.html", "orthographe"},
    HelpTopic{Window(IDD_LEXICONS), "texte.html", "orthographe"},
    HelpTopic{Window(IDD_SYMBOLS), "texte.html", "symboles"},
    HelpTopic{Window(IDD_TEXT_SYMBOLS), "texte.html", "symboles"},
    // Pictures.
    HelpTopic{98546, "images.html", "transparence"},
    HelpTopic{Window(IDD_TRANSPARENCY), "images.html", "transparence"},
    HelpTopic{Window(IDD_ADJUST_COLORS), "images.html", "retouche"},
    HelpTopic{Window(IDD_COLORIZE), "images.html", "retouche"},
    HelpTopic{Window(IDD_DIB_SHEET), "images.html", "retouche"},
    HelpTopic{Window(IDD_REMOVE_EFFECTS), "images.html", "retouche"},
    HelpTopic{Window(IDD_PICTURE_FRAME), "images.html", "cadre"},
    HelpTopic{Window(IDD_CUT_PICTURE), "images.html", "decouper"},
    HelpTopic{Window(IDD_ASK_RESIZE_PICTURE), "images.html", "inserer"},
    HelpTopic{Window(IDD_PICTURE_DPI), "images.html", "inserer"},
    HelpTopic{Window(IDD_LINKED_PICTURES), "images.html", "liees"},
    // Graphic text.
    HelpTopic{Window(IDD_TEXT_PROPERTIES), "texte-graphique.html", ""},
    HelpTopic{Window(IDD_TT_TEXT_STYLE), "texte-graphique.html", "styles"},
    HelpTopic{Window(IDD_TAG), "texte-graphique.html", "styles"},
    HelpTopic{Window(IDD_EDIT_TAG), "texte-graphique.html", "styles"},
    HelpTopic{Window(IDD_MODIFY_TAG), "texte-graphique.html", "styles"},
    HelpTopic{Window(IDD_TEXT_ON_CIRCLE), "texte-graphique.html", "cercle"},
    HelpTopic{Window(IDD_TEXT_ON_CURVE), "texte-graphique.html", "cercle"},
    // Tables and calendars.
    HelpTopic{Window(IDD_TABLE), "tableaux.html", "inserer"},
    HelpTopic{Window(IDD_ADD_ROWS_COLS), "tableaux.html", "lignes"},
    HelpTopic{Window(IDD_WIDTH_ROWS_COLS), "tableaux.html", "lignes"},
    HelpTopic{Window(IDD_CELL_SPACING), "tableaux.html", "cellules"},
    HelpTopic{Window(IDD_CELL_PADDING), "tableaux.html", "cellules"},
    HelpTopic{Window(IDD_TABLEAU_STYLE), "tableaux.html", "cellules"},
    HelpTopic{Window(IDD_SUM), "tableaux.html", "calculs"},
    HelpTopic{Window(IDD_CALCUL), "tableaux.html", "calculs"},
    HelpTopic{Window(IDD_ASK_OPERATION), "tableaux.html", "calculs"},
    HelpTopic{Window(IDD_CALENDAR), "tableaux.html", "calendrier"},
    // Mail merge.
    HelpTopic{3000, "publipostage.html", ""},
    HelpTopic{Window(IDD_SELECT_TABLE), "publipostage.html", "source"},
    HelpTopic{Window(IDD_SELECT_FIELDS), "publipostage.html", "champs"},
    HelpTopic{Window(IDD_FILTER_RECORDS_PAGE), "publipostage.html", "filtre"},
    HelpTopic{Window(IDD_SORT_RECORDS_PAGE), "publipostage.html", "filtre"},
    HelpTopic{Window(IDD_SEARCH_RECORD), "publipostage.html", "filtre"},
    HelpTopic{Window(IDD_CHOOSE_RECORDS), "publipostage.html", "fusion"},
    HelpTopic{Window(IDD_MERGE_OPTIONS), "publipostage.html", "fusion"},
    HelpTopic{Window(IDD_ADDRESS_BOOK), "publipostage.html", "carnet"},
    HelpTopic{Window(IDD_ADDRESS_BOOK_MANAGER), "publipostage.html", "carnet"},
    HelpTopic{Window(IDD_CONTACT), "publipostage.html", "carnet"},
    // Printing.
    HelpTopic{Window(IDD_PRINT_REPEAT), "impression.html", "etiquettes"},
    HelpTopic{Window(IDD_PRINT_BACKGROUND), "impression.html", ""},
    HelpTopic{Window(IDD_PRINT_REVERSE), "impression.html", ""},
    HelpTopic{Window(IDD_PRINT_BOOKLET), "impression.html", "livret"},
    HelpTopic{Window(IDD_PRINT_POSTER), "impression.html", "poster"},
    HelpTopic{Window(IDD_PRINTER_CALIBRATION), "impression.html", "calibrage"},
    // Export.
    HelpTopic{Window(IDD_FILE_EXPORT), "export.html", "image"},
    HelpTopic{Window(IDD_SCREEN_WIDTH), "export.html", "html"},
    HelpTopic{Window(IDD_SMTP), "export.html", "html"},
    // Objects on the page: the property sheet's Size and Position pages.
    HelpTopic{Window(IDD_OBJECT_PROPERTIES), "objets.html", ""},
    HelpTopic{Window(IDD_SIZE_PAGE), "objets.html", "taille"},
    HelpTopic{Window(IDD_POSITION_PAGE), "objets.html", "position"},
    HelpTopic{Window(IDD_LOCKED_OBJECTS), "objets.html", "verrouiller"},
    HelpTopic{Window(IDD_ZORDER), "objets.html", "gestion"},
    // Préférences: F1 asks for the tab shown.
    HelpTopic{Window(IDD_PREF_GENERAL), "preferences.html", "general"},
    HelpTopic{Window(IDD_PREF_PAGE), "preferences.html", "page"},
    HelpTopic{Window(IDD_PREF_TEXT), "preferences.html", "texte"},
    HelpTopic{Window(IDD_PREF_ALIGNMENT), "preferences.html", "alignement"},
    HelpTopic{Window(IDD_PREF_UNITS), "preferences.html", "unites"},
    HelpTopic{Window(IDD_PREF_COLORS), "preferences.html", "couleurs"},
    HelpTopic{Window(IDD_PREF_FOLDERS), "preferences.html", "dossiers"},
};

} // namespace

// The span points into the constant table, which has static storage, so it stays valid for the
// whole run and callers need not copy the rows.
std::span<const HelpTopic> HelpTopics() { return kTopics; }

// With HELP_CONTEXT and the value Window(IDD_TABLE), the search stops at the first row of the
// tables group and the result is "tableaux.html" with the section "inserer". The same value under
// a command that is not a context request skips the search and gives "index.html" with no section.
HelpPage HelpPageFor(UINT nCmd, DWORD_PTR dwData)
{
    // Only these two commands, one from WinHelp and one from HTML Help, carry a context number in
    // dwData; for other commands the value can mean something else, such as a pointer, and must
    // not be compared with the table.
    if (nCmd == HELP_CONTEXT || nCmd == HH_HELP_CONTEXT) {
        // The comparison is made at the full width of dwData, so on a 64-bit build a value that
        // does not fit in a DWORD matches no row instead of being cut down to one that does.
        const auto found = std::find_if(kTopics.begin(), kTopics.end(),
                                        [dwData](const HelpTopic& t) { return t.context == dwData; });
        // An empty anchor in the row becomes an empty string here, which stands for the top of the
        // page.
        if (found != kTopics.end())
            return {QString::fromUtf8(found->page), QString::fromUtf8(found->anchor)};
    }
    // Reached both for commands without a context and for contexts that have no row. The null
    // section string counts as empty too, so a caller should test it with isEmpty.
    return {QString::fromUtf8(kHelpContentsPage), QString()};
}
