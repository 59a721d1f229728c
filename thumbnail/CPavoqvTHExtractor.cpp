#include "thumbnail/CPavoqvTHExtractor.h"

#include "document/CGzipMirrorFile.h"
#include "document/DocumentHeader.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Decoded previews stay far below this (Qt's limit is in megabytes).
constexpr int kPreviewAllocationLimitMb = 64;

} // namespace

bool CPavoqvTHExtractor::AcceptHeader(const CString& identifier, const CString& version)
{
    const std::string id = identifier.GetString();
    if (id != "Pavonel Brisko Direvizare" && id.compare(0, 9, "PavoSmall") != 0)
        return false;
    switch (HeaderVersionNumber(version)) {
    case 40: case 42: case 50: case 51:
        return true;
    default:
        return false;
    }
}

QSize CPavoqvTHExtractor::FitSize(QSize picture, QSize requested)
{
    const qint64 W = requested.width(), H = requested.height();
    const qint64 w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return {};
    if (W * h < H * w)
        return QSize(int(W), int(h * W / w));
    return QSize(int(w * H / h), int(H));
}

QImage CPavoqvTHExtractor::MakeThumbnail(const QImage& preview, QSize requested)
{
    const QSize size = FitSize(preview.size(), requested);
    if (size.isEmpty())
        return {};
    QImage image = preview.convertToFormat(QImage::Format_RGB32)
                       .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A one-pixel line round the picture, on its outer ring of pixels.
    const int w = image.width(), h = image.height();
    for (int x = 0; x < w; ++x) {
        image.setPixel(x, 0, kFrameColour);
        image.setPixel(x, h - 1, kFrameColour);
    }
    for (int y = 0; y < h; ++y) {
        image.setPixel(0, y, kFrameColour);
        image.setPixel(w - 1, y, kFrameColour);
    }
    return image;
}

QImage CPavoqvTHExtractor::Extract()
{
    m_generation = 0;
    if (m_path.isEmpty())
        return {};
    // Opened here, then read through its descriptor's name: the path may be
    // of any length and in any encoding, which a document path is not.
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QImage thumbnail;
    const QImage preview = ReadPreview(fd);
    ::close(fd);
    if (!preview.isNull())
        thumbnail = MakeThumbnail(preview, m_requested);
    return thumbnail;
}

QImage CPavoqvTHExtractor::ReadPreview(int fd)
{
    CGzipMirrorFile file;
    const std::string fdName = "/proc/self/fd/" + std::to_string(fd);
    if (!file.Open(fdName.c_str(), CFile::modeRead | CFile::shareDenyWrite))
        return {};
    QByteArray bytes;
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        const CString identifier = ReadHeaderString(ar, kMaxHeaderString);
        const CString version = ReadHeaderString(ar, kMaxHeaderString);
        if (AcceptHeader(identifier, version)) {
            m_generation = 4;
            DWORD n = 0;
            ar >> n;
            if (n != 0 && n <= kMaxPreviewBytes)
                ReadArchiveBytes(ar, bytes, n);
        }
        ar.Abort();
    } catch (CException&) {
        bytes.clear();
    }
    file.Abort();
    if (bytes.isEmpty())
        return {};
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    QImageReader::setAllocationLimit(kPreviewAllocationLimitMb);
    return reader.read();
}
