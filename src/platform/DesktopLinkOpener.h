/*
 * Declares the link opener that relies on the desktop's URL handling.
 */
#pragma once

#include "LinkOpener.h"

class DesktopLinkOpener final : public LinkOpener
{
public:
    bool open(const QUrl &url) override;
};
