#pragma once
// Ids of the string table's texts (resources/strings.txt), each with its
// French text; tests/resources checks that every id here has a text.
#include "platform/afx/AfxTypes.h"

// Program and application files.
constexpr UINT IDS_PRODUCT_NAME        = 100; // "Pavonel Brisko Direvizare"
constexpr UINT IDS_CANNOT_OPEN         = 51566; // "Le fichier '%1' ne peut être ouvert."
constexpr UINT IDS_RECOVERED           = 51526; // "Le programme a récupéré le(s) fichier(s)\nen cours d'utilisation avan..."
constexpr UINT IDS_RECOVERY_KEPT       = 51990; // "Le fichier de récupération suivant n'a pas pu être rouvert. Il est co..."
constexpr UINT IDP_INSERT_DISC_PICTURE = 51380; // "Insérez le CD '%1'\ndans le lecteur de CD-ROM.\nCliquez sur Annuler s..."
constexpr UINT IDP_INSERT_DISC         = 51537; // "Insérez le CD '%1'\ndans le lecteur de CD-ROM."
constexpr UINT IDP_CANNOT_LAUNCH       = 51542; // "Impossible de lancer le programme\n%1."
constexpr UINT IDP_FILE_NOT_FOUND      = 51550; // "Le fichier passé en paramètre n'existe pas."

// Documents, saved objects and their formats.
constexpr UINT IDS_OBJECT_FILTER      = 103; // "Objet Pavonel (*.qvx)|*.qvx||"
constexpr UINT IDS_DOCUMENT_FILTERS   = 61222; // "Pavonel Brisko Direvizare (*.qvs)|*.qvs|Pavonel Brisko Business Cards..."
constexpr UINT IDS_REPLACE_MERGE_LINK = 51543; // "Une base de données est déjà attachée à votre document.\nVoulez-vous..."
constexpr UINT IDS_UNKNOWN_FORMAT     = 110; // "Format de fichier non reconnu !"
constexpr UINT IDS_NEWER_FORMAT       = 61342; // "Ce fichier a été créé avec une version ultérieure d'Brisko Direvizare..."
constexpr UINT IDS_MERGE_FILE_MISSING = 51580; // "La base de données associée au fichier est introuvable."

// Pages.
constexpr UINT IDS_DEFAULT_PAGE_NAME = 256; // "Page % -2d"
constexpr UINT IDS_PAGE_NAME         = 57361; // "Nom de la page"
constexpr UINT IDS_MASTER_PAGE       = 61336; // "Page maître"
constexpr UINT IDS_FIT_MARGINS       = 51544; // "Une ou plusieurs marges ont été définies au-delà de la zone imprimabl..."
constexpr UINT IDS_DELETE_GUIDES     = 51535; // "Supprimer les repères existants ?"
constexpr UINT IDS_IMPORT_TITLE      = 51429; // "Importation de fichier"
constexpr UINT IDS_PICTURE_FILTER    = 51430; // "Toutes les images|*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.tga;*..."
constexpr UINT IDS_NOT_A_PICTURE     = 64270; // "Ce fichier n'est pas une image lisible : le fond de la page n'a pas c..."
constexpr UINT IDS_DOWNLOAD_FAILED   = 64255; // "Le téléchargement a échoué"

// Paper information.
constexpr UINT IDS_PRINT_TYPE = 57364; // "Type de papier"
constexpr UINT IDS_MOTIF      = 57365; // "Motif"
constexpr UINT IDS_REFERENCES = 57366; // "Référence(s)"
constexpr UINT IDS_QUANTITY   = 57367; // "Quantité"
constexpr UINT IDS_ELEMENT    = 57368; // "Élément"
constexpr UINT IDS_SHEETS     = 57369; // "feuilles"

// Kind names of page objects.
constexpr UINT IDS_MASKED_PICTURE    = 59146; // "Image masquée"
constexpr UINT IDS_CLONE             = 51501; // "Clone"
constexpr UINT IDS_UNKNOWN_OBJECT    = 59153; // "Objet inconnu"
constexpr UINT IDS_GROUP_OF_N        = 59155; // "Objet composé de %d objets"
constexpr UINT IDS_CURVE             = 59157; // "Courbe"
constexpr UINT IDS_LINE              = 59158; // "Graphique"
constexpr UINT IDS_ELLIPSE           = 59159; // "Ellipse"
constexpr UINT IDS_CIRCLE            = 59160; // "Cercle"
constexpr UINT IDS_STAR_OF_N         = 59161; // "Étoile à %d branches"
constexpr UINT IDS_TEXT_ON_CURVE     = 59162; // "Texte écrit sur une courbe"
constexpr UINT IDS_TEXT_IN_FIGURE    = 59163; // "Texte écrit dans une figure"
constexpr UINT IDS_COMBINED_PICTURES = 59164; // "Images combinées"

