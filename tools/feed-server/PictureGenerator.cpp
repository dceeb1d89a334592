/*
 * Paints pictures from a seed and keeps the encoded PNGs in a cache. picture() checks the folder
 * and file name, then render() asks layoutFor() for the size, the sort of picture and a key, whose
 * hash seeds the Rng handed to the painter. The scene painters place things mostly in fractions of
 * width and height, so one key gives a like composition at several sizes. The order and number of
 * Rng calls is part of the result: adding or moving one changes every value drawn after it.
 */
#include "PictureGenerator.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// Counted in pictures, not bytes; picture() empties the whole cache on reaching it.
constexpr qsizetype CacheLimit = 4000;

// FNV-1a: qHash is seeded per process and differs between CPUs.
quint32 fnv1a(const QByteArray &bytes)
{
    // The offset basis of FNV, which is also the result for empty input. The multiplication below
    // is meant to wrap at 32 bits.
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        // Whether char is signed depends on the platform; without the cast a byte above 127 could
        // be sign-extended and give another hash.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

// An xorshift generator: integer arithmetic only, with its whole state in one number. The state
// must not be zero, since shifts and exclusive-ors of zero give zero for ever; render() sets the
// lowest bit for this.
struct Rng
{
    quint32 state;

    quint32 next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Runs from 0 to 0.99999 in steps of 1/100000, so 1.0 itself is not reached.
    double unit() { return double(next() % 100000) / 100000.0; }
    double range(double low, double high) { return low + (high - low) * unit(); }
    // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
    int below(int n) { return int(next() % quint32(n)); }
};

// Hue is in degrees and may lie outside one turn, as callers add offsets freely: -40 becomes 320,
// and 400 becomes 40. Adding 360 first matters because fmod keeps the sign of its argument, so
// hues must not go below -360. Saturation and value run from 0 to 1, alpha from 0 to 255.
QColor hsv(double hue, double saturation, double value, int alpha = 255)
{
    return QColor::fromHsvF(float(std::fmod(hue + 360.0, 360.0) / 360.0), float(saturation),
                            float(value), float(alpha / 255.0));
}

void fillVertical(QPainter &p, const QRectF &area, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(area, gradient);
}

// Paints from back to front: sky, sun, then three ridges that each reach down to the bottom edge,
// so a nearer one covers the foot of the one behind.
void landscape(QPainter &p, QSizeF size, Rng &rng)
{
    const double w = size.width(), h = size.height();
    const bool sunset = rng.below(3) == 0;
    // A sunset puts an orange hue of 5 to 35 at the horizon, and 250 degrees more, 255 to 285, at
    // the top of the sky.
    const double skyHue = sunset ? rng.range(5, 35) : rng.range(190, 220);
    fillVertical(p, {0, 0, w, h}, hsv(skyHue + (sunset ? 250 : 10), 0.65, sunset ? 0.45 : 0.85),
                 hsv(skyHue, sunset ? 0.7 : 0.25, 1.0));

    const QPointF sun(rng.range(0.15, 0.85) * w, rng.range(0.15, 0.4) * h);
    const double sunRadius = rng.range(0.05, 0.09) * w;
    QRadialGradient glow(sun, sunRadius * 3);
    glow.setColorAt(0, hsv(45, 0.4, 1.0, 230));
    // The glow is three sun radii wide, so this stop lies at 0.9 of the sun's own radius. The
    // brightest part is hidden by the disc drawn next, and only the faint part shows around it.
    glow.setColorAt(0.3, hsv(45, 0.5, 1.0, 90));
    glow.setColorAt(1, hsv(45, 0.5, 1.0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, sunRadius * 3, sunRadius * 3);
    p.setBrush(hsv(sunset ? 25 : 50, 0.55, 1.0));
    p.drawEllipse(sun, sunRadius, sunRadius);

    const double groundHue = rng.range(80, 150);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge;
        // The base lines lie at 0.55, 0.67 and 0.79 of the height, going down as the ridges come
        // nearer.
        const double base = h * (0.55 + 0.12 * layer);
        ridge.moveTo(0, h);
        ridge.lineTo(0, base - rng.range(0, 0.15) * h);
        const int peaks = 4 + rng.below(4);
        for (int i = 1; i <= peaks; ++i) {
            // Each round adds a summit in the middle of its share of the width and a dip at the
            // end. With 4 peaks the first summit is at w/8 and the first dip at w/4; the last dip
            // falls exactly on the right edge, so the path can drop straight to the corner.
            ridge.lineTo(w * (i - 0.5) / peaks, base - rng.range(0.1, 0.3) * h);
            ridge.lineTo(w * i / peaks, base - rng.range(0, 0.12) * h);
        }
        ridge.lineTo(w, h);
        ridge.closeSubpath();
        // Nearer ridges are darker: the value falls from 0.6 to 0.45 to 0.3.
        p.setBrush(
            hsv(sunset ? 280 - 15 * layer : groundHue + 60 - 30 * layer, 0.45, 0.6 - 0.15 * layer));
        p.drawPath(ridge);
    }
}

void skyline(QPainter &p, QSizeF size, Rng &rng)
{
    const double w = size.width(), h = size.height();
    const double hue = rng.range(200, 260);
    fillVertical(p, {0, 0, w, h}, hsv(hue, 0.8, 0.25), hsv(hue - 200, 0.7, 0.95));
    p.setPen(Qt::NoPen);
    for (int star = 0; star < 40; ++star) {
        p.setBrush(hsv(60, 0.1, 1.0, 90 + rng.below(120)));
        // The factor 0.4 keeps the stars in the upper part of the sky.
        p.drawEllipse(QPointF(rng.unit() * w, rng.unit() * h * 0.4), 1.2, 1.2);
    }
    // Starts up to 30 pixels left of the picture, so the first building can be cut by the edge as
    // the last one can. The loop ends because each building advances x by at least a twentieth of
    // the width.
    double x = -rng.range(0, 30);
    while (x < w) {
        const double bw = rng.range(0.05, 0.12) * w;
        const double bh = rng.range(0.25, 0.75) * h;
        // x moves on by the full bw, so the 3 pixels taken off here become the gap to the next
        // building.
        const QRectF building(x, h - bh, bw - 3, bh);
        p.setBrush(hsv(hue, 0.35, rng.range(0.12, 0.25)));
        p.drawRect(building);
        // Six pixels is the floor for a window cell. In a picture 300 wide bw stays below 36, so
        // the floor always applies there; at 751 wide a building of 75 pixels gets cells of 12.5.
        const double cell = std::max(6.0, bw / 6);
        for (double wy = building.top() + cell; wy < h - cell; wy += cell * 1.6) {
            for (double wx = building.left() + cell * 0.6; wx < building.right() - cell;
                 wx += cell * 1.4) {
                // About one window in three is lit. A dark one uses one random number and a lit
                // one uses two, the second for its hue.
                if (rng.below(3) != 0)
                    continue;
                p.setBrush(hsv(rng.range(35, 55), 0.6, 1.0, 220));
                p.drawRect(QRectF(wx, wy, cell * 0.7, cell * 0.8));
            }
        }
        x += bw;
    }
}

// Scatters 34 translucent discs over a diagonal gradient; where they overlap, the light adds up.
void bokeh(QPainter &p, QSizeF size, Rng &rng)
{
    const double w = size.width(), h = size.height();
    const double hue = rng.range(0, 360);
    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0, hsv(hue, 0.8, 0.2));
    background.setColorAt(1, hsv(hue + 60, 0.9, 0.45));
    p.fillRect(QRectF(0, 0, w, h), background);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 34; ++i) {
        const QPointF centre(rng.unit() * w, rng.unit() * h);
        const double radius = rng.range(0.03, 0.16) * w;
        QRadialGradient light(centre, radius);
        const QColor colour = hsv(hue + rng.range(-40, 80), 0.5, 1.0, 40 + rng.below(110));
        light.setColorAt(0, colour);
        // The disc keeps its full colour up to 85 percent of the radius, and only the rim fades.
        light.setColorAt(0.85, colour);
        // The same colour at zero opacity, so the rim fades out without drifting to another hue.
        light.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setBrush(light);
        p.drawEllipse(centre, radius, radius);
    }
}

