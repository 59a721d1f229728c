/*
 * Places a metafile on the page as an upright rectangle. m_rcBase is the rectangle before
 * transformation and m_rect the current one, which can be rebuilt by replaying m_transforms over
 * the base. Draw converts m_rect to device units and leaves the picture itself to Play. An
 * optional outline, owned by the object, goes through the same transformations and gives the shape
 * around which text wraps. The reading and writing helpers come in pairs that must keep the same
 * field order.
 */
#include "pictures/CMetafileObject.h"

#include "document/ArchivePicture.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CUserServices.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTransfItem.h"
#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "drawing/ObjectCommands.h"
#include "platform/afx/CArchive.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "undo/CTransformObjectTask.h"

#include <algorithm>
#include <memory>

namespace {

// The metafile's bytes go to the archive in pieces of this size.
constexpr DWORD kMetafilePiece = 32768;
// The default size: 50 mm.
constexpr double kDefaultSide = 5000000.0;
// The colour values of a transformation task that recolours nothing.
constexpr int kNoRecolour = 0x02000000;

} // namespace

CMetafileObject::CMetafileObject() { m_nHandleMask = 1; }

CMetafileObject::~CMetafileObject() { delete m_pOutline; }

// Starts both rectangles equal. Records already in m_transforms are not cleared, so the next
// replay would apply them to the new base.
void CMetafileObject::SetBaseRect(const CRect& r)
{
    m_rect = r;
    m_rcBase = r;
}

// Scales the frame so that its longer side becomes 5,000,000 units. A frame of 200 x 100 gets s =
// 25000 and becomes 5,000,000 x 2,500,000. The position is scaled too, not moved to the origin.
void CMetafileObject::SetFittedSize(double left, double top, double right, double bottom)
{
    const double side = std::max(right - left, bottom - top);
    // Written as a negation so that a side that is not a number also gets the default square, as a
    // zero or negative one does.
    if (!(side > 0)) {
        SetBaseRect(CRect(0, 0, int(kDefaultSide), int(kDefaultSide)));
        return;
    }
    // Truncated within the int range: a damaged frame may hold any value.
    const double s = 1000.0 / side * 5000.0;
    SetBaseRect(CRect(TruncLength(left * s), TruncLength(top * s), TruncLength(right * s), TruncLength(bottom * s)));
}

void CMetafileObject::WriteBaseRect(CArchive& ar)
{
    ar << LONG(m_rcBase.left) << LONG(m_rcBase.top) << LONG(m_rcBase.right) << LONG(m_rcBase.bottom);
}

// Takes the four values in the order WriteBaseRect stores them. m_rect is not set here;
// TransformGeometry derives it from the base.
void CMetafileObject::ReadBaseRect(CArchive& ar)
{
    LONG l, t, r, b;
    ar >> l >> t >> r >> b;
    m_rcBase = CRect(l, t, r, b);
}

void CMetafileObject::CreateOutline()
{
    auto* pOutline = new CComplexDraw;
    pOutline->SetParent(m_pParent);
    SetOutline(pOutline);
}

// Takes ownership of the outline and deletes the previous one; null just removes it. The equality
// test prevents deleting the very object that is about to be kept.
void CMetafileObject::SetOutline(CComplexDraw* pOutline)
{
    if (pOutline == m_pOutline)
        return;
    delete m_pOutline;
    m_pOutline = pOutline;
}

void CMetafileObject::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT, UINT, COLORREF,
                           INT_PTR)
{
    if (!pDC)
        return;
    const int dx = x - xOrigin, dy = y - yOrigin;
    CRect device;
    DocToDeviceRect(device, m_rect.left + dx, m_rect.top + dy, m_rect.right + dx, m_rect.bottom + dy, zoom);
    // The device rectangle is put in order before Play, so its left and top are never beyond its
    // right and bottom.
    device.NormalizeRect();
    Play(pDC, device);
}

int CMetafileObject::HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL, POINT*, CDC* pDC,
                                   double zoom, int xOrigin, int yOrigin)
{
    // The whole rectangle counts as a hit, whatever the metafile draws inside it. On FALSE neither
    // *ppFound nor the selection is changed.
    if (m_nLockLevel != kLockFree || !m_rect.PtInRect(CPoint(x, y)))
        return FALSE;
    Select(1, pOrigin ? pOrigin->x : 0, pOrigin ? pOrigin->y : 0, pDC, zoom, xOrigin, yOrigin, TRUE);
    *ppFound = this;
    return TRUE;
}

