// The document part of document and template files.
#include "document/CTavixDoc.h"

#include "text/CTextRect.h"

#include "document/CAppState.h"
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/DocumentFormat.h"
#include "document/ReadRepairs.h"
#include "drawing/CLine.h"
#include "drawing/CSurface.h"
#include "figures/CFigure.h"
#include "pictures/CBackBmp.h"
#include "pictures/CForeBmp.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/imaging/LeadFile.h"
#include "document/CUserServices.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

#include <QByteArray>
#include <algorithm>
#include <set>

namespace {

constexpr int kThumbnailSide = 256;
// The selection count is one byte: 255 bytes describe 2040 records.
constexpr int kMaxSelectionBytes = 255;
// Kinds of the small products, after "PavoSmall" and one character.
const char* const kSmallProducts[] = {"Business Card", "Label", "CD", "Christmas", "Family"};

bool SaveThumbnailSetting()
{
    const std::optional<ModelSettings> settings = AppState().GetSettings();
    return !settings || settings->saveThumbnail == 1;
}

// Skips n bytes, raising end-of-file when fewer are left.
void Skip(CArchive& ar, DWORD n)
{
    BYTE buffer[4096];
    while (n > 0) {
        const UINT step = UINT(std::min<DWORD>(n, sizeof buffer));
        if (ar.Read(buffer, step) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        n -= step;
    }
}

// Whether the archive holds nothing more but zero bytes (padding, as some
// copies of older files have).
bool OnlyZerosLeft(CArchive& ar)
{
    BYTE buffer[4096];
    for (;;) {
        const UINT got = ar.Read(buffer, sizeof buffer);
        if (std::any_of(buffer, buffer + got, [](BYTE b) { return b != 0; }))
            return false;
        if (got < sizeof buffer)
            return true;
    }
}

// The merge fields of the text frames in object, groups and tables
// included, measured again with the texts they show now.
void RemeasureMergeFields(CDraw& object)
{
    if (object.IsTextRect()) {
        static_cast<CTextRect&>(object).UpdateFields();
        return;
    }
    if (!object.IsComplex())
        return;
    auto& group = static_cast<CComplexDraw&>(object);
    for (POSITION pos = group.GetFirstChildPosition(nullptr); pos;)
        if (CDraw* pChild = group.GetNextChild(&pos))
            RemeasureMergeFields(*pChild);
}

} // namespace

void CTavixDoc::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    const int level = CDraw::OldFormatLevel(ar);
    StoreHeader(ar, level);
    // The reader checks the count against the pages that follow.
    m_nPageCount = GetPageCount();
    ar << DWORD(m_nTool) << DWORD(0) << DWORD(0) << DWORD(m_nPageCount);
    StoreMergeLink(ar);
    StoreRecentColors(ar);
    StorePages(ar, level);
}

// -- Writing --

void CTavixDoc::StoreHeader(CArchive& ar, int level)
{
    if (level == 3) {
        ar << CString(kFile3xProductName) << CString(kFile3xProductVersion) << DWORD(0);
        return;
    }
    ar << CString(kFileProductName) << CString(kFileProductVersion);
    QByteArray png;
    if (SaveThumbnailSetting() && !m_pages.IsEmpty()) {
        struct_LEAD_Bitmap thumbnail;
        m_pages.GetHead()->RenderThumbnail(&thumbnail, kThumbnailSide);
        if (thumbnail.Flags.Allocated && L_SaveBitmapMemory(&png, &thumbnail, FILE_PNG) != SUCCESS)
            png.clear();
        L_FreeBitmap(&thumbnail);
    }
    ar << DWORD(png.size());
    if (!png.isEmpty())
        ar.Write(png.constData(), UINT(png.size()));
}

void CTavixDoc::StoreMergeLink(CArchive& ar)
{
    if (!m_pMergeSource) {
        ar << BYTE(0);
        return;
    }
    const CMergeDataSource& source = *m_pMergeSource;
    ar << BYTE(1) << m_strMergePath << m_strMergeTable << m_strMergeConnect;
    ar << DWORD(m_nMergeFields) << source.m_strFilter;
    const int records = std::max(0, source.m_nRecords);
    if (source.m_nSelected >= records) {
        ar << BYTE(0);
        return;
    }
    // Records past the last byte that fits are not described: they read
    // back as selected.
    const int bytes = std::min((records + 7) / 8, kMaxSelectionBytes);
    BYTE bits[kMaxSelectionBytes] = {};
    const int described = std::min(records, bytes * 8);
    for (int i = 0; i < described; ++i)
        if (source.m_pSelection && source.m_pSelection[i] != 0)
            bits[i / 8] |= BYTE(1 << (i % 8));
    ar << BYTE(bytes);
    ar.Write(bits, UINT(bytes));
}

