/*
 * Stores one picture effect as a kind, ten parameters and an optional picture that the object
 * owns. Copying duplicates the picture, so no two effects share one. Serialize handles two record
 * layouts, chosen by the target format when storing and by the version when loading. The helpers
 * at the top also give effects a repeatable random seed and read the leading values of a record.
 */
#include "pictures/SEffet.h"

#include "document/ArchivePicture.h"
#include "document/CAppState.h"
#include "drawing/CDraw.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/imaging/LeadBitmap.h"
#include "resources/StringIds.h"

#include <array>
#include <cstring>
#include <memory>

IMPLEMENT_SERIAL(SEffet, CObject, 10)

namespace {

// Indexed by the kind stored in documents, so entries must keep their places. Kinds 3 and 33 share
// the emboss name, and 37 and 38 the page curl name.
constexpr std::array<UINT, 44> kEffectNames = {
    0,
    IDS_EFFECT_NOISE, IDS_EFFECT_BLUR, IDS_EFFECT_EMBOSS, IDS_EFFECT_MOSAIC, IDS_EFFECT_SOLARIZE,
    IDS_EFFECT_POSTERIZE, IDS_EFFECT_GRAYSCALE, IDS_EFFECT_COMBINE, IDS_EFFECT_PICTURE,
    IDS_EFFECT_OIL_PAINT, IDS_EFFECT_COLORIZE, IDS_EFFECT_WIND, IDS_EFFECT_MOTION_BLUR,
    IDS_EFFECT_PIXELATE, IDS_EFFECT_BRICKS, IDS_EFFECT_CLOUDS, IDS_EFFECT_TEXTURE,
    IDS_EFFECT_LIGHT, IDS_EFFECT_LENS_FLARE, IDS_EFFECT_GLOW, IDS_EFFECT_IMPRESSIONIST,
    IDS_EFFECT_POINTILLIST, IDS_EFFECT_WATERCOLOR, IDS_EFFECT_ART_MOSAIC, IDS_EFFECT_SPHERIZE,
    IDS_EFFECT_MAGNIFY, IDS_EFFECT_RIPPLE, IDS_EFFECT_GLASS_TILES, IDS_EFFECT_SPHERE_MIRROR,
    IDS_EFFECT_FOLDS, IDS_EFFECT_ANAMORPHOSIS, IDS_EFFECT_SHADOWS, IDS_EFFECT_EMBOSS,
    IDS_EFFECT_NEON, IDS_EFFECT_CONTOUR_LINES, IDS_EFFECT_OUTLINES, IDS_EFFECT_PAGE_CURL,
    IDS_EFFECT_PAGE_CURL, IDS_EFFECT_EMBROIDERY, IDS_EFFECT_TILING, IDS_EFFECT_FRACTAL_SCREEN,
    IDS_EFFECT_FRACTALIZE, IDS_EFFECT_OCEAN,
};

// Records of documents before version 9: kind, two parameters, then bytes
// of a layout nothing reads any more.
constexpr UINT kOldRecordTail = 136;

// Null means either that there was no source or that the copy failed; in the second case the
// unique_ptr releases the half-made bitmap structure.
struct_LEAD_Bitmap* CopyOf(const struct_LEAD_Bitmap* pSource)
{
    if (!pSource)
        return nullptr;
    auto copy = std::make_unique<struct_LEAD_Bitmap>();
    if (L_CopyBitmap(copy.get(), pSource) != SUCCESS)
        return nullptr;
    return copy.release();
}

// Takes the pointer by reference and clears it, so a second call does nothing.
void FreeOwned(struct_LEAD_Bitmap*& pBitmap)
{
    if (!pBitmap)
        return;
    L_FreeBitmap(pBitmap);
    delete pBitmap;
    pBitmap = nullptr;
}

} // namespace

std::uint32_t EffectSeed(std::initializer_list<DWORD> values)
{
    std::uint32_t seed = 2166136261u;
    // Unsigned arithmetic wraps at 32 bits, and each step depends on the one before, so the order
    // of the values matters. An empty list gives the starting value.
    for (DWORD v : values)
        seed = (seed ^ v) * 16777619u;
    return seed;
}

void ReadPictureRecordValues(CArchive& ar, DWORD* values, int count)
{
    // The extra word is skipped once per call, not once per value, so a record's values have to be
    // read in a single call.
    if (AppState().GetLegacyRecordFlag() == 2) {
        DWORD ignored;
        ar >> ignored;
    }
    for (int i = 0; i < count; ++i)
        ar >> values[i];
}

