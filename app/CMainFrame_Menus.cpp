// The main frame's menus: the main menu while no document is open, the
// document menu while one is, and the keys of their commands.
#include "app/CMainFrame.h"

#include "app/ToolBarResources.h"
#include "drawing/CTmpGroup.h"
#include "view/CTavixView.h"
#include "platform/win/AfxCommandIds.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"

#include <algorithm>
#include <iterator>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Builds the Fichier menu for both menu tables. The entries in rest land between the opening
// commands and the print setup, so the part common to both states is written once. An empty entry
// makes a separator, and an entry with id 0, a title and a list makes a submenu.
MENUDEF FileNewItems(std::vector<MENUDEF> rest)
{
    std::vector<MENUDEF> items = {
        {ID_FILE_NEW, "&Nouveau\tCtrl+N"},
        {ID_FILE_NEW_ON_PAPER, "Nouveau...\tCtrl+Shift+N"},
        {ID_FILE_NEW_FROM_TEMPLATE, "Nouveau à partir d'un &modèle\tCtrl+M"},
        {ID_FILE_OPEN, "&Ouvrir...\tCtrl+O"},
    };
    items.insert(items.end(), rest.begin(), rest.end());
    // In MFC the first recent-file id marks where the list of recent files goes; its text here is
    // what shows while that list is empty.
    items.insert(items.end(), {
        {},
        {ID_FILE_PRINT_SETUP, "&Configuration de l’impression..."},
        {ID_PRINTER_CALIBRATION, "&Réglages des imprimantes..."},
        {ID_PREFERENCES, "&Préférences..."},
        {},
        {ID_FILE_MRU_FILE1, "Fichier récent"},
        {},
        {ID_APP_EXIT, "&Quitter"},
    });
    return {0, "&Fichier", items};
}

// The bars that can be shown or hidden, and their repositioning.
std::vector<MENUDEF> BarLayoutItems()
{
    // Shared by the Affichage menu and the menu ShowBarLayoutMenu opens on a right click. The four
    // bar commands must also be known to MainBarOfCommand, or choosing them would do nothing
    // there.
    return {
        {ID_VIEW_TOOLBAR, "&Standard"},
        {ID_VIEW_MODE_BAR, "&Mode"},
        {ID_VIEW_SELECTION_BAR, "S&élection"},
        {ID_VIEW_MERGE_BAR, "&Publipostage"},
        {ID_VIEW_STATUS_BAR, "&Barre d’état"},
        {},
        {ID_REPOSITION_BARS, "&Repositionner les barres d'outils"},
    };
}

MENUDEF ViewMenu(std::vector<MENUDEF> rest)
{
    // The entries that depend on a document follow the bar commands, so a caller that wants a line
    // between them starts rest with an empty entry, as DocumentMenuTable does.
    std::vector<MENUDEF> items = BarLayoutItems();
    items.insert(items.end(), rest.begin(), rest.end());
    return {0, "&Affichage", items};
}

MENUDEF HelpMenu()
{
    return {0, "&?", {
        {ID_HELP_INDEX, "&Rubriques d'aide"},
        {},
        {ID_WEB_UPDATE, "&Mise à jour par Internet"},
        {ID_WEB_SUPPORT, "&Support technique par Internet"},
        {},
        {ID_APP_ABOUT, "&À propos de Pavonel Brisko Direvizare ..."},
    }};
}

// The commands on the current page as a whole.
MENUDEF PageMenu()
{
    // The part of a text after the tab is only shown; it binds no key. F9 here is bound in
    // MainFrameAccelerators, to ID_HYPERLINK_KEY rather than to 33012, so the key and the menu
    // item arrive as different commands.
    return {0, "&Page", {
        {32906, "&Partager la page..."},
        {32907, "&Quadriller la page..."},
        {108, "Paramètres de la &grille..."},
        {32789, "Afficher &une carte"},
        {32790, "&Rotation de la page..."},
        {ID_CHANGE_PAPER, "C&hanger de papier..."},
        {},
        {32794, "Ouvrir image de &fond..."},
        {32781, "Image d’&arrière-plan"},
        {32782, "Suppri&mer l’image de fond"},
        {},
        {33354, "Insérer une &ZAP"},
        {32784, "Supprimer ZAP en &cours"},
        {33352, "Supprimer &toutes les ZAP"},
        {},
        {ID_DELETE_FOLLOWING_PAGES, "Supprim&er les pages suivantes"},
        {ID_MASTER_PAGE, "Convertir en page maître"},
        {},
        {32996, "&Verrouiller la page"},
        {32997, "&Déverrouiller la page"},
        {33012, "Gestion des &objets...\tF9"},
        {},
        {183, "&Informations sur le papier..."},
    }};
}

