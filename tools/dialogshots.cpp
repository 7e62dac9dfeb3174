// Pictures of the dialogs that only the end of a game opens (the name entry, the unicorn bonus and
// the game-won notice), each drawn over the real main window as the player would see it.
// Usage: dialogshots OUTPUT-DIR   (on the offscreen platform, in a throw-away home; in the
// language the game would choose from the environment)
#include "ui/app/program.h"
#include "ui/platform/language.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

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
    ui::Program::describeApplication();
    // The desktop's language, as the game itself would speak it (LANGUAGE=de for German): its
    // texts, its deck and its skins.
    const QString language = ui::runLanguage();
    ui::installTranslations(language);
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialogshots OUTPUT-DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    ui::Program::Options options;
    options.language = language;
    ui::Program program(std::move(options));
    program.createDialogs();
    program.showAtStart();
    ui::TForm1 &form1 = *program.Form1;
    if (!waitForExposed(form1))
        return 1;

    program.Form4->setScore(415);
    program.Form4->setName(QStringLiteral("Anonymous"));
    program.Form5->Tag = 268;
    program.Form6->setScore(87);
    bool ok = shoot(form1, *program.Form4, out.filePath(QStringLiteral("dialog-form4.png")));
    ok = shoot(form1, *program.Form5, out.filePath(QStringLiteral("dialog-form5.png"))) && ok;
    ok = shoot(form1, *program.Form6, out.filePath(QStringLiteral("dialog-form6.png"))) && ok;
    return ok ? 0 : 1;
}
