#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

// The TLS settings of the connections the app makes itself (feeds and
// pictures): the system's CA certificates, and on top of them only those the
// settings name. Errors are never ignored, so an untrusted, expired or
// wrong-host certificate fails the request.
namespace TlsTrust {

// With nothing to add, the platform's default, which loads the system's CA
// certificates as it needs them.
QSslConfiguration configuration(const QList<QSslCertificate> &trusted);

} // namespace TlsTrust
