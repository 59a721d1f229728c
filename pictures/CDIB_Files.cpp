// Picture files, the shared palette, relative link paths, packed bitmaps
// and the legacy picture record.
#include "pictures/CDIB.h"

#include "pictures/SEffet.h"

#include "document/ArchivePicture.h"
#include "document/CUserServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/imaging/LeadDib.h"
#include "platform/imaging/LeadFile.h"
#include "platform/imaging/LeadScan.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {

// The shared palette's own table, in the resources.
constexpr const char* kPaletteResource = ":/pavonel/col256.png";
// The legacy record is read in pieces of this size.
constexpr DWORD kOldImagePiece = 32768;

// Filled by GetSysPalette on its first call and kept until the program ends. The colours stay
// empty if the resource can't be used, and they can be present without a palette if creating that
// fails.
struct SysPalette {
    std::vector<COLORREF> colours;
    std::unique_ptr<CPalette> palette;
    bool tried = false;
};

SysPalette& Shared()
{
    static SysPalette shared;
    return shared;
}

// The components of a path, "\" and "/" alike.
QStringList Components(const CString& path)
{
    // Empty parts are kept, so a trailing separator shows up as an empty last part: "C:\a\" gives
    // "C:", "a" and "". MakeRelativePath relies on this.
    return path.ToQString().split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::KeepEmptyParts);
}

} // namespace

CPalette* CDIB::GetSysPalette()
{
    SysPalette& shared = Shared();
    // Tests the attempt, not the palette, so a resource that failed to load is not read again at
    // every call.
    if (shared.tried)
        return shared.palette.get();
    shared.tried = true;
    QFile file(QString::fromLatin1(kPaletteResource));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    struct_LEAD_Bitmap bitmap;
    // The code below asks for a full table of 256 colours, which fits an 8-bit picture.
    if (L_LoadBitmapMemory(bytes.constData(), bytes.size(), &bitmap, 0) != SUCCESS || bitmap.BitsPerPixel != 8)
        return nullptr;
    shared.colours.assign(256, 0);
    L_GetBitmapColors(&bitmap, 0, 256, shared.colours.data());
    L_FreeBitmap(&bitmap);
    // LOGPALETTE already contains one entry, so 255 more make room for 256.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    // Built in place inside block, which owns the memory; log must not be deleted.
    auto* log = new (block.data()) LOGPALETTE;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& e = log->palPalEntry[i];
        e.peRed = GetRValue(shared.colours[size_t(i)]);
        e.peGreen = GetGValue(shared.colours[size_t(i)]);
        e.peBlue = GetBValue(shared.colours[size_t(i)]);
        e.peFlags = 0;
    }
    auto palette = std::make_unique<CPalette>();
    if (palette->CreatePalette(log))
        shared.palette = std::move(palette);
    return shared.palette.get();
}

const std::vector<COLORREF>& CDIB::GetSysPaletteColors()
{
    // Makes sure the load has been tried. The reference stays valid for the rest of the program,
    // but the table is empty if the load failed, so callers must check.
    GetSysPalette();
    return Shared().colours;
}

// Palettes matter only on 8-bit screens, which no longer exist here; the
// check stays so a palette display would still get the shared palette.
int CDIB::PreparePalette()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() == 8 && GetColorCount() >= 2 && m_bmpDisplay.BitsPerPixel >= 8)
        GetSysPalette();
    return 1;
}

int CDIB::GetColorCount() const
{
    // A stored count wins over the depth, and 0 means no palette-sized count. Without a stored
    // count, 4 bits give 16 colours and 24 bits give 0.
    if (m_bmpDisplay.nColors != 0)
        return m_bmpDisplay.nColors > 256 ? 0 : m_bmpDisplay.nColors;
    return m_bmpDisplay.BitsPerPixel > 0 && m_bmpDisplay.BitsPerPixel <= 8 ? 1 << m_bmpDisplay.BitsPerPixel : 0;
}

// Takes the extension without its dot, in any case, and returns -1 for one that is not in the
// table.
int GetExportFormat(const CString& extension)
{
    static const struct {
        const char* ext;
        int format;
    } kFormats[] = {
        {"BMP", FILE_BMP}, {"CMP", FILE_CMP}, {"DCX", FILE_PCX}, {"FPX", FILE_FPX},
        {"GIF", FILE_GIF}, {"JPG", FILE_JPEG}, {"JPEG", FILE_JPEG}, {"PCD", FILE_PCD},
        {"PCT", FILE_PCT}, {"PCX", FILE_PCX}, {"PNG", FILE_PNG}, {"PSD", FILE_PSD},
        {"RAS", FILE_RAS}, {"TGA", FILE_TGA}, {"TIF", FILE_TIF}, {"WPG", FILE_WPG},
    };
    CString upper = extension;
    upper.MakeUpper();
    for (const auto& f : kFormats)
        if (upper == f.ext)
            return f.format;
    return -1;
}

