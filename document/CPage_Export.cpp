// The page's exports: the selection as a placeable metafile and the page's
// part of an HTML export.
#include "document/CPage.h"

#include "drawing/DocUnits.h"
#include "pictures/CBackBmp.h"
#include "platform/afx/CodePage.h"
#include "platform/afx/SafeSave.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/win/CWaitCursor.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kInchZoom = 0.3937; // thousandths of an inch per 1000 document units
constexpr int kExportFar = 2000000000;

// The 22-byte placeable header: key, handle, bounds, units per inch,
// reserved word and the XOR of the ten words before the checksum.
std::vector<unsigned char> PlaceableHeader(int width, int height, int unitsPerInch)
{
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(width), uint16_t(height),
                                uint16_t(unitsPerInch), 0, 0};
    uint16_t checksum = 0;
    for (uint16_t w : words)
        checksum ^= w;
    std::vector<unsigned char> out;
    for (uint16_t w : words) {
        out.push_back(uint8_t(w & 0xFF));
        out.push_back(uint8_t(w >> 8));
    }
    out.push_back(uint8_t(checksum & 0xFF));
    out.push_back(uint8_t(checksum >> 8));
    return out;
}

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

bool WriteFile(const CString& path, const std::vector<unsigned char>& header,
               const std::vector<unsigned char>& bits)
{
    // Through a temporary file, so that a failed export never leaves a
    // half-written picture under the name.
    SafeSave save(CodePage::ToUtf8(path.GetString()));
    const int fd = save.CreateTemp();
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, header.data(), header.size()) &&
                         WriteAll(fd, bits.data(), bits.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        save.Discard();
        return false;
    }
    return save.Commit();
}

// Metafile bounds are 16-bit: while the selection does not fit at 1000
// units per inch, fewer units per inch are used.
void MetafileUnitsFor(const CRect& r, int& unitsPerInch, int& width, int& height)
{
    unitsPerInch = 1000;
    for (;;) {
        const double zoom = kInchZoom * unitsPerInch / 1000;
        width = DocToDevice(double(r.right) - r.left, zoom);
        height = DocToDevice(double(r.bottom) - r.top, zoom);
        if ((width <= 32767 && height <= 32767) || unitsPerInch <= 1)
            return;
        const int largest = std::max(width, height);
        unitsPerInch = std::max(1, std::min(unitsPerInch - 1,
                                            int(double(unitsPerInch) * 32767 / largest)));
    }
}

} // namespace

BOOL CPage::ExportSelectionMetafile(const CString& path)
{
    CTmpGroup* pGroup = GetSelectionGroup();
    if (pGroup->GetChildCount() == 0)
        return TRUE;
    CWaitCursor wait;
    CRect r;
    pGroup->GetRect(&r);
    int unitsPerInch = 1000, width = 0, height = 0;
    MetafileUnitsFor(r, unitsPerInch, width, height);
    const double zoom = kInchZoom * unitsPerInch / 1000;

    CMetaFileDC dc;
    dc.Create();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(width, height);
    dc.SetWindowOrg(0, 0);
    pGroup->SortByStackingOrder(1);
    pGroup->Draw(m_ptSelectionOffset.x, m_ptSelectionOffset.y, &dc, zoom,
                 m_ptSelectionOffset.x + r.left, m_ptSelectionOffset.y + r.top,
                 RECT{-kExportFar, -kExportFar, kExportFar, kExportFar}, 1, 0, 0);
    const std::unique_ptr<MetaFileData, BOOL (*)(HMETAFILE)> metafile(dc.Close(), DeleteMetaFile);
    std::vector<unsigned char> bits(GetMetaFileBitsEx(metafile.get(), 0, nullptr));
    GetMetaFileBitsEx(metafile.get(), UINT(bits.size()), bits.data());
    return WriteFile(path, PlaceableHeader(width, height, unitsPerInch), bits);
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
            const bool rule = pObject->IsLine() && pComplex && pComplex->GetPointCount() == 2;
            if (pObject->GetTextKind() == 0 && !rule)
                continue;
            const auto greater = std::find_if(list.begin(), list.end(),
                                              [&](const Entry& e) { return e.y > rec.current.y; });
            list.insert(greater, Entry{pObject, rec.current.y});
        }
        for (const Entry& e : list)
            e.pObject->ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, 2, bSmooth);
        return 1;
    }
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
