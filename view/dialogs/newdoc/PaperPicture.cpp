/*
 * Chooses which picture stands for a product's paper, shows it in a preview, and turns typed text
 * into a search pattern. The state and text that ChoosePaperPicture gives are meant to go together
 * into ShowPaperPicture: the state decides whether the text is a full path or a name in the
 * content folder.
 */
#include "view/dialogs/newdoc/PaperPicture.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "view/ContentLocator.h"
#include "view/dialogs/CDIBCtrl.h"
#include "document/ContentKinds.h"

namespace {

CString ContentFolder()
{
    // The names are appended directly to this folder, so it has to end with its separator.
    CViewServices* app = ViewServices();
    return app ? app->Content().m_installFolder : CString();
}

} // namespace

int ChoosePaperPicture(const CString& name, const CString& folder, CString& text, bool bPlaceholder)
{
    if (!name.IsEmpty() && name[0] == '_') {
        text = "Blanche";
        return kPaperPictureWhite;
    }
    CString path;
    if (!name.IsEmpty() && ResolveResourcePath(path, folder, name, kResPaper, kFindCachedOnly)) {
        text = path;
        return kPaperPictureFile;
    }
    CViewServices* app = ViewServices();
    if (app && !name.IsEmpty() && app->Defaults().m_displayQuality == 0) {
        // The display quality is a shared setting, changed for this one lookup only; it is put
        // back before the result is tested, so both outcomes leave it at 0.
        app->Defaults().m_displayQuality = 1;
        const int found = ResolveResourcePath(path, folder, name, kResPaper, kFindCachedOnly);
        app->Defaults().m_displayQuality = 0;
        if (found) {
            text = path;
            return kPaperPictureFile;
        }
    }
    if (!bPlaceholder) {
        text.Empty();
        return -1;
    }
    text = app && app->Defaults().m_papersInstalled == 2 ? "Download" : "CD";
    return kPaperPicturePlaceholder;
}

void ShowPaperPicture(CDIBCtrl& preview, CInterfaceBD* pCatalogue, int productId, const CString& text, int state)
{
    preview.ClearImage();
    const CString path = state == kPaperPictureFile ? text : ContentFolder() + text + ".png";
    if (!text.IsEmpty() && preview.LoadImage(path)) {
        if (state == kPaperPicturePlaceholder)
            preview.DeleteOverlay();
        else
            preview.SetOverlay(pCatalogue, productId);
        return;
    }
    preview.LoadImage(ContentFolder() + "SPLASH.PNG");
    preview.DeleteOverlay();
}

BOOL ReferencePattern(const CString& typed, CString& pattern)
{
    const int n = typed.GetLength();
    // Two characters must follow the digit: "A12" gives no pattern, "A123" is searched as typed.
    for (int i = 0; i + 2 < n; ++i) {
        if (typed[i] < '0' || typed[i] > '9')
            continue;
        pattern = i == 0 ? "*-" + typed : typed;
        return TRUE;
    }
    return FALSE;
}
