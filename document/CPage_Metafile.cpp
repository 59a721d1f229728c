// Metafile files converted into page objects: the group that receives them,
// its placement on the page, and the clip-art object whose outline they
// fill instead.
#include "document/CPage.h"

#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "document/MetafileConversion.h"
#include "pictures/CMetafileObject.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileRecords.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CWaitCursor.h"
#include "undo/CCreateObjectTask.h"

#include <QFile>

#include <memory>

namespace {

// Whether the file starts with the placeable header: without one, the
// metafile's window records give its extent.
bool HasPlaceableHeader(const CString& path)
{
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    metafile::Cursor c(reinterpret_cast<const unsigned char*>(head.constData()), size_t(head.size()));
    return c.U32() == metafile::kPlaceableKey;
}

// Runs the conversion into the group, onto the target rectangle when one is
// given; false, with the reader's message for a Windows metafile shown, when
// the file cannot be read or is damaged.
bool ConvertFile(const CString& path, BOOL bEnhanced, CComplexDraw* pGroup, const RECT* pTarget)
{
    if (bEnhanced) {
        HENHMETAFILE hemf = OpenEnhancedMetafile(path);
        if (!hemf)
            return false;
        const bool done = ConvertEnhancedMetafile(hemf, pGroup, pTarget);
        DeleteEnhMetaFile(hemf);
        return done;
    }
    int width = 0, height = 0, inch = 0;
    POINT origin;
    UINT message = 0;
    HMETAFILE hmf = ReadPlaceableMetafile(path, &width, &height, &inch, &origin, &message);
    if (!hmf) {
        if (message)
            UserServices().ShowMessage(message, MB_ICONSTOP);
        return false;
    }
    const bool done = ConvertWindowsMetafile(hmf, SIZE{width, height}, !HasPlaceableHeader(path), pGroup, pTarget);
    DeleteMetaFile(hmf);
    return done;
}

} // namespace

CDraw* CPage::ConvertMetafile(const CString& path, BOOL bEnhanced, int mode, CDraw* pObject, int colorValue)
{
    CWaitCursor wait;
    auto* pTarget = dynamic_cast<CMetafileObject*>(pObject);
    if (pObject && (!pTarget || !pTarget->GetOutline()))
        return nullptr;
    // A fresh group, so that a damaged metafile adds nothing anywhere.
    auto pGroup = std::make_unique<CComplexDraw>();
    pGroup->SetInternalName(pTarget ? pTarget->GetOutline()->GetInternalName()
                                    : MetafileGroupName(mode, colorValue));
    pGroup->SetParent(pTarget ? pTarget->GetOutline()->GetParent() : this);
    // The clip art's shapes are converted straight onto its rectangle, as it
    // plays its drawing: no recorded scaling that a removal of the object's
    // transformations would take away from the outline.
    CRect target;
    if (pTarget)
        pTarget->GetRect(&target);
    if (!ConvertFile(path, bEnhanced, pGroup.get(), pTarget ? &target : nullptr) || pGroup->GetChildCount() == 0)
        return nullptr;
    pGroup->RecalcBounds(0, 0, 1);
    if (pTarget) {
        CComplexDraw* pOutline = pGroup.release();
        pTarget->SetOutline(pOutline);
        return pOutline;
    }
    if (pGroup->GetChildCount() == 1) {
        POSITION pos;
        pGroup->GetFirstChildPosition(&pos);
        CDraw* pOnly = pGroup->GetNextChild(&pos);
        pGroup->RemoveChild(pOnly, 0);
        pOnly->SetParent(this);
        return pOnly;
    }
    return pGroup.release();
}

CDraw* CPage::PlaceConverted(CDraw* pObject, POINT at)
{
    if (m_pDocument && GetView()) {
        m_pDocument->m_taskStack.AddTask(new CCreateObjectTask(m_pDocument, pObject, at.x, at.y, 2, TRUE,
                                                               CCreateObjectTask::kQuiet, this));
    } else {
        AddOffsetsHead(&at);
        AddChildHead(at.x, at.y, pObject);
    }
    return pObject;
}

CDraw* CPage::ImportMetafile(const CString& path, POINT at, int mode, CDraw* pObject, int colorValue)
{
    CDraw* pMade = ConvertMetafile(path, FALSE, mode, pObject, colorValue);
    return pMade && !pObject ? PlaceConverted(pMade, at) : pMade;
}

CDraw* CPage::ImportEnhMetafile(const CString& path, POINT at, int mode, CDraw* pObject, int colorValue)
{
    CDraw* pMade = ConvertMetafile(path, TRUE, mode, pObject, colorValue);
    return pMade && !pObject ? PlaceConverted(pMade, at) : pMade;
}