// Rotation, slanting and reflection are dropped before anything is recorded, because an upright
// rectangle cannot express them. They do not reach the outline either.
void CMetafileObject::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL)
{
    switch (op.m_kind) {
    case kTransformRotate:
    case kTransformSlantX:
    case kTransformSlantY:
    case kTransformReflect:
        return;
    default:
        break;
    }
    const CTransformator t(op);
    if (bRecord) {
        // New records go to the head, so the list runs from newest to oldest and TransformGeometry
        // has to walk it from the tail.
        m_transforms.AddHead(
            new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c, op.m_kind, bAboutCentre));
    }
    // Two opposite corners describe the rectangle only while its sides stay upright. A negative
    // scale can swap them, so the result is normalised.
    POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    t.TransformPoints(corners, 2, bAboutCentre);
    m_rect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    m_rect.NormalizeRect();
    if (m_pOutline)
        m_pOutline->Transform(op, FALSE, TRUE, TRUE);
}

void CMetafileObject::TransformGeometry(BOOL, BOOL)
{
    // Each record replays with its own third value and centre flag, so the
    // replay lands where the transformation put the object.
    m_rect = m_rcBase;
    // Replays the oldest record first, since the order changes the result: an edge at 10 doubled
    // about 0 and then shifted by 5 lands at 25, but at 30 the other way round. Starting from the
    // base also keeps rounding from building up over repeated replays.
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        CTransformator t;
        t.SetFromParams(pItem->m_kind, pItem->m_a, pItem->m_center.x, pItem->m_center.y, pItem->m_b, pItem->m_c);
        POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
        t.TransformPoints(corners, 2, pItem->m_bAboutCenter);
        m_rect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        m_rect.NormalizeRect();
    }
    if (m_pOutline)
        m_pOutline->TransformGeometry(FALSE, FALSE);
}

void CMetafileObject::RemoveTransform(const CTransfItem* pKey)
{
    if (!pKey)
        return;
    // The removal may delete the given record itself: both removals take a copy.
    const CTransfItem key(pKey->m_center.x, pKey->m_center.y, pKey->m_a, pKey->m_b, pKey->m_c, pKey->m_kind,
                          pKey->m_bAboutCenter);
    CDraw::RemoveTransform(&key);
    if (m_pOutline)
        m_pOutline->RemoveTransform(&key);
}

void CMetafileObject::RemoveAllTransforms()
{
    CDraw::RemoveAllTransforms();
    if (m_pOutline)
        m_pOutline->RemoveAllTransforms();
}

void CMetafileObject::RemoveTransformsOfKind(int kind)
{
    CDraw::RemoveTransformsOfKind(kind);
    if (m_pOutline)
        m_pOutline->RemoveTransformsOfKind(kind);
}

// One index serves both lists, so the outline must hold the same records in the same order as the
// object.
void CMetafileObject::RemoveTransformAt(int index)
{
    CDraw::RemoveTransformAt(index);
    if (m_pOutline)
        m_pOutline->RemoveTransformAt(index);
}

void CMetafileObject::GetTypeName(CString& name) { name.LoadString(IDS_CLIPART); }

// The caller receives the object's own former wrap; the outline's goes into a local and is
// dropped.
TextWrap* CMetafileObject::ExchangeTextWrap(TextWrap* pOld, TextWrap wrap)
{
    if (m_pOutline) {
        TextWrap discarded;
        m_pOutline->ExchangeTextWrap(&discarded, wrap);
    }
    return CDraw::ExchangeTextWrap(pOld, wrap);
}

int CMetafileObject::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    // An outline without children has no shape to offer, so the object's own span is used instead.
    if (m_pOutline && m_pOutline->GetChildCount() > 0)
        return m_pOutline->GetWrapSpan(band, pSpans);
    return CDraw::GetWrapSpan(band, pSpans);
}

void CMetafileObject::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_METAFILE))
        return;
    if (AppState().IsHtmlMail()) {
        menu.AppendSeparator();
        menu.AppendItem(ID_HYPERLINK, ObjectMenuText(IDS_HYPERLINK));
    }
    TrackObjectMenu(menu, {100, 564, 620, 635, 725, 555}, pWnd, point);
}

