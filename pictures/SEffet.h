#pragma once
// SEffet: one image effect of a picture's effect list, its kind and ten
// parameters, and for the combine effect (kind 8) its own picture.
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <cstdint>
#include <initializer_list>

class CArchive;
struct struct_LEAD_Bitmap;

class SEffet : public CObject {
    DECLARE_SERIAL(SEffet)
public:
    static constexpr int kCombine = 8;
    static constexpr int kColorize = 11;

    SEffet() = default;
    SEffet(const SEffet& other);
    SEffet& operator=(const SEffet& other);
    ~SEffet() override;

    // The kind's name, also the undo label of an added effect; empty for 0.
    void GetName(CString& name) const;
    // The effect's record in a document of that version (see SEffet.cpp).
    virtual void Serialize(CArchive& ar, int version);
    using CObject::Serialize;

    int m_nType = 0; // 1 to 43; 0 no effect
    // Read as unsigned by the effects; 9 and 10 place a centre in percent.
    DWORD m_nParam1 = 0, m_nParam2 = 0, m_nParam3 = 0, m_nParam4 = 0, m_nParam5 = 0;
    DWORD m_nParam6 = 0, m_nParam7 = 0, m_nParam8 = 0, m_nParam9 = 50, m_nParam10 = 50;
    struct_LEAD_Bitmap* m_pBitmap = nullptr; // owned; the combine effect's picture

private:
    void CopyFields(const SEffet& other);
};

// The seed of an effect's random numbers from values of its record and of
// the picture (never the clock): the same record on the same picture draws
// the same numbers.
std::uint32_t EffectSeed(std::initializer_list<DWORD> values);

// Reads count 32-bit values of an effect or frame record, after the one
// leading word more that records read under the legacy-record flag carry.
void ReadPictureRecordValues(CArchive& ar, DWORD* values, int count);
