#pragma once
// The golden document files of the tests, written out by hand. The files in
// tests/data/document/ hold the same bytes (the fuzz target's seeds).
#include "tests/common/TestUtil.h"
#include "document/CTavixDoc.h"
#include "tests/drawing/ArchiveBytes.h"

#include <QFile>
#include <cstring>

namespace document_test {

using pavo_test::Bytes;
using pavo_test::Rec;

// A short string: its length byte and its characters.
inline Bytes Str(const char* text)
{
    Rec r;
    r.b(BYTE(std::strlen(text)));
    for (const char* p = text; *p; ++p)
        r.b(BYTE(*p));
    return r.bytes;
}

inline Bytes Header(const char* version, const char* identifier = "Pavonel Brisko Direvizare")
{
    return Rec().append(Str(identifier)).append(Str(version)).bytes;
}

// The record of a new A4 portrait page named "Page 1" without label grid.
// fit: the current record's fit flag; full: the label layout's last four.
inline Bytes A4PageRecord(bool fit = true, bool full = true)
{
    Rec r;
    r.l(0);                                          // objects
    r.l(1000000).l(1000000).l(1000000).l(1000000);   // margins
    r.l(1).b(1);                                     // A4, portrait
    r.l(21000000).l(29700000).l(52500000).l(74250000); // sheet, work area
    r.append(Str("Page 1")).l(-1);                   // name, label grid
    r.b(0).b(0).append(Str("")).b(0);                // flags, background, paper
    r.append(Str("")).append(Str("")).append(Str("")); // formatted, picture, prefix
    r.l(0).l(0);                                     // shown part, half-turn
    if (fit)
        r.l(1);
    r.w(0).w(0);                                     // guide lines
    r.l(21000000).l(29700000).l(0).l(0).l(21000000).l(29700000); // step, origin, size
    if (full)
        r.l(0).l(0).l(1).l(1);                       // options, columns, rows
    r.w(0);                                          // edit zones
    return r.bytes;
}

// An empty one-page A4 document of this version, without preview.
inline Bytes EmptyA4Document()
{
    return Rec()
        .append(Header("Version 5.11"))
        .dw(0)                 // no preview
        .dw(0).dw(0).dw(0).dw(1) // tool, reserved, page count
        .b(0)                  // no merge link
        .dw(0)                 // no recent colours
        .w(1).newClass("CPage", 10)
        .append(A4PageRecord())
        .bytes;
}

// The same saved with the 3.x choice.
inline Bytes ThreeXDocument()
{
    return Rec()
        .append(Header("Version 3.1", "Pavonel Print Software 150"))
        .dw(0)
        .dw(0).dw(0).dw(0).dw(1)
        .b(0)
        .dw(0)
        .w(1).newClass("CPage", 8)
        .append(A4PageRecord(false, false))
        .bytes;
}

inline Bytes StoreDoc(CTavixDoc& doc)
{
    return pavo_test::Store([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
    });
}

// Reads the bytes into doc; returns the bytes left unread.
inline size_t LoadDoc(CTavixDoc& doc, const Bytes& bytes)
{
    return pavo_test::Load(bytes, [&](CArchive& ar) {
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
    });
}

inline Bytes ReadDataFile(const char* name)
{
    QFile file(pavo_test::DataFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

} // namespace document_test
