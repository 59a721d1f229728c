/*
 * Moves values, strings and object graphs between memory and a CFile through one buffer, either
 * loading or storing. Classes and objects share a single numbering in the order they first appear;
 * a later mention is written as just that number. The reader rebuilds the same numbering in
 * m_loadArray, so both sides must advance it at the same points. Objects are registered before
 * their Serialize runs, which lets nested objects refer back to them. Damaged input is reported by
 * exceptions, and storing must end with Close if the caller wants to learn of a failed final
 * write.
 */
#include "platform/afx/CArchive.h"

#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CObject.h"

#include <QString>
#include <algorithm>
#include <string>

namespace {

constexpr WORD kNullTag = 0;
// Announces a class not seen before: its schema, name length and name follow.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
// Says that the real index follows as a DWORD, with the top bit marking a class.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
constexpr WORD kWideMarker = 0xFFFE;
// The framework's limit on a stored class name.
constexpr WORD kMaxClassName = 64;
// Objects nest through their Serialize; a stream nesting deeper than any
// document does is damaged (and would otherwise exhaust the stack).
constexpr int kMaxDepth = 1000;
// Strings are read in pieces, so a claimed length never turns into an
// allocation the stream cannot fill.
constexpr size_t kReadChunk = 64 * 1024;

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile),
      m_bLoading((nMode & load) != 0),
      m_bFlushOnDelete((nMode & bNoFlushOnDelete) == 0),
      m_nBufSize(size_t(std::max(nBufSize, 64)))
{
    if (!pFile)
        AfxThrowInvalidArgException();
    m_strFileName = pFile->GetFilePath();
    // A caller's buffer below 64 bytes is ignored and one of 64 is allocated, so m_nBufSize always
    // matches the memory in use.
    if (lpBuf && nBufSize >= 64) {
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
    } else {
        m_ownBuf.reset(new BYTE[m_nBufSize]);
        m_lpBufStart = m_ownBuf.get();
    }
    m_lpBufCur = m_lpBufStart;
    // Loading starts with an empty buffer; storing with an empty one to fill.
    m_lpBufMax = m_bLoading ? m_lpBufStart : m_lpBufStart + m_nBufSize;
    // The null entry makes tag 0 resolve to a null pointer, and the first class read gets index 1.
    if (m_bLoading)
        m_loadArray.push_back({LoadEntry::object, 0, nullptr}); // index 0: null
}

CArchive::~CArchive()
{
    if (m_pFile && m_bFlushOnDelete) {
        // An exception leaving a destructor would end the program, so a failed final write is
        // dropped here. Call Close beforehand to see it.
        try {
            Close();
        } catch (...) {
        }
    }
}

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

void CArchive::RequireFile() const
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
}

void CArchive::Flush()
{
    RequireFile();
    if (!m_bLoading && m_lpBufCur != m_lpBufStart) {
        const UINT n = UINT(m_lpBufCur - m_lpBufStart);
        m_lpBufCur = m_lpBufStart; // a failed write is not written again
        m_pFile->Write(m_lpBufStart, n);
    }
}

