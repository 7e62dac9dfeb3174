// Pairlings: a memory card game for young children.
#include "assets/catalogue.h"
#include "ui/commandline.h"
#include "ui/dialogs.h"
#include "ui/session.h"
#include "ui/soundeffects.h"
#include "ui/tform1.h"
#ifdef PAIRLINGS_SCRIPTED_INPUT
#include "ui/scriptedinput.h"
#endif

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    if (const auto status = ui::handleCommandLine(argc, argv))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pairlings"));
    QApplication::setOrganizationName(QStringLiteral("Quillbrook"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pairlings"));
    // The desktop's entry and the window's own icon: the unicorn of the unicorn card.
    QGuiApplication::setDesktopFileName(QStringLiteral(PAIRLINGS_APP_ID));
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/assets/icon/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // The program ends only through its own quit request, which lets a judgement in progress
    // finish first.
    QApplication::setQuitOnLastWindowClosed(false);

    ui::Session session;
    // Outlives the windows, and stops any sound before the catalogue's data goes.
    ui::SoundEffects sound(assets::Catalogue::instance().hangok());

    // The main window first: its creation deals the board. Then every dialog, hidden.
    ui::TForm1 form1(session, sound);
    ui::createDialogs(&form1);

    form1.showAtStart();
#ifdef PAIRLINGS_SCRIPTED_INPUT
    ui::listenForScriptedInput();
#endif
    return QApplication::exec();
}
