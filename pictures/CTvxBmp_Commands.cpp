// The picture's share of the user interface (context menu, object menu,
// picture bar) and the operations behind the picture commands: resolution,
// cropping, a transparent colour, the selection rectangle, proportions and
// fitting, and the text picture of a merge field's marker.
#include "pictures/CTvxBmp.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "drawing/ObjectCommands.h"
#include "pictures/SEffet.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadDib.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/win/ZqMenu.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "undo/CTransformObjectTask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kTextPictureDpi = 150;
constexpr int kMaxCanvasSide = 999; // three digits in the name
constexpr int kAddressBookDialog = 2;
constexpr int kEffectBlackWhite = 7;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int HalfUpRound(double value) { return TruncLength(std::floor(value + 0.5)); }

double EdgeLength(CPoint a, CPoint b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

bool NameHas(const CString& name, const char* part) { return name.Find(part) >= 0; }

bool Digits(const CString& s, int from, int count)
{
    // The length check comes first so that the loop never reads past the end of the name.
    if (from + count > s.GetLength())
        return false;
    for (int i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

} // namespace

// -- User interface --

void CTvxBmp::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_PICTURE))
        return;
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    if (pDoc && pDoc->HasMergeLink()) {
        menu.AppendSeparator();
        menu.AppendItem(ID_INSERT_MERGE_FIELD, ObjectMenuText(IDS_LINK_TO_FIELD));
        // A merge field's picture comes from the current record, so the items for resampling or
        // exchanging it are taken out.
        if (HasFields()) {
            menu.DeleteItem(ID_PICTURE_RESOLUTION);
            menu.DeleteItem(ID_CHANGE_PICTURE);
        }
    }
    int colourEffect = 0;
    // The first black-and-white or colourise effect in the list decides, and null entries are
    // skipped. Black and white leaves only the restore item, colourise keeps its own item beside
    // restore, and a picture with neither has nothing to restore.
    for (const SEffet* pEffect : m_dib.m_effects)
        if (pEffect && (pEffect->m_nType == kEffectBlackWhite || pEffect->m_nType == SEffet::kColorize)) {
            colourEffect = pEffect->m_nType;
            break;
        }
    if (colourEffect == kEffectBlackWhite) {
        menu.DeleteItem(ID_PICTURE_BLACK_WHITE);
        menu.DeleteItem(ID_PICTURE_COLORIZE);
    } else if (colourEffect == SEffet::kColorize) {
        menu.DeleteItem(ID_PICTURE_BLACK_WHITE);
    } else {
        menu.DeleteItem(ID_PICTURE_RESTORE_COLORS);
    }
    int columns = 0, rows = 0;
    // Cutting to the grid makes sense only on a page divided into at least two parts. The
    // const_cast is needed because GetPartCount is not a const method.
    if (!pPage || const_cast<CPage*>(pPage)->GetPartCount(columns, rows) < 2)
        menu.DeleteItem(ID_PICTURE_CUT_TO_GRID);
    if (AppState().IsHtmlMail()) {
        menu.AppendSeparator();
        menu.AppendItem(ID_HYPERLINK, ObjectMenuText(IDS_HYPERLINK));
    }
    TrackObjectMenu(menu, {100, 564, 620, 635, 725, 142, 555}, pWnd, point);
}

void CTvxBmp::UpdateUI(BOOL bShow)
{
    // Without a frame there is no menu to update and the call does nothing.
    if (CUserServices* pFrame = Frame())
        pFrame->UpdateObjectMenu(bShow, 2,
                                 {-1, int(ID_TEXT_WRAP), int(ID_PICTURE_EFFECTS), int(ID_PICTURE_ADJUST_COLORS), -1,
                                  int(ID_INITIAL_PROPORTION), int(ID_PICTURE_RESOLUTION),
                                  int(ID_CHANGE_PICTURE)});
}

void CTvxBmp::UpdateStyleBar()
{
    if (CUserServices* pFrame = Frame())
        pFrame->ShowContextBar(ContextBar::Picture);
}

// -- Picture operations --

void CTvxBmp::ChangeResolution(double factor, int flag)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    // The factor is inverted below, so it must be positive and finite.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    m_dib.Scale(factor, flag);
    // In the address-book dialog only the pixels change; the base rectangle and the transformation
    // list stay as they were.
    if (AppState().GetViewSuspended() == kAddressBookDialog)
        return;
    // The shown size stays: fewer pixels, scaled back up by the record.
    m_rcBase.right = m_rcBase.left + HalfUpRound(m_rcBase.Width() * factor);
    m_rcBase.bottom = m_rcBase.top + HalfUpRound(m_rcBase.Height() * factor);
    // The record undoes the change of the base rectangle about its top left corner, which stays
    // fixed. With factor 0.5 a base 2000 wide becomes 1000, and the recorded scale of 2.0 shows it
    // at 2000 again. The corners are not rebuilt here.
    m_transforms.AddTail(
        new CTransfItem(m_rcBase.left, m_rcBase.top, 1.0 / factor, 1.0 / factor, 0.0, kTransformScale, TRUE));
}

