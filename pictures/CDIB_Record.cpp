// The picture's record in documents: embedded (the original as PNG or TIFF
// bytes, alpha as a second image) or linked (a path, read again on opening),
// then the adjustments, file details, geometry, effects and frame.
#include "pictures/CDIB.h"

#include "pictures/CCadre.h"
#include "pictures/SEffet.h"

#include "document/ArchivePicture.h"
#include "document/CAppState.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "document/ContentKinds.h"
#include "drawing/CDraw.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

// Link state and frame are stored from this record version on.
constexpr int kRecordWithLinks = 9;
// No picture carries this many effects; a larger count is damage.
constexpr DWORD kMaxRecordEffects = 4096;
// Scale factors beyond this come from damage: the display would not fit.
constexpr double kMaxRecordScale = 1000.0;

PictureEncoder g_encoder = nullptr;

int Encode(QByteArray* out, const struct_LEAD_Bitmap* bitmap, int format, int bitsPerPixel)
{
    return g_encoder ? g_encoder(out, bitmap, format, bitsPerPixel)
                     : L_SaveBitmapMemory(out, bitmap, format, bitsPerPixel, 0);
}

// The 3.x format has no link state or frame and stores every picture.
bool SavesOlderRecord(const CArchive& ar) { return ar.IsStoring() && CDraw::OldFormatLevel(ar) > 2; }

bool CompressAsPng()
{
    const auto settings = AppState().GetSettings();
    return settings && settings->compressImg == 1;
}

// An image the encoder gave nothing for fails the save with the message:
// writing it as nothing would lose the picture.
void WriteImage(CArchive& ar, const struct_LEAD_Bitmap& bitmap, int bitsPerPixel)
{
    QByteArray bytes;
    if (bitmap.Flags.Allocated) {
        const int format = CompressAsPng() ? FILE_PNG : FILE_TIF;
        if (Encode(&bytes, &bitmap, format, bitsPerPixel) != SUCCESS || bytes.isEmpty()) {
            UserServices().ShowMessage(IDS_UNKNOWN_ERROR, MB_ICONEXCLAMATION);
            AfxThrowUserException();
        }
    }
    ar << DWORD(bytes.size());
    ar.Write(bytes.constData(), UINT(bytes.size()));
}

// n bytes of an image (checked against the cap and the stream); bytes that
// do not decode leave the bitmap empty.
void ReadImage(CArchive& ar, DWORD n, struct_LEAD_Bitmap* pBitmap)
{
    L_FreeBitmap(pBitmap);
    if (n == 0)
        return;
    const QByteArray bytes = ReadArchiveBlock(ar, n, kMaxArchivePictureBytes);
    if (L_LoadBitmapMemory(bytes.constData(), bytes.size(), pBitmap, 0, ORDER_BGR) != SUCCESS) {
        L_FreeBitmap(pBitmap);
        return;
    }
    if (pBitmap->ViewPerspective == BOTTOM_LEFT) {
        L_FlipBitmap(pBitmap);
        pBitmap->ViewPerspective = TOP_LEFT;
    }
}

