/*
 * Maps the program's numeric clipboard formats to mime types and moves text, pictures and
 * registered formats through the Qt clipboard. Content goes out with its bytes, or as a list of
 * formats whose bytes a renderer makes on the first request and a cache then keeps.
 * SetClipboardDelayed and SetClipboardContent also add a fresh stamp, which OwnsClipboard compares
 * later to tell whether that content is still there. Text read back is converted to the program's
 * code page, and text or pictures over their limit are refused whole.
 */
#include "platform/win/Clipboard.h"

#include "platform/afx/CodePage.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr UINT kFirstRegistered = 0xC000;
const char kOwnerMime[] = "application/x-pavonel-owner";
const char kDibMime[] = "image/bmp";
const char kMetafileMime[] = "image/x-wmf";
const char kPngMime[] = "image/png";
const char kTextMime[] = "text/plain";
const char kUtf8TextMime[] = "text/plain;charset=utf-8";

std::map<std::string, UINT>& Registered()
{
    static std::map<std::string, UINT> formats;
    return formats;
}

// The mime type that carries a registered format; empty for unknown numbers.
QString RegisteredMime(UINT format)
{
    // The table is keyed by name, so a number is found by walking through it.
    for (const auto& [name, number] : Registered()) {
        if (number != format)
            continue;
        if (name == "Rich Text Format")
            return QStringLiteral("text/rtf");
        if (name == "Csv")
            return QStringLiteral("text/csv");
        // Names without a common mime type get a private one built from the name, so both sides
        // must register the same spelling.
        return QStringLiteral("application/x-pavonel-") + QString::fromStdString(name);
    }
    return {};
}

// The program's text (CR LF ends, maybe zero-terminated) as the desktop
// wants it: UTF-8 with "\n" ends.
QString DesktopText(const QByteArray& bytes)
{
    // Cut at the first zero byte, if there is one.
    QByteArray text = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    // The pairs go first; otherwise the second step would make two line ends of each CR LF.
    // "A\r\nB\rC" becomes "A\nB\nC".
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return CodePage::ToUnicode(std::string_view(text.constData(), size_t(text.size())));
}

// Each line end, whatever its kind, becomes `end`.
std::string WithLineEnds(const std::string& text, const char* end)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += end;
            // The LF of a pair is skipped, as its CR has already written the end. With `end` as
            // "\r", "a\r\n\nb" becomes "a\r\rb": the pair counts once, the lone LF once more.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int& RenderCount()
{
    static int count = 0;
    return count;
}

// Formats announced without data; each is rendered when first asked for.
class DelayedMimeData : public QMimeData {
public:
    DelayedMimeData(std::vector<UINT> formats, ClipboardRenderer renderer, QByteArray stamp, const void* owner)
        : m_formats(std::move(formats)), m_renderer(std::move(renderer)), m_stamp(std::move(stamp)), m_owner(owner)
    {
    }
    void Forget(const void* owner)
    {
        // A window that goes away cuts off only its own renderer, not that of a later owner.
        // Formats already rendered are still served from the cache; the others come out empty.
        if (owner == m_owner)
            m_renderer = nullptr;
    }
    QStringList formats() const override
    {
        QStringList list;
        for (UINT format : m_formats) {
            // A number that was never registered has no mime type and is not offered.
            const QString mime = ClipboardMime(format);
            if (!mime.isEmpty())
                list << mime;
        }
        list << QString::fromLatin1(kOwnerMime);
        return list;
    }
    bool hasFormat(const QString& mime) const override
    {
        // The UTF-8 text type is accepted although formats() does not list it.
        return formats().contains(mime) || (mime == QLatin1String(kUtf8TextMime) && Offers(CF_TEXT));
    }

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override
    {
        // The stamp is answered directly, so asking who owns the clipboard renders nothing.
        if (mime == QLatin1String(kOwnerMime))
            return m_stamp;
        const bool text = mime == QLatin1String(kTextMime) || mime == QLatin1String(kUtf8TextMime);
        // Both text types share the one rendering of CF_TEXT.
        const UINT format = text ? CF_TEXT : FormatOf(mime);
        if (!format || !Offers(format))
            return {};
        const QByteArray& bytes = Rendered(format);
        if (bytes.isEmpty())
            return {};
        if (format == CF_TEXT) {
            const QString desktop = DesktopText(bytes);
            // Qt asks for a string when it reads text itself; other requests get UTF-8 bytes.
            return type.id() == QMetaType::QString ? QVariant(desktop) : QVariant(desktop.toUtf8());
        }
        return bytes;
    }

private:
    bool Offers(UINT format) const
    {
        return std::find(m_formats.begin(), m_formats.end(), format) != m_formats.end();
    }
    UINT FormatOf(const QString& mime) const
    {
        for (UINT format : m_formats)
            if (ClipboardMime(format) == mime)
                return format;
        // 0 stands for no format, and retrieveData tests for it.
        return 0;
    }
    const QByteArray& Rendered(UINT format) const
    {
        auto found = m_cache.find(format);
        if (found == m_cache.end()) {
            ++RenderCount();
            // An empty result is cached too, so a renderer that fails or has been forgotten is not
            // asked again for that format. Map entries do not move, so the returned reference
            // stays valid when other formats are added.
            found = m_cache.emplace(format, m_renderer ? m_renderer(format) : QByteArray()).first;
        }
        return found->second;
    }