void waves(QPainter &p, QSizeF size, Rng &rng)
{
    const double w = size.width(), h = size.height();
    const double hue = rng.range(160, 330);
    fillVertical(p, {0, 0, w, h}, hsv(hue, 0.35, 1.0), hsv(hue + 30, 0.75, 0.7));
    p.setPen(Qt::NoPen);
    for (int band = 0; band < 6; ++band) {
        // Six base lines from 0.3 to 0.9 of the height, each band painted over the ones before it.
        const double y = h * (0.3 + band * 0.12);
        QPainterPath wave;
        wave.moveTo(0, h);
        wave.lineTo(0, y);
        const int humps = 2 + rng.below(3);
        for (int i = 0; i < humps; ++i) {
            const double x0 = w * i / humps, x1 = w * (i + 1) / humps;
            const double lift = rng.range(-0.12, 0.12) * h;
            // The control points sit at the thirds of the hump, one above and one below the base
            // line by the same amount, which makes an S-shaped swing. A negative lift swings the
            // other way. Every hump starts and ends on y, so neighbours join without a step.
            wave.cubicTo(x0 + (x1 - x0) / 3, y - lift, x0 + 2 * (x1 - x0) / 3, y + lift, x1, y);
        }
        wave.lineTo(w, h);
        wave.closeSubpath();
        // Alpha 120 lets the earlier bands show through the later ones.
        p.setBrush(hsv(hue + band * 12, 0.6, 0.95 - band * 0.08, 120));
        p.drawPath(wave);
    }
}

