#include "AtPort.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

AtPort::AtPort(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

AtPort::~AtPort()
{
    drop();
}

bool AtPort::listen(QString* error)
{
    if (m_fd >= 0)
        return true;
    const QByteArray name = m_name.toUtf8();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) + 1 > sizeof(address.sun_path)) {
        *error = QStringLiteral("port name of 1 to %1 bytes needed").arg(sizeof(address.sun_path) - 1);
        return false;
    }
    // Abstract namespace: a leading NUL, the name without a terminator.
    memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_fd, 4) != 0) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(m_name, QString::fromLocal8Bit(strerror(errno)));
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        return false;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &AtPort::accept);
    return true;
}

void AtPort::drop()
{
    closeClient();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

void AtPort::closeClient()
{
    delete m_clientNotifier;
    m_clientNotifier = nullptr;
    if (m_client >= 0)
        close(m_client);
    m_client = -1;
    m_buffer.clear();
}

bool AtPort::isConnected() const
{
    return m_client >= 0;
}

void AtPort::accept()
{
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    closeClient();
    m_client = fd;
    m_clientNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_clientNotifier, &QSocketNotifier::activated, this, &AtPort::readLines);
    emit connected();
}

void AtPort::readLines()
{
    char chunk[4096];
    const ssize_t got = ::read(m_client, chunk, sizeof chunk);
    if (got <= 0) {
        if (got == 0 || (errno != EINTR && errno != EAGAIN))
            closeClient();
        return;
    }
    m_buffer.append(chunk, int(got));
    int end;
    while (m_client >= 0 && (end = m_buffer.indexOf('\r')) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        emit lineReceived(line);
    }
}

void AtPort::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (m_client >= 0 && done < bytes.size()) {
        const ssize_t sent = ::send(m_client, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            closeClient();
            return;
        }
        done += sent;
    }
}
