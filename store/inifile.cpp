// The settings store where there is no registry: an INI file of the game's own, found without
// opening anything, read only when it is a regular file no other user could have put in its
// place, and replaced in one step under a lock that is given up after a bounded wait.
#include "store/regini.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

// ---- The text: [Group] lines, and name=value lines under them ----

// Values by group/name in the spelling found (a "\" in a name stands for "/"). Names match
// without case, as in the registry.
struct Ini {
    struct Entry {
        std::optional<QString> text; // none: a value of another kind, written back as found
        QString found;
        bool operator==(const Entry &) const = default;
    };
    QMap<QString, Entry> entries;
    bool whole = true; // whether a rewrite keeps all the file said

    const Entry *find(const QString &path) const
    {
        auto found = entries.constFind(path);
        for (auto it = entries.cbegin(); found == entries.cend() && it != entries.cend(); ++it)
            found = it.key().compare(path, Qt::CaseInsensitive) == 0 ? it : found;
        return found == entries.cend() ? nullptr : &*found;
    }
};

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

int digitValue(QChar c, int base)
{
    const qsizetype value =
        c.unicode() < 128 ? QStringView(u"0123456789abcdef").indexOf(QChar(c.unicode() | 0x20))
                          : -1;
    return value < base ? int(value) : -1;
}

