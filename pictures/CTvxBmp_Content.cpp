// The picture object's content: loading and replacing its picture while
// the frame keeps its centre, sizing, effects and colour adjustments.
#include "pictures/CTvxBmp.h"

#include "document/CPage.h"
#include "drawing/CClone.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransformator.h"
#include "pictures/PictureQuality.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadFile.h"

#include <cmath>

namespace {

// One unit is a hundred-thousandth of a millimetre: 25.4 mm divided by 2,540,000.
constexpr double kUnitsPerInch = 2540000.0;
constexpr int kDefaultDpi = 150;

} // namespace

// Gives the frame its natural size at the stated resolution. At 254 dpi a pixel is 10,000 units,
// so 600 pixels become 6,000,000. The transformations are left alone; callers replay them with
// TransformGeometry.
void CTvxBmp::SizeFromPixels(int pixelWidth, int pixelHeight, int dpi)
{
    // A picture without a usable resolution counts as 150 dpi, which also keeps the division below
    // from meeting zero.
    if (dpi <= 0)
        dpi = kDefaultDpi;
    const double u = kUnitsPerInch / dpi;
    SetFrameRect(CRect(0, 0, int(std::trunc(pixelWidth * u)), int(std::trunc(pixelHeight * u))));
    // Each replayed reflection toggles this flag, so it has to start from 0.
    m_bMirrored = 0;
}

void CTvxBmp::ResetToImageSize(int width, int height, int, int, int)
{
    SetFrameRect(CRect(0, 0, width, height));
    m_bMirrored = 0;
    RemoveAllTransforms();
}

bool CTvxBmp::IsInSelection()
{
    CPage* pPage = GetPage();
    return pPage && pPage->GetSelectionGroup()->Contains(this);
}

// Cancels the shift of the centre by changing the offset in the parent, not the frame. If the
// centre went from 50 to 30, d is 20 and the offset grows by 20. Call it after TransformGeometry,
// when m_rect is final.
void CTvxBmp::KeepCentre(const CRect& oldRect, bool selected)
{
    const CSize d = oldRect.CenterPoint() - m_rect.CenterPoint();
    // Every clone is moved within its own parent; one without a complex parent is skipped.
    auto move = [&d](CDraw* pObject) {
        CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent());
        if (!pParent)
            return;
        POINT at{};
        pParent->GetDirectChildOffset(&at, pObject);
        pParent->SetChildOffset(pObject, at.x + d.cx, at.y + d.cy);
    };
    if (GetParent() && (d.cx != 0 || d.cy != 0)) {
        move(this);
        POSITION pos = nullptr;
        GetFirstClonePosition(pos);
        while (pos)
            move(GetNextClone(pos));
    }
    if (selected) {
        // The callers take selected from IsInSelection, which is true only when there is a page,
        // so GetPage() is not checked again.
        CTmpGroup* pSelection = GetPage()->GetSelectionGroup();
        pSelection->UpdateOffsets();
        pSelection->Refresh();
    } else {
        m_dCacheZoom = -1.0;
    }
}

// Returns 0 when the file cannot be decoded, otherwise the 1 or 2 of FitLoadedPicture.
int CTvxBmp::LoadImageFile(const CString& path, int fit)
{
    if (m_dib.LoadImageFile(path) != SUCCESS)
        return 0;
    return FitLoadedPicture(fit);
}