// Items added to the objects' menus (resources/CommandIds.h has their commands).
constexpr UINT IDS_CHANGE_DATE            = 61367; // "Modifier la date"
constexpr UINT IDS_TABLE_STYLE            = 61330; // "Style de tableau"
constexpr UINT IDS_CHANGE_PICTURE         = 61326; // "Changer l'image"
constexpr UINT IDS_LIGHTEN_FILL           = 51584; // "Éclaircir la couleur de remplissage..."
constexpr UINT IDS_BISECTORS              = 61256; // "Bissectrices"
constexpr UINT IDS_ASSOCIATED_CIRCLE      = 61258; // "Cercle associé"
constexpr UINT IDS_TRIANGLE_ELEMENTS      = 61259; // "Éléments caractéristiques"
constexpr UINT IDS_PERPENDICULAR_BISECTOR = 61260; // "Médiatrice"
constexpr UINT IDS_COMMON_TANGENTS        = 61295; // "Tangentes communes"
constexpr UINT IDS_CUT_OUT                = 61323; // "Découpage"
constexpr UINT IDS_SHAPE_OPERATIONS       = 61324; // "Opérations..."
constexpr UINT IDS_HYPERLINK              = 61340; // "Hyperlien"
constexpr UINT IDS_DELETE_ROWS            = 61253; // "Supprimer les lignes"
constexpr UINT IDS_DELETE_COLUMNS         = 61254; // "Supprimer les colonnes"

// Editing, and the undo list's labels.
constexpr UINT IDS_UNDO                 = 51479; // "Annuler"
constexpr UINT IDS_REDO                 = 51480; // "Refaire"
constexpr UINT IDS_PASTE                = 51485; // "Coller"
constexpr UINT IDS_CLEAR_TEXT           = 51487; // "Effacer Texte"
constexpr UINT IDS_CANNOT_CREATE_OBJECT = 213; // "Impossible de créer l'objet."
constexpr UINT IDS_TEXT_BECOMES_FIGURE  = 305; // "Le texte va être converti en une figure graphique et ne pourra plus ê..."
constexpr UINT IDS_OLE_EDIT_UNAVAILABLE = 61960; // "La modification des objets OLE n'est pas disponible dans Pavonel : ce..."
constexpr UINT IDS_LINK_REFUSED         = 64300; // "Un hyperlien doit commencer par http://, https:// ou mailto: et ne co..."

// Paste formats (the paste-special dialog).
constexpr UINT IDS_FORMAT_METAFILE = 51437; // "Image de Windows (WMF)"
constexpr UINT IDS_FORMAT_BITMAP   = 51438; // "Bitmap de Windows"
constexpr UINT IDS_FORMAT_TEXT     = 51439; // "Texte"
constexpr UINT IDS_FORMAT_DIB      = 226; // "Bitmap indépendant du dispositif Windows"

// Star and polygon dialog.
constexpr UINT IDS_REGULAR      = 59165; // "Régulier"
constexpr UINT IDS_SIDE_COUNT   = 61244; // "Nombre de côtés"
constexpr UINT IDS_BRANCH_COUNT = 61245; // "Nombre de branches"

// Status-bar prompts of the view.
constexpr UINT IDS_COPY_FORMAT         = 32918; // "Cliquer sur un objet pour reproduire toutes les caractéristiques de l..."
constexpr UINT IDS_PROMPT_ZOOM_CLICK   = 51315; // "Cliquez pour effectuer un zoom avant, ou faites glisser pour définir..."
constexpr UINT IDS_PROMPT_ZOOM_RELEASE = 51316; // "Relâchez le bouton pour terminer le zoom avant"
constexpr UINT IDS_PROMPT_SELECT       = 51303; // "Cliquez pour sélectionner un objet, ou faites glisser pour une sélect..."
constexpr UINT IDS_PROMPT_NEW_GUIDE    = 147; // "Cliquez et faites glisser pour créer un nouveau repère"

