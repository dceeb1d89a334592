/*
 * Checks how a list of extra certificates ends up in a QSslConfiguration. The rows give PEM text
 * and the number of certificates in it; the test parses the text, hands the list to
 * TlsTrust::configuration() and compares the result with Qt's default configuration and with the
 * system's CA list.
 */
#include "TestCertificates.h"
#include "platform/TlsTrust.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The certificates the settings name are trusted on top of the system's,
// which stay trusted; nothing else changes in the TLS settings.
class TestTlsTrust : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trustedOnTopOfTheSystems_data();
    void trustedOnTopOfTheSystems();
};

void TestTlsTrust::trustedOnTopOfTheSystems_data()
{
    QTest::addColumn<QByteArray>("trusted");
    QTest::addColumn<int>("added");

    QTest::addRow("nothing named") << QByteArray() << 0;
    QTest::addRow("one certificate") << TestCertificates::One << 1;
    QTest::addRow("two certificates") << TestCertificates::One + TestCertificates::Two << 2;
}

void TestTlsTrust::trustedOnTopOfTheSystems()
{
    QFETCH(QByteArray, trusted);
    QFETCH(int, added);

    const QList<QSslCertificate> named = QSslCertificate::fromData(trusted, QSsl::Pem);
    // Stops a PEM text that does not parse from passing as the row without certificates.
    QCOMPARE(named.size(), added);
    const QSslConfiguration configuration = TlsTrust::configuration(named);
    const QSslConfiguration platform = QSslConfiguration::defaultConfiguration();

    QCOMPARE(configuration.peerVerifyMode(), platform.peerVerifyMode());
    QCOMPARE(configuration.protocol(), platform.protocol());
    if (named.isEmpty()) {
        QCOMPARE(configuration.caCertificates(), platform.caCertificates());
        return;
    }
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    QVERIFY2(system.size() > 10, "this machine lists the system's CA certificates");
    const QList<QSslCertificate> authorities = configuration.caCertificates();
    for (const QSslCertificate &each : named)
        QVERIFY(authorities.contains(each));
    for (const QSslCertificate &each : system)
        QVERIFY(authorities.contains(each));
    // The exact sum catches what contains() lets through, such as a certificate listed twice; it
    // holds only while no named certificate is already among the system's.
    QCOMPARE(authorities.size(), system.size() + added);
}

QTEST_GUILESS_MAIN(TestTlsTrust)
#include "tst_tlstrust.moc"
