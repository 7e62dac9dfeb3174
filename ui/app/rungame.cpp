// The game from its command line to its end.
#include "ui/app/rungame.h"

#include "ui/app/program.h"
#include "ui/platform/commandline.h"
#include "ui/platform/language.h"
#include "ui/platform/platformopening.h"

#include <QApplication>

#include <cstdio>

namespace ui {

int runGame(int argc, char **argv, const std::function<void()> &shown)
{
    std::optional<int> pairs;
    if (const auto status = handleCommandLine(argc, argv, &pairs))
        return *status;
    PlatformOpening opening(cannotOpenPlatformLine(argc, argv));
    QApplication app(argc, argv);
    if (!opening.opened())
        return 1;
    if (const QString line = unfitScaleLine(TForm1::Size); !line.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(line));
        return 1;
    }
    Program::describeApplication();
    // The one language of the run, for every text of the windows and what a screen reader hears,
    // the deck of cards and the texts the skins paint.
    const QString language = runLanguage();
    installTranslations(language);
    Program::Options options;
    options.language = language;
    options.pairs = pairs;
    Program program(std::move(options));
    program.showAtStart();
    if (shown)
        shown();
    return QApplication::exec();
}

} // namespace ui
