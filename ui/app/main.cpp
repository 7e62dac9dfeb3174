// Pairlings: a memory card game for young children.
#include "ui/app/rungame.h"

int main(int argc, char **argv)
{
    return ui::runGame(argc, argv);
}
