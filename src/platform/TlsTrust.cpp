#include "TlsTrust.h"

QSslConfiguration TlsTrust::configuration(const QList<QSslCertificate> &trusted)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (trusted.isEmpty())
        return configuration;
    // Setting or adding CA certificates turns off loading the system's on
    // demand, so they are listed here in full.
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + trusted);
    return configuration;
}
