// Document reading: the app's parse and read of home documents of growing
// size and of the sample server's 10,000-item latest-news document, beside
// pugixml's raw parse of the same bytes in the same run, so that what the
// reader adds to the parser shows as a ratio; the same for the fill of the
// home screen's list model, with the heap that the model keeps per row; and
// the sample server's home document read back from the store of saved
// answers beside a parse of the same bytes.

#include "DocumentBuilder.h"
#include "SampleContent.h"
#include "feed/FeedDocument.h"
#include "feed/FeedElementNames.h"
#include "feed/FeedListModel.h"
#include "feed/HomeDocument.h"
#include "feed/SavedAnswerStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <malloc.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int TopNewsCount = 5;
constexpr int TopVideoCount = 6;

// A fixed linear congruential sequence: the same documents on every run and
// every machine, so figures from different runs compare.
class Sequence
{
public:
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    template <std::size_t N> QStringView pick(const QStringView (&words)[N])
    {
        return words[next() % N];
    }

private:
    quint32 m_state = 20240601u;
};

constexpr QStringView Subjects[] = {
    u"وزير الخارجية",  u"رئيس الوزراء", u"مجلس النواب",   u"البنك المركزي", u"وزارة الصحة",
    u"المنتخب الوطني", u"هيئة الأرصاد", u"جامعة القاهرة", u"غرفة التجارة",  u"وزارة التعليم",
};
constexpr QStringView Verbs[] = {
    u"يبحث", u"يعلن", u"يناقش", u"يفتتح", u"يطلق", u"يستقبل", u"يحذر من", u"يوافق على",
};
constexpr QStringView Objects[] = {
    u"خطة جديدة لتطوير الطرق",    u"نتائج الامتحانات النهائية", u"أسعار الوقود للشهر المقبل",
    u"مشروع قانون الاستثمار",     u"موسم الأمطار في الشمال",    u"مبادرة لدعم الشباب",
    u"اتفاقية للتعاون الاقتصادي", u"مهرجان الكتاب السنوي",      u"برنامج الإسكان الاجتماعي",
};
constexpr QStringView Places[] = {
    u"في العاصمة",    u"خلال الأسبوع الجاري", u"بحضور عدد من المسؤولين",
    u"وسط ترقب واسع", u"بعد اجتماع مطول",     u"",
};
constexpr QStringView Months[] = {
    u"يناير", u"فبراير", u"مارس",   u"أبريل",  u"مايو",   u"يونيو",
    u"يوليو", u"أغسطس",  u"سبتمبر", u"أكتوبر", u"نوفمبر", u"ديسمبر",
};

// One draw per statement: the operands of % are unsequenced, and the
// documents must not depend on the compiler.
QString headline(Sequence &seq)
{
    const QStringView subject = seq.pick(Subjects);
    const QStringView verb = seq.pick(Verbs);
    const QStringView object = seq.pick(Objects);
    const QStringView place = seq.pick(Places);
    QString text = subject % u' ' % verb % u' ' % object;
    if (!place.isEmpty())
        text += u' ' % place;
    return text;
}

QString publishDate(Sequence &seq)
{
    const quint32 day = 1 + seq.next() % 28;
    const QStringView month = seq.pick(Months);
    return QString::number(day) % u' ' % month % u" 2024";
}

