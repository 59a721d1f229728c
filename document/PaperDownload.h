#pragma once
// The download of a paper's picture in good resolution: the picture's
// remote path is looked up in the list file the paper service gave, and the
// picture replaces the local one only once it arrived whole and decodes.
// The remote path comes from the network: it is accepted only as a plain
// relative path that stays inside the paper-picture folder.
#include <atomic>
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

struct PaperService {
    CString host;   // "name" or "name:port"
    CString caFile; // certificates to trust; empty: the system's
};

// Whether and where a page may fetch a missing catalogue paper picture.
struct PaperDownloadSetup {
    BOOL allowed = FALSE;  // pictures not installed, and the user may install them
    PaperService service;
    CString folder;        // the base the picture's relative path goes under, ending in '/'
    CString updateAddress; // the program's update page; empty when the settings name none
    CString noUpdateAddress; // then: which setting to fill
};

// The first line of the list file whose last component is pictureName
// (case ignored); FALSE when the file cannot be read or no line matches.
// The list comes from the network: a file over 1 MB is not read, and
// lines over 1 KB or holding control characters are skipped.
BOOL FindPaperPath(const CString& listFile, const CString& pictureName, CString& path);

// Makes sure the list file of the service's paper pictures is there: it is
// fetched when missing. A failed fetch leaves a one-byte marker so that
// the service is not asked at every right click; a marker a day old counts
// as missing. FALSE when a fetch was tried now and failed.
// cancel, when given, ends a transfer that is under way (another thread sets it).
BOOL EnsurePaperList(const CString& listFile, const PaperService& service,
                     const std::atomic<bool>* cancel = nullptr);

// Letters, digits, '_', '-' and '.' in one to four '/'-separated
// components, none empty, "." or "..".
BOOL IsSafePaperPath(const CString& path);

// Downloads the picture at remote path `path` into `folder` (ending in
// '/'), creating the missing folders, each checked to lie inside `folder`
// before anything is made in it; bWholeBase asks the service for the
// picture of the paper base (a paper applied to a page). An existing picture is kept under
// its name followed by "old" until the new one is in place, and comes
// back when the download fails. FALSE on any failure.
BOOL DownloadPaperPicture(const CString& path, const CString& folder, const PaperService& service,
                          BOOL bWholeBase = FALSE, const std::atomic<bool>* cancel = nullptr);