void chart(QPainter &p, QSizeF size, Rng &rng)
{
    const double w = size.width(), h = size.height();
    const double hue = rng.range(180, 240);
    fillVertical(p, {0, 0, w, h}, hsv(hue, 0.25, 0.2), hsv(hue, 0.45, 0.35));
    p.setPen(QPen(hsv(hue, 0.2, 0.6, 90), std::max(1.0, w / 500)));
    // Five lines at the sixths of the height; the top and bottom edges get none.
    for (int line = 1; line < 6; ++line)
        p.drawLine(QPointF(0, h * line / 6), QPointF(w, h * line / 6));
    const int bars = 8 + rng.below(5);
    // One slot more than there are bars leaves a margin at both sides. With 8 bars there are 9
    // slots: the first bar starts at 0.6 and the last ends at 7.6 + 0.7 = 8.3.
    const double slot = w / (bars + 1);
    QPolygonF trend;
    double level = rng.range(0.3, 0.6);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < bars; ++i) {
        // A random walk that leans upwards, as a step lies between -0.12 and 0.15. The upper limit
        // also keeps the trend line in the picture: at 0.85 the bar's top is at 0.15 of the height
        // and its trend point at 0.09.
        level = std::clamp(level + rng.range(-0.12, 0.15), 0.12, 0.85);
        const QRectF bar(slot * (i + 0.6), h * (1 - level), slot * 0.7, h * level);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        // The colour comes from a draw of its own, not from the change in level. The first bar is
        // green and, because the condition stops early, uses no random number.
        const bool rising = i == 0 || rng.below(3) != 0;
        fill.setColorAt(0, rising ? hsv(140, 0.7, 0.9) : hsv(5, 0.7, 0.95));
        fill.setColorAt(1, rising ? hsv(150, 0.8, 0.4) : hsv(0, 0.8, 0.45));
        p.setBrush(fill);
        p.drawRect(bar);
        trend << QPointF(bar.center().x(), bar.top() - h * 0.06);
    }
    p.setPen(QPen(hsv(50, 0.8, 1.0), std::max(2.0, w / 200)));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(trend);
    p.setBrush(hsv(50, 0.8, 1.0));
    for (const QPointF &point : std::as_const(trend))
        p.drawEllipse(point, w / 160, w / 160);
}

