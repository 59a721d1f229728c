#pragma once
// Messages between programs of the same user, standing in for DDE: a
// program listens under a service name and takes (topic, text) messages;
// another sends one and learns whether it was taken. The socket lies in a
// folder only the user may enter ($XDG_RUNTIME_DIR/pavonel, else
// /tmp/pavonel-<uid>); a peer of another uid is refused.
//
// A message is a 32-bit big-endian length, then a 16-bit big-endian topic
// length, the topic and the text, both UTF-8. The listener answers one byte:
// 1 taken, 0 refused. Messages over kMaxMessage bytes, bad UTF-8, NUL
// characters and topics the handler does not know are refused and logged.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

class CLocalService : public QObject {
public:
    static constexpr int kMaxMessage = 4096;
    // Answers whether the message was taken; called on the listener's thread.
    using Handler = std::function<bool(const QString& topic, const QString& text)>;

    CLocalService() = default;
    ~CLocalService() override;

    // Listens under the name; false when another program already does or
    // the socket cannot be made.
    bool Listen(const QString& name, Handler handler);
    void Close();
    bool IsListening() const;

    // The socket of a service name.
    static QString SocketPath(const QString& name);

private:
    class Peer;
    void Accept();
    void Read(Peer* peer);

    int m_fd = -1;
    QByteArray m_path;
    QSocketNotifier* m_notifier = nullptr;
    Handler m_handler;
};

// Sends one message: 1 when the listener took it, 0 when nothing listens,
// it refused or it did not answer in time. Only connecting waits when no
// listener exists, which fails at once.
int SendLocalMessage(const QString& name, const QString& topic, const QString& text, int timeoutMs);

// The message's bytes (length prefix included); empty when it is too long.
QByteArray EncodeLocalMessage(const QString& topic, const QString& text);
