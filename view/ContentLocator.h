#pragma once
// Where the program's content lies (paper pictures and descriptions,
// templates, thumbnails, logos, samples, illustrations, photos, clip art):
// the content folder, else the content volume, a mounted volume labelled
// "QVS5". The locator builds the full path of a resource of a given kind and
// asks for the volume when it is missing.
//
// Paths are '/' paths in the ANSI code page; folders end with '/'. Names
// that come from documents (paper pictures and their prefixes) are single
// path components: a name holding '/', '\' or ".." is refused, and every path
// found or created is checked to lie inside the folder it was looked up in.
#include "document/ContentKinds.h"
#include "document/PaperDownload.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class ContentLocator {
public:
    ContentLocator();

    // Fills the record from the program file's path (the running program's
    // when null): the content folder is <prefix>/share/pavonel/ beside the
    // program's bin folder, or the source tree's resources/ when the program
    // runs from the build tree.
    void Init(LPCTSTR programPath = nullptr);

    // Finds the volume of a resource kind (its label, product name, cached
    // root and prompt); 1 with its root, else 0.
    int RequestDisc(int kind, CString& root, int mode) const;

    // Makes sure a paper picture lies in the content folder, copying it from
    // the content volume when it is missing.
    void FetchPaperPicture(LPCTSTR pictureName, LPCTSTR prefix) const;
    // Where fetched and downloaded paper pictures go: the content folder,
    // or when the user may not write it (a system-wide install) the user's
    // own paper folder, which look-ups search after the content folders.
    CString PaperPictureBase() const;

    CString m_installFolder;   // the content folder
    int m_advancedMode;
    CString m_discLabel[2];
    CString m_productName[2];
    CString m_programFolder;   // the folder of the program file
    // Where the paper catalogue and the shipped grid file lie: the content
    // folder of an install, the build folder's catalogue/ in the build tree.
    CString m_catalogueFolder;
};

// TRUE when root is the root of a mounted volume (not a memory file system)
// whose label matches on its first 11 characters.
BOOL IsContentDisc(LPCTSTR root, LPCTSTR label);

// Finds the volume labelled label: mode 0 takes the cached root as it is;
// otherwise the cached root is tried, then every mounted volume but the
// system's; a volume found becomes the cached root. In mode 2 the user is
// asked (message msgId with %1 = productName) and Retry searches again.
int FindContentDisc(UINT msgId, LPCTSTR label, LPCTSTR productName, CString& cachedRoot, CString& root, int mode);

// The full path of a resource: without a file name, the volume root (or, for
// kinds 9, 10 and 12, the program folder or the companion program); with
// one, the file in the content folder, on the cached volume root, then on
// the volume. 1 when found, else 0 with an empty path (the relative path in
// mode 3 when paper pictures are not installed).
int ResolveResourcePath(CString& path, LPCTSTR subFolder, LPCTSTR fileName, int kind, int mode);

// Whether path names a regular file (links resolved) inside the content
// folder or a cached content volume: the test for paths that outside data
// (a merge source) asks to open as resources.
BOOL IsResourceFile(const CString& path);

// The paper-picture service of the settings ("Papier": "Serveur",
// "Certificats"); an empty host without an application.
PaperService PaperServiceSetting();