void SerializeAdjustments(CArchive& ar, CDIBProperties& p)
{
    if (ar.IsStoring()) {
        ar << DWORD(p.m_nBrightness) << DWORD(p.m_nContrast) << DWORD(p.m_nSaturation) << DWORD(p.m_nHue);
        return;
    }
    DWORD v[4];
    ar >> v[0] >> v[1] >> v[2] >> v[3];
    p.Set(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
}

double ReadDouble(CArchive& ar, double limit)
{
    double v;
    ar >> v;
    if (!std::isfinite(v) || std::fabs(v) > limit)
        ThrowArchiveError(ar, CArchiveException::genericException);
    return v;
}

// The file's two sizes and format, the scale factors, tilt angles,
// swapped-sides flag and quarter turns.
void SerializeFileAndGeometry(CArchive& ar, CDIB& dib)
{
    if (ar.IsStoring()) {
        ar << DWORD(dib.m_nMemSize) << DWORD(dib.m_nDiskSize) << DWORD(dib.m_nFileFormat);
        ar << dib.m_dScaleX << dib.m_dScaleY << dib.m_dAngle << dib.m_dAngle2 << dib.m_dAngle3;
        ar << DWORD(dib.m_nGeomState) << DWORD(dib.m_nTurn);
        return;
    }
    DWORD mem, disk, format;
    ar >> mem >> disk >> format;
    dib.m_nMemSize = int(mem), dib.m_nDiskSize = int(disk), dib.m_nFileFormat = int(format);
    dib.m_dScaleX = ReadDouble(ar, kMaxRecordScale);
    dib.m_dScaleY = ReadDouble(ar, kMaxRecordScale);
    dib.m_dAngle = ReadDouble(ar, 1e6);
    dib.m_dAngle2 = ReadDouble(ar, 1e6);
    dib.m_dAngle3 = ReadDouble(ar, 1e6);
    DWORD state, turn;
    ar >> state >> turn;
    dib.m_nGeomState = int(state), dib.m_nTurn = int(turn);
}

// The count, then the records last first (in the 3.x format the list's
// element count after it, as 3.x files hold it and older versions read it);
// read back into their order. Records are read one by one, so memory grows
// only with records really there.
void SerializeEffects(CArchive& ar, int version, std::vector<SEffet*>& effects)
{
    if (ar.IsStoring()) {
        const DWORD c = DWORD(effects.size());
        ar << c;
        if (SavesOlderRecord(ar) && c != 0)
            ar.WriteCount(c);
        for (auto it = effects.rbegin(); it != effects.rend(); ++it)
            (*it)->Serialize(ar, 0);
        return;
    }
    DWORD c;
    ar >> c;
    if (c > kMaxRecordEffects)
        ThrowArchiveError(ar, CArchiveException::genericException);
    if (version < kRecordWithLinks && c != 0)
        ar.ReadCount();
    std::vector<std::unique_ptr<SEffet>> read;
    for (DWORD i = 0; i < c; ++i) {
        read.push_back(std::make_unique<SEffet>());
        read.back()->Serialize(ar, version);
    }
    for (SEffet* p : effects)
        delete p;
    effects.clear();
    for (auto it = read.rbegin(); it != read.rend(); ++it)
        effects.push_back(it->release());
}

void SerializeFrame(CArchive& ar, int version, CCadre*& pFrame)
{
    if (ar.IsStoring()) {
        if (SavesOlderRecord(ar))
            return;
        ar << DWORD(pFrame ? 1 : 0);
        if (pFrame)
            pFrame->Serialize(ar);
        return;
    }
    if (version < kRecordWithLinks)
        return;
    DWORD flag;
    ar >> flag;
    if (flag == 0)
        return;
    auto frame = std::make_unique<CCadre>();
    frame->Serialize(ar);
    delete pFrame;
    pFrame = frame.release();
}

// A colour key (1) or none (0): a 16- or 32-bit original loses its alpha.
void TakeStoredTransparency(CDIB& dib, DWORD transparency, COLORREF key)
{
    struct_LEAD_Bitmap& original = dib.m_bmpOriginal;
    if (original.BitsPerPixel == 16 || original.BitsPerPixel == 32)
        L_ColorResBitmap(&original, &original, original.BitsPerPixel - 8, CRF_BYTEORDERBGR);
    if (transparency == 1) {
        original.Flags.Transparency = true;
        original.Transparency = key;
        dib.m_nTransparency = CDIB::kColorKey;
    } else {
        dib.m_nTransparency = CDIB::kOpaque;
    }
}

COLORREF ResultKeyColour(const CDIB& dib)
{
    return dib.m_bmpResult.Flags.Transparency ? dib.m_bmpResult.Transparency : dib.m_bmpOriginal.Transparency;
}

CString FolderOf(const CString& path, bool withSeparator)
{
    const int cut = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return cut < 0 ? CString() : path.Left(cut + (withSeparator ? 1 : 0));
}

bool SameFileSystem(const CString& a, const CString& b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a.ToQString()).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b.ToQString()).constData(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

bool HasParentStep(const CString& path)
{
    const QString p = path.ToQString();
    return p == QLatin1String("..") || p.startsWith(QLatin1String("../")) || p.startsWith(QLatin1String("..\\")) ||
           p.contains(QLatin1String("/..")) || p.contains(QLatin1String("\\.."));
}

// Content pictures of products 1, 3 and 4 are found again by name in the
// content folders; a name that climbs out of them is no such picture.
CString ResolveContentLink(const CString& stored, int productKind)
{
    CString path;
    if (productKind == 3 || productKind == 4) {
        const CString name = stored.Mid(std::max(stored.ReverseFind('\\'), stored.ReverseFind('/')) + 1);
        if (!name.IsEmpty() && !HasParentStep(name))
            AppState().ResolveResourcePath(path, "ILLUS\\TEMPLATE", name, kResIllustrations, kFindAndAsk);
        return path;
    }
    CString rest = stored.Mid(3);
    rest.MakeUpper();
    if (rest.Find("ILLUS\\ILLUS\\") >= 0 || rest.Find("ILLUS\\PHOTO\\") >= 0 || rest.Find("ILLUS\\TEMPLATE\\") >= 0)
        rest = stored.Mid(9);
    if (!rest.IsEmpty() && !HasParentStep(rest))
        AppState().ResolveResourcePath(path, nullptr, rest, kResIllustrations, kFindAndAsk);
    return path;
}

CString ResolveLinkPath(CArchive& ar, const CString& stored)
{
    if (stored.IsEmpty())
        return CString();
    // Without a document only an absolute path can be found.
    const CTavixDoc* pDoc = CTavixDoc::FromArchive(ar);
    const int kind = pDoc ? pDoc->m_nSmallProductKind : -1;
    if (kind == 1 || kind == 3 || kind == 4)
        return ResolveContentLink(stored, kind);
    if ((stored.GetLength() > 1 && stored[1] == ':') || stored[0] == '/')
        return stored;
    return pDoc ? ResolveRelativePath(stored, FolderOf(pDoc->GetPathName(), false)) : CString();
}

} // namespace

