#pragma once

#include "FormFields.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// A request as the server's handlers see it: the path below the base
// location, without its leading "/", and the decoded fields.
struct IncomingRequest
{
    QByteArray method;
    QString path;
    FormFields query;
    FormFields form; // the body, when it is application/x-www-form-urlencoded
    QByteArray contentType;
    QByteArray ifNoneMatch;
};

// What a handler answers; the server writes it, or lets a fault change it.
struct Answer
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers;
    bool isDocument = false; // an XML feed document

    static Answer document(const QByteArray &xml)
    {
        return {200, "text/xml; charset=utf-8", xml, {{"Cache-Control", "no-store"}}, true};
    }
    static Answer html(const QByteArray &page, int status = 200)
    {
        return {status, "text/html; charset=utf-8", page, {{"Cache-Control", "no-store"}}, false};
    }
    static Answer json(const QByteArray &json, int status = 200)
    {
        return {status, "application/json", json, {{"Cache-Control", "no-store"}}, false};
    }
    static Answer text(int status, const QByteArray &message)
    {
        return {
            status, "text/plain; charset=utf-8", message, {{"Cache-Control", "no-store"}}, false};
    }
};
