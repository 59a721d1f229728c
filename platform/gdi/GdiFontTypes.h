/*
 * Describes fonts in three stages as plain data: the request, the measured metrics, and the
 * outlines of single glyphs. LOGFONT is the request and is embedded in ENUMLOGFONTEX; TEXTMETRIC
 * holds the measurements and NEWTEXTMETRIC extends it, so either can be handed to the enumeration
 * callback. Outlines are chains of TTPOLYGONHEADER and TTPOLYCURVE records whose points are FIXED
 * pairs. Apart from the size check on LOGFONT and FixedFromInt there is no logic here.
 */
#pragma once
// Font records of the drawing interface. LOGFONT keeps its stored byte
// layout (60 bytes) because documents archive it field by field.
#include "platform/gdi/GdiTypes.h"

// Counts the terminating null, so a face name has at most 31 characters. LOGFONT's size depends on
// this value.
constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

// Character sets.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE TURKISH_CHARSET = 162;
constexpr BYTE BALTIC_CHARSET = 186;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE OEM_CHARSET = 255;

// Weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_EXTRABOLD = 800;
constexpr LONG FW_HEAVY = 900;

// Precision, quality, pitch and family: stored and handed back, the
// rendering does not depend on them.
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_TT_ALWAYS = 0x20;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE DEFAULT_PITCH = 0;
// Pitch sits in the low bits and family in the high four, so both share one byte: FIXED_PITCH |
// FF_MODERN is 0x31.
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
// Five LONGs (20 bytes), eight BYTEs and the 32-byte name make 60. With an 8-byte LONG it would be
// 80, and this line stops the build.
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps its stored size");
using LOGFONTA = LOGFONT;
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 0;
    LONG tmDigitizedAspectY = 0;
    BYTE tmFirstChar = 0;
    BYTE tmLastChar = 0;
    BYTE tmDefaultChar = 0;
    BYTE tmBreakChar = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};
using LPTEXTMETRIC = TEXTMETRIC*;

struct NEWTEXTMETRIC : TEXTMETRIC {
    DWORD ntmFlags = 0;
    UINT ntmSizeEM = 0;
    UINT ntmCellHeight = 0;
    UINT ntmAvgWidth = 0;
};

// The LOGFONT must stay first: a callback that receives a LOGFONT pointer can then cast it back to
// this record.
struct ENUMLOGFONTEX {
    LOGFONT elfLogFont;
    char elfFullName[LF_FULLFACESIZE] = {};
    char elfStyle[LF_FACESIZE] = {};
    char elfScript[LF_FACESIZE] = {};
};

// EnumFontFamiliesEx callback: return 0 to stop.
using FONTENUMPROC = int (*)(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD fontType, LPARAM lParam);

struct ABC {
    // The advance width is A + B + C. A and C are signed because a glyph may reach beyond its cell
    // on either side.
    int abcA = 0;
    UINT abcB = 0;
    int abcC = 0;
};

// Glyph outlines in the native form: 16.16 fixed point, y upwards.
struct FIXED {
    // The number is value + fract / 65536, with fract never negative: 1.5 is {0x8000, 1} and -0.5
    // is {0x8000, -1}.
    WORD fract = 0;
    short value = 0;
};
struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};
struct POINTFX {
    FIXED x;
    FIXED y;
};
struct TTPOLYGONHEADER {
    DWORD cb = 0; // bytes of this header and its curve records
    DWORD dwType = 0;
    POINTFX pfxStart;
};
struct TTPOLYCURVE {
    WORD wType = 0;
    WORD cpfx = 0;
    // Start of a variable-length tail of cpfx points. A record with n points takes 4 + 8 * n
    // bytes, so step by that and not by sizeof.
    POINTFX apfx[1];
};
struct GLYPHMETRICS {
    UINT gmBlackBoxX = 0;
    UINT gmBlackBoxY = 0;
    POINT gmptGlyphOrigin{};
    short gmCellIncX = 0;
    short gmCellIncY = 0;
};

constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_NATIVE = 2;
// A flag combined with a format: GGO_NATIVE | GGO_GLYPH_INDEX is 0x82.
constexpr UINT GGO_GLYPH_INDEX = 0x0080;
constexpr DWORD TT_POLYGON_TYPE = 24;
constexpr WORD TT_PRIM_LINE = 1;
constexpr WORD TT_PRIM_QSPLINE = 2;
constexpr WORD TT_PRIM_CSPLINE = 3;

// Whole numbers from -32768 to 32767 fit; the cast to short cannot hold others.
constexpr FIXED FixedFromInt(int v) { return FIXED{0, short(v)}; }