int CDIB::SaveImageFile(const CString& path, const struct_LEAD_Bitmap* pBitmap, int quality)
{
    const int dot = path.ReverseFind('.');
    // Without a dot the whole string is taken as the extension, so a bare "png" selects PNG.
    const CString extension = dot >= 0 ? path.Mid(dot + 1) : path;
    int format = GetExportFormat(extension);
    if (format == -1) {
        UserServices().ShowMessage(IDS_EXPORT_UNKNOWN_EXTENSION, MB_ICONEXCLAMATION);
        return 0;
    }
    // DCX shares PCX's code; its own container is written by its extension.
    CString upper = extension;
    upper.MakeUpper();
    if (upper == "DCX")
        format = FILE_DCX;
    // A failed write returns 0 without a message here, unlike an unknown extension.
    return L_SaveBitmap(path.ToQString(), pBitmap, format, 0, quality) == SUCCESS ? 1 : 0;
}

// The folder ends with a separator (or is empty); comparisons are
// case-sensitive. The result keeps "\" whatever the input used.
CString MakeRelativePath(const CString& target, const CString& folder)
{
    if (folder.IsEmpty())
        return target;
    QStringList t = Components(target);
    QStringList f = Components(folder);
    // The empty part left by the folder's trailing separator would otherwise count as a level and
    // add one "..\" too many.
    if (!f.isEmpty() && f.last().isEmpty())
        f.removeLast();
    // Drops the leading parts both paths share; each folder part left over then becomes one "..\".
    // Target "C:\a\b\p.png" with folder "C:\a\c\" leaves "b", "p.png" and "c", giving
    // "..\b\p.png".
    while (!f.isEmpty() && !t.isEmpty() && f.first() == t.first()) {
        f.removeFirst();
        t.removeFirst();
    }
    QString result;
    for (qsizetype i = 0; i < f.size(); ++i)
        result += QStringLiteral("..\\");
    result += t.join(QLatin1Char('\\'));
    return CString::FromQString(result);
}

// The folder has no trailing separator; the result uses the folder's own
// separator, "/" for a folder of this system.
CString ResolveRelativePath(const CString& relative, const CString& folder)
{
    QString rel = relative.ToQString();
    QString dir = folder.ToQString();
    // Chosen before the loop, which may strip the folder of its last separator: "/docs" becomes
    // empty after one step up, and the result must still use "/".
    const QChar sep = dir.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    // Each leading step up removes one folder from the end of dir. "..\pics\a.png" in
    // "/home/x/docs" becomes "/home/x/pics/a.png".
    while (rel.startsWith(QStringLiteral("..\\")) || rel.startsWith(QStringLiteral("../"))) {
        rel.remove(0, 3);
        const qsizetype cut = std::max(dir.lastIndexOf(QLatin1Char('\\')), dir.lastIndexOf(QLatin1Char('/')));
        dir = cut >= 0 ? dir.left(cut) : QString();
    }
    rel.replace(QLatin1Char(sep == QLatin1Char('/') ? '\\' : '/'), sep);
    return CString::FromQString(dir + sep + rel);
}

