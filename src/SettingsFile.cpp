/*
 * Reads a small key=value text file into a map, and stops at the first malformed line with an
 * error that gives its path and line number. A key that is not in knownKeys does not stop the
 * reading: it is noted in unknownKeys for the caller. Text quoted from the file passes through
 * shown first, which keeps messages short and on one line.
 */
#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace {

QString unquoted(const QString &value)
{
    // The size check keeps a lone quote mark, which both starts and ends with itself, as it is.
    // One pair is removed: ""a"" becomes "a" with its inner quotes.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString SettingsFile::shown(const QString &text)
{
    QStringView kept = QStringView(text).first(std::min(text.size(), ShownCharacters));
    if (kept.size() < text.size() && kept.back().isHighSurrogate())
        kept.chop(1); // not half a character
    QString out;
    for (const QChar c : kept) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format &&
            category != QChar::Separator_Line && category != QChar::Separator_Paragraph)
            out += c;
        else if (c == u'\t')
            out += u"\\t"_s;
        else if (c == u'\n')
            out += u"\\n"_s;
        else if (c == u'\r')
            out += u"\\r"_s;
        else
            out += u"\\u%1"_s.arg(int(c.unicode()), 4, 16, QChar(u'0'));
    }
    if (kept.size() < text.size())
        out += u"..."_s;
    return out;
}

std::variant<SettingsFile, SettingsFile::Error> SettingsFile::read(const QString &path,
                                                                   const QStringList &knownKeys)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Error{u"--settings: cannot read \"%1\"."_s.arg(path)};
    // Not a directory, and not a device or pipe that could be read for ever.
    if (!info.isFile())
        return Error{u"--settings: \"%1\" is not a file."_s.arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{u"--settings: cannot read \"%1\"."_s.arg(path)};
    // One byte past the limit is enough to tell a file that is too large from one of exactly
    // MaxBytes, which passes.
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (bytes.size() > MaxBytes)
        return Error{u"--settings: \"%1\" is larger than 64 KiB."_s.arg(path)};

    SettingsFile settings;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i + 1);
        const auto problem = [&](const QString &what) {
            return Error{u"%1:%2: %3"_s.arg(path, QString::number(number), what)};
        };
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A new decoder for each line, so that an error is reported with the line it is on.
        // Splitting the bytes first is sound because no multi-byte UTF-8 character contains the
        // byte of a line feed.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString line = decoder(raw);
        if (decoder.hasError())
            return problem(u"not UTF-8 text."_s);
        if (i == 0 && line.startsWith(QChar::ByteOrderMark))
            line.remove(0, 1);
        line = line.trimmed();
        // Comments take whole lines: in "a=b # c" the value is "b # c".
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (line.compare(u"[General]"_s, Qt::CaseInsensitive) != 0)
                return problem(u"unknown section \"%1\"; the keys go at the top of the file."_s.arg(
                    shown(line)));
            continue;
        }
        // The first equals sign divides the line, so "a=b=c" gives key "a" and value "b=c". An
        // empty value is accepted, an empty key is not.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return problem(u"expected key=value, found \"%1\"."_s.arg(shown(line)));
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty())
            return problem(u"a value without a key."_s);
        if (const auto seen = settings.values.constFind(key); seen != settings.values.cend())
            return problem(u"\"%1\" is set twice (first on line %2)."_s.arg(
                shown(key), QString::number(seen->line)));
        if (!knownKeys.contains(key))
            settings.unknownKeys << u"%1:%2: unknown key \"%3\"."_s.arg(
                path, QString::number(number), shown(key));
        // Unknown keys are stored as well, so setting one twice is still an error. Trimming comes
        // before unquoting, which lets quotes protect outer spaces.
        settings.values.insert(key, {unquoted(line.mid(equals + 1).trimmed()), number});
    }
    return settings;
}
