#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QSslConfiguration>
#include <QString>

#include <optional>

class Clock;

// The network managers QML loads pictures with: the same location rules as
// the feed transport, redirects followed only where those rules allow, a
// size bound, an idle time-out and a deadline on every picture, and one disk
// cache shared by all of them, so a screen made again after a pop shows its
// pictures without downloading them again, and a picture the network fails
// to bring shows from that cache if it holds one (CacheFallbackReply).
class PictureNetworkFactory final : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr qint64 CacheBytes = 100 * 1024 * 1024;

    struct Limits
    {
        int transferTimeoutMs = 20000; // with no byte arriving
        int deadlineMs = 30000;        // for the whole picture
        qint64 maxBodyBytes = 8 * 1024 * 1024;
    };

    // The platform's cache folder. The clock's timers are made on the
    // thread that loads the pictures, so it must allow that.
    explicit PictureNetworkFactory(Clock &clock);
    PictureNetworkFactory(Clock &clock, QString cacheDirectory, Limits limits);

    // Before QML loads any picture: the CA certificates pictures are checked
    // against (TlsTrust). Unset, the platform's default applies.
    void setTlsConfiguration(const QSslConfiguration &configuration) { m_tls = configuration; }

    QNetworkAccessManager *create(QObject *parent) override;

private:
    Clock &m_clock;
    QString m_cacheDirectory;
    Limits m_limits;
    std::optional<QSslConfiguration> m_tls;
};
