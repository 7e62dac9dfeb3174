// Pairlings: a memory card game for young children.
#include "assets/catalogue.h"
#include "ui/commandline.h"
#include "ui/dialogs.h"
#include "ui/firstframe.h"
#include "ui/session.h"
#include "ui/skin.h"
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
    // No display name: Qt would append it to every window's title, and the dialogs' names on the
    // desktop are their own titles alone ("About...", "High Scores").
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

    // The main window first: its creation deals the board. Then every dialog, hidden, once the
    // main window's first frame is on the screen, so that frame waits for none of them; nothing
    // can ask for a dialog before the player sees the board. The pictures of the lists are then
    // decoded for the window's screen, so the first card turned draws at once.
    ui::TForm1 form1(session, sound);
    ui::afterFirstPaint(form1.CoolForm1, [&form1] {
        ui::createDialogs(&form1);
        assets::Catalogue::instance().prepare(form1.devicePixelRatioF());
    });

    form1.showAtStart();
#ifdef PAIRLINGS_SCRIPTED_INPUT
    ui::listenForScriptedInput();
#endif
    return QApplication::exec();
}
