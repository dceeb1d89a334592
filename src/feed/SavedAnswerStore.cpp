#include "SavedAnswerStore.h"

#include "FeedDocument.h"
#include "SavedAnswerFile.h"

#include <QDir>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

int answersKept(SavedAnswers::Kind kind)
{
    switch (kind) {
    case SavedAnswers::Kind::CategoryNews:
        return 20;
    case SavedAnswers::Kind::Article:
        return 50;
    case SavedAnswers::Kind::Weather:
        return 10;
    case SavedAnswers::Kind::Home:
    case SavedAnswers::Kind::Categories:
    case SavedAnswers::Kind::VideoCategories:
    case SavedAnswers::Kind::HighlightedVideo:
        break;
    }
    return 1;
}

} // namespace

QString SavedAnswerStore::defaultDirectory()
{
    return QDir(PrivateFolder::appDataLocation()).filePath(u"saved"_s);
}

SavedAnswerStore::SavedAnswerStore(QString directory, QUrl feedsLocation,
                                   std::function<QDateTime()> now,
                                   SavedAnswerWriter::BeforeWrite beforeWrite)
    : m_folder(std::move(directory)), m_feedsLocation(std::move(feedsLocation)),
      m_now(std::move(now)), m_writer(m_folder, std::move(beforeWrite))
{
    scan();
}

void SavedAnswerStore::scan()
{
    m_folder.closeToOthers();
    for (const PrivateFolder::Entry &entry : m_folder.entries()) {
        if (entry.folder)
            continue; // it may hold anything; a save in its place fails
        const std::optional<Kind> kind = SavedAnswerFile::kindOf(entry.name);
        const std::optional<QStringView> cut = PrivateFolder::unfinishedWriteOf(entry.name);
        if (kind && entry.regular && entry.size <= SavedAnswerFile::MaxSize) {
            m_entries.insert(entry.name, {*kind, entry.size, entry.modifiedMSecs});
            m_bytes += entry.size;
            m_lastUse = std::max(m_lastUse, entry.modifiedMSecs);
        } else if (kind || (cut && SavedAnswerFile::kindOf(*cut))) {
            // A link (itself, never what it leads to), a pipe, a file larger
            // than any answer, or what a cut save left.
            m_folder.remove(entry.name);
        }
    }
    evictBeyondBounds();
}

qint64 SavedAnswerStore::nextUse()
{
    m_lastUse = std::max(m_now().toMSecsSinceEpoch(), m_lastUse + 1);
    return m_lastUse;
}

void SavedAnswerStore::use(const QString &name, qint64 size, Kind kind)
{
    const qint64 usedAt = nextUse();
    if (!m_writer.touchAfterChanges(name, usedAt))
        m_folder.setModified(name, usedAt);
    const auto previous = m_entries.constFind(name);
    if (previous != m_entries.constEnd())
        m_bytes -= previous->size;
    m_entries.insert(name, {kind, size, usedAt});
    m_bytes += size;
}

void SavedAnswerStore::forget(const QString &name)
{
    // Forgotten also when it cannot be removed, so that no bound is chased
    // for ever; the next opening finds it again.
    m_writer.remove(name);
    m_bytes -= m_entries.take(name).size;
}

void SavedAnswerStore::evictBeyondBounds()
{
    struct Use
    {
        qint64 usedAt;
        QString name;
        Kind kind;
        auto operator<=>(const Use &other) const
        {
            return std::tie(usedAt, name) <=> std::tie(other.usedAt, other.name);
        }
    };
    std::vector<Use> oldestFirst;
    oldestFirst.reserve(std::size_t(m_entries.size()));
    std::map<Kind, int> counts;
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        oldestFirst.push_back({entry->usedAt, entry.key(), entry->kind});
        ++counts[entry->kind];
    }
    std::sort(oldestFirst.begin(), oldestFirst.end());
    // Each kind's number first: what that takes may bring the whole within
    // its bound.
    for (const Use &use : oldestFirst) {
        if (counts[use.kind] > answersKept(use.kind)) {
            --counts[use.kind];
            forget(use.name);
        }
    }
    for (const Use &use : oldestFirst) {
        if (m_bytes <= MaxBytes)
            break;
        if (m_entries.contains(use.name))
            forget(use.name);
    }
}

std::optional<QByteArray> SavedAnswerStore::contentOf(const SavedAnswerFile &file) const
{
    if (std::optional<QByteArray> pending = m_writer.pendingContent(file.name()))
        return pending;
    return m_folder.read(file.name(), file.maxSize());
}

std::optional<SavedAnswers::Saved> SavedAnswerStore::read(Kind kind, const QString &path,
                                                          const QByteArray &values)
{
    const SavedAnswerFile file(kind, m_feedsLocation, path, values);
    if (!m_entries.contains(file.name()))
        return std::nullopt;
    const std::optional<QByteArray> content = contentOf(file);
    const std::optional<SavedAnswerFile::Content> saved =
        content ? file.read(*content) : std::nullopt;
    const std::optional<FeedElement> root = saved ? FeedDocument::parse(saved->body) : std::nullopt;
    if (!root) {
        forget(file.name());
        return std::nullopt;
    }
    use(file.name(), content->size(), kind);
    return Saved{*root, saved->savedAt};
}

std::optional<qint64> SavedAnswerStore::sizeKeeping(const SavedAnswerFile &file,
                                                    const QByteArray &body)
{
    if (!m_entries.contains(file.name()))
        return std::nullopt;
    const std::optional<QByteArray> content = contentOf(file);
    const std::optional<SavedAnswerFile::Content> saved =
        content ? file.read(*content) : std::nullopt;
    if (!saved || saved->body != body)
        return std::nullopt;
    return content->size();
}

void SavedAnswerStore::keep(Kind kind, const QString &path, const QByteArray &values,
                            const QByteArray &body)
{
    const SavedAnswerFile file(kind, m_feedsLocation, path, values);
    // The same answer again, as when the shell and the home screen both ask
    // for the home at launch: a read costs far less than a save and its sync.
    if (const std::optional<qint64> size = sizeKeeping(file, body)) {
        use(file.name(), *size, kind);
        return;
    }
    if (!file.holds(body) || !FeedDocument::parse(body))
        return;
    const QByteArray content = file.content(m_now(), body);
    if (content.size() > MaxBytes)
        return;
    // Read back from memory until it is written; should the write fail, the
    // answer kept before is what reads back then.
    m_writer.write(file.name(), content);
    use(file.name(), content.size(), kind);
    evictBeyondBounds();
}

void SavedAnswerStore::flush()
{
    m_writer.flush();
}
