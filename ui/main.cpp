// Pairlings: a memory card game for young children.
#include "ui/commandline.h"
#include "ui/program.h"
#ifdef PAIRLINGS_SCRIPTED_INPUT
#include "ui/scriptedinput.h"
#endif

#include <QApplication>

int main(int argc, char **argv)
{
    if (const auto status = ui::handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    ui::Program::describeApplication();
    ui::Program program;
    program.showAtStart();
#ifdef PAIRLINGS_SCRIPTED_INPUT
    ui::listenForScriptedInput();
#endif
    return QApplication::exec();
}
