/*
 * Copies, compares, merges and archives a style record and manages the one texture it may own.
 * Plain fields go through CopyFields, while the texture pointer is handled apart, deep-copied or
 * swapped, so that two records do not free the same bitmap. Assignment and MergeGroup build on
 * those copies. Loading reads a layout that depends on the owner's version and converts old fill
 * kinds before the fields are set.
 */
#include "drawing/CSettings.h"

#include "document/ArchivePicture.h"
#include "document/CAppState.h"
#include "drawing/CDraw.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/imaging/LeadFile.h"

#include <algorithm>
#include <memory>
#include <utility>

IMPLEMENT_SERIAL(CSettings, CObject, VERSIONABLE_SCHEMA | 10)

// Old fill kinds 4, 5 and 6 became gradients (kind 7) in version 6.
void CSettings::ConvertOldFill(int& kind, int& style)
{
    // Kinds 4 and 6 take a fixed style. Kind 5 maps by its old style: kind 5 with style 2 becomes
    // kind 7 with style 1005, and a style outside the list is kept. Other kinds pass unchanged.
    if (kind == 4) {
        kind = kFillGradient;
        style = -4000;
    } else if (kind == 5) {
        kind = kFillGradient;
        switch (style) {
        case 0: style = 1001; break;
        case 1: style = 1003; break;
        case 2: style = 1005; break;
        case 3: style = 1007; break;
        case 6: style = 1009; break;
        default: break;
        }
    } else if (kind == 6) {
        kind = kFillGradient;
        style = -3000;
    }
}

CSettings::CSettings(const CSettings& other) : CObject()
{
    CopyFields(other);
    CopyTextureFrom(other);
}

CSettings::CSettings(CSettings&& other) noexcept : CObject()
{
    // The swap hands over the texture and leaves the source with this record's initial null; the
    // source's plain fields stay as they were.
    CopyFields(other);
    std::swap(m_pTexture, other.m_pTexture);
}

// The right side is already a copy: its texture is taken over.
CSettings& CSettings::operator=(CSettings other)
{
    CopyFields(other);
    // The former texture leaves with the parameter, whose destructor frees it.
    std::swap(m_pTexture, other.m_pTexture);
    return *this;
}

// Leaves m_pTexture to the callers: a copied pointer would be freed twice. A new plain field has
// to be added here, or copies and merges lose it.
void CSettings::CopyFields(const CSettings& o)
{
    m_lineJoin = o.m_lineJoin;
    m_lineCap = o.m_lineCap;
    m_endArrow = o.m_endArrow;
    m_startArrow = o.m_startArrow;
    m_dashStyle = o.m_dashStyle;
    m_lineWidth = o.m_lineWidth;
    m_fillColor = o.m_fillColor;
    m_secondColor = o.m_secondColor;
    m_lineColor = o.m_lineColor;
    m_shadowColor = o.m_shadowColor;
    m_fillOpacity = o.m_fillOpacity;
    m_secondOpacity = o.m_secondOpacity;
    m_fillKind = o.m_fillKind;
    m_fillStyle = o.m_fillStyle;
    m_lineWidthPt = o.m_lineWidthPt;
    m_fillParam = o.m_fillParam;
    m_rop = o.m_rop;
    m_gradientPoint = o.m_gradientPoint;
}

CSettings::~CSettings()
{
    FreeTexture();
}

BOOL CSettings::operator!=(const CSettings& o) const
{
    return m_lineJoin != o.m_lineJoin || m_lineCap != o.m_lineCap ||
           m_endArrow != o.m_endArrow || m_startArrow != o.m_startArrow ||
           m_dashStyle != o.m_dashStyle || m_lineWidth != o.m_lineWidth ||
           m_fillColor != o.m_fillColor || m_secondColor != o.m_secondColor ||
           m_lineColor != o.m_lineColor || m_shadowColor != o.m_shadowColor ||
           m_fillOpacity != o.m_fillOpacity || m_secondOpacity != o.m_secondOpacity ||
           m_fillKind != o.m_fillKind || m_fillStyle != o.m_fillStyle ||
           m_lineWidthPt != o.m_lineWidthPt || m_fillParam != o.m_fillParam ||
           m_rop != o.m_rop;
}

void CSettings::MergeGroup(CSettings other, int group)
{
    if (group == 0) {
        m_gradientPoint = other.m_gradientPoint;
        return;
    }
    // The new values are set aside first, since the assignment overwrites them; the cases below
    // then bring back the group's own fields. Group 6, for example, ends as the other record with
    // this one's two line widths.
    CSettings mine(*this);
    *this = std::move(other);
    switch (group) {
    case 1: m_lineJoin = mine.m_lineJoin; break;
    case 2: m_lineCap = mine.m_lineCap; break;
    case 3: m_endArrow = mine.m_endArrow; break;
    case 4: m_startArrow = mine.m_startArrow; break;
    case 5: m_dashStyle = mine.m_dashStyle; break;
    case 6:
        m_lineWidth = mine.m_lineWidth;
        m_lineWidthPt = mine.m_lineWidthPt;
        break;
    case 8: m_fillColor = mine.m_fillColor; break;
    case 9: m_secondColor = mine.m_secondColor; break;
    case 10: m_lineColor = mine.m_lineColor; break;
    case 11:
        m_fillColor = mine.m_fillColor;
        m_lineColor = mine.m_lineColor;
        break;
    case 14:
        m_fillStyle = mine.m_fillStyle;
        m_fillParam = mine.m_fillParam;
        m_fillKind = mine.m_fillKind;
        m_rop = mine.m_rop;
        m_fillOpacity = mine.m_fillOpacity;
        m_secondOpacity = mine.m_secondOpacity;
        // The other record's texture goes into mine and is freed with it on return.
        std::swap(m_pTexture, mine.m_pTexture);
        // A gradient keeps its centre on the object it is applied to.
        if (m_fillKind != kFillGradient && m_fillKind != kFillRays)
            m_gradientPoint = mine.m_gradientPoint;
        break;
    case 15: m_shadowColor = mine.m_shadowColor; break;
    case 16: m_fillParam = mine.m_fillParam; break;
    case 17: m_rop = mine.m_rop; break;
    case 18: m_gradientPoint = mine.m_gradientPoint; break;
    default: break; // 7, 12, 13 and unknown groups keep nothing
    }
}

