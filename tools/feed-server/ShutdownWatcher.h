#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGINT and SIGTERM, and optionally the end of standard input, into a
// signal on the event loop, so the server stops cleanly: a parent process
// that dies closes our stdin and takes the server along.
class ShutdownWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownWatcher(QObject *parent = nullptr);
    ~ShutdownWatcher() override;

    bool watchSignals(QString *error);
    void watchStandardInput();

Q_SIGNALS:
    void shutdownRequested();

private:
    static void handleSignal(int signal);
    void readStandardInput();

    QSocketNotifier *m_signalNotifier = nullptr;
    QSocketNotifier *m_inputNotifier = nullptr;
};
