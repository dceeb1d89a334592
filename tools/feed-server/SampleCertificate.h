#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A certificate and its key made at start-up with the openssl command, for
// serving HTTPS on loopback. The certificate file stays in a private
// temporary folder while the server runs, so that clients can be told to
// trust it; the key is read into memory and its file removed at once.
class SampleCertificate
{
public:
    enum class Kind
    {
        Valid,     // for 127.0.0.1 and localhost, valid for 30 days from now
        Expired,   // for 127.0.0.1 and localhost, expired a day ago
        WrongHost, // valid, but for another host only
    };

    static std::optional<Kind> kindFromName(const QString &name);
    // "valid, expired, wrong-host", for messages.
    static QString kindNames();

    // Nothing, with a message, when openssl is missing or fails.
    static std::optional<SampleCertificate> make(Kind kind, QString *error);

    QString certificatePath() const
    {
        return m_folder->filePath(QString::fromLatin1(CertificateFile));
    }
    const QSslCertificate &certificate() const { return m_certificate; }
    const QSslKey &key() const { return m_key; }

private:
    static constexpr char CertificateFile[] = "certificate.pem";

    std::shared_ptr<QTemporaryDir> m_folder;
    QSslCertificate m_certificate;
    QSslKey m_key;
};
