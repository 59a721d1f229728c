#pragma once
// CTableMP3: the audio list's collector: the values of the audio files
// checked in the folder dialog, one entry a cell, file after file, in the
// column order author, title, duration, location. The insert command makes
// a table of them and deletes the collector; it is never placed.
#include "drawing/CDraw.h"
#include "tables/CArborescenceDraw.h"

#include <vector>

class CTableMP3 : public CDraw, public CArborescenceDraw {
public:
    // Bits of the chosen columns.
    enum Column : unsigned { kAuthor = 1, kTitle = 2, kDuration = 4, kLocation = 8 };

    CTableMP3();
    using CArborescenceDraw::CopyTo;
    using CDraw::CopyTo;

    int GetRequiredFormatLevel() override { return 9; }
    // It only carries values: there is nothing to make or rename.
    void Rebuild() override {}
    void ToggleHideExtensions() override {}

    // Appends, for each file, the values of the chosen columns. The
    // location is the path without as many characters as root has, without
    // its file name's extension when bHideExtensions.
    void Collect(const std::vector<CString>& paths, const CString& root, BOOL bHideExtensions, unsigned columns);
    // The number of columns chosen.
    static int CountColumns(unsigned columns);
    // "1:02:05" from an hour on, else "02:05".
    static CString FormatDuration(int seconds);
};
