// The catalogue: every picture and sound of the game, decoded once and shared by reference.
#include "assets/catalogue.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QtEndian>
#include <QtMath>

#include <array>
#include <cstring>
#include <mutex>
#include <optional>

namespace assets {

namespace {

// The scale of the larger rendition.
constexpr int HighScale = 2;

QString renditionPath(const QString &stem, int scale)
{
    return stem + (scale == 1 ? QStringLiteral(".bmp") : QStringLiteral("@%1x.bmp").arg(scale));
}

QString picturePath(const QString &list, int index)
{
    return QStringLiteral(":/assets/%1/%2").arg(list).arg(index);
}

// Reads the bitmaps the catalogue embeds, 32 bits a pixel top row first, faster than a general
// reader: their rows already are the screen's layout, and they are used where they were
// unpacked. Anything else goes to Qt's reader.
QImage readBitmap(const QString &path)
{
    // Unpacked where the resource is compressed; the embedded bytes themselves where it is not.
    QByteArray bytes = QResource(path).uncompressedData();
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    if (bytes.size() < 54 || b[0] != 'B' || b[1] != 'M' || qFromLittleEndian<quint32>(b + 30) != 0)
        return QImage(path);
    const qint64 offset = qFromLittleEndian<quint32>(b + 10);
    const qint32 width = qFromLittleEndian<qint32>(b + 18);
    const qint32 height = qFromLittleEndian<qint32>(b + 22);
    const int depth = qFromLittleEndian<quint16>(b + 28);
    if (depth != 32 || width <= 0 || height >= 0 || width > 8192 || height < -8192)
        return QImage(path);
    const qint64 stride = qint64(width) * 4;
    if (bytes.size() < offset - stride * height)
        return QImage(path);
    // The alpha bytes are 255, as the format asks; the unpacked bytes live as long as the
    // picture does. They are handed over as writable: Qt copies read-only pixels whole whenever a
    // picture or pixmap is detached, as setting its pixel ratio does.
    auto *owner = new QByteArray(std::move(bytes));
    return QImage(
        reinterpret_cast<uchar *>(owner->data()) + offset, width, -height, qsizetype(stride),
        QImage::Format_RGB32, [](void *data) { delete static_cast<QByteArray *>(data); }, owner);
}

// Pictures drawn transparently carry their key colour in the bottom-left pixel; it is turned
// into an alpha channel here, once, so painting never masks and never copies.
QImage withoutKey(const QImage &picture)
{
    const QRgb key = keyColour(picture) & 0xffffff;
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((line[x] & 0xffffff) == key)
                line[x] = 0;
    }
    return image;
}

QImage decode(const QString &path, bool transparent)
{
    QImage image = readBitmap(path);
    Q_ASSERT_X(!image.isNull(), "Catalogue", qPrintable(path));
    return transparent ? withoutKey(image) : image;
}

// A larger card's face, embedded as its animal's upper part (shared by every deck that shows
// the animal) and its own lower part with the name: stacked again, row for row.
QImage decodeStacked(const QString &upperPath, const QString &lowerPath, bool transparent)
{
    const QImage upper = readBitmap(upperPath);
    const QImage lower = readBitmap(lowerPath);
    Q_ASSERT_X(!upper.isNull() && !lower.isNull() && upper.width() == lower.width(), "Catalogue",
               qPrintable(lowerPath));
    // Stacked straight into the picture drawn: the key is cleared in place, with no second copy.
    const auto format = transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage top = upper.convertToFormat(QImage::Format_RGB32);
    const QImage bottom = lower.convertToFormat(QImage::Format_RGB32);
    QImage image(top.width(), top.height() + bottom.height(), format);
    const auto rowBytes = std::size_t(top.width()) * sizeof(QRgb);
    for (int y = 0; y < top.height(); ++y)
        std::memcpy(image.scanLine(y), top.constScanLine(y), rowBytes);
    for (int y = 0; y < bottom.height(); ++y)
        std::memcpy(image.scanLine(top.height() + y), bottom.constScanLine(y), rowBytes);
    if (!transparent)
        return image;
    const QRgb key = keyColour(image) & 0xffffff;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xffffff) == key ? 0 : (line[x] | 0xff000000u);
    }
    return image;
}

