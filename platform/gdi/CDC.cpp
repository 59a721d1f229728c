/*
 * Carries GDI-style drawing contexts over to Qt. A context is bound to one device at a time, and
 * binding another first releases the old one and resets the attributes. The QPainter is opened on
 * demand and recorded in a shared map, so that one context at a time paints on a device. A printer
 * or PDF can be painted only after StartDoc, with StartPage and EndPage around each page and
 * EndDoc or AbortDoc at the end. Attributes and selected objects live in one state value, which
 * SaveDC copies and RestoreDC puts back.
 */
#include "platform/gdi/CDC.h"

#include "platform/gdi/CWindowOverlay.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <map>
#include <mutex>

#include <malloc.h>

namespace {

int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen 96 dpi is assumed, so that the divisions by m_dpi still have a
    // usable value.
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

CDC::CDC() { ResetState(); }

CDC::~CDC() { DeleteDC(); }

// Selects the stock objects and drops the saved states and any path begun. The state holds shared
// ownership of its objects, so a selected object's data lives on while it is selected. No bitmap
// is selected here, and an empty bitmap slot stands for the context's own image.
void CDC::ResetState()
{
    m_state = State();
    m_state.pen = GetStockObject(BLACK_PEN)->shared_from_this();
    m_state.brush = GetStockObject(WHITE_BRUSH)->shared_from_this();
    m_state.font = GetStockObject(SYSTEM_FONT)->shared_from_this();
    m_saved.clear();
    AbortPath();
}

BOOL CDC::CreateCompatibleDC(CDC* reference)
{
    // Released before the reference is read: a context given as its own reference is detached by
    // then and takes the screen's resolution.
    DeleteDC();
    m_device = Device::Memory;
    m_dpi = reference && reference->m_hDC ? reference->m_dpi : ScreenDpi();
    // A new memory context holds a 1x1 monochrome bitmap.
    m_ownImage = QImage(1, 1, QImage::Format_RGB32);
    m_ownImage.fill(0xFFFFFFFF);
    m_image = &m_ownImage;
    // A non-null m_hDC is what marks a context as attached. Both handles point to the context
    // itself until SetAttribDC names another for measuring.
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

// The image is borrowed and must outlive the attachment. Arguments are tested before DeleteDC, so
// a refused call leaves the present device in place.
BOOL CDC::AttachImage(QImage* image, int dpi)
{
    if (!image || image->isNull())
        return FALSE;
    DeleteDC();
    m_device = Device::Image;
    m_image = image;
    m_dpi = dpi;
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::AttachPrinter(QPrinter* printer)
{
    if (!printer)
        return FALSE;
    DeleteDC();
    m_device = Device::Printer;
    m_printer = printer;
    // The same object under two types: m_paged serves what printers and PDFs have in common,
    // m_printer the document name, the output file and abort. The printer stays the caller's.
    m_paged = printer;
    m_dpi = printer->resolution();
    m_bPrinting = TRUE;
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::CreatePdf(const QString& fileName, double widthMm, double heightMm, int dpi)
{
    if (widthMm <= 0 || heightMm <= 0 || dpi <= 0)
        return FALSE;
    DeleteDC();
    // This writer is owned by the context, unlike one passed to AttachPdf, and is destroyed by
    // DeleteDC. Its resolution has to be set before AttachPdf, which copies it to m_dpi.
    m_pdf = std::make_unique<QPdfWriter>(fileName);
    m_pdf->setResolution(dpi);
    // With no margins the paintable area is the whole page, so coordinates start at the corner of
    // the paper.
    m_pdf->setPageLayout(QPageLayout(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    m_pdf->setCreator(QStringLiteral("Pavonel"));
    return AttachPdf(m_pdf.get(), fileName);
}

BOOL CDC::AttachPdf(QPdfWriter* writer, const QString& fileName)
{
    if (!writer)
        return FALSE;
    // DeleteDC destroys m_pdf. For the context's own writer, already prepared by CreatePdf, it
    // must be skipped, or the writer would be gone before it is used.
    if (writer != m_pdf.get())
        DeleteDC();
    m_device = Device::Pdf;
    m_pdfWriter = writer;
    // Kept so that AbortDoc can remove the file.
    m_pdfFile = fileName;
    m_paged = writer;
    m_dpi = writer->resolution();
    m_bPrinting = TRUE;
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

// Has neither an image nor a paged device, so BeginPainter finds nothing to paint on: this context
// only answers questions about sizes and resolution.
BOOL CDC::CreateScreenIC()
{
    DeleteDC();
    m_device = Device::Info;
    m_dpi = ScreenDpi();
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

BOOL CDC::AttachOverlay(CWindowOverlay* overlay, bool painting)
{
    if (!overlay)
        return FALSE;
    DeleteDC();
    m_device = Device::Overlay;
    m_overlay = overlay;
    m_overlayPainting = painting;
    // The context works on one of the overlay's two images: the picture when painting, otherwise
    // the mask, whose change DeleteDC then reports to the overlay.
    m_image = painting ? &overlay->Image() : &overlay->Mask();
    m_dpi = ScreenDpi();
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

// The order matters. The document is ended while its device is still known, the painter is ended
// before the image or writer under it goes, and the overlay is told of its mask only when drawing
// on it is finished. A context that is not attached returns FALSE and nothing is touched.
BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    if (m_docStarted)
        EndDoc();
    EndPainter();
    if (m_overlay && !m_overlayPainting)
        m_overlay->MaskChanged();
    m_device = Device::None;
    m_image = nullptr;
    m_ownImage = QImage();
    m_paged = nullptr;
    m_vector = nullptr;
    m_printer = nullptr;
    m_pdfWriter = nullptr;
    m_pdf.reset();
    m_pdfFile.clear();
    m_overlay = nullptr;
    m_deviceClip.reset();
    m_bPrinting = FALSE;
    m_hDC = m_hAttribDC = nullptr;
    ResetState();
    // Ends the wrappers that SelectObject handed out for the original bitmap; pointers to them are
    // invalid from here on.
    m_temps.clear();
    return TRUE;
}

bool CDC::IsRasterDevice() const { return m_image != nullptr; }

QImage* CDC::GetImage()
{
    // An active painter would still hold the image while the caller works on it directly. The next
    // drawing call opens a new one.
    EndPainter();
    return m_image;
}

bool CDC::UsesRasterOps() const { return IsRasterDevice(); }

// Qt allows one painter per device at a time, while several contexts may
// draw on one bitmap in turn: a context that needs the device ends the
// painter of the one that had it.
static std::map<const QPaintDevice*, CDC*>& ActivePainters()
{
    static std::map<const QPaintDevice*, CDC*> map;
    return map;
}

void CDC::BeginPainter()
{
    // Can be called before each drawing operation: an active painter is kept.
    if (m_painter && m_painter->isActive())
        return;
    QPaintDevice* device = m_image ? static_cast<QPaintDevice*>(m_image)
                           : m_paged ? static_cast<QPaintDevice*>(m_paged)
                                     : m_vector;
    // Opening a painter on a printer or PDF starts its output, so that waits for StartDoc.
    // m_painter then stays null.
    if (!device || (m_paged && !m_docStarted))
        return;
    // The other context loses only its painter; its attributes stay, and it opens a new painter
    // when it next draws. Its EndPainter erases the map entry, so the iterator is not used after
    // this call.
    if (auto it = ActivePainters().find(device); it != ActivePainters().end() && it->second != this)
        it->second->EndPainter();
    m_painter = std::make_unique<QPainter>();
    // A new painter has no clip, whatever the previous one had.
    m_bClipApplied = false;
    m_painterLent = false;
    if (!m_painter->begin(device)) {
        m_painter.reset();
        return;
    }
    // Remembered apart from m_image, which selecting another bitmap changes, so that EndPainter
    // finds the entry made for this device.
    m_paintedDevice = device;
    ActivePainters()[device] = this;
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

void CDC::EndPainter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    if (m_paintedDevice) {
        auto it = ActivePainters().find(m_paintedDevice);
        // The entry is erased only while it names this context, so another context's claim on the
        // device is left alone.
        if (it != ActivePainters().end() && it->second == this)
            ActivePainters().erase(it);
        m_paintedDevice = nullptr;
    }
}

// Lends the painter to code that draws with Qt directly; ReleasePainter marks its return. The
// result is null when there is nothing to paint on, such as a printer before StartDoc.
QPainter* CDC::GetPainter()
{
    BeginPainter();
    m_bClipApplied = false; // the caller may set a clip of its own
    m_painterLent = m_painter != nullptr;
    if (m_painter && m_painter->isActive())
        ApplyMirror(*m_painter);
    return m_painter.get();
}

void CDC::ReleasePainter()
{
    m_bClipApplied = false; // what the caller left is not what was applied
    m_painterLent = false;
}

QRect CDC::DeviceRect() const
{
    if (m_image)
        return m_image->rect();
    if (m_paged) {
        const QRect r = m_paged->pageLayout().paintRectPixels(m_dpi);
        // Moved to the origin, since drawing coordinates start at the printable corner.
        // GetDeviceCaps reports the distance to the edge of the paper separately.
        return QRect(QPoint(0, 0), r.size());
    }
    if (m_vector) // what 16-bit metafile coordinates can hold
        return QRect(-32768, -32768, 65536, 65536);
    return QRect(QPoint(0, 0), ScreenSize());
}

int CDC::GetDeviceCaps(int index) const
{
    const bool paged = m_paged != nullptr;
    const QRect area = DeviceRect();
    QRect full = area;
    QPoint offset;
    if (paged) {
        const QPageLayout layout = m_paged->pageLayout();
        full = layout.fullRectPixels(m_dpi);
        // With a 10-pixel margin at the left and top, the full page starts at (0, 0), the
        // printable area at (10, 10), and the offset is (10, 10).
        offset = layout.paintRectPixels(m_dpi).topLeft() - full.topLeft();
    }
    switch (index) {
    case TECHNOLOGY: return m_device == Device::Vector ? DT_METAFILE : paged ? DT_RASPRINTER : DT_RASDISPLAY;
    // Contexts of the screen (windows, memory bitmaps) answer the screen's size.
    case HORZRES: return paged || m_device == Device::Image ? area.width() : ScreenSize().width();
    case VERTRES: return paged || m_device == Device::Image ? area.height() : ScreenSize().height();
    // Pixels to millimetres at 25.4 mm per inch: 2480 pixels at 300 dpi give 209.97, rounded to
    // 210.
    case HORZSIZE: return qRound(GetDeviceCaps(HORZRES) * 25.4 / m_dpi);
    case VERTSIZE: return qRound(GetDeviceCaps(VERTRES) * 25.4 / m_dpi);
    case LOGPIXELSX:
    case LOGPIXELSY: return m_dpi;
    case BITSPIXEL: return (m_device == Device::Memory && GetCurrentBitmap() && GetCurrentBitmap()->IsMonochrome()) ? 1 : 32;
    case PLANES: return 1;
    // The usual answer of a device with more colours than a palette could count.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0;
    case SIZEPALETTE: return 0;
    case PHYSICALWIDTH: return full.width();
    case PHYSICALHEIGHT: return full.height();
    case PHYSICALOFFSETX: return offset.x();
    case PHYSICALOFFSETY: return offset.y();
    default: return 0;
    }
}

// Returns the level from 1 up, which RestoreDC takes back; 0 means failure. The copy shares
// ownership of the selected objects, so they survive being deselected.
int CDC::SaveDC()
{
    if (!m_hDC)
        return 0;
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    const int n = int(m_saved.size());
    // Negative numbers count back from the latest level, positive ones name a level. With three
    // saved, -1 gives index 2 and leaves two, while 1 gives index 0 and leaves none. 0 becomes -1
    // and is refused.
    const int index = savedDC < 0 ? n + savedDC : savedDC - 1;
    if (index < 0 || index >= n)
        return FALSE;
    const auto bitmap = m_state.bitmap;
    m_state = m_saved[size_t(index)];
    m_saved.resize(size_t(index));
    // The restored bitmap may differ from the one being painted. The painter is ended first, then
    // m_image follows the state; an empty slot means the context's own image.
    if (m_state.bitmap != bitmap) {
        EndPainter();
        auto* bmp = static_cast<BitmapData*>(m_state.bitmap.get());
        m_image = bmp ? &bmp->image : &m_ownImage;
    }
    return TRUE;
}

// --- Printing ----------------------------------------------------------------

namespace {

// Qt's PDF engine compresses each page through two 16 MB buffers it takes
// and gives back; glibc then hands the top of its heap back to the system
// and takes it again on the next page: two system calls and the page
// tables' work each page, much of a sheet of labels' time. While a document
// is written the heap keeps its top, and blocks under 32 MB come from it.
// Once no document is written the thresholds go where glibc's own moving
// ones stand after the engine's 16 MB blocks (blocks from 17 MB mapped
// apart, the top given back over twice that), and the top is given back.
// (Only the buffers' written part is ever resident.)
void KeepHeapTop(bool keep)
{
    // Documents may be written on several threads at once.
    static std::mutex guard;
    static int documents = 0;
    const std::lock_guard<std::mutex> lock(guard);
    // Only the first document in and the last one out change the heap. With two at once the count
    // goes 1, 2, 1, 0, and the settings change at the first and last step.
    if (keep && documents++ == 0) {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    } else if (!keep && documents > 0 && --documents == 0) {
        mallopt(M_MMAP_THRESHOLD, 17 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 34 * 1024 * 1024);
        malloc_trim(0);
    }
}

} // namespace

int CDC::StartDoc(const DOCINFO* docInfo)
{
    if (!m_paged || m_docStarted)
        return -1;
    if (m_printer && docInfo && docInfo->lpszDocName)
        m_printer->setDocName(QString::fromUtf8(docInfo->lpszDocName));
    if (m_pdfWriter && docInfo && docInfo->lpszDocName)
        m_pdfWriter->setTitle(QString::fromUtf8(docInfo->lpszDocName));
    // Set before BeginPainter, which refuses a paged device without it, and taken back if no
    // painter could be opened.
    m_docStarted = true;
    m_pageStarted = false;
    m_pagesDone = 0;
    BeginPainter();
    if (!m_painter) {
        m_docStarted = false;
        return -1;
    }
    // Reached only when the document has really started, so each call is matched by one from
    // EndDoc or AbortDoc.
    KeepHeapTop(true);
    return 1;
}

int CDC::StartDoc(LPCTSTR docName)
{
    DOCINFO di;
    di.lpszDocName = docName;
    return StartDoc(&di);
}

int CDC::StartPage()
{
    if (!m_docStarted || !m_painter || m_pageStarted)
        return -1;
    // Opening the painter has already begun page one, so only later pages ask for a new one: three
    // pages call newPage() twice.
    if (m_pagesDone > 0 && !m_paged->newPage())
        return -1;
    m_pageStarted = true;
    // Each page starts with the context's attributes as they stand; only the
    // painter's state is reset by a new page.
    return 1;
}

int CDC::EndPage()
{
    if (!m_pageStarted)
        return -1;
    // Nothing is sent to the device here; the page break comes with the next StartPage, so the
    // last page is not followed by a blank one.
    m_pageStarted = false;
    ++m_pagesDone;
    return 1;
}

int CDC::EndDoc()
{
    if (!m_docStarted)
        return -1;
    if (m_pageStarted)
        EndPage();
    // Ending the painter is what completes the output.
    EndPainter();
    m_docStarted = false;
    KeepHeapTop(false);
    return 1;
}

int CDC::AbortDoc()
{
    if (!m_docStarted)
        return -1;
    // A printer writing a file cannot take its pages back: the file goes.
    const QString printedFile = m_printer ? m_printer->outputFileName() : QString();
    // Aborted before the painter ends, because ending it normally would complete the job.
    if (m_printer)
        m_printer->abort();
    // The painter must let go before the files are removed, since ending it can still write to
    // them.
    EndPainter();
    // A cancelled PDF leaves no half-written file behind.
    if (m_pdfWriter)
        QFile::remove(m_pdfFile);
    if (!printedFile.isEmpty())
        QFile::remove(printedFile);
    m_docStarted = false;
    m_pageStarted = false;
    KeepHeapTop(false);
    return 1;
}

// --- Objects and attributes --------------------------------------------------

CGdiObject* CDC::Wrapper(const std::shared_ptr<GdiObjectData>& data)
{
    return data ? CGdiObject::FromHandle(data.get()) : nullptr;
}

// Puts an object in the slot of its type and returns the one it replaces. A wrong type or a
// detached context changes nothing. Null also comes back when the slot was empty, which
// SelectObject for bitmaps relies on.
std::shared_ptr<GdiObjectData> CDC::Select(std::shared_ptr<GdiObjectData> data, int type)
{
    if (!data || data->type != type || !m_hDC)
        return nullptr;
    std::shared_ptr<GdiObjectData>* slot = nullptr;
    switch (type) {
    case OBJ_PEN: slot = &m_state.pen; break;
    case OBJ_BRUSH: slot = &m_state.brush; break;
    case OBJ_FONT: slot = &m_state.font; break;
    case OBJ_BITMAP: slot = &m_state.bitmap; break;
    default: return nullptr;
    }
    auto old = *slot;
    *slot = std::move(data);
    return old;
}

CPen* CDC::SelectObject(CPen* pen)
{
    if (!pen)
        return nullptr;
    return static_cast<CPen*>(Wrapper(Select(pen->GetData(), OBJ_PEN)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    if (!brush)
        return nullptr;
    return static_cast<CBrush*>(Wrapper(Select(brush->GetData(), OBJ_BRUSH)));
}

void CDC::SetAttribDC(HDC attrib)
{
    if (!m_hDC)
        return;
    // Null brings measuring back to the context itself. In preview the new measuring context takes
    // over the current font at once.
    m_hAttribDC = attrib ? attrib : m_hDC;
    if (IsPrintPreview())
        m_hAttribDC->Select(m_state.font, OBJ_FONT);
}

CFont* CDC::SelectObject(CFont* font)
{
    if (!font)
        return nullptr;
    // In preview the font goes to both contexts, so text is measured with the font it is drawn in.
    if (IsPrintPreview())
        m_hAttribDC->SelectObject(font);
    return static_cast<CFont*>(Wrapper(Select(font->GetData(), OBJ_FONT)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Only memory contexts take a bitmap; on other devices m_image or the page is fixed by the
    // attachment.
    if (!bitmap || !bitmap->GetImage() || m_device != Device::Memory)
        return nullptr;
    // The painter is still on the old image, so it ends before m_image moves.
    EndPainter();
    auto old = Select(bitmap->GetData(), OBJ_BITMAP);
    m_image = bitmap->GetImage();
    if (!old) {
        // The context's own 1x1 bitmap: hand back a wrapper that owns it.
        auto own = std::make_unique<CBitmap>();
        own->CreateFromImage(m_ownImage);
        // Kept by the context, so the caller can select the returned pointer again later without
        // owning it.
        m_temps.push_back(std::move(own));
        return static_cast<CBitmap*>(m_temps.back().get());
    }
    return static_cast<CBitmap*>(Wrapper(old));
}

int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

// Picks the typed overload by the object's own type, so the rules for fonts and bitmaps apply here
// too. Other types give null.
CGdiObject* CDC::SelectObject(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    switch (object->type) {
    case OBJ_PEN: return SelectObject(CPen::FromHandle(object));
    case OBJ_BRUSH: return SelectObject(CBrush::FromHandle(object));
    case OBJ_FONT: return SelectObject(CFont::FromHandle(object));
    case OBJ_BITMAP: return SelectObject(CBitmap::FromHandle(object));
    default: return nullptr;
    }
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(GetStockObject(index)); }

CPalette* CDC::SelectPalette(CPalette* palette, BOOL)
{
    // True colour: remember nothing, hand back the default palette.
    (void)palette;
    return static_cast<CPalette*>(CGdiObject::FromHandle(GetStockObject(DEFAULT_PALETTE)));
}

CPen* CDC::GetCurrentPen() const { return static_cast<CPen*>(CGdiObject::FromHandle(m_state.pen.get())); }
CBrush* CDC::GetCurrentBrush() const
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(m_state.brush.get()));
}
CFont* CDC::GetCurrentFont() const { return static_cast<CFont*>(CGdiObject::FromHandle(m_state.font.get())); }
CBitmap* CDC::GetCurrentBitmap() const
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(m_state.bitmap.get()));
}

int CDC::SetROP2(int drawMode)
{
    // 0 is not a valid mode, so the caller can tell a refusal from the previous mode.
    if (drawMode < R2_BLACK || drawMode > R2_WHITE)
        return 0;
    return std::exchange(m_state.rop2, drawMode);
}

int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

// The top byte is a flag in a COLORREF, not colour, and is dropped: 0x02FF8000 is kept as
// 0x00FF8000.
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color & 0x00FFFFFF); }
COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color & 0x00FFFFFF); }

int CDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

int CDC::SetStretchBltMode(int mode) { return std::exchange(m_state.stretchMode, mode); }
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(m_state.textAlign, flags); }

CPoint CDC::SetBrushOrg(int x, int y) { return std::exchange(m_state.brushOrg, CPoint(x, y)); }

int CDC::SetTextCharacterExtra(int extra) { return std::exchange(m_state.charExtra, extra); }

// --- Recording ---------------------------------------------------------------

void CDC::Record(const char* name, std::initializer_list<long long> args)
{
    // Tested first, so no text is built while recording is off. When it is on, the name "LineTo"
    // with 10 and -5 is stored as "LineTo 10 -5".
    if (!m_recording)
        return;
    std::string line = name;
    for (long long a : args)
        line += ' ' + std::to_string(a);
    m_record.push_back(std::move(line));
}
