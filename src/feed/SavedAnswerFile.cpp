/*
 * Turns a saved answer into the name and bytes of its file, and such bytes back into an answer.
 * The constructor builds the header that names the request and hashes the request's lines into the
 * file name. Writing puts that header before the time, the length and the body; reading accepts
 * bytes only when they begin with the same header and the numbers after it fit. Nothing here
 * touches the disk: a caller carries the name, the size limit and the bytes to a folder.
 */
#include "SavedAnswerFile.h"

#include "FeedEndpoints.h"

#include <QCryptographicHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = SavedAnswers::Kind;

struct KindName
{
    Kind kind;
    QLatin1StringView name;
};

constexpr KindName KindNames[] = {
    {Kind::Home, "home"_L1},
    {Kind::Categories, "categories"_L1},
    {Kind::CategoryNews, "category-news"_L1},
    {Kind::Article, "article"_L1},
    {Kind::VideoCategories, "video-categories"_L1},
    {Kind::HighlightedVideo, "highlighted-video"_L1},
    {Kind::Weather, "weather"_L1},
};

QLatin1StringView nameOf(Kind kind)
{
    // The result is dereferenced with no test for the end, so a new Kind needs its row in
    // KindNames.
    return std::find_if(std::begin(KindNames), std::end(KindNames),
                        [kind](const KindName &entry) { return entry.kind == kind; })
        ->name;
}

// A file's name: the kind, a dash and the digest in lowercase hexadecimal.
constexpr qsizetype DigestLength = 64;

// The version line leads, so that a file of another layout reads as absent.
constexpr QByteArrayView FirstLine = "dovrel saved answer 2\n";
constexpr QByteArrayView SavedLabel = "saved ";
constexpr QByteArrayView BodyLabel = "body ";
// "saved" and "body" lines with the longest numbers, and the blank line.
constexpr qint64 TailBytes = 64;

constexpr qint64 largestBodyBytes()
{
    qint64 largest = FeedEndpoints::UnlistedMaxBodyBytes;
    for (const FeedEndpoints::Bound &bound : FeedEndpoints::Bounds)
        largest = std::max(largest, bound.maxBodyBytes);
    return largest;
}

// A decimal number of at most 18 digits, perhaps negative, then a line's end;
// the view is moved past it.
std::optional<qint64> takeNumberLine(QByteArrayView &text, QByteArrayView label)
{
    if (!text.startsWith(label))
        return std::nullopt;
    // From here on a failure leaves the view past the label, so a caller gives up instead of
    // trying another label.
    text = text.sliced(label.size());
    const bool negative = text.startsWith('-');
    const qsizetype first = negative ? 1 : 0;
    qsizetype at = first;
    qint64 number = 0;
    // Eighteen digits stay below 10^18, which a qint64 holds, so the sum cannot overflow; a
    // nineteenth digit ends the loop and then fails the test for the line's end.
    for (; at < text.size() && at - first < 18 && text.at(at) >= '0' && text.at(at) <= '9'; ++at)
        number = number * 10 + (text.at(at) - '0');
    if (at == first || at >= text.size() || text.at(at) != '\n')
        return std::nullopt;
    text = text.sliced(at + 1);
    return negative ? -number : number;
}

} // namespace

const qint64 SavedAnswerFile::MaxSize = MaxHeaderBytes + TailBytes + largestBodyBytes();

std::optional<SavedAnswers::Kind> SavedAnswerFile::kindOf(QStringView name)
{
    // Counted from the end, because a kind's name may hold a dash itself. "home-" and 64 digits
    // make 69 characters: 69 - 64 - 1 = 4, where the dash stands. A name too short gives zero or
    // less and is turned away before at() is reached.
    const qsizetype dash = name.size() - DigestLength - 1;
    if (dash <= 0 || name.at(dash) != u'-')
        return std::nullopt;
    const QStringView digest = name.sliced(dash + 1);
    const bool hexadecimal = std::all_of(digest.begin(), digest.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
    const QStringView kind = name.first(dash);
    const auto *entry = std::find_if(std::begin(KindNames), std::end(KindNames),
                                     [kind](const KindName &entry) { return entry.name == kind; });
    if (!hexadecimal || entry == std::end(KindNames))
        return std::nullopt;
    return entry->kind;
}

SavedAnswerFile::SavedAnswerFile(SavedAnswers::Kind kind, const QUrl &feedsLocation,
                                 QStringView path, const QByteArray &values)
    : m_maxBodyBytes(FeedEndpoints::maxBodyBytes(path))
{
    // Percent-encoded, a request's texts hold no line's end. Another feed
    // server's answers are another request's: they read as absent.
    QByteArray request = "server " + feedsLocation.toEncoded().toPercentEncoding();
    request += "\npath " + path.toUtf8().toPercentEncoding();
    request += "\nvalues " + values.toPercentEncoding();
    const QLatin1StringView kindName = nameOf(kind);
    m_header = FirstLine.toByteArray();
    m_header += "kind ";
    m_header.append(kindName.data(), kindName.size());
    m_header += '\n' + request + '\n';
    // The digest leaves the kind out; the name's first part tells kinds apart.
    m_name =
        kindName + u'-' +
        QLatin1StringView(QCryptographicHash::hash(request, QCryptographicHash::Sha256).toHex());
}

qint64 SavedAnswerFile::maxSize() const
{
    // With numbers of 18 digits the tail takes at most 6 + 19 + 1 + 5 + 18 + 2 = 51 bytes, within
    // TailBytes.
    return m_header.size() + TailBytes + m_maxBodyBytes;
}

bool SavedAnswerFile::holds(const QByteArray &body) const
{
    return m_header.size() <= MaxHeaderBytes && body.size() <= m_maxBodyBytes;
}

QByteArray SavedAnswerFile::content(const QDateTime &savedAt, const QByteArray &body) const
{
    return m_header + SavedLabel.toByteArray() + QByteArray::number(savedAt.toMSecsSinceEpoch()) +
           '\n' + BodyLabel.toByteArray() + QByteArray::number(body.size()) + "\n\n" + body;
}

std::optional<SavedAnswerFile::Content> SavedAnswerFile::read(const QByteArray &content) const
{
    // The header ends with a line's end, so a request whose values merely begin with these does
    // not match.
    if (!content.startsWith(m_header))
        return std::nullopt;
    QByteArrayView rest = QByteArrayView(content).sliced(m_header.size());
    const std::optional<qint64> savedAt = takeNumberLine(rest, SavedLabel);
    const std::optional<qint64> length = savedAt ? takeNumberLine(rest, BodyLabel) : std::nullopt;
    if (!length || !rest.startsWith('\n') || *length > m_maxBodyBytes)
        return std::nullopt;
    // The rest still begins with the blank line's end, hence the 1: of 200 bytes with 51 left, the
    // body starts at 150 and has 50.
    const qsizetype bodyStart = content.size() - rest.size() + 1;
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(*savedAt, Qt::UTC);
    // Equality turns away a cut file, extra bytes at the end and a negative length alike, as the
    // left side is never below zero.
    if (content.size() - bodyStart != *length || !time.isValid())
        return std::nullopt;
    return Content{time, content.sliced(bodyStart)};
}
