#pragma once

#include <QUrl>

// Opens web pages and other applications' link schemes outside the app.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    // False when nothing could open it; callers ignore that by design.
    virtual bool open(const QUrl &url) = 0;
};
