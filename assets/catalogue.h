// The catalogue: every picture and sound of the game, decoded once and shared by reference.
#pragma once

#include "assets/catalogueindex.h"

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QRegion>
#include <QString>

namespace assets {

// A complete WAVE file image, from its RIFF header on; the bytes are the embedded resource's own
// and stay valid until the program ends.
struct Sound {
    const char *data = nullptr;
    qsizetype size = 0;
};

// The key colour of a picture drawn transparently: the colour of its bottom-left pixel.
QRgb keyColour(const QImage &picture);

// Turns a region block (byte count, then the header and rectangles) into a region. An empty or
// malformed block gives an empty region, which leaves a window rectangular.
QRegion regionFromData(const QByteArray &block);

class Catalogue {
public:
    // Decodes everything the first time it is asked for; needs a QGuiApplication.
    static const Catalogue &instance();

    const QList<QPixmap> &kepek() const { return m_kepek; }
    const QList<QPixmap> &hatlapok() const { return m_hatlapok; }
    const QList<QPixmap> &gombok() const { return m_gombok; }
    const QList<QPixmap> &szamjegyek() const { return m_szamjegyek; }
    const QList<Sound> &hangok() const { return m_hangok; }

    // The skin picture of a window ("form1" .. "form9") and its shape.
    QPixmap skin(const QString &form) const;
    QRegion region(const QString &form) const;
    // The same pictures as decoded images, for pixel checks.
    static QImage image(const QString &list, int index);

private:
    Catalogue();

    QList<QPixmap> m_kepek, m_hatlapok, m_gombok, m_szamjegyek;
    QList<Sound> m_hangok;
};

} // namespace assets
