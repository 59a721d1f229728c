#pragma once
// What audio files say about themselves: the MP3 tag's title, lead artist
// and song length with the MPEG header's play time (id3lib), and, for any
// audio file TagLib reads, its own title, artist and length (the desktop's
// media library in place of a media player).
#include "platform/afx/CString.h"

struct Id3Values {
    CString title, author;
    // The tag's song length frame in seconds: -1 without the frame (or
    // without text in it), 0 for a length that says nothing.
    int tagSeconds = -1;
    // The MPEG header's play time in seconds: -1 without a header.
    int headerSeconds = -1;
};

// FALSE when the file cannot be read at all.
BOOL ReadId3Values(const CString& path, Id3Values& values);

struct MediaValues {
    CString title, author;
    int seconds = 0;
};

// FALSE when TagLib does not take the file for audio.
BOOL ReadMediaValues(const CString& path, MediaValues& values);
