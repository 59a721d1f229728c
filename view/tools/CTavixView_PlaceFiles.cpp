// The placements that end by reading files: a metafile converted into page
// objects at the press, and several chosen pictures placed one after the
// other from the press down and to the right.
#include "view/CTavixView.h"

#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "resources/StringIds.h"
#include "view/input/MouseStates.h"

namespace {

constexpr int kPictureFileStep = 20; // pixels between two pictures placed together

} // namespace

void CTavixView::DropConvertedMetafile(int state, CPoint at)
{
    if (!m_pCurrentPage)
        return;
    const POINT point = at;
    const int made = state == MS_PLACE_WMF_CONVERTED
                         ? m_pCurrentPage->ImportMetafile(m_placeFilePath, point, m_placeBlackWhite, nullptr, 0)
                         : m_pCurrentPage->ImportEnhMetafile(m_placeFilePath, point, m_placeBlackWhite, nullptr, 0);
    if (!made)
        AfxMessageBox(IDS_CANNOT_CREATE_OBJECT, MB_OK | MB_ICONEXCLAMATION);
}

void CTavixView::DropPictureFiles(CPoint at)
{
    CTavixApp* app = GetTavixApp();
    if (!app)
        return;
    // Each insertion may change the list; the files chosen now are placed.
    CStringArray files;
    files.Copy(app->m_chosenPictureFiles);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        const CString& path = files[i];
        const CPoint drop = at + CPoint(int(i) * kPictureFileStep, int(i) * kPictureFileStep);
        InsertPictureFile(path, path.Right(3), 0);
        // A file that could not be read starts no placement: no click then,
        // or it would act on whatever lies there.
        if (!IsPlacementState(GetMouseState()))
            continue;
        OnLButtonDown(MK_LBUTTON, drop);
        OnLButtonUp(0, drop);
    }
}