// A home document with the element layout of the sample feed server,
// indented the way it writes them.
QByteArray makeHomeDocument(int latestCount)
{
    Sequence seq;
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(u"HomePage"_s);

    w.writeStartElement(u"lstTopNews"_s);
    for (int i = 0; i < TopNewsCount; ++i) {
        w.writeStartElement(u"topnews"_s);
        w.writeTextElement(u"Id"_s, QString::number(900000 + i));
        w.writeTextElement(u"Picture"_s, u"top/%1.jpg"_s.arg(900000 + i));
        w.writeTextElement(u"Title"_s, headline(seq));
        w.writeTextElement(u"CategoryName"_s, seq.pick(Subjects).toString());
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(u"lstTopVideos"_s);
    for (int i = 0; i < TopVideoCount; ++i) {
        w.writeStartElement(u"TopVideo"_s);
        w.writeTextElement(u"Id"_s, QString::number(5000 + i));
        w.writeTextElement(u"Thumbnail"_s, u"videos/%1.jpg"_s.arg(5000 + i));
        w.writeTextElement(u"Title"_s, headline(seq));
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(u"lstLatestNews"_s);
    for (int i = 0; i < latestCount; ++i) {
        const int id = 800000 - i;
        w.writeStartElement(u"latestnews"_s);
        w.writeTextElement(u"Id"_s, QString::number(id));
        w.writeTextElement(u"Thumbnail"_s, u"thumbs/%1.jpg"_s.arg(id));
        w.writeTextElement(u"Title"_s, headline(seq));
        w.writeTextElement(u"PublishDate"_s, publishDate(seq));
        w.writeTextElement(u"HasVideo"_s, seq.next() % 4 == 0 ? u"True"_s : u"False"_s);
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(u"weather"_s);
    w.writeTextElement(u"Picture"_s, u"sunny.png"_s);
    w.writeTextElement(u"city"_s, u"القاهرة"_s);
    w.writeTextElement(u"CurrentTemp"_s, u"31"_s);
    w.writeEndElement();

    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

// The latest-news page that the sample feed server answers for li=0 and
// top=10000, made by its own generator.
QByteArray serverLatestNews(int count)
{
    const SampleContent content(count);
    return DocumentBuilder(content, u"http://127.0.0.1:8080/"_s).latestNewsPage(0, count);
}

struct Document
{
    std::string name;
    QByteArray bytes;
    int items = 0;
    // The list that the home screen's latest news shows.
    std::function<QList<FeedElement>(const FeedElement &root)> latestNews;
};

const std::vector<Document> &documents()
{
    static const std::vector<Document> list = [] {
        const auto home = [](const FeedElement &root) {
            return HomeDocument::read(root).latestNews;
        };
        const auto page = [](const FeedElement &root) {
            return LatestNewsPage::read(root).latestNews;
        };
        std::vector<Document> all;
        for (int latest : {30, 1000, 10000}) {
            all.push_back({"home-" + std::to_string(latest), makeHomeDocument(latest),
                           TopNewsCount + TopVideoCount + latest, home});
        }
        all.push_back({"latest-10000", serverLatestNews(10000), 10000, page});
        return all;
    }();
    return list;
}

void setThroughput(benchmark::State &state, const Document &document)
{
    state.SetItemsProcessed(state.iterations() * document.items);
    state.SetBytesProcessed(state.iterations() * document.bytes.size());
    state.counters["doc_bytes"] = double(document.bytes.size());
}

// The home screen's latest-news rows: the texts its list shows, each row
// read when its item arrives.
FeedListModel *latestNewsModel()
{
    using Role = FeedListModel::Role;
    return new FeedListModel(
        {{"Id", u"Id"_s},
         {"headline", QString::fromLatin1(FeedElementNames::Headline)},
         {"date", QString::fromLatin1(FeedElementNames::PublishDate)},
         {"hasVideo", QString::fromLatin1(FeedElementNames::HasVideo), Role::Kind::Flag},
         {"thumbnailUrl", u"Thumbnail"_s, Role::Kind::Picture, u"news/"_s}});
}

// The app's reading of an answer: the document parsed and read into the
// items that its screen gets (texts are read when a screen asks for them).
void ParseAndRead(benchmark::State &state, const Document &document)
{
    // Check once, outside the timing, that the reader really sees every item.
    {
        const std::optional<FeedElement> root = FeedDocument::parse(document.bytes);
        if (!root || document.latestNews(*root).isEmpty()) {
            state.SkipWithError("the document does not read back");
            return;
        }
    }
    for (auto _ : state) {
        std::optional<FeedElement> root = FeedDocument::parse(document.bytes);
        QList<FeedElement> items = document.latestNews(*root);
        benchmark::DoNotOptimize(items);
        benchmark::ClobberMemory();
    }
    setThroughput(state, document);
}

// The same, and then the latest news into the list model of the home screen,
// which keeps the texts that each row shows.
void ParseReadAndShow(benchmark::State &state, const Document &document)
{
    for (auto _ : state) {
        std::optional<FeedElement> root = FeedDocument::parse(document.bytes);
        std::unique_ptr<FeedListModel> model(latestNewsModel());
        model->replace(document.latestNews(*root));
        benchmark::DoNotOptimize(model->count());
    }
    setThroughput(state, document);
}

// The list model alone: the latest news of a document parsed once, into a
// new home-screen list model on each iteration (made, filled and freed).
void Fill(benchmark::State &state, const Document &document)
{
    const std::optional<FeedElement> root = FeedDocument::parse(document.bytes);
    const QList<FeedElement> items = document.latestNews(*root);
    for (auto _ : state) {
        std::unique_ptr<FeedListModel> model(latestNewsModel());
        model->replace(items);
        benchmark::DoNotOptimize(model->count());
    }
    setThroughput(state, document);
}

std::size_t heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The heap that a filled home-screen list model holds per row, by glibc's
// count of the bytes in use before and after filling it.
double modelBytesPerRow(const Document &document)
{
    const std::optional<FeedElement> root = FeedDocument::parse(document.bytes);
    const QList<FeedElement> items = document.latestNews(*root);
    const std::size_t before = heapInUse();
    const std::unique_ptr<FeedListModel> model(latestNewsModel());
    model->replace(items);
    return double(heapInUse() - before) / double(model->count());
}

// The reference: pugixml's parse of the same bytes with its default options,
// as any caller of it would write it.
void RawParse(benchmark::State &state, const Document &document)
{
    for (auto _ : state) {
        pugi::xml_document parsed;
        const pugi::xml_parse_result result =
            parsed.load_buffer(document.bytes.constData(), std::size_t(document.bytes.size()));
        if (!result) {
            state.SkipWithError("pugixml does not parse the document");
            return;
        }
        benchmark::DoNotOptimize(parsed.first_child());
    }
    setThroughput(state, document);
}

// A second reference: pugixml's parse, then every leaf text converted to
// QString, as a reader that converts everything up front would.
void EveryFieldParse(benchmark::State &state, const Document &document)
{
    for (auto _ : state) {
        pugi::xml_document parsed;
        parsed.load_buffer(document.bytes.constData(), std::size_t(document.bytes.size()));
        qsizetype total = 0;
        for (pugi::xml_node list : parsed.document_element().children()) {
            for (pugi::xml_node item : list.children()) {
                for (pugi::xml_node field : item.children())
                    total += QString::fromUtf8(field.child_value()).size();
            }
        }
        benchmark::DoNotOptimize(total);
    }
    setThroughput(state, document);
}

// The saved answers of long use: every kind at its number, of the sample
// server's documents, so that opening the store lists a full folder.
struct SavedStore
{
    static inline const QString HomePath = u"getHomePageV2.aspx"_s;
    static inline const QUrl Server = QUrl(u"http://127.0.0.1:8080/feeds/"_s);

    QTemporaryDir folder;
    QByteArray home;

    SavedStore()
    {
        const SampleContent content;
        const DocumentBuilder builder(content, u"http://127.0.0.1:8080/"_s);
        home = builder.home();
        using Kind = SavedAnswers::Kind;
        SavedAnswerStore store(folder.path(), SavedStore::Server);
        store.keep(Kind::Categories, u"getCategoriesV2.aspx"_s, {}, builder.categories());
        store.keep(Kind::VideoCategories, u"getVideosCategoriesV2.aspx"_s, {},
                   builder.videoCategories());
        store.keep(Kind::HighlightedVideo, u"getVideoHighlighted.aspx"_s, {},
                   builder.highlightedVideo());
        for (int city = 1; city <= 10; ++city) {
            store.keep(Kind::Weather, u"getweather.aspx"_s, "CityId=" + QByteArray::number(city),
                       builder.weather());
        }
        for (int category = 1; category <= 20; ++category) {
            store.keep(Kind::CategoryNews, u"getCategoryNews.aspx"_s,
                       "CategoryId=" + QByteArray::number(category),
                       builder.categoryNewsPage(category, 0));
        }
        for (const NewsArticle &article : content.latestNews().first(50)) {
            store.keep(Kind::Article, u"getNewsDetails.aspx"_s,
                       "NewsId=" + QByteArray::number(article.id), builder.article(article.id));
        }
        store.keep(Kind::Home, HomePath, {}, home);
    }

    static const SavedStore &instance()
    {
        static const SavedStore store;
        return store;
    }
};

void setHomeThroughput(benchmark::State &state)
{
    state.SetBytesProcessed(state.iterations() * SavedStore::instance().home.size());
    state.counters["doc_bytes"] = double(SavedStore::instance().home.size());
}

// The reference: the home document's bytes, parsed.
void SavedHomeParse(benchmark::State &state)
{
    const QByteArray &bytes = SavedStore::instance().home;
    for (auto _ : state) {
        std::optional<FeedElement> root = FeedDocument::parse(bytes);
        benchmark::DoNotOptimize(root);
    }
    setHomeThroughput(state);
}

// A second reference: the same bytes as a plain file of their own, read
// whole and parsed, as the least a read from disk costs.
void SavedHomeFileAndParse(benchmark::State &state)
{
    const QString path = SavedStore::instance().folder.filePath(u"plain.xml"_s);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(SavedStore::instance().home) < 0) {
            state.SkipWithError("the plain file cannot be written");
            return;
        }
    }
    for (auto _ : state) {
        QFile file(path);
        std::optional<FeedElement> root =
            file.open(QIODevice::ReadOnly) ? FeedDocument::parse(file.readAll()) : std::nullopt;
        benchmark::DoNotOptimize(root);
    }
    setHomeThroughput(state);
}

// The home document read from an open store: its file opened and read, its
// header checked, its body parsed and its use recorded on disk.
void SavedHomeRead(benchmark::State &state)
{
    SavedAnswerStore store(SavedStore::instance().folder.path(), SavedStore::Server);
    if (!store.read(SavedAnswers::Kind::Home, SavedStore::HomePath, {})) {
        state.SkipWithError("the saved home document does not read back");
        return;
    }
    for (auto _ : state) {
        std::optional<SavedAnswers::Saved> saved =
            store.read(SavedAnswers::Kind::Home, SavedStore::HomePath, {});
        benchmark::DoNotOptimize(saved);
    }
    setHomeThroughput(state);
}

// The same at launch: the store opened (its folder of 84 answers listed),
// then the home document read.
void SavedHomeOpenAndRead(benchmark::State &state)
{
    for (auto _ : state) {
        SavedAnswerStore store(SavedStore::instance().folder.path(), SavedStore::Server);
        std::optional<SavedAnswers::Saved> saved =
            store.read(SavedAnswers::Kind::Home, SavedStore::HomePath, {});
        benchmark::DoNotOptimize(saved);
    }
    setHomeThroughput(state);
}

// Keeps of the home document as an answer brings it. Two bodies take turns,
// so each keep asks for a write; a write still waiting is replaced by the
// next unless each is waited for.
void keepHomeInTurns(benchmark::State &state, bool waitForTheWrite)
{
    const QTemporaryDir folder;
    SavedAnswerStore store(folder.path(), SavedStore::Server);
    const QByteArray bodies[] = {SavedStore::instance().home, SavedStore::instance().home + '\n'};
    std::size_t turn = 0;
    for (auto _ : state) {
        store.keep(SavedAnswers::Kind::Home, SavedStore::HomePath, {}, bodies[turn++ % 2]);
        if (waitForTheWrite)
            store.flush();
    }
    setHomeThroughput(state);
}

// What the thread that keeps pays: the body parsed, its file's content made
// and handed to the store's writing thread, its use recorded.
void SavedHomeKeep(benchmark::State &state)
{
    keepHomeInTurns(state, false);
}

// The same and the write waited for: the file written beside and renamed
// over the old one with a sync, on the writing thread.
void SavedHomeKeepWritten(benchmark::State &state)
{
    keepHomeInTurns(state, true);
}

// The same bytes kept again, as at launch: only their digest and the use.
void SavedHomeKeepSame(benchmark::State &state)
{
    const QTemporaryDir folder;
    SavedAnswerStore store(folder.path(), SavedStore::Server);
    const QByteArray &body = SavedStore::instance().home;
    store.keep(SavedAnswers::Kind::Home, SavedStore::HomePath, {}, body);
    for (auto _ : state)
        store.keep(SavedAnswers::Kind::Home, SavedStore::HomePath, {}, body);
    setHomeThroughput(state);
}

// Keeps the figures of every run (the median when repetitions are asked for)
// so that main() can print a summary and the ratios after the table.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    struct Figures
    {
        double microseconds = 0; // real time per document
        double itemsPerSecond = 0;
        double bytesPerSecond = 0;
    };

    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const auto counter = [&](const char *name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? 0.0 : it->second.value;
            };
            m_figures[run.run_name.str()] = {
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6,
                counter("items_per_second"), counter("bytes_per_second")};
        }
    }

    std::optional<Figures> figures(const std::string &name) const
    {
        const auto it = m_figures.find(name);
        return it == m_figures.end() ? std::nullopt : std::optional<Figures>(it->second);
    }

