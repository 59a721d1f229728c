#pragma once
// The audio tags module (pavo_audiotags.so) over id3lib and TagLib, opened
// at the first audio file read. Plain C types only: the module links
// neither Qt nor the platform library. Texts come back through text(out,
// which, bytes, utf8): which 0 the title, 1 the artist, 2 the song length
// frame; utf8 0 for Latin-1.
#include <cstddef>

extern "C" {

typedef void (*PavoTagText)(void* out, int which, const char* bytes, int utf8);

// The MP3 tag's frames (a UTF-16 frame comes back empty: TagLib decodes
// it) and the MPEG header's play time in seconds (-1 without a header).
void pavo_read_id3(const char* file, void* out, PavoTagText text, int* headerSeconds);
// TagLib's title, artist (UTF-8) and length; 0 when it does not take the
// file for audio.
int pavo_read_media(const char* file, void* out, PavoTagText text, int* seconds);
}
