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
    installTranslations(runLanguage());
    Program program;
    program.showAtStart();
    if (shown)
        shown();
    return QApplication::exec();
}

} // namespace ui