// The mail-merge link: the data source, its display, records and merges.
MENUDEF MergeMenu()
{
    // The three submenus have id 0 and thus no command of their own. SetMenuIcons goes down into
    // them and gives icons to their items, not to their titles.
    return {0, "P&ublipostage", {
        {ID_MERGE_SELECT_SOURCE, "Sélection &base de données..."},
        {ID_MERGE_TOGGLE_VALUES, "Affichage &Valeurs"},
        {},
        {0, "&Navigation", {
            {ID_MERGE_FIRST_RECORD, "&Premier enregistrement"},
            {ID_MERGE_PREV_RECORD, "&Enregistrement précédent"},
            {ID_MERGE_NEXT_RECORD, "Enregistrement &suivant"},
            {ID_MERGE_LAST_RECORD, "&Dernier enregistrement"},
        }},
        {ID_MERGE_SEARCH_RECORD, "&Recherche..."},
        {ID_MERGE_FILTER_SORT, "Filtre et &Tri..."},
        {},
        {0, "&Fusion", {
            {ID_MERGE_TO_NEW_DOCUMENT, "vers nouveau &document..."},
            {ID_MERGE_TO_PRINTER, "vers &imprimante..."},
        }},
        {},
        {ID_INSERT_MERGE_FIELD, "&Insertion champ..."},
        {ID_INSERT_RECORD_INDEX, "&Indice d'enregistrement"},
        {0, "Insertion à partir de la &base de données...", {
            {ID_INSERT_MERGE_BARCODE, "Code-barres"},
            {ID_INSERT_MERGE_PICTURE, "&Image"},
        }},
        {},
        {ID_DATABASE_MANAGER, "&Gestion base de données..."},
        {ID_ADDRESS_BOOK, "&Gestion du carnet d'adresses"},
    }};
}

// New objects: pictures, saved objects, tables, speech bubbles, calendars, lists, symbols.
MENUDEF InsertMenu()
{
    // ObjectItemsMenu finds this menu by its exact title, the ampersand included. A changed title
    // must be changed there as well, or the items of a selected object would no longer be added to
    // it.
    return {0, "&Insertion", {
        {ID_INSERT_PICTURE, "&Image...\tF8"},
        {0, "Sca&nner une image", {
            {ID_TWAIN_SELECT_SOURCE, "&Source..."},
            {ID_TWAIN_ACQUIRE, "&Acquisition..."},
        }},
        {ID_INSERT_OLE_OBJECT, "&Objet OLE..."},
        {ID_INSERT_OBJECT_FILE, "Objet &Pavonel...\tMAJ+F8"},
        {ID_INSERT_DOCUMENT_FILE, "&Fichier QVS..."},
        {},
        {ID_INSERT_BARCODE, "&Code barre..."},
        {ID_INSERT_TABLE, "&Tableau..."},
        {ID_INSERT_SPEECH_BUBBLE, "&Phylactère"},
        {ID_INSERT_SCROLL, "Parc&hemin"},
        {ID_INSERT_SCROLL_VERTICAL, "Parchemin &vertical"},
        {ID_INSERT_CALENDAR, "Calendrier &mensuel..."},
        {ID_INSERT_TREE, "&Arborescence..."},
        {ID_INSERT_FILE_LIST, "Liste de &fichiers..."},
        {0, "&Liste audio ", {
            {ID_INSERT_AUDIO_LIST_CDDB, "&FreeDB..."},
            {ID_INSERT_AUDIO_LIST_ID3, "&ID3..."},
        }},
        {ID_INSERT_DATABASE_TABLE, "Table d'une &base de données..."},
        {},
        {ID_INSERT_SYMBOL, "&Symbole..."},
        {ID_TEXT_INSERT_SYMBOL, "Insérer un symbole"},
    }};
}

