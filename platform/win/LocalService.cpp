#include "platform/win/LocalService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>
#include <QtGlobal>

#include <sys/socket.h>
#include <sys/stat.h>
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

bool SameUser(const QLocalSocket* socket)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    return ::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
           cred.uid == getuid();
}

bool DecodeUtf8(const QByteArray& bytes, QString& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError() && !text.contains(QChar(0));
}

constexpr int kReadTimeoutMs = 5000;

} // namespace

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
    if (path.isEmpty())
        return false;
    // A socket left by a crashed program answers nothing: it is replaced.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(200))
        return false;
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_handler = std::move(handler);
    connect(m_server, &QLocalServer::newConnection, this, [this] { Accept(); });
    return true;
}

void CLocalService::Close()
{
    if (!m_server)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

bool CLocalService::IsListening() const { return m_server && m_server->isListening(); }

void CLocalService::Accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!SameUser(socket)) {
            qWarning("local service: a program of another user was refused");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Nothing past one message is buffered; a peer that stalls is dropped.
        socket->setReadBufferSize(4 + kMaxMessage);
        QTimer::singleShot(kReadTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable())
            Read(socket);
    }
}

void CLocalService::Read(QLocalSocket* socket)
{
    if (socket->property("pavo.done").toBool())
        return;
    const auto answer = [socket](bool taken) {
        socket->setProperty("pavo.done", true);
        socket->write(taken ? "\1" : "\0", 1);
        socket->flush();
        socket->disconnectFromServer();
    };
    if (socket->bytesAvailable() < 4)
        return;
    uchar head[4];
    socket->peek(reinterpret_cast<char*>(head), 4);
    const quint32 length = qFromBigEndian<quint32>(head);
    if (length < 2 || length > quint32(kMaxMessage)) {
        qWarning("local service: a message of %u bytes was refused", length);
        answer(false);
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + length))
        return;
    const QByteArray message = socket->read(4 + length).mid(4);
    const quint16 topicLength = qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(message.constData()));
    QString topic, text;
    if (topicLength > message.size() - 2 || !DecodeUtf8(message.mid(2, topicLength), topic) ||
        !DecodeUtf8(message.mid(2 + topicLength), text)) {
        qWarning("local service: a malformed message was refused");
        answer(false);
        return;
    }
    const bool taken = m_handler && m_handler(topic, text);
    if (!taken)
        qWarning("local service: a message on topic \"%s\" was refused", qUtf8Printable(topic.left(64)));
    answer(taken);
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
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(qMin(timeoutMs, 1000)))
        return 0;
    socket.write(bytes);
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0 && clock.elapsed() < timeoutMs)
        socket.waitForBytesWritten(int(timeoutMs - clock.elapsed()));
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState &&
           clock.elapsed() < timeoutMs)
        socket.waitForReadyRead(int(timeoutMs - clock.elapsed()));
    char reply = 0;
    return socket.read(&reply, 1) == 1 && reply == 1 ? 1 : 0;
}