void CArchive::Close()
{
    if (!m_pFile)
        return;
    try {
        Flush();
    } catch (...) {
        // The file is detached even when the flush fails, so the destructor does not try again.
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    // Bytes still in the buffer are lost. Read, Write and Flush throw from here on.
    m_pFile = nullptr;
}

void CArchive::FlushBuffer()
{
    // Unlike Flush, which quietly does nothing while loading, this rejects the wrong direction.
    if (m_bLoading)
        Throw(CArchiveException::readOnly);
    Flush();
}

// Makes at least nNeeded bytes available, reading as much as the buffer holds.
void CArchive::FillBuffer(size_t nNeeded)
{
    RequireFile();
    if (!m_bLoading)
        Throw(CArchiveException::writeOnly);
    // The unread tail moves to the front first. If 3 bytes are left and 4 are needed, those 3 stay
    // in place and the file supplies the rest. The ranges may overlap, hence memmove. nNeeded must
    // not exceed the buffer size.
    size_t have = size_t(m_lpBufMax - m_lpBufCur);
    std::memmove(m_lpBufStart, m_lpBufCur, have);
    m_lpBufCur = m_lpBufStart;
    while (have < nNeeded) {
        const UINT got = m_pFile->Read(m_lpBufStart + have, UINT(m_nBufSize - have));
        if (got == 0)
            break;
        have += got;
    }
    m_lpBufMax = m_lpBufStart + have;
    if (have < nNeeded)
        Throw(CArchiveException::endOfFile);
}

// Returns a short count at the end of the file instead of throwing, so callers that need every
// byte must compare the result.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    RequireFile();
    if (!m_bLoading)
        Throw(CArchiveException::writeOnly);
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT done = std::min(nMax, UINT(m_lpBufMax - m_lpBufCur));
    std::memcpy(out, m_lpBufCur, done);
    m_lpBufCur += done;
    // Large blocks go straight to the caller; small ones through the buffer.
    while (done < nMax && nMax - done >= m_nBufSize) {
        // With 100 bytes buffered, a 4096-byte buffer and a request for 10000, the remaining 9900
        // are asked for directly. If the file gives 6000 of them, the last 3900 go through the
        // buffer.
        const UINT got = m_pFile->Read(out + done, nMax - done);
        if (got == 0)
            return done;
        done += got;
    }
    while (done < nMax) {
        // Emptying the buffer before the read means that reaching the end of the file leaves no
        // stale bytes to be read again.
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
        const UINT got = m_pFile->Read(m_lpBufStart, UINT(m_nBufSize));
        if (got == 0)
            break;
        m_lpBufMax = m_lpBufStart + got;
        const UINT n = std::min(nMax - done, got);
        std::memcpy(out + done, m_lpBufCur, n);
        m_lpBufCur += n;
        done += n;
    }
    return done;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    RequireFile();
    if (m_bLoading)
        Throw(CArchiveException::readOnly);
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    if (nMax <= size_t(m_lpBufMax - m_lpBufCur)) {
        std::memcpy(m_lpBufCur, in, nMax);
        m_lpBufCur += nMax;
        return;
    }
    // Buffered bytes must reach the file before a block that bypasses the buffer, or the order
    // would be wrong. Afterwards the buffer is empty, so a block smaller than it is sure to fit.
    Flush();
    if (nMax >= m_nBufSize) {
        m_pFile->Write(in, nMax);
    } else {
        std::memcpy(m_lpBufCur, in, nMax);
        m_lpBufCur += nMax;
    }
}

// Strings

CArchive& operator<<(CArchive& ar, const CString& str)
{
    const DWORD n = DWORD(str.GetLength());
    // Lengths up to 254 take one byte; 300 becomes 0xFF and a WORD. 65534 would look like the wide
    // marker, so from there on the length goes out as a DWORD after 0xFF and 0xFFFF.
    if (n < 0xFF) {
        ar << BYTE(n);
    } else if (n < kWideMarker) {
        ar << BYTE(0xFF) << WORD(n);
    } else {
        ar << BYTE(0xFF) << WORD(0xFFFF) << n;
    }
    ar.Write(str.GetString(), n);
    return ar;
}

