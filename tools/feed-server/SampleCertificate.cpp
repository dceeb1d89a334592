/*
 * Makes a key and a certificate signed with that same key by running openssl twice in a temporary
 * folder: the first run writes the key and a request, the second turns the request into the
 * certificate. make() then loads both into Qt objects and removes the working files. The folder is
 * held by a shared pointer, so the certificate file lasts as long as any copy of the returned
 * object.
 */
#include "SampleCertificate.h"

#include "NamedValues.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// Serves both the lookup by name and the list in kindNames(), which follows this order.
constexpr Named<SampleCertificate::Kind> Kinds[] = {
    {SampleCertificate::Kind::Valid, u"valid"},
    {SampleCertificate::Kind::Expired, u"expired"},
    {SampleCertificate::Kind::WrongHost, u"wrong-host"},
};

constexpr int OpensslTimeoutMs = 30000;

// Runs openssl in the folder; its output is never shown, as it may hold
// parts of the key.
bool runOpenssl(const QString &program, const QString &folder, const QStringList &arguments,
                QString *error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With no input to read, openssl cannot sit waiting for an answer from a terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // waitForFinished() also returns false when the program could not be started. After a
    // time-out, the destructor of process kills what still runs.
    if (!process.waitForFinished(OpensslTimeoutMs) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error =
            u"openssl %1 failed (exit code %2)"_s.arg(arguments.value(0)).arg(process.exitCode());
        return false;
    }
    return true;
}

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives an empty array, which make() notices as a null key or
    // certificate.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<SampleCertificate::Kind> SampleCertificate::kindFromName(const QString &name)
{
    return valueNamed(Kinds, name);
}

QString SampleCertificate::kindNames()
{
    return namesOf(Kinds);
}

std::optional<SampleCertificate> SampleCertificate::make(Kind kind, QString *error)
{
    const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
    if (openssl.isEmpty()) {
        *error = u"the openssl command is missing (scripts/install-deps.sh installs it)"_s;
        return std::nullopt;
    }
    SampleCertificate made;
    made.m_folder = std::make_shared<QTemporaryDir>();
    if (!made.m_folder->isValid()) {
        *error = u"cannot make a temporary folder: "_s + made.m_folder->errorString();
        return std::nullopt;
    }
    const QString folder = made.m_folder->path();

    // A host that no resolver will ever answer for, so the name cannot match.
    const QString host = kind == Kind::WrongHost ? u"wrong-host.invalid"_s : u"127.0.0.1"_s;
    // Clients check the address against these entries; an IP address needs the IP form, as a DNS
    // entry does not match it.
    const QString names =
        kind == Kind::WrongHost ? u"DNS:wrong-host.invalid"_s : u"IP:127.0.0.1,DNS:localhost"_s;
    QFile extensions(made.m_folder->filePath(u"extensions.cnf"_s));
    if (!extensions.open(QIODevice::WriteOnly)) {
        *error = u"cannot write in the temporary folder"_s;
        return std::nullopt;
    }
    extensions.write(("subjectAltName=" + names.toLatin1() +
                      "\n"
                      "basicConstraints=critical,CA:FALSE\n"
                      "keyUsage=critical,digitalSignature\n"
                      "extendedKeyUsage=serverAuth\n"));
    // Writes out the buffered text before openssl reads the file.
    extensions.close();

    // x509 takes a validity that ends before it starts (-days -1), which is
    // how an expired certificate is made without a clock in the past.
    const QString days = kind == Kind::Expired ? u"-1"_s : u"30"_s;
    // Certificates of the same kind share an issuer name, so a random serial number helps clients
    // tell those of different runs apart.
    const QString serial = QString::number(QRandomGenerator::system()->bounded(1u << 30));
    // The file names are relative to the folder. If the first run fails the second is skipped, and
    // error already holds the message.
    if (!runOpenssl(openssl, folder,
                    {u"req"_s, u"-new"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                     u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s, u"-keyout"_s, u"key.pem"_s,
                     u"-out"_s, u"request.csr"_s, u"-subj"_s,
                     u"/O=Dovrel sample server/CN="_s + host},
                    error) ||
        !runOpenssl(openssl, folder,
                    {u"x509"_s, u"-req"_s, u"-in"_s, u"request.csr"_s, u"-key"_s, u"key.pem"_s,
                     u"-days"_s, days, u"-set_serial"_s, serial, u"-extfile"_s, u"extensions.cnf"_s,
                     u"-out"_s, QString::fromLatin1(CertificateFile)},
                    error))
        return std::nullopt;

    const QString keyPath = made.m_folder->filePath(u"key.pem"_s);
    // Must come before the loop below, which deletes the key file.
    made.m_key = QSslKey(readAll(keyPath), QSsl::Ec, QSsl::Pem);
    // Only the certificate stays for clients to read.
    for (const QString &used : {keyPath, made.m_folder->filePath(u"request.csr"_s),
                                made.m_folder->filePath(u"extensions.cnf"_s)})
        QFile::remove(used);
    made.m_certificate = QSslCertificate(readAll(made.certificatePath()), QSsl::Pem);
    if (made.m_key.isNull() || made.m_certificate.isNull()) {
        *error = u"openssl made a certificate or key that cannot be read"_s;
        return std::nullopt;
    }
    return made;
}
