// The command line, before the application object exists: --help and --version answer without
// any display, and a mistake is refused in one line before a window could open.
#include "ui/platform/commandline.h"

#include "game/board.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define PAIRLINGS_X_AND_WAYLAND 1
#endif

namespace ui {

namespace {

// Options QGuiApplication, QApplication and the X11 platform take from the command line. They
// are left in argv for Qt and kept out of our parser; the first group takes a value.
const char *const QtValueOptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "geometry",
                                      "qwindowtitle",
                                      "title",
                                      "qwindowicon",
                                      "icon",
                                      "session",
                                      "display",
                                      "name",
                                      "visual",
                                      "style",
                                      "stylesheet"};
const char *const QtFlagOptions[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

struct Arguments {
    QStringList own;            // what our parser reads, the program name first
    QByteArray platform;        // -platform, which overrides QT_QPA_PLATFORM
    bool platformGiven = false; // -platform was on the command line
    QByteArray display;         // -display, which overrides DISPLAY
    bool displayGiven = false;  // -display was on the command line
};

// Qt accepts its options with one dash or two, and a few as -option=value.
Arguments splitArguments(int argc, char **argv)
{
    Arguments args;
    args.own << QStringLiteral("pairlings");
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        QByteArray name = arg.startsWith("--") ? arg.mid(2) : arg.startsWith('-') ? arg.mid(1) : "";
        QByteArray value;
        const qsizetype equals = name.indexOf('=');
        const bool inlineValue = equals > 0;
        if (inlineValue) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        bool taken = name == "qmljsdebugger" && inlineValue;
        for (const char *flag : QtFlagOptions)
            taken = taken || (name == flag && !inlineValue);
        for (const char *option : QtValueOptions) {
            if (name != option || taken)
                continue;
            // Qt passes over a last option that lacks its value.
            const bool hasValue = inlineValue || i + 1 < argc;
            if (!inlineValue && hasValue)
                value = argv[++i];
            taken = true;
            if (name == "platform") {
                args.platform = value;
                args.platformGiven = hasValue;
            }
            if (name == "display") {
                args.display = value;
                args.displayGiven = true;
            }
        }
        if (!taken)
            args.own << QString::fromLocal8Bit(arg);
    }
    return args;
}

// The platforms asked for by name (-platform, or else QT_QPA_PLATFORM); empty for Qt's own choice.
QByteArray namedPlatforms(const Arguments &args)
{
    return args.platform.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : args.platform;
}

// The platforms Qt will try, in its own order: a platform named by -platform or QT_QPA_PLATFORM
// (a list separated by ';'), otherwise a Wayland compositor first when the session is one, then
// the X server.
QList<QByteArray> platformsToTry(const Arguments &args)
{
    if (const QByteArray named = namedPlatforms(args); !named.isEmpty()) {
        QList<QByteArray> platforms;
        for (const QByteArray &platform : named.split(';'))
            platforms << platform.split(':').constFirst();
        return platforms;
    }
#ifdef PAIRLINGS_X_AND_WAYLAND
    QList<QByteArray> platforms;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        platforms << "wayland";
    platforms << "xcb";
    return platforms;
#else
    return {};
#endif
}

// What the one line says could not be opened on this platform.
QString describe(const Arguments &args, const QByteArray &platform)
{
#ifdef PAIRLINGS_X_AND_WAYLAND
    if (platform == "xcb") {
        const QByteArray display = args.displayGiven ? args.display : qgetenv("DISPLAY");
        return display.isEmpty()
                   ? QStringLiteral("the X display (DISPLAY is not set)")
                   : QStringLiteral("the X display %1").arg(QString::fromLocal8Bit(display));
    }
    if (platform.startsWith("wayland")) {
        // The display a Wayland client connects to by default.
        const QByteArray name = qgetenv("WAYLAND_DISPLAY");
        return QStringLiteral("the Wayland display %1")
            .arg(name.isEmpty() ? QStringLiteral("wayland-0") : QString::fromLocal8Bit(name));
    }
#else
    Q_UNUSED(args);
#endif
    return QStringLiteral("the platform %1").arg(QString::fromLocal8Bit(platform));
}

QString cannotOpen(const QStringList &failed)
{
    return QStringLiteral("pairlings: cannot open %1").arg(failed.join(QStringLiteral(" nor ")));
}

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

// "3, 6, 10 or 24"
QString boardList()
{
    QStringList pairs;
    for (const game::BoardSize &board : game::BoardSizes)
        pairs << QString::number(board.pairs);
    const QString last = pairs.takeLast();
    return pairs.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

} // namespace

std::optional<int> handleCommandLine(int argc, char **argv, std::optional<int> *pairs)
{
    const Arguments args = splitArguments(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pairlings: a memory card game for young "
                                                    "children."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    const QCommandLineOption board(
        QStringLiteral("pairs"),
        QStringLiteral("Starts with a board of N pairs: %1 (6, 12, 20 or 48 cards). The board "
                       "chosen in the game stays as it was.")
            .arg(boardList()),
        QStringLiteral("N"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(board);

    if (!parser.parse(args.own)) {
        printLine(stderr, QStringLiteral("pairlings: %1").arg(parser.errorText()));
        return 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        printLine(stderr, QStringLiteral("pairlings: Unexpected argument '%1'.")
                              .arg(parser.positionalArguments().constFirst()));
        return 1;
    }
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("pairlings"));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        printLine(stdout, QStringLiteral("pairlings " PAIRLINGS_VERSION));
        return 0;
    }
    if (parser.isSet(board)) {
        bool number = false;
        const int asked = parser.value(board).toInt(&number);
        if (!number || !game::boardWithPairs(asked)) {
            printLine(stderr, QStringLiteral("pairlings: there is no board of %1 pairs; the boards "
                                             "have %2 pairs")
                                  .arg(parser.value(board), boardList()));
            return 2;
        }
        if (pairs)
            *pairs = asked;
    }
    // Qt would look for a platform plugin named "" and find none: nothing was asked for.
    if (args.platformGiven && args.platform.isEmpty()) {
        printLine(stderr, QStringLiteral("pairlings: Empty platform name after '-platform'."));
        return 1;
    }
    return std::nullopt;
}

QString cannotOpenPlatformLine(int argc, char **argv)
{
    const Arguments args = splitArguments(argc, argv);
    QStringList tried;
    for (const QByteArray &platform : platformsToTry(args))
        tried << describe(args, platform);
    return cannotOpen(tried.isEmpty() ? QStringList{QStringLiteral("the display")} : tried);
}

} // namespace ui
