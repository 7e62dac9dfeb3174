// The command line and the display check, both before the application object exists: creating
// QApplication without a display ends the process in an abort, with a page of advice about
// reinstalling that does not help anyone.
#include "ui/platform/commandline.h"

#include "game/board.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define PAIRLINGS_CHECK_DISPLAY 1
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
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
    QStringList own;               // what our parser reads, the program name first
    QByteArray platform;           // -platform, which overrides QT_QPA_PLATFORM
    QByteArray platformPluginPath; // -platformpluginpath, over QT_QPA_PLATFORM_PLUGIN_PATH
    QByteArray display;            // -display, which overrides DISPLAY
    bool displayGiven = false;     // -display was on the command line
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
            if (!inlineValue && i + 1 < argc)
                value = argv[++i];
            taken = true;
            if (name == "platform")
                args.platform = value;
            if (name == "platformpluginpath")
                args.platformPluginPath = value;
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

#ifdef PAIRLINGS_CHECK_DISPLAY

bool canConnectTo(const QByteArray &path);

// The Wayland display a client connects to by default.
QByteArray waylandName()
{
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    return name.isEmpty() ? QByteArray("wayland-0") : name;
}

// A display on this machine (":N" or ":N.S") is its server's socket: finding it listening is
// enough, and costs a fraction of a connection (some 25 ms here). Anything else, or a socket
// that does not answer, is settled by a real connection.
//
// An X server with no other client resets when its last client leaves, and refuses connections
// while it does (a bare Xvfb, a kiosk): closing this connection could make Qt's own, a moment
// later, fail. So a connection that works stays open until the program ends.
bool canOpenX(const QByteArray &display)
{
    if (display.startsWith(':')) {
        const QByteArray number = display.mid(1).split('.').constFirst();
        bool isNumber = false;
        number.toUInt(&isNumber);
        if (isNumber && canConnectTo("/tmp/.X11-unix/X" + number))
            return true;
    }
    static xcb_connection_t *kept = nullptr;
    xcb_connection_t *connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    if (kept)
        xcb_disconnect(kept);
    kept = connection;
    return true;
}

// The socket a Wayland client connects to: WAYLAND_DISPLAY (by default wayland-0) in
// XDG_RUNTIME_DIR, or WAYLAND_DISPLAY itself when it is an absolute path.
bool canOpenWayland(const QByteArray &name)
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true; // a socket handed over by the compositor that started us
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    return canConnectTo(path);
}

// Whether something listens on a local socket.
bool canConnectTo(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

#endif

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
#ifdef PAIRLINGS_CHECK_DISPLAY
    QList<QByteArray> platforms;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        platforms << "wayland";
    platforms << "xcb";
    return platforms;
#else
    return {};
#endif
}

// The names a platform plugin answers to, in lower case; none for any other plugin.
QStringList platformKeys(const QJsonObject &meta)
{
    QStringList keys;
    if (!meta.value(QLatin1String("IID"))
             .toString()
             .startsWith(
                 QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface")))
        return keys;
    const QJsonObject data = meta.value(QLatin1String("MetaData")).toObject();
    for (const QJsonValue &key : data.value(QLatin1String("Keys")).toArray())
        keys << key.toString().toLower();
    return keys;
}

// Where Qt looks for platform plugins: the folder -platformpluginpath or
// QT_QPA_PLATFORM_PLUGIN_PATH names, and the platforms folder of each plugin folder.
QStringList platformFolders(const Arguments &args)
{
    QStringList folders;
    const QByteArray own = args.platformPluginPath.isEmpty()
                               ? qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH")
                               : args.platformPluginPath;
    if (!own.isEmpty())
        folders << QString::fromLocal8Bit(own);
    for (const QString &folder : QCoreApplication::libraryPaths())
        folders << folder + QStringLiteral("/platforms");
    return folders;
}

// The platform plugins Qt can load, by the names they answer to: those built in and those in
// the folders it looks in. A plugin's names are read without loading it.
QStringList platformPlugins(const Arguments &args)
{
    QStringList keys;
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        keys << platformKeys(plugin.metaData());
    for (const QString &folder : platformFolders(args)) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files))
            keys << platformKeys(QPluginLoader(dir.absoluteFilePath(file)).metaData());
    }
    return keys;
}

// Whether a platform plugin answers to this name. Qt's own plugins are named after their
// platform ("libqxcb.so"), so that file is read first and the usual case reads one plugin's names
// instead of every plugin's.
bool hasPlatformPlugin(const Arguments &args, const QByteArray &platform,
                       std::optional<QStringList> &all)
{
    const QString name = QString::fromLocal8Bit(platform).toLower();
#ifdef Q_OS_WIN
    const QString file = QStringLiteral("q%1.dll").arg(name);
#else
    const QString file = QStringLiteral("libq%1.so").arg(name);
#endif
    for (const QString &folder : platformFolders(args)) {
        const QString path = QDir(folder).absoluteFilePath(file);
        if (QFileInfo::exists(path) && platformKeys(QPluginLoader(path).metaData()).contains(name))
            return true;
    }
    if (!all)
        all = platformPlugins(args);
    return all->contains(name);
}

// What the one line says could not be opened on this platform.
QString describe(const Arguments &args, const QByteArray &platform)
{
#ifdef PAIRLINGS_CHECK_DISPLAY
    if (platform == "xcb") {
        const QByteArray display = args.displayGiven ? args.display : qgetenv("DISPLAY");
        return display.isEmpty()
                   ? QStringLiteral("the X display (DISPLAY is not set)")
                   : QStringLiteral("the X display %1").arg(QString::fromLocal8Bit(display));
    }
    if (platform.startsWith("wayland"))
        return QStringLiteral("the Wayland display %1").arg(QString::fromLocal8Bit(waylandName()));
#else
    Q_UNUSED(args);
#endif
    return QStringLiteral("the platform %1").arg(QString::fromLocal8Bit(platform));
}

// Whether Qt will find a display on a platform it has: the X server's and a Wayland
// compositor's are looked for; on any other (offscreen, a framebuffer, VNC...) Qt knows best.
bool canOpen(const Arguments &args, const QByteArray &platform)
{
#ifdef PAIRLINGS_CHECK_DISPLAY
    if (platform == "xcb")
        return canOpenX(args.displayGiven ? args.display : qgetenv("DISPLAY"));
    if (platform.startsWith("wayland"))
        return canOpenWayland(waylandName());
#else
    Q_UNUSED(args);
    Q_UNUSED(platform);
#endif
    return true;
}

QString cannotOpen(const QStringList &failed)
{
    return QStringLiteral("pairlings: cannot open %1").arg(failed.join(QStringLiteral(" nor ")));
}

// Empty when Qt will open a platform; otherwise the one line that says what could not be opened.
// A platform asked for by name must be one Qt has: Qt would end the program in an abort.
QString displayProblem(const Arguments &args)
{
    const bool named = !namedPlatforms(args).isEmpty();
    std::optional<QStringList> plugins;
    QStringList failed;
    for (const QByteArray &platform : platformsToTry(args)) {
        const bool exists = !named || hasPlatformPlugin(args, platform, plugins);
        if (exists && canOpen(args, platform))
            return {};
        failed << describe(args, platform);
    }
    return failed.isEmpty() ? QString() : cannotOpen(failed);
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
    if (const QString problem = displayProblem(args); !problem.isEmpty()) {
        printLine(stderr, problem);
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