// Turns the rectangle into fractions of a reference frame, has the picture cut by them and then
// sets the new frame. With bBase the reference is the untransformed base rectangle, else the
// bounds of the corners as shown.
void CTvxBmp::CropImage(int left, int top, int right, int bottom, BOOL bBase)
{
    POINT corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    CRect reference;
    if (bBase) {
        UntransformPoints(corners, 4);
        reference = m_rcBase;
    } else {
        reference = GetCornerBounds();
    }
    // Both sides are divisors below, so an empty frame ends the crop before anything changes.
    if (reference.Width() <= 0 || reference.Height() <= 0)
        return;
    // Mapping back through a turn or a mirroring can tilt the rectangle or swap its sides, so the
    // upright box around all four points is taken.
    CRect crop(corners[0], corners[0]);
    for (const POINT& p : corners) {
        crop.left = std::min<LONG>(crop.left, p.x);
        crop.top = std::min<LONG>(crop.top, p.y);
        crop.right = std::max<LONG>(crop.right, p.x);
        crop.bottom = std::max<LONG>(crop.bottom, p.y);
    }
    // Parts outside the frame are cut off, and a rectangle that misses the frame altogether leaves
    // the picture unchanged.
    if (!crop.IntersectRect(crop, reference))
        return;
    const double w = reference.Width(), h = reference.Height();
    // For a reference starting at 100 and 200 wide, a crop from 150 to 250 gives fl = 0.25 and fw
    // = 0.5. Fractions make the cut independent of the picture's pixel size.
    const double fl = (crop.left - reference.left) / w, ft = (crop.top - reference.top) / h;
    const double fw = (crop.right - reference.left) / w - fl, fh = (crop.bottom - reference.top) / h - ft;
    m_dib.Crop(fl, ft, fw, fh, bBase);
    // The pixels cut from the shown picture already contain the turns and scalings. Keeping the
    // records would apply them a second time.
    if (!bBase)
        RemoveAllTransforms();
    SetCropRect(crop.left, crop.top, crop.right, crop.bottom);
}

void CTvxBmp::MakeColorTransparent(POINT point, BOOL bContiguous, int tolerance, BOOL bKeep)
{
    if (point.x == -1 && point.y == -1)
        return;
    if (m_rcBase.Width() <= 0 || m_rcBase.Height() <= 0)
        return;
    // The original bitmap knows nothing of turns or scalings, so the point must be taken back to
    // the base rectangle before it is turned into a pixel.
    UntransformPoints(&point, 1);
    // With the base at 100 and 400 wide, an original of 800 pixels and a point at 300, the column
    // is (300 - 100) * 800 / 400 = 400.
    const int column = HalfUpRound((double(point.x) - m_rcBase.left) * m_dib.m_bmpOriginal.Width / m_rcBase.Width());
    const int row = HalfUpRound((double(point.y) - m_rcBase.top) * m_dib.m_bmpOriginal.Height / m_rcBase.Height());
    // The picture takes the row before the column, the reverse of the usual x and y order.
    m_dib.MakeColorTransparent(row, column, bContiguous, tolerance, bKeep);
}

void CTvxBmp::SetImageSelection(RECT* pRect)
{
    // A frame without width or height clears the selection just as null does, because the scales
    // below divide by both.
    if (!pRect || m_rect.Width() <= 0 || m_rect.Height() <= 0) {
        m_dib.SetSelectionRect(nullptr);
        return;
    }
    // The caller's own rectangle is changed here, so passing the same one again would shift it
    // twice.
    pRect->left -= m_rect.left;
    pRect->right -= m_rect.left;
    pRect->top -= m_rect.top;
    pRect->bottom -= m_rect.top;
    // The selection lies on the picture as shown, hence the display bitmap and not the original. A
    // frame 300 wide shown with 150 pixels puts an edge at 100 on pixel 50.
    const double sx = double(m_dib.m_bmpDisplay.Width) / m_rect.Width();
    const double sy = double(m_dib.m_bmpDisplay.Height) / m_rect.Height();
    const CRect pixels(HalfUpRound(pRect->left * sx), HalfUpRound(pRect->top * sy), HalfUpRound(pRect->right * sx),
                       HalfUpRound(pRect->bottom * sy));
    m_dib.SetSelectionRect(&pixels);
}

