// Pictures of the dialogs that only the end of a game opens (the name entry, the unicorn bonus and
// the game-won notice), each drawn over the real main window as the player would see it.
// Usage: dialogshots OUTPUT-DIR   (on the offscreen platform, in a throw-away home)
#include "assets/catalogue.h"
#include "ui/dialogs.h"
#include "ui/session.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

class SilentOutput : public game::WaveOutput {
public:
    void PlayWave(int) override {}
};

// Serves events for ms milliseconds, or until done says so.
bool serveEvents(
    int ms, const std::function<bool()> &done = [] { return false; })
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) {
        if (done())
            return true;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

bool waitForExposed(QWidget &window)
{
    return serveEvents(5000,
                       [&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
}

// The main window with the dialog over it, each cut to its own shape.
QImage composite(QWidget &main, QWidget &dialog)
{
    QImage picture(main.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setClipRegion(main.mask().isEmpty() ? QRegion(main.rect()) : main.mask());
    painter.drawPixmap(0, 0, main.grab());
    const QPoint at = dialog.frameGeometry().topLeft() - main.frameGeometry().topLeft();
    const QRegion shape = dialog.mask().isEmpty() ? QRegion(dialog.rect()) : dialog.mask();
    painter.setClipRegion(shape.translated(at));
    painter.drawPixmap(at, dialog.grab());
    return picture;
}

bool shoot(QWidget &main, QDialog &dialog, const QString &file)
{
    dialog.show();
    if (!waitForExposed(dialog))
        return false;
    serveEvents(100);
    const bool saved = composite(main, dialog).save(file);
    dialog.hide();
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(file));
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pairlings"));
    QApplication::setOrganizationName(QStringLiteral("Quillbrook"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialogshots OUTPUT-DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    ui::Session session;
    SilentOutput sound;
    ui::TForm1 form1(session, sound);
    ui::TForm4 form4(&form1);
    ui::TForm5 form5(&form1);
    ui::TForm6 form6(&form1);
    form1.showAtStart();
    if (!waitForExposed(form1))
        return 1;

    form4.setScore(415);
    form4.setName(QStringLiteral("Anonymous"));
    form5.Tag = 268;
    form6.setScore(87);
    bool ok = shoot(form1, form4, out.filePath(QStringLiteral("dialog-form4.png")));
    ok = shoot(form1, form5, out.filePath(QStringLiteral("dialog-form5.png"))) && ok;
    ok = shoot(form1, form6, out.filePath(QStringLiteral("dialog-form6.png"))) && ok;
    return ok ? 0 : 1;
}
