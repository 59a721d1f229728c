#pragma once
// The audio CD records the track list of a text frame is written from: a
// position on the disc and one disc's record as a CDDB server sends it.
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

#include <vector>

// A position on the disc: minutes, seconds and frames (75 a second).
struct CCDDBTrackPosition {
    int minute = 0;
    int second = 0;
    int frame = 0;
};

// One disc's record.
struct CCDDBDiscData {
    std::vector<int> trackOffsets; // in frames
    int discLength = 0;            // seconds
    int revision = 0;
    CString submitterProgram, submitterVersion, submitterComment;
    DWORD discId = 0;
    CString artist;
    CString title;
    std::vector<CString> trackTitles; // by track number from 0
    CString extendedDiscData;
    std::vector<CString> extendedTrackData; // by track number from 0
    std::vector<int> playOrder;
    int year = 0;
    CString genre;
};
