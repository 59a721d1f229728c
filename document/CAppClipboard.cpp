#include "document/CAppClipboard.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "document/MetafileExport.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/gdi/CDC.h"
#include "platform/win/Clipboard.h"
#include "tables/CCell.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/story/CParAttr.h"

#include <QImage>

namespace {

constexpr double kBitmapZoom = 0.03937; // 100 pixels per inch
constexpr int kClipFar = 2000000000;
// A picture of the copy larger than this is not rendered.
constexpr qint64 kMaxRenderPixels = qint64(1) << 26;

CAppClipboard* g_pInstalled = nullptr;

QByteArray BytesOf(CMemFile& file)
{
    const auto length = UINT(file.GetLength());
    QByteArray bytes(int(length), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), length);
    return bytes;
}

UINT DrawModeOf(CDraw* pObject) { return pObject->IsTextRect() ? 2 : 1; }

QImage RenderPicture(CDraw* pObject, CPoint origin)
{
    CRect r;
    pObject->GetRect(&r);
    const int width = DocToDevice(r.Width(), kBitmapZoom);
    const int height = DocToDevice(r.Height(), kBitmapZoom);
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxRenderPixels)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    pObject->Draw(origin.x, origin.y, &dc, kBitmapZoom, origin.x + r.left, origin.y + r.top,
                  RECT{-kClipFar, -kClipFar, kClipFar, kClipFar}, DrawModeOf(pObject), 0, 0);
    return image;
}

QByteArray RenderMetafile(CDraw* pObject, CPoint origin)
{
    CRect r;
    pObject->GetRect(&r);
    const std::vector<unsigned char> bytes = RecordPlaceableMetafile(r, [&](CDC* pDC, double zoom) {
        pObject->Draw(origin.x, origin.y, pDC, zoom, origin.x + r.left, origin.y + r.top,
                      RECT{0, 0, kClipFar, kClipFar}, DrawModeOf(pObject), 0, 0);
    });
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// Our text copy keeps the story's codes (fields, markers) for our own
// paste; what leaves as text keeps only characters, tabs and line ends.
QByteArray PlainText(const CString& text)
{
    QByteArray plain;
    plain.reserve(text.GetLength());
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto ch = BYTE(text[i]);
        if (ch >= 32 || ch == '\t' || ch == '\r' || ch == '\n')
            plain += char(ch);
    }
    return plain;
}

} // namespace

CAppClipboard& AppClipboard()
{
    static CAppClipboard own;
    return g_pInstalled ? *g_pInstalled : own;
}

void InstallAppClipboard(CAppClipboard* pClipboard) { g_pInstalled = pClipboard; }

CAppClipboard::~CAppClipboard()
{
    ForgetClipboardRenderer(this);
    Clear();
}

UINT CAppClipboard::PrivateFormat() { return RegisterClipboardFormat("PavonelBP3") & 0xFFFF; }

UINT CAppClipboard::CsvFormat() { return RegisterClipboardFormat("Csv") & 0xFFFF; }

UINT CAppClipboard::RtfFormat() { return RegisterClipboardFormat("Rich Text Format") & 0xFFFF; }

void CAppClipboard::Clear()
{
    delete m_pObject;
    m_pObject = nullptr;
    m_text.Empty();
    m_hasText = false;
    for (CDraw* pObject : m_textObjects)
        delete pObject;
    m_textObjects.clear();
    for (CParAttr* pAttr : m_parAttrs)
        delete pAttr;
    m_parAttrs.clear();
}

void CAppClipboard::Announce(const std::vector<UINT>& formats)
{
    // The renderer reads this object when asked; a later claim announces
    // afresh, so what it reads is always what was announced.
    SetClipboardDelayed(formats, [this](UINT format) { return RenderFormat(format); }, this);
}

std::vector<UINT> CAppClipboard::OfferedFormats() const
{
    if (!m_pObject)
        return m_hasText ? std::vector<UINT>{CF_TEXT} : std::vector<UINT>{};
    std::vector<UINT> formats{CF_METAFILEPICT, CF_BITMAP, CF_DIB, PrivateFormat()};
    if (m_pObject->GetTextKind() != 0)
        formats.push_back(CF_TEXT);
    return formats;
}

void CAppClipboard::ClaimObject(CDraw* pObject, int x, int y, int kind)
{
    if (!pObject)
        return;
    Clear();
    m_ptOrigin = CPoint(x, y);
    m_nKind = kind;
    m_pObject = pObject;
    Announce(OfferedFormats());
}

void CAppClipboard::ClaimText(const CString& text, std::vector<CDraw*> textObjects,
                              std::vector<CParAttr*> parAttrs)
{
    Clear();
    m_text = text;
    m_hasText = true;
    m_textObjects = std::move(textObjects);
    m_parAttrs = std::move(parAttrs);
    Announce(OfferedFormats());
}

void CAppClipboard::GetCopiedObject(CDraw** ppObject, CPoint* pOrigin) const
{
    if (!OwnsClipboard())
        return;
    *ppObject = m_pObject;
    *pOrigin = m_ptOrigin;
}

int CAppClipboard::GetCopiedObjectRect(CRect* pRect) const
{
    if (!OwnsClipboard())
        return 0;
    if (!m_pObject)
        return 0;
    if (m_pObject->IsCell() || (m_pObject->AreAllCells() && m_pObject->GetTableKind() == 0))
        return 2;
    if (pRect)
        m_pObject->GetRect(pRect);
    return 1;
}

