#include "LocalPushService.h"

#include "LocalPushMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// Empty when the folder is this user's own and closed to everyone else.
QString folderProblem(const QString &folder)
{
    struct stat info
    {};
    // lstat does not follow links, so a symbolic link to a folder is refused too.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return u"\"%1\" is not a folder."_s.arg(folder);
    // The mask 077 covers the group and other bits: 0700 leaves 0, while 0750 leaves 050 and is
    // refused.
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return u"\"%1\" must belong to this user alone (mode 0700)."_s.arg(folder);
    return {};
}

// Whether the path is free or holds a socket.
bool freeOrSocket(const QString &path)
{
    struct stat info
    {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISSOCK(info.st_mode);
}

// Whether a server listens on the socket: only one that nothing answers was
// left behind by a run that ended. A full queue of a live server counts as
// an answer.
bool socketAnswers(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false; // nothing can listen there; listening says why
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return true;
    const bool refused =
        ::connect(handle, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 &&
        (errno == ECONNREFUSED || errno == ENOENT);
    ::close(handle);
    return !refused;
}

bool peerIsThisUser(QLocalSocket &socket)
{
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The kernel supplies the peer's user, not the sender; a failed query counts as a stranger.
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &size) != 0)
        return false;
    return credentials.uid == ::geteuid();
#else
    // The folder's and the socket's own modes keep others out.
    Q_UNUSED(socket);
    return true;
#endif
}

} // namespace

// One connection, read until its one message is complete, refused or late.
class IncomingMessage : public QObject
{
public:
    IncomingMessage(LocalPushService &service, QLocalSocket *socket)
        : QObject(&service), m_service(service), m_socket(socket)
    {
        m_service.m_connections.append(this);
        // The socket belonged to the server until now; from here it goes with this message.
        m_socket->setParent(this);
        // A sender that goes on past its message is not read further.
        m_socket->setReadBufferSize(LocalPushMessage::MaxHeaderBytes +
                                    LocalPushMessage::MaxPayloadBytes + 1);
        m_deadline.setSingleShot(true);
        m_deadline.start(m_service.m_messageDeadlineMs);
        // Aborting emits disconnected, which deletes this object; a late sender gets no answer.
        connect(&m_deadline, &QTimer::timeout, this, [this] { m_socket->abort(); });
        connect(m_socket, &QLocalSocket::readyRead, this, &IncomingMessage::read);
        connect(m_socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and no further signal need come
        // for them.
        read();
    }
    ~IncomingMessage() override { m_service.m_connections.removeOne(this); }

private:
    void read()
    {
        // The answer is already given: later bytes are discarded, so a connection is answered
        // once.
        if (m_done) {
            m_socket->readAll();
            return;
        }
        // Data can come in pieces, so it is gathered across calls. For "tapped 5\nhello" the line
        // ends at index 8, nine bytes are removed and the five of the payload remain.
        m_buffer += m_socket->readAll();
        if (!m_header) {
            const qsizetype end = m_buffer.indexOf('\n');
            if (end < 0) {
                // No line end within the header's bound: waiting longer could not make it valid.
                if (m_buffer.size() > LocalPushMessage::MaxHeaderBytes)
                    finish(false);
                return;
            }
            m_header = LocalPushMessage::readHeader(QByteArrayView(m_buffer).first(end));
            if (!m_header) {
                finish(false);
                return;
            }
            m_buffer.remove(0, end + 1);
        }
        if (m_buffer.size() < m_header->payloadBytes)
            return;
        if (m_buffer.size() > m_header->payloadBytes) {
            finish(false); // one message per connection
            return;
        }
        // Delivered before finish(), which clears the buffer that the payload refers to.
        m_service.deliver(m_header->tapped, m_buffer);
        finish(true);
    }

    void finish(bool accepted)
    {
        m_done = true;
        m_deadline.stop();
        m_buffer.clear();
        m_socket->write(accepted ? LocalPushMessage::Accepted : LocalPushMessage::Refused);
        // Closes only after pending bytes are written, so the answer still goes out.
        m_socket->disconnectFromServer();
    }

    LocalPushService &m_service;
    QLocalSocket *m_socket;
    QTimer m_deadline;
    QByteArray m_buffer;
    // Empty until the header line has been read, which tells read() what part it is in.
    std::optional<LocalPushMessage::Header> m_header;
    bool m_done = false;
};

LocalPushService::LocalPushService(QString socketPath, int messageDeadlineMs, QObject *parent)
    : PushService(parent), m_socketPath(std::move(socketPath)),
      m_messageDeadlineMs(messageDeadlineMs)
{
    // A fresh token each run: there is no push server behind it that would
    // need it kept, and the feed server takes each registration as news.
    QByteArray bytes(32, Qt::Uninitialized);
    // 32 random bytes become a token of 64 hexadecimal digits.
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    m_token = QString::fromLatin1(bytes.toHex());
}

// Deleting a message takes it off m_connections in its destructor, which is what lets the loop
// end.
LocalPushService::~LocalPushService()
{
    // Before the list they leave goes.
    while (!m_connections.isEmpty())
        delete m_connections.constFirst();
}

QString LocalPushService::implementationName() const
{
    return u"Desktop"_s;
}

void LocalPushService::initialise()
{
    if (m_socketPath.isEmpty() || m_server)
        return;
    const QString path = QDir::cleanPath(QFileInfo(m_socketPath).absoluteFilePath());
    m_listenError = folderProblem(QFileInfo(path).path());
    if (!m_listenError.isEmpty())
        return;
    if (!freeOrSocket(path)) {
        m_listenError = u"\"%1\" exists and is not a socket."_s.arg(path);
        return;
    }
    if (socketAnswers(path)) {
        m_listenError = u"\"%1\" is in use: another program listens there."_s.arg(path);
        return;
    }
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxConnections);
    connect(m_server, &QLocalServer::newConnection, this, &LocalPushService::acceptConnections);
    if (!m_server->listen(path)) {
        m_listenError = u"Cannot listen on \"%1\": %2"_s.arg(path, m_server->errorString());
        delete m_server;
        m_server = nullptr;
    }
}

bool LocalPushService::isListening() const
{
    return m_server && m_server->isListening();
}

void LocalPushService::requestAuthorisation()
{
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT authorisationChanged(Authorisation::Authorised); },
        Qt::QueuedConnection);
}

void LocalPushService::registerDevice()
{
    // Reported later, on its own turn, as a device's service does.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Announced first, so listeners see the registration begin before it succeeds.
            Q_EMIT registering();
            Q_EMIT registrationSucceeded(m_token);
        },
        Qt::QueuedConnection);
}

void LocalPushService::acceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // A connection over the limit or from another user is dropped without an answer.
        if (m_connections.size() >= MaxConnections || !peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Not kept here: the message has the service as parent and lists itself.
        new IncomingMessage(*this, socket);
    }
}

void LocalPushService::deliver(bool tapped, const QByteArray &payload)
{
    if (tapped)
        Q_EMIT notificationSelected(payload);
    else
        Q_EMIT notificationReceived(payload);
}
