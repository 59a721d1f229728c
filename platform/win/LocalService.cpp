#include "platform/win/LocalService.h"

// Plain Unix sockets watched by the event loop: Qt's network library, with
// the Kerberos and proxy libraries it brings, would be loaded at every start
// for this alone.
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>
#include <QtGlobal>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The user-only folder of the sockets, made when missing; empty when it
// exists with wider rights or another owner.
QString SocketFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() ? QString::fromLocal8Bit(runtime) + QStringLiteral("/pavonel")
                                              : QStringLiteral("/tmp/pavonel-%1").arg(getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
        return QString();
    return folder;
}

// The address of a socket path; false when the path does not fit.
bool SocketAddress(const QString& socketPath, sockaddr_un& addr)
{
    const QByteArray path = QFile::encodeName(socketPath);
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Milliseconds left of a budget, for poll.
int Remaining(const QElapsedTimer& clock, int timeoutMs) { return int(qMax<qint64>(0, timeoutMs - clock.elapsed())); }

// Waits until the descriptor is ready for the events; false at the time-out.
bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeoutMs);
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// A non-blocking stream socket connected to the path, or -1 (nothing
// listens there, or it did not accept within the time).
int ConnectTo(const QString& socketPath, int timeoutMs)
{
    sockaddr_un addr;
    if (!SocketAddress(socketPath, addr))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    // A listener whose queue is full makes the caller wait for room.
    int error = 0;
    socklen_t size = sizeof error;
    if ((errno == EAGAIN || errno == EINPROGRESS) && WaitFor(fd, POLLOUT, timeoutMs) &&
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
        return fd;
    ::close(fd);
    return -1;
}

bool SameUser(int fd)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == getuid();
}

bool DecodeUtf8(const QByteArray& bytes, QString& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError() && !text.contains(QChar(0));
}

constexpr int kReadTimeoutMs = 5000;

} // namespace

// One connection of a client: what it sent so far, until one message is
// whole, answered, or the client stalls.
class CLocalService::Peer : public QObject {
public:
    Peer(int fd, QObject* parent) : QObject(parent), m_fd(fd), m_notifier(fd, QSocketNotifier::Read, this)
    {
        QTimer::singleShot(kReadTimeoutMs, this, [this] { Drop(); });
    }
    ~Peer() override { CloseSocket(); }

    // Reads what is there, never past one message; false at the end of the
    // stream or on an error.
    bool Fill()
    {
        for (;;) {
            const qsizetype wanted = (m_data.size() < 4 ? 4 : 4 + qsizetype(Length())) - m_data.size();
            if (wanted <= 0)
                return true;
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, size_t(qMin<qsizetype>(wanted, sizeof chunk)), 0);
            if (n > 0) {
                m_data.append(chunk, qsizetype(n));
                if (m_data.size() == 4 && !LengthAllowed())
                    return true;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }
    quint32 Length() const { return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(m_data.constData())); }
    bool LengthAllowed() const { return Length() >= 2 && Length() <= quint32(kMaxMessage); }
    bool HasLength() const { return m_data.size() >= 4; }
    bool Whole() const { return HasLength() && LengthAllowed() && m_data.size() == 4 + qsizetype(Length()); }
    QByteArray Message() const { return m_data.mid(4); }

    // One byte, then the connection ends.
    void Answer(bool taken)
    {
        if (m_fd < 0)
            return;
        const char byte = taken ? 1 : 0;
        ::send(m_fd, &byte, 1, MSG_NOSIGNAL);
        Drop();
    }
    void Pause() { m_notifier.setEnabled(false); }
    void Drop()
    {
        CloseSocket();
        deleteLater();
    }
    QSocketNotifier& Notifier() { return m_notifier; }

private:
    void CloseSocket()
    {
        if (m_fd < 0)
            return;
        m_notifier.setEnabled(false);
        ::close(m_fd);
        m_fd = -1;
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_data;
};

CLocalService::~CLocalService() { Close(); }

QString CLocalService::SocketPath(const QString& name)
{
    const QString folder = SocketFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + name;
}

bool CLocalService::Listen(const QString& name, Handler handler)
{
    Close();
    const QString path = SocketPath(name);
    sockaddr_un addr;
    if (path.isEmpty() || !SocketAddress(path, addr))
        return false;
    // A socket left by a crashed program answers nothing: it is replaced.
    if (const int probe = ConnectTo(path, 200); probe >= 0) {
        ::close(probe);
        return false;
    }
    ::unlink(addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(addr.sun_path, 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = addr.sun_path;
    m_handler = std::move(handler);
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { Accept(); });
    return true;
}

void CLocalService::Close()
{
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    // Withdrawn: a client finds no socket.
    ::unlink(m_path.constData());
}

bool CLocalService::IsListening() const { return m_fd >= 0; }

void CLocalService::Accept()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (!SameUser(fd)) {
            qWarning("local service: a program of another user was refused");
            ::close(fd);
            continue;
        }
        auto* peer = new Peer(fd, this);
        connect(&peer->Notifier(), &QSocketNotifier::activated, peer, [this, peer] { Read(peer); });
        Read(peer);
    }
}

void CLocalService::Read(Peer* peer)
{
    if (!peer->Fill()) {
        peer->Drop();
        return;
    }
    if (!peer->HasLength())
        return;
    if (!peer->LengthAllowed()) {
        qWarning("local service: a message of %u bytes was refused", peer->Length());
        peer->Answer(false);
        return;
    }
    if (!peer->Whole())
        return;
    // The handler may wait in a box of its own: nothing more is read meanwhile.
    peer->Pause();
    const QByteArray message = peer->Message();
    const quint16 topicLength = qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(message.constData()));
    QString topic, text;
    if (topicLength > message.size() - 2 || !DecodeUtf8(message.mid(2, topicLength), topic) ||
        !DecodeUtf8(message.mid(2 + topicLength), text)) {
        qWarning("local service: a malformed message was refused");
        peer->Answer(false);
        return;
    }
    const bool taken = m_handler && m_handler(topic, text);
    if (!taken)
        qWarning("local service: a message on topic \"%s\" was refused", qUtf8Printable(topic.left(64)));
    peer->Answer(taken);
}

QByteArray EncodeLocalMessage(const QString& topic, const QString& text)
{
    const QByteArray t = topic.toUtf8(), body = text.toUtf8();
    if (t.size() > 0xFFFF || 2 + t.size() + body.size() > CLocalService::kMaxMessage)
        return QByteArray();
    QByteArray out(6, '\0');
    qToBigEndian<quint32>(quint32(2 + t.size() + body.size()), out.data());
    qToBigEndian<quint16>(quint16(t.size()), out.data() + 4);
    return out + t + body;
}

int SendLocalMessage(const QString& name, const QString& topic, const QString& text, int timeoutMs)
{
    const QString path = CLocalService::SocketPath(name);
    const QByteArray bytes = EncodeLocalMessage(topic, text);
    if (path.isEmpty() || bytes.isEmpty() || !QFile::exists(path))
        return 0;
    QElapsedTimer clock;
    clock.start();
    const int fd = ConnectTo(path, qMin(timeoutMs, 1000));
    if (fd < 0)
        return 0;
    char reply = 0;
    bool answered = false;
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
        } else if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, Remaining(clock, timeoutMs))) {
        } else {
            break;
        }
    }
    // A refused message may be answered before all of it was written.
    while (WaitFor(fd, POLLIN, Remaining(clock, timeoutMs))) {
        const ssize_t n = ::recv(fd, &reply, 1, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        answered = n == 1;
        break;
    }
    ::close(fd);
    return answered && reply == 1 ? 1 : 0;
}
