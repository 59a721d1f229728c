// Scanning through SANE: our dialog (source, mode, resolution), then one
// picture read in chunks under a progress box.
#include "platform/imaging/LeadScan.h"

#include "platform/imaging/SaneLibrary.h"

#include "platform/afx/CString.h"
#include "platform/afx/StringTable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <sane/saneopts.h>
#include <vector>

namespace {

QString ScanString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text.ToQString();
}

// One SANE session on one device, closed whatever happens.
class SaneDevice {
public:
    // Failure is told through a null handle, not an exception: the caller must test handle()
    // before using anything else here. An empty name makes SANE open its first device.
    explicit SaneDevice(const QString& name)
    {
        SANE_Int version = 0;
        m_started = SaneLibrary() && Sane().sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        if (m_started && Sane().sane_open(name.toUtf8().constData(), &m_handle) != SANE_STATUS_GOOD)
            m_handle = nullptr;
    }
    ~SaneDevice()
    {
        if (m_handle) {
            if (m_reading)
                drain();
            // SANE wants a sane_cancel after the last frame as well as on an abort, so it is sent
            // in both cases, before the handle is closed and the session ended.
            Sane().sane_cancel(m_handle);
            Sane().sane_close(m_handle);
        }
        if (m_started)
            Sane().sane_exit();
    }
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;
    SANE_Handle handle() const { return m_handle; }

    // Finds a settable option by its SANE name. index is written only when a descriptor is
    // returned; null covers both a missing option and one that software cannot set.
    const SANE_Option_Descriptor* option(const char* name, int* index) const
    {
        SANE_Int count = 0;
        // Option 0 of a SANE device holds the number of options, itself included, so the search
        // runs from 1 to count - 1.
        if (Sane().sane_control_option(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return nullptr;
        for (int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = Sane().sane_get_option_descriptor(m_handle, i);
            if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_SETTABLE(d->cap)) {
                *index = i;
                return d;
            }
        }
        return nullptr;
    }

    // A request, not a guarantee: a device without the option keeps its own mode and the results
    // of the set calls are not looked at. What really arrives is judged from the frame parameters
    // after the start.
    void setMode(int mode) const
    {
        int index = 0;
        const SANE_Option_Descriptor* d = option(SANE_NAME_SCAN_MODE, &index);
        if (!d || d->type != SANE_TYPE_STRING || d->size <= 0)
            return;
        const char* wanted = mode == SCAN_GREY      ? SANE_VALUE_SCAN_MODE_GRAY
                             : mode == SCAN_LINEART ? SANE_VALUE_SCAN_MODE_LINEART
                                                    : SANE_VALUE_SCAN_MODE_COLOR;
        // A device without a line-art mode gives it as grey of depth 1.
        if (mode == SCAN_LINEART && !offers(d, wanted)) {
            wanted = SANE_VALUE_SCAN_MODE_GRAY;
            int depthIndex = 0;
            if (const SANE_Option_Descriptor* depth = option(SANE_NAME_BIT_DEPTH, &depthIndex);
                depth && depth->type == SANE_TYPE_INT) {
                SANE_Int one = 1;
                Sane().sane_control_option(m_handle, depthIndex, SANE_ACTION_SET_VALUE, &one, nullptr);
            }
        }
        // The backend reads a buffer of d->size bytes. It starts as zeros and at most size - 1
        // characters are copied, so the string stays terminated: a size of 6 takes the five
        // letters of "Color" and the zero.
        std::vector<char> value(size_t(d->size), '\0');
        std::strncpy(value.data(), wanted, value.size() - 1);
        Sane().sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
    }

    void setResolution(int dpi) const
    {
        int index = 0;
        const SANE_Option_Descriptor* d = option(SANE_NAME_SCAN_RESOLUTION, &index);
        if (!d)
            return;
        // SANE_Fixed carries 16 fraction bits, so 150 dpi is sent as 150 * 65536 = 9830400; an
        // integer option takes 150 as it is.
        if (d->type == SANE_TYPE_FIXED) {
            SANE_Fixed value = SANE_FIX(dpi);
            Sane().sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &value, nullptr);
        } else if (d->type == SANE_TYPE_INT) {
            SANE_Int value = dpi;
            Sane().sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &value, nullptr);
        }
    }

    // A frame is on its way from the device until its end, an error or a
    // cancel is read.
    void setReading(bool reading) { m_reading = reading; }

