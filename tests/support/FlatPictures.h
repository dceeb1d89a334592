#pragma once

#include <QQmlNetworkAccessManagerFactory>

// For QML engines in tests: every picture is one flat colour, served without
// a network.
class FlatPicturesFactory final : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};
