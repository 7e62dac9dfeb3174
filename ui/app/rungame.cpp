// The game from its command line to its end.
#include "ui/app/rungame.h"

#include "ui/app/program.h"
#include "ui/platform/commandline.h"
#include "ui/platform/language.h"
#include "ui/platform/platformopening.h"

#include <QApplication>

namespace ui {

int runGame(int argc, char **argv, const std::function<void()> &shown)
{
    if (const auto status = handleCommandLine(argc, argv))
        return *status;
    PlatformOpening opening(cannotOpenPlatformLine(argc, argv));
    QApplication app(argc, argv);
    if (!opening.opened())
        return 1;
    Program::describeApplication();
    installTranslations(runLanguage());
    Program program;
    program.showAtStart();
    if (shown)
        shown();
    return QApplication::exec();
}

} // namespace ui
