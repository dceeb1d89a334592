/*
 * Builds two small bodies in memory: a fixed web page, and a PNG assembled chunk by chunk with
 * correct lengths and checksums, so that a reader gets as far as the declared size instead of
 * stopping at a damaged file.
 */
#include "HostilePictures.h"

#include <QtEndian>

#include <array>

namespace {

quint32 crc32(const QByteArray &bytes)
{
    // Built on the first call and reused; each entry is the remainder for one byte value.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    // The length counts the data alone, while the checksum covers type and data. An empty chunk
    // therefore still takes 4 + 4 + 4 = 12 bytes.
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

} // namespace

QByteArray HostilePictures::notAPicture()
{
    return QByteArrayLiteral("<!DOCTYPE html><html><body><p>Not Found</p></body></html>\n");
}

QByteArray HostilePictures::hugePicture()
{
    constexpr quint32 Side = 20000;
    // Width, height, 8 bits per sample, RGBA, deflate, no filter, no interlace.
    const QByteArray header =
        bigEndian(Side) + bigEndian(Side) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // A zlib stream of one empty stored block: far less than the picture needs.
    const QByteArray data("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11);
    // Explicit lengths keep the zero bytes that a plain C string would end at. The total is 8 + 25
    // + 23 + 12 = 68 bytes.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) +
           chunk("IEND", {});
}
