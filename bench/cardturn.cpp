// Drawing cost of a card turn on the real main window: a card changes its picture and is painted
// and flushed to the screen at once, many times over; and, for scale, the whole window drawn
// with a card face up. Run it in a throw-away HOME: the main window opens the player's store.
// Prints one line per batch: turn_us <µs per turn> window_us <µs per whole window>.
#include "game/game.h"
#include "ui/app/program.h"
#include "ui/controls/cardview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int batches = argc > 1 ? std::atoi(argv[1]) : 7;
    constexpr int Turns = 500;
    constexpr int Grabs = 50;

    ui::Program program;
    ui::TForm1 &form = *program.Form1;
    program.showAtStart();
    QElapsedTimer up;
    up.start();
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && up.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    program.eventLoop().Delay(300);

    game::TKartya &card = form.game().board().card(1);
    ui::CardView *view = form.cardView(1);
    const game::PictureRef face = card.FaceImage, back = card.BackImage;
    for (int b = 0; b < batches; ++b) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < Turns; ++i) {
            card.setPicture(i % 2 ? back : face);
            view->repaint();
        }
        const double turnUs = double(t.nsecsElapsed()) / 1e3 / Turns;
        QApplication::processEvents();

        card.setPicture(face);
        t.restart();
        for (int i = 0; i < Grabs; ++i)
            form.grab();
        const double windowUs = double(t.nsecsElapsed()) / 1e3 / Grabs;
        std::printf("turn_us %.1f window_us %.1f\n", turnUs, windowUs);
        card.setPicture(back);
        QApplication::processEvents();
    }
    return 0;
}