// The commands of the transformation palette and of the object bar.
MENUDEF ObjectMenu()
{
    // The language choice sits two submenus down, which the recursion in SetMenuIcons handles
    // without a set depth. Key texts after a tab must agree with MainFrameAccelerators, as for
    // ID_CREATE_CLONE.
    return {0, "&Objet", {
        {33313, "&Position..."},
        {33314, "&Taille..."},
        {33324, "T&ransformations..."},
        {0, "Trans&former", {
            {51224, "Re&dimensionnement"},
            {51222, "&Rotation"},
            {51228, "&Miroir"},
            {51223, "&Inclinaison"},
            {},
            {113, "&Supprimer les transformations..."},
        }},
        {},
        {51301, "&Grouper"},
        {51302, "&Dégrouper"},
        {},
        {32916, "&Verrouiller"},
        {ID_CREATE_CLONE, "Créer un &clone\tCtrl+Shift+C"},
        {139, "Convertir en &original"},
        {51296, "Ré&plication..."},
        {},
        {158, "Style du co&ntour..."},
        {157, "Style du re&mplissage..."},
        {160, "Om&bre et extrusion..."},
        {},
        {0, "O&utils linguistiques", {
            {ID_AUTO_HYPHENATION, "Césure &automatique"},
            {},
            {ID_SPELL_CHECK, "&Vérificateur orthographique..."},
            {ID_AUTO_CORRECTION, "&Correction automatique"},
            {ID_USER_DICTIONARIES, "&Gestion des dictionnaires..."},
            {ID_SPELLING_OPTIONS, "&Options..."},
            {},
            {0, "&Langue", {
                {ID_LANGUAGE_GERMAN_OLD, "Allemand (&Ancien)"},
                {ID_LANGUAGE_GERMAN_NEW, "Allemand (&Nouveau)"},
                {ID_LANGUAGE_ENGLISH_UK, "Anglais (&Grande-Bretagne)"},
                {ID_LANGUAGE_ENGLISH_US, "Anglais (&USA)"},
                {ID_LANGUAGE_SPANISH, "&Espagnol"},
                {ID_LANGUAGE_FRENCH, "&Français"},
                {ID_LANGUAGE_ITALIAN, "&Italien"},
                {ID_LANGUAGE_DUTCH, "N&éerlandais"},
                {ID_LANGUAGE_SWEDISH, "&Suédois"},
            }},
        }},
    }};
}

// Stacking, the two alignment palettes, sizes and spacing of the selection.
MENUDEF ArrangeMenu()
{
    // The same titles appear in both alignment submenus, but their ids differ: the command alone
    // tells whether the first object or the zone is the reference.
    return {0, "&Disposition", {
        {51284, "&Avant-plan"},
        {51299, "A&rrière-plan"},
        {32802, "Vers l'a&vant"},
        {32803, "Vers l'arri&ère"},
        {},
        {0, "Aligner sur le &premier", {
            {51286, "Aligner à &gauche"},
            {51287, "Centrer &horizontalement"},
            {51288, "Aligner à &droite"},
            {32925, "&Juxtaposer horizontalement"},
            {51289, "Aligner en &haut"},
            {51291, "Centrer &verticalement"},
            {51290, "Aligner en &bas"},
            {32926, "Ju&xtaposer verticalement"},
        }},
        {0, "Aligner dans la &zone", {
            {51423, "Aligner à &gauche"},
            {51425, "Centrer &horizontalement"},
            {51424, "Aligner à &droite"},
            {51421, "Aligner en &haut"},
            {51426, "Centrer &verticalement"},
            {51422, "Aligner en &bas"},
        }},
        {},
        {51292, "Même &largeur"},
        {51293, "Même &hauteur"},
        {51294, "Même &taille"},
        {51420, "Espacer h&orizontalement"},
        {51419, "Espacer v&erticalement"},
    }};
}

} // namespace