void CTvxBmp::MapPointToPixel(int x, int y, int* pX, int* pY, BOOL bThroughTransforms) const
{
    POINT p{x, y};
    // The scales stay 0 when the frame is empty, so such a call answers pixel (0, 0) instead of
    // dividing by zero. The result is not limited to the bitmap: a point left of the frame gives a
    // negative column.
    double sx = 0, sy = 0;
    CPoint origin;
    if (bThroughTransforms) {
        UntransformPoints(&p, 1);
        origin = m_rcBase.TopLeft();
        if (m_rcBase.Width() > 0 && m_rcBase.Height() > 0) {
            sx = double(m_dib.m_bmpOriginal.Width) / m_rcBase.Width();
            sy = double(m_dib.m_bmpOriginal.Height) / m_rcBase.Height();
        }
    } else {
        origin = m_rect.TopLeft();
        if (m_rect.Width() > 0 && m_rect.Height() > 0) {
            sx = double(m_dib.m_bmpDisplay.Width) / m_rect.Width();
            sy = double(m_dib.m_bmpDisplay.Height) / m_rect.Height();
        }
    }
    *pX = TruncLength((double(p.x) - origin.x) * sx);
    *pY = TruncLength((double(p.y) - origin.y) * sy);
}

CTask* CTvxBmp::MakeInitialProportionTask()
{
    CPage* pPage = GetPage();
    const int pw = m_dib.m_bmpOriginal.Width, ph = m_dib.m_bmpOriginal.Height;
    // The frame's own edges: a turned picture's bounding box would mix them.
    const double width = EdgeLength(m_corners[0], m_corners[1]), height = EdgeLength(m_corners[1], m_corners[2]);
    // All sizes are checked before the selection changes, so a null answer leaves the page as it
    // was.
    if (!pPage || !pPage->m_pDocument || pw <= 0 || ph <= 0 || width <= 0 || height <= 0)
        return nullptr;
    pPage->SelectObject(this, FALSE);
    const double sx = width / pw, sy = height / ph;
    POINT at{};
    pPage->GetChildOffset(&at, this);
    const CPoint centre = m_rect.CenterPoint();
    TransformRequest r;
    r.kind = kTransformAxisScale;
    // Only the axis stretched more is reduced, so the frame never grows. A picture of 400 by 300
    // pixels in a frame of 800 by 300 has sx = 2 and sy = 1, which gives 0.5 and 1.0 and a frame
    // of 400 by 300.
    r.value1 = sy > sx ? 1.0 : sy / sx;
    r.value2 = sy > sx ? sx / sy : 1.0;
    // The picture keeps its turn in degrees; the axis of the scaling is in
    // radians.
    r.value3 = m_dib.m_dAngle / kDegreesPerRadian;
    // The rectangle's centre is in object coordinates; adding the child offset gives its place on
    // the page.
    r.centreX = centre.x + at.x;
    r.centreY = centre.y + at.y;
    r.firstColor[0] = -1; // no gradient
    return new CTransformObjectTask(pPage->m_pDocument, r);
}

void CTvxBmp::FitToFrameProportions()
{
    CPage* pPage = GetPage();
    int pw = m_dib.m_bmpOriginal.Width, ph = m_dib.m_bmpOriginal.Height;
    if (!pPage || pw <= 0 || ph <= 0)
        return;
    // The recorded rotations are added up in radians, because the upright rectangle used below
    // does not show which way the picture lies.
    double turn = 0.0;
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetNext(pos);
        if (pItem->m_kind == kTransformRotate)
            turn += pItem->m_a;
    }
    // True for odd quarter turns within a hundredth of a degree: 90 and 270 both leave 90 after
    // the remainder, while 180 leaves 0.
    const bool turned = std::fabs(std::fmod(std::fabs(turn * kDegreesPerRadian), 180.0) - 90.0) <= 0.01;
    const bool cover = NameHas(m_strName, "Max");
    RecalcBounds(0, 0, 0);
    if (m_rect.Width() <= 0 || m_rect.Height() <= 0)
        return;
    pPage->SelectObject(this, FALSE);
    // After a quarter turn the rectangle's width shows the picture's height, so the pixel sides
    // change places before the ratios are taken.
    if (turned)
        std::swap(pw, ph);
    const double sx = double(m_rect.Width()) / pw, sy = double(m_rect.Height()) / ph;
    // One factor is 1 and the other evens out the ratios. For 400 by 200 pixels in a frame of 400
    // by 400, sx is 1 and sy is 2: fitting inside gives 1 and 0.5, so 400 by 200, and covering
    // gives 2 and 1, so 800 by 400.
    double f1 = sy / sx, f2 = 1.0;
    if ((sx < sy && !cover) || (sx > sy && cover)) {
        f1 = 1.0;
        f2 = sx / sy;
    }
    if (cover && NameHas(m_strName, "Cadre")) {
        if (CDraw* pPartner = GetMaskPartner()) {
            CRect p;
            pPartner->GetRect(&p);
            // The side where the mask's frame is larger in relation to the picture sets the scale.
            // Both factors are multiplied by the same k, so the proportions just found are kept.
            const double k = double(p.Height()) / ph > double(p.Width()) / pw ? double(p.Height()) / m_rect.Height()
                                                                             : double(p.Width()) / m_rect.Width();
            f1 *= k;
            f2 *= k;
        }
    }
    pPage->SelectObject(this, FALSE);
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    const CPoint centre = m_rect.CenterPoint();
    // The scaling is recorded and applied at once through the selection group, about the picture's
    // centre. The group is emptied only after its offsets have gone to the parents.
    pSelection->Transform(COperation(kTransformScale, f1, centre.x, centre.y, f2, 0.0), TRUE, TRUE, TRUE);
    pSelection->PushOffsetsToParents(TRUE);
    pPage->Deselect(0, 0, TRUE);
    pSelection->EmptyLists();
}

