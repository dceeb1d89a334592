/*
 * Keeps each link it is asked to open, including those it reports as failed.
 */
#pragma once

#include "platform/LinkOpener.h"

#include <QList>

class FakeLinkOpener final : public LinkOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return !fails;
    }

    QList<QUrl> opened;
    bool fails = false; // nothing can open a link
};
