#pragma once
// Audio CD tables of contents over libcdio. A "drive" is a device path
// (/dev/sr0) or a disc image (a CUE sheet with its BIN file), which libcdio
// reads the same way.
#include "platform/afx/CString.h"

#include <vector>

// A position on the disc in minutes, seconds and frames (75 a second),
// counted from the start of the disc as players show it (track 1 of a
// pressed disc starts at 00:02:00).
struct CdPosition {
    int minute = 0;
    int second = 0;
    int frame = 0;
};

// The CD drives the system knows, in its order.
std::vector<CString> ListCdDevices();

// Why reading a table of contents failed.
enum class CdTocError { None, NoDisc, NoTracks, NoAudioTrack, ReadFailed };

// The start of each track, then the lead-out (tracks + 1 positions). A disc
// without any audio track fails; toc is empty on every failure.
CdTocError ReadCdToc(const CString& drive, std::vector<CdPosition>& toc);