QImage decodePicture(const QString &upperStem, const QString &stem, int scale, bool transparent)
{
    return upperStem.isEmpty()
               ? decode(renditionPath(stem, scale), transparent)
               : decodeStacked(renditionPath(upperStem, scale), renditionPath(stem, scale),
                               transparent);
}

// A skin resized by a fraction must not blend its key colour into the pixels along its outline:
// the key is made transparent before resizing, and afterwards every pixel is either the skin's
// own colour, whole, or nothing, so the window's shape can be cut from the picture itself.
QImage hardEdged(QImage resized)
{
    resized = resized.convertToFormat(QImage::Format_ARGB32);
    const int width = resized.width(), height = resized.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(resized.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qAlpha(line[x]) >= 128 ? (line[x] | 0xff000000u) : 0;
    }
    return resized;
}

// The pixels of a picture that are drawn, as one band of runs a row.
QRegion opaquePixels(const QImage &image)
{
    QList<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(line[x]) != 0)
                ++x;
            runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

// The size of every embedded picture at its own size, from the table the build writes beside
// them, so that knowing a picture costs no unpacking. Read once, on first use, from any thread.
const QHash<QString, QSize> &pictureSizes()
{
    static const QHash<QString, QSize> sizes = [] {
        QHash<QString, QSize> table;
        const QByteArray text = QResource(QStringLiteral(":/assets/sizes.txt")).uncompressedData();
        for (const QByteArray &line : text.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 3)
                table.insert(QStringLiteral(":/assets/") + QString::fromUtf8(fields[0]),
                             QSize(fields[1].toInt(), fields[2].toInt()));
        }
        return table;
    }();
    return sizes;
}

// The size of a picture at its own size; one the table does not know is asked of its header.
QSize bitmapSize(const QString &path)
{
    const QSize size = pictureSizes().value(path);
    return size.isValid() ? size : QImageReader(path).size();
}

const Deck &deckFor(const QString &language)
{
    for (const Deck &deck : Decks)
        if (language == QLatin1String(deck.language))
            return deck;
    return Decks[0];
}

// Where a language keeps the pictures it draws its own way: its faces, its captioned skins.
QString languageFolder(const QString &list, const Deck &deck)
{
    return deck.language == Decks[0].language
               ? list
               : list + QLatin1Char('/') + QLatin1String(deck.language);
}

// A window's skin in the language, where the language paints the skin's texts its own way.
QString skinStem(const QString &form, const Deck &deck)
{
    const QString own =
        QStringLiteral(":/assets/%1/%2").arg(languageFolder(QStringLiteral("skins"), deck), form);
    return QFile::exists(renditionPath(own, 1)) ? own : QStringLiteral(":/assets/skins/") + form;
}

// The stem of the upper part of a card face of the list "kepek" or "kepek/<language>" (the
// animal above the name, embedded once for every deck that shows it); empty for anything else.
QString faceUpperStem(const QString &list, int index)
{
    const QString prefix = QStringLiteral("kepek");
    if (index < 0 || index >= kepek::Count || !list.startsWith(prefix))
        return {};
    const QString language = list.mid(prefix.size() + 1); // empty for the list of no language
    const Deck &deck = language.isEmpty() ? Decks[0] : deckFor(language);
    if (languageFolder(prefix, deck) != list)
        return {};
    return QStringLiteral(":/assets/kepek/art/") + QLatin1String(deck.faces[index].art);
}

bool isRatio(qreal ratio, qreal scale)
{
    return qFuzzyCompare(ratio, scale);
}

} // namespace

struct Picture::Data {
    QString stem;
    // A picture embedded in two parts: the stem of its upper part, of which `stem` is the rest.
    QString upperStem;
    QSize size;
    bool transparent = false;
    // A window's skin: drawn opaque, its key colour marking what the window's shape cuts away.
    bool skin = false;
    // The two renditions, decoded when first asked for.
    QPixmap low, high;
    // A rendition being decoded ahead of need, and its scale.
    std::future<QImage> ahead;
    int aheadScale = 0;
    // Renditions for other ratios, resized from the nearest of the two.
    QList<std::pair<qreal, QPixmap>> resized;
    // The pixels hit tests read, one set per rendition, made on the first test.
    QImage lowHits, highHits;

