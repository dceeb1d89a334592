#include "platform/BodyInflater.h"

#include <QTest>

#include <zlib.h>

// A packed body unpacked as it arrives, in pieces of any size, held to its
// bound on the unpacked bytes.
class TestBodyInflater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unpacks_data();
    void unpacks();
};

namespace {

// gzip (windowBits 31) or zlib (15) framing.
QByteArray packed(const QByteArray &plain, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Arabic text that packs well, some 300 KB of it.
QByteArray plainText()
{
    return QStringLiteral(u"خبر عاجل من المدينة: افتتاح السوق الجديد بعد الظهر. ")
        .repeated(3000)
        .toUtf8();
}

} // namespace

void TestBodyInflater::unpacks_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qsizetype>("pieceBytes");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("result");      // of the last piece fed
    QTest::addColumn<qint64>("outBytes"); // of the text, from its start

    using R = BodyInflater::Result;
    const QByteArray text = plainText();
    const QByteArray gzip = packed(text, MAX_WBITS + 16);
    const qint64 size = text.size();
    QTest::addRow("gzip in one piece") << gzip << gzip.size() << size << int(R::Ended) << size;
    QTest::addRow("gzip a byte at a time") << gzip << qsizetype(1) << size << int(R::Ended) << size;
    QTest::addRow("zlib framing") << packed(text, MAX_WBITS) << qsizetype(1000) << size
                                  << int(R::Ended) << size;
    // Unpacking stops one byte past the bound.
    QTest::addRow("over the bound")
        << gzip << qsizetype(1000) << size / 2 << int(R::TooLarge) << size / 2 + 1;
    QTest::addRow("cut before its trailer")
        << gzip.left(gzip.size() - 8) << qsizetype(1000) << size << int(R::More) << size;
    QTest::addRow("bytes after its end")
        << gzip + "x" << gzip.size() + 1 << size << int(R::Broken) << size;
    QTest::addRow("not packed") << text.left(5000) << qsizetype(1000) << size << int(R::Broken)
                                << qint64(0);
}

void TestBodyInflater::unpacks()
{
    QFETCH(QByteArray, body);
    QFETCH(qsizetype, pieceBytes);
    QFETCH(qint64, maxBytes);
    QFETCH(int, result);
    QFETCH(qint64, outBytes);

    BodyInflater inflater(maxBytes);
    QByteArray out;
    BodyInflater::Result last = BodyInflater::Result::More;
    for (qsizetype at = 0; at < body.size() && last == BodyInflater::Result::More;
         at += pieceBytes) {
        last = inflater.feed(body.mid(at, pieceBytes), out);
    }
    QCOMPARE(int(last), result);
    QCOMPARE(out.size(), outBytes);
    QVERIFY(plainText().startsWith(out));
    // A body cut short is told apart from a whole one when it ends.
    if (result != int(BodyInflater::Result::Broken))
        QCOMPARE(inflater.ended(), result == int(BodyInflater::Result::Ended));
}

QTEST_GUILESS_MAIN(TestBodyInflater)
#include "tst_bodyinflater.moc"