    std::vector<UINT> m_formats;
    ClipboardRenderer m_renderer;
    QByteArray m_stamp;
    const void* m_owner;
    // Mutable because Qt asks for data through const methods.
    mutable std::map<UINT, QByteArray> m_cache;
};

QByteArray NewStamp()
{
    static quint64 serial = 0;
    // The process id tells running copies of the program apart and the serial tells their contents
    // apart: process 4242 makes "4242-1", then "4242-2".
    return QByteArray::number(QCoreApplication::applicationPid()) + '-' + QByteArray::number(++serial);
}

// Each content this program sets carries a fresh stamp, so that a later
// content of ours, or anybody else's, is not taken for it.
QByteArray& OwnStamp()
{
    static QByteArray stamp;
    return stamp;
}

const QMimeData* Content()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

bool HasOtherPicture(const QMimeData* data)
{
    // BMP and metafile are left out because they have format numbers of their own.
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")) && format != QLatin1String(kDibMime) &&
            format != QLatin1String(kMetafileMime))
            return true;
    // Qt may hold an image without listing an image type. With BMP present, hasImage() alone would
    // not prove another picture.
    return data->hasImage() && !data->hasFormat(kDibMime);
}

} // namespace

QString ClipboardMime(UINT format)
{
    switch (format) {
    case CF_TEXT: return QString::fromLatin1(kTextMime);
    case CF_BITMAP: return QString::fromLatin1(kPngMime);
    case CF_DIB: return QString::fromLatin1(kDibMime);
    case CF_METAFILEPICT: return QString::fromLatin1(kMetafileMime);
    default: return RegisteredMime(format);
    }
}

void SetClipboardDelayed(const std::vector<UINT>& formats, ClipboardRenderer renderer, const void* owner)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // The stamp is stored before the content is set, so that a listener told of the change already
    // sees the clipboard as ours.
    OwnStamp() = NewStamp();
    // The clipboard takes ownership of the data object, and the renderer lives as long as that
    // object or until its owner is forgotten.
    clipboard->setMimeData(new DelayedMimeData(formats, std::move(renderer), OwnStamp(), owner));
}

void ForgetClipboardRenderer(const void* owner)
{
    // Window objects may be destroyed after the application object, when there is no clipboard to
    // ask.
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        return;
    // Our own data object, whatever its constness through the clipboard.
    if (auto* data = dynamic_cast<const DelayedMimeData*>(clipboard->mimeData()))
        const_cast<DelayedMimeData*>(data)->Forget(owner);
}

int ClipboardRenderCount() { return RenderCount(); }

void SetClipboardFormats(const std::vector<std::pair<UINT, QByteArray>>& formats)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : formats) {
        // Formats without bytes are left out, so they do not show up as available.
        if (bytes.isEmpty())
            continue;
        if (format == CF_TEXT)
            data->setText(DesktopText(bytes));
        else if (const QString mime = ClipboardMime(format); !mime.isEmpty())
            data->setData(mime, bytes);
    }
    // This content carries no stamp, so OwnsClipboard() answers FALSE after it.
    OwnStamp().clear();
    clipboard->setMimeData(data);
}

void EmptyClipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
    OwnStamp().clear();
}

UINT RegisterClipboardFormat(const char* name)
{
    auto& formats = Registered();
    const auto found = formats.find(name);
    if (found != formats.end())
        return found->second;
    // Entries are never removed, so the table's size gives an unused number: the first name gets
    // 0xC000, the second 0xC001. A name registered again keeps its number, but numbers depend on
    // the order of registration and hold for this run only.
    const UINT number = kFirstRegistered + UINT(formats.size());
    formats.emplace(name, number);
    return number;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    const QMimeData* data = Content();
    if (!data)
        return FALSE;
    switch (format) {
    case CF_TEXT:
        return data->hasText();
    case CF_DIB:
        return data->hasFormat(kDibMime);
    case CF_BITMAP:
        // A clipboard holding only a BMP answers FALSE here and TRUE for CF_DIB.
        return HasOtherPicture(data);
    case CF_METAFILEPICT:
        return data->hasFormat(kMetafileMime);
    default: {
        const QString mime = RegisteredMime(format);
        return !mime.isEmpty() && data->hasFormat(mime);
    }
    }
}

