#pragma once
// CPavoqvTHExtractor: the thumbnail of a document, template or saved-object
// file, as the desktop's file browsers ask for it. Only the start of the
// file is decompressed (header strings, preview size, preview picture); the
// pages behind it are never read. Nothing is written and no setting, font or
// network is touched: browsers run this on every file they list. It reads
// the file with zlib and decodes with QtGui alone, so that the thumbnailer
// process loads a few libraries and starts at once.
#include <QImage>
#include <QSize>
#include <QString>

#include <string>

class CPavoqvTHExtractor {
public:
    // The header strings are short; anything longer is not one of our files.
    static constexpr unsigned kMaxHeaderString = 256;
    // Previews are small pictures; a larger claimed size is damage.
    static constexpr unsigned kMaxPreviewBytes = 16u << 20;
    // The frame: the scroll-bar grey, since no desktop palette is at hand.
    static constexpr QRgb kFrameColour = 0xFFC8C8C8;

    // The file to read: any path the system accepts, of any length.
    void Load(const QString& path) { m_path = path; }
    // The size asked for; the thumbnail fits inside it.
    void GetLocation(int width, int height) { m_requested = QSize(width, height); }
    // The framed thumbnail, or a null picture when the file has none (missing,
    // foreign, older or newer format, damaged, no preview).
    QImage Extract();

    // Our documents: identifier "Pavonel Brisko Direvizare" or beginning
    // "PavoSmall", versions 4.0, 4.2, 5.0 and 5.1 (5.11 reads as 5.1).
    static bool AcceptHeader(const std::string& identifier, const std::string& version);
    // The picture's size fitted into the requested one, the longer side
    // filling it (integer arithmetic, truncated).
    static QSize FitSize(QSize picture, QSize requested);
    // Scales and frames a decoded preview.
    static QImage MakeThumbnail(const QImage& preview, QSize requested);

    // The format generation of the accepted header (4), 0 before.
    int FormatGeneration() const { return m_generation; }

private:
    QImage ReadPreview(int fd);

    QString m_path;
    QSize m_requested{ 256, 256 };
    int m_generation = 0;
};