    const QPixmap &rendition(int scale)
    {
        QPixmap &pixmap = scale == 1 ? low : high;
        if (pixmap.isNull()) {
            // The ratio is set on the picture, while it is the only holder of its pixels, so the
            // pixmap takes them over without a copy.
            QImage image = ahead.valid() && aheadScale == scale
                               ? ahead.get()
                               : decodePicture(upperStem, stem, scale, transparent);
            image.setDevicePixelRatio(scale);
            pixmap = QPixmap::fromImage(std::move(image));
        }
        return pixmap;
    }
};

QSize Picture::size() const
{
    return d ? d->size : QSize();
}

QPixmap Picture::pixmap(qreal ratio) const
{
    if (!d)
        return {};
    if (ratio <= 0 || isRatio(ratio, 1))
        return d->rendition(1);
    if (isRatio(ratio, HighScale))
        return d->rendition(HighScale);
    for (const auto &[r, pixmap] : std::as_const(d->resized))
        if (isRatio(r, ratio))
            return pixmap;
    // A screen between the two sizes, or beyond them: the nearer rendition, smoothly resized to
    // the screen's own pixels once, so it is still drawn one to one. Premultiplied, so the
    // transparent surround does not darken the edge.
    const int from = ratio < 1 ? 1 : HighScale;
    QImage source = d->rendition(from).toImage();
    if (d->skin)
        source = withoutKey(source);
    source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize target(qCeil(d->size.width() * ratio), qCeil(d->size.height() * ratio));
    QImage resized = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (d->skin)
        resized = hardEdged(std::move(resized));
    QPixmap pixmap = QPixmap::fromImage(resized);
    pixmap.setDevicePixelRatio(ratio);
    // A window moving between screens asks for two ratios in turn; more are not kept.
    if (d->resized.size() >= 2)
        d->resized.removeFirst();
    d->resized.append({ratio, pixmap});
    return pixmap;
}

QRegion Picture::deviceShape(qreal ratio) const
{
    if (!d)
        return {};
    return opaquePixels(pixmap(ratio).toImage().convertToFormat(QImage::Format_ARGB32));
}

void Picture::draw(QPainter &painter, QPoint at) const
{
    if (d)
        painter.drawPixmap(at, pixmap(painter.device()->devicePixelRatioF()));
}

bool Picture::opaqueAt(QPoint at, qreal ratio) const
{
    if (!d || !QRect(QPoint(0, 0), d->size).contains(at))
        return false;
    // The larger rendition keeps the smaller one's key pixels, two by two: each screen tests
    // against the rendition it decoded.
    const int scale = ratio > 1 ? HighScale : 1;
    QImage &hits = scale == 1 ? d->lowHits : d->highHits;
    if (hits.isNull())
        hits = d->rendition(scale).toImage();
    return qAlpha(hits.pixel(at * scale)) != 0;
}

QRgb keyColour(const QImage &picture)
{
    return picture.pixel(0, picture.height() - 1);
}

QRegion regionFromData(const QByteArray &block)
{
    // Byte count, then a 32-byte header (size, type, count, rectangle bytes, bounds) and the
    // rectangles as left, top, right, bottom with right and bottom exclusive.
    if (block.size() < 4)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    auto at = [&](qsizetype offset) { return qFromLittleEndian<qint32>(bytes + offset); };
    const qint32 length = at(0);
    if (length < 32 || length > block.size() - 4)
        return {};
    const qint32 count = at(4 + 8);
    if (at(4) != 32 || at(4 + 4) != 1 || count < 0 || qint64(32) + qint64(count) * 16 > length)
        return {};
    QList<QRect> rects;
    rects.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        const qsizetype o = 4 + 32 + qsizetype(i) * 16;
        const qint32 l = at(o), t = at(o + 4), r = at(o + 8), b = at(o + 12);
        if (r > l && b > t)
            rects.append(QRect(l, t, r - l, b - t));
    }
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

