// The catalogue: every picture and sound of the game, decoded once and shared by reference.
#include "assets/catalogue.h"

#include <QFile>
#include <QImage>
#include <QResource>
#include <QtEndian>

namespace assets {

namespace {

QString picturePath(const QString &list, int index)
{
    return QStringLiteral(":/assets/%1/%2.bmp").arg(list).arg(index);
}

// Pictures drawn transparently carry their key colour in the bottom-left pixel; it is turned
// into an alpha channel here, once, so painting never masks and never copies.
QPixmap decode(const QString &list, int index, bool transparent)
{
    QImage image(picturePath(list, index));
    Q_ASSERT_X(!image.isNull(), "Catalogue", qPrintable(picturePath(list, index)));
    if (transparent) {
        const QRgb key = keyColour(image) & 0xffffff;
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xffffff) == key)
                    line[x] = 0;
        }
    }
    return QPixmap::fromImage(image);
}

QList<QPixmap> decodeList(const QString &list, int count, bool transparent)
{
    QList<QPixmap> pictures;
    pictures.reserve(count);
    for (int i = 0; i < count; ++i)
        pictures.append(decode(list, i, transparent));
    return pictures;
}

} // namespace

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

const Catalogue &Catalogue::instance()
{
    static const Catalogue catalogue;
    return catalogue;
}

Catalogue::Catalogue()
    : m_kepek(decodeList(QStringLiteral("kepek"), kepek::Count, true)),
      m_hatlapok(decodeList(QStringLiteral("hatlapok"), hatlapok::Count, true)),
      m_gombok(decodeList(QStringLiteral("gombok"), gombok::Count, true)),
      m_szamjegyek(decodeList(QStringLiteral("szamjegyek"), szamjegyek::Count, false))
{
    for (int i = 0; i < hangok::Count; ++i) {
        // Uncompressed resources are mapped into the program: the sound output plays from here.
        const QResource resource(QStringLiteral(":/assets/hangok/%1.wav").arg(i));
        m_hangok.append(Sound{reinterpret_cast<const char *>(resource.data()), resource.size()});
    }
}

QPixmap Catalogue::skin(const QString &form) const
{
    return QPixmap::fromImage(QImage(QStringLiteral(":/assets/skins/%1.bmp").arg(form)));
}

QRegion Catalogue::region(const QString &form) const
{
    QFile file(QStringLiteral(":/assets/regions/%1.rgn").arg(form));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return regionFromData(file.readAll());
}

QImage Catalogue::image(const QString &list, int index)
{
    return QImage(picturePath(list, index));
}

} // namespace assets
