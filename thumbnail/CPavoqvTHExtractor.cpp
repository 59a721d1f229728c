#include "thumbnail/CPavoqvTHExtractor.h"

#include "document/HeaderVersion.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Decoded previews stay far below this (Qt's limit is in megabytes).
constexpr int kPreviewAllocationLimitMb = 64;
constexpr quint16 kWideMarker = 0xFFFE;
constexpr unsigned kReadStep = 4096;

// The start of a file through zlib, which reads a gzip stream and a plain
// file alike; little-endian values as the document's archive writes them.
class StartReader {
public:
    explicit StartReader(int fd) : m_file(fd >= 0 ? gzdopen(fd, "rb") : nullptr)
    {
        if (!m_file && fd >= 0)
            ::close(fd);
    }
    ~StartReader()
    {
        if (m_file)
            gzclose_r(m_file);
    }
    StartReader(const StartReader&) = delete;
    StartReader& operator=(const StartReader&) = delete;

    bool Read(void* to, unsigned n) { return m_file && gzread(m_file, to, n) == int(n); }
    template <class T>
    bool Value(T& value)
    {
        unsigned char bytes[sizeof(T)];
        if (!Read(bytes, sizeof bytes))
            return false;
        value = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            value = T((quint64(value) << 8) | bytes[i]);
        return true;
    }
    // n bytes in steps, so that a length read from the file never sizes an
    // allocation beyond the bytes really there.
    bool Bytes(QByteArray& out, quint32 n)
    {
        out.clear();
        char step[kReadStep];
        for (quint32 done = 0; done < n;) {
            const unsigned want = std::min<quint32>(kReadStep, n - done);
            if (!Read(step, want))
                return false;
            out.append(step, qsizetype(want));
            done += want;
        }
        return true;
    }

private:
    gzFile m_file;
};

// The WORD or DWORD that follows a BYTE 0xFF; 0xFFFE is handed back as is.
bool LongLength(StartReader& in, quint32& length)
{
    quint16 w = 0;
    if (!in.Value(w))
        return false;
    length = w;
    return w != 0xFFFF || in.Value(length);
}

// A header string: its length (a BYTE, 0xFF then a WORD, 0xFFFF then a
// DWORD; the WORD 0xFFFE marks a wide string whose length is read again)
// and that many bytes, cut at the first zero. False on too few bytes or a
// length above the limit.
bool HeaderString(StartReader& in, std::string& out)
{
    out.clear();
    quint8 b = 0;
    if (!in.Value(b))
        return false;
    quint32 length = b;
    if (b == 0xFF) {
        if (!LongLength(in, length))
            return false;
        if (length == kWideMarker) {
            if (!in.Value(b))
                return false;
            length = b;
            if (b == 0xFF) {
                if (!LongLength(in, length))
                    return false;
                if (length == kWideMarker)
                    return true;
            }
        }
    }
    QByteArray bytes;
    if (length > CPavoqvTHExtractor::kMaxHeaderString || !in.Bytes(bytes, length))
        return false;
    out.assign(bytes.constData(), qstrnlen(bytes.constData(), size_t(bytes.size())));
    return true;
}

} // namespace

bool CPavoqvTHExtractor::AcceptHeader(const std::string& id, const std::string& version)
{
    if (id != "Pavonel Brisko Direvizare" && id.compare(0, 9, "PavoSmall") != 0)
        return false;
    switch (HeaderVersionFromText(version)) {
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
    // Opened here, then read through its descriptor: the path may be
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
    QByteArray bytes;
    {
        StartReader in(::dup(fd));
        std::string identifier, version;
        if (HeaderString(in, identifier) && HeaderString(in, version) && AcceptHeader(identifier, version)) {
            m_generation = 4;
            quint32 n = 0;
            if (in.Value(n) && n != 0 && n <= kMaxPreviewBytes && !in.Bytes(bytes, n))
                bytes.clear();
        }
    }
    if (bytes.isEmpty())
        return {};
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // A preview is the PNG the program saved: named, it is read by Qt's own
    // reader, where a picture of unknown kind has Qt load every image
    // plug-in (and their libraries) to ask each whether it can read it.
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        reader.setFormat("png");
    QImageReader::setAllocationLimit(kPreviewAllocationLimitMb);
    return reader.read();
}