// Answers the first child of the masked group that is not this picture, or null when the parent is
// of another kind or has no other child. The pointer still belongs to the group.
CDraw* CTvxBmp::GetMaskPartner()
{
    CComplexDraw* pParent = CComplexDraw::AsComplex(GetParent());
    if (!pParent || (pParent->GetComplexType() != kComplexMaskedPicture &&
                     pParent->GetComplexType() != kComplexMaskedPictureInverted))
        return nullptr;
    for (POSITION pos = pParent->GetFirstChildPosition(nullptr); pos;)
        if (CDraw* pChild = pParent->GetNextChild(&pos); pChild && pChild != this)
            return pChild;
    return nullptr;
}

BOOL CTvxBmp::MakeTextPicture(const CString& text)
{
    // Without a size in the name, the text takes the pixel size of the picture it replaces.
    int w = m_dib.m_bmpOriginal.Width, h = m_dib.m_bmpOriginal.Height;
    // "SXY" names a canvas of its own in characters 5 to 10.
    if (NameHas(m_strName, "SXY") && Digits(m_strName, 4, 6)) {
        // A name such as SXY_300200 gives a canvas of 300 by 200, and a part of 000 is refused by
        // the check below.
        w = std::atoi(m_strName.Mid(4, 3));
        h = std::atoi(m_strName.Mid(7, 3));
    }
    // The name can ask for 999 pixels a side at most, but the size of an existing picture is
    // accepted up to 9990.
    if (w <= 0 || h <= 0 || w > kMaxCanvasSide * 10 || h > kMaxCanvasSide * 10)
        return FALSE;
    struct_LEAD_Bitmap canvas;
    if (L_CreateBitmap(&canvas, w, h, 24, ORDER_BGR, nullptr, 0, TOP_LEFT) != SUCCESS)
        return FALSE;
    L_FillBitmap(&canvas, RGB(0xE1, 0xE1, 0xFF));
    CDC* pDC = L_CreateLeadDC(&canvas);
    if (!pDC) {
        L_FreeBitmap(&canvas);
        return FALSE;
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
    const CSize extent = pDC->GetTextExtent(text);
    const int half = extent.cx / 2;
    // The text is measured in the device context's current font and scaled to about two thirds of
    // the canvas width. An extent of 200 on a canvas of 600 gives half = 100 and s = 2, so about
    // 400 pixels. Text less than two pixels wide keeps scale 1, which avoids dividing by zero.
    const double s = half > 0 ? double(w) / (half * 3) : 1.0;
    LOGFONT lf{};
    if (CFont* pCurrent = pDC->GetCurrentFont())
        pCurrent->GetLogFont(&lf);
    lf.lfHeight = TruncLength(lf.lfHeight * s);
    lf.lfWidth = TruncLength(lf.lfWidth * s);
    lf.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOld = pDC->SelectObject(&font);
    CRect area(0, 0, w, h);
    pDC->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    // The font must be out of the device context before either of them goes away, and the context
    // is deleted before the canvas it draws on is freed.
    pDC->SelectObject(pOld);
    L_DeleteLeadDC(pDC);
    QByteArray packed;
    const int converted = L_ConvertToDIB(&canvas, &packed);
    L_FreeBitmap(&canvas);
    CDIB picture;
    // The object's picture has not been touched up to here, so every failure leaves the old one in
    // place.
    if (converted != SUCCESS || picture.LoadFromGlobal(packed) != SUCCESS)
        return FALSE;
    // The present picture's adjustments are copied first, because ReplaceImage puts the new
    // picture in its place. Passing 0 keeps all recorded transformations.
    m_dib.CopyAdjustmentsTo(picture);
    return ReplaceImage(picture, 0, kTextPictureDpi);
}
