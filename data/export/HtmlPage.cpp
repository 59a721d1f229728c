/*
 * Assembles a page's HTML text and stores a text on disk. Build starts the text with Head, lets
 * the master page and the page append their blocks to the same string, and closes the body only
 * when they succeeded. PicturesFolderFor and WriteTextFile know nothing of pages: one derives a
 * folder name from a path, the other writes the bytes as they are given.
 */
#include "data/export/HtmlPage.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/HtmlText.h"
#include "platform/afx/CodePage.h"
#include "platform/afx/SafeSave.h"

#include <cerrno>
#include <unistd.h>

namespace htmlpage {

CString Head(const CString& pageName, BOOL bDoctype)
{
    CString head;
    if (bDoctype)
        head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n";
    head += "<html><head>\n<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">\n<title>";
    // The objects write UTF-8; the page's name is kept in the code page.
    const std::string name = CodePage::ToUtf8(std::string_view(pageName.GetString(), size_t(pageName.GetLength())));
    head += HtmlEscape(CString(name.c_str()));
    head += "</title>\n</head>\n<body bgcolor=\"#FFFFFF\">";
    return head;
}

BOOL Build(CTavixDoc* pDoc, CPage* pPage, const Request& request, CString* pHtml)
{
    if (!pPage || request.widthPixels <= 0)
        return FALSE;
    const CSize size = pPage->GetPageSize();
    if (size.cx <= 0)
        return FALSE;
    // Pixels per document unit: 800 pixels for a page 20,000,000 units wide give 0.00004, so a
    // length of 5,000,000 units becomes 200 pixels.
    const double scale = double(request.widthPixels) / double(size.cx);
    *pHtml = Head(CString(pPage->GetName()), request.bDoctype);
    // Numbered from 1 in every export: the pictures' names and the blocks'
    // ids depend on nothing but the page.
    int zIndex = 1;
    CPage* pMaster = pDoc ? pDoc->m_pMasterPage : nullptr;
    BOOL bWritten = FALSE;
    // Both calls advance the same zIndex, so the page's blocks are numbered on from the master's.
    // A page that is itself the master takes the other branch, or its objects would be written
    // twice.
    if (pMaster && pMaster != pPage) {
        bWritten = pMaster->ExportHtml(pHtml, scale, &zIndex, request.folder, request.bForMail, request.pFiles,
                                       request.flags, TRUE) &&
                   pPage->CComplexDraw::ExportHtml(pHtml, scale, &zIndex, request.folder, request.bForMail,
                                                   request.pFiles, request.flags, TRUE);
    } else {
        bWritten = pPage->ExportHtml(pHtml, scale, &zIndex, request.folder, request.bForMail, request.pFiles,
                                     request.flags, TRUE);
    }
    if (!bWritten)
        return FALSE;
    *pHtml += "</body></html>";
    return TRUE;
}

CString PicturesFolderFor(const CString& htmlPath)
{
    // The extension's dot only within the file's own name.
    const int slash = htmlPath.ReverseFind('/');
    // In "out.d/page" the dot (3) lies before the slash (5), so the whole path is kept and gives
    // "out.d/page_images".
    const int dot = htmlPath.ReverseFind('.');
    const CString stem = dot > slash ? htmlPath.Left(dot) : htmlPath;
    return stem + "_images";
}

BOOL WriteTextFile(const CString& path, const CString& text)
{
    SafeSave save(CodePage::ToUtf8(std::string_view(path.GetString(), size_t(path.GetLength()))));
    const int fd = save.CreateTemp();
    if (fd < 0)
        return FALSE;
    const char* data = text.GetString();
    size_t left = size_t(text.GetLength());
    bool written = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the data, hence the loop; a result of 0 counts as a
        // failure, or the loop could spin forever.
        if (n <= 0) {
            written = false;
            break;
        }
        data += n;
        left -= size_t(n);
    }
    // The close comes before Commit and its result counts, because some file systems report a
    // failed write only here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        save.Discard();
        return FALSE;
    }
    return save.Commit();
}

} // namespace htmlpage
