#pragma once
// Archive records written out by hand, and archives over memory to store
// into and load from.
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pavo_test {

using Bytes = std::vector<BYTE>;

// Little-endian record builder: Rec().dw(1).f32(0.5f).b(1).bytes
struct Rec {
    Bytes bytes;

    template <class T> Rec& raw(T v)
    {
        const auto* p = reinterpret_cast<const BYTE*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
        return *this;
    }
    Rec& dw(DWORD v) { return raw(v); }
    Rec& l(LONG v) { return raw(v); }
    Rec& w(WORD v) { return raw(v); }
    Rec& b(BYTE v) { return raw(v); }
    Rec& f32(float v) { return raw(v); }
    Rec& append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // The tag of a class's first appearance in an archive.
    Rec& newClass(const char* name, WORD schema)
    {
        w(0xFFFF).w(schema).w(WORD(std::strlen(name)));
        bytes.insert(bytes.end(), name, name + std::strlen(name));
        return *this;
    }
};

template <class F> Bytes Store(F write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    Bytes out(size_t(file.GetLength()));
    file.Seek(0, CFile::begin);
    if (!out.empty())
        file.Read(out.data(), UINT(out.size()));
    return out;
}

// Runs read over an archive of the bytes; returns how many were left unread.
template <class F> size_t Load(const Bytes& bytes, F read)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    BYTE rest[256];
    size_t left = 0;
    for (UINT n; (n = ar.Read(rest, sizeof rest)) > 0;)
        left += n;
    return left;
}

// The object stored alone and read back as a new object.
template <class T> T* RoundTrip(CObject* pObject)
{
    const Bytes bytes = Store([&](CArchive& ar) { ar << pObject; });
    CObject* p = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> p; });
    return static_cast<T*>(p);
}

// The bytes with the first occurrence of part replaced (same length).
inline Bytes Patched(Bytes bytes, const Bytes& part, const Bytes& with)
{
    auto at = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
    if (at != bytes.end())
        std::copy(with.begin(), with.end(), at);
    return bytes;
}

} // namespace pavo_test
