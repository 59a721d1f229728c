/*
 * Draws the 16 x 16 button pictures with QPainter and puts them on dialog buttons as icons. Drawn
 * uses two fixed colours as markers, which ButtonImage then swaps for the system's button face and
 * the picked colour. SetButtonBitmap runs both steps anew on each call, so a newly picked colour
 * needs another call.
 */
#include "view/dialogs/PictureDialogImages.h"

#include "platform/gdi/SysColors.h"
#include "platform/win/CWnd.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace picture_dialogs {

namespace {

// Both markers are matched by exact value in ButtonImage, including the opaque alpha byte that an
// RGB32 image holds.
constexpr QRgb kLightGrey = 0xFFC0C0C0;
constexpr QRgb kPureGreen = 0xFF00FF00;

QImage Drawn(int bitmap)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(kLightGrey);
    QPainter p(&image);
    p.setPen(Qt::black);
    switch (bitmap) {
    case kPipetteBitmap:
        p.setBrush(QColor(kPureGreen));
        p.drawPolygon(QPolygon({QPoint(1, 14), QPoint(3, 10), QPoint(6, 13)}));
        p.setBrush(Qt::black);
        p.drawLine(3, 12, 10, 5);
        p.drawRect(9, 2, 4, 4);
        break;
    case kZoomInBitmap:
    case kZoomOutBitmap:
        p.setBrush(Qt::white);
        p.drawEllipse(1, 1, 9, 9);
        p.drawLine(9, 9, 14, 14);
        p.drawLine(3, 5, 8, 5);
        if (bitmap == kZoomInBitmap)
            p.drawLine(5, 3, 5, 8);
        break;
    case kHelpBitmap:
        p.setFont(QFont(QStringLiteral("Sans"), 10, QFont::Bold));
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("?"));
        break;
    // An unknown id leaves the plain grey square, which turns into button face.
    default:
        break;
    }
    return image;
}

// The byte orders differ: the COLORREF 0x0000FF, red, becomes the QRgb 0xFFFF0000.
QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

QImage ButtonImage(int bitmap, COLORREF picked)
{
    QImage image = Drawn(bitmap);
    const QRgb face = Rgb(GetSysColor(COLOR_BTNFACE));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == kLightGrey)
                row[x] = face;
            else if (row[x] == kPureGreen && picked != COLORREF(-1))
                row[x] = Rgb(picked);
        }
    }
    return image;
}

void SetButtonBitmap(CWnd* pDialog, int id, int bitmap, COLORREF picked)
{
    CWnd* item = pDialog ? pDialog->GetDlgItem(id) : nullptr;
    // A null dialog, an absent control or one that is not a button is passed over.
    if (auto* button = item ? qobject_cast<QAbstractButton*>(item->m_hWnd) : nullptr)
        button->setIcon(QIcon(QPixmap::fromImage(ButtonImage(bitmap, picked))));
}

} // namespace picture_dialogs