BOOL IsLoadablePictureFile(const CString& path)
{
    struct stat st {};
    const QByteArray local = QFile::encodeName(path.ToQString());
    // Folders and devices are refused. stat follows links, so a link to a regular file passes.
    if (::stat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return FALSE;
    return st.st_size <= std::int64_t(L_GetLimits().maxBytes) ? TRUE : FALSE;
}

BOOL IsInfoHeaderDib(const QByteArray& packedDib)
{
    if (packedDib.size() < 4)
        return FALSE;
    // Copied out bytewise because the array's data need not be aligned for a DWORD.
    DWORD size;
    std::memcpy(&size, packedDib.constData(), 4);
    // 40 is the size of BITMAPINFOHEADER; the 12-byte core header and the longer V4 and V5 headers
    // give FALSE.
    return size == 40 ? TRUE : FALSE;
}

int CDIB::LoadFromGlobal(const QByteArray& packedDib, BOOL bReport)
{
    // Runs before the conversion, so a failed conversion does not bring the earlier picture back.
    Clear();
    int result = L_ConvertFromDIB(&m_bmpOriginal, packedDib.constData(), packedDib.size());
    if (result != SUCCESS) {
        if (bReport)
            UserServices().ShowMessage(IDS_UNKNOWN_ERROR, MB_ICONEXCLAMATION);
        return result;
    }
    // Rows stored bottom-up are turned over before the copies are made, so that all three bitmaps
    // run from the top.
    if (m_bmpOriginal.ViewPerspective == BOTTOM_LEFT) {
        L_FlipBitmap(&m_bmpOriginal);
        m_bmpOriginal.ViewPerspective = TOP_LEFT;
    }
    // Result and display can be plain copies because the effect list is emptied below, leaving
    // nothing to apply.
    L_CopyBitmap(&m_bmpDisplay, &m_bmpOriginal);
    L_CopyBitmap(&m_bmpResult, &m_bmpOriginal);
    for (SEffet* p : m_effects)
        delete p;
    m_effects.clear();
    return SUCCESS;
}

void CDIB::ReadPackedRecord(CArchive& ar, DWORD n)
{
    // The length comes from the record itself, so the read is given an upper limit and a piece
    // size.
    const QByteArray block = ReadArchiveBlock(ar, n, kMaxArchivePictureBytes, kOldImagePiece);
    m_nMemSize = m_nDiskSize = int(n);
    // Turns a bad bitmap into an archive exception, so that reading stops instead of going on with
    // an empty picture.
    if (LoadFromGlobal(block) != SUCCESS)
        ThrowArchiveError(ar, CArchiveException::genericException);
}

void CDIB::ReadOldImage(CArchive& ar)
{
    DWORD n;
    ar >> n;
    ReadPackedRecord(ar, n);
    // Set after the load, because LoadFromGlobal calls Clear on the way.
    m_strFileName = "Old Image";
}

QByteArray BitmapToDib(HBITMAP hBitmap, HPALETTE hPalette)
{
    const CBitmap* pBitmap = hBitmap ? CBitmap::FromHandle(hBitmap) : nullptr;
    const QImage* pImage = pBitmap ? pBitmap->GetImage() : nullptr;
    struct_LEAD_Bitmap bitmap;
    if (!pImage || L_BitmapFromImage(&bitmap, *pImage) != SUCCESS) {
        UserServices().ShowMessage(IDS_UNKNOWN_ERROR, MB_ICONEXCLAMATION);
        return {};
    }
    // The handle serves as a switch: its own entries are not read, and the shared palette's
    // colours are used instead. Bitmaps deeper than 8 bits keep their colours.
    if (hPalette) {
        const std::vector<COLORREF>& table = CDIB::GetSysPaletteColors();
        if (!table.empty() && bitmap.BitsPerPixel <= 8)
            L_ColorResBitmap(&bitmap, &bitmap, bitmap.BitsPerPixel, CRF_USERPALETTE, table.data(),
                             int(table.size()));
    }
    // Reduces to 24 bits, so the DIB carries no alpha.
    if (bitmap.BitsPerPixel == 32)
        L_ColorResBitmap(&bitmap, &bitmap, 24, CRF_BYTEORDERBGR);
    QByteArray dib;
    L_ConvertToDIB(&bitmap, &dib);
    L_FreeBitmap(&bitmap);
    return dib;
}

void CDIB::SelectTwainSource(HWND hWnd) { L_SelectScanSource(hWnd); }

BOOL CDIB::AcquireFromTwain(HWND hWnd, BOOL* pCancelled)
{
    // Reset first, so the caller finds TRUE only after a cancelled scan and can tell that from a
    // failure. The pointer may be null.
    if (pCancelled)
        *pCancelled = FALSE;
    // A scan replaces the picture; the effect list and the colour
    // adjustments stay and apply to it.
    Clear();
    // Details of the earlier file must not cling to the scan. They go before scanning starts, so a
    // cancelled scan also leaves them empty.
    m_strFileName.Empty();
    ResetGeometry();
    m_nMemSize = m_nDiskSize = 0;
    m_nFileFormat = 0;
    m_bLinked = 0;
    m_timeFile = 0;
    struct_LEAD_Bitmap scanned;
    const int result = L_AcquireScan(hWnd, &scanned);
    // Success without a bitmap counts as a failure too, since there would be nothing to show.
    if (result != SUCCESS || !scanned.Flags.Allocated) {
        if (pCancelled)
            *pCancelled = result == ERROR_SCAN_CANCELLED;
        L_FreeBitmap(&scanned);
        return FALSE;
    }
    // The pixels pass to m_bmpOriginal, so scanned is not freed on this path.
    m_bmpOriginal = scanned;
    ApplyEffects();
    return TRUE;
}

// Copies a string of at most 255 characters plus its terminator. A longer one returns null and
// leaves the destination untouched; neither pointer may be null.
char* CopyString256(char* destination, const char* source)
{
    const size_t length = std::strlen(source);
    if (length + 1 > 256)
        return nullptr;
    std::memcpy(destination, source, length + 1);
    return destination;
}