// A value as found after the "=": blanks around it dropped, quotes and escapes read. What a
// rewrite would not keep (a comment, an open quote, an escape that means nothing) is lossy.
QString unescapedValue(QStringView v, bool &lossy)
{
    static const QString escapes = QStringLiteral("abfnrtv\"?'\\");
    static const QString meanings = QStringLiteral("\a\b\f\n\r\t\v\"?'\\");
    QString out;
    bool inQuotes = false;
    bool quoted = false;
    qsizetype keep = 0; // blanks before this are the value's own
    qsizetype i = 0;
    while (i < v.size() && isBlank(v[i]))
        ++i;
    while (i < v.size()) {
        const QChar c = v[i++];
        if (c == u'\\' && i < v.size() && escapes.contains(v[i])) {
            out += meanings[escapes.indexOf(v[i++])];
        } else if (c == u'\\' && i < v.size() && (v[i] == u'x' || digitValue(v[i], 8) >= 0)) {
            const int base = v[i] == u'x' ? 16 : 8;
            const qsizetype digits = i += base == 16 ? 1 : 0;
            char16_t code = 0;
            for (; i < v.size() && digitValue(v[i], base) >= 0; ++i)
                code = char16_t(code * base + digitValue(v[i], base));
            lossy = lossy || i == digits;
            out += i == digits ? QString() : QString(QChar(code));
        } else if (c == u'\\') {
            lossy = true; // an escape that means nothing, or a line continued on the next
            i += i < v.size() ? 1 : 0;
        } else if (c == u'"') {
            quoted = true;
            inQuotes = !inQuotes;
            while (!inQuotes && i < v.size() && isBlank(v[i]))
                ++i;
        } else if (c == u';' && !inQuotes) {
            lossy = true; // a comment
            break;
        } else {
            out += c;
            continue;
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

// A text as the game has always written it (through QSettings), except that what UTF-8 cannot
// carry (half of a surrogate pair, a byte-order mark a reader drops) is escaped too, so that
// every text reads back as it was.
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
        hex = (hex && digitValue(QChar(c), 16) >= 0) ||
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
    // Bytes that are not UTF-8 (a hand edit in Latin-1) are not the game's to keep.
    ini.whole = !utf8.hasError();
    QString section;
    for (const QString &line : text.replace(u'\r', u'\n').split(u'\n', Qt::SkipEmptyParts)) {
        const QStringView t = trimmed(line);
        const qsizetype equals = t.indexOf(u'=');
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            ini.whole = ini.whole && close == t.size() - 1;
            section = trimmed(t.sliced(1, (close < 0 ? t.size() : close) - 1)).toString();
            section = section.isEmpty() ? section : section.replace(u'\\', u'/') + u'/';
        } else if (equals < 0 || t.startsWith(u';') || t.startsWith(u'#')) {
            ini.whole = ini.whole && t.isEmpty();
        } else {
            // Slashes at either end or doubled say nothing, as in the registry's paths.
            const QString key = (section + trimmed(t.first(equals)).toString().replace(u'\\', u'/'))
                                    .split(u'/', Qt::SkipEmptyParts)
                                    .join(u'/');
            bool lossy = false;
            const QStringView value = t.sliced(equals + 1);
            const std::optional<QString> read = textOf(unescapedValue(value, lossy));
            // A value given twice counts as the last one; the other is lost.
            ini.whole = ini.whole && !lossy && !ini.entries.contains(key);
            ini.entries.insert(key, {read, read ? QString() : trimmed(value).toString()});
        }
    }
    return ini;
}

// A value already there is replaced where it stands, in the spelling found; a new one goes into
// the section the file already has, whatever its case.
void setText(Ini &ini, const QString &path, const QString &text)
{
    QString key = path;
    const qsizetype slash = path.lastIndexOf(u'/');
    for (auto it = ini.entries.keyBegin();
         it != ini.entries.keyEnd() && !ini.entries.contains(path); ++it) {
        if (it->compare(path, Qt::CaseInsensitive) == 0) {
            key = *it;
            break;
        }
        if (key == path && slash > 0 && it->startsWith(path.first(slash + 1), Qt::CaseInsensitive))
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
        sections[it.key().first(std::max<qsizetype>(slash, 0))] +=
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
    return slash > 0 ? path.first(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
}

// As ssh's StrictModes judges a file or folder: the user's own, or root's.
bool trusted(const struct stat &status)
{
    return status.st_uid == geteuid() || status.st_uid == 0;
}

// The file a name leads to: the name itself unless it is a link. A link is followed only when it
// and the folder it stands in are the user's own and no one else may write that folder, so that
// another user cannot turn a save into a write elsewhere. Empty when refused.
QByteArray fileAt(QByteArray name)
{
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
    Contents contents;
    const int fd = file.isEmpty()
                       ? -1
                       : ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        contents.state = fd < 0 && errno == ENOENT ? State::Absent : State::Refused;
    } else if (status.st_size > RegIni::MaxFileBytes) {
        contents.state = State::TooLarge; // known without reading it
    } else {
        contents.bytes.resize(RegIni::MaxFileBytes + 1);
        qsizetype got = 0;
        ssize_t n = 1;
        while (got < contents.bytes.size() && (n > 0 || (n < 0 && errno == EINTR))) {
            n = ::read(fd, contents.bytes.data() + got, size_t(contents.bytes.size() - got));
            got += std::max<ssize_t>(n, 0);
        }
        contents.state = n < 0                        ? State::Refused
                         : got > RegIni::MaxFileBytes ? State::TooLarge
                                                      : State::Read;
        contents.bytes.truncate(contents.state == State::Read ? got : 0);
    }
    contents.mode = status.st_mode;
    if (fd >= 0)
        ::close(fd);
    return contents;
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

// Held by one writer at a time: the system's lock on a file beside the settings file, the one
// Qt's lock file (and so an older version of the game) takes as well. The system drops it with a
// writer that is killed; a hung one's is given up on after WaitForLockMs.
class Lock {
public:
    explicit Lock(const QByteArray &file) : m_name(file + ".lock")
    {
        for (const QDeadlineTimer deadline(RegIni::WaitForLockMs); !deadline.hasExpired();
             ::usleep(QRandomGenerator::global()->bounded(200, 2000))) {
            m_fd = ::open(m_name.constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            struct stat held {};
            struct stat named {};
            const bool regular = m_fd >= 0 && ::fstat(m_fd, &held) == 0 && S_ISREG(held.st_mode);
            // Taken, unless its last holder removed the file meanwhile: then again.
            if (regular && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 &&
                ::stat(m_name.constData(), &named) == 0 && named.st_ino == held.st_ino &&
                named.st_dev == held.st_dev)
                return;
            if (m_fd >= 0)
                ::close(std::exchange(m_fd, -1));
            if (!regular)
                return;
        }
    }
    ~Lock()
    {
        if (m_fd >= 0) {
            ::unlink(m_name.constData());
            ::close(m_fd);
        }
    }
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;
    bool held() const { return m_fd >= 0; }

private:
    QByteArray m_name;
    int m_fd = -1;
};

// Keeps the file as it is beside it, under a name that says what it is: a second name for the
// same file where the file system has them, so that even a huge one costs nothing, else a copy
// with the file's mode.
QByteArray keepAsFound(const QByteArray &file)
{
    const QFileInfo info(QFile::decodeName(file));
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QByteArray copy = QFile::encodeName(info.dir().filePath(
            info.completeBaseName() + QStringLiteral("-as-found-") + stamp +
            (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString()) + suffix));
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
// replaced), then renamed over it, which the system does in one step. The name beside it is
// always the same, so a writer killed half-way leaves nothing the next write does not clear. A
// new file is private (0600, or what the umask leaves of that); a rewrite keeps the file's mode.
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
        done += std::max<ssize_t>(n, 0);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = fd >= 0 && ::close(fd) == 0 && ok && ::rename(temp.constData(), file.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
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
    const Ini::Entry *entry = stored.find(group + u'/' + name);
    if (entry && !entry->text)
        throw game::PlatformError(invalidDataType(name));
    return entry ? entry->text : std::nullopt;
}

void RegIni::WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose)
{
    using State = Contents::State;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*\\z"));
    const QString group = settingsPath(key);
    const QByteArray file = fileAt(QFile::encodeName(m_location));
    std::optional<Lock> lock;
    if (!file.isEmpty() && makeFolders(folderOf(file)))
        lock.emplace(file);
    // Worked out and written while no other writer can change the file: read, merged, written.
    const QList<NamedText> values = compose();
    if (lock && lock->held() && values.isEmpty())
        return;
    const Contents before = readFile(file);
    const Ini stored = parse(before.bytes);
    Ini changed = stored;
    // The game's names need no escapes; one that would is refused rather than written wrongly.
    bool ok = lock && lock->held();
    for (const NamedText &value : values) {
        ok = ok && plain.match(group + u'/' + value.name).hasMatch();
        setText(changed, group + u'/' + value.name, value.text);
    }
    // A file its owner may not write is one the player keeps as it is (root could write it).
    ok = ok && (before.state == State::Absent ||
                (before.state != State::Refused && (before.mode & S_IWUSR) != 0 &&
                 ::access(file.constData(), W_OK) == 0));
    // What a rewrite would lose of the file as found is kept beside it first.
    const QByteArray after = bytesOf(changed);
    QByteArray copy;
    if (ok && (before.state == State::TooLarge || !stored.whole ||
               parse(after).entries != changed.entries))
        ok = !(copy = keepAsFound(file)).isEmpty();
    ok = ok && replaceFile(file, after, before);
    // Nothing was changed, so a copy would say nothing the file does not.
    if (!ok && !copy.isEmpty())
        ::unlink(std::exchange(copy, QByteArray()).constData());
    lock.reset();
    if (!ok)
        throw writeFailure(std::any_of(stored.entries.keyBegin(), stored.entries.keyEnd(),
                                       [&](const QString &k) {
                                           return k.startsWith(group + u'/', Qt::CaseInsensitive);
                                       }),
                           key, values);
    if (!copy.isEmpty() && m_notice)
        m_notice(keptCopyNotice(QFile::decodeName(copy)));
}

} // namespace store
