#include "BodyInflater.h"

#include <zlib.h>

#include <algorithm>

namespace {

// gzip or zlib framing, told apart by the stream's own header.
constexpr int AnyFraming = MAX_WBITS + 32;
constexpr qsizetype PieceBytes = 64 * 1024;

} // namespace

bool BodyInflater::accepts(const QByteArray &contentEncoding)
{
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    return encoding.isEmpty() || encoding == "identity" || encoding == "gzip" ||
           encoding == "x-gzip" || encoding == "deflate";
}

BodyInflater::BodyInflater(qint64 maxBytes)
    : m_stream(std::make_unique<z_stream_s>()), m_max(maxBytes)
{
    inflateInit2(m_stream.get(), AnyFraming);
}

BodyInflater::~BodyInflater()
{
    inflateEnd(m_stream.get());
}

BodyInflater::Result BodyInflater::feed(const QByteArray &compressed, QByteArray &out)
{
    if (compressed.isEmpty())
        return m_ended ? Result::Ended : Result::More;
    if (m_ended)
        return Result::Broken; // bytes after the end of the stream
    z_stream_s &stream = *m_stream;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    // Output that filled its room may have more behind it, input or not.
    bool filled = false;
    while (stream.avail_in > 0 || filled) {
        // Never more room than one byte past the bound.
        const qsizetype room = qsizetype(std::min<qint64>(PieceBytes, m_max + 1 - out.size()));
        if (room <= 0)
            return Result::TooLarge;
        const qsizetype before = out.size();
        out.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        stream.avail_out = uInt(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        filled = stream.avail_out == 0;
        out.resize(before + room - qsizetype(stream.avail_out));
        if (out.size() > m_max)
            return Result::TooLarge;
        if (status == Z_STREAM_END) {
            m_ended = true;
            return stream.avail_in == 0 ? Result::Ended : Result::Broken;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break; // nothing held back after all
        if (status != Z_OK)
            return Result::Broken;
    }
    return Result::More;
}
