/*
 * Packs the texts found at a fixed set of paths into one byte row per item and picks single texts
 * out of such rows. The constructor splits the paths into a shared list of first names and the
 * steps after them; read() finds those first children, walks the remaining steps and joins the
 * texts; text() finds its place by counting separators. The order of the paths is thus the index
 * order of every row.
 */
#include "FeedRowTexts.h"

#include "FeedTree.h"

#include <QVarLengthArray>

#include <cstring>

namespace {

constexpr char Separator = '\0';

// Most names differ in their first letter: that is tried before a call.
bool sameName(const char *name, const QByteArray &other)
{
    return *name == *other.constData() && std::strcmp(name, other.constData()) == 0;
}

pugi::xml_node childNamed(pugi::xml_node parent, const QByteArray &name)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (sameName(c.name(), name) && c.type() == pugi::node_element)
            return c;
    }
    return {};
}

} // namespace

FeedRowTexts::FeedRowTexts(const QStringList &paths)
{
    m_paths.reserve(paths.size());
    for (const QString &path : paths) {
        // "Id", "weather/city" and "weather/Picture" give the names Id and weather, with first =
        // 0, 1, 1. An empty path keeps -1 but is still listed, so later indexes hold.
        Path read;
        if (!path.isEmpty()) {
            for (QStringView step : QStringView(path).tokenize(u'/'))
                read.rest.append(step.toUtf8());
            const QByteArray first = read.rest.takeFirst();
            read.first = m_names.indexOf(first);
            if (read.first < 0) {
                read.first = m_names.size();
                m_names.append(first);
            }
        }
        m_paths.append(std::move(read));
    }
}

qsizetype FeedRowTexts::nameIndex(const char *name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (sameName(name, m_names.at(i)))
            return i;
    }
    return -1;
}

QByteArray FeedRowTexts::read(const FeedElement &item)
{
    // The first child element of each name, in one pass that stops once all
    // are found; each child is tried first against the name that the child
    // at its place had in the item before.
    QVarLengthArray<pugi::xml_node, 16> found(m_names.size());
    // The names are distinct, so this reaches zero exactly when each has its element.
    qsizetype missing = m_names.size();
    qsizetype place = 0;
    for (pugi::xml_node c = pugi::xml_node(item.m_node).first_child(); c && missing > 0;
         c = c.next_sibling(), ++place) {
        const char *name = c.name();
        if (place == m_lastNames.size())
            m_lastNames.append(-1);
        // Only a guess, checked against the name and corrected in place for the next item; a wrong
        // one costs a lookup, never a wrong text.
        qsizetype &index = m_lastNames[place];
        if (index < 0 || !sameName(name, m_names.at(index)))
            index = nameIndex(name);
        // The first element of a name wins; later ones are passed over.
        if (index < 0 || found.at(index) || c.type() != pugi::node_element)
            continue;
        found[index] = c;
        --missing;
    }

    // The texts' pieces side by side, and then copied into the row at once.
    QVarLengthArray<QByteArrayView, 16> pieces;
    qsizetype size = 0;
    for (qsizetype i = 0; i < m_paths.size(); ++i) {
        // Separators are written for empty or absent texts too: "7", "" and "Rome" take 1 + 1 + 0
        // + 1 + 4 = 7 bytes.
        if (i > 0) {
            pieces.append(QByteArrayView(&Separator, 1));
            ++size;
        }
        const Path &path = m_paths.at(i);
        if (path.first < 0)
            continue;
        pugi::xml_node node = found.at(path.first);
        for (qsizetype step = 0; node && step < path.rest.size(); ++step)
            node = childNamed(node, path.rest.at(step));
        FeedTree::forEachOwnText(node, [&pieces, &size](const char *text) {
            const QByteArrayView piece(text, qsizetype(std::strlen(text)));
            pieces.append(piece);
            size += piece.size();
        });
    }
    if (size == 0)
        return {};
    // May start uninitialized, as size is the sum of all pieces and the loop fills every byte.
    QByteArray row(size, Qt::Uninitialized);
    char *out = row.data();
    for (QByteArrayView piece : pieces) {
        std::memcpy(out, piece.data(), std::size_t(piece.size()));
        out += piece.size();
    }
    return row;
}

QString FeedRowTexts::text(QByteArrayView row, qsizetype index)
{
    // In that 7-byte row, index 2 moves start to 2, then 3, and reads 4 bytes up to the end. A
    // failed search gives -1 + 1 = 0, so an index past the last text reads as empty.
    qsizetype start = 0;
    for (; index > 0; --index) {
        start = row.indexOf(Separator, start) + 1;
        if (start == 0)
            return {};
    }
    const qsizetype end = row.indexOf(Separator, start);
    return QString::fromUtf8(row.sliced(start, (end < 0 ? row.size() : end) - start));
}
