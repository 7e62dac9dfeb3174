// assetgen: renders the catalogue's pictures from their sources to 24-bit BMPs, computes each
// window's region from its skin, and draws the contact sheet. Every picture is rendered twice from
// its source: at its own size, and at twice that size (`<index>@2x`) for screens that scale by 2.
// The larger rendition keeps the smaller one's shape: each of its pixels is key-coloured exactly
// where the pixel it lies in at the smaller size is, so hit tests and window shapes are the same
// at either size.
//
//   assetgen render <catalogue.txt> <artdir> <outdir>
//   assetgen sheet <catalogue.txt> <outdir> <sheet.png>
//   assetgen lookalikes <catalogue.txt> <artdir> <outdir> <sheet.png>
//
// Runs at build time, so it is strict: a missing source or a picture of the wrong size stops the
// build with a message instead of shipping a blank card.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextStream>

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

std::vector<Entry> readCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    std::vector<Entry> entries;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The sounds are soundgen's.
        if (f.value(0) == QLatin1String("hangok"))
            continue;
        if (f.size() < 8)
            fail(QStringLiteral("short catalogue line: %1").arg(line));
        Entry e;
        e.list = f[0];
        e.index = f[1];
        e.width = f[2].toInt();
        e.height = f[3].toInt();
        e.key = parseColour(f[4]);
        e.behind = parseColour(f[5]);
        e.kind = f[6];
        e.source = f[7];
        e.name = f.size() > 8 ? f.mid(8).join(QLatin1Char(' ')) : QString();
        entries.push_back(e);
    }
    return entries;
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

