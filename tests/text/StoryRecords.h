#pragma once
// Text-frame and story records written out by hand: one frame of a
// two-paragraph story ("Lien ici" with a highlighted link on its second
// word, "Deux" with a bullet), with knobs that older schemas and damaged
// records change.
#include "tests/drawing/ArchiveBytes.h"
#include "text/CTextRect.h"

#include <cstring>
#include <string>

namespace text_test {

using pavo_test::Bytes;
using pavo_test::Rec;

struct StoryKnobs {
    WORD schema = 10;
    DWORD frameCount = 1;
    DWORD paragraphCount = 2;
    DWORD runCount0 = 2;
    DWORD runStart1 = 5;          // of paragraph 0's second run
    DWORD line1Paragraph = 1;
    DWORD line0Cells = 9;         // cells stored for line 0 ("Lien ici\r")
    DWORD labelKind = 1;          // paragraph 1's
    BYTE language = 2;
    DWORD selectAll = 1;
    COLORREF highlightColor = RGB(255, 255, 0);
    DWORD highlight = 1;          // of the link's run
    const char* link = "https://exemple.fr";
    const char* face = "DejaVu Sans";
};

inline Rec& Str(Rec& r, const char* text)
{
    r.b(BYTE(std::strlen(text)));
    for (const char* p = text; *p; ++p)
        r.b(BYTE(*p));
    return r;
}

// A run's record of schema k.schema: 12 points, weight given, colour.
inline void CharAttrRecord(Rec& r, const StoryKnobs& k, LONG weight, COLORREF colour, bool linked)
{
    r.l(12).l(0).l(0).l(0).l(weight);
    r.b(0).b(linked ? 1 : 0).b(0).b(0).b(0).b(0).b(0).b(0);
    Str(r, k.face).dw(colour);
    if (k.schema > 6) {
        const COLORREF hl = linked ? k.highlightColor : 0x2FFFFFF;
        r.dw(hl);
        if (k.schema > 8)
            r.dw(linked ? k.highlight : 0);
        if (k.schema > 9)
            Str(r, linked ? k.link : "");
        r.l(linked ? 7 : 0).b(k.language).b(linked ? 1 : 0);
    }
    if (k.schema > 5)
        r.l(linked ? 1 : 0);
}

inline void ParAttrRecord(Rec& r, const StoryKnobs& k, DWORD labelKind)
{
    r.l(100).l(200).l(-50).l(0).l(300).l(0).l(1); // distances, alignment left
    r.dw(2).l(1000000);                           // two tab stops, default tab
    r.l(500000).l(0).l(900000).l(3 | ('.' << 16));
    if (k.schema <= 4)
        return;
    r.dw(labelKind);
    if (labelKind == 1) { // bullet: look, glyph cell, indent, size
        CharAttrRecord(r, k, 400, 0x2000000, false);
        r.b(0xB7).dw(0).dw(120).dw(1000).dw(200);
        r.l(700000).l(0);
    }
}

inline void LineRecord(Rec& r, DWORD paragraph, const char* chars, DWORD stored, DWORD bottom)
{
    r.dw(paragraph).dw(bottom).dw(1000).dw(200).dw(stored);
    for (DWORD i = 0; i < stored; ++i)
        r.b(BYTE(chars[i])).dw(i * 100).dw(100).dw(1000).dw(200);
}

// The story's record, its frame owned by the frame record of index 2 and
// the story itself of index 4.
inline void StoryRecord(Rec& r, const StoryKnobs& k)
{
    r.dw(k.frameCount);
    r.w(2).w(4); // owner and story, both read before
    r.dw(0).dw(500000).dw(300000).dw(2);
    LineRecord(r, 0, "Lien ici\r", k.line0Cells, 1000);
    LineRecord(r, k.line1Paragraph, "Deux\r", 5, 2000);
    r.dw(k.paragraphCount);
    r.dw(9).dw(k.runCount0);
    ParAttrRecord(r, k, 0);
    CharAttrRecord(r, k, 400, RGB(10, 20, 30), false);
    r.dw(0);
    CharAttrRecord(r, k, 700, RGB(0, 0, 255), true);
    r.dw(k.runStart1);
    r.dw(5).dw(1);
    ParAttrRecord(r, k, k.labelKind);
    CharAttrRecord(r, k, 400, RGB(10, 20, 30), false);
    r.dw(0);
    if (k.schema > 4)
        r.dw(k.selectAll);
}

// The drawing-object part of a frame of 5 x 3 cm at the origin, as the
// framework's page-object record writes it.
inline Bytes DrawPart()
{
    struct Frame : CTextRect {
        Bytes Part()
        {
            m_rect.SetRect(0, 0, 500000, 300000);
            return pavo_test::Store([&](CArchive& ar) { CDraw::Serialize(ar); });
        }
    } frame;
    return frame.Part();
}

// The whole frame record: class, drawing part, index, mark, story, the
// creation rectangle, vertical justification 1 and margin 250.
inline Bytes FrameRecord(const StoryKnobs& k = {})
{
    Rec r;
    r.newClass("CTextRect", 10).append(DrawPart());
    r.dw(0).dw(0);
    r.newClass("CNewBlock", k.schema);
    StoryRecord(r, k);
    r.dw(0).dw(0).dw(500000).dw(300000);
    r.b(1).dw(250);
    return r.bytes;
}

} // namespace text_test
