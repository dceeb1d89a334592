#pragma once

#include <QByteArray>

// Answers that claim to be pictures and are not what a viewer can show.
namespace HostilePictures {

// A web page sent as a PNG picture.
QByteArray notAPicture();
// A well-formed PNG whose header declares 20,000 x 20,000 pixels (1.6 GB
// decoded), in a few dozen bytes.
QByteArray hugePicture();

} // namespace HostilePictures