// Fit 0 keeps the natural size, 1 fits inside the old base, 2 covers it, and other values stretch
// each axis. With an old base of 400 x 200 and a new one of 100 x 100 the factors are 4 and 2: fit
// 1 uses 2, fit 2 uses 4. The result is 2 when a scale was recorded, else 1.
int CTvxBmp::FitLoadedPicture(int fit)
{
    m_dib.m_pOwner = this;
    // The decoded picture carries the file's resolution; the file
    // information alone does not read it for every format.
    const int dpi = m_dib.m_bmpOriginal.XResolution;
    const bool selected = IsInSelection();
    if (selected)
        GetPage()->GetSelectionGroup()->Refresh();
    // Both are copied before SizeFromPixels replaces the frame: the untransformed base serves the
    // fit, the transformed bounds serve the centre.
    const CRect oldRect = m_rect, oldBase = m_rcBase;
    SizeFromPixels(m_dib.m_bmpOriginal.Width, m_dib.m_bmpOriginal.Height, dpi);
    int result = 1;
    // An empty old frame (a new object) has nothing to fit into.
    if (fit != 0 && m_rcBase.Width() > 0 && m_rcBase.Height() > 0 && oldBase.Width() > 0 && oldBase.Height() > 0) {
        double sx = double(oldBase.Width()) / m_rcBase.Width();
        double sy = double(oldBase.Height()) / m_rcBase.Height();
        if (std::fabs(sx - 1) > 0.000001 || std::fabs(sy - 1) > 0.000001) {
            if (fit == 1)
                sx = sy = std::min(sx, sy);
            else if (fit == 2)
                sx = sy = std::max(sx, sy);
            // The tail is replayed first, so the scale acts before existing rotations or slants.
            // Successive loads compound: bases of 400, 100 and 200 record 4, then 0.5, and 200 x
            // 0.5 x 4 is 400 again.
            m_transforms.AddTail(new CTransfItem(0, 0, sx, sy, 0.0, kTransformScale, FALSE));
            result = 2;
        }
    }
    TransformGeometry(FALSE, FALSE);
    KeepCentre(oldRect, selected);
    return result;
}

// Unlike FitLoadedPicture it adds no scale. If the natural size changes, up to dropOldest of the
// oldest records are removed from the tail; with an equal size they all stay valid and are kept.
BOOL CTvxBmp::ReplaceImage(const CDIB& source, int dropOldest, int dpi)
{
    m_dib.Clear();
    source.CopyTo(&m_dib);
    m_dib.m_pOwner = this;
    const bool selected = IsInSelection();
    if (selected)
        GetPage()->GetSelectionGroup()->Refresh();
    const CRect oldRect = m_rect, oldBase = m_rcBase;
    SizeFromPixels(m_dib.m_bmpOriginal.Width, m_dib.m_bmpOriginal.Height, dpi);
    if (m_rcBase.Size() != oldBase.Size()) {
        for (int i = 0; i < dropOldest && !m_transforms.IsEmpty(); ++i) {
            // A record that matches nothing (a NaN from a damaged file)
            // goes all the same.
            const INT_PTR before = m_transforms.GetCount();
            RemoveTransform(m_transforms.GetTail());
            if (m_transforms.GetCount() == before)
                delete m_transforms.RemoveTail();
        }
    }
    TransformGeometry(FALSE, FALSE);
    KeepCentre(oldRect, selected);
    return TRUE;
}

void CTvxBmp::AddEffect(const SEffet& effect, BOOL bApply)
{
    m_dib.AddEffect(effect, bApply);
    if (bApply)
        TransformGeometry(FALSE, FALSE);
}

void CTvxBmp::AddColorizeEffect(int param3, int param4)
{
    SEffet effect;
    effect.m_nType = SEffet::kColorize;
    effect.m_nParam3 = DWORD(param3);
    effect.m_nParam4 = DWORD(param4);
    AddEffect(effect, TRUE);
}

void CTvxBmp::SetColorAdjustments(int brightness, int contrast, int saturation, int hue)
{
    if (!m_dib.m_bmpOriginal.Flags.Allocated)
        return;
    // CDIB leaves the display alone in outline quality.
    m_dib.SetColorAdjustments(brightness, contrast, saturation, hue);
}

BOOL CTvxBmp::GetColorAdjustments(CDIBProperties* pProperties)
{
    if (!m_dib.m_bmpOriginal.Flags.Allocated)
        return FALSE;
    *pProperties = m_dib.GetColorAdjustments();
    return TRUE;
}

// Only group 15 is handled. The colour is stored even without a shadow, because BuildExtrusion
// reads it from m_settings later.
void CTvxBmp::ApplySettings(CSettings settings, int group, BOOL bToChildren)
{
    if (group != 15)
        return;
    m_settings.m_shadowColor = settings.m_shadowColor;
    if (!m_pExtrusion)
        return;
    // The soft shadow has its colour tinted into the bitmap, so it must be rebuilt; the other
    // types take the new settings directly.
    if (m_extrusion.type == 6)
        BuildExtrusion(&m_extrusion);
    else
        m_pExtrusion->ApplySettings(settings, group, bToChildren);
}
