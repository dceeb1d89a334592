#pragma once

#include <QByteArrayView>

// Checks of a feed document's UTF-8 text that pugixml leaves to its caller.
namespace FeedCharacters {

// Valid UTF-8 of characters that XML allows: no control character but tab,
// line feed and carriage return, no U+FFFE or U+FFFF.
bool allowed(QByteArrayView utf8);

// Every '&' starts a reference that needs no DTD: &lt; &gt; &amp; &apos;
// &quot;, or a character reference to a character that XML allows.
bool onlyReferences(QByteArrayView text);

// Whether a name of an element, attribute or processing instruction (valid
// UTF-8 that holds a byte above 127) is an XML name.
bool isNonAsciiName(const char *name);

// Whether a name of an element, attribute or processing instruction (valid
// UTF-8) is an XML name. pugixml checks the ASCII characters of names and
// lets every other one through; most names are ASCII, and this runs for
// every element, so they are told apart here.
inline bool isName(const char *name)
{
    unsigned char bits = 0;
    for (const char *p = name; *p; ++p)
        bits |= static_cast<unsigned char>(*p);
    return bits < 0x80 || isNonAsciiName(name);
}

// How many times "]]>" occurs; each CDATA section ends with one.
qsizetype cdataEnds(QByteArrayView utf8);

} // namespace FeedCharacters
