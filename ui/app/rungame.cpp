// The game from its command line to its end.
#include "ui/app/rungame.h"

#include "ui/app/program.h"
#include "ui/platform/commandline.h"
#include "ui/platform/language.h"

#include <QApplication>

namespace ui {

int runGame(int argc, char **argv, const std::function<void()> &shown)
{
    if (const auto status = handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    Program::describeApplication();
    // The one language of the run, for every text of the windows and what a screen reader hears.
    const QString language = runLanguage();
    installTranslations(language);
    Program program;
    program.showAtStart();
    if (shown)
        shown();
    return QApplication::exec();
}

} // namespace ui
