#pragma once
// CArchive: the framework's binary archive, byte for byte, so that documents,
// templates and saved objects keep their format. Little-endian throughout.
//
//   string  length < 255: BYTE; < 0xFFFE: 0xFF, WORD; else 0xFF, 0xFFFF, DWORD;
//           then the bytes. On reading, 0xFF 0xFFFE marks a UTF-16 string
//           whose length (in characters) follows again.
//   object  WORD 0 null | 0xFFFF new class: WORD schema, WORD name length,
//           name, then the object | 0x8000|i a class seen before, then the
//           object | i an object seen before. Indices of 0x7FFF and above:
//           WORD 0x7FFF, DWORD i (0x80000000 set for a class).
//           Classes and objects share one counter starting at 1.
//   count   WORD, or 0xFFFF and a DWORD.
//
// Whatever the input, reading ends in a CArchiveException (endOfFile,
// badIndex, badClass, badSchema), never in a crash or in an allocation of a
// size read from the stream.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <bit>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

class CDocument;
class CFile;
class CObject;
struct CRuntimeClass;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes a storing archive unless bNoFlushOnDelete; a failure then is
    // lost, so savers end with Close(), which reports it.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    CFile* GetFile() const { return m_pFile; }

    // Storing: hands the buffered bytes to the file (the file's own Flush is
    // separate). Loading: nothing; read-ahead bytes stay buffered.
    void Flush();
    // Flushes, then detaches from the file (which stays open).
    void Close();
    // Detaches from the file without writing anything further.
    void Abort();

    // Raw blocks. Read returns the count read, less only at the end of the file.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // LONG is int here, so one operator serves both.
    CArchive& operator<<(BYTE by) { return Put(by); }
    CArchive& operator<<(WORD w) { return Put(w); }
    CArchive& operator<<(LONG l) { return Put(l); }
    CArchive& operator<<(DWORD dw) { return Put(dw); }
    CArchive& operator<<(float f) { return Put(f); }
    CArchive& operator<<(double d) { return Put(d); }
    CArchive& operator>>(BYTE& by) { return Get(by); }
    CArchive& operator>>(WORD& w) { return Get(w); }
    CArchive& operator>>(LONG& l) { return Get(l); }
    CArchive& operator>>(DWORD& dw) { return Get(dw); }
    CArchive& operator>>(float& f) { return Get(f); }
    CArchive& operator>>(double& d) { return Get(d); }
    // These would silently take the size of int; cast to BYTE or WORD.
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(char) = delete;
    CArchive& operator<<(short) = delete;
    CArchive& operator>>(bool&) = delete;
    CArchive& operator>>(char&) = delete;
    CArchive& operator>>(short&) = delete;

    // Objects. ReadObject with a class raises badClass for an object of any
    // class not derived from it.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // An object that nothing refers to, such as a temporary: it is written
    // as a new object and takes its index, but is never written as a
    // reference, so a later temporary at the same address is not mistaken
    // for it. Its reading counterpart refuses a reference, hands the object
    // to the caller and strikes it from the map, so no later reference can
    // reach it after the caller freed it.
    void WriteUnsharedObject(const CObject* pOb);
    CObject* ReadUnsharedObject(const CRuntimeClass* pClassRefRequested);
    // The class of the next object (null for an object tag, which goes to
    // *pObTag); *pSchema receives the stored schema.
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                                   UINT* pSchema = nullptr, DWORD* pObTag = nullptr);

    // Whether pOb is still reading itself (an ancestor of the object being
    // read): an owner must refuse it, since a failed read deletes it.
    BOOL IsBeingRead(const CObject* pOb) const;

    // Whether the last ReadObject made its object (rather than answering a
    // reference or null): an owner takes only what it made.
    BOOL LastReadWasNew() const { return m_bLastReadNew; }

    // The stored schema of the object being read, once; -1 after that.
    UINT GetObjectSchema();
    // An owner that reads a part object without its class information
    // hands it the schema to read with (-1 for none).
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }
    // A per-save override: the schema written for pClass in this archive, so
    // an older format can be saved under its older number.
    void SetStoreSchema(const CRuntimeClass* pClass, UINT nSchema);
    // The same for every class derived from pBase (pBase too) that has no
    // override of its own: an older format's records of a whole family.
    void SetStoreSchemaOfFamily(const CRuntimeClass* pBase, UINT nSchema);

    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    CDocument* m_pDocument = nullptr;

private:
    friend CArchive& operator<<(CArchive& ar, const CString& str);
    friend CArchive& operator>>(CArchive& ar, CString& str);

    static_assert(std::endian::native == std::endian::little,
                  "the archive copies little-endian values as they lie in memory");

    template <class T> CArchive& Put(T value)
    {
        if (size_t(m_lpBufMax - m_lpBufCur) < sizeof(T))
            FlushBuffer();
        std::memcpy(m_lpBufCur, &value, sizeof(T));
        m_lpBufCur += sizeof(T);
        return *this;
    }
    template <class T> CArchive& Get(T& value)
    {
        if (size_t(m_lpBufMax - m_lpBufCur) < sizeof(T))
            FillBuffer(sizeof(T));
        std::memcpy(&value, m_lpBufCur, sizeof(T));
        m_lpBufCur += sizeof(T);
        return *this;
    }

    // One entry of the reading map: a class, an object, or an object whose
    // reading failed (deleted; referring to it is an error).
    struct LoadEntry {
        enum Kind : BYTE { object, klass, dead } kind;
        UINT schema; // stored schema of a class
        const void* ptr;
    };

    [[noreturn]] void Throw(int cause) const;
    void RequireFile() const;
    void FlushBuffer();
    void FillBuffer(size_t nNeeded);
    void WriteTag(DWORD index, bool bClass);
    DWORD ReadStringLength(bool& bWide);
    void CheckMapCount() const;
    CObject* CreateAndRead(const CRuntimeClass* pClass, UINT nSchema);
    void ReadBytes(std::string& out, size_t nBytes);

    CFile* m_pFile;
    bool m_bLoading;
    bool m_bFlushOnDelete;
    CString m_strFileName; // named by the exceptions
    std::unique_ptr<BYTE[]> m_ownBuf;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    size_t m_nBufSize;

    UINT m_nObjectSchema = UINT(-1);
    DWORD m_nMapCount = 1;                                  // storing
    std::unordered_map<const void*, DWORD> m_storeMap;      // storing
    std::unordered_map<const CRuntimeClass*, UINT> m_storeSchemas;
    std::vector<std::pair<const CRuntimeClass*, UINT>> m_familySchemas;
    std::vector<LoadEntry> m_loadArray;                     // loading
    int m_nDepth = 0;                                       // objects being read
    bool m_bLastReadNew = false;
    std::vector<const CObject*> m_reading;                  // those objects, outermost first
};

// A damaged input: the archive exception (CArchiveException::badIndex, or
// the cause given) naming the archive's file.
[[noreturn]] void ThrowArchiveBadFormat(CArchive& ar);
[[noreturn]] void ThrowArchiveBadFormat(CArchive& ar, int cause);

// Writes a list of objects as the framework's list archive does: the count,
// then each object.
template <class List> void WriteObjectList(CArchive& ar, const List& list)
{
    ar.WriteCount(DWORD(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;)
        ar.WriteObject(list.GetNext(pos));
}

CArchive& operator<<(CArchive& ar, const CString& str);
CArchive& operator>>(CArchive& ar, CString& str);
CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);