private:
    // Some backends stop their reader thread asynchronously on a cancel; one
    // stopped inside malloc never ends, and the cancel waits for it forever.
    // Letting the frame run out first avoids that; a device still sending
    // after two seconds is cancelled all the same.
    void drain()
    {
        QElapsedTimer clock;
        clock.start();
        std::vector<unsigned char> sink(64 * 1024);
        SANE_Int length = 0;
        // The data is thrown away. The loop ends at the first status other than GOOD, normally the
        // end of the frame; the clock is looked at between reads.
        while (clock.elapsed() < 2000 &&
               Sane().sane_read(m_handle, sink.data(), SANE_Int(sink.size()), &length) == SANE_STATUS_GOOD) {
        }
    }

    static bool offers(const SANE_Option_Descriptor* d, const char* value)
    {
        // Without a list of values there is nothing to check against, so the wanted mode is taken
        // as offered and sent unchanged.
        if (d->constraint_type != SANE_CONSTRAINT_STRING_LIST || !d->constraint.string_list)
            return true;
        for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
            if (std::strcmp(*s, value) == 0)
                return true;
        return false;
    }

    // True when sane_init succeeded and a sane_exit is owed, even if the device did not open.
    bool m_started = false;
    bool m_reading = false;
    SANE_Handle m_handle = nullptr;
};

// One frame of the scan as the device sent it.
struct ScanFrame {
    // As reported after the frame's start. data holds its rows back to back, bytes_per_line apart,
    // and may end in an incomplete row.
    SANE_Parameters params{};
    std::vector<unsigned char> data;
};

// A sample (0-255) of a row: depth 8 or 16 (machine order).
int Sample(const unsigned char* row, int index, int depth)
{
    // Keeps the high byte, so 0xABCD becomes 0xAB. memcpy reads the value without asking for an
    // aligned address. index counts samples, not pixels: an RGB row has three per pixel.
    if (depth == 16) {
        std::uint16_t v;
        std::memcpy(&v, row + size_t(index) * 2, 2);
        return v >> 8;
    }
    return row[index];
}

// The frames made into an image; null when their format is not handled.
QImage FramesToImage(const std::vector<ScanFrame>& frames, int rows)
{
    // Needs at least one frame, frames accepted by Handled, and a row count that each of them can
    // fill; the size and depth of the first frame then hold for the others.
    const SANE_Parameters& p = frames.front().params;
    const int w = p.pixels_per_line;
    const size_t bpl = size_t(p.bytes_per_line);
    if (p.format == SANE_FRAME_GRAY && p.depth == 1) {
        QImage image(w, rows, QImage::Format_Mono);
        if (image.isNull())
            return {};
        // SANE's line art: a set bit is black.
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // Copied row by row because the strides differ: QImage pads its lines to 4 bytes, while
        // the device uses bpl. A width of 10 takes (10 + 7) / 8 = 2 bytes.
        for (int y = 0; y < rows; ++y)
            std::memcpy(image.scanLine(y), frames.front().data.data() + y * bpl, size_t((w + 7) / 8));
        return image;
    }
    if (p.depth != 8 && p.depth != 16)
        return {};
    if (p.format == SANE_FRAME_GRAY) {
        QImage image(w, rows, QImage::Format_Grayscale8);
        if (image.isNull())
            return {};
        for (int y = 0; y < rows; ++y) {
            const unsigned char* in = frames.front().data.data() + y * bpl;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < w; ++x)
                out[x] = uchar(Sample(in, x, p.depth));
        }
        return image;
    }
    QImage image(w, rows, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Starts the colours at 0 with full alpha, because the passes of a three-pass scan are ORed in
    // one after another: red 0x12, green 0x34 and blue 0x56 give 0xFF123456 in whatever order they
    // come.
    image.fill(qRgb(0, 0, 0));
    for (const ScanFrame& f : frames) {
        const int shift = f.params.format == SANE_FRAME_RED ? 16 : f.params.format == SANE_FRAME_GREEN ? 8 : 0;
        for (int y = 0; y < rows; ++y) {
            const unsigned char* in = f.data.data() + y * bpl;
            QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                if (f.params.format == SANE_FRAME_RGB)
                    out[x] = qRgb(Sample(in, 3 * x, p.depth), Sample(in, 3 * x + 1, p.depth),
                                  Sample(in, 3 * x + 2, p.depth));
                else
                    out[x] |= QRgb(Sample(in, x, p.depth)) << shift;
            }
        }
    }
    return image;
}

