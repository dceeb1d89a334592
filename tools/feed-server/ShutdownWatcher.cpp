/*
 * Brings signals and the end of standard input into the Qt event loop, where both end in
 * shutdownRequested(). The signal handler writes one byte into a socket pair, and a notifier on
 * the other end wakes the loop. The pair is global to the process because a handler receives no
 * object, so only one watcher at a time may watch signals.
 */
#include "ShutdownWatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The handler may only write to a descriptor; the event loop reads the other end.
int signalPipe[2] = {-1, -1};

} // namespace

ShutdownWatcher::ShutdownWatcher(QObject *parent) : QObject(parent) {}

ShutdownWatcher::~ShutdownWatcher()
{
    if (m_signalNotifier) {
        // Default handling comes back before the descriptors close, so a late signal does not make
        // the handler write to a closed or reused descriptor.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

// Returns false and fills error if a system call fails; error must not be null.
bool ShutdownWatcher::watchSignals(QString *error)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        *error = u"socketpair: "_s + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = &ShutdownWatcher::handleSignal;
    sigemptyset(&action.sa_mask);
    // Lets the system restart many interrupted calls instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGINT, &action, nullptr) != 0 || ::sigaction(SIGTERM, &action, nullptr) != 0) {
        *error = u"sigaction: "_s + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_signalNotifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Takes one byte per activation. Bytes of further signals wake the notifier again, so the
        // receiver must cope with repeated requests.
        if (::read(signalPipe[1], &byte, 1) >= 0)
            Q_EMIT shutdownRequested();
    });
    return true;
}

void ShutdownWatcher::watchStandardInput()
{
    m_inputNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_inputNotifier, &QSocketNotifier::activated, this,
            &ShutdownWatcher::readStandardInput);
}

void ShutdownWatcher::handleSignal(int)
{
    const char byte = 1;
    if (::write(signalPipe[0], &byte, 1) < 0) {
        // Nothing can be done inside a signal handler.
    }
}

void ShutdownWatcher::readStandardInput()
{
    // Whatever arrives is ignored; only the end of the input matters.
    char buffer[512];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A result of 0 is the end of input, and a lasting error counts as the end too; EINTR and
    // EAGAIN only mean that nothing came this time.
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
        // A descriptor at its end stays readable, so an enabled notifier would fire again without
        // pause.
        m_inputNotifier->setEnabled(false);
        Q_EMIT shutdownRequested();
    }
}
