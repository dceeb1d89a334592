#pragma once

#include <QJsonArray>
#include <QProcess>
#include <QSslConfiguration>
#include <QUrl>

// The bundled sample feed server, run as a child process on a free loopback
// port for one test, with its control calls.
class SampleServerProcess
{
public:
    SampleServerProcess();
    ~SampleServerProcess();

    // False (with a message) when the server did not come up. Arguments go
    // to the server, e.g. {"--tls"} or {"--tls", "--tls-certificate", "expired"}.
    bool start(QString *error, const QStringList &arguments = {});
    // Ends the server; connections to its port are refused from then on.
    void stop();

    QUrl base() const { return m_base; }
    QUrl feeds() const { return m_base.resolved(QUrl(QStringLiteral("feeds/"))); }
    // The settings arguments that point the app at this server.
    QStringList appArguments() const;
    // With --tls: the certificate the server made, and the app's setting
    // that trusts it.
    QString certificatePath() const { return m_certificatePath; }
    QStringList trustArguments() const;

    // The next count requests of path (e.g. "feeds/getHomePageV2.aspx") fail
    // in that mode ("500", "drop", "slow", "malformed").
    void failNext(const QString &path, const QString &mode, int count, int delayMs = 0);
    QJsonArray log();
    // Forgets the log and every pending failure.
    void reset();
    // Requests of the log whose path is path.
    int requestsTo(const QString &path);
    // Those whose body's field has that value (a page's index, say).
    int requestsTo(const QString &path, const QString &field, const QString &value);
    // The body of the answer to a request below the base, so a test can read
    // what the app will be answered; it is logged like the app's own.
    QByteArray call(const QByteArray &method, const QString &relative);

private:
    bool readLine(QString *line, QString *error);

    QProcess m_process;
    QUrl m_base;
    QString m_certificatePath;
    // Control calls trust the server's own certificate.
    QSslConfiguration m_tls = QSslConfiguration::defaultConfiguration();
};