// Draws a striped pitch seen from above. Only the hue and the place of the ball are random.
void field(QPainter &p, QSizeF size, Rng &rng)
{
    const double w = size.width(), h = size.height();
    const double hue = rng.range(95, 130);
    const int stripes = 10;
    // Each stripe is a pixel wider than its share, so fractional widths leave no gaps; the next
    // stripe paints over the surplus.
    for (int i = 0; i < stripes; ++i)
        p.fillRect(QRectF(w * i / stripes, 0, w / stripes + 1, h),
                   hsv(hue, 0.65, i % 2 ? 0.55 : 0.62));
    const double m = w * 0.04;
    p.setPen(QPen(QColor(255, 255, 255, 220), std::max(2.0, w / 250)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(m, m, w - 2 * m, h - 2 * m));
    p.drawLine(QPointF(w / 2, m), QPointF(w / 2, h - m));
    // The radius follows the height for both axes, so this stays a circle whatever the picture's
    // proportions.
    p.drawEllipse(QPointF(w / 2, h / 2), h * 0.16, h * 0.16);
    p.drawRect(QRectF(m, h * 0.28, w * 0.14, h * 0.44));
    p.drawRect(QRectF(w - m - w * 0.14, h * 0.28, w * 0.14, h * 0.44));
    const QPointF ball(rng.range(0.25, 0.75) * w, rng.range(0.3, 0.7) * h);
    // The gradient's centre is moved up and left of the ball's, which puts the highlight on that
    // side.
    QRadialGradient shine(ball - QPointF(h * 0.01, h * 0.01), h * 0.04);
    shine.setColorAt(0, Qt::white);
    shine.setColorAt(1, QColor(190, 190, 190));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(shine);
    p.drawEllipse(ball, h * 0.035, h * 0.035);
}

void shapes(QPainter &p, QSizeF size, Rng &rng)
{
    const double w = size.width(), h = size.height();
    const double hue = rng.range(0, 360);
    QLinearGradient background(0, h, w, 0);
    background.setColorAt(0, hsv(hue, 0.5, 0.95));
    background.setColorAt(1, hsv(hue + 40, 0.3, 1.0));
    p.fillRect(QRectF(0, 0, w, h), background);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 14; ++i) {
        // translate() and rotate() add to the current transform. Without the matching restore()
        // each shape would be placed relative to the one before it.
        p.save();
        p.translate(rng.unit() * w, rng.unit() * h);
        p.rotate(rng.range(0, 180));
        // Keeps the hue 60 to 180 degrees on from the background's first hue, so the shapes stand
        // out.
        p.setBrush(hsv(hue + 120 + rng.range(-60, 60), 0.7, rng.range(0.5, 0.95), 170));
        const double s = rng.range(0.06, 0.2) * w;
        // The shapes are built around the origin, which the transform has moved, so they turn
        // about their own middle.
        switch (rng.below(3)) {
        case 0:
            p.drawRect(QRectF(-s / 2, -s / 4, s, s / 2));
            break;
        case 1:
            p.drawPolygon(QPolygonF{{0, -s / 2}, {s / 2, s / 2}, {-s / 2, s / 2}});
            break;
        default:
            p.drawEllipse(QPointF(0, 0), s / 2, s / 2);
            break;
        }
        p.restore();
    }
}

using Scene = std::function<void(QPainter &, QSizeF, Rng &)>;

// The scenes a theme may show. render() picks one by a random index, so a list must not be empty,
// its order affects which scene a key gets, and a repeated entry raises the odds: Sport shows the
// field two times in three. Any leaves the switch and gets the full list.
QList<Scene> scenesFor(PictureGenerator::Theme theme)
{
    using Theme = PictureGenerator::Theme;
    switch (theme) {
    case Theme::Local:
        return {landscape, skyline};
    case Theme::World:
        return {skyline, waves, landscape};
    case Theme::Economy:
        return {chart, skyline};
    case Theme::Sport:
        return {field, field, bokeh};
    case Theme::Technology:
        return {bokeh, shapes};
    case Theme::Culture:
        return {shapes, waves, bokeh};
    case Theme::Any:
        break;
    }
    return {landscape, skyline, bokeh, waves, chart, field, shapes};
}

// Darkens the edges and puts a play button over a finished scene. It uses no random numbers, so
// the scene beneath is the one the key gives without it.
void playMark(QPainter &p, QSizeF size)
{
    QRadialGradient vignette(QPointF(size.width() / 2, size.height() / 2), size.width() * 0.7);
    // Clear up to half the gradient's radius. At 640 by 400 the radius is 448, so shading starts
    // 224 pixels from the centre, and the corners, 377 pixels out, get about two thirds of the
    // full shade.
    vignette.setColorAt(0.5, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 140));
    p.fillRect(QRectF(QPointF(0, 0), size), vignette);
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double r = size.height() * 0.14;
    p.setPen(QPen(QColor(255, 255, 255, 230), std::max(2.0, r / 10)));
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(centre, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    // The tip reaches further right than the base reaches left, so the triangle's centre of mass
    // lies only 0.05 r from the circle's centre and it looks centred.
    p.drawPolygon(QPolygonF{centre + QPointF(-r * 0.35, -r * 0.5), centre + QPointF(r * 0.55, 0),
                            centre + QPointF(-r * 0.35, r * 0.5)});
}