DWORD CArchive::ReadStringLength(bool& bWide)
{
    bWide = false;
    BYTE b = 0;
    WORD w = 0;
    *this >> b;
    if (b < 0xFF)
        return b;
    *this >> w;
    if (w == kWideMarker) {
        // The length follows again, in UTF-16 characters; a second marker
        // is taken as a plain WORD length.
        bWide = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    DWORD dw = 0;
    *this >> dw;
    return dw;
}

void CArchive::ReadBytes(std::string& out, size_t nBytes)
{
    out.clear();
    while (out.size() < nBytes) {
        // A length of 150000 is read in steps of 65536, 65536 and 18928. A stream that ends early
        // throws after at most one unneeded piece has been allocated.
        const size_t step = std::min(kReadChunk, nBytes - out.size());
        const size_t at = out.size();
        out.resize(at + step);
        if (Read(out.data() + at, UINT(step)) != step)
            Throw(CArchiveException::endOfFile);
    }
}

CArchive& operator>>(CArchive& ar, CString& str)
{
    bool wide = false;
    const DWORD n = ar.ReadStringLength(wide);
    std::string bytes;
    // The length is widened to size_t before doubling, since doubling it as a DWORD could wrap.
    ar.ReadBytes(bytes, wide ? size_t(n) * 2 : size_t(n));
    if (wide) {
        std::u16string units(size_t(n), u'\0');
        std::memcpy(units.data(), bytes.data(), bytes.size());
        str = CString::FromQString(QString::fromUtf16(units.data(), qsizetype(n)));
    } else {
        str = CString(std::move(bytes));
    }
    return ar;
}

// Counts

void CArchive::WriteCount(DWORD dwCount)
{
    // 65534 is the largest count that fits the WORD form; 65535 is the escape value and is itself
    // written as a DWORD after it.
    if (dwCount < 0xFFFF) {
        *this << WORD(dwCount);
    } else {
        *this << WORD(0xFFFF) << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    WORD w = 0;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD dw = 0;
    *this >> dw;
    return dw;
}

// Objects

void CArchive::CheckMapCount() const
{
    const size_t count = m_bLoading ? m_loadArray.size() : m_nMapCount;
    if (count >= kMaxMapCount)
        Throw(CArchiveException::badIndex);
}

void CArchive::WriteTag(DWORD index, bool bClass)
{
    // Class 5 is written as 0x8005 and object 5 as 0x0005. Index 40000 needs the long form:
    // 0x7FFF, then 0x80009C40 for a class or 0x00009C40 for an object.
    if (index < kBigObjectTag) {
        *this << WORD(bClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << (bClass ? (kBigClassTag | index) : index);
    }
}

void CArchive::SetStoreSchema(const CRuntimeClass* pClass, UINT nSchema)
{
    // Has to be set before the class is first written, because the schema goes out only with that
    // first appearance. It takes precedence over a family schema.
    m_storeSchemas[pClass] = nSchema;
}

void CArchive::SetStoreSchemaOfFamily(const CRuntimeClass* pBase, UINT nSchema)
{
    m_familySchemas.emplace_back(pBase, nSchema);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (m_bLoading)
        Throw(CArchiveException::readOnly);
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException(); // not a serialisable class
    if (auto it = m_storeMap.find(pClassRef); it != m_storeMap.end()) {
        WriteTag(it->second, true);
        return;
    }
    CheckMapCount();
    const auto over = m_storeSchemas.find(pClassRef);
    UINT schema = pClassRef->m_wSchema;
    if (over != m_storeSchemas.end()) {
        schema = over->second;
    } else {
        // The first registered family that matches wins, so a narrower base class has to be
        // registered before a wider one.
        for (const auto& [pBase, familySchema] : m_familySchemas)
            if (pClassRef->IsDerivedFrom(pBase)) {
                schema = familySchema;
                break;
            }
    }
    const WORD nameLength = WORD(std::strlen(pClassRef->m_lpszClassName));
    *this << kNewClassTag << WORD(schema) << nameLength;
    Write(pClassRef->m_lpszClassName, nameLength);
    // The class takes its number here, ahead of the object being written, just as ReadClass adds
    // its entry before the object's.
    m_storeMap.emplace(pClassRef, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (!pOb) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so they must stay alive until storing ends; another
    // object at a reused address would be written as a reference to the first.
    if (auto it = m_storeMap.find(pOb); it != m_storeMap.end()) {
        WriteTag(it->second, false);
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    CheckMapCount();
    // Registering before Serialize turns a reference back to this object into a tag instead of an
    // endless recursion.
    m_storeMap.emplace(pOb, m_nMapCount++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::WriteUnsharedObject(const CObject* pOb)
{
    WriteClass(pOb->GetRuntimeClass());
    CheckMapCount();
    // Uses up a number, because the reader makes an entry too, but does not record the address.
    // Writing the same object again therefore stores it in full, and temporaries can be written
    // this way. pOb must not be null.
    ++m_nMapCount;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                         DWORD* pObTag)
{
    if (!m_bLoading)
        Throw(CArchiveException::writeOnly);
    WORD tag = 0;
    *this >> tag;
    // Short and long tags are brought to one form with the class flag in the top bit: 0x8005
    // becomes 0x80000005.
    DWORD obTag = 0;
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (DWORD(tag & kClassTag) << 16) | (tag & ~kClassTag);

    // Without the class flag the tag names an object already read, or null. The caller gets the
    // index through pObTag and a null class.
    if (!(obTag & kBigClassTag)) {
        if (pObTag)
            *pObTag = obTag;
        return nullptr;
    }

    const CRuntimeClass* pClassRef = nullptr;
    UINT schema = 0;
    if (tag == kNewClassTag) {
        WORD nameLength = 0;
        WORD stored = 0;
        *this >> stored >> nameLength;
        // The array is zeroed and one longer than the limit, so a name of 64 characters is still
        // terminated. The length is checked before anything is read into it.
        char name[kMaxClassName + 1] = {};
        if (nameLength > kMaxClassName)
            Throw(CArchiveException::badClass);
        if (Read(name, nameLength) != nameLength)
            Throw(CArchiveException::endOfFile);
        pClassRef = CRuntimeClass::FromName(name);
        if (!pClassRef || pClassRef->m_wSchema == 0xFFFF)
            Throw(CArchiveException::badClass);
        // A class without the versionable flag must match the stored schema exactly. A versionable
        // one accepts any and can ask for it with GetObjectSchema.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != stored
            && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            Throw(CArchiveException::badSchema);
        schema = stored;
        CheckMapCount();
        m_loadArray.push_back({LoadEntry::klass, schema, pClassRef});
    } else {
        const DWORD index = obTag & ~kBigClassTag;
        // Entries hold untyped pointers, so the kind is checked before the cast; an index that
        // names an object or the null entry is rejected.
        if (index == 0 || index >= m_loadArray.size() || m_loadArray[index].kind != LoadEntry::klass)
            Throw(CArchiveException::badIndex);
        pClassRef = static_cast<const CRuntimeClass*>(m_loadArray[index].ptr);
        schema = m_loadArray[index].schema;
    }

    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);
    if (pSchema)
        *pSchema = schema;
    if (pObTag)
        *pObTag = 0;
    return pClassRef;
}

// Creates an object of pClass and lets it read itself. An object whose
// reading fails is deleted (nobody else holds it yet), and every object made
// while it was read is struck from the map, so no later reference reaches
// freed memory.
CObject* CArchive::CreateAndRead(const CRuntimeClass* pClass, UINT nSchema)
{
    if (m_nDepth >= kMaxDepth)
        Throw(CArchiveException::badIndex);
    CObject* pOb = pClass->CreateObject();
    if (!pOb)
        Throw(CArchiveException::badClass); // the class cannot be made by name
    const size_t index = m_loadArray.size();
    try {
        CheckMapCount();
        // Entered before Serialize so that nested objects can refer back to this one. In a fresh
        // archive the first object's class is entry 1 and the object entry 2.
        m_loadArray.push_back({LoadEntry::object, 0, pOb});
    } catch (...) {
        delete pOb;
        throw;
    }
    // Nested objects overwrite the schema, so the outer value is put back afterwards, on failure
    // as well.
    const UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nDepth;
    m_reading.push_back(pOb);
    try {
        pOb->Serialize(*this);
    } catch (...) {
        m_reading.pop_back();
        --m_nDepth;
        m_nObjectSchema = savedSchema;
        // Entries are marked dead and not removed, which keeps later indexes right. Class entries
        // stay valid.
        for (size_t i = index; i < m_loadArray.size(); ++i) {
            if (m_loadArray[i].kind == LoadEntry::object)
                m_loadArray[i] = {LoadEntry::dead, 0, nullptr};
        }
        delete pOb;
        throw;
    }
    m_reading.pop_back();
    --m_nDepth;
    m_nObjectSchema = savedSchema;
    return pOb;
}

BOOL CArchive::IsBeingRead(const CObject* pOb) const
{
    // True while the object's Serialize is still running; a pointer obtained from a back reference
    // may be to such a half-read object.
    return std::find(m_reading.begin(), m_reading.end(), pOb) != m_reading.end();
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT schema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &schema, &obTag);
    if (pClassRef) {
        CObject* pOb = CreateAndRead(pClassRef, schema);
        // Set after the object has been read, because objects nested in it change the flag too.
        m_bLastReadNew = true;
        return pOb;
    }
    m_bLastReadNew = false;

    // Tag 0 passes and gives null through the first entry. Class entries and dead ones are
    // refused.
    if (obTag >= m_loadArray.size() || m_loadArray[obTag].kind != LoadEntry::object)
        Throw(CArchiveException::badIndex);
    CObject* pOb = static_cast<CObject*>(const_cast<void*>(m_loadArray[obTag].ptr));
    if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
        Throw(CArchiveException::badClass);
    return pOb;
}

CObject* CArchive::ReadUnsharedObject(const CRuntimeClass* pClassRefRequested)
{
    UINT schema = 0;
    DWORD obTag = 0;
    const CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &schema, &obTag);
    // A null or a reference to an earlier object is an error here, since WriteUnsharedObject
    // always writes the object itself.
    if (!pClassRef)
        Throw(CArchiveException::badIndex);
    // Taken after ReadClass, which may have added a class entry, so it is the slot the object will
    // get. Marking that slot dead keeps the numbering while refusing later references to an object
    // the caller owns alone.
    const size_t index = m_loadArray.size();
    CObject* pOb = CreateAndRead(pClassRef, schema);
    m_loadArray[index] = {LoadEntry::dead, 0, nullptr};
    return pOb;
}

UINT CArchive::GetObjectSchema()
{
    const UINT result = m_nObjectSchema;
    // The schema can be fetched once per object; a second call gives UINT(-1), so a Serialize that
    // needs it twice must keep it.
    m_nObjectSchema = UINT(-1);
    return result;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    // No class is requested, so an object of any serialisable class is accepted;
    // AfxReadTypedObject adds the check.
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CObject* AfxReadTypedObject(CArchive& ar, const CRuntimeClass* pClass)
{
    return ar.ReadObject(pClass);
}

void ThrowArchiveBadFormat(CArchive& ar, int cause)
{
    // An archive that has no file any more still reports the error, with an empty name.
    const CString name = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
    AfxThrowArchiveException(cause, name);
}

void ThrowArchiveBadFormat(CArchive& ar)
{
    ThrowArchiveBadFormat(ar, CArchiveException::badIndex);
}
