// Pairlings: a memory card game for young children.
#include "ui/app/program.h"
#include "ui/platform/commandline.h"
#include "ui/platform/language.h"
#ifdef PAIRLINGS_SCRIPTED_INPUT
#include "ui/app/scriptedinput.h"
#endif

#include <QApplication>

int main(int argc, char **argv)
{
    if (const auto status = ui::handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    ui::Program::describeApplication();
    ui::installTranslations(ui::runLanguage());
    ui::Program program;
    program.showAtStart();
#ifdef PAIRLINGS_SCRIPTED_INPUT
    ui::listenForScriptedInput();
#endif
    return QApplication::exec();
}