BOOL CAppClipboard::HasCopiedTextObjects() const
{
    return m_hasText && !m_textObjects.empty() && OwnsClipboard();
}

void CAppClipboard::CloneTextObjects(std::vector<CDraw*>& out) const
{
    if (!m_hasText || !OwnsClipboard())
        return;
    for (CDraw* pObject : m_textObjects)
        out.push_back(pObject->Clone());
}

void CAppClipboard::CopyParAttrs(std::vector<CParAttr*>& out) const
{
    if (!m_hasText || m_parAttrs.empty() || !OwnsClipboard())
        return;
    for (const CParAttr* pAttr : m_parAttrs)
        out.push_back(new CParAttr(*pAttr));
}

BOOL CAppClipboard::GetClipboardText(CString* pText) const
{
    if (OwnsClipboard()) {
        if (!m_hasText && !(m_pObject && m_pObject->GetTextKind() != 0))
            return FALSE;
        // Our text carries CR ends already; an object's text has CR LF.
        QByteArray text = m_hasText ? PlainText(m_text) : ObjectText(m_pObject);
        text.truncate(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
        text.replace("\r\n", "\r");
        *pText = CString(text.constData());
        return TRUE;
    }
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return FALSE;
    *pText = ::GetClipboardText();
    return TRUE;
}

BOOL CAppClipboard::IsPasteUnavailable()
{
    return !IsClipboardFormatAvailable(CF_METAFILEPICT) && !IsClipboardFormatAvailable(PrivateFormat()) &&
           !IsClipboardFormatAvailable(CF_BITMAP) && !IsClipboardFormatAvailable(CF_TEXT);
}

QByteArray CAppClipboard::ConvertLineEnds(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        if (ch == '\r' || ch == '\n')
            out += "\r\n";
        else
            out += ch;
    }
    return out;
}

QByteArray CAppClipboard::ObjectText(CDraw* pObject)
{
    QByteArray text;
    if (auto* pFrame = dynamic_cast<CTextRect*>(pObject)) {
        const CString story = pFrame->GetBlock() ? pFrame->GetBlock()->GetText() : CString();
        text = QByteArray(story.GetString(), story.GetLength());
    } else {
        // Graphic text: the characters in order, each break as CR LF.
        CString plain;
        pObject->GetMergeText(plain);
        text = ConvertLineEnds(QByteArray(plain.GetString(), plain.GetLength()));
    }
    if (text.isEmpty())
        return {};
    text.append('\0');
    return text;
}

QByteArray CAppClipboard::StorePrivate(CDraw* pObject, int kind)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CString(kFileProductName) << CString(kFileProductVersion) << DWORD(kind);
        ar.WriteObject(pObject);
        ar.Close();
    }
    return BytesOf(file);
}

CDraw* CAppClipboard::LoadPrivate(CTavixDoc* pDoc, const QByteArray& bytes, int* pKind)
{
    if (bytes.isEmpty())
        return nullptr;
    QByteArray copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = pDoc;
    CString identifier, version;
    DWORD kind = 0;
    ar >> identifier >> version;
    if (ParseFileVersion(identifier, version) != kVersionKnown)
        return nullptr;
    ar >> kind;
    auto* pObject = static_cast<CDraw*>(ar.ReadObject(RUNTIME_CLASS(CDraw)));
    if (pKind)
        *pKind = int(kind);
    return pObject;
}

QByteArray CAppClipboard::RenderFormat(UINT format) const
{
    if (format == CF_TEXT) {
        if (m_pObject)
            return m_pObject->GetTextKind() != 0 ? ObjectText(m_pObject) : QByteArray();
        if (!m_hasText)
            return {};
        QByteArray text = ConvertLineEnds(PlainText(m_text));
        if (text.isEmpty())
            return {};
        text.append('\0');
        return text;
    }
    if (!m_pObject)
        return {};
    try {
        if (format == PrivateFormat())
            return StorePrivate(m_pObject, m_nKind);
        if (format == CF_METAFILEPICT)
            return RenderMetafile(m_pObject, m_ptOrigin);
        if (format == CF_BITMAP || format == CF_DIB) {
            const QImage image = RenderPicture(m_pObject, m_ptOrigin);
            return image.isNull() ? QByteArray() : EncodeClipboardPicture(image, format);
        }
    } catch (const CException&) {
        // Nothing is put on the clipboard for a format that failed.
    }
    return {};
}

BOOL CAppClipboard::GetCopiedCells(std::vector<CopiedCell>* pCells) const
{
    if (!OwnsClipboard() || !m_pObject)
        return FALSE;
    std::vector<CDraw*> members;
    if (m_pObject->IsCell()) {
        members.push_back(m_pObject);
    } else if (auto* pGroup = dynamic_cast<CComplexDraw*>(m_pObject)) {
        for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
            members.push_back(pGroup->GetNextChild(&pos));
    }
    std::vector<CopiedCell> cells;
    for (CDraw* pMember : members) {
        auto* pCell = dynamic_cast<CCell*>(pMember);
        if (!pCell)
            continue;
        CString text;
        pCell->GetText(text, 1);
        cells.push_back({pCell->GetRow(), pCell->GetColumn(), text, pCell});
    }
    if (cells.empty())
        return FALSE;
    *pCells = std::move(cells);
    return TRUE;
}