// Decides whether FramesToImage can take a frame. On the first frame the caller passes the same
// object twice, and the address comparison at the end recognises it by that.
bool Handled(const SANE_Parameters& p, const SANE_Parameters& first)
{
    const bool separate = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
    if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB && !separate)
        return false;
    if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16))
        return false;
    if (p.depth == 1 && p.format != SANE_FRAME_GRAY)
        return false;
    // The fewest bytes a row must have, so that the conversion does not read past it. 100 pixels
    // of RGB need 300 bytes at depth 8 and 600 at depth 16; 10 pixels of line art need 2.
    const std::int64_t needed =
        p.depth == 1 ? (p.pixels_per_line + 7) / 8
                     : std::int64_t(p.pixels_per_line) * (p.depth / 8) * (p.format == SANE_FRAME_RGB ? 3 : 1);
    if (p.bytes_per_line < needed)
        return false;
    // Later frames of a three-pass scan have the first one's geometry.
    return &p == &first || (separate && p.pixels_per_line == first.pixels_per_line &&
                            p.bytes_per_line == first.bytes_per_line && p.depth == first.depth);
}

} // namespace

// Runs in four steps: open the device and set its options, read frames until one is marked as the
// last, cut them to the rows they all have, then convert. A return at any point leaves the
// clean-up to the destructor of device.
int L_ScanBitmap(const ScanSettings& settings, struct_LEAD_Bitmap* bitmap,
                 const std::function<bool(qint64, qint64)>& progress)
{
    if (!bitmap)
        return ERROR_INV_PARAMETER;
    L_FreeBitmap(bitmap);
    SaneDevice device(settings.device);
    SANE_Handle h = device.handle();
    if (!h)
        return ERROR_SCAN_DEVICE;
    // Both are set before sane_start, as options belong to the setup of a scan. Mode goes first
    // because setting it can change which other options a device offers; setResolution looks its
    // option up afresh.
    device.setMode(settings.mode);
    device.setResolution(settings.resolution);

    std::vector<ScanFrame> frames;
    std::vector<unsigned char> chunk(64 * 1024);
    qint64 done = 0;
    for (;;) {
        const SANE_Status started = Sane().sane_start(h);
        if (started == SANE_STATUS_CANCELLED)
            return ERROR_SCAN_CANCELLED;
        if (started != SANE_STATUS_GOOD)
            return ERROR_SCAN_DEVICE;
        // From here a return on a bad format, a size limit or a cancel makes the destructor read
        // the frame out before it cancels.
        device.setReading(true);
        ScanFrame frame;
        // Asked after sane_start, when SANE guarantees the values for the frame. More than three
        // frames are refused, one for each colour being the most a picture needs.
        if (Sane().sane_get_parameters(h, &frame.params) != SANE_STATUS_GOOD ||
            !Handled(frame.params, frames.empty() ? frame.params : frames.front().params) || frames.size() >= 3)
            return ERROR_IMAGE_TYPE;
        const SANE_Parameters& p = frame.params;
        // The announced size passes the limits before anything is kept; a
        // device that does not know its length is held to them as it reads.
        const std::int64_t bpl = p.bytes_per_line;
        if (p.lines >= 0) {
            // Checked at 32 bits, the deepest image FramesToImage makes. A length of 0 is checked
            // as 1 row and ends later as a scan without rows.
            const int check = L_CheckBitmapSize(p.pixels_per_line, std::max(p.lines, 1), 32);
            if (check != SUCCESS)
                return check;
            frame.data.reserve(size_t(bpl * p.lines));
        }
        const bool oneFrame = p.format == SANE_FRAME_RGB || p.format == SANE_FRAME_GRAY;
        // Colours sent separately come as three frames, so the total is three times this one: 1000
        // bytes by 200 lines gives 600000. An unknown length gives -1.
        const qint64 expected = p.lines >= 0 ? bpl * p.lines * (oneFrame ? 1 : 3) : -1;
        for (;;) {
            SANE_Int length = 0;
            const SANE_Status status = Sane().sane_read(h, chunk.data(), SANE_Int(chunk.size()), &length);
            // Any other status ends the frame, so this stands before the returns below and spares
            // the destructor a pointless drain.
            if (status != SANE_STATUS_GOOD)
                device.setReading(false);
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED)
                return ERROR_SCAN_CANCELLED;
            if (status != SANE_STATUS_GOOD)
                return ERROR_SCAN_DEVICE;
            // Counts the row in progress as well. With bpl 100 and 10 lines, 1000 to 1099 bytes
            // give 11, which still passes as 10 + 1; 1100 bytes give 12 and are refused. An
            // incomplete surplus row is thus tolerated here and cut off after the loop.
            const std::int64_t rows = std::int64_t(frame.data.size() + size_t(length)) / bpl + 1;
            if (p.lines >= 0 ? rows > p.lines + 1 : L_CheckBitmapSize(p.pixels_per_line, rows, 32) != SUCCESS)
                return ERROR_IMAGE_TOO_LARGE;
            frame.data.insert(frame.data.end(), chunk.data(), chunk.data() + length);
            done += length;
            if (progress && !progress(done, expected))
                return ERROR_SCAN_CANCELLED;
        }
        // Read before the move, since p refers into frame.
        const bool last = p.last_frame != 0;
        frames.push_back(std::move(frame));
        if (last)
            break;
    }
    // The division drops an incomplete last row, and the shortest frame decides: passes of 1000,
    // 1000 and 950 bytes at 100 per line leave 9 rows, each with all three colours.
    std::int64_t rows = std::int64_t(frames.front().data.size()) / frames.front().params.bytes_per_line;
    for (const ScanFrame& f : frames)
        rows = std::min<std::int64_t>(rows, std::int64_t(f.data.size()) / f.params.bytes_per_line);
    if (frames.front().params.lines >= 0)
        rows = std::min<std::int64_t>(rows, frames.front().params.lines);
    if (rows <= 0)
        return ERROR_SCAN_DEVICE;
    const QImage image = FramesToImage(frames, int(rows));
    if (image.isNull())
        return ERROR_IMAGE_TYPE;
    const int result = L_BitmapFromImage(bitmap, image);
    if (result == SUCCESS)
        bitmap->XResolution = bitmap->YResolution = settings.resolution;
    return result;
}

