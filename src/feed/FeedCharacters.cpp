#include "FeedCharacters.h"

#include <cstring>

namespace {

bool isAllowedControl(unsigned char b)
{
    return b == '\t' || b == '\n' || b == '\r';
}

// In blocks of fixed size, so that the compiler makes vector code of the
// inner loop: this runs over every byte of every answer.
bool hasForbiddenControl(QByteArrayView bytes)
{
    constexpr qsizetype Block = 64;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + Block <= n; i += Block) {
        unsigned char found = 0;
        for (qsizetype j = 0; j < Block; ++j) {
            const unsigned char b = p[i + j];
            found |= (b < 0x20) & (b != '\t') & (b != '\n') & (b != '\r');
        }
        if (found)
            return true;
    }
    for (; i < n; ++i) {
        if (p[i] < 0x20 && !isAllowedControl(p[i]))
            return true;
    }
    return false;
}

// The next c in [p, end), or null. An empty view may have no data at all,
// which memchr must not be given.
const char *findNext(const char *p, const char *end, char c)
{
    if (p == end)
        return nullptr;
    return static_cast<const char *>(std::memchr(p, c, std::size_t(end - p)));
}

// U+FFFE and U+FFFF are EF BF BE and EF BF BF.
bool hasNoncharacter(QByteArrayView utf8)
{
    const char *p = utf8.data();
    const char *end = p + utf8.size();
    while ((p = findNext(p, end, '\xEF'))) {
        if (end - p >= 3 && p[1] == '\xBF' && (p[2] == '\xBE' || p[2] == '\xBF'))
            return true;
        ++p;
    }
    return false;
}

bool isAllowedCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether the text after an '&' starts with a reference that needs no DTD.
bool startsWithReference(QByteArrayView rest)
{
    for (QByteArrayView entity : {"lt;", "gt;", "amp;", "apos;", "quot;"}) {
        if (rest.startsWith(entity))
            return true;
    }
    if (!rest.startsWith('#'))
        return false;
    rest = rest.sliced(1);
    int base = 10;
    if (rest.startsWith('x')) {
        base = 16;
        rest = rest.sliced(1);
    }
    char32_t value = 0;
    qsizetype digits = 0;
    for (; digits < rest.size(); ++digits) {
        const int digit = digitValue(rest.at(digits), base);
        if (digit < 0)
            break;
        value = value * char32_t(base) + char32_t(digit);
        if (value > 0x10FFFF)
            return false;
    }
    return digits > 0 && digits < rest.size() && rest.at(digits) == ';' &&
           isAllowedCharacter(value);
}

bool isNameStart(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameCharacter(char32_t c)
{
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The character that starts at p, of valid UTF-8, and the length of its
// sequence.
char32_t decodeAt(const unsigned char *p, int &length)
{
    if (p[0] < 0x80) {
        length = 1;
        return p[0];
    }
    if (p[0] < 0xE0) {
        length = 2;
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    }
    if (p[0] < 0xF0) {
        length = 3;
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    }
    length = 4;
    return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
           (p[3] & 0x3F);
}

} // namespace

bool FeedCharacters::isNonAsciiName(const char *name)
{
    const auto *p = reinterpret_cast<const unsigned char *>(name);
    for (bool first = true; *p; first = false) {
        int length = 0;
        const char32_t c = decodeAt(p, length);
        if (!(first ? isNameStart(c) : isNameCharacter(c)))
            return false;
        p += length;
    }
    return true;
}

bool FeedCharacters::allowed(QByteArrayView utf8)
{
    return utf8.isValidUtf8() && !hasForbiddenControl(utf8) && !hasNoncharacter(utf8);
}

bool FeedCharacters::onlyReferences(QByteArrayView text)
{
    const char *p = text.data();
    const char *end = p + text.size();
    while ((p = findNext(p, end, '&'))) {
        ++p;
        if (!startsWithReference(QByteArrayView(p, end - p)))
            return false;
    }
    return true;
}

qsizetype FeedCharacters::cdataEnds(QByteArrayView utf8)
{
    // ']' is rare in feed texts: memchr finds each at the speed of memory.
    qsizetype count = 0;
    const char *p = utf8.data();
    const char *end = p + utf8.size();
    while ((p = findNext(p, end, ']'))) {
        if (end - p >= 3 && p[1] == ']' && p[2] == '>') {
            ++count;
            p += 3;
        } else {
            ++p;
        }
    }
    return count;
}