// Joins a rounded base and two overlapping ellipses, all inside r. The winding rule fills the
// overlaps instead of cutting them out, and simplified() merges the parts into one outline, so
// that the pen in cloud() draws no lines inside the cloud.
QPainterPath cloudShape(const QRectF &r)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.45, r.width(), r.height() * 0.55),
                        r.height() * 0.27, r.height() * 0.27);
    path.addEllipse(QRectF(r.left() + r.width() * 0.12, r.top() + r.height() * 0.2, r.width() * 0.4,
                           r.height() * 0.6));
    path.addEllipse(
        QRectF(r.left() + r.width() * 0.35, r.top(), r.width() * 0.5, r.height() * 0.75));
    return path.simplified();
}

// value is the brightness at the top, from 0 to 1; the underside takes 0.8 of it and the outline
// 0.6.
void cloud(QPainter &p, const QRectF &r, double value)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, hsv(210, 0.05, value));
    fill.setColorAt(1, hsv(210, 0.12, value * 0.8));
    p.setPen(QPen(hsv(210, 0.2, value * 0.6), 2));
    p.setBrush(fill);
    p.drawPath(cloudShape(r));
}

void sun(QPainter &p, QPointF centre, double radius)
{
    p.setPen(QPen(hsv(40, 0.9, 1.0), radius / 5, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 12; ++ray) {
        // Twelve rays, 30 degrees apart. They end at 1.7 radii and the round cap adds 0.1, so the
        // whole sun needs 1.8 radii around its centre: 0.396 of the icon's width for the sunny
        // icon, which fits in its half.
        const double a = ray * std::numbers::pi / 6;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(centre + d * radius * 1.3, centre + d * radius * 1.7);
    }
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.2);
    fill.setColorAt(0, hsv(55, 0.6, 1.0));
    fill.setColorAt(1, hsv(35, 0.95, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

// Takes no Rng, so an icon depends on the state alone. A state that none of the comparisons knows
// ends in the last branch and is drawn as rain.
void weatherIcon(QPainter &p, QSizeF size, const QString &state)
{
    const double s = size.width();
    const QRectF cloudArea(s * 0.12, s * 0.25, s * 0.76, s * 0.45);
    if (state == u"sunny") {
        sun(p, {s / 2, s / 2}, s * 0.22);
    } else if (state == u"partly-cloudy") {
        // The sun goes first so that the cloud covers part of it.
        sun(p, {s * 0.38, s * 0.36}, s * 0.17);
        cloud(p, cloudArea.translated(s * 0.05, s * 0.12), 1.0);
    } else if (state == u"cloudy") {
        // The rear cloud is smaller, darker and shifted up and left, and must be drawn before the
        // front one.
        cloud(p, cloudArea.translated(-s * 0.06, -s * 0.1).adjusted(0, 0, -s * 0.1, -s * 0.05),
              0.75);
        cloud(p, cloudArea.translated(s * 0.04, s * 0.08), 0.95);
    } else {
        const bool storm = state == u"storm";
        cloud(p, cloudArea.translated(0, -s * 0.08), storm ? 0.55 : 0.85);
        if (state == u"snow") {
            p.setPen(QPen(hsv(205, 0.5, 0.85), s / 40, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 3; ++i) {
                // The middle flake hangs lower: 0.86 of the size against 0.8 for the outer two.
                const QPointF c(s * (0.3 + 0.2 * i), s * (0.8 + (i % 2) * 0.06));
                for (int arm = 0; arm < 3; ++arm) {
                    // Three strokes through the centre, 60 degrees apart, make a flake with six
                    // points.
                    const double a = arm * std::numbers::pi / 3;
                    const QPointF d(std::cos(a) * s * 0.05, std::sin(a) * s * 0.05);
                    p.drawLine(c - d, c + d);
                }
            }
        } else {
            p.setPen(QPen(hsv(210, 0.85, 0.95), s / 30, Qt::SolidLine, Qt::RoundCap));
            for (int i = 0; i < 4; ++i) {
                const QPointF top(s * (0.28 + 0.14 * i), s * 0.7);
                p.drawLine(top, top + QPointF(-s * 0.05, s * 0.16));
            }
        }
        // A storm has already been given rain by the branch above; the bolt comes last to lie over
        // both cloud and rain.
        if (storm) {
            p.setPen(QPen(hsv(30, 0.9, 0.8), 1));
            p.setBrush(hsv(50, 0.9, 1.0));
            p.drawPolygon(QPolygonF{{s * 0.52, s * 0.5},
                                    {s * 0.4, s * 0.75},
                                    {s * 0.5, s * 0.75},
                                    {s * 0.44, s * 0.95},
                                    {s * 0.62, s * 0.66},
                                    {s * 0.52, s * 0.66},
                                    {s * 0.6, s * 0.5}});
        }
    }
}

void weatherBackground(QPainter &p, QSizeF size, const QString &state, Rng &rng)
{
    const double w = size.width(), h = size.height();
    struct Sky
    {
        double hue, saturation, top, bottom;
    };
    // The last entry serves cloudy as well as any state not listed.
    const Sky sky = state == u"sunny"           ? Sky{205, 0.75, 0.75, 1.0}
                    : state == u"partly-cloudy" ? Sky{210, 0.55, 0.65, 0.95}
                    : state == u"storm"         ? Sky{260, 0.45, 0.18, 0.45}
                    : state == u"snow"          ? Sky{200, 0.15, 0.7, 0.98}
                    : state == u"rain"          ? Sky{215, 0.35, 0.35, 0.65}
                                                : Sky{210, 0.12, 0.5, 0.82};
    fillVertical(p, {0, 0, w, h}, hsv(sky.hue, sky.saturation, sky.top),
                 hsv(sky.hue - 10, sky.saturation * 0.6, sky.bottom));
    p.setPen(Qt::NoPen);
    if (state == u"sunny" || state == u"partly-cloudy") {
        QRadialGradient glow(QPointF(w * 0.75, h * 0.15), w * 0.6);
        glow.setColorAt(0, hsv(50, 0.4, 1.0, 200));
        glow.setColorAt(1, hsv(50, 0.4, 1.0, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(w * 0.75, h * 0.15), w * 0.6, w * 0.6);
    }
    const int clouds = state == u"sunny" ? 2 : 7;
    for (int i = 0; i < clouds; ++i) {
        // Clouds may start a fifth of the width outside the left edge. Their height is taken from
        // the width too, so they keep a cloud's proportions on a tall picture: at 750 by 1200 they
        // are 300 to 600 wide and 90 to 150 high.
        const QRectF area(rng.range(-0.2, 0.8) * w, rng.range(0.02, 0.6) * h,
                          rng.range(0.4, 0.8) * w, rng.range(0.12, 0.2) * w);
        p.setBrush(QColor(255, 255, 255, state == u"storm" ? 40 : 70));
        p.drawPath(cloudShape(area));
    }
    if (state == u"rain" || state == u"storm" || state == u"snow") {
        const bool snow = state == u"snow";
        // Set only after the clouds, which rely on there being no pen.
        p.setPen(QPen(QColor(255, 255, 255, snow ? 200 : 90), snow ? 4 : 2, Qt::SolidLine,
                      Qt::RoundCap));
        for (int i = 0; i < 160; ++i) {
            const QPointF top(rng.unit() * w, rng.unit() * h);
            // A snow line is only half a pixel long each way, so the round caps of the 4-pixel pen
            // make it a dot. Rain falls 26 pixels while drifting 8 to the left.
            p.drawLine(top, top + (snow ? QPointF(0.5, 0.5) : QPointF(-8, 26)));
        }
    }
}

// What render() needs to know about a file name. layoutFor() sets at most one of the flags; with
// none set the picture is a plain scene.
struct Layout
{
    QSize size;
    bool video = false;
    bool icon = false;
    bool background = false;
    QString key; // what decides the scene
};

Layout layoutFor(const QString &folder, const QString &baseName)
{
    // Splits a name such as t12 into t and 12. Names of another form, such as story or t12a, leave
    // both parts empty and keep the defaults below.
    static const QRegularExpression numbered(u"^([a-z]+)(\\d+)$"_s);
    const QRegularExpressionMatch match = numbered.match(baseName);
    const QString prefix = match.hasMatch() ? match.captured(1) : QString();
    const QString number = match.hasMatch() ? match.captured(2) : QString();

    Layout layout{QSize(751, 469), false, false, false, folder + u'/' + baseName};
    if (folder == u"newsimages") {
        if (prefix == u"t")
            layout.size = QSize(300, 188);
        else if (prefix == u"b")
            layout.size = QSize(640, 400);
        // Thumbnail t12 and full picture n12 both get the key news/12 and so the same seed, while
        // b12 keeps its own key, newsimages/b12. The number is compared as text, so n7 and n07
        // differ.
        if (prefix == u"t" || prefix == u"n")
            layout.key = u"news/"_s + number;
    } else if (folder == u"VideosImages") {
        layout.video = true;
        if (prefix == u"vt")
            layout.size = QSize(320, 200);
        else if (prefix == u"vd")
            layout.size = QSize(640, 400);
        // The same pairing for vt and v; a vd name keeps a key of its own.
        if (prefix == u"vt" || prefix == u"v")
            layout.key = u"video/"_s + number;
    } else if (folder == u"weatherstateimages") {
        if (baseName.startsWith(u"bg-")) {
            layout.background = true;
            layout.size = QSize(750, 1200);
        } else {
            layout.icon = true;
            layout.size = QSize(128, 128);
        }
    }
    return layout;
}

QImage render(const QString &folder, const QString &baseName, PictureGenerator::Theme theme)
{
    const Layout layout = layoutFor(folder, baseName);
    // Setting the lowest bit keeps the state from being zero, as Rng requires.
    Rng rng{fnv1a(layout.key.toUtf8()) | 1u};
    // Only icons need transparency; the other pictures are painted over their whole area.
    QImage image(layout.size,
                 layout.icon ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which would show around an icon.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size(layout.size);
    if (layout.icon) {
        weatherIcon(p, size, baseName);
    } else if (layout.background) {
        // Drops the "bg-" that layoutFor() matched, so bg-rain is drawn for the state rain.
        weatherBackground(p, size, baseName.mid(3), rng);
    } else {
        const QList<Scene> candidates = scenesFor(theme);
        // The first random number chooses the scene and the rest go to its painter. Two sizes of
        // one item therefore need the same theme as well as the same key to match.
        candidates.at(rng.below(int(candidates.size())))(p, size, rng);
        if (layout.video)
            playMark(p, size);
    }
    p.end();
    return image;
}

} // namespace

// GalleryImages has no branch in layoutFor(), so its pictures get the default 751 by 469 and a key
// for each name.
bool PictureGenerator::isImageFolder(const QString &folder)
{
    return folder == u"newsimages" || folder == u"VideosImages" ||
           folder == u"weatherstateimages" || folder == u"GalleryImages";
}

std::optional<PictureGenerator::Picture>
PictureGenerator::picture(const QString &folder, const QString &fileName, Theme theme)
{
    // The base name allows no dot or slash, and the extension must be in lower case. Only the base
    // name reaches render(), so a.jpg and a.png look alike under one theme though they are cached
    // apart.
    static const QRegularExpression pictureName(u"^([A-Za-z0-9_-]+)\\.(png|jpg|jpeg)$"_s);
    const QRegularExpressionMatch match = pictureName.match(fileName);
    if (!isImageFolder(folder) || !match.hasMatch())
        return std::nullopt;

    const QString key = folder + u'/' + fileName;
    if (const auto cached = m_cache.constFind(key); cached != m_cache.cend())
        return *cached;

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    render(folder, match.captured(1), theme).save(&buffer, "PNG");
    const QByteArray digest = QCryptographicHash::hash(png, QCryptographicHash::Sha1).toHex();
    // The quotes belong to the ETag syntax of HTTP. The tag is made from the bytes, so a picture
    // drawn again after the cache was emptied keeps its tag if its bytes are the same.
    const Picture result{png, '"' + digest.left(20) + '"'};

    // Names come from clients; a bound keeps a crawler from filling memory.
    if (m_cache.size() >= CacheLimit)
        m_cache.clear();
    // Added after the check above, so the newest picture survives a clearing. Callers hold copies,
    // which clearing does not touch.
    m_cache.insert(key, result);
    return result;
}
