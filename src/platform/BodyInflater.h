#pragma once

#include <QByteArray>

#include <memory>

struct z_stream_s;

// Unpacks an answer body sent with Content-Encoding gzip or deflate as it
// arrives, holding what comes out to a bound: a small compressed body can
// unpack to gibibytes, so the bound is checked on the unpacked bytes, piece
// by piece, never after the whole has been unpacked.
class BodyInflater
{
public:
    enum class Result
    {
        More,     // all taken; the body may go on
        Ended,    // the compressed stream is complete
        TooLarge, // past the bound: what is unpacked stops there
        Broken,   // not a stream of this encoding
    };

    // The Content-Encoding values this unpacks (besides none), as sent in
    // Accept-Encoding.
    static constexpr char AcceptedEncodings[] = "gzip, deflate";
    // Whether a Content-Encoding header is one of them (or none).
    static bool accepts(const QByteArray &contentEncoding);

    explicit BodyInflater(qint64 maxBytes);
    ~BodyInflater();
    BodyInflater(const BodyInflater &) = delete;
    BodyInflater &operator=(const BodyInflater &) = delete;

    // Unpacks the next compressed bytes onto out.
    Result feed(const QByteArray &compressed, QByteArray &out);
    // Whether the whole stream came: a body that ends before it is broken.
    bool ended() const { return m_ended; }

private:
    std::unique_ptr<z_stream_s> m_stream;
    qint64 m_max;
    bool m_ended = false;
};