// With no document open, both builders get an empty list, so commands that need a document don't
// appear.
std::vector<MENUDEF> CMainFrame::MainMenuTable()
{
    return {FileNewItems({}), ViewMenu({}), HelpMenu()};
}

// The untitled outer entry exists because the menu is built as a bar: ShowBarLayoutMenu takes its
// submenu 0 as the drop-down.
std::vector<MENUDEF> CMainFrame::BarLayoutMenuTable() { return {{0, "", BarLayoutItems()}}; }

// The order of the entries is the order of the menus on the bar, counted from 0: Fichier 0,
// Edition 1, Affichage 2, up to the help menu at 10. Code that picks a menu by position, as
// AddMailMenuItems does with nMenu, depends on it when given this menu.
std::vector<MENUDEF> CMainFrame::DocumentMenuTable()
{
    // The title "&Edition" is also a search key in ObjectItemsMenu and must stay the same in both
    // places.
    return {
        FileNewItems({
            {ID_FILE_CLOSE, "&Fermer"},
            {ID_CLOSE_ALL, "Fermer &tout\tCtrl+Shift+F4"},
            {ID_FILE_SAVE, "&Enregistrer\tCtrl+S"},
            {ID_FILE_SAVE_AS, "Enregistrer &sous...\tF12"},
            {},
            {ID_PAGE_FORMAT, "Format de &la page..."},
            {ID_FILE_PRINT, "&Imprimer...\tCtrl+P"},
            {0, "Exporter en PDF", {
                {ID_EXPORT_PDF_CURRENT, "Page &courante"},
                {ID_EXPORT_PDF_PAGES, "Plusieurs &pages..."},
            }},
            {ID_FILE_EXPORT_IMAGE, "E&xporter image..."},
            {},
            {0, "Options a&vancées", {
                {ID_FONTS_USED, "&Liste des polices utilisées..."},
                {ID_LINKED_PICTURES, "&Images liées..."},
                {ID_PRINT_POSTER, "Imprimer sur &plusieurs feuilles..."},
                {ID_RESET_VALUES, "&Réinitialiser les valeurs\tCTRL+Espace"},
            }},
        }),
        {0, "&Edition", {
            {ID_EDIT_UNDO, "&Annuler\tCtrl+Z"},
            {ID_EDIT_REDO, "&Répéter\tCtrl+Y"},
            {},
            {ID_EDIT_CUT, "Co&uper\tCtrl+X"},
            {ID_EDIT_COPY, "&Copier\tCtrl+C"},
            {ID_EDIT_PASTE, "C&oller\tCtrl+V"},
            {ID_EDIT_PASTE_SPECIAL, "Collage &spécial..."},
            {ID_EDIT_DELETE, "Suppri&mer\tSuppr"},
            {},
            {ID_EDIT_SELECT_ALL, "Sélectionner &tout\tCtrl+A"},
        }},
        ViewMenu({{}, {ID_FULL_SCREEN, "Plein é&cran"}, {ID_VIEW_PICTURES, "&Images"},
                  {ID_VIEW_SKELETON, "&Squelette des objets"}}),
        {0, "&Modes", {
            {ID_MODE_SELECTION, "&Sélection\tF2"},
            {ID_MODE_GRAPHIC_TEXT, "&Texte graphique\tF3"},
            {ID_MODE_TEXT_BLOCK, "&Bloc de texte\tCTRL+F3"},
            {ID_MODE_DRAWING, "&Dessin\tF4"},
        }},
        PageMenu(),
        InsertMenu(),
        ObjectMenu(),
        ArrangeMenu(),
        MergeMenu(),
        {0, "Fe&nêtre", {
            {ID_WINDOW_CASCADE, "&Cascade"},
            {ID_WINDOW_TILE_HORZ, "&Mosaïque"},
            {ID_WINDOW_ARRANGE, "&Réorganiser les icônes"},
        }},
        HelpMenu(),
    };
}