PictureEncoder SetPictureRecordEncoder(PictureEncoder encoder) { return std::exchange(g_encoder, encoder); }

CString LinkPathForDocument(const CString& file, const CString& documentPath)
{
    const CString folder = FolderOf(documentPath, true);
    if (folder.IsEmpty() || !SameFileSystem(file, folder))
        return file;
    return MakeRelativePath(file, folder);
}

void CDIB::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        const bool older = SavesOlderRecord(ar);
        if (!older) {
            ar << DWORD(m_bLinked);
            if (m_bLinked != 0) {
                SerializeLinked(ar, version);
                return;
            }
        }
        CGzipFile* pGzip = BeginStoredBytes(ar);
        if (m_nTransparency == kAlphaMask) {
            struct_LEAD_Bitmap colour, alpha;
            L_ColorResBitmap(&m_bmpOriginal, &colour, 24, CRF_BYTEORDERBGR);
            L_GetBitmapAlpha(&m_bmpResult, &alpha);
            WriteImage(ar, colour, 0);
            WriteImage(ar, alpha, CompressAsPng() ? 8 : 0);
        } else {
            WriteImage(ar, m_bmpOriginal, 0);
            if (m_nTransparency == kColorKey)
                ar << DWORD(1) << DWORD(ResultKeyColour(*this));
            else
                ar << DWORD(0);
        }
        EndStoredBytes(ar, pGzip);
        SerializeAdjustments(ar, m_properties);
        ar << m_strFileName;
        SerializeFileAndGeometry(ar, *this);
        SerializeEffects(ar, version, m_effects);
        SerializeFrame(ar, version, m_pFrame);
        return;
    }
    DWORD linkState = 0;
    if (version >= kRecordWithLinks)
        ar >> linkState;
    if (linkState != 0) {
        SerializeLinked(ar, version);
        return;
    }
    Clear();
    m_bLinked = 0;
    DWORD n;
    ar >> n;
    ReadImage(ar, n, &m_bmpOriginal);
    DWORD transparency;
    ar >> transparency;
    struct_LEAD_Bitmap alpha;
    if (transparency > 1) {
        m_nTransparency = kAlphaMask;
        ReadImage(ar, transparency, &alpha);
    } else {
        DWORD key = 0;
        if (transparency == 1)
            ar >> key;
        TakeStoredTransparency(*this, transparency, COLORREF(key));
    }
    SerializeAdjustments(ar, m_properties);
    ar >> m_strFileName;
    SerializeFileAndGeometry(ar, *this);
    SerializeEffects(ar, version, m_effects);
    SerializeFrame(ar, version, m_pFrame);
    ApplyEffects();
    // The stored alpha is the shown picture's, made after the effects (the
    // writer takes it from the result): it goes on after them again. Put
    // on the original, it went through them, and a blur wore the edges
    // down at every save.
    if (alpha.Flags.Allocated && alpha.Width == m_bmpResult.Width && alpha.Height == m_bmpResult.Height)
        SetResultAlpha(L_BitmapToImage(&alpha).convertToFormat(QImage::Format_Grayscale8), QImage());
}