// Composed in the card's own units at any scale, so both renditions follow one drawing; the
// corners are cut by the same logical pixels.
QImage composeCard(const Entry &e, const QString &artDir, bool face, int scale)
{
    const int w = e.width, h = e.height;
    QImage img(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        if (scale != 1)
            p.scale(scale, scale);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawCardBase(p, w, h);
        const QString source = artDir + QLatin1Char('/') + e.source;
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

            // The name: bold, the initial red, the rest dark grey; shrunk until it fits.
            const QString initial = e.name.left(1), rest = e.name.mid(1);
            double size = 12;
            QFont font = boldFont(size);
            while (QFontMetricsF(font).horizontalAdvance(e.name) > w - 12 && size > 7) {
                size -= 0.5;
                font = boldFont(size);
            }
            const QFontMetricsF fm(font);
            const double total = fm.horizontalAdvance(e.name);
            const double x = (w - total) / 2.0;
            // One baseline for every name, high enough that the descenders of g, j, p, q and y
            // clear the inner frame line (its upper edge at h - 4.6) at the largest size.
            const double frameLine = h - 4.6, clearance = 0.8;
            const double descender =
                QFontMetricsF(boldFont(12)).tightBoundingRect(QStringLiteral("gjpqy")).bottom();
            const double baseline = std::min(79.5, frameLine - clearance - descender);
            p.setFont(font);
            p.setPen(QColor(0xd3, 0x2f, 0x2f));
            p.drawText(QPointF(x, baseline), initial);
            p.setPen(QColor(0x3a, 0x3a, 0x3a));
            p.drawText(QPointF(x + fm.horizontalAdvance(initial), baseline), rest);
        } else {
            QSvgRenderer svg(source);
            if (!svg.isValid())
                fail(QStringLiteral("cannot render %1").arg(source));
            svg.render(&p, QRectF(0, 0, w, h));
        }
        drawCardFrame(p, w, h);
    }
    QImage flat = flattenOver(img, e.behind.value_or(qRgb(255, 255, 255)));
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            if (inCardCorner(x / scale, y / scale, w, h))
                flat.setPixel(x, y, *e.key);
    return flat;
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
    const QString source = artDir + QLatin1Char('/') + e.source;
    const QSize size(e.width * scale, e.height * scale);
    QImage high;
    if (e.kind == QLatin1String("card") || e.kind == QLatin1String("back")) {
        high = composeCard(e, artDir, e.kind == QLatin1String("card"), scale);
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

// The two layouts of bitmap written. The pictures at their own size: 24 bits a pixel, bottom
// row first, rows padded to four bytes, no colour table. The larger renditions: 32 bits a pixel
// (blue, green, red, 255), top row first (a negative height), whose pixel rows are exactly the
// layout the program draws from, so it uses them in place instead of converting them.
enum class Layout { BottomUp24, TopDown32 };

void writeBmp(const QImage &image, const QString &path, Layout layout = Layout::BottomUp24)
{
    const int w = image.width(), h = image.height();
    const bool wide = layout == Layout::TopDown32;
    const int stride = wide ? w * 4 : (w * 3 + 3) & ~3;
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
    put32(wide ? quint32(-h) : quint32(h));
    put16(1);
    put16(wide ? 32 : 24);
    put32(0);
    put32(dataSize);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int row = 0; row < h; ++row) {
        const int y = wide ? row : h - 1 - row;
        for (int x = 0; x < w; ++x) {
            const QRgb px = image.pixel(x, y);
            out.append(char(qBlue(px)));
            out.append(char(qGreen(px)));
            out.append(char(qRed(px)));
            if (wide)
                out.append(char(0xff));
        }
        for (int pad = w * (wide ? 4 : 3); pad < stride; ++pad)
            out.append('\0');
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

int render(const QString &cataloguePath, const QString &artDir, const QString &outDir)
{
    const std::vector<Entry> entries = readCatalogue(cataloguePath);
    QString regionReport;
    for (const Entry &e : entries) {
        QDir().mkpath(outDir + QLatin1Char('/') + e.list);
        const QString source = artDir + QLatin1Char('/') + e.source;
        if (!QFile::exists(source))
            fail(QStringLiteral("missing source %1").arg(source));
        const QSize size(e.width, e.height);
        QImage picture;
        if (e.kind == QLatin1String("card") || e.kind == QLatin1String("back")) {
            picture = composeCard(e, artDir, e.kind == QLatin1String("card"), 1);
        } else if (e.kind.startsWith(QLatin1String("svg:"))) {
            const QString mask = e.kind.mid(4);
            const QImage argb = renderSvg(source, size);
            if (mask == QLatin1String("none"))
                picture = flattenOver(argb, e.behind.value_or(qRgb(255, 255, 255)));
            else if (mask == QLatin1String("alpha"))
                picture = thresholdAlpha(argb, *e.key);
            else if (mask == QLatin1String("disc20"))
                picture = applyMask(flattenOver(argb, *e.behind), circleMask(20, 84), *e.key);
            else if (mask == QLatin1String("circle40"))
                picture = applyMask(flattenOver(argb, *e.behind), circleMask(40, 390), *e.key);
            else
                fail(QStringLiteral("unknown mask %1").arg(mask));
        } else if (e.kind == QLatin1String("skin")) {
            picture = thresholdAlpha(renderSvg(source, size), *e.key);
            int count = 0;
            const QByteArray block = regionBlock(picture, *e.key, &count);
            QDir().mkpath(outDir + QStringLiteral("/regions"));
            writeFile(outDir + QStringLiteral("/regions/") + e.index + QStringLiteral(".rgn"),
                      block);
            regionReport += QStringLiteral("%1: %2 rectangles, %3 bytes\n")
                                .arg(e.index)
                                .arg(count)
                                .arg(block.size() - 4);
        } else if (e.kind == QLatin1String("png")) {
            for (int scale : {1, HighScale}) {
                if (scale != 1 && !hasHighRendition(e))
                    continue;
                const QImage argb =
                    renderSvg(source, size * scale).convertToFormat(QImage::Format_ARGB32);
                if (!argb.save(outDir + QLatin1Char('/') + e.outputName(scale), "PNG"))
                    fail(QStringLiteral("cannot write %1").arg(e.outputName(scale)));
            }
            continue;
        } else {
            fail(QStringLiteral("unknown kind %1").arg(e.kind));
        }
        if (picture.size() != size)
            fail(
                QStringLiteral("%1 is not %2 x %3").arg(e.outputName()).arg(e.width).arg(e.height));
        writeBmp(picture, outDir + QLatin1Char('/') + e.outputName());
        writeBmp(renderHigh(e, artDir, picture, HighScale),
                 outDir + QLatin1Char('/') + e.outputName(HighScale), Layout::TopDown32);
    }
    writeFile(outDir + QStringLiteral("/regions.txt"), regionReport.toUtf8());
    std::fputs(qPrintable(regionReport), stdout);
    return 0;
}

// Every picture of every list at twice its size on one page, labelled with its list and index,
// over a checkerboard so key colours stand out.
int sheet(const QString &cataloguePath, const QString &outDir, const QString &sheetPath)
{
    const std::vector<Entry> entries = readCatalogue(cataloguePath);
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
    p.drawText(margin, 18, QStringLiteral("Pairlings: every picture of the catalogue"));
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
    QImage card;
    likeness::Signature signature;
};

std::vector<Face> loadFaces(const QString &cataloguePath, const QString &artDir,
                            const QString &outDir)
{
    std::vector<Face> faces;
    for (const Entry &e : readCatalogue(cataloguePath)) {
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
        faces.push_back({e.name, card, likeness::signatureOf(alone)});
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

// The pairs the sheet shows: those once mixed up or of one kind of animal (where the deck has
// both), then the most alike.
std::vector<FacePair> sheetPairs(const std::vector<Face> &faces)
{
    auto find = [&](const char *name) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (faces[i].name == QLatin1String(name))
                return i;
        return std::nullopt;
    };
    std::vector<FacePair> pairs;
    for (auto [a, b] : {std::pair{"Elephant", "Mouse"}, std::pair{"Deer", "Kangaroo"},
                        std::pair{"Rabbit", "Kangaroo"}, std::pair{"Vulture", "Owl"},
                        std::pair{"Hippo", "Jellyfish"}, std::pair{"Fox", "Lizard"},
                        std::pair{"Iguana", "Lizard"}, std::pair{"Narwhal", "Unicorn"}})
        if (find(a) && find(b))
            pairs.emplace_back(*find(a), *find(b));
    for (FacePair pair : byLikeness(faces)) {
        if (pairs.size() >= 16)
            break;
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end() &&
            std::find(pairs.begin(), pairs.end(), FacePair{pair.second, pair.first}) == pairs.end())
            pairs.push_back(pair);
    }
    return pairs;
}

QString pairLabel(const std::vector<Face> &faces, FacePair pair)
{
    const auto &a = faces[pair.first], &b = faces[pair.second];
    return QStringLiteral("%1 and %2 (outline %3, colour %4: %5)")
        .arg(a.name, b.name)
        .arg(likeness::outlineOverlap(a.signature, b.signature), 0, 'f', 2)
        .arg(likeness::colourOverlap(a.signature, b.signature), 0, 'f', 2)
        .arg(likenessOf(faces, pair), 0, 'f', 2);
}

void drawLookalikeSheet(const std::vector<Face> &faces, const std::vector<FacePair> &pairs,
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
               QStringLiteral("Pairlings: the faces most alike, at card size and three times "
                              "larger (outline overlap, colour overlap: both at once)"));
    p.setFont(boldFont(11));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [a, b] = pairs[i];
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

// Above this two faces share too much of both outline and colour. The English faces as drawn
// reach 0.47 at most (the rabbit and the zebra, both white, ears up, front on), the other
// languages' decks 0.49 (the goose and the cow); the tan front-facing kangaroo that the rabbit
// and the deer were once taken for reached 0.56.
constexpr double LikenessLimit = 0.50;

// The card faces most likely to be taken for each other, side by side at 1x and 3x, each pair
// labelled with how alike it is. The sheet is always drawn; a pair above the limit then fails.
int lookalikes(const QString &cataloguePath, const QString &artDir, const QString &outDir,
               const QString &sheetPath)
{
    const std::vector<Face> faces = loadFaces(cataloguePath, artDir, outDir);
    drawLookalikeSheet(faces, sheetPairs(faces), sheetPath);
    int tooAlike = 0;
    for (FacePair pair : byLikeness(faces)) {
        const bool over = likenessOf(faces, pair) > LikenessLimit;
        if (over || tooAlike == 0)
            std::printf("%s%s\n",
                        over ? "too alike: " : "most alike: ", qPrintable(pairLabel(faces, pair)));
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
    if (args.size() == 5 && args[1] == QLatin1String("render"))
        return render(args[2], args[3], args[4]);
    if (args.size() == 5 && args[1] == QLatin1String("sheet"))
        return sheet(args[2], args[3], args[4]);
    if (args.size() == 6 && args[1] == QLatin1String("lookalikes"))
        return lookalikes(args[2], args[3], args[4], args[5]);
    std::fputs("usage: assetgen render <catalogue> <artdir> <outdir>\n"
               "       assetgen sheet <catalogue> <outdir> <sheet.png>\n"
               "       assetgen lookalikes <catalogue> <artdir> <outdir> <sheet.png>\n",
               stderr);
    return 2;
}
