// assetgen: renders the catalogue's pictures from their sources to 24-bit BMPs, computes each
// window's region from its skin, and draws the contact sheets. It is the one reader of the
// catalogue and the deck tables for the build: it tells the build what to embed and the code
// what the lists hold (catalogueindex.h). Each language's deck is drawn like the English faces,
// and the skins that paint texts are drawn once more for each language, with its texts. Every
// picture is rendered twice from its source: at its own size, and at twice that size
// (`<index>@2x`) for screens that scale by 2.
// The larger rendition keeps the smaller one's shape: each of its pixels is key-coloured exactly
// where the pixel it lies in at the smaller size is, so hit tests and window shapes are the same
// at either size.
//
//   assetgen index <catalogue.txt> <decksdir> <outdir> <catalogueindex.h>
//   assetgen render <catalogue.txt> <decksdir> <artdir> <outdir>
//   assetgen sheet <catalogue.txt> <decksdir> <outdir> <sheet.png> <language>
//   assetgen lookalikes <catalogue.txt> <decksdir> <artdir> <outdir> <sheet.png> <language>
//
// Runs at build time, so it is strict: a missing source or a picture of the wrong size stops the
// build with a message instead of shipping a blank card.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextStream>

#include "assets/tools/cataloguefile.h"
#include "likeness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct Entry {
    QString list;
    QString index;
    int width = 0;
    int height = 0;
    std::optional<QRgb> key;
    std::optional<QRgb> behind;
    QString kind;
    QString source;
    QString name;
    // How many characters of the name are its initial, painted red.
    int initial = 1;
    QString outputName(int scale = 1) const
    {
        return list + QLatin1Char('/') + index +
               (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) +
               (kind == QLatin1String("png") ? ".png" : ".bmp");
    }
};

// The scale of the larger rendition. Icons have one only up to 64 pixels: the window's icon is
// drawn from those, and the larger sizes are already the desktop's own 2x.
constexpr int HighScale = 2;
bool hasHighRendition(const Entry &e)
{
    return e.kind != QLatin1String("png") || e.width <= 64;
}

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "assetgen: %s\n", qPrintable(message));
    std::exit(1);
}

std::optional<QRgb> parseColour(const QString &text)
{
    if (text == QLatin1String("none"))
        return std::nullopt;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok || text.size() != 6)
        fail(QStringLiteral("bad colour '%1'").arg(text));
    return qRgb(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

Entry toEntry(const cataloguefile::Picture &p)
{
    Entry e;
    e.list = QString::fromStdString(p.list);
    e.index = QString::fromStdString(p.index);
    e.width = p.width;
    e.height = p.height;
    e.key = parseColour(QString::fromStdString(p.key));
    e.behind = parseColour(QString::fromStdString(p.behind));
    e.kind = QString::fromStdString(p.kind);
    e.source = QString::fromStdString(p.source);
    e.name = QString::fromStdString(p.name);
    return e;
}

cataloguefile::Catalogue readCatalogueFile(const QString &path)
{
    try {
        return cataloguefile::readCatalogue(path.toStdString());
    } catch (const cataloguefile::Error &error) {
        fail(QString::fromStdString(error.what()));
    }
}

// The pictures of the catalogue, in its order (the sounds are soundgen's).
std::vector<Entry> readCatalogue(const QString &path)
{
    std::vector<Entry> entries;
    for (const cataloguefile::Picture &p : readCatalogueFile(path).pictures)
        entries.push_back(toEntry(p));
    return entries;
}

// Where an entry's drawing is: relative to the art folder, or a drawing written by this tool.
QString sourcePath(const Entry &e, const QString &artDir)
{
    return QDir(artDir).filePath(e.source);
}

QImage renderSvg(const QString &file, QSize size, QRectF target = {})
{
    QSvgRenderer svg(file);
    if (!svg.isValid())
        fail(QStringLiteral("cannot render %1").arg(file));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, target.isNull() ? QRectF(QPointF(0, 0), QSizeF(size)) : target);
    return image;
}

// Blends every pixel over the colour that lies behind the picture on screen.
QImage flattenOver(const QImage &argb, QRgb behind)
{
    QImage out(argb.size(), QImage::Format_RGB32);
    out.fill(behind);
    QPainter p(&out);
    p.drawImage(0, 0, argb);
    return out;
}

// Keeps only what is at least half covered, with its own unblended colour: the window edge then
// shows no trace of the key colour.
QImage thresholdAlpha(const QImage &argb, QRgb key)
{
    const QImage straight = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb px = straight.pixel(x, y);
            out.setPixel(x, y, qAlpha(px) >= 128 ? (px | 0xff000000u) : key);
        }
    return out;
}

// The card corners: in each corner the key pixels of the five outermost rows are 5, 3, 2, 1 and
// 1 long, counted from the corner inwards.
bool inCardCorner(int x, int y, int w, int h)
{
    static const int run[5] = {5, 3, 2, 1, 1};
    const int dx = std::min(x, w - 1 - x);
    const int dy = std::min(y, h - 1 - y);
    return dy < 5 && dx < run[dy];
}