Picture Catalogue::picture(const QString &stem, bool transparent, bool skin, QSize size)
{
    auto data = std::make_unique<Picture::Data>();
    data->stem = stem;
    // A compressed picture's size is told, not read: reading it would unpack it.
    data->size = size.isValid() ? size : bitmapSize(renditionPath(stem, 1));
    data->transparent = transparent;
    data->skin = skin;
    Q_ASSERT_X(data->size.isValid(), "Catalogue", qPrintable(stem));
    m_data.push_back(std::move(data));
    return Picture(m_data.back().get());
}

QList<Picture> Catalogue::pictures(const QString &list, int count, bool transparent, QSize size)
{
    QList<Picture> pictures;
    pictures.reserve(count);
    for (int i = 0; i < count; ++i)
        pictures.append(picture(picturePath(list, i), transparent, false, size));
    return pictures;
}

const Catalogue::BoardPictures *Catalogue::boardPictures(int pairs) const
{
    for (const BoardPictures &board : m_boards)
        if (board.pairs == pairs)
            return &board;
    for (const BoardCards &cards : BoardCardSizes) {
        if (cards.pairs != pairs || cards.width <= 0)
            continue;
        // Knows its pictures, decodes none until a card is drawn, as the lists above.
        auto *self = const_cast<Catalogue *>(this);
        const QString folder = QString::fromLatin1(cards.folder) + QLatin1Char('/');
        const QSize size(cards.width, cards.height);
        QList<Picture> faces =
            self->pictures(languageFolder(folder + QStringLiteral("kepek"), *m_deck),
                           kepek::Count, true, size);
        for (int i = 0; i < kepek::Count; ++i)
            faces[i].d->upperStem = QStringLiteral(":/assets/") + folder + QStringLiteral("art/") +
                                    QLatin1String(m_deck->faces[i].art);
        m_boards.push_back(
            {pairs, faces,
             self->pictures(folder + QStringLiteral("hatlapok"), hatlapok::Count, true, size)});
        return &m_boards.back();
    }
    return nullptr;
}

const QList<Picture> &Catalogue::kepek(int pairs) const
{
    const BoardPictures *board = boardPictures(pairs);
    return board ? board->kepek : m_kepek;
}

const QList<Picture> &Catalogue::hatlapok(int pairs) const
{
    const BoardPictures *board = boardPictures(pairs);
    return board ? board->hatlapok : m_hatlapok;
}

Catalogue::Catalogue(const QString &language)
    : m_deck(&deckFor(language)),
      m_kepek(pictures(languageFolder(QStringLiteral("kepek"), *m_deck), kepek::Count, true)),
      m_hatlapok(pictures(QStringLiteral("hatlapok"), hatlapok::Count, true)),
      m_gombok(pictures(QStringLiteral("gombok"), gombok::Count, true)),
      m_szamjegyek(pictures(QStringLiteral("szamjegyek"), szamjegyek::Count, false))
{
    const QString faces = languageFolder(QStringLiteral("kepek"), *m_deck);
    for (int i = 0; i < kepek::Count; ++i)
        m_kepek[i].d->upperStem = faceUpperStem(faces, i);
    for (const char *form : SkinNames) {
        m_skinNames.append(QString::fromLatin1(form));
        m_skins.append(picture(skinStem(m_skinNames.last(), *m_deck), false, true));
    }
}

Catalogue::~Catalogue() = default;

QString Catalogue::language() const
{
    return QString::fromLatin1(m_deck->language);
}

QString Catalogue::faceName(int index) const
{
    if (index < 0 || index >= kepek::Count)
        return {};
    return QString::fromUtf8(m_deck->faces[index].name);
}

QString Catalogue::faceInitial(int index) const
{
    if (index < 0 || index >= kepek::Count)
        return {};
    const DeckFace &face = m_deck->faces[index];
    return QString::fromUtf8(face.name, face.initial);
}

