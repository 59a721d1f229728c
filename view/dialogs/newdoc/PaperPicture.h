#pragma once
// The paper picture of a catalogue product as the paper dialogs show it,
// and the search pattern of a typed reference.
#include "platform/afx/CString.h"

class CDIBCtrl;
class CInterfaceBD;

enum PaperPictureState {
    kPaperPictureFile = 0,       // the text is the picture's full path
    kPaperPictureWhite = 1,      // the content folder's picture of that name
    kPaperPicturePlaceholder = 2 // the same, standing for a picture not installed
};

// The picture of a product's paper: a name starting with '_' is plain
// white paper ("Blanche"); otherwise the installed picture, looked up again
// among the 256-colour pictures when it is missing; else, with
// bPlaceholder, "Download" (pictures downloaded on demand) or "CD".
// Answers the state, or -1 (nothing to show) without bPlaceholder.
int ChoosePaperPicture(const CString& name, const CString& folder, CString& text, bool bPlaceholder);

// Shows the picture: a loaded paper gets the product's label grid (a
// product id of 0 keeps the grid set before), a placeholder none; a picture
// that cannot be read gives "SPLASH.PNG" without a grid.
void ShowPaperPicture(CDIBCtrl& preview, CInterfaceBD* pCatalogue, int productId, const CString& text, int state);

// The pattern a typed reference searches: none (FALSE) until a digit is
// followed by two more characters; "*-" in front when the text starts with
// the digit (the maker's prefix left out).
BOOL ReferencePattern(const CString& typed, CString& pattern);