private:
    std::map<std::string, Figures> m_figures;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::pair<const char *, void (*)(benchmark::State &, const Document &)> kinds[] = {
        {"RawParse", RawParse},
        {"ParseAndRead", ParseAndRead},
        {"ParseReadAndShow", ParseReadAndShow},
        {"Fill", Fill},
        {"EveryFieldParse", EveryFieldParse},
    };
    for (const auto &[kind, run] : kinds) {
        for (const Document &document : documents()) {
            benchmark::RegisterBenchmark((std::string(kind) + '/' + document.name).c_str(), run,
                                         std::cref(document))
                ->Unit(benchmark::kMicrosecond);
        }
    }
    const std::pair<const char *, void (*)(benchmark::State &)> savedHome[] = {
        {"SavedHome/parse", SavedHomeParse},
        {"SavedHome/file-and-parse", SavedHomeFileAndParse},
        {"SavedHome/read", SavedHomeRead},
        {"SavedHome/open-and-read", SavedHomeOpenAndRead},
        {"SavedHome/keep", SavedHomeKeep},
        {"SavedHome/keep-written", SavedHomeKeepWritten},
        {"SavedHome/keep-same", SavedHomeKeepSame},
    };
    for (const auto &[name, run] : savedHome)
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMicrosecond);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The goal: the app's parse and read at least a third of pugixml's raw
    // parse throughput, that is a ratio of 0.33 or more.
    std::printf("\n%-13s %12s %12s %10s %13s %10s %13s %10s\n", "document", "raw parse", "raw MB/s",
                "read", "read/raw thr", "read+show", "show/raw thr", "MB/s read");
    for (const Document &document : documents()) {
        const auto raw = reporter.figures("RawParse/" + document.name);
        const auto read = reporter.figures("ParseAndRead/" + document.name);
        const auto shown = reporter.figures("ParseReadAndShow/" + document.name);
        if (!raw || !read || !shown)
            continue;
        std::printf("%-13s %9.1f us %12.1f %7.1f us %13.2f %7.1f us %13.2f %10.1f\n",
                    document.name.c_str(), raw->microseconds, raw->bytesPerSecond / 1e6,
                    read->microseconds, raw->microseconds / read->microseconds, shown->microseconds,
                    raw->microseconds / shown->microseconds, read->bytesPerSecond / 1e6);
    }

    // The list model's share: its fill alone beside the raw parse of the
    // document that brought the rows, and the heap it keeps.
    std::printf("\n%-13s %12s %12s %14s\n", "document", "fill", "fill/raw thr", "model B/row");
    for (const Document &document : documents()) {
        const auto raw = reporter.figures("RawParse/" + document.name);
        const auto fill = reporter.figures("Fill/" + document.name);
        if (!raw || !fill)
            continue;
        std::printf("%-13s %9.1f us %12.2f %14.0f\n", document.name.c_str(), fill->microseconds,
                    raw->microseconds / fill->microseconds, modelBytesPerRow(document));
    }

    // What the store's checks add to the parse of the saved home document,
    // and to a plain file's read and parse.
    const auto parse = reporter.figures("SavedHome/parse");
    const auto plain = reporter.figures("SavedHome/file-and-parse");
    const auto saved = reporter.figures("SavedHome/read");
    const auto opened = reporter.figures("SavedHome/open-and-read");
    if (parse && plain && saved && opened) {
        std::printf(
            "\nsaved home (%lld bytes): parse %.1f us, plain file and parse %.1f us, "
            "read %.1f us (%.2f x the parse, %.2f x the plain file), "
            "open and read %.1f us (%.2f x, %.2f x)\n",
            static_cast<long long>(SavedStore::instance().home.size()), parse->microseconds,
            plain->microseconds, saved->microseconds, saved->microseconds / parse->microseconds,
            saved->microseconds / plain->microseconds, opened->microseconds,
            opened->microseconds / parse->microseconds, opened->microseconds / plain->microseconds);
    }

    // Time ratios 10,000 / 1,000 items: at most 12 is linear growth.
    for (const char *kind : {"RawParse", "ParseAndRead", "ParseReadAndShow", "Fill"}) {
        const auto big = reporter.figures(std::string(kind) + "/home-10000");
        const auto mid = reporter.figures(std::string(kind) + "/home-1000");
        if (big && mid) {
            std::printf("%-16s time ratio 10000 / 1000: %5.2f\n", kind,
                        big->microseconds / mid->microseconds);
        }
    }
    return 0;
}
