/*
 * Dispatches a control request on its command name and HTTP method, and answers in JSON. Reading
 * commands take GET and report the log or the faults; changing commands take POST and act on the
 * same two objects, which are held by reference. Input is checked in full before a fault is set,
 * so a refused request changes nothing.
 */
#include "ControlApi.h"

#include "FaultInjector.h"
#include "RequestLog.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

Answer jsonAnswer(const QJsonDocument &document, int status = 200)
{
    return Answer::json(document.toJson(QJsonDocument::Compact) + '\n', status);
}

Answer refusal(const QString &message, int status = 400)
{
    return jsonAnswer(QJsonDocument(QJsonObject{{u"error"_s, message}}), status);
}

// Control parameters may come in the query or in a form body.
QString parameter(const IncomingRequest &request, const QString &name)
{
    // A name present in the query wins even when its value is empty; the form is then not
    // consulted.
    return request.query.contains(name) ? request.query.value(name) : request.form.value(name);
}

} // namespace

Answer ControlApi::answer(const IncomingRequest &request)
{
    // The path must already start with Prefix, since nothing here checks it: "_control/log" loses
    // nine characters and becomes "log".
    const QString command = request.path.mid(Prefix.size());
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";

    if (command == u"log" && get) {
        const QString since = parameter(request, u"since"_s);
        bool ok = true;
        // A missing since means 0; text that is not a number clears ok and is refused below.
        const qint64 after = since.isEmpty() ? 0 : since.toLongLong(&ok);
        if (!ok)
            return refusal(u"since must be a sequence number"_s);
        return jsonAnswer(QJsonDocument(m_log.entries(after)));
    }
    if (command == u"faults" && get)
        return jsonAnswer(QJsonDocument(m_faults.toJson()));
    if (command == u"reset" && post) {
        m_log.clear();
        m_faults.clear();
        return jsonAnswer(QJsonDocument(QJsonObject{{u"ok"_s, true}}));
    }
    if (command == u"fail" && post)
        return fail(request);
    // A known command gets this far only with the wrong method, hence 405 rather than 404.
    if (command == u"log" || command == u"faults" || command == u"reset" || command == u"fail")
        return refusal(u"method not allowed"_s, 405);
    return refusal(u"unknown control command"_s, 404);
}

Answer ControlApi::fail(const IncomingRequest &request)
{
    const QString path = parameter(request, u"path"_s);
    const std::optional<FaultInjector::Mode> mode =
        FaultInjector::modeFromName(parameter(request, u"mode"_s));
    if (path.isEmpty() || !mode)
        return refusal(u"fail needs path and mode (%1)"_s.arg(FaultInjector::modeNames()));

    // Without further parameters the fault has a count of 1 and the default delay of its mode.
    FaultInjector::Rule rule{path, {*mode, FaultInjector::defaultDelayMs(*mode)}, 1};
    bool ok = true;
    if (const QString count = parameter(request, u"count"_s); !count.isEmpty())
        rule.count = count.toInt(&ok);
    // Testing ok first keeps a valid delayMs from overwriting the failure left by a bad count.
    if (const QString delay = parameter(request, u"delayMs"_s); ok && !delay.isEmpty())
        rule.fault.delayMs = delay.toInt(&ok);
    if (!ok || rule.count < 0 || rule.fault.delayMs < 0)
        return refusal(u"count and delayMs must be whole numbers of 0 or more"_s);

    m_faults.set(rule);
    return jsonAnswer(QJsonDocument(QJsonObject{{u"ok"_s, true},
                                                {u"path"_s, rule.path},
                                                {u"mode"_s, FaultInjector::modeName(*mode)},
                                                {u"count"_s, rule.count},
                                                {u"delayMs"_s, rule.fault.delayMs}}));
}
