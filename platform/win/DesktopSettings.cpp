/*
 * Looks up integer settings that the X11 desktop publishes through XSETTINGS. The first
 * DesktopIntegerSetting call fetches the whole property and keeps it for the life of the process;
 * each call then walks those bytes with XSettingsInteger. Later desktop changes are therefore not
 * seen, and a first call made before the application object exists leaves the property empty for
 * good.
 */
#include "platform/win/DesktopSettings.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <mutex>
#include <string>

// Last: the X headers define macros (None, Bool, Status) that Qt's use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Reads the property's numbers in its own byte order, never past its end.
class SettingsReader {
public:
    explicit SettingsReader(const QByteArray& data) : m_data(data), m_bigEndian(!data.isEmpty() && data[0] == 'B') {}
    bool Skip(size_t n)
    {
        // Compared with what is left, not as m_at + n, which could overflow. m_at never passes the
        // size, so the subtraction cannot wrap.
        if (n > size_t(m_data.size()) - m_at)
            return false;
        m_at += n;
        return true;
    }
    // Takes up to 4 bytes, the most significant first; a failed read leaves the position alone.
    // Little-endian 2C 01 is read from its second byte back: 0x01, then 0x012C = 300.
    std::optional<quint32> Number(size_t bytes)
    {
        if (bytes > size_t(m_data.size()) - m_at)
            return std::nullopt;
        quint32 value = 0;
        for (size_t i = 0; i < bytes; ++i) {
            const quint32 byte = quint8(m_data[qsizetype(m_at + (m_bigEndian ? i : bytes - 1 - i))]);
            value = (value << 8) | byte;
        }
        m_at += bytes;
        return value;
    }
    std::optional<QByteArray> Bytes(size_t n)
    {
        if (n > size_t(m_data.size()) - m_at)
            return std::nullopt;
        QByteArray out = m_data.mid(qsizetype(m_at), qsizetype(n));
        m_at += n;
        return out;
    }

private:
    // A reference, so the array must outlive the reader.
    const QByteArray& m_data;
    bool m_bigEndian;
    size_t m_at = 0;
};

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8.
size_t Padded(size_t n) { return (n + 3) & ~size_t(3); }

} // namespace

// Gives nothing when the name is absent, its value is not an integer, or the data breaks off
// before it is found.
std::optional<int> XSettingsInteger(const QByteArray& property, const char* name)
{
    SettingsReader in(property);
    // Byte order, three unused bytes, the serial, the count.
    if (!in.Skip(4) || !in.Number(4))
        return std::nullopt;
    const std::optional<quint32> count = in.Number(4);
    if (!count)
        return std::nullopt;
    // A count that is too large does no harm: each entry uses up bytes, so a read soon fails at
    // the end.
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> type = in.Number(1);
        if (!type || !in.Skip(1))
            return std::nullopt;
        const std::optional<quint32> length = in.Number(2);
        if (!length)
            return std::nullopt;
        const std::optional<QByteArray> key = in.Bytes(*length);
        if (!key || !in.Skip(Padded(*length) - *length) || !in.Number(4)) // last change serial
            return std::nullopt;
        const bool wanted = *key == QByteArray(name);
        switch (*type) {
        case 0: { // integer
            // Read even when not wanted, to reach the next entry.
            const std::optional<quint32> value = in.Number(4);
            if (!value)
                return std::nullopt;
            if (wanted)
                return int(qint32(*value));
            break;
        }
        case 1: { // string
            const std::optional<quint32> size = in.Number(4);
            if (!size || !in.Skip(Padded(*size)))
                return std::nullopt;
            if (wanted)
                return std::nullopt;
            break;
        }
        case 2: // colour: four 16-bit channels
            if (!in.Skip(8) || wanted)
                return std::nullopt;
            break;
        default: return std::nullopt; // unknown: the rest cannot be found
        }
    }
    return std::nullopt;
}

namespace {

QByteArray PropertyOfTheDesktop()
{
    // Null when Qt runs on another platform than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
    // True asks for existing atoms only: 0 means that no client has ever named it.
    const Atom ownerAtom = XInternAtom(display, selection.c_str(), True);
    const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", True);
    if (ownerAtom == 0 || settings == 0)
        return {};
    // The settings manager owns this selection, and its window carries the property.
    const Window owner = XGetSelectionOwner(display, ownerAtom);
    if (owner == 0)
        return {};
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    QByteArray out;
    // A whole settings list is a few kilobytes; 64 KB (in 32-bit units) is ample.
    if (XGetWindowProperty(display, owner, settings, 0, 16384, False, settings, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 8)
        out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(items));
    // Xlib's buffer is freed even when its format was refused; out holds its own copy.
    if (data)
        XFree(data);
    return out;
}

} // namespace

std::optional<int> DesktopIntegerSetting(const char* name)
{
    static std::once_flag read;
    static QByteArray property;
    std::call_once(read, [] { property = PropertyOfTheDesktop(); });
    return XSettingsInteger(property, name);
}
