// The settings store where there is no registry: an INI file of the game's own, found without
// opening anything, read only when it is a regular file no other user could have put in its
// place, and replaced in one step under a lock that is given up after a bounded wait.
#include "store/regini.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <filesystem>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// ---- The text: [Group] lines, and name=value lines under them, as the game always wrote ----

struct Entry {
    std::optional<QString> text; // none: a value of another kind, written back as found
    QString found;
    bool operator==(const Entry &) const = default;
};

// Values by group/name (a "\" in a name is a "/"), and whether a rewrite keeps all the file said.
struct Ini {
    QMap<QString, Entry> entries;
    bool whole = true;
};

// The spelling asked for, else the first one that matches without case, as in the registry.
QString spelling(const Ini &ini, const QString &path)
{
    for (auto it = ini.entries.keyBegin();
         !ini.entries.contains(path) && it != ini.entries.keyEnd(); ++it) {
        if (it->compare(path, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return path;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmed(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

int hexDigit(QChar c)
{
    return c.unicode() < 128
               ? int(QStringView(u"0123456789abcdef").indexOf(QChar(c.unicode() | 32)))
               : -1;
}

// A value as found after the "=", without blanks around it: quotes and escapes read. What a
// rewrite would not keep (a comment, an open quote, an escape the game never wrote) is lossy.
QString unescapedValue(QStringView v, bool &lossy)
{
    static const QString escapes = QStringLiteral("abfnrtv\"\\0");
    static const QString meanings = QString::fromUtf16(u"\a\b\f\n\r\t\v\"\\\0", 10);
    QString out;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype keep = 0; // blanks before this are the value's own
    for (qsizetype i = 0; i < v.size();) {
        const QChar c = v[i++];
        const QChar e = c == u'\\' && i < v.size() ? v[i++] : QChar(u' ');
        if (c == u'"') {
            quoted = true;
            inQuotes = !inQuotes;
            while (!inQuotes && i < v.size() && isBlank(v[i]))
                ++i;
        } else if (c == u';' && !inQuotes) {
            lossy = true; // a comment
            break;
        } else if (c != u'\\') {
            out += c;
            continue;
        } else if (escapes.contains(e)) {
            out += meanings[escapes.indexOf(e)];
        } else if (e == u'x' && i < v.size() && hexDigit(v[i]) >= 0) {
            char16_t code = 0; // as long as hex digits follow
            for (; i < v.size() && hexDigit(v[i]) >= 0; ++i)
                code = char16_t(code * 16 + hexDigit(v[i]));
            out += QChar(code);
        } else {
            lossy = true; // an escape that means nothing, or a line continued on the next
        }
        keep = out.size();
    }
    lossy = lossy || inQuotes;
    while (!quoted && out.size() > keep && isBlank(out.back()))
        out.chop(1);
    return out;
}

// The text a value stands for; none for the forms of other kinds of value that Qt writes.
std::optional<QString> textOf(const QString &s)
{
    static const QRegularExpression other(
        QStringLiteral(
            "^@(?:(?:ByteArray|Variant|DateTime|Rect|Size|Point)\\(.*|Invalid\\()\\)\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    if (s.startsWith(u"@String(") && s.endsWith(u')'))
        return s.sliced(8).chopped(1);
    if (other.match(s).hasMatch())
        return std::nullopt;
    return s.startsWith(u"@@") ? s.sliced(1) : s;
}

// A text as the game always wrote it (through QSettings), except that what UTF-8 cannot carry
// (half of a surrogate pair, a byte-order mark a reader drops) is escaped too, so that every text
// reads back as it was.
QByteArray escapedText(QString text)
{
    static const QString named = QStringLiteral("\a\b\f\n\r\t\v\"\\");
    static const char letters[] = "abfnrtv\"\\";
    text = text.contains(QChar::Null) ? QStringLiteral("@String(") + text + u')'
           : text.startsWith(u'@')    ? u'@' + text
                                      : text;
    QByteArray out;
    bool hex = false; // after \0 and \x.., a hex digit would be read as part of it
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const qsizetype letter = c == 0 ? -1 : named.indexOf(QChar(c));
        hex = (hex && hexDigit(QChar(c)) >= 0) ||
              (letter < 0 && (c < 0x20 || c == 0xfeff || (QChar::isSurrogate(c) && !pair)));
        out += c == 0        ? QByteArray("\\0")
               : hex         ? "\\x" + QByteArray::number(c, 16)
               : letter >= 0 ? QByteArray("\\") + letters[letter]
                             : QStringView(text).sliced(i, pair ? 2 : 1).toUtf8();
        i += pair ? 1 : 0;
    }
    const bool quote = text.contains(u';') || text.contains(u',') || text.contains(u'=');
    return quote || out.startsWith(' ') || out.endsWith(' ') ? '"' + out + '"' : out;
}

Ini parse(QByteArrayView bytes)
{
    Ini ini;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes);
    ini.whole = !utf8.hasError(); // bytes that are not UTF-8 (a hand edit in Latin-1) are lost
    QString section;
    for (const QString &line : text.replace(u'\r', u'\n').split(u'\n', Qt::SkipEmptyParts)) {
        const QStringView t = trimmed(line);
        const qsizetype equals = t.indexOf(u'=');
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            ini.whole = ini.whole && close == t.size() - 1;
            section = trimmed(t.sliced(1, (close < 0 ? t.size() : close) - 1)).toString() + u'/';
        } else if (equals < 0 || t.startsWith(u';') || t.startsWith(u'#')) {
            ini.whole = ini.whole && t.isEmpty();
        } else {
            // Slashes at either end or doubled say nothing, as in the registry's paths.
            const QString key =
                QString(section + trimmed(t.first(equals)).toString()).replace(u'\\', u'/');
            const QString path = key.split(u'/', Qt::SkipEmptyParts).join(u'/');
            const QStringView value = trimmed(t.sliced(equals + 1));
            bool lossy = false;
            const std::optional<QString> read = textOf(unescapedValue(value, lossy));
            // A value given twice counts as the last one; the other is lost.
            ini.whole = ini.whole && !lossy && !ini.entries.contains(path);
            ini.entries.insert(path, {read, read ? QString() : value.toString()});
        }
    }
    return ini;
}

// A value already there is replaced in the spelling found; a new one goes into the section the
// file already has, whatever its case.
void setText(Ini &ini, const QString &path, const QString &text)
{
    QString key = spelling(ini, path);
    const qsizetype slash = path.lastIndexOf(u'/');
    for (auto it = ini.entries.keyBegin(); !ini.entries.contains(key) && it != ini.entries.keyEnd();
         ++it) {
        if (slash > 0 && it->startsWith(path.first(slash + 1), Qt::CaseInsensitive))
            key = it->first(slash) + path.sliced(slash);
    }
    ini.entries.insert(key, {text, QString()});
}

// Sections, and the values in them, in order of name; the values of no section first.
QByteArray bytesOf(const Ini &ini)
{
    QMap<QString, QByteArray> sections;
    for (auto it = ini.entries.cbegin(); it != ini.entries.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        sections[it.key().first(qMax(slash, qsizetype(0)))] +=
            QString(it.key().sliced(slash + 1)).replace(u'/', u'\\').toUtf8() + '=' +
            (it->text ? escapedText(*it->text) : it->found.toUtf8()) + '\n';
    }
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        out +=
            (it.key().isEmpty() ? "" : (out.isEmpty() ? "[" : "\n[") + it.key().toUtf8() + "]\n") +
            *it;
    return out;
}

// ---- The file ----

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : path.first(qMax(slash, qsizetype(1)));
}

// The file a name leads to: the name itself unless it is a link. A link is followed only when it
// and the folder it stands in are the user's own and no one else may write that folder, so that
// another user cannot turn a save into a write elsewhere. Empty when refused.
QByteArray fileAt(QByteArray name)
{
    // As ssh's StrictModes judges a file or folder: the user's own, or root's.
    const auto trusted = [](const struct stat &s) {
        return s.st_uid == geteuid() || s.st_uid == 0;
    };
    for (int hops = 0; hops < 40 && !name.isEmpty(); ++hops) {
        struct stat link {};
        struct stat folder {};
        if (::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return name;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(name.constData(), target.data(), target.size());
        const QByteArray in = folderOf(name);
        if (!trusted(link) || ::stat(in.constData(), &folder) != 0 || !trusted(folder) ||
            (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || size <= 0 || size >= PATH_MAX)
            return {};
        target.truncate(size);
        name = target.startsWith('/') ? target : in + '/' + target;
    }
    return {};
}

struct Contents {
    enum class State { Absent, Read, TooLarge, Refused } state = State::Refused;
    QByteArray bytes; // empty unless Read
    mode_t mode = 0;
};

// Opened without following a link (fileAt has judged them) and without waiting (a FIFO would
// wait for a writer), then judged by what was opened, so nothing can change between the two. A
// folder, device, FIFO or socket is refused at once, never waited on or read to its end.
Contents readFile(const QByteArray &file)
{
    using State = Contents::State;
    Contents c;
    const int fd = file.isEmpty()
                       ? -1
                       : ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    c.state = fd < 0 ? (errno == ENOENT ? State::Absent : State::Refused)
              : ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ? State::Refused
              : status.st_size > RegIni::MaxFileBytes ? State::TooLarge // known without a read
                                                      : State::Read;
    c.mode = status.st_mode;
    c.bytes.resize(c.state == State::Read ? RegIni::MaxFileBytes + 1 : 0);
    qsizetype got = 0;
    for (ssize_t n = 1; c.state == State::Read && n != 0 && got < c.bytes.size();) {
        n = ::read(fd, c.bytes.data() + got, size_t(c.bytes.size() - got));
        c.state = n < 0 && errno != EINTR ? State::Refused : c.state;
        got += qMax(n, ssize_t(0));
    }
    c.state = got > RegIni::MaxFileBytes ? State::TooLarge : c.state;
    c.bytes.truncate(c.state == State::Read ? got : 0);
    if (fd >= 0)
        ::close(fd);
    return c;
}

// The folders to the file, private (0700, or what the umask leaves of that), but never one at
// the root: a user without a home gets no /.config.
bool makeFolders(const QByteArray &folder)
{
    struct stat status {};
    if (::stat(folder.constData(), &status) == 0)
        return S_ISDIR(status.st_mode);
    const QByteArray parent = folderOf(folder);
    return errno == ENOENT && parent != "/" && parent != folder && makeFolders(parent) &&
           (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST);
}

// The system's lock on a file beside the settings file, the lock Qt's lock file (and so an older
// version of the game) takes too: the system drops it with a writer that is killed, and a hung
// one's is given up on after WaitForLockMs. The descriptor that holds it, or -1.
int lockBeside(const QByteArray &lockFile)
{
    for (const QDeadlineTimer deadline(RegIni::WaitForLockMs); !deadline.hasExpired();
         ::usleep(QRandomGenerator::global()->bounded(200, 2000))) {
        const int fd = ::open(lockFile.constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        struct stat held {};
        struct stat named {};
        const bool regular = fd >= 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode);
        // Taken, unless its last holder removed the file meanwhile: then again.
        if (regular && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::stat(lockFile.constData(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev)
            return fd;
        if (fd >= 0)
            ::close(fd);
        if (!regular)
            return -1;
    }
    return -1;
}

// Keeps the file as it is beside it, under a name that says what it is: a second name for the
// same file where the file system has them, so that even a huge one costs nothing, else a copy.
// Either way with the file's mode.
QByteArray keepAsFound(const QByteArray &file)
{
    const qsizetype dot =
        file.lastIndexOf('.') > file.lastIndexOf('/') ? file.lastIndexOf('.') : file.size();
    const QByteArray stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")).toLatin1();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QByteArray copy = file.first(dot) + "-as-found-" + stamp +
                                (attempt > 1 ? '-' + QByteArray::number(attempt) : QByteArray()) +
                                file.sliced(dot);
        if (::link(file.constData(), copy.constData()) == 0)
            return copy;
        std::error_code error;
        if (errno != EEXIST)
            return std::filesystem::copy_file(file.constData(), copy.constData(), error)
                       ? copy
                       : QByteArray();
    }
    return {};
}

// Written in full and to the disk beside the file (so a full disk shows before anything is
// replaced), then renamed over it, which the system does in one step. Always the same name
// beside it, which the next write clears, so a writer killed half-way leaves nothing behind. A new
// file is private (0600, or what the umask leaves of that); a rewrite keeps the file's mode.
bool replaceFile(const QByteArray &file, const QByteArray &bytes, const Contents &old)
{
    const QByteArray temp = file + ".new";
    ::unlink(temp.constData());
    const int fd =
        ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok =
        fd >= 0 && (old.state == Contents::State::Absent || ::fchmod(fd, old.mode & 07777) == 0);
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        ok = n > 0 || (n < 0 && errno == EINTR);
        done += qMax(n, ssize_t(0));
    }
    ok = ok && ::fsync(fd) == 0;
    ok = fd >= 0 && ::close(fd) == 0 && ok && ::rename(temp.constData(), file.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

QString keptCopyNotice(const QByteArray &copy)
{
    return QCoreApplication::translate(
               "store::RegIni",
               "Part of the settings file could not be read or kept as it was, so the file as it "
               "was is kept in %1. Pairlings has written a new settings file and goes on with it.")
        .arg(QFile::decodeName(copy));
}

// Where the XDG base-directory rules put the file, from the environment and the password
// database alone: nothing at that path is opened, so nothing there can hold up the start. A
// relative XDG_CONFIG_HOME counts as unset; a user without a home has no file.
QString defaultLocation()
{
    QByteArray base = qgetenv("XDG_CONFIG_HOME");
    if (!base.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        const passwd *user = home.startsWith('/') ? nullptr : ::getpwuid(::getuid());
        home = user && user->pw_dir ? QByteArray(user->pw_dir) : home;
        base = home.startsWith('/') ? home + "/.config" : QByteArray();
    }
    return base.isEmpty() ? QString() : QFile::decodeName(base + "/Quillbrook/Pairlings.ini");
}

} // namespace

RegIni::RegIni() : m_location(defaultLocation()) {}

RegIni::RegIni(const QString &iniFile) : m_location(iniFile) {}

std::optional<QString> RegIni::readValue(const QString &group, const QString &name) const
{
    // A file that cannot be read holds nothing the game can use: every value its default.
    const Ini stored = parse(readFile(fileAt(QFile::encodeName(m_location))).bytes);
    const auto entry = stored.entries.constFind(spelling(stored, group + u'/' + name));
    if (entry != stored.entries.cend() && !entry->text)
        throw invalidDataType(name);
    return entry == stored.entries.cend() ? std::nullopt : entry->text;
}

void RegIni::WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose)
{
    using State = Contents::State;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*\\z"));
    const QString group = settingsPath(key);
    const QByteArray file = fileAt(QFile::encodeName(m_location));
    QByteArray copy;
    {
        const int lock =
            !file.isEmpty() && makeFolders(folderOf(file)) ? lockBeside(file + ".lock") : -1;
        const auto unlock = qScopeGuard([&] {
            if (lock >= 0) {
                ::unlink((file + ".lock").constData());
                ::close(lock);
            }
        });
        // Read, merged and written while no other writer can change the file.
        const QList<NamedText> values = compose();
        if (lock >= 0 && values.isEmpty())
            return;
        const Contents before = readFile(file);
        const Ini stored = parse(before.bytes);
        Ini changed = stored;
        bool ok = lock >= 0;
        for (const NamedText &value : values) {
            // The game's names need no escapes; one that would is refused, not written wrongly.
            ok = ok && plain.match(group + u'/' + value.name).hasMatch();
            setText(changed, group + u'/' + value.name, value.text);
        }
        // A file its owner may not write is one the player keeps as it is (root could write it).
        ok = ok && (before.state == State::Absent ||
                    (before.state != State::Refused && (before.mode & S_IWUSR) != 0 &&
                     ::access(file.constData(), W_OK) == 0));
        const QByteArray after = bytesOf(changed);
        if (ok && (before.state == State::TooLarge || !stored.whole ||
                   parse(after).entries != changed.entries))
            ok = !(copy = keepAsFound(file)).isEmpty();
        ok = ok && replaceFile(file, after, before);
        if (!ok && !copy.isEmpty()) // nothing was changed, so the copy says nothing new
            ::unlink(copy.constData());
        const bool existed =
            std::any_of(stored.entries.keyBegin(), stored.entries.keyEnd(), [&](const QString &k) {
                return k.startsWith(group + u'/', Qt::CaseInsensitive);
            });
        if (!ok)
            throw writeFailure(existed, key, values);
    }
    if (!copy.isEmpty() && m_notice)
        m_notice(keptCopyNotice(copy));
}

} // namespace store
