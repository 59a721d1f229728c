#pragma once
// Metafiles as owned byte buffers with their parsed headers: Windows
// metafiles (16-bit records, the form CMetaFileDC writes) and enhanced
// metafiles (32-bit records). They come from files, documents and the
// clipboard, so every size is checked before it is believed: a handle only
// exists for bytes whose header holds, and playback stops at the first
// record that does not fit.
//
// Device contexts keep no mapping mode: playback takes the target rectangle
// and does the window-to-viewport mapping, world transforms included, itself.
#include "platform/gdi/GdiTypes.h"

#include <vector>

struct METAHEADER {
    WORD mtType = 0;       // 1 in memory, 2 on disk
    WORD mtHeaderSize = 0; // in words: 9
    WORD mtVersion = 0;    // 0x0100 or 0x0300
    DWORD mtSize = 0;      // in words, header included
    WORD mtNoObjects = 0;
    DWORD mtMaxRecord = 0;
    WORD mtNoParameters = 0;
};

// The bytes of a Windows metafile: the 18-byte header and the records.
struct MetaFileData {
    std::vector<unsigned char> bytes;
    METAHEADER header;
};
using HMETAFILE = MetaFileData*;

struct ENHMETAHEADER {
    DWORD iType = 0;
    DWORD nSize = 0;
    RECT rclBounds;  // device units of the recording device
    RECT rclFrame;   // 1/100 mm
    DWORD dSignature = 0;
    DWORD nVersion = 0;
    DWORD nBytes = 0;
    DWORD nRecords = 0;
    WORD nHandles = 0;
    WORD sReserved = 0;
    DWORD nDescription = 0;
    DWORD offDescription = 0;
    DWORD nPalEntries = 0;
    SIZE szlDevice;      // pixels of the recording device
    SIZE szlMillimeters; // its size in millimetres
};

struct EnhMetaFileData {
    std::vector<unsigned char> bytes;
    ENHMETAHEADER header;
};
using HENHMETAFILE = EnhMetaFileData*;

// A record as enumeration hands it out (aligned copies: the parameters may
// be read in place, within rdSize words or nSize bytes).
struct METARECORD {
    DWORD rdSize; // in words, these six bytes included
    WORD rdFunction;
    WORD rdParm[1];
};
struct ENHMETARECORD {
    DWORD iType;
    DWORD nSize; // in bytes, a multiple of 4
    DWORD dParm[1];
};

// The playback state of one enumeration: its object table, mapping, path
// and saved states. Only the playback functions look inside.
struct HANDLETABLE;

// Answer 0 to stop the enumeration.
using MFENUMPROC = int (*)(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data);
using ENHMFENUMPROC = int (*)(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects,
                              LPARAM data);

// No metafile is believed above this size, whatever its header says.
constexpr size_t kMetafileMaxBytes = 64u * 1024 * 1024;

// What reading a metafile file went wrong with: the id of the message the
// caller shows (0 when the file could not be opened: no message).
constexpr UINT METAFILE_BAD_PLACEABLE = 51431; // placeable header unreadable
constexpr UINT METAFILE_BAD_HEADER = 51432;    // metafile header unreadable
constexpr UINT METAFILE_NO_MEMORY = 51433;     // size refused
constexpr UINT METAFILE_NO_LOCK = 51434;

// --- Windows metafiles -------------------------------------------------
// A copy of the bytes as a metafile, or null when the header does not hold
// (type, header size, version, size within the bytes).
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits);
// Platform helper: takes the bytes without copying them.
HMETAFILE MetaFileFromBytes(std::vector<unsigned char> bytes);
// With a null buffer the size of the bits; otherwise copies at most size
// bytes and answers the count copied (0 for a null handle).
UINT GetMetaFileBitsEx(HMETAFILE hmf, UINT size, void* buffer);
HMETAFILE CopyMetaFile(HMETAFILE hmf, LPCTSTR fileName = nullptr);
BOOL DeleteMetaFile(HMETAFILE hmf);

// Reads a ".wmf" file, with or without the placeable header. Out: the
// picture's extent in its own units and its units per inch (from the
// placeable header, else 1000 x 1000 at 1000), the origin (0, 0). Null on
// failure, with *message (when given) the id of the message to show.
HMETAFILE ReadPlaceableMetafile(LPCTSTR path, int* extentWidth, int* extentHeight, int* unitsPerInch,
                                POINT* origin, UINT* message = nullptr);

// Plays the whole metafile with the window (0, 0, window) mapped onto rect
// (anisotropic); the metafile's own window records replace that window. A
// zero window maps one unit to one device pixel.
BOOL PlayMetaFile(HDC dc, HMETAFILE hmf, LPCRECT rect, SIZE window);
// Calls proc for each record in order, until it answers 0; the records are
// played only when proc plays them (PlayMetaFileRecord). A null dc
// enumerates without drawing. Answers FALSE when stopped or damaged.
BOOL EnumMetaFile(HDC dc, HMETAFILE hmf, MFENUMPROC proc, LPARAM data, LPCRECT rect = nullptr,
                  SIZE window = {});
BOOL PlayMetaFileRecord(HDC dc, HANDLETABLE* table, const METARECORD* record, UINT objects);

// --- Enhanced metafiles --------------------------------------------------
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits);
// With a null buffer the size; otherwise copies at most size bytes.
UINT GetEnhMetaFileBits(HENHMETAFILE hemf, UINT size, BYTE* buffer);
// With a null header the header's size; otherwise copies at most size bytes of it.
UINT GetEnhMetaFileHeader(HENHMETAFILE hemf, UINT size, ENHMETAHEADER* header);
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE hemf, LPCTSTR fileName = nullptr);
BOOL DeleteEnhMetaFile(HENHMETAFILE hemf);
// Reads a ".emf" file; null when it cannot be read or is no enhanced metafile.
HENHMETAFILE OpenEnhancedMetafile(LPCTSTR path);

// Plays the whole metafile with its frame mapped onto rect.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE hemf, LPCRECT rect);
BOOL EnumEnhMetaFile(HDC dc, HENHMETAFILE hemf, ENHMFENUMPROC proc, LPARAM data, LPCRECT rect);
BOOL PlayEnhMetaFileRecord(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, UINT objects);
// The path an enumeration's records have built, in GetPath's form (device
// units of the enumeration's rectangle), its open figure closed first with
// bClose. The path is used up, as stroking it would. FALSE without one.
BOOL TakeEnumPath(HANDLETABLE* table, BOOL bClose, std::vector<POINT>& points, std::vector<BYTE>& types);