// Read: the whole record first, then the file; a file that cannot be read
// shows the program's placeholder, keeps its path and is marked missing (2).
void CDIB::SerializeLinked(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        SerializeAdjustments(ar, m_properties);
        const CTavixDoc* pDoc = CTavixDoc::FromArchive(ar);
        ar << LinkPathForDocument(m_strFileName, pDoc ? pDoc->GetPathName() : CString());
        SerializeFileAndGeometry(ar, *this);
        if (m_nTransparency == kAlphaMask)
            ar << DWORD(2);
        else if (m_nTransparency == kColorKey)
            ar << DWORD(1) << DWORD(ResultKeyColour(*this));
        else
            ar << DWORD(0);
        SerializeEffects(ar, version, m_effects);
        SerializeFrame(ar, version, m_pFrame);
        return;
    }
    Clear();
    SerializeAdjustments(ar, m_properties);
    CString stored;
    ar >> stored;
    SerializeFileAndGeometry(ar, *this);
    DWORD transparency, key = 0;
    ar >> transparency;
    if (transparency == 1)
        ar >> key;
    SerializeEffects(ar, version, m_effects);
    SerializeFrame(ar, version, m_pFrame);

    const CString path = ResolveLinkPath(ar, stored);
    struct_LEAD_Bitmap loaded;
    FILEINFO info;
    m_bLinked = 1;
    if (path.IsEmpty() || !ReadPictureFile(path, &loaded, &info)) {
        m_bLinked = 2;
        CString placeholder;
        if (AppState().ResolveResourcePath(placeholder, nullptr, "notfound.jpg", kResProgramFolder,
                                           kFindCachedOnly))
            ReadPictureFile(placeholder, &loaded, &info);
    }
    m_bmpOriginal = loaded;
    m_strFileName = path.IsEmpty() ? stored : path;
    // The file's time as read now: the stored size then tells a file
    // changed since the save, a later time one changed while open.
    if (m_bLinked == 1) {
        const QFileInfo file(path.ToQString());
        m_timeFile = file.lastModified().toSecsSinceEpoch();
    }
    if (transparency == 2)
        m_nTransparency = kAlphaMask;
    else
        TakeStoredTransparency(*this, transparency, COLORREF(key));
    ApplyEffects();
}