void SetClipboardContent(UINT format, const QByteArray& bytes, const CString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    const QString mime = RegisteredMime(format);
    // An unregistered format adds no data, but the text and the stamp are still set.
    if (!mime.isEmpty())
        data->setData(mime, bytes);
    if (!text.IsEmpty())
        data->setText(CodePage::ToUnicode(std::string_view(text.GetString(), text.GetLength())));
    OwnStamp() = NewStamp();
    data->setData(kOwnerMime, OwnStamp());
    clipboard->setMimeData(data);
}

BOOL OwnsClipboard()
{
    const QMimeData* data = Content();
    // The test for an empty stamp is needed: foreign content has no owner data, and those empty
    // bytes would equal an empty stamp.
    return data && !OwnStamp().isEmpty() && data->data(kOwnerMime) == OwnStamp();
}

QByteArray GetClipboardBytes(UINT format)
{
    const QMimeData* data = Content();
    const QString mime = ClipboardMime(format);
    if (!data || mime.isEmpty())
        return {};
    // Empty both when the format is absent and when it has no bytes; no size limit applies here.
    return data->data(mime);
}

QByteArray GetClipboardRtf()
{
    const QMimeData* data = Content();
    if (!data)
        return {};
    for (const char* mime : {"text/rtf", "text/richtext"}) {
        const QByteArray bytes = data->data(QString::fromLatin1(mime));
        // The signature is checked because the mime type alone does not prove the content. A first
        // type that fails the test or is too long still leaves the second to be tried.
        if (bytes.startsWith("{\\rtf") && bytes.size() <= kMaxClipboardText)
            return bytes;
    }
    return {};
}

CString GetClipboardText()
{
    const QMimeData* data = Content();
    if (!data || !data->hasText())
        return CString();
    const QString text = data->text();
    // Too long a text is refused rather than cut. The length is counted in UTF-16 units, before
    // the conversion to the code page.
    if (text.size() > kMaxClipboardText)
        return CString();
    // Line ends come out as a single CR here, while GetClipboardFormatText() gives CR LF.
    return CString(WithLineEnds(CodePage::FromUnicode(text), "\r").c_str());
}

CString GetClipboardFormatText(UINT format)
{
    const QMimeData* data = Content();
    const QString mime = ClipboardMime(format);
    if (!data || mime.isEmpty() || !data->hasFormat(mime))
        return CString();
    const QByteArray bytes = data->data(mime);
    // The limit applies to the raw bytes, including those after a zero byte.
    if (bytes.size() > kMaxClipboardText)
        return CString();
    const QString text = QString::fromUtf8(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0')));
    return CString(WithLineEnds(CodePage::FromUnicode(text), "\r\n").c_str());
}

BOOL DecodeClipboardPicture(const QByteArray& encoded, QImage* pImage,
                            const ClipboardPictureLimits& limits)
{
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header's size is checked before a pixel is decoded; the reader's
    // own allocation limit stops formats that do not announce a size.
    reader.setAllocationLimit(int(std::clamp<std::int64_t>(limits.maxBytes >> 20, 1, 1 << 20)));
    const QSize size = reader.size();
    // A format whose header gives no size is refused here, before decoding.
    if (!size.isValid() || size.isEmpty())
        return FALSE;
    // Multiplied in 64 bits, as two int sides can overflow an int. At 4 bytes a pixel, 4000 by
    // 3000 makes 12,000,000 pixels and 48,000,000 bytes, and both limits must hold.
    const std::int64_t pixels = std::int64_t(size.width()) * size.height();
    if (pixels > limits.maxPixels || pixels * 4 > limits.maxBytes)
        return FALSE;
    QImage image;
    // The caller's image is written only after a full read, so it is unchanged on failure.
    if (!reader.read(&image) || image.isNull())
        return FALSE;
    *pImage = image;
    return TRUE;
}

BOOL GetClipboardPicture(QImage* pImage, const ClipboardPictureLimits& limits)
{
    const QMimeData* data = Content();
    if (!data)
        return FALSE;
    // BMP is preferred. Otherwise the first listed image type that is not a metafile decides: if
    // it does not decode, no further type is tried.
    if (data->hasFormat(kDibMime))
        return DecodeClipboardPicture(data->data(kDibMime), pImage, limits);
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")) && format != QLatin1String(kMetafileMime))
            return DecodeClipboardPicture(data->data(format), pImage, limits);
    return FALSE;
}

QByteArray EncodeClipboardPicture(const QImage& image, UINT format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Formats other than CF_DIB are written as PNG, matching the mime type of CF_BITMAP.
    image.save(&buffer, format == CF_DIB ? "BMP" : "PNG");
    return bytes;
}