void CSettings::CopyTextureFrom(const CSettings& other)
{
    if (!other.m_pTexture)
        return;
    auto copy = std::make_unique<struct_LEAD_Bitmap>();
    // The copy is made before the old texture is freed, so a failed copy throws with the record's
    // texture unchanged.
    if (L_CopyBitmap(copy.get(), other.m_pTexture) != SUCCESS)
        AfxThrowMemoryException();
    FreeTexture();
    m_pTexture = copy.release();
}

void CSettings::TakeTexture(struct_LEAD_Bitmap* pTexture)
{
    // Handing back the texture already held must not free it.
    if (pTexture == m_pTexture)
        return;
    FreeTexture();
    m_pTexture = pTexture;
}

void CSettings::FreeTexture()
{
    if (!m_pTexture)
        return;
    L_FreeBitmap(m_pTexture);
    delete m_pTexture;
    m_pTexture = nullptr;
}

void CSettings::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        const int oldLevel = CDraw::OldFormatLevel(ar);
        // End arrows 6 to 10 are stored as 1 to 5, so head 8 is written as 3 and loading adds the
        // 5 back; 0 stays 0.
        const int endArrow = m_endArrow != 0 ? m_endArrow - 5 : 0;
        // The 3.x format has no textures: they are saved as solid fills.
        const int fillKind = oldLevel == 3 && m_fillKind == kFillTexture ? kFillSolid : m_fillKind;
        ar << DWORD(m_lineJoin) << DWORD(m_lineCap) << DWORD(endArrow) << DWORD(m_startArrow);
        ar << DWORD(m_dashStyle) << DWORD(m_lineWidth) << DWORD(m_fillColor)
           << DWORD(m_secondColor) << DWORD(m_lineColor) << DWORD(fillKind);
        ar << DWORD(m_lineWidthPt) << DWORD(m_shadowColor) << DWORD(m_fillStyle)
           << DWORD(m_fillParam) << DWORD(m_rop);
        ar << LONG(m_gradientPoint.x) << LONG(m_gradientPoint.y);
        // Above level 2 the record ends here, without opacities or picture.
        if (oldLevel > 2)
            return;
        ar << DWORD(m_fillOpacity) << DWORD(m_secondOpacity);
        if (m_fillKind == kFillTexture)
            WriteTexture(ar);
        return;
    }

    // Read in the order written: v[0] to v[9] run from line join to fill kind, then come
    // m_lineWidthPt, shadow colour and fill style. The plain fields are set only after the last
    // read, so an archive exception leaves them as they were.
    DWORD v[13];
    for (DWORD& value : v)
        ar >> value;
    int fillKind = int(v[9]);
    int fillStyle = int(v[12]);
    int fillParam = m_fillParam, rop = m_rop;
    // Records before version 9 hold no opacities; the object's present ones then stay.
    int fillOpacity = m_fillOpacity, secondOpacity = m_secondOpacity;
    CPoint gradient = m_gradientPoint;
    if (version >= 6) {
        DWORD param, op;
        LONG gx, gy;
        ar >> param >> op >> gx >> gy;
        fillParam = int(param);
        rop = int(op);
        gradient = CPoint(gx, gy);
        if (version >= 9) {
            DWORD o1, o2;
            ar >> o1 >> o2;
            fillOpacity = int(o1);
            secondOpacity = int(o2);
        } else if (fillStyle != 256 && (fillKind == 0 || fillKind == kFillSolid)) {
            // Versions 6 to 8 only: a style other than 256 is dropped for kind 0 and solid fills.
            fillStyle = 0;
        }
    } else {
        fillParam = 80;
    }
    // The picture follows the numbers, so it has to be read here for the archive to stand at the
    // next record.
    if (fillKind == kFillTexture)
        ReadTexture(ar);
    else if (version < 6)
        ConvertOldFill(fillKind, fillStyle);

    m_lineJoin = int(v[0]);
    m_lineCap = int(v[1]);
    // Wraps like the stored 32 bits for a damaged value (no overflow).
    m_endArrow = v[2] != 0 ? int(v[2] + 5u) : 0;
    m_startArrow = int(v[3]);
    m_dashStyle = int(v[4]);
    m_lineWidth = int(v[5]);
    m_fillColor = v[6];
    m_secondColor = v[7];
    m_lineColor = v[8];
    m_fillKind = fillKind;
    m_lineWidthPt = int(v[10]);
    m_shadowColor = v[11];
    m_fillStyle = fillStyle;
    m_fillParam = fillParam;
    m_rop = rop;
    m_gradientPoint = gradient;
    m_fillOpacity = fillOpacity;
    m_secondOpacity = secondOpacity;
}

void CSettings::WriteTexture(CArchive& ar) const { WriteArchivePicture(ar, m_pTexture); }

// A texture that does not decode leaves none.
void CSettings::ReadTexture(CArchive& ar)
{
    // Freeing first means a failed read ends with a null m_pTexture while the fill kind still says
    // texture, so users of the pointer must check it.
    FreeTexture();
    auto texture = std::make_unique<struct_LEAD_Bitmap>();
    if (ReadArchivePicture(ar, texture.get()))
        m_pTexture = texture.release();
}
