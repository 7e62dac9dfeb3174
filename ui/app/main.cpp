// Pairlings: a memory card game for young children.
#include "ui/platform/commandline.h"
#include "ui/app/program.h"
#include "ui/platform/language.h"
#ifdef PAIRLINGS_SCRIPTED_INPUT
#include "ui/app/scriptedinput.h"
#endif

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    if (const auto status = ui::handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    ui::Program::describeApplication();
    // The desktop's language, where the game has a deck for it.
    ui::Program::Options options;
    options.language = ui::chooseLanguage(QLocale::system().uiLanguages(),
                                          assets::Catalogue::deckLanguages());
    ui::Program program(std::move(options));
    program.showAtStart();
#ifdef PAIRLINGS_SCRIPTED_INPUT
    ui::listenForScriptedInput();
#endif
    return QApplication::exec();
}
