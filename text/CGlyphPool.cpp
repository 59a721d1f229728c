/*
 * Keeps one copy of each distinct glyph record, in lists found by a key that ShareChar and
 * ReleaseSharedChar both work out from the record itself. Different records may share a key, so
 * equality decides within a list. A pooled record must keep its key: release it, change the
 * private copy, then share that.
 */
#include "text/CGlyphPool.h"

#include <algorithm>
#include <cmath>

CCharList::~CCharList()
{
    for (CChar* record : m_records)
        delete record;
}

uint32_t GlyphPoolKey(const CChar& record)
{
    // The size's truncation wraps like the 32-bit original; no shift of a
    // signed value.
    const double size = std::trunc(record.m_dFontSize);
    // A size that is not finite or lies outside int32_t counts as 0, since converting it would be
    // undefined.
    const uint32_t t = std::isfinite(size) && std::fabs(size) < 2147483648.0
                           ? uint32_t(int32_t(size))
                           : 0u;
    const uint32_t c = uint16_t(int16_t(int8_t(record.m_LogFont.lfFaceName[0])));
    const uint32_t k = record.m_cCode;
    // Size 12, first face byte 65 and code 66 give (12 * 256 + 65) * 256 + 66 = 803138.
    return (((t << 8) + c) << 8) + k;
}

CChar* CGlyphPool::ShareChar(CChar** ppChar)
{
    CChar* record = *ppChar;
    auto& list = m_lists[GlyphPoolKey(*record)];
    if (!list)
        list = std::make_unique<CCharList>();
    for (CChar* pooled : list->m_records) {
        if (!(*pooled == *record))
            continue;
        ++pooled->m_nRefCount;
        // A record shared again while pooled matches itself; deleting it then would leave a
        // dangling pointer in the list.
        if (pooled != record) {
            record->FreeOutline();
            delete record;
        }
        return *ppChar = pooled;
    }
    list->m_records.push_back(record);
    return record;
}

CChar* CGlyphPool::ReleaseSharedChar(CChar** ppChar, BOOL bDelete)
{
    CChar* record = *ppChar;
    const auto found = m_lists.find(GlyphPoolKey(*record));
    if (found == m_lists.end())
        return nullptr;
    std::vector<CChar*>& records = found->second->m_records;
    // Compared by address, so an equal record outside the pool is not found and *ppChar stays
    // unchanged.
    const auto node = std::find(records.begin(), records.end(), record);
    if (node == records.end())
        return nullptr;
    if (record->m_nRefCount <= 1) {
        records.erase(node);
        if (bDelete) {
            delete record;
            return *ppChar = nullptr;
        }
        return record;
    }
    --record->m_nRefCount;
    if (bDelete)
        return record;
    auto* copy = new CChar;
    *copy = *record;
    copy->m_nRefCount = 1;
    return *ppChar = copy;
}

const CCharList* CGlyphPool::Lookup(uint32_t key) const
{
    const auto found = m_lists.find(key);
    return found == m_lists.end() ? nullptr : found->second.get();
}

std::vector<std::pair<uint32_t, int>> CGlyphPool::CountReferences() const
{
    std::vector<std::pair<uint32_t, int>> out;
    for (const auto& [key, list] : m_lists) {
        int sum = 0;
        for (const CChar* p : list->m_records)
            sum += p ? p->m_nRefCount : 0;
        // Lists emptied by releases stay in the map and are left out here.
        if (sum != 0)
            out.emplace_back(key, sum);
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {
CGlyphPool* g_installedGlyphPool = nullptr;
}

CGlyphPool& GlyphPool()
{
    static CGlyphPool fallback;
    return g_installedGlyphPool ? *g_installedGlyphPool : fallback;
}

// A switch moves no records: one pooled before it is not found in the new pool.
void SetGlyphPool(CGlyphPool* pPool) { g_installedGlyphPool = pPool; }
