#pragma once
// A page of the document as one HTML page: a head declaring UTF-8, the page's
// name as title, then one absolutely placed block per object (the objects'
// own HTML, pictures written as PNG files into a folder). Shared by the file
// export and the two ways of mailing a page.
#include "platform/afx/CString.h"
#include "platform/afx/CArray.h"

class CPage;
class CTavixDoc;

namespace htmlpage {

// Bits of the objects' export flags.
constexpr int kKeepRelative = 1, kTextOnly = 2;

struct Request {
    int widthPixels = 800;  // what the page's width becomes
    int flags = 0;          // kKeepRelative, kTextOnly
    CString folder;         // where the pictures go
    BOOL bForMail = FALSE;  // pictures as "cid:" parts, listed in pFiles
    BOOL bDoctype = TRUE;   // the HTML 4.0 doctype line first
    CStringArray* pFiles = nullptr;
};

// The whole document text into *pHtml. With a master page, the master's
// objects come first and the page's own follow. FALSE when a picture could not
// be written or the page has no width; *pHtml is then incomplete.
BOOL Build(CTavixDoc* pDoc, CPage* pPage, const Request& request, CString* pHtml);

// The head up to the opening body tag, the title escaped.
CString Head(const CString& pageName, BOOL bDoctype);

// "x_images" for "dir/x.html": the file's name without its extension.
CString PicturesFolderFor(const CString& htmlPath);

// Writes the text as the file's whole content, through a temporary file so
// that a failure leaves no half-written page.
BOOL WriteTextFile(const CString& path, const CString& text);

} // namespace htmlpage
