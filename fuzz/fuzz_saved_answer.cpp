// libFuzzer target: any bytes as the file of the saved home document, read by
// a store opened on its folder as at launch; then the same bytes as the body
// of a file whose header is right. Nothing may crash, and whatever reads back
// is read through as a screen would.

#include "FuzzSink.h"
#include "feed/SavedAnswerFile.h"
#include "feed/SavedAnswerStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using FuzzSink::sink;
using FuzzSink::touch;
using Kind = SavedAnswers::Kind;

const QString HomePath = QStringLiteral("getHomePageV2.aspx");
const QUrl Server(QStringLiteral("http://127.0.0.1/feeds/"));

// The file in place, the store opened and the answer read.
void readBack(const QTemporaryDir &folder, const SavedAnswerFile &file, const QByteArray &content)
{
    QFile saved(folder.filePath(file.name()));
    if (!saved.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        saved.write(content) != content.size())
        std::abort(); // the fuzzer's own folder, not the input
    saved.close();
    SavedAnswerStore store(folder.path(), Server,
                           [] { return QDateTime::fromSecsSinceEpoch(0, Qt::UTC); });
    if (const std::optional<SavedAnswers::Saved> answer = store.read(Kind::Home, HomePath, {}))
        sink = touch(answer->root) + std::size_t(answer->savedAt.toMSecsSinceEpoch());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QTemporaryDir folder;
    static const SavedAnswerFile file(Kind::Home, Server, HomePath, {});
    if (!folder.isValid())
        std::abort();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readBack(folder, file, bytes);
    readBack(folder, file, file.content(QDateTime::fromSecsSinceEpoch(0, Qt::UTC), bytes));
    return 0;
}
