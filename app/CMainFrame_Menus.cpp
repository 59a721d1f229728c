// The main frame's menus: the main menu while no document is open, the
// document menu while one is, and the keys of their commands.
#include "app/CMainFrame.h"

#include "app/ToolBarResources.h"
#include "platform/win/AfxCommandIds.h"
#include "resources/CommandIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

MENUDEF FileNewItems(std::vector<MENUDEF> rest)
{
    std::vector<MENUDEF> items = {
        {ID_FILE_NEW, "&Nouveau\tCtrl+N"},
        {ID_FILE_NEW_ON_PAPER, "Nouveau...\tCtrl+Shift+N"},
        {ID_FILE_NEW_FROM_TEMPLATE, "Nouveau à partir d'un &modèle\tCtrl+M"},
        {ID_FILE_OPEN, "&Ouvrir...\tCtrl+O"},
    };
    items.insert(items.end(), rest.begin(), rest.end());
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
    return {0, "&Page", {
        {32906, "&Partager la page..."},
        {32907, "&Quadriller la page..."},
        {108, "Paramètres de la &grille..."},
        {32789, "Afficher &une carte"},
        {32790, "&Rotation de la page..."},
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

} // namespace

std::vector<MENUDEF> CMainFrame::MainMenuTable()
{
    return {FileNewItems({}), ViewMenu({}), HelpMenu()};
}

std::vector<MENUDEF> CMainFrame::BarLayoutMenuTable() { return {{0, "", BarLayoutItems()}}; }

std::vector<MENUDEF> CMainFrame::DocumentMenuTable()
{
    return {
        FileNewItems({
            {ID_FILE_CLOSE, "&Fermer"},
            {ID_CLOSE_ALL, "Fermer &tout\tCtrl+Shift+F4"},
            {ID_FILE_SAVE, "&Enregistrer\tCtrl+S"},
            {ID_FILE_SAVE_AS, "Enregistrer &sous...\tF12"},
            {},
            {ID_PAGE_FORMAT, "Format de &la page..."},
            {ID_FILE_PRINT, "&Imprimer...\tCtrl+P"},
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
        ViewMenu({{}, {ID_FULL_SCREEN, "Plein é&cran"}, {ID_VIEW_SKELETON, "&Squelette des objets"}}),
        PageMenu(),
        {0, "&Insertion", {
            {ID_INSERT_OBJECT_FILE, "Objet &Pavonel...\tMAJ+F8"},
            {ID_INSERT_DOCUMENT_FILE, "&Fichier QVS..."},
            {},
            {ID_INSERT_SYMBOL, "&Symboles..."},
            {ID_TEXT_INSERT_SYMBOL, "Insérer un symbole"},
        }},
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
    return {
        {"Ctrl+N", ID_FILE_NEW},
        {"Ctrl+Shift+N", ID_FILE_NEW_ON_PAPER},
        {"Ctrl+M", ID_FILE_NEW_FROM_TEMPLATE},
        {"Ctrl+O", ID_FILE_OPEN},
        {"Ctrl+Shift+O", ID_FILE_OPEN_COMPATIBLE},
        {"Ctrl+Shift+F4", ID_CLOSE_ALL},
        {"Ctrl+S", ID_FILE_SAVE},
        {"F12", ID_FILE_SAVE_AS},
        {"Shift+F8", ID_INSERT_OBJECT_FILE},
        {"Ctrl+P", ID_FILE_PRINT},
        {"Ctrl+Z", ID_EDIT_UNDO},
        {"Alt+Backspace", ID_EDIT_UNDO},
        {"Ctrl+Y", ID_EDIT_REDO},
        {"Ctrl+X", ID_EDIT_CUT},
        {"Ctrl+C", ID_EDIT_COPY},
        {"Ctrl+V", ID_EDIT_PASTE},
        {"Ctrl+A", ID_EDIT_SELECT_ALL},
        {"F7", 51319},
        {"F2", ID_MODE_SELECTION},
        {"F3", ID_MODE_GRAPHIC_TEXT},
        {"Ctrl+F3", ID_MODE_TEXT_BLOCK},
        {"F4", ID_MODE_DRAWING},
    };
}

namespace {

constexpr size_t kMaxObjectItems = 16;

// The drop-down of the document menu that the object items go to: the
// program's menu numbering has the Edition menu third, ours has it second.
QMenu* ObjectItemsMenu(const CMenu& documentMenu, int nMenu)
{
    if (nMenu != 2 || !documentMenu)
        return nullptr;
    for (int i = 0; i < documentMenu.GetMenuItemCount(); ++i) {
        auto* dropDown = qobject_cast<QMenu*>(documentMenu.GetSubMenu(i).GetSafeHmenu());
        if (dropDown && dropDown->title() == QStringLiteral("&Edition"))
            return dropDown;
    }
    return nullptr;
}

// The menu text of a command: its string after the line feed, or all of it.
QString ObjectItemText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    const int newline = text.Find('\n');
    return (newline >= 0 ? text.Mid(newline + 1) : text).ToQString();
}

} // namespace

void CMainFrame::UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items)
{
    if (!bShow == !m_bObjectMenuShown)
        return;
    m_bObjectMenuShown = bShow;
    for (const QPointer<QAction>& action : m_objectMenuActions)
        delete action.data();
    m_objectMenuActions.clear();
    m_objectMenuItems.clear();
    if (!bShow)
        return;
    m_nObjectMenu = nMenu;
    m_objectMenuItems.assign(items.begin(), items.begin() + std::min(items.size(), kMaxObjectItems));
    QMenu* dropDown = ObjectItemsMenu(m_documentMenu, nMenu);
    if (!dropDown)
        return;
    for (int id : m_objectMenuItems) {
        if (id == -1) {
            m_objectMenuActions.push_back(dropDown->addSeparator());
            continue;
        }
        CMenu(dropDown).AppendMenu(MF_STRING, UINT(id), CString::FromQString(ObjectItemText(UINT(id))));
        m_objectMenuActions.push_back(dropDown->actions().back());
    }
}