// A circle that leaves exactly `outside` pixels of the square to the key colour. A circle centred
// on the square is symmetric, so its count moves in steps of four; where the count wanted lies
// between two steps the centre is nudged by a sixteenth of a pixel at a time until it fits.
std::vector<bool> circleMask(int size, int outside)
{
    for (int step = 0; step <= 8; ++step) {
        for (int dy : {0, step, -step}) {
            const double cx = size / 2.0, cy = size / 2.0 + dy / 16.0;
            std::vector<double> d2;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    d2.push_back((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
            std::vector<double> sorted = d2;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t inside = sorted.size() - std::size_t(outside);
            if (sorted[inside - 1] == sorted[inside])
                continue;
            const double limit = sorted[inside - 1];
            std::vector<bool> mask;
            for (double v : d2)
                mask.push_back(v > limit);
            return mask;
        }
    }
    fail(QStringLiteral("no circle leaves %1 key pixels in %2 x %2").arg(outside).arg(size));
}

QImage applyMask(QImage img, const std::vector<bool> &mask, QRgb key)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (mask[std::size_t(y * img.width() + x)])
                img.setPixel(x, y, key);
    return img;
}

// The face of every painted text: the card names, the skins' and the digits' SVG text, the
// contact sheet. A build without it would quietly paint another face.
const QString TextFamily = QStringLiteral("Liberation Sans");

void requireTextFamily()
{
    if (!QFontDatabase::families().contains(TextFamily))
        fail(QStringLiteral("the font \"%1\" is not installed; the pictures' texts are drawn in "
                            "it (Debian: apt-get install fonts-liberation)")
                 .arg(TextFamily));
}

QFont boldFont(double pixelSize)
{
    QFont font(TextFamily);
    font.setBold(true);
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The cream card with its frame and bevel that faces and backs share.
void drawCardBase(QPainter &p, int w, int h)
{
    const QRectF outer(0.5, 0.5, w - 1.0, h - 1.0);
    QLinearGradient cream(0, 0, 0, h);
    cream.setColorAt(0, QColor(0xfd, 0xf7, 0xe6));
    cream.setColorAt(1, QColor(0xf6, 0xea, 0xca));
    p.setPen(Qt::NoPen);
    p.setBrush(cream);
    p.drawRoundedRect(outer, 5, 5);
}

void drawCardFrame(QPainter &p, int w, int h)
{
    p.setBrush(Qt::NoBrush);
    // Bevel: light from the top left, shade at the bottom right.
    QPen light(QColor(255, 255, 255, 200), 1.2);
    QPen shade(QColor(150, 110, 60, 150), 1.2);
    const QRectF bevel(2.5, 2.5, w - 5.0, h - 5.0);
    p.setPen(light);
    p.drawLine(bevel.topLeft() + QPointF(3, 0), bevel.topRight() - QPointF(3, 0));
    p.drawLine(bevel.topLeft() + QPointF(0, 3), bevel.bottomLeft() - QPointF(0, 3));
    p.setPen(shade);
    p.drawLine(bevel.bottomLeft() + QPointF(3, 0), bevel.bottomRight() - QPointF(3, 0));
    p.drawLine(bevel.topRight() + QPointF(0, 3), bevel.bottomRight() - QPointF(0, 3));
    p.setPen(QPen(QColor(0x7a, 0x4e, 0x24), 1.3));
    p.drawRoundedRect(QRectF(0.9, 0.9, w - 1.8, h - 1.8), 4.6, 4.6);
    p.setPen(QPen(QColor(0xb8, 0x8a, 0x55), 0.8));
    p.drawRoundedRect(QRectF(4.2, 4.2, w - 8.4, h - 8.4), 3, 3);
}

// The row of the card, in its own units, from which down a face shows its name and above which
// it shows its animal alone (a smaller board's faces are embedded in those two parts).
constexpr double NameBand = 66;

// The initial is drawn at least this wide in every stroke: a thin letter ("I") is thickened
// with its own red. It is edged in the name's dark grey, so that it keeps its contrast where red
// looks like the card's cream or the name's grey (as it does to a child with deuteranopia).
constexpr double InitialStem = 2.0, InitialEdge = 0.8;

// The name painted on a face: bold, the initial red, the rest dark grey; shrunk until it fits.
void drawName(QPainter &p, const Entry &e)
{
    const int w = e.width, h = e.height;
    const QString initial = e.name.left(e.initial), rest = e.name.mid(e.initial);
    double size = 12;
    QFont font = boldFont(size);
    // What the initial's thickening and its edge add on each side of it.
    auto growth = [&](const QFont &f) {
        // The stem of the outline as drawn: the font metrics' box is hinted to whole pixels.
        QPainterPath letterI;
        letterI.addText(QPointF(), f, QStringLiteral("I"));
        const double stem = letterI.boundingRect().width();
        return std::max(0.0, InitialStem - stem) / 2 + InitialEdge;
    };
    while (QFontMetricsF(font).horizontalAdvance(e.name) + 2 * growth(font) > w - 12 &&
           size > 7) {
        size -= 0.5;
        font = boldFont(size);
    }
    // One baseline for every name, high enough that the descenders of g, j, p, q and y
    // clear the inner frame line (its upper edge at h - 4.6) at the largest size.
    const double frameLine = h - 4.6, clearance = 0.8;
    const double descender =
        QFontMetricsF(boldFont(12)).tightBoundingRect(QStringLiteral("gjpqy")).bottom();
    double baseline = std::min(79.5, frameLine - clearance - descender);
    const QColor red(0xd3, 0x2f, 0x2f), grey(0x3a, 0x3a, 0x3a);
    auto paint = [&](QPainter &q, const QFont &f, double b) {
        const QFontMetricsF fm(f);
        const double grow = growth(f), thicken = 2 * (grow - InitialEdge);
        const double total = fm.horizontalAdvance(e.name) + 2 * grow;
        const double x = (w - total) / 2.0 + grow;
        QPainterPath letters;
        letters.addText(QPointF(x, b), f, initial);
        q.setBrush(Qt::NoBrush);
        q.setPen(
            QPen(grey, thicken + 2 * InitialEdge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        q.drawPath(letters);
        q.setBrush(red);
        q.setPen(thicken > 0 ? QPen(red, thicken, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                             : QPen(Qt::NoPen));
        q.drawPath(letters);
        q.setFont(f);
        q.setPen(grey);
        q.drawText(QPointF(x + fm.horizontalAdvance(initial) + grow, b), rest);
    };
    // No metric says exactly where a release's outlines, hinted, end: a Q's tail or a
    // descender drawn deeper than the one measured above would touch the frame line. So the
    // name is painted once aside, as it will be, and its inked rows read: the row the frame
    // line starts in stays the line's. The name is lifted a device pixel at a time while it
    // stays in its band, and otherwise shrunk. A coverage of 1/255 is the rasteriser's rounding
    // at an outline's edge (the edge of "Gy" on Debian 12), which the line painted over it hides.
    const QTransform toDevice = p.worldTransform();
    const int frameRow = int(std::floor(toDevice.map(QPointF(0, frameLine)).y()));
    const int bandRow = int(std::ceil(toDevice.map(QPointF(0, NameBand)).y()));
    struct Rows {
        int top = -1, bottom = -1;
    };
    auto inked = [&](const QFont &f, double b) {
        QImage aside(p.device()->width(), p.device()->height(),
                     QImage::Format_ARGB32_Premultiplied);
        aside.fill(Qt::transparent);
        {
            QPainter q(&aside);
            q.setRenderHints(p.renderHints());
            q.setWorldTransform(toDevice);
            paint(q, f, b);
        }
        Rows rows;
        for (int y = 0; y < aside.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(aside.constScanLine(y));
            if (std::any_of(line, line + aside.width(), [](QRgb px) { return qAlpha(px) > 1; })) {
                if (rows.top < 0)
                    rows.top = y;
                rows.bottom = y;
            }
        }
        return rows;
    };
    auto fits = [&](const Rows &r) { return r.bottom < frameRow && r.top >= bandRow; };
    if (Rows rows = inked(font, baseline); rows.bottom >= frameRow) {
        const double pixel = 1 / toDevice.m22();
        double lifted = baseline;
        while (!fits(rows) && rows.top - 1 >= bandRow) {
            lifted -= pixel;
            rows = inked(font, lifted);
        }
        if (fits(rows)) {
            baseline = lifted;
        } else {
            do {
                size -= 0.5;
                font = boldFont(size);
            } while (inked(font, baseline).bottom >= frameRow && size > 7);
        }
    }
    // The edge of a tall initial ("Ñ") would leave a trace of its smoothing above the band.
    p.save();
    p.setClipRect(QRectF(0, NameBand, w, h - NameBand), Qt::IntersectClip);
    paint(p, font, baseline);
    p.restore();
}

// How a card's corners are cut: the described corners, by the same logical pixels at either
// scale; where the drawing leaves a pixel less than half covered, for the larger cards of the
// smaller boards at their own size, so their rounding is as smooth as their size allows; or not
// at all, for a larger rendition that takes its key pixels from the smaller one.
enum class Corners { Described, Coverage, None };

// Composed in the card's own units at any scale, so every rendition follows one drawing.
QImage composeCard(const Entry &e, const QString &artDir, bool face, double scale,
                   Corners corners = Corners::Described, bool withName = true)
{
    const int w = e.width, h = e.height;
    const int pw = int(std::lround(w * scale)), ph = int(std::lround(h * scale));
    QImage img(pw, ph, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        if (scale != 1)
            p.scale(scale, scale);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawCardBase(p, w, h);
        const QString source = sourcePath(e, artDir);
        if (face) {
            const QPointF centre(37, 34);
            const double r = 25.6;
            QRadialGradient blue(centre - QPointF(6, 8), r * 1.3);
            blue.setColorAt(0, QColor(0xe4, 0xf3, 0xfc));
            blue.setColorAt(1, QColor(0xb9, 0xdc, 0xf2));
            p.setPen(QPen(QColor(0x7f, 0xae, 0xcc), 1.4));
            p.setBrush(blue);
            p.drawEllipse(centre, r, r);
            QSvgRenderer svg(source);
            if (!svg.isValid())
                fail(QStringLiteral("cannot render %1").arg(source));
            svg.render(&p, QRectF(centre.x() - 32, centre.y() - 32, 64, 64));

            if (withName)
                drawName(p, e);
        } else {
            QSvgRenderer svg(source);
            if (!svg.isValid())
                fail(QStringLiteral("cannot render %1").arg(source));
            svg.render(&p, QRectF(0, 0, w, h));
        }
        drawCardFrame(p, w, h);
    }
    QImage flat = flattenOver(img, e.behind.value_or(qRgb(255, 255, 255)));
    if (corners == Corners::None)
        return flat;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const bool corner = corners == Corners::Described
                                    ? inCardCorner(int(x / scale), int(y / scale), w, h)
                                    : qAlpha(img.pixel(x, y)) < 128;
            if (corner)
                flat.setPixel(x, y, *e.key);
        }
    return flat;
}

// Where a smaller board's rendition of a card face or back lives: in its cards' folder.
Entry boardEntry(const Entry &e, const cataloguefile::BoardCards &cards)
{
    Entry board = e;
    board.list = QString::fromStdString(cards.folder) + QLatin1Char('/') + e.list;
    board.width = cards.width;
    board.height = cards.height;
    return board;
}

bool isCard(const Entry &e)
{
    return e.kind == QLatin1String("card") || e.kind == QLatin1String("back");
}

// Gives the larger rendition the smaller one's shape: its pixels are key-coloured exactly where
// the pixel they lie in at the smaller size is. A drawn pixel that happens to have the key colour
// is moved off it by one step of blue, so it cannot cut a hole.
void keepShape(QImage &high, const QImage &low, QRgb key, int scale)
{
    key &= 0xffffff;
    for (int y = 0; y < high.height(); ++y)
        for (int x = 0; x < high.width(); ++x) {
            const QRgb px = high.pixel(x, y) & 0xffffff;
            if ((low.pixel(x / scale, y / scale) & 0xffffff) == key)
                high.setPixel(x, y, key);
            else if (px == key)
                high.setPixel(x, y, px ^ 1u);
        }
}

// The larger rendition of an entry, drawn from its source; `low` is the entry at its own size.
QImage renderHigh(const Entry &e, const QString &artDir, const QImage &low, int scale)
{
    const QString source = sourcePath(e, artDir);
    const QSize size(e.width * scale, e.height * scale);
    QImage high;
    if (e.kind == QLatin1String("card") || e.kind == QLatin1String("back")) {
        high = composeCard(e, artDir, e.kind == QLatin1String("card"), scale);
        // The corners are cut by the smaller rendition's pixels below.
    } else if (e.kind == QLatin1String("skin") || e.kind == QLatin1String("svg:alpha")) {
        // Along the outline the larger drawing may cover less of a pixel than the smaller one
        // kept; such pixels take the smaller pixel's colour, so the edge is never the key.
        const QImage straight = renderSvg(source, size).convertToFormat(QImage::Format_ARGB32);
        high = QImage(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb px = straight.pixel(x, y);
                high.setPixel(
                    x, y, qAlpha(px) >= 128 ? (px | 0xff000000u) : low.pixel(x / scale, y / scale));
            }
    } else {
        high = flattenOver(renderSvg(source, size), e.behind.value_or(qRgb(255, 255, 255)));
    }
    if (e.key)
        keepShape(high, low, *e.key, scale);
    return high;
}

// The layout of every bitmap written: 32 bits a pixel (blue, green, red, 255), top row first (a
// negative height), no colour table. Its pixel rows are exactly the layout the program draws
// from, so it unpacks them straight into the picture it draws, converting nothing.
void writeBmp(const QImage &image, const QString &path)
{
    const int w = image.width(), h = image.height();
    const int stride = w * 4;
    const quint32 dataSize = quint32(stride * h);
    QByteArray out;
    auto put16 = [&](quint32 v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    auto put32 = [&](quint32 v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    out.append("BM");
    put32(54 + dataSize);
    put32(0);
    put32(54);
    put32(40);
    put32(quint32(w));
    put32(quint32(-h));
    put16(1);
    put16(32);
    put32(0);
    put32(dataSize);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb px = image.pixel(x, y);
            out.append(char(qBlue(px)));
            out.append(char(qGreen(px)));
            out.append(char(qRed(px)));
            out.append(char(0xff));
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// The window's shape as a region block: rows of runs of window pixels, consecutive rows with the
// same runs merged into one band; a 32-byte header, 16 bytes a rectangle, all little-endian, and
// the block's byte count in front.
QByteArray regionBlock(const QImage &skin, QRgb key, int *rectCount)
{
    struct Rect {
        int l, t, r, b;
    };
    std::vector<Rect> rects;
    std::vector<std::pair<int, int>> bandRuns;
    int bandTop = 0;
    auto flush = [&](int bottom) {
        for (const auto &run : bandRuns)
            rects.push_back({run.first, bandTop, run.second, bottom});
    };
    for (int y = 0; y < skin.height(); ++y) {
        std::vector<std::pair<int, int>> runs;
        int x = 0;
        while (x < skin.width()) {
            while (x < skin.width() && (skin.pixel(x, y) & 0xffffff) == (key & 0xffffff))
                ++x;
            const int start = x;
            while (x < skin.width() && (skin.pixel(x, y) & 0xffffff) != (key & 0xffffff))
                ++x;
            if (x > start)
                runs.emplace_back(start, x);
        }
        if (runs != bandRuns) {
            flush(y);
            bandRuns = runs;
            bandTop = y;
        }
    }
    flush(skin.height());

    int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (const Rect &rc : rects) {
        l = std::min(l, rc.l);
        t = std::min(t, rc.t);
        r = std::max(r, rc.r);
        b = std::max(b, rc.b);
    }
    if (rects.empty())
        l = t = r = b = 0;
    QByteArray block;
    auto put32 = [&](qint32 v) {
        const auto u = quint32(v);
        for (int i = 0; i < 4; ++i)
            block.append(char((u >> (8 * i)) & 0xff));
    };
    const auto n = qint32(rects.size());
    put32(32 + 16 * n);
    put32(32);
    put32(1);
    put32(n);
    put32(16 * n);
    for (qint32 v : {l, t, r, b})
        put32(v);
    for (const Rect &rc : rects)
        for (qint32 v : {rc.l, rc.t, rc.r, rc.b})
            put32(v);
    *rectCount = n;
    return block;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

void writeIcon(const Entry &e, const QString &artDir, const QString &outDir)
{
    for (int scale : {1, HighScale}) {
        if (scale != 1 && !hasHighRendition(e))
            continue;
        const QImage argb = renderSvg(sourcePath(e, artDir), QSize(e.width, e.height) * scale)
                                .convertToFormat(QImage::Format_ARGB32);
        if (!argb.save(outDir + QLatin1Char('/') + e.outputName(scale), "PNG"))
            fail(QStringLiteral("cannot write %1").arg(e.outputName(scale)));
    }
}

// A picture at its own size.
QImage renderLow(const Entry &e, const QString &artDir)
{
    const QString source = sourcePath(e, artDir);
    const QSize size(e.width, e.height);
    if (e.kind == QLatin1String("card") || e.kind == QLatin1String("back"))
        return composeCard(e, artDir, e.kind == QLatin1String("card"), 1);
    if (e.kind == QLatin1String("skin"))
        return thresholdAlpha(renderSvg(source, size), *e.key);
    if (!e.kind.startsWith(QLatin1String("svg:")))
        fail(QStringLiteral("unknown kind %1").arg(e.kind));
    const QString mask = e.kind.mid(4);
    const QImage argb = renderSvg(source, size);
    if (mask == QLatin1String("none"))
        return flattenOver(argb, e.behind.value_or(qRgb(255, 255, 255)));
    if (mask == QLatin1String("alpha"))
        return thresholdAlpha(argb, *e.key);
    if (mask == QLatin1String("disc20"))
        return applyMask(flattenOver(argb, *e.behind), circleMask(20, 84), *e.key);
    if (mask == QLatin1String("circle40"))
        return applyMask(flattenOver(argb, *e.behind), circleMask(40, 390), *e.key);
    fail(QStringLiteral("unknown mask %1").arg(mask));
}

// The window's shape, written beside the skins; its size goes to the report.
void writeRegion(const Entry &e, const QImage &skin, const QString &outDir, QString *report)
{
    int count = 0;
    const QByteArray block = regionBlock(skin, *e.key, &count);
    QDir().mkpath(outDir + QStringLiteral("/regions"));
    writeFile(outDir + QStringLiteral("/regions/") + e.index + QStringLiteral(".rgn"), block);
    *report += QStringLiteral("%1: %2 rectangles, %3 bytes\n")
                   .arg(e.index)
                   .arg(count)
                   .arg(block.size() - 4);
}

// Where a face's upper part is embedded: by its drawing's file name ("kepek/art/04_deer").
QString faceArtStem(const Entry &e)
{
    return QStringLiteral("kepek/art/") + QFileInfo(e.source).completeBaseName();
}

// Both renditions of an entry; a skin's region too, unless `report` is null (a language's skin
// has the English skin's shape).
void renderEntry(const Entry &e, const QString &artDir, const QString &outDir, QString *report)
{
    QDir().mkpath(outDir + QLatin1Char('/') + e.list);
    if (!QFile::exists(sourcePath(e, artDir)))
        fail(QStringLiteral("missing source %1").arg(sourcePath(e, artDir)));
    if (e.kind == QLatin1String("png")) {
        writeIcon(e, artDir, outDir);
        return;
    }
    const QImage picture = renderLow(e, artDir);
    if (e.kind == QLatin1String("skin") && report)
        writeRegion(e, picture, outDir, report);
    if (picture.size() != QSize(e.width, e.height))
        fail(QStringLiteral("%1 is not %2 x %3").arg(e.outputName()).arg(e.width).arg(e.height));
    const QImage high = renderHigh(e, artDir, picture, HighScale);
    if (e.kind != QLatin1String("card")) {
        writeBmp(picture, outDir + QLatin1Char('/') + e.outputName());
        writeBmp(high, outDir + QLatin1Char('/') + e.outputName(HighScale));
        return;
    }
    // A face is embedded as its animal's upper part, once for all the decks that show the animal,
    // and its own lower part with the name; the catalogue stacks them again row for row. The
    // parts are cut from the picture as drawn, so stacked they are that picture; a deck that drew
    // an animal's upper part any other way would be drawn wrongly, and fails the build instead.
    static QHash<QString, QImage> uppers;
    const QString artStem = faceArtStem(e);
    QDir().mkpath(outDir + QLatin1Char('/') + QFileInfo(artStem).path());
    for (const auto &[image, scale] : {std::pair{picture, 1}, std::pair{high, HighScale}}) {
        const int cut = int(NameBand) * scale;
        const QImage upper = image.copy(0, 0, image.width(), cut);
        const QString upperName = artStem + (scale == 1 ? QStringLiteral(".bmp")
                                                        : QStringLiteral("@%1x.bmp").arg(scale));
        const auto known = uppers.constFind(upperName);
        if (known == uppers.cend()) {
            uppers.insert(upperName, upper);
            writeBmp(upper, outDir + QLatin1Char('/') + upperName);
        } else if (*known != upper) {
            fail(QStringLiteral("%1 draws the animal above its name unlike the other decks")
                     .arg(e.outputName(scale)));
        }
        writeBmp(image.copy(0, cut, image.width(), image.height() - cut),
                 outDir + QLatin1Char('/') + e.outputName(scale));
    }
}

// The row of a smaller board's card face, in the card's own units, from which down the face is
// its language's: above it every deck draws the same animal the same way, below it the name.
// The face is embedded in those two parts, the upper one once for every animal however many decks
// show it, which keeps the larger cards' share of the program small; they are stacked again,
// pixel for pixel, when the picture is decoded. The render checks that no name reaches above;
// drawName keeps every name below it.

int nameBandRow(const cataloguefile::BoardCards &cards, int width)
{
    return int(std::lround(NameBand * cards.width / width));
}

// The file name of the upper part of the faces drawn from a source ("04_deer").
QString artName(const QString &source)
{
    return QFileInfo(source).completeBaseName();
}

// A card face or back as a smaller board draws it: the same drawing at the board's card size,
// and at twice that, whose key pixels are the smaller one's two by two. A face is written as its
// animal's upper part (once per animal) and its own lower part; a back whole. All of them in the
// larger renditions' layout, as all of them are embedded compressed.
void renderBoardCard(const Entry &e, const cataloguefile::BoardCards &cards, const QString &artDir,
                     const QString &outDir)
{
    const double scale = double(cards.width) / e.width;
    if (std::lround(e.height * scale) != cards.height)
        fail(QStringLiteral("board cards of %1 x %2 are not the shape of a %3 x %4 card")
                 .arg(cards.width)
                 .arg(cards.height)
                 .arg(e.width)
                 .arg(e.height));
    const Entry board = boardEntry(e, cards);
    QDir().mkpath(outDir + QLatin1Char('/') + board.list);
    const bool face = e.kind == QLatin1String("card");
    // The larger rendition's outline is the smaller one's, two by two: where the larger drawing
    // covers little of a pixel that the smaller one keeps, that pixel shows the drawing's edge
    // over the board's wood, never the key.
    auto render = [&](bool withName) {
        QImage low = composeCard(e, artDir, face, scale, Corners::Coverage, withName);
        QImage high = composeCard(e, artDir, face, scale * HighScale, Corners::None, withName);
        keepShape(high, low, *e.key, HighScale);
        return std::pair{low, high};
    };
    const auto [low, high] = render(true);
    const auto write = [&](const QImage &image, const QString &name) {
        writeBmp(image, outDir + QLatin1Char('/') + name);
    };
    if (!face) {
        write(low, board.outputName());
        write(high, board.outputName(HighScale));
        return;
    }
    const int cut = nameBandRow(cards, e.width);
    const auto [lowArt, highArt] = render(false);
    for (const auto &[full, art, rows] :
         {std::tuple{low, lowArt, cut}, std::tuple{high, highArt, cut * HighScale}}) {
        if (full.copy(0, 0, full.width(), rows) != art.copy(0, 0, art.width(), rows))
            fail(QStringLiteral("the name \"%1\" reaches above the name band of the %2 x %3 cards")
                     .arg(e.name)
                     .arg(cards.width)
                     .arg(cards.height));
    }
    const QString artStem =
        QString::fromStdString(cards.folder) + QStringLiteral("/art/") + artName(e.source);
    QDir().mkpath(outDir + QLatin1Char('/') + QFileInfo(artStem).path());
    write(lowArt.copy(0, 0, lowArt.width(), cut), artStem + QStringLiteral(".bmp"));
    write(highArt.copy(0, 0, highArt.width(), cut * HighScale), artStem + QStringLiteral("@2x.bmp"));
    write(low.copy(0, cut, low.width(), low.height() - cut), board.outputName());
    write(high.copy(0, cut * HighScale, high.width(), high.height() - cut * HighScale),
          board.outputName(HighScale));
}

// ---- The alphabet decks and the skins' texts in each language ----

// Every deck: the English one as the catalogue names its faces, then each table of the decks
// folder, in the order of their languages' codes.
std::vector<cataloguefile::Deck> readDecks(const cataloguefile::Catalogue &catalogue,
                                           const QString &decksDir)
{
    std::vector<cataloguefile::Deck> decks{cataloguefile::englishDeck(catalogue)};
    const QStringList tables =
        QDir(decksDir).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &table : tables) {
        try {
            decks.push_back(cataloguefile::readDeck(QDir(decksDir).filePath(table).toStdString()));
        } catch (const cataloguefile::Error &error) {
            fail(QString::fromStdString(error.what()));
        }
        if (decks.back().faces.size() != decks.front().faces.size())
            fail(QStringLiteral("%1 has %2 faces; a deck has %3, as many as the English")
                     .arg(table)
                     .arg(decks.back().faces.size())
                     .arg(decks.front().faces.size()));
    }
    return decks;
}

QString language(const cataloguefile::Deck &deck)
{
    return QString::fromStdString(deck.language);
}

// A deck's faces: the English faces' size, frame and colours, the deck's animals and names.
std::vector<Entry> deckEntries(const std::vector<Entry> &catalogue, const cataloguefile::Deck &deck)
{
    const auto english = std::find_if(catalogue.begin(), catalogue.end(), [](const Entry &e) {
        return e.list == QLatin1String("kepek");
    });
    if (english == catalogue.end())
        fail(QStringLiteral("the catalogue lists no card face"));
    std::vector<Entry> faces;
    for (const cataloguefile::Face &face : deck.faces) {
        Entry e = *english;
        e.list = QStringLiteral("kepek/") + language(deck);
        e.index = QString::number(face.index);
        e.source = QString::fromStdString(face.source);
        e.name = QString::fromStdString(face.name);
        e.initial = int(QString::fromStdString(face.name.substr(0, face.initial)).size());
        faces.push_back(e);
    }
    return faces;
}

// The skins that paint texts, and where: each English text as its skin writes it.
const QString MainSkin = QStringLiteral("skins/main.svg");
const QString ScoresSkin = QStringLiteral("skins/highscores.svg");
const char *const EnglishBonus[] = {R"(<tspan font-size="12.5">U</tspan>NICORN)",
                                    R"(<tspan font-size="12.5">B</tspan>ONUS:)"};
const char *const EnglishTotal =
    R"(<tspan font-size="12.5">T</tspan>OTAL <tspan font-size="12.5">S</tspan>CORE:)";
const char *const EnglishTitle = ">High Scores<";
const char *const EnglishRainbow =
    R"(<tspan fill="#ef4b38">H</tspan><tspan fill="#f79a22">i</tspan><tspan fill="#f6d02a">g</tspan><tspan fill="#5bbf4e">h</tspan> <tspan fill="#9b6ee0">S</tspan><tspan fill="#ef4b38">c</tspan><tspan fill="#f79a22">o</tspan><tspan fill="#f6d02a">r</tspan><tspan fill="#5bbf4e">e</tspan><tspan fill="#3fa7e8">s</tspan>)";
const char *const EnglishTitleSize = R"(font-size="24" text-anchor="middle")";
// The captions' sizes: capitals and the small capitals of the other letters; the title's. A
// text wider than its room is drawn smaller, in the same proportions.
constexpr double CapitalSize = 12.5, SmallSize = 9.5, TitleSize = 24;
// The room: the side panel's counter wells under the captions, the dialog's list under the
// title.
constexpr double CaptionRoom = 80, TitleRoom = 250;

QFont svgFont(double pixelSize)
{
    QFont font(TextFamily);
    font.setBold(true);
    // The SVG's units are the picture's pixels: a point is 4/3 of one at 96 dots an inch.
    font.setPointSizeF(pixelSize * 0.75);
    return font;
}

// The caption's parts: runs of capitals and runs of the other letters (shown as capitals).
std::vector<std::pair<bool, QString>> capitalRuns(const QString &text)
{
    std::vector<std::pair<bool, QString>> runs;
    for (const QChar c : text) {
        const bool capital = c.isUpper();
        if (runs.empty() || runs.back().first != capital)
            runs.push_back({capital, QString()});
        runs.back().second += c.toUpper();
    }
    return runs;
}

double captionWidth(const QString &text)
{
    double width = 0;
    for (const auto &[capital, run] : capitalRuns(text))
        width += QFontMetricsF(svgFont(capital ? CapitalSize : SmallSize)).horizontalAdvance(run);
    return width;
}

// The caption as the skin's small capitals: capitals larger, every other letter a small capital.
QString smallCaps(const QString &text, double scale)
{
    QString out;
    for (const auto &[capital, run] : capitalRuns(text)) {
        const QString escaped = run.toHtmlEscaped();
        if (capital)
            out += QStringLiteral("<tspan font-size=\"%1\">%2</tspan>")
                       .arg(CapitalSize * scale)
                       .arg(escaped);
        else if (scale < 1)
            out += QStringLiteral("<tspan font-size=\"%1\">%2</tspan>")
                       .arg(SmallSize * scale)
                       .arg(escaped);
        else
            out += escaped;
    }
    return out;
}

// The title's letters in the rainbow of the game's name, spaces left plain.
QString rainbow(const QString &title)
{
    static const char *const colours[] = {"#ef4b38", "#f79a22", "#f6d02a",
                                          "#5bbf4e", "#9b6ee0", "#3fa7e8"};
    QString out;
    int n = 0;
    for (const QChar c : title) {
        if (c.isSpace()) {
            out += c;
            continue;
        }
        out += QStringLiteral("<tspan fill=\"%1\">%2</tspan>")
                   .arg(QLatin1String(colours[n++ % 6]), QString(c).toHtmlEscaped());
    }
    return out;
}

QString caption(const cataloguefile::Deck &deck, const char *key)
{
    const auto found = deck.captions.find(key);
    if (found == deck.captions.end())
        fail(QStringLiteral("decks/%1.txt has no caption %2").arg(language(deck), key));
    return QString::fromStdString(found->second);
}

// Replaces every place the skin writes an English text; a skin that no longer writes it stops
// the build, so no language is left with the English text.
void replaceAll(QString &svg, const QString &english, const QString &text, const QString &skin)
{
    if (!svg.contains(english))
        fail(QStringLiteral("%1 no longer writes %2").arg(skin, english));
    svg.replace(english, text);
}

QString captionMarkup(const QString &text)
{
    const double width = captionWidth(text);
    return smallCaps(text, width > CaptionRoom ? CaptionRoom / width : 1.0);
}

// The skin's drawing with the deck's language's texts in place of the English ones.
QString localisedSkin(const QString &svg, const QString &skin, const cataloguefile::Deck &deck)
{
    QString out = svg;
    if (skin == MainSkin) {
        const QStringList bonus = caption(deck, "bonus").split(QLatin1Char('|'));
        if (bonus.size() != 2)
            fail(QStringLiteral("decks/%1.txt: the bonus caption is two lines, split at '|'")
                     .arg(language(deck)));
        for (int line = 0; line < 2; ++line)
            replaceAll(out, QLatin1String(EnglishBonus[line]), captionMarkup(bonus[line]), skin);
        replaceAll(out, QLatin1String(EnglishTotal), captionMarkup(caption(deck, "total")), skin);
    } else if (skin == ScoresSkin) {
        const QString title = caption(deck, "title");
        const double width = QFontMetricsF(svgFont(TitleSize)).horizontalAdvance(title);
        const double size = width > TitleRoom ? TitleSize * TitleRoom / width : TitleSize;
        replaceAll(out, QLatin1String(EnglishTitle),
                   QLatin1Char('>') + title.toHtmlEscaped() + QLatin1Char('<'), skin);
        replaceAll(out, QLatin1String(EnglishRainbow), rainbow(title), skin);
        replaceAll(out, QLatin1String(EnglishTitleSize),
                   QStringLiteral("font-size=\"%1\" text-anchor=\"middle\"").arg(size), skin);
    }
    return out;
}

bool paintsTexts(const Entry &e)
{
    return e.kind == QLatin1String("skin") && (e.source == MainSkin || e.source == ScoresSkin);
}

// A language's skins: those that paint texts, drawn from their localised drawings, which
// `writeLocalisedSkins` puts in the output folder.
std::vector<Entry> skinEntries(const std::vector<Entry> &catalogue, const cataloguefile::Deck &deck,
                               const QString &outDir)
{
    std::vector<Entry> skins;
    for (const Entry &e : catalogue) {
        if (!paintsTexts(e))
            continue;
        Entry skin = e;
        skin.list = QStringLiteral("skins/") + language(deck);
        skin.source = QDir(outDir).absoluteFilePath(
            QStringLiteral("svg/%1/%2").arg(language(deck), QFileInfo(e.source).fileName()));
        skins.push_back(skin);
    }
    return skins;
}

void writeLocalisedSkins(const std::vector<Entry> &catalogue, const cataloguefile::Deck &deck,
                         const QString &artDir, const QString &outDir)
{
    for (const Entry &e : catalogue) {
        if (!paintsTexts(e))
            continue;
        QFile in(sourcePath(e, artDir));
        if (!in.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1").arg(in.fileName()));
        const QString svg = QString::fromUtf8(in.readAll());
        const QString path = QStringLiteral("%1/svg/%2/%3")
                                 .arg(outDir, language(deck), QFileInfo(e.source).fileName());
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, localisedSkin(svg, e.source, deck).toUtf8());
    }
}

// ---- What the build embeds and what the code is told ----

// Every picture the build renders: the catalogue's, then each language's faces and skins.
std::vector<Entry> allEntries(const QString &cataloguePath, const QString &decksDir,
                              const QString &outDir)
{
    const std::vector<Entry> catalogue = readCatalogue(cataloguePath);
    std::vector<Entry> all = catalogue;
    const auto decks = readDecks(readCatalogueFile(cataloguePath), decksDir);
    for (std::size_t i = 1; i < decks.size(); ++i) {
        for (const Entry &e : deckEntries(catalogue, decks[i]))
            all.push_back(e);
        for (const Entry &e : skinEntries(catalogue, decks[i], outDir))
            all.push_back(e);
    }
    return all;
}

// The file is rewritten only when it changes, so what depends on it is not rebuilt for nothing.
void writeIfChanged(const QString &path, const QByteArray &data)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == data)
        return;
    old.close();
    QDir().mkpath(QFileInfo(path).path());
    writeFile(path, data);
}

QByteArray resourceList(const QStringList &files, const QString &outDir)
{
    QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/assets\">\n";
    for (const QString &file : files)
        qrc += QStringLiteral("<file alias=\"%1\">%2</file>\n")
                   .arg(file.toHtmlEscaped(), QDir(outDir).absoluteFilePath(file).toHtmlEscaped())
                   .toUtf8();
    return qrc + "</qresource>\n</RCC>\n";
}

// The three resource lists, all compressed by the build, apart so that they compress at the same
// time: the pictures at their own size, their sizes, the regions and the sounds; the larger
// renditions; the smaller boards' cards at both sizes. The sizes are a table of their own,
// "list/index.bmp width height" a line, so the program knows every picture's size without
// unpacking any.
void writeResourceLists(const cataloguefile::Catalogue &catalogue,
                        const std::vector<Entry> &entries, const QString &outDir)
{
    QStringList low, high, boards;
    QByteArray sizes;
    for (const Entry &e : entries) {
        low << e.outputName();
        if (e.kind == QLatin1String("card"))
            low << faceArtStem(e) + QStringLiteral(".bmp");
        if (e.kind != QLatin1String("png"))
            sizes += QStringLiteral("%1 %2 %3\n")
                         .arg(e.outputName())
                         .arg(e.width)
                         .arg(e.height)
                         .toUtf8();
        if (hasHighRendition(e))
            high << e.outputName(HighScale);
        if (e.kind == QLatin1String("card"))
            high << faceArtStem(e) + QStringLiteral("@2x.bmp");
        // The smaller boards' cards are drawn by few games on few screens: compressed, at both
        // sizes.
        if (isCard(e))
            for (const cataloguefile::BoardCards &cards : catalogue.boardCards) {
                boards << boardEntry(e, cards).outputName()
                       << boardEntry(e, cards).outputName(HighScale);
                if (e.kind == QLatin1String("card")) {
                    const QString art = QString::fromStdString(cards.folder) +
                                        QStringLiteral("/art/") + artName(e.source);
                    boards << art + QStringLiteral(".bmp") << art + QStringLiteral("@2x.bmp");
                }
            }
        if (e.kind == QLatin1String("skin") && !e.list.contains(QLatin1Char('/')))
            low << QStringLiteral("regions/%1.rgn").arg(e.index);
    }
    for (const cataloguefile::Sound &sound : catalogue.sounds)
        low << QStringLiteral("hangok/%1.wav").arg(QString::fromStdString(sound.index));
    writeIfChanged(outDir + QStringLiteral("/sizes.txt"), sizes);
    low << QStringLiteral("sizes.txt");
    low.removeDuplicates();
    writeIfChanged(outDir + QStringLiteral("/pictures.qrc"), resourceList(low, outDir));
    high.removeDuplicates();
    writeIfChanged(outDir + QStringLiteral("/pictures_2x.qrc"), resourceList(high, outDir));
    boards.removeDuplicates();
    writeIfChanged(outDir + QStringLiteral("/pictures_boards.qrc"), resourceList(boards, outDir));
}

// A C++ string literal of UTF-8 text, every byte outside ASCII written in octal (a hex escape
// would swallow a following letter a to f).
QByteArray cString(const std::string &text)
{
    QByteArray out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += '\\' + QByteArray(1, c);
        else if (u < 0x20 || u >= 0x7f)
            out += '\\' + QByteArray::number(u, 8).rightJustified(3, '0');
        else
            out += c;
    }
    return out + '"';
}

QByteArray listNamespaces(const cataloguefile::Catalogue &catalogue)
{
    QByteArray out;
    for (const char *list : {"kepek", "hatlapok", "gombok", "szamjegyek", "hangok"}) {
        QByteArray names;
        int count = 0;
        auto add = [&](const std::string &index, const std::string &name) {
            ++count;
            if (!name.empty())
                names += "inline constexpr int " + QByteArray::fromStdString(name) + " = " +
                         QByteArray::fromStdString(index) + ";\n";
        };
        for (const cataloguefile::Picture &p : catalogue.pictures)
            if (p.list == list)
                add(p.index, p.name);
        for (const cataloguefile::Sound &s : catalogue.sounds)
            if (std::string(list) == "hangok")
                add(s.index, s.name);
        out += "\nnamespace " + QByteArray(list) +
               " {\ninline constexpr int Count = " + QByteArray::number(count) + ";\n" + names +
               "} // namespace " + list + "\n";
    }
    return out;
}

QByteArray deckTable(const std::vector<cataloguefile::Deck> &decks)
{
    QByteArray out =
        "\n// Every deck, English first: its language's code, its alphabet's letters (UTF-8,\n"
        "// split by spaces) and each face's painted name (UTF-8) with how many of its bytes\n"
        "// are its initial.\n"
        "struct DeckFace {\n    const char *name;\n    int initial;\n"
        "    // The drawing the face shows, by its file's name: the upper part of the larger\n"
        "    // cards drawn from it.\n    const char *art;\n};\n"
        "struct Deck {\n    const char *language;\n    const char *alphabet;\n"
        "    DeckFace faces[kepek::Count];\n};\n"
        "inline constexpr Deck Decks[] = {\n";
    for (const cataloguefile::Deck &deck : decks) {
        std::string alphabet;
        for (const std::string &letter : deck.alphabet)
            alphabet += (alphabet.empty() ? "" : " ") + letter;
        out += "    {" + cString(deck.language) + ", " + cString(alphabet) + ",\n     {";
        for (const cataloguefile::Face &face : deck.faces)
            out += (face.index ? ", {" : "{") + cString(face.name) + ", " +
                   QByteArray::number(qulonglong(face.initial)) + ", " +
                   cString(artName(QString::fromStdString(face.source)).toStdString()) + "}";
        out += "}},\n";
    }
    return out + "};\n";
}

QByteArray boardCardTable(const cataloguefile::Catalogue &catalogue)
{
    QByteArray out = "\n// The cards drawn for the smaller boards: the boards by their pairs, the folder that holds\n"
                     "// their faces and backs, and the cards' size at 1x.\n"
                     "struct BoardCards {\n    int pairs;\n    const char *folder;\n    int width;\n"
                     "    int height;\n    // The first row of a face's own lower part, below its animal's.\n"
                     "    int nameRow;\n};\ninline constexpr BoardCards BoardCardSizes[] = {\n";
    for (const cataloguefile::BoardCards &cards : catalogue.boardCards)
        for (int pairs : cards.pairs)
            out += "    {" + QByteArray::number(pairs) + ", " + cString(cards.folder) + ", " +
                   QByteArray::number(cards.width) + ", " + QByteArray::number(cards.height) +
                   ", " + QByteArray::number(nameBandRow(cards, catalogue.pictures.front().width)) +
                   "},\n";
    if (catalogue.boardCards.empty())
        out += "    {0, \"\", 0, 0, 0},\n";
    return out + "};\n";
}

int index(const QString &cataloguePath, const QString &decksDir, const QString &outDir,
          const QString &headerPath)
{
    const cataloguefile::Catalogue catalogue = readCatalogueFile(cataloguePath);
    const std::vector<Entry> entries = allEntries(cataloguePath, decksDir, outDir);
    writeResourceLists(catalogue, entries, outDir);
    QByteArray skins;
    for (const Entry &e : entries)
        if (e.list == QLatin1String("skins"))
            skins += (skins.isEmpty() ? "\"" : ", \"") + e.index.toUtf8() + "\"";
    const QByteArray header =
        "// The catalogue's numbered lists: how many items each holds and the names of its items;\n"
        "// the alphabet decks. Written by assetgen from assets/catalogue.txt and assets/decks:\n"
        "// edit those, not this.\n#pragma once\n\nnamespace assets {\n" +
        listNamespaces(catalogue) +
        "\n// The windows' skins, by the name of their window.\n"
        "inline constexpr const char *SkinNames[] = {" +
        skins + "};\n" + deckTable(readDecks(catalogue, decksDir)) + boardCardTable(catalogue) +
        "\n} // namespace assets\n";
    writeIfChanged(headerPath, header);
    return 0;
}

// What a render read, for the build to know when to render again: a make-style dependency
// file whose target is the stamp the render leaves.
void writeDependencies(const QString &outDir, const QString &cataloguePath, const QString &decksDir,
                       const QString &artDir, const std::vector<Entry> &entries)
{
    QStringList inputs{QFileInfo(cataloguePath).absoluteFilePath()};
    for (const QString &table : QDir(decksDir).entryList({QStringLiteral("*.txt")}, QDir::Files))
        inputs << QDir(decksDir).absoluteFilePath(table);
    for (const Entry &e : entries)
        if (!e.list.startsWith(QLatin1String("skins/")))
            inputs << QFileInfo(sourcePath(e, artDir)).absoluteFilePath();
    inputs.removeDuplicates();
    auto escaped = [](QString path) {
        return path.replace(QLatin1Char(' '), QLatin1String("\\ "));
    };
    QByteArray depfile =
        escaped(QDir(outDir).absoluteFilePath(QStringLiteral("render.stamp"))).toUtf8() + ":";
    for (const QString &input : inputs)
        depfile += " \\\n  " + escaped(input).toUtf8();
    writeFile(outDir + QStringLiteral("/render.d"), depfile + "\n");
    writeFile(outDir + QStringLiteral("/render.stamp"), QByteArray());
}

int render(const QString &cataloguePath, const QString &decksDir, const QString &artDir,
           const QString &outDir)
{
    const std::vector<Entry> catalogue = readCatalogue(cataloguePath);
    const auto decks = readDecks(readCatalogueFile(cataloguePath), decksDir);
    for (std::size_t i = 1; i < decks.size(); ++i)
        writeLocalisedSkins(catalogue, decks[i], artDir, outDir);
    const std::vector<Entry> entries = allEntries(cataloguePath, decksDir, outDir);
    QString regionReport;
    const cataloguefile::Catalogue file = readCatalogueFile(cataloguePath);
    for (const Entry &e : entries) {
        renderEntry(e, artDir, outDir, e.list.contains(QLatin1Char('/')) ? nullptr : &regionReport);
        if (isCard(e))
            for (const cataloguefile::BoardCards &cards : file.boardCards)
                renderBoardCard(e, cards, artDir, outDir);
    }
    writeFile(outDir + QStringLiteral("/regions.txt"), regionReport.toUtf8());
    std::fputs(qPrintable(regionReport), stdout);
    writeDependencies(outDir, cataloguePath, decksDir, artDir, entries);
    return 0;
}

// Every picture of every list at twice its size on one page, labelled with its list and index,
// over a checkerboard so key colours stand out.
// The catalogue's pictures as a language shows them: its deck's faces, its skins where they
// paint texts.
std::vector<Entry> languageEntries(const QString &cataloguePath, const QString &decksDir,
                                   const QString &outDir, const QString &code)
{
    const std::vector<Entry> catalogue = readCatalogue(cataloguePath);
    if (code == QLatin1String("en"))
        return catalogue;
    for (const cataloguefile::Deck &deck : readDecks(readCatalogueFile(cataloguePath), decksDir)) {
        if (language(deck) != code)
            continue;
        const std::vector<Entry> faces = deckEntries(catalogue, deck);
        const std::vector<Entry> skins = skinEntries(catalogue, deck, outDir);
        std::vector<Entry> entries;
        auto face = faces.begin();
        auto skin = skins.begin();
        for (const Entry &e : catalogue)
            entries.push_back(e.list == QLatin1String("kepek") ? *face++
                              : paintsTexts(e)                 ? *skin++
                                                               : e);
        return entries;
    }
    fail(QStringLiteral("no deck for the language %1").arg(code));
}

int sheet(const QString &cataloguePath, const QString &decksDir, const QString &outDir,
          const QString &sheetPath, const QString &code)
{
    const std::vector<Entry> entries = languageEntries(cataloguePath, decksDir, outDir, code);
    const int scale = 2, margin = 10, label = 14, pageWidth = 1700;
    int x = margin, y = margin + 24, rowHeight = 0;
    struct Placed {
        QImage image;
        QString text;
        QPoint at;
    };
    std::vector<Placed> placed;
    QString lastList;
    for (const Entry &e : entries) {
        if (e.kind == QLatin1String("png"))
            continue;
        QImage image(outDir + QLatin1Char('/') + e.outputName());
        if (image.isNull())
            fail(QStringLiteral("cannot read %1").arg(e.outputName()));
        const int s = image.width() > 400 ? 1 : scale;
        const QSize cell = image.size() * s + QSize(0, label);
        if (e.list != lastList && !lastList.isEmpty()) {
            x = margin;
            y += rowHeight + margin * 2;
            rowHeight = 0;
        }
        lastList = e.list;
        if (x + cell.width() > pageWidth - margin) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        placed.push_back(
            {image.scaled(image.size() * s), e.list + QLatin1Char(' ') + e.index, QPoint(x, y)});
        x += cell.width() + margin;
        rowHeight = std::max(rowHeight, cell.height());
    }
    QImage page(pageWidth, y + rowHeight + margin, QImage::Format_RGB32);
    page.fill(QColor(0x55, 0x55, 0x5d));
    QPainter p(&page);
    p.setFont(boldFont(11));
    p.setPen(Qt::white);
    p.drawText(margin, 18,
               QStringLiteral("Pairlings: every picture of the catalogue") +
                   (code == QLatin1String("en") ? QString() : QStringLiteral(" (%1)").arg(code)));
    for (const Placed &pl : placed) {
        p.drawImage(pl.at, pl.image);
        p.drawText(pl.at + QPoint(0, pl.image.height() + label - 3), pl.text);
    }
    p.end();
    if (!page.save(sheetPath))
        fail(QStringLiteral("cannot write %1").arg(sheetPath));
    return 0;
}

// The look-alike sheet's faces: the card as on the board and the animal's likeness signature.
struct Face {
    QString name;
    QString source;
    QImage card;
    likeness::Signature signature;
};

std::vector<Face> loadFaces(const std::vector<Entry> &entries, const QString &artDir,
                            const QString &outDir)
{
    std::vector<Face> faces;
    for (const Entry &e : entries) {
        if (e.kind != QLatin1String("card"))
            continue;
        QImage card(outDir + QLatin1Char('/') + e.outputName());
        if (card.isNull())
            fail(QStringLiteral("cannot read %1").arg(e.outputName()));
        // As on the board: the key-coloured corners show the pine behind the card.
        card = card.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x)
                if ((card.pixel(x, y) & 0xffffff) == (*e.key & 0xffffff))
                    card.setPixel(x, y, *e.behind);
        // The animal alone at the size the card draws it.
        const QImage alone = renderSvg(artDir + QLatin1Char('/') + e.source, QSize(64, 64));
        faces.push_back({e.name, e.source, card, likeness::signatureOf(alone)});
    }
    return faces;
}

using FacePair = std::pair<std::size_t, std::size_t>;

double likenessOf(const std::vector<Face> &faces, FacePair pair)
{
    return likeness::likeness(faces[pair.first].signature, faces[pair.second].signature);
}

// Every pair of faces, the most alike first.
std::vector<FacePair> byLikeness(const std::vector<Face> &faces)
{
    std::vector<FacePair> pairs;
    for (std::size_t a = 0; a < faces.size(); ++a)
        for (std::size_t b = a + 1; b < faces.size(); ++b)
            pairs.emplace_back(a, b);
    std::stable_sort(pairs.begin(), pairs.end(), [&](FacePair l, FacePair r) {
        return likenessOf(faces, l) > likenessOf(faces, r);
    });
    return pairs;
}

// A pair of faces and the cue it is judged by.
struct Judged {
    FacePair pair;
    likeness::Cue cue = likeness::Cue::Both;
};

double alikeBy(const std::vector<Face> &faces, const Judged &j)
{
    return likeness::alikeBy(j.cue, faces[j.pair.first].signature,
                             faces[j.pair.second].signature);
}

// The pinned pairs the deck has both faces of, each by its cue.
std::vector<Judged> pinnedPairs(const std::vector<Face> &faces)
{
    auto find = [&](const char *source) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (faces[i].source == QLatin1String(source))
                return i;
        return std::nullopt;
    };
    std::vector<Judged> pinned;
    for (std::size_t k = 0; k < likeness::PinnedCount; ++k) {
        const likeness::Pinned &p = likeness::PinnedPairs[k];
        if (find(p.first) && find(p.second))
            pinned.push_back({{*find(p.first), *find(p.second)}, p.cue});
    }
    return pinned;
}

// The pairs the sheet shows: the pinned ones, then the most alike.
std::vector<Judged> sheetPairs(const std::vector<Face> &faces)
{
    std::vector<Judged> pairs = pinnedPairs(faces);
    auto shown = [&](FacePair pair) {
        return std::any_of(pairs.begin(), pairs.end(), [&](const Judged &j) {
            return j.pair == pair || j.pair == FacePair{pair.second, pair.first};
        });
    };
    for (FacePair pair : byLikeness(faces)) {
        if (pairs.size() >= 16)
            break;
        if (!shown(pair))
            pairs.push_back({pair, likeness::Cue::Both});
    }
    return pairs;
}

QString pairLabel(const std::vector<Face> &faces, const Judged &j)
{
    const auto &a = faces[j.pair.first], &b = faces[j.pair.second];
    const QString by = j.cue == likeness::Cue::Outline  ? QStringLiteral(", pinned by outline")
                       : j.cue == likeness::Cue::Colour ? QStringLiteral(", pinned by colour")
                                                        : QString();
    return QStringLiteral("%1 and %2 (outline %3 \u00d7 colour %4 = %5%6)")
        .arg(a.name, b.name)
        .arg(likeness::outlineOverlap(a.signature, b.signature), 0, 'f', 2)
        .arg(likeness::colourOverlap(a.signature, b.signature), 0, 'f', 2)
        .arg(likenessOf(faces, j.pair), 0, 'f', 2)
        .arg(by);
}

void drawLookalikeSheet(const std::vector<Face> &faces, const std::vector<Judged> &pairs,
                        const QString &sheetPath)
{
    const int margin = 12, gap = 6, big = 3, label = 18;
    const QSize card = faces.front().card.size();
    const int cellWidth = margin + 2 * card.width() + gap + margin + 2 * card.width() * big + gap;
    const int cellHeight = label + card.height() * big + margin;
    const int columns = 2, rows = int(pairs.size() + 1) / columns;
    QImage page(columns * cellWidth + margin, 30 + rows * cellHeight, QImage::Format_RGB32);
    page.fill(QColor(0xe8, 0xc5, 0x8c)); // the board's pine, behind the cards as in the game
    QPainter p(&page);
    p.setFont(boldFont(13));
    p.setPen(QColor(0x3a, 0x2a, 0x1a));
    p.drawText(margin, 20,
               QStringLiteral(
                   "Pairlings: the faces most alike, at card size and three times "
                   "larger (how much their outlines and their colours overlap, and both at once)"));
    p.setFont(boldFont(11));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [a, b] = pairs[i].pair;
        const int x = margin + int(i % columns) * cellWidth;
        const int y = 30 + int(i / columns) * cellHeight;
        p.drawText(x, y + 13, pairLabel(faces, pairs[i]));
        const int top = y + label;
        p.drawImage(x, top, faces[a].card);
        p.drawImage(x + card.width() + gap, top, faces[b].card);
        const int bx = x + 2 * card.width() + gap + margin;
        p.drawImage(bx, top, faces[a].card.scaled(card * big));
        p.drawImage(bx + card.width() * big + gap, top, faces[b].card.scaled(card * big));
    }
    p.end();
    if (!page.save(sheetPath))
        fail(QStringLiteral("cannot write %1").arg(sheetPath));
}

// The card faces most likely to be taken for each other, side by side at 1x and 3x, each pair
// labelled with how alike it is. The sheet is always drawn; a pair above the limit then fails.
int lookalikes(const QString &cataloguePath, const QString &decksDir, const QString &artDir,
               const QString &outDir, const QString &sheetPath, const QString &code)
{
    const std::vector<Face> faces =
        loadFaces(languageEntries(cataloguePath, decksDir, outDir, code), artDir, outDir);
    drawLookalikeSheet(faces, sheetPairs(faces), sheetPath);
    int tooAlike = 0;
    // The pinned pairs by their own cues, then every pair by both at once.
    for (const Judged &j : pinnedPairs(faces))
        if (alikeBy(faces, j) > likeness::Limit) {
            std::printf("too alike: %s\n", qPrintable(pairLabel(faces, j)));
            ++tooAlike;
        }
    for (FacePair pair : byLikeness(faces)) {
        const bool over = likenessOf(faces, pair) > likeness::Limit;
        if (over || tooAlike == 0)
            std::printf("%s%s\n", over ? "too alike: " : "most alike: ",
                        qPrintable(pairLabel(faces, {pair, likeness::Cue::Both})));
        if (!over)
            break;
        ++tooAlike;
    }
    return tooAlike == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // No display is needed to draw into images, and a build machine may have none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    requireTextFamily();
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QLatin1String("index"))
        return index(args[2], args[3], args[4], args[5]);
    if (args.size() == 6 && args[1] == QLatin1String("render"))
        return render(args[2], args[3], args[4], args[5]);
    if (args.size() == 7 && args[1] == QLatin1String("sheet"))
        return sheet(args[2], args[3], args[4], args[5], args[6]);
    if (args.size() == 8 && args[1] == QLatin1String("lookalikes"))
        return lookalikes(args[2], args[3], args[4], args[5], args[6], args[7]);
    std::fputs("usage: assetgen index <catalogue> <decksdir> <outdir> <catalogueindex.h>\n"
               "       assetgen render <catalogue> <decksdir> <artdir> <outdir>\n"
               "       assetgen sheet <catalogue> <decksdir> <outdir> <sheet.png> <language>\n"
               "       assetgen lookalikes <catalogue> <decksdir> <artdir> <outdir> <sheet.png> "
               "<language>\n",
               stderr);
    return 2;
}