// The undo list's labels of the tasks.
constexpr UINT IDS_UNDO_ADD_GUIDE              = 51513; // "Ajout repère"
constexpr UINT IDS_UNDO_ADD_PAGE               = 51491; // "Ajouter Page"
constexpr UINT IDS_UNDO_ALIGN                  = 51482; // "Alignement Objet"
constexpr UINT IDS_UNDO_BUBBLE_STYLE           = 59174; // "Style du phylactère"
constexpr UINT IDS_UNDO_CHANGE_ATTRIBUTE       = 51462; // "Changement Attribut"
constexpr UINT IDS_UNDO_CHANGE_BACKGROUND      = 51583; // "Changement Image de fond"
constexpr UINT IDS_UNDO_CHANGE_BARCODE         = 51545; // "Changement Code-Barres"
constexpr UINT IDS_UNDO_CHANGE_CHARACTERISTICS = 61299; // "Modifier caractéristiques"
constexpr UINT IDS_UNDO_CHANGE_DEPTH           = 57363; // "Changer la profondeur de l'objet"
constexpr UINT IDS_UNDO_CHANGE_GRID            = 51515; // "Changement Grille"
constexpr UINT IDS_UNDO_CHANGE_OBJECT          = 51536; // "Modifier objet"
constexpr UINT IDS_UNDO_CHANGE_PAPER           = 51511; // "Changement Papier"
constexpr UINT IDS_UNDO_CHANGE_TEXT            = 33096; // "Modifier le texte"
constexpr UINT IDS_UNDO_CLONE_TO_ORIGINAL      = 51506; // "Clone en Original"
constexpr UINT IDS_UNDO_DELETE_CLONE           = 51508; // "Suppression Clone"
constexpr UINT IDS_UNDO_DELETE_GUIDE           = 51512; // "Effacement repère"
constexpr UINT IDS_UNDO_DELETE_PAGE            = 51490; // "Supprimer Page"
constexpr UINT IDS_UNDO_DELETE_SHADOW          = 51496; // "Suppression Ombre"
constexpr UINT IDS_UNDO_DUPLICATE_PAGE         = 51492; // "Duplication Page"
constexpr UINT IDS_UNDO_EDIT_GUIDES            = 51519; // "Edition repères"
constexpr UINT IDS_UNDO_EVENLY_SPACE           = 51483; // "Espacement Régulier"
constexpr UINT IDS_UNDO_EXTRUSION              = 51493; // "Extrusion"
constexpr UINT IDS_UNDO_GRID_PAGE              = 61298; // "Quadriller la page"
constexpr UINT IDS_UNDO_IMPORT_DOCUMENT        = 51525; // "Importation fichier QVS"
constexpr UINT IDS_UNDO_LOCK                   = 51541; // "Verrouiller"
constexpr UINT IDS_UNDO_MOVE                   = 51461; // "Déplacement Objet"
constexpr UINT IDS_UNDO_MOVE_BUBBLE_TAIL       = 59173; // "Déplacement de la pointe du phylactère"
constexpr UINT IDS_UNDO_MOVE_GUIDE             = 51514; // "Déplacement repère"
constexpr UINT IDS_UNDO_MOVE_PAGE              = 61339; // "Deplacer la page"
constexpr UINT IDS_UNDO_REPLICATE              = 51499; // "Réplication"
constexpr UINT IDS_UNDO_RESHAPE                = 51507; // "Remodelage"
constexpr UINT IDS_UNDO_RESIZE                 = 51475; // "Redimensionnement Objet"
constexpr UINT IDS_UNDO_ROTATE_PAGE            = 51502; // "Rotation Page"
constexpr UINT IDS_UNDO_SHADOW                 = 51495; // "Ombre"
constexpr UINT IDS_UNDO_SHARE_PAGE             = 51534; // "Partage de la page"
constexpr UINT IDS_UNDO_SHOW_ONE_CARD          = 51505; // "Affiche une carte"
constexpr UINT IDS_UNDO_TEXT_WRAP              = 51531; // "Habillage..."
constexpr UINT IDS_UNDO_UNGROUP                = 51489; // "Dégrouper les objets"

// Colour dialog and colour controls.
constexpr UINT IDS_USUAL_COLORS = 61235; // "Couleurs usuelles"
constexpr UINT IDS_OTHER_COLORS = 61236; // "Autres couleurs"
constexpr UINT IDS_SECOND_COLOR = 61251; // "2e couleur"
constexpr UINT IDS_COLOR        = 61252; // "Couleur"

// Fonts, style libraries and symbols.
constexpr UINT IDS_DEFAULT_STYLE_NAME  = 64249; // "Défaut"
constexpr UINT IDS_FONT_SUBSTITUTION_TITLE = 64301; // "Police manquante"
constexpr UINT IDS_FONT_SUBSTITUTION_ASK = 64302; // "La police « %1 » utilisée par ce document n’est pas installée. Chois..."
constexpr UINT IDS_STYLE_LIBRARY_NOT_SAVED = 64303; // "La bibliothèque de styles « %1 » n’a pas pu être enregistrée. Le st..."
constexpr UINT IDS_SYMBOLS_TITLE       = 64304; // "Symboles"
constexpr UINT IDS_TEXT_SYMBOLS_TITLE  = 64305; // "Symboles textuels"
constexpr UINT IDS_SYMBOLS_INSERT      = 64306; // "&Insérer"
constexpr UINT IDS_SYMBOLS_CLOSE       = 64307; // "&Fermer"
constexpr UINT IDS_SYMBOLS_FONT        = 64308; // "&Police :"
constexpr UINT IDS_INSERT_SYMBOL_TASK  = 64309; // "Insertion d’un symbole"

// Controls of the tool bars.
constexpr UINT IDS_ZOOM_PAGE       = 297; // "Page"
constexpr UINT IDS_ZOOM_PAGE_WIDTH = 270; // "Largeur de page"
constexpr UINT IDS_SIDES_LABEL     = 272; // "Côtés:"
constexpr UINT IDS_RATIO_LABEL     = 276; // "r/R:"
constexpr UINT IDS_CORNER_LABEL    = 274; // "Coin:"

// Mail merge.
constexpr UINT IDS_DATA_SOURCE_FILTER = 51581; // "Formats reconnus (mdb,accdb,xls,xlsx,txt,csv)|*.mdb;*.accdb;*.xls;*.xls..."
