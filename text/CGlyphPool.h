#pragma once
// The pool in which the characters of graphic text share equal glyph
// records: each distinct record once, with a reference count, copied before
// a change. The application object owns one and installs it; the model
// reaches it through GlyphPool().
#include "text/glyph/CChar.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The records that share one key; owns them.
class CCharList {
public:
    CCharList() = default;
    ~CCharList();
    CCharList(const CCharList&) = delete;
    CCharList& operator=(const CCharList&) = delete;

    std::vector<CChar*> m_records;
};

// (((size << 8) + first face byte) << 8) + code low byte, in unsigned 32-bit
// arithmetic; the face's first byte is taken as signed and widened to 16 bits
// (128 to 255 give 65408 to 65535), the size truncated toward zero.
uint32_t GlyphPoolKey(const CChar& record);

class CGlyphPool {
public:
    CGlyphPool() = default;
    CGlyphPool(const CGlyphPool&) = delete;
    CGlyphPool& operator=(const CGlyphPool&) = delete;

    // The pooled record to use from now on (also stored in *ppChar): an
    // equal record already pooled, whose count grows (the given one is then
    // deleted), or the given record itself, added with its count.
    CChar* ShareChar(CChar** ppChar);
    // Gives a record back: null when it is not pooled (or was deleted); with
    // count 1 it leaves the pool (deleted with bDelete, else the caller's);
    // above 1 the count drops and, without bDelete, a private copy with count
    // 1 comes back for the caller to change. *ppChar receives the result.
    CChar* ReleaseSharedChar(CChar** ppChar, BOOL bDelete);

    // Deletes every list and its records.
    void RemoveAll() { m_lists.clear(); }
    size_t GetListCount() const { return m_lists.size(); }
    // The records under a key (null when no list was made for it).
    const CCharList* Lookup(uint32_t key) const;
    // Each key with the sum of its records' counts, by key: what the pool
    // holds, for checks that edits give every reference back.
    std::vector<std::pair<uint32_t, int>> CountReferences() const;

private:
    std::unordered_map<uint32_t, std::unique_ptr<CCharList>> m_lists;
};

// The pool in use: the one installed (not owned), else a program-wide one.
CGlyphPool& GlyphPool();
void SetGlyphPool(CGlyphPool* pPool);
