// The article body's pass on the GUI thread, before and after the bounds:
// "Unbounded" reads the body whole into rich text and states its
// paragraphs' directions, as the screen did; "Shown" is the screen's pass
// now; "ShownAndLaidOut" also reads and lays out its result the way the
// body's Text item does, 375 units wide. Bodies: divisions nested 5,000,
// 20,000 and 50,000 deep, then the costliest shapes for Qt's reader at and
// over the length bound.

#include "views/ArticleBody.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += unit;
    return text;
}

QString nestedDivisions(int depth)
{
    return repeated(u"<div>"_s, 5 * qsizetype(depth)) + u"نص الخبر"_s +
           repeated(u"</div>"_s, 6 * qsizetype(depth));
}

const QString Sentence =
    u"قال وزير الخارجية إن الاتفاق الجديد يفتح صفحة للتعاون بين البلدين في مجالات الطاقة."_s;

// Shapes of a given length in characters.
const std::pair<const char *, std::function<QString(qsizetype)>> Shapes[] = {
    {"paragraphs", [](qsizetype n) { return repeated(u"<p>"_s + Sentence + u"</p>"_s, n); }},
    {"nested 40 deep, repeated",
     [](qsizetype n) {
         return repeated(repeated(u"<div>"_s, 200) + u"س"_s + repeated(u"</div>"_s, 240), n);
     }},
    {"list items", [](qsizetype n) { return u"<ul>"_s + repeated(u"<li>خبر"_s, n); }},
    {"table cells",
     [](qsizetype n) { return u"<table>"_s + repeated(u"<tr><td>خ</td><td>ب</td></tr>"_s, n); }},
    {"bold words", [](qsizetype n) { return repeated(u"<b>خبر</b> "_s, n); }},
    {"line breaks", [](qsizetype n) { return repeated(u"خ<br>"_s, n); }},
    {"one unbreakable word", [](qsizetype n) { return repeated(u"<"_s, n); }},
};

void laidOut(const QString &html)
{
    QTextDocument view;
    view.setDocumentMargin(0);
    view.setHtml(html);
    view.setTextWidth(375);
    benchmark::DoNotOptimize(view.documentLayout()->documentSize());
}

QString unbounded(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    ArticleBody::widenPictures(document, 375);
    ArticleBody::applyParagraphDirections(document);
    return document.toHtml();
}

void registerBody(const std::string &name, const QString &body, bool withUnbounded)
{
    const auto run = [body](benchmark::State &state, auto pass) {
        for (auto _ : state)
            pass(body);
        state.counters["body_chars"] = double(body.size());
    };
    if (withUnbounded) {
        benchmark::RegisterBenchmark(
            ("Unbounded/" + name).c_str(), run,
            [](const QString &b) { benchmark::DoNotOptimize(unbounded(b)); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("Shown/" + name).c_str(), run, [](const QString &b) {
        benchmark::DoNotOptimize(ArticleBody::shownText(b, 375));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ShownAndLaidOut/" + name).c_str(), run, [](const QString &b) {
        laidOut(ArticleBody::shownText(b, 375));
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    // Rich text needs fonts; no window is shown.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const int depth : {5000, 20000, 50000})
        registerBody("nested divisions " + std::to_string(depth), nestedDivisions(depth), true);
    for (const auto &[shape, make] : Shapes) {
        for (const qsizetype length : {32768, 262144})
            registerBody(std::string(shape) + " " + std::to_string(length), make(length),
                         length == 32768);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
