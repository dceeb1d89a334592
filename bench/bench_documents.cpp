// Document reading: parse + read of home documents of growing size, against a
// bare QXmlStreamReader pass over the same bytes (no tree), so that the cost
// of building the element tree shows as a ratio measured in the same run.

#include "feed/FeedDocument.h"
#include "feed/HomeDocument.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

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

const QByteArray &homeDocument(int latestCount)
{
    static std::map<int, QByteArray> cache;
    auto it = cache.find(latestCount);
    if (it == cache.end())
        it = cache.emplace(latestCount, makeHomeDocument(latestCount)).first;
    return it->second;
}

void setThroughput(benchmark::State &state, const QByteArray &bytes, int latestCount)
{
    const int itemsPerDocument = TopNewsCount + TopVideoCount + latestCount;
    state.SetItemsProcessed(state.iterations() * itemsPerDocument);
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["doc_bytes"] = double(bytes.size());
}

void ParseAndRead(benchmark::State &state)
{
    const int latestCount = int(state.range(0));
    const QByteArray &bytes = homeDocument(latestCount);
    // Check once, outside the timing, that the reader really sees every item.
    {
        const std::optional<FeedElement> root = FeedDocument::parse(bytes);
        if (!root || HomeDocument::read(*root).latestNews.size() != latestCount) {
            state.SkipWithError("the generated document does not read back");
            return;
        }
    }
    for (auto _ : state) {
        std::optional<FeedElement> root = FeedDocument::parse(bytes);
        HomeDocument home = HomeDocument::read(*root);
        benchmark::DoNotOptimize(home);
        benchmark::ClobberMemory();
    }
    setThroughput(state, bytes, latestCount);
}

void RawParse(benchmark::State &state)
{
    const int latestCount = int(state.range(0));
    const QByteArray &bytes = homeDocument(latestCount);
    for (auto _ : state) {
        QXmlStreamReader reader(bytes);
        reader.setNamespaceProcessing(false);
        qsizetype tokens = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
        if (reader.hasError()) {
            state.SkipWithError("the generated document is not well-formed");
            return;
        }
    }
    setThroughput(state, bytes, latestCount);
}

BENCHMARK(ParseAndRead)->Arg(30)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawParse)->Arg(30)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf(
        "\nlatest news   parse+read/doc      items/s        MB/s   raw parse/doc  read/raw\n");
    for (const char *size : {"30", "1000", "10000"}) {
        const auto read = reporter.figures(std::string("ParseAndRead/") + size);
        const auto raw = reporter.figures(std::string("RawParse/") + size);
        if (!read || !raw)
            continue;
        std::printf("%11s %13.1f us %12.0f %11.1f %12.1f us %9.2f\n", size, read->microseconds,
                    read->itemsPerSecond, read->bytesPerSecond / 1e6, raw->microseconds,
                    read->microseconds / raw->microseconds);
    }
    const auto big = reporter.figures("ParseAndRead/10000");
    const auto mid = reporter.figures("ParseAndRead/1000");
    if (big && mid) {
        std::printf("parse+read time ratio 10000 / 1000: %.2f (goal: at most 12, linear growth)\n",
                    big->microseconds / mid->microseconds);
    }
    const auto rawBig = reporter.figures("RawParse/10000");
    const auto rawMid = reporter.figures("RawParse/1000");
    if (rawBig && rawMid) {
        std::printf("raw parse time ratio 10000 / 1000: %.2f\n",
                    rawBig->microseconds / rawMid->microseconds);
    }
    return 0;
}
