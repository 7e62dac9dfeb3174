// The yardstick for start-up and memory: what Qt Widgets alone costs for a frameless window of the
// game's size holding 48 card-sized pictures, with none of the game behind it. Built a second time
// linked with PulseAudio's client library (barewindow_pulse), it tells what that library costs a
// start-up when the program links it rather than loading it once its window is shown.
#include "game/board.h"
#include "ui/windows/boardlayout.h"

#ifdef PAIRLINGS_BARE_WITH_PULSE
#include <QTimer>

#include <pulse/version.h>
#endif

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace {

class Picture : public QWidget {
public:
    Picture(QWidget *parent, const QPixmap &pixmap) : QWidget(parent), m_pixmap(pixmap)
    {
        resize(pixmap.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap; // shared with every other card: one picture in memory
};

QPixmap cardPicture()
{
    QPixmap pixmap(74, 86);
    pixmap.fill(QColor(0xe8, 0xc5, 0x8c));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 3));
    p.setBrush(QColor(0x6b, 0x8e, 0x23));
    p.drawRoundedRect(QRectF(4, 4, 66, 78), 8, 8);
    p.drawEllipse(QRectF(22, 28, 30, 30));
    return pixmap;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(760, 564);
    const QPixmap picture = cardPicture();
    // Where the game's cards stand.
    using game::Board;
    for (int r = 0; r < Board::Rows; ++r) {
        for (int c = 0; c < Board::Columns; ++c)
            (new Picture(&window, picture))
                ->move(ui::boardlayout::cardLeft(c), ui::boardlayout::cardTop(r));
    }
    const QRect desktop = window.screen()->geometry();
    window.move(desktop.center() - window.rect().center());
    window.show();
#ifdef PAIRLINGS_BARE_WITH_PULSE
    // Used, as the sound output would use it, so that no linker leaves it out.
    QTimer::singleShot(0, [] { std::fprintf(stderr, "libpulse %s\n", pa_get_library_version()); });
#endif
    return QApplication::exec();
}