// The bitmap is emptied before the dialog opens, so cancelling also leaves it without a picture.
int L_AcquireScan(HWND parent, struct_LEAD_Bitmap* bitmap)
{
    // Lives across calls, so the dialog opens with the mode and resolution last confirmed. It is
    // updated only after OK; device is determined anew at each call.
    static ScanSettings last;
    if (!bitmap)
        return ERROR_INV_PARAMETER;
    L_FreeBitmap(bitmap);
    QDialog dialog(parent);
    dialog.setWindowTitle(ScanString(AFX_IDS_SCAN_TITLE));
    auto* form = new QFormLayout;
    QString device = L_GetSelectedScanSource();
    if (device.isEmpty()) {
        const std::vector<ScanSource> sources = L_GetScanSources();
        if (!sources.empty())
            device = sources.front().name;
    }
    auto* source = new QLabel(device.isEmpty() ? ScanString(AFX_IDS_SCAN_SOURCE_NONE) : device);
    source->setObjectName(QStringLiteral("scanSource"));
    form->addRow(ScanString(AFX_IDS_SCAN_DEVICE), source);
    auto* mode = new QComboBox;
    mode->setObjectName(QStringLiteral("scanMode"));
    // The order must follow SCAN_COLOUR, SCAN_GREY and SCAN_LINEART, because the index in the box
    // is used directly as the mode.
    mode->addItems({ScanString(AFX_IDS_SCAN_COLOUR), ScanString(AFX_IDS_SCAN_GREY), ScanString(AFX_IDS_SCAN_LINEART)});
    mode->setCurrentIndex(last.mode);
    form->addRow(ScanString(AFX_IDS_SCAN_MODE), mode);
    auto* resolution = new QComboBox;
    resolution->setObjectName(QStringLiteral("scanResolution"));
    for (int dpi : {75, 100, 150, 200, 300, 600, 1200})
        resolution->addItem(QString::number(dpi), dpi);
    // findData answers -1 for a value not in the list, which becomes entry 0, 75 dpi. The initial
    // 150 is entry 2.
    resolution->setCurrentIndex(std::max(0, resolution->findData(last.resolution)));
    form->addRow(ScanString(AFX_IDS_SCAN_RESOLUTION), resolution);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setEnabled(!device.isEmpty());
    auto* cancel = new QPushButton(ScanString(AFX_IDS_SCAN_CANCEL));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return ERROR_SCAN_CANCELLED;
    last.device = device;
    last.mode = mode->currentIndex();
    last.resolution = resolution->currentData().toInt();

    QProgressDialog box(ScanString(AFX_IDS_SCAN_PROGRESS), ScanString(AFX_IDS_SCAN_CANCEL), 0, 1000, parent);
    box.setWindowTitle(ScanString(AFX_IDS_SCAN_TITLE));
    box.setWindowModality(Qt::WindowModal);
    box.setMinimumDuration(0);
    box.setValue(0);
    return L_ScanBitmap(last, bitmap, [&box](qint64 read, qint64 expected) {
        // Held at 999 because a QProgressDialog resets itself on reaching its maximum: 500000 of
        // 1000000 bytes show as 500. When the total is unknown or 0 the bar moves one step per 64
        // KB and starts over after 1000, which also avoids dividing by 0.
        box.setValue(expected > 0 ? int(std::min<qint64>(999, read * 1000 / expected)) : int(read / 65536 % 1000));
        // Lets a click on Cancel be handled while the scan loop holds the thread; the next line
        // then reports it.
        QCoreApplication::processEvents();
        return !box.wasCanceled();
    });
}