std::vector<ACCELDEF> CMainFrame::MainFrameAccelerators()
{
    // This table binds the keys; the menus merely print them. Undo has two keys, and some keys,
    // such as Ctrl+Shift+O and F7, have no text in the menus here. Qt names the main key Return
    // and the keypad key Enter, so the properties command needs an entry for each.
    return {
        {"Ctrl+N", ID_FILE_NEW},
        {"Ctrl+Shift+N", ID_FILE_NEW_ON_PAPER},
        {"Ctrl+M", ID_FILE_NEW_FROM_TEMPLATE},
        {"Ctrl+O", ID_FILE_OPEN},
        {"Ctrl+Shift+O", ID_FILE_OPEN_COMPATIBLE},
        {"Ctrl+Shift+F4", ID_CLOSE_ALL},
        {"Ctrl+S", ID_FILE_SAVE},
        {"F12", ID_FILE_SAVE_AS},
        {"F8", ID_INSERT_PICTURE},
        {"Shift+F8", ID_INSERT_OBJECT_FILE},
        {"Ctrl+P", ID_FILE_PRINT},
        {"Ctrl+Space", ID_RESET_VALUES},
        {"Ctrl+Z", ID_EDIT_UNDO},
        {"Alt+Backspace", ID_EDIT_UNDO},
        {"Ctrl+Y", ID_EDIT_REDO},
        {"Ctrl+X", ID_EDIT_CUT},
        {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+V", ID_EDIT_PASTE},
        {"Ctrl+A", ID_EDIT_SELECT_ALL},
        {"Ctrl+Shift+C", ID_CREATE_CLONE},
        {"F7", 51319},
        {"Alt+F7", ID_PAGE_DRESSED}, // a dressed page taken apart
        {"F9", ID_HYPERLINK_KEY}, // the object manager, or a hyperlink in authoring mode
        {"F2", ID_MODE_SELECTION},
        {"F3", ID_MODE_GRAPHIC_TEXT},
        {"Ctrl+F3", ID_MODE_TEXT_BLOCK},
        {"F4", ID_MODE_DRAWING},
        {"Alt+R", ID_SELECT_TABLE_ROW}, // a table's cells
        {"Alt+C", ID_SELECT_TABLE_COLUMN},
        {"Alt+T", ID_SELECT_ALL_CELLS},
        {"Alt+Return", ID_OBJECT_PROPERTIES_ALT},
        {"Alt+Enter", ID_OBJECT_PROPERTIES_ALT},
    };
}

namespace {

// The drop-down of the document menu that object items go to: position 2
// is the Edition menu, any other the Insertion menu. A maximised child adds
// no menu here, so the window state changes nothing.
QMenu* ObjectItemsMenu(const CMenu& menuBar, int nMenu)
{
    // There may be no document menu yet; the callers take null as nothing to do.
    if (!menuBar)
        return nullptr;
    // Here 2 is a selector rather than a bar position: it picks Edition, which stands at index 1
    // in DocumentMenuTable. Any other value picks Insertion.
    const QString title = nMenu == 2 ? QStringLiteral("&Edition") : QStringLiteral("&Insertion");
    // The search is by title, so it still works when menus are added or moved on the bar.
    for (int i = 0; i < menuBar.GetMenuItemCount(); ++i) {
        auto* dropDown = qobject_cast<QMenu*>(menuBar.GetSubMenu(i).GetSafeHmenu());
        if (dropDown && dropDown->title() == title)
            return dropDown;
    }
    return nullptr;
}

// The menu text of a command: its string after the line feed, or all of it.
CString ObjectItemText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    // With a string "Long hint\nShort name" the menu shows "Short name". Without a line feed Find
    // gives a negative index and the whole string is used; a command without a string gives an
    // empty text.
    const int newline = text.Find('\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

// The tool-bar resources whose images the menus show, searched in order.
constexpr UINT kMenuIconBars[] = {100, 564, 620, 580, 143, 635};

// Sets the image of the first listed resource that has a button for the item's command, so the
// order of bars decides when several have one. If none does, the item's icon stays as it was.
void SetCommandIcon(QAction* item, const UINT* bars, size_t count)
{
    const UINT id = CMenu::CommandOf(item);
    // A separator or a submenu title has id 0, and the loop then doesn't run at all.
    for (size_t b = 0; id && b < count; ++b) {
        const TOOLBARDEF* def = CToolBar::FindResource(bars[b]);
        // FindResource gives null for a number it doesn't know; such a resource is passed over and
        // the search goes on.
        if (def && std::find(def->buttons.begin(), def->buttons.end(), id) != def->buttons.end()) {
            item->setIcon(ToolBarIcon(bars[b], id));
            return;
        }
    }
}

void SetMenuIcons(QWidget* menu, const UINT* bars, size_t count)
{
    for (QAction* item : menu->actions()) {
        // Submenus are walked recursively. The title of a submenu gets no icon, only the items
        // inside it.
        if (item->menu())
            SetMenuIcons(item->menu(), bars, count);
        else
            SetCommandIcon(item, bars, count);
    }
}

} // namespace

// Works on a whole menu bar or on a single drop-down, since both are widgets whose actions can be
// walked. An empty menu is ignored.
void CMainFrame::ApplyMenuIcons(CMenu menu)
{
    if (QWidget* bar = menu.GetSafeHmenu())
        SetMenuIcons(bar, kMenuIconBars, std::size(kMenuIconBars));
}

// Adds the items of a selected object at the end of Edition or Insertion, or takes them away
// again. The slot remembers what was added, so hiding needs no list, and a list passed while
// hiding is ignored. An id of -1 stands for a separator.
void CMainFrame::UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items)
{
    // The slot follows the object even without a menu bar to show it in.
    ObjectMenuSlot& slot = m_objectSlots[nMenu == 2 ? 0 : 1];
    // Both sides are negated to compare truth rather than value, since a BOOL may be any non-zero
    // number. A second show in a row returns here, so its items are ignored: to change the items,
    // hide first.
    if (!bShow == !slot.shown)
        return;
    slot.shown = bShow;
    if (bShow)
        slot.items.assign(items.begin(), items.end());
    // The slot is already updated at this point. Without a menu the state is still kept, and the
    // matching hide later finds it.
    QMenu* dropDown = ObjectItemsMenu(m_documentMenu, nMenu);
    if (!dropDown)
        return;
    CMenu target(dropDown);
    if (!bShow) {
        // Separators have no id to delete by, so they are counted and removed last. For {-1, 201,
        // 202}, the two commands go first; the separator is then the last entry of the menu and
        // one deletion from the end removes it. This holds as long as nothing else is appended
        // behind these items while they are shown.
        int separators = 0;
        for (int id : slot.items) {
            if (id == -1) {
                ++separators;
                continue;
            }
            if (!target.DeleteMenu(UINT(id), MF_BYCOMMAND))
                return; // no longer there: the rest stays
        }
        // The count check stops the loop on a menu that runs empty before the separators are used
        // up.
        for (; separators > 0 && target.GetMenuItemCount() > 0; --separators)
            target.DeleteMenu(UINT(target.GetMenuItemCount() - 1), MF_BYPOSITION);
        return;
    }
    for (int id : slot.items) {
        if (id == -1) {
            target.AppendMenu(MF_SEPARATOR);
            continue;
        }
        target.AppendMenu(MF_STRING, UINT(id), ObjectItemText(UINT(id)));
        // The item just appended is the last action of the drop-down, so back() is the one that
        // needs the icon.
        SetCommandIcon(dropDown->actions().back(), kMenuIconBars, std::size(kMenuIconBars));
    }
}

void CMainFrame::ShowSelectionItems()
{
    // Hiding first clears the slot. Otherwise a show for a different selection would meet a slot
    // still marked as shown and return early in UpdateObjectMenu, leaving the old items in the
    // menu.
    UpdateObjectMenu(FALSE, 2);
    CTavixView* view = GetActiveTavixView();
    CTmpGroup* selection = view ? view->CurrentSelection() : nullptr;
    // With no view, no selection or an empty one, the menu stays without object items.
    if (selection && selection->GetChildCount() > 0)
        selection->UpdateUI(TRUE);
}

void CMainFrame::UpdateMenuItems(CMenu dropDown)
{
    // The object's items are renewed when the Edition menu is about to be updated, and before the
    // base class runs, so that the base class also sets the state of the new items.
    if (QMenu* edition = ObjectItemsMenu(m_documentMenu, 2); edition && dropDown.GetSafeHmenu() == edition)
        ShowSelectionItems();
    CMDIFrameWnd::UpdateMenuItems(dropDown);
}

// Exchanges a block of items in one drop-down of the document menu. nRemove and nInsert are menu
// resources: the first tells how many entries go, the second holds those that come. Either may be
// 0 to skip its half.
void CMainFrame::AddMailMenuItems(UINT nInsert, UINT nRemove, int nMenu, int nPos)
{
    CMenu dropDown = CreateDocumentMenu().GetSubMenu(nMenu);
    // Without a drop-down at that position nothing is removed or inserted.
    if (!dropDown)
        return;
    if (nRemove) {
        CMenu removed = CMenu::LoadMenu(nRemove);
        // The resource serves as a count only; its entries aren't compared with those deleted.
        // Each deletion moves the following ones up, so the position stays the same: with nPos 4
        // and three entries, position 4 is deleted three times.
        for (int i = removed.GetMenuItemCount(); i > 0; --i)
            dropDown.DeleteMenu(UINT(nPos), MF_BYPOSITION);
        removed.DestroyMenu();
    }
    if (!nInsert)
        return;
    CMenu inserted = CMenu::LoadMenu(nInsert);
    // The inserted items take their icons from this one resource, not from the bars in
    // kMenuIconBars.
    const UINT mailBar[] = {IDR_MENU_MAIL};
    // From the last item to the first, each at the same place: they come
    // out in the resource's order.
    for (int i = inserted.GetMenuItemCount() - 1; i >= 0; --i) {
        // A menu item's id is 0 for a separator and -1 for a submenu; the three branches below
        // follow from that.
        const UINT id = inserted.GetMenuItemID(i);
        // Worked out again on each pass, because the menu grows. In a menu of 5 entries with nPos
        // 5, the last item C is appended; the count is then 6, so B is inserted at 5 before C,
        // then A before B, which gives A, B, C.
        const bool atEnd = nPos >= dropDown.GetMenuItemCount();
        const UINT where = atEnd ? 0 : UINT(nPos);
        if (id == 0) {
            atEnd ? dropDown.AppendMenu(MF_SEPARATOR) : dropDown.InsertMenu(where, MF_BYPOSITION | MF_SEPARATOR);
        } else if (id == UINT(-1)) {
            CString title;
            inserted.GetMenuString(UINT(i), title, MF_BYPOSITION);
            // The submenu is built anew instead of moved, because the loaded menu that owns the
            // source is destroyed at the end. Its parent is the drop-down, which therefore deletes
            // it too.
            auto* popup = new QMenu(title.ToQString(), dropDown.GetSafeHmenu());
            CMenu source = inserted.GetSubMenu(i);
            // Copies one level of the source, by text and id, with each entry appended in order.
            for (int k = 0; k < source.GetMenuItemCount(); ++k) {
                CString text;
                source.GetMenuString(UINT(k), text, MF_BYPOSITION);
                CMenu(popup).AppendMenu(MF_STRING, source.GetMenuItemID(k), text);
            }
            SetMenuIcons(popup, mailBar, 1);
            QWidget* menu = dropDown.GetSafeHmenu();
            // A submenu is inserted through Qt by its menu action: before the action now at nPos,
            // or at the end, since QWidget::insertAction appends when given null.
            menu->insertAction(atEnd ? nullptr : menu->actions()[nPos], popup->menuAction());
        } else {
            CString text;
            inserted.GetMenuString(UINT(i), text, MF_BYPOSITION);
            atEnd ? dropDown.AppendMenu(MF_STRING, id, text)
                  : dropDown.InsertMenu(where, MF_BYPOSITION | MF_STRING, id, text);
            QWidget* menu = dropDown.GetSafeHmenu();
            // The action list is read again after the insertion. The new item is the last one when
            // it was appended, and otherwise stands at nPos.
            SetCommandIcon(menu->actions()[atEnd ? menu->actions().size() - 1 : nPos], mailBar, 1);
        }
    }
    // The loaded menu was a source of texts and ids; the drop-down has its own items by now, so it
    // can go.
    inserted.DestroyMenu();
}