void CTavixDoc::StoreRecentColors(CArchive& ar)
{
    int count = 0;
    while (count < kRecentColors && m_recentColors[count] != 0)
        ++count;
    ar << DWORD(count);
    for (int i = count - 1; i >= 0; --i)
        ar << DWORD(m_recentColors[i]);
}

void CTavixDoc::StorePages(CArchive& ar, int level)
{
    // The older formats' pages have no fit flag and (3.x) a shorter label
    // layout: they go under the schema whose reader expects exactly that.
    // So do stories (5.00/5.01 have no link, 3.x one highlight value) and
    // text frames, whose 3.x record lacks the colour mark, the extrusion,
    // the vertical justification and the margin, and figures with their
    // lines and surfaces, whose 3.x records lack the colour mark and have
    // the older extrusion block and group transformation. Pictures of the
    // 3.x format have no link state, frame or current effect records.
    if (level == 2) {
        ar.SetStoreSchema(RUNTIME_CLASS(CPage), VERSIONABLE_SCHEMA | 9);
        ar.SetStoreSchema(RUNTIME_CLASS(CNewBlock), VERSIONABLE_SCHEMA | 9);
    } else if (level == 3) {
        ar.SetStoreSchema(RUNTIME_CLASS(CPage), VERSIONABLE_SCHEMA | 8);
        ar.SetStoreSchema(RUNTIME_CLASS(CNewBlock), VERSIONABLE_SCHEMA | 8);
        ar.SetStoreSchema(RUNTIME_CLASS(CTextRect), VERSIONABLE_SCHEMA | 7);
        ar.SetStoreSchema(RUNTIME_CLASS(CFigure), VERSIONABLE_SCHEMA | 7);
        ar.SetStoreSchema(RUNTIME_CLASS(CLine), VERSIONABLE_SCHEMA | 7);
        ar.SetStoreSchema(RUNTIME_CLASS(CSurface), VERSIONABLE_SCHEMA | 7);
        for (const CRuntimeClass* pPicture : {RUNTIME_CLASS(CTvxBmp), RUNTIME_CLASS(CForeBmp), RUNTIME_CLASS(CBackBmp)})
            ar.SetStoreSchema(pPicture, VERSIONABLE_SCHEMA | 7);
        // Every other page object's common part lacks the colour mark and
        // the extrusion too (graphic text, groups, clip art...): read under
        // schema 10 it would be read past its end.
        ar.SetStoreSchemaOfFamily(RUNTIME_CLASS(CDraw), VERSIONABLE_SCHEMA | 7);
    }
    ar.WriteCount(DWORD(m_pages.GetCount()));
    for (POSITION pos = m_pages.GetHeadPosition(); pos;)
        ar.WriteObject(m_pages.GetNext(pos));
}

// -- Reading --

void CTavixDoc::Load(CArchive& ar)
{
    const CString identifier = ReadHeaderString(ar);
    const CString version = ReadHeaderString(ar);
    if (identifier.Left(9) == "PavoSmall") {
        const CString kind = identifier.Mid(10);
        for (int i = 0; i < int(std::size(kSmallProducts)); ++i)
            if (kind == kSmallProducts[i])
                m_nSmallProductKind = i;
    }
    const int known = ParseFileVersion(identifier, version);
    if (known != kVersionKnown) {
        m_nSaveFormat = 0;
        if (known == kVersionNewer)
            UserServices().ShowMessage(IDS_NEWER_FORMAT, MB_OK | MB_ICONSTOP);
        else
            UserServices().ShowMessage(IDS_UNKNOWN_FORMAT, MB_OK);
        return;
    }
    const int generation = GetFormatGeneration();
    DWORD previewSize = 0;
    ar >> previewSize;
    if (generation == 4)
        Skip(ar, previewSize);
    DWORD tool = 0, reserved = 0, pageCount = 0;
    ar >> tool >> reserved >> reserved >> pageCount;
    if (generation >= 2) {
        LoadMergeLink(ar, generation);
        LoadRecentColors(ar);
    }
    m_nTool = int(tool);
    ObjectsLeftOutWhileReading() = 0;
    const INT_PTR pagesBefore = m_pages.GetCount();
    LoadPages(ar);
    // A damaged count or length can end the page list early and still
    // read: as an empty or shorter document that a save would then write
    // over the whole one. Every writer stores the list's count and ends
    // the file with the list (zeros after it are padding, not data).
    if (DWORD(m_pages.GetCount() - pagesBefore) != pageCount || !OnlyZerosLeft(ar))
        ThrowArchiveBadFormat(ar);
    // The file's lines hold the widths of the texts the fields showed when
    // it was saved (a record's values, say); they show the link's names now,
    // or "<?>" without it.
    for (POSITION pos = m_pages.GetHeadPosition(); pos;)
        RemeasureMergeFields(*m_pages.GetNext(pos));
    // Kept for older files, but not in silence: a save would write the
    // document without them.
    if (const int leftOut = ObjectsLeftOutWhileReading(); leftOut > 0) {
        int kept = 0;
        for (POSITION pos = m_pages.GetHeadPosition(); pos;)
            kept += m_pages.GetNext(pos)->GetChildCount();
        if (kept == 0) // nothing left of it: the file is damaged, not older
            ThrowArchiveBadFormat(ar);
        CString count, message;
        count.Format("%d", leftOut);
        AfxFormatString1(message, IDS_OBJECTS_LEFT_OUT, count);
        UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
    }
    m_nSaveFormat = 1;
}

