#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Draws the pictures of the site's image folders. Each file name always gives
// the same PNG, so pictures can be cached by clients and compared in tests;
// a thumbnail and the full picture of one item show the same scene.
class PictureGenerator
{
public:
    struct Picture
    {
        QByteArray png;
        QByteArray etag;
    };

    // What a picture is about, so that a sports story shows a pitch and a
    // market report a chart.
    enum class Theme
    {
        Any,
        Local,
        World,
        Economy,
        Sport,
        Technology,
        Culture
    };

    static bool isImageFolder(const QString &folder);

    // Nothing for a folder that holds no pictures or a name that is not a
    // picture's (.png, .jpg or .jpeg; all are served as PNG). The theme must
    // follow from the name alone, since pictures are cached by name.
    std::optional<Picture> picture(const QString &folder, const QString &fileName,
                                   Theme theme = Theme::Any);

private:
    QHash<QString, Picture> m_cache;
};
