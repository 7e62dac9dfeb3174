// Pairlings: a memory card game for young children.
#include "ui/program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::Program::describeApplication();
    ui::Program program;
    program.showAtStart();
    return QApplication::exec();
}