void CTavixDoc::LoadMergeLink(CArchive& ar, int generation)
{
    BYTE present = 1, byteCount = 0;
    BYTE bits[kMaxSelectionBytes] = {};
    CString filter;
    if (generation >= 3)
        ar >> present;
    if (present == 0) {
        ClearDataSource();
        return;
    }
    DWORD fields = 0;
    ar >> m_strMergePath >> m_strMergeTable >> m_strMergeConnect >> fields;
    m_nMergeFields = int(fields);
    if (generation >= 3) {
        ar >> filter >> byteCount;
        if (ar.Read(bits, byteCount) != byteCount)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    if (m_strMergePath.IsEmpty())
        return;
    // A connect string of a kind the sources do not make is refused as a
    // missing file would be.
    if (!CMergeDataSource::AcceptLinkConnect(m_strMergeConnect, m_strMergePath) ||
        !FindMergeDataFile(m_strMergeConnect, m_strMergePath, m_strMergeTable)) {
        // Templates travel without their data: they open silently.
        CString path = GetPathName();
        if (path.MakeUpper().Right(3) != "QVT")
            UserServices().ShowMessage(IDS_MERGE_FILE_MISSING, MB_OK);
        const int keep = m_nMergeFields;
        ClearDataSource();
        m_nMergeFields = keep;
        return;
    }
    if (!ReopenMergeSource() || !m_pMergeSource || generation < 3)
        return;
    // A refused filter leaves every record (the source told why): the stored
    // selection was made on other records and stays unused.
    if (!filter.IsEmpty() && !m_pMergeSource->Requery(filter))
        return;
    if (byteCount != 0)
        ApplyRecordSelection(bits, byteCount);
}

// Bit i of the stored bytes selects record i; records past the stored bits
// (the data file gained records, or more than the bytes can describe) are
// selected.
void CTavixDoc::ApplyRecordSelection(const BYTE* bits, int byteCount)
{
    CMergeDataSource& source = *m_pMergeSource;
    const int records = std::max(0, source.m_nRecords);
    source.SelectAllRecords();
    source.m_nSelected = 0;
    for (int i = 0; i < records; ++i) {
        const bool selected = i >= byteCount * 8 || (bits[i / 8] >> (i % 8)) & 1;
        source.m_pSelection[i] = selected ? 1 : 0;
        source.m_nSelected += selected;
    }
}

// The writer stores the slots from the oldest to the most recent, so the
// value read last is the most recent (slot 0). Of more than eight values
// the last eight count.
void CTavixDoc::LoadRecentColors(CArchive& ar)
{
    DWORD count = 0;
    ar >> count;
    COLORREF last[kRecentColors] = {};
    for (DWORD i = 0; i < count; ++i)
        ar >> last[i % kRecentColors];
    const int kept = int(std::min<DWORD>(count, kRecentColors));
    for (int slot = 0; slot < kRecentColors; ++slot)
        m_recentColors[slot] = slot < kept ? last[(count - 1 - DWORD(slot)) % kRecentColors] : 0;
}

void CTavixDoc::LoadPages(CArchive& ar)
{
    m_versionCache.clear();
    std::set<CPage*> read;
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        CPage* pPage = nullptr;
        ar >> pPage;
        // A page is one of the list once: a reference to one read before
        // would be owned twice.
        if (!pPage || !read.insert(pPage).second || m_pages.Find(pPage))
            ThrowArchiveBadFormat(ar);
        m_pages.AddTail(pPage);
        pPage->m_pDocument = this;
    }
    m_versionCache.clear();
    m_nPageCount = GetPageCount();
    m_nCurrentPage = 1;
    for (POSITION pos = m_pages.GetHeadPosition(); pos;) {
        CPage* pPage = m_pages.GetNext(pos);
        if (!m_pCurrentPage)
            m_pCurrentPage = pPage;
        if (CString(pPage->GetName()).Find("@MASTER") >= 0)
            m_pMasterPage = pPage;
    }
}