SEffet::SEffet(const SEffet& other) : CObject()
{
    CopyFields(other);
    m_pBitmap = CopyOf(other.m_pBitmap);
}

SEffet& SEffet::operator=(const SEffet& other)
{
    // Without this test, assigning an effect to itself would free the picture before copying it.
    if (this == &other)
        return *this;
    CopyFields(other);
    FreeOwned(m_pBitmap);
    m_pBitmap = CopyOf(other.m_pBitmap);
    return *this;
}

SEffet::~SEffet() { FreeOwned(m_pBitmap); }

void SEffet::CopyFields(const SEffet& o)
{
    m_nType = o.m_nType;
    m_nParam1 = o.m_nParam1, m_nParam2 = o.m_nParam2, m_nParam3 = o.m_nParam3;
    m_nParam4 = o.m_nParam4, m_nParam5 = o.m_nParam5, m_nParam6 = o.m_nParam6;
    m_nParam7 = o.m_nParam7, m_nParam8 = o.m_nParam8, m_nParam9 = o.m_nParam9;
    m_nParam10 = o.m_nParam10;
}

void SEffet::GetName(CString& name) const
{
    name.Empty();
    if (m_nType == 0)
        return;
    // Kinds outside 1 to 43, for example 50 or a negative one from a damaged record, get the
    // general picture name instead of reading past the table.
    const UINT id = m_nType > 0 && m_nType < int(kEffectNames.size()) ? kEffectNames[size_t(m_nType)]
                                                                        : IDS_EFFECT_PICTURE;
    name.LoadString(id);
}

// Current form: kind and ten parameters (44 bytes), a DWORD telling whether
// a PNG of the effect's picture follows (DWORD n and n bytes). Before
// version 9: kind, parameters 3 and 4, 136 unused bytes. The 3.x save
// writes that same form, keeping the kinds it knew (7 and below).
void SEffet::Serialize(CArchive& ar, int version)
{
    // Storing and loading both walk this table, which fixes the parameter order in the record.
    DWORD* params[10] = {&m_nParam1, &m_nParam2, &m_nParam3, &m_nParam4, &m_nParam5,
                         &m_nParam6, &m_nParam7, &m_nParam8, &m_nParam9, &m_nParam10};
    if (ar.IsStoring()) {
        if (CDraw::OldFormatLevel(ar) >= 3) {
            ar << DWORD(m_nType <= 7 ? m_nType : 0) << m_nParam3 << m_nParam4;
            const BYTE zeros[kOldRecordTail] = {};
            ar.Write(zeros, kOldRecordTail);
            return;
        }
        ar << DWORD(m_nType);
        for (DWORD* p : params)
            ar << *p;
        ar << DWORD(m_pBitmap ? 1 : 0);
        if (m_pBitmap)
            WriteArchivePicture(ar, m_pBitmap);
        return;
    }
    // The old picture goes first, so an old record or one without a picture leaves the pointer
    // null.
    FreeOwned(m_pBitmap);
    if (version < 9) {
        // The old record is 12 bytes of values and a 136-byte tail, 148 in all. The tail must be
        // consumed to reach the next record. Parameters other than 3 and 4 keep the values they
        // had.
        DWORD type;
        ar >> type >> m_nParam3 >> m_nParam4;
        BYTE tail[kOldRecordTail];
        if (ar.Read(tail, kOldRecordTail) != kOldRecordTail)
            ThrowArchiveError(ar, CArchiveException::endOfFile);
        // Old kind 8 becomes no effect and old kind 10 becomes 11, colorize; the others keep their
        // number.
        m_nType = type == 8 ? 0 : type == 10 ? 11 : int(type);
        return;
    }
    DWORD values[11];
    ReadPictureRecordValues(ar, values, 11);
    m_nType = int(values[0]);
    for (int i = 0; i < 10; ++i)
        *params[i] = values[i + 1];
    DWORD hasBitmap;
    ar >> hasBitmap;
    if (hasBitmap == 0)
        return;
    // The bitmap is handed over only after a successful read. On failure it is released and the
    // effect stays without a picture.
    auto bitmap = std::make_unique<struct_LEAD_Bitmap>();
    if (ReadArchivePicture(ar, bitmap.get()))
        m_pBitmap = bitmap.release();
}