void CMetafileObject::UpdateUI(BOOL bShow)
{
    CUserServices* pFrame = Frame();
    if (!bShow) {
        pFrame->UpdateObjectMenu(FALSE, 2, {});
        return;
    }
    pFrame->UpdateObjectMenu(TRUE, 2, {-1, int(ID_TEXT_WRAP), -1, int(ID_INITIAL_PROPORTION)});
}

// Builds, but does not run, a task that scales the object about its centre back to the proportions
// of ProportionReference. Null when the object is on no page.
CTransformObjectTask* CMetafileObject::MakeInitialProportionTask()
{
    CPage* pPage = GetPage();
    if (!pPage)
        return nullptr;
    // The task is given the document and the request but not this object, so the object has to be
    // selected first.
    pPage->SelectObject(this, FALSE);
    const CSize reference = ProportionReference();
    TransformRequest request;
    request.kind = kTransformScale;
    request.centreX = (m_rect.left + m_rect.right) / 2;
    request.centreY = (m_rect.top + m_rect.bottom) / 2;
    request.value1 = request.value2 = 1.0;
    // A reference or a rectangle without size has no proportions to restore.
    if (reference.cx > 0 && reference.cy > 0 && m_rect.Width() > 0 && m_rect.Height() > 0) {
        // Only the side stretched further is reduced, so neither factor exceeds 1. With a
        // reference of 100 x 100 and a rectangle of 300 x 200, fx = 3 and fy = 2, so value1 is 2/3
        // and the result 200 x 200.
        const double fx = double(m_rect.Width()) / reference.cx;
        const double fy = double(m_rect.Height()) / reference.cy;
        if (fy > fx)
            request.value2 = fx / fy;
        else
            request.value1 = fy / fx;
    }
    for (int i = 0; i < 3; ++i)
        request.firstColor[i] = request.lastColor[i] = kNoRecolour;
    return new CTransformObjectTask(pPage->m_pDocument, request);
}

// The base rectangle must travel with the transformations, or a replay on the copy would start
// from the wrong place. The outline is not copied here.
void CMetafileObject::CopyMetafilePart(CMetafileObject* pCopy)
{
    CopyTo(pCopy);
    pCopy->CopyTransforms(m_transforms);
    pCopy->m_rcBase = m_rcBase;
}

// The byte count comes first, so ReadBits knows how much follows: 70000 bytes go out as 32768,
// 32768 and 4464. An empty vector writes just the count 0.
void CMetafileObject::WriteBits(CArchive& ar, const std::vector<unsigned char>& bytes)
{
    ar << DWORD(bytes.size());
    for (size_t at = 0; at < bytes.size(); at += kMetafilePiece)
        ar.Write(bytes.data() + at, UINT(std::min<size_t>(kMetafilePiece, bytes.size() - at)));
}

std::vector<unsigned char> CMetafileObject::ReadBits(CArchive& ar)
{
    DWORD n;
    ar >> n;
    // The count comes from the document, so it is passed on together with an upper bound, not used
    // to reserve memory here.
    const QByteArray bytes = ReadArchiveBlock(ar, n, kMaxArchivePictureBytes, kMetafilePiece);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void CMetafileObject::WriteOutline(CArchive& ar)
{
    ar << DWORD(m_pOutline ? 1 : 0);
    if (m_pOutline)
        m_pOutline->Serialize(ar);
}

// The old outline goes as soon as the flag is read, so the object has none if the flag is not 1 or
// the reading fails.
void CMetafileObject::ReadOutline(CArchive& ar)
{
    DWORD flag;
    ar >> flag;
    SetOutline(nullptr);
    if (flag != 1)
        return;
    // Held locally until it is fully read: an exception then destroys the partial outline, and
    // m_pOutline stays null.
    auto pOutline = std::make_unique<CComplexDraw>();
    pOutline->SetParent(m_pParent);
    // The outline's parts read with the object's own version.
    ar.SetObjectSchema(UINT(GetFormatVersion()));
    try {
        pOutline->Serialize(ar);
    } catch (...) {
        // The schema set for the outline must be withdrawn on this path as well, or it would stay
        // set in the archive after the exception.
        ar.SetObjectSchema(UINT(-1));
        throw;
    }
    ar.SetObjectSchema(UINT(-1));
    SetOutline(pOutline.release());
}
