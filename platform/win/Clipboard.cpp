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

std::map<std::string, UINT>& Registered()
{
    static std::map<std::string, UINT> formats;
    return formats;
}

// The mime type that carries a registered format; empty for unknown numbers.
QString RegisteredMime(UINT format)
{
    for (const auto& [name, number] : Registered())
        if (number == format)
            return QStringLiteral("application/x-pavonel-") + QString::fromStdString(name);
    return {};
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
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")) && format != QLatin1String(kDibMime) &&
            format != QLatin1String(kMetafileMime))
            return true;
    return data->hasImage() && !data->hasFormat(kDibMime);
}

} // namespace

UINT RegisterClipboardFormat(const char* name)
{
    auto& formats = Registered();
    const auto found = formats.find(name);
    if (found != formats.end())
        return found->second;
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
    if (!mime.isEmpty())
        data->setData(mime, bytes);
    if (!text.IsEmpty())
        data->setText(CodePage::ToUnicode(std::string_view(text.GetString(), text.GetLength())));
    static quint64 serial = 0;
    OwnStamp() = QByteArray::number(QCoreApplication::applicationPid()) + '-' +
                 QByteArray::number(++serial);
    data->setData(kOwnerMime, OwnStamp());
    clipboard->setMimeData(data);
}

BOOL OwnsClipboard()
{
    const QMimeData* data = Content();
    return data && !OwnStamp().isEmpty() && data->data(kOwnerMime) == OwnStamp();
}

QByteArray GetClipboardBytes(UINT format)
{
    const QMimeData* data = Content();
    const QString mime = RegisteredMime(format);
    if (!data || mime.isEmpty())
        return {};
    return data->data(mime);
}

CString GetClipboardText()
{
    const QMimeData* data = Content();
    if (!data || !data->hasText())
        return CString();
    const std::string bytes = CodePage::FromUnicode(data->text());
    return CString(bytes.c_str());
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
    if (!size.isValid() || size.isEmpty())
        return FALSE;
    const std::int64_t pixels = std::int64_t(size.width()) * size.height();
    if (pixels > limits.maxPixels || pixels * 4 > limits.maxBytes)
        return FALSE;
    QImage image;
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
    if (data->hasFormat(kDibMime))
        return DecodeClipboardPicture(data->data(kDibMime), pImage, limits);
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")) && format != QLatin1String(kMetafileMime))
            return DecodeClipboardPicture(data->data(format), pImage, limits);
    return FALSE;
}
