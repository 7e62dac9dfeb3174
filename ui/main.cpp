// Pairlings: a memory card game for young children.
#include "ui/commandline.h"
#include "ui/program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (const auto status = ui::handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    ui::Program::describeApplication();
    ui::Program program;
    program.showAtStart();
    return QApplication::exec();
}
