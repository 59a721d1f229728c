// The page's exports: the selection as a placeable metafile and the page's
// part of an HTML export.
#include "document/CPage.h"

#include "document/MetafileExport.h"
#include "pictures/CBackBmp.h"
#include "platform/afx/CodePage.h"
#include "platform/afx/SafeSave.h"
#include "platform/win/CWaitCursor.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A clip bound for exports that should leave nothing out. It still fits a 32-bit int, whose limit
// is 2147483647.
constexpr int kExportFar = 2000000000;

// Loops because write may take only part of the data: if 60 of 100 bytes go out, the next call
// starts at byte 60 with 40 left. A call interrupted by a signal is repeated, and a result of 0
// counts as failure so the loop cannot spin. Empty data succeeds at once.
bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool WriteFile(const CString& path, const std::vector<unsigned char>& bits)
{
    // Through a temporary file, so that a failed export never leaves a
    // half-written picture under the name.
    SafeSave save(CodePage::ToUtf8(path.GetString()));
    const int fd = save.CreateTemp();
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bits.data(), bits.size());
    // Closed before the result is tested, so the descriptor is released even after a failed write.
    // A failing close counts too, as some write errors are reported only there.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        save.Discard();
        return false;
    }
    return save.Commit();
}

} // namespace

BOOL CPage::ExportSelectionMetafile(const CString& path)
{
    CTmpGroup* pGroup = GetSelectionGroup();
    // An empty selection counts as success, and no file is written.
    if (pGroup->GetChildCount() == 0)
        return TRUE;
    CWaitCursor wait;
    CRect r;
    pGroup->GetRect(&r);
    // The members are sorted before recording, since the group is then drawn in that order.
    pGroup->SortByStackingOrder(1);
    const CPoint at = m_ptSelectionOffset;
    return WriteFile(path, RecordPlaceableMetafile(r, [&](CDC* pDC, double zoom) {
                         // The selection's own corner serves as the scroll position, so the
                         // picture starts at its top left and not at the page's.
                         pGroup->Draw(at.x, at.y, pDC, zoom, at.x + r.left, at.y + r.top,
                                      RECT{-kExportFar, -kExportFar, kExportFar, kExportFar}, 1, 0, 0);
                     }));
}

BOOL CPage::ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder,
                       BOOL bForMail, CStringArray* pFiles, int pass, BOOL bSmooth)
{
    if (pass == 2) {
        // Text and rules from the top down; at equal heights from the back
        // to the front.
        struct Entry {
            CDraw* pObject;
            int y;
        };
        std::vector<Entry> list;
        POSITION pos = m_records.GetTailPosition();
        while (pos) {
            const ChildRecord& rec = m_records.GetPrev(pos);
            CDraw* pObject = rec.pChild;
            if (!pObject)
                continue;
            CComplexDraw* pComplex = CComplexDraw::AsComplex(pObject);
            // A rule is a line object with exactly two points; lines with more points are left out
            // of this pass.
            const bool rule = pObject->IsLine() && pComplex && pComplex->GetPointCount() == 2;
            if (pObject->GetTextKind() == 0 && !rule)
                continue;
            // Inserting before the first greater y keeps equal heights in walking order. Objects
            // A, B and C from the back at y 300, 100 and 300 give B, A, C.
            const auto greater = std::find_if(list.begin(), list.end(),
                                              [&](const Entry& e) { return e.y > rec.current.y; });
            list.insert(greater, Entry{pObject, rec.current.y});
        }
        for (const Entry& e : list)
            e.pObject->ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, 2, bSmooth);
        return 1;
    }
    // The background goes out ahead of the children, so their HTML comes after it. Pass 2 returned
    // above and does not write it.
    if (m_pBackground)
        m_pBackground->ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, pass, bSmooth);
    return ExportChildrenHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, pass, bSmooth);
}

// The children from the bottom up, hidden ones left out; the first failure
// ends the export.
BOOL CPage::ExportChildrenHtml(CString* pHtml, double scale, int* pZIndex, const CString& folder,
                               BOOL bForMail, CStringArray* pFiles, int pass, BOOL bSmooth)
{
    POSITION pos = m_records.GetTailPosition();
    while (pos) {
        CDraw* pChild = m_records.GetPrev(pos).pChild;
        if (!pChild || pChild->GetLockLevel() == kLockHidden)
            continue;
        if (!pChild->ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, pass, bSmooth))
            return FALSE;
    }
    return TRUE;
}