QStringList Catalogue::deckLanguages()
{
    QStringList languages;
    for (const Deck &deck : Decks)
        languages.append(QString::fromLatin1(deck.language));
    return languages;
}

QStringList Catalogue::alphabet(const QString &language)
{
    return QString::fromUtf8(deckFor(language).alphabet).split(QLatin1Char(' '));
}

Sound Catalogue::sound(int index) const
{
    if (index < 0 || index >= hangok::Count)
        return {};
    // Unpacked once for the whole program and kept until it ends, as embedded bytes would be:
    // a sound handed out outlives the catalogue that handed it out.
    static std::mutex lock;
    static std::array<std::optional<QByteArray>, hangok::Count> unpacked;
    const std::lock_guard<std::mutex> hold(lock);
    std::optional<QByteArray> &bytes = unpacked[size_t(index)];
    if (!bytes)
        bytes = QResource(QStringLiteral(":/assets/hangok/%1.wav").arg(index)).uncompressedData();
    return Sound{bytes->constData(), bytes->size()};
}

const QList<Sound> &Catalogue::hangok() const
{
    if (m_hangok.isEmpty())
        for (int i = 0; i < hangok::Count; ++i)
            m_hangok.append(sound(i));
    return m_hangok;
}

Picture Catalogue::skin(const QString &form) const
{
    const qsizetype i = m_skinNames.indexOf(form);
    return i < 0 ? Picture() : m_skins.at(i);
}

QRegion Catalogue::region(const QString &form) const
{
    QFile file(QStringLiteral(":/assets/regions/%1.rgn").arg(form));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return regionFromData(file.readAll());
}

void Catalogue::prepare(qreal ratio) const
{
    for (const auto *list : {&m_kepek, &m_hatlapok, &m_gombok, &m_szamjegyek})
        for (const Picture &picture : *list)
            picture.pixmap(ratio);
}

void Catalogue::decodeAhead(const QList<Picture> &pictures, qreal ratio) const
{
    // The rendition pixmap() draws or resizes from.
    const int scale = ratio > 1 && !isRatio(ratio, 1) ? HighScale : 1;
    struct Job {
        QString upperStem, stem;
        int scale;
        bool transparent;
        std::promise<QImage> done;
    };
    std::vector<Job> jobs;
    for (const Picture &picture : pictures) {
        Picture::Data *d = picture.d;
        if (!d || d->ahead.valid() || !(scale == 1 ? d->low : d->high).isNull())
            continue;
        jobs.push_back({d->upperStem, d->stem, scale, d->transparent, {}});
        d->ahead = jobs.back().done.get_future();
        d->aheadScale = scale;
    }
    if (jobs.empty())
        return;
    m_ahead.push_back(std::async(std::launch::async, [jobs = std::move(jobs)]() mutable {
        for (Job &job : jobs)
            job.done.set_value(decodePicture(job.upperStem, job.stem, job.scale, job.transparent));
    }));
}

QImage Catalogue::image(const QString &list, int index, int scale)
{
    const QString path = renditionPath(picturePath(list, index), scale);
    const QString upperStem = faceUpperStem(list, index);
    if (upperStem.isEmpty())
        return QImage(path);
    // As Qt's reader reads the parts, stacked.
    const QImage upper(renditionPath(upperStem, scale)), lower(path);
    if (upper.isNull() || lower.isNull() || upper.width() != lower.width())
        return {};
    const QImage rest = lower.convertToFormat(upper.format());
    QImage image(upper.width(), upper.height() + rest.height(), upper.format());
    image.setDevicePixelRatio(upper.devicePixelRatio());
    const auto rowBytes = std::size_t(upper.bytesPerLine());
    for (int y = 0; y < upper.height(); ++y)
        std::memcpy(image.scanLine(y), upper.constScanLine(y), rowBytes);
    for (int y = 0; y < rest.height(); ++y)
        std::memcpy(image.scanLine(upper.height() + y), rest.constScanLine(y), rowBytes);
    return image;
}

QImage Catalogue::skinImage(const QString &form, int scale, const QString &language)
{
    return QImage(renditionPath(skinStem(form, deckFor(language)), scale));
}

} // namespace assets
