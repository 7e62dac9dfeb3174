// The INI text as QSettings reads and writes it, and the file: a bounded read, the lock and the
// one-step rewrite.
#include "store/inifile.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace store {

namespace {

#ifdef Q_OS_WIN
constexpr char Eol[] = "\r\n";
#else
constexpr char Eol[] = "\n";
#endif

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int digitValue(char c, int base)
{
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 99;
    return value < base ? value : -1;
}

struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1; // in the data
};

// Qt's line reader: a line ends at a line break outside quotes or at a ';' that starts a
// comment; a backslash escapes the next character, a line break too. `lossy` learns of what a
// rewrite cannot keep: comments, and quotes left open over a line break.
bool readLine(QByteArrayView data, qsizetype &pos, Line &line, bool &lossy)
{
    const qsizetype n = data.size();
    bool inQuotes = false;
    line = Line{pos, 0, -1};
    while (line.start < n && isSpace(data[line.start]))
        ++line.start;
    qsizetype i = line.start;
    for (; i < n; ++i) {
        const char c = data[i];
        if (c == '=' && !inQuotes && line.equals == -1) {
            line.equals = i;
        } else if (c == '\n' || c == '\r') {
            if (i == line.start)
                ++line.start;
            else if (!inQuotes)
                break;
            lossy = lossy || inQuotes;
        } else if (c == '\\' && i + 1 < n) {
            const char escaped = data[++i];
            if (i + 1 < n && ((escaped == '\n' && data[i + 1] == '\r') ||
                              (escaped == '\r' && data[i + 1] == '\n')))
                ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';' && (i == line.start || !inQuotes)) {
            lossy = true;
            if (i != line.start)
                break;
            while (i + 1 < n && data[i + 1] != '\n' && data[i + 1] != '\r')
                ++i;
            while (i + 1 < n && isSpace(data[i + 1]))
                ++i;
            line.start = i + 1;
        }
    }
    lossy = lossy || inQuotes;
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

// A key or section name: "\" stands for "/", %XX and %UXXXX for any character.
QString unescapedKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    QString result;
    for (qsizetype i = 0, n = decoded.size(); i < n;) {
        const qsizetype digitsAt = i + 1 + (i + 1 < n && decoded[i + 1] == u'U' ? 1 : 0);
        const qsizetype digits = digitsAt == i + 2 ? 4 : 2;
        bool ok = false;
        const ushort code = decoded[i] == u'%' && digitsAt + digits <= n
                                ? QStringView(decoded).sliced(digitsAt, digits).toUShort(&ok, 16)
                                : 0;
        result += ok ? QChar(code) : decoded[i] == u'\\' ? QChar(u'/') : decoded[i];
        i = ok ? digitsAt + digits : i + 1;
    }
    return result;
}

QByteArray escapedKey(const QString &key)
{
    QByteArray result;
    for (const QChar c : key) {
        if (c == u'/')
            result += '\\';
        else if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-' || c == u'.')
            result += char(c.unicode());
        else if (c.unicode() <= 0xff)
            result += '%' + QByteArray::number(c.unicode(), 16).toUpper().rightJustified(2, '0');
        else
            result += "%U" + QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    }
    return result;
}

// The escape after the backslash at `i`: appends what it stands for and moves past it. False
// when the value ends inside it, which (as in Qt) leaves trailing blanks in place.
bool unescape(QByteArrayView value, qsizetype &i, QString &out)
{
    static constexpr char Escapes[] = "abfnrtv\"?'\\";
    static constexpr char Meanings[] = "\a\b\f\n\r\t\v\"?'\\";
    const qsizetype n = value.size();
    if (++i >= n)
        return false;
    const char c = value[i++];
    if (const char *simple = std::strchr(Escapes, c); simple && c != 0) {
        out += QLatin1Char(Meanings[simple - Escapes]);
        return true;
    }
    const int base = c == 'x' ? 16 : 8;
    if (base == 16 && i >= n)
        return false;
    if ((base == 16 && digitValue(value[i], 16) >= 0) || digitValue(c, 8) >= 0) {
        char16_t code = base == 16 ? 0 : char16_t(c - '0');
        for (; i < n && digitValue(value[i], base) >= 0; ++i)
            code = char16_t(code * base + digitValue(value[i], base));
        out += QChar(code);
        return i < n;
    }
    if ((c == '\n' || c == '\r') && i < n && (value[i] == '\n' || value[i] == '\r') &&
        value[i] != c)
        ++i; // a line continued; any other escaped character is dropped
    return true;
}

// A value as Qt's reader takes it apart (escapes, quotes, blanks at either end), a comma being a
// character like any other.
QString unescapedValue(QByteArrayView value)
{
    QString out;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype n = value.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && (value[i] == ' ' || value[i] == '\t'))
            ++i;
    };
    skipBlanks();
    bool inQuotes = false;
    bool quoted = false;
    qsizetype keepBlanksTo = 0;
    while (i < n) {
        if (value[i] == '\\') {
            if (!unescape(value, i, out))
                return out;
            keepBlanksTo = out.size();
        } else if (value[i] == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                keepBlanksTo = out.size();
            }
        } else {
            const qsizetype j = std::find_if(value.begin() + i + 1, value.end(),
                                             [](char c) { return c == '\\' || c == '"'; }) -
                                value.begin();
            out += fromUtf8(value.sliced(i, j - i));
            i = j;
        }
    }
    while (!quoted && out.size() > keepBlanksTo && (out.back() == u' ' || out.back() == u'\t'))
        out.chop(1);
    return out;
}

// Whether a value of another kind, kept as found, reads the same on a line of its own.
bool standsAlone(QByteArrayView kept)
{
    const QByteArray line = "k=" + kept.toByteArray() + '\n';
    qsizetype pos = 0;
    Line read;
    bool lossy = false;
    return readLine(line, pos, read, lossy) && !lossy && pos == line.size() - 1;
}

// What Qt makes of a value's text: the text, or none for the @ forms it decodes to other kinds.
std::optional<QString> textOf(const QString &s)
{
    // Qt's count of the arguments in @Rect(...) and the like.
    const auto arguments = [&] { return s.count(u' ') + s.count(u')'); };
    if (s.startsWith(u'@') && s.endsWith(u')')) {
        if (s.startsWith(u"@String("))
            return s.sliced(8).chopped(1);
        if (s.startsWith(u"@Variant(") || s.startsWith(u"@DateTime(")) {
            const bool dateTime = s.startsWith(u"@D");
            QByteArray bytes = QStringView(s).sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant value;
            stream >> value;
            return value.metaType().id() == QMetaType::QString ? std::optional(value.toString())
                                                               : std::nullopt;
        }
        if (s.startsWith(u"@ByteArray(") || s == u"@Invalid()" ||
            (s.startsWith(u"@Rect(") && arguments() == 4) ||
            ((s.startsWith(u"@Size(") || s.startsWith(u"@Point(")) && arguments() == 2))
            return std::nullopt;
    }
    return s.startsWith(u"@@") ? s.sliced(1) : s;
}

// A text as QSettings writes it, except that what Qt cannot write in UTF-8 (half of a surrogate
// pair, a byte-order mark a reader drops) is escaped, so that every text reads back as it was.
QByteArray escapedText(QString text)
{
    static constexpr char Controls[] = "\a\b\f\n\r\t\v";
    static constexpr char Letters[] = "abfnrtv";
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');
    QByteArray out;
    bool escapeHex = false; // after \0 and \x.., a hex digit would be read as part of it
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char *control = c > 0 && c < 0x20 ? std::strchr(Controls, char(c)) : nullptr;
        if (escapeHex && c < 0x80 && digitValue(char(c), 16) >= 0) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHex =
            c == 0 || (!control && (c < 0x20 || c == 0xfeff || (QChar::isSurrogate(c) && !pair)));
        if (c == 0)
            out += "\\0";
        else if (control)
            out += QByteArray("\\") + Letters[control - Controls];
        else if (c == u'"' || c == u'\\')
            out += QByteArray("\\") + char(c);
        else if (escapeHex)
            out += "\\x" + QByteArray::number(c, 16);
        else if (c < 0x80)
            out += char(c);
        else
            out += QStringView(text).sliced(i, pair ? 2 : 1).toUtf8();
        i += pair ? 1 : 0;
    }
    if (text.contains(u';') || text.contains(u',') || text.contains(u'=') || out.startsWith(' ') ||
        out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

} // namespace

IniText IniText::parse(QByteArrayView bytes)
{
    IniText result;
    const QByteArrayView data = bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes;
    QString section;
    bool lossy = false;
    Line line;
    for (qsizetype pos = 0; readLine(data, pos, line, lossy);) {
        const QByteArrayView text = data.sliced(line.start, line.length);
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            lossy = lossy || close < 0 || !text.sliced(close + 1).trimmed().isEmpty();
            const QByteArrayView name =
                text.first(close < 0 ? text.size() : close).sliced(1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1)) + u'/';
            else
                section = unescapedKey(name) + u'/';
            continue;
        }
        if (line.equals < 0) {
            lossy = true;
            continue;
        }
        const QString key =
            section + unescapedKey(data.sliced(line.start, line.equals - line.start).trimmed());
        const QByteArrayView found =
            data.sliced(line.equals + 1, line.start + line.length - line.equals - 1);
        Entry entry{textOf(unescapedValue(found)), QByteArray()};
        if (!entry.text && standsAlone(found))
            entry.kept = found.toByteArray();
        // A value given twice counts as the last one, as in Qt; the others are lost.
        lossy = lossy || (!entry.text && entry.kept.isEmpty()) || result.m_entries.contains(key);
        result.m_entries.insert(key, entry);
    }
    result.m_whole = !lossy;
    return result;
}

const IniText::Entry *IniText::find(const QString &path) const
{
    const auto exact = m_entries.constFind(path);
    if (exact != m_entries.cend())
        return &*exact;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it.key().compare(path, Qt::CaseInsensitive) == 0)
            return &*it;
    }
    return nullptr;
}

std::optional<QString> IniText::text(const QString &path) const
{
    const Entry *entry = find(path);
    return entry ? entry->text : std::nullopt;
}

bool IniText::hasGroup(const QString &group) const
{
    return std::any_of(m_entries.keyBegin(), m_entries.keyEnd(), [&](const QString &key) {
        return group.isEmpty() || key.startsWith(group + u'/', Qt::CaseInsensitive);
    });
}

void IniText::setText(const QString &path, const QString &text)
{
    // A value already there is replaced where it stands, in the spelling found; a new one goes
    // into the section the file already has, whatever its case.
    QString key = path;
    const qsizetype slash = path.lastIndexOf(u'/');
    for (auto it = m_entries.keyBegin(); it != m_entries.keyEnd() && !m_entries.contains(path);
         ++it) {
        if (it->compare(path, Qt::CaseInsensitive) == 0) {
            key = *it;
            break;
        }
        if (key == path && slash > 0 && it->startsWith(path.first(slash + 1), Qt::CaseInsensitive))
            key = it->first(slash) + path.sliced(slash);
    }
    m_entries.insert(key, Entry{text, QByteArray()});
}

QByteArray IniText::bytes() const
{
    QMap<QString, QMap<QString, QByteArray>> sections;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        if (it->text || !it->kept.isEmpty())
            sections[it.key().first(std::max<qsizetype>(slash, 0))][it.key().sliced(slash + 1)] =
                it->text ? escapedText(*it->text) : it->kept;
    }
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        QByteArray name = escapedKey(section.key());
        if (name.isEmpty() || name.compare("general", Qt::CaseInsensitive) == 0)
            name = name.isEmpty() ? "General" : "%General";
        out += (out.isEmpty() ? "[" : QByteArray(Eol) + '[') + name + ']' + Eol;
        for (auto it = section->cbegin(); it != section->cend(); ++it)
            out += escapedKey(it.key()) + '=' + *it + Eol;
    }
    return out;
}

// ---- The file ----

namespace {

std::filesystem::path nativePath(const QString &name)
{
    return std::filesystem::path(name.toStdU16String());
}

// Keeps the file as it is beside it, under a name that says what it is: a second name for the
// same file where the file system has them, so that even a huge one costs nothing, else a copy.
QString keepAsFound(const QString &file)
{
    const QFileInfo info(file);
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString copy = info.dir().filePath(
            info.completeBaseName() + QStringLiteral("-as-found-") + stamp +
            (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString()) + suffix);
        if (QFileInfo::exists(copy))
            continue;
        std::error_code error;
        std::filesystem::create_hard_link(nativePath(file), nativePath(copy), error);
        return !error || QFile::copy(file, copy) ? copy : QString();
    }
    return {};
}

// Written in full and to the disk beside the file (so a full disk shows before anything is
// replaced), then renamed over it, which the system does in one step.
bool replaceFile(const QString &file, const QByteArray &bytes)
{
    QTemporaryFile temp(file + QStringLiteral(".XXXXXX"));
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
#ifdef Q_OS_UNIX
    if (::fsync(temp.handle()) != 0)
        return false;
#endif
    const QFileInfo old(file);
    temp.setPermissions(old.exists() ? old.permissions()
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                           QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    temp.close();
    std::error_code error;
    std::filesystem::rename(nativePath(temp.fileName()), nativePath(file), error);
    temp.setAutoRemove(bool(error));
    return !error;
}

} // namespace

QString IniFile::target() const
{
    // A link may lead to another link, and the last one to a file that does not exist yet.
    QString name = QFileInfo(m_fileName).absoluteFilePath();
    for (int hops = 0; hops < 40 && QFileInfo(name).isSymLink(); ++hops)
        name = QFileInfo(name).symLinkTarget();
    return name;
}

IniFile::Contents IniFile::read() const
{
    using State = Contents::State;
    Contents contents;
    QFile file(m_fileName);
#ifdef Q_OS_UNIX
    // Opened without waiting (a FIFO would wait for a writer), then judged by what it is.
    const int fd =
        ::open(QFile::encodeName(m_fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool absent = fd < 0 && errno == ENOENT;
    struct stat status {};
    const bool regular = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                         file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (regular && status.st_size > MaxBytes) {
        contents.state = State::TooLarge; // known without reading it
        return contents;
    }
    if (fd >= 0 && !regular)
        ::close(fd);
#else
    const bool absent = !QFileInfo::exists(m_fileName);
    const bool regular = QFileInfo(m_fileName).isFile() && file.open(QIODevice::ReadOnly);
#endif
    if (!regular) {
        contents.state = absent ? State::Absent : State::Refused;
        return contents;
    }
    contents.bytes = file.read(MaxBytes + 1);
    contents.state = file.error() != QFileDevice::NoError ? State::Refused
                     : contents.bytes.size() > MaxBytes   ? State::TooLarge
                                                          : State::Read;
    if (contents.state != State::Read)
        contents.bytes.clear();
    return contents;
}

std::unique_ptr<QLockFile> IniFile::lock() const
{
    const QFileInfo file(target());
    if (!QDir().mkpath(file.absolutePath()))
        return nullptr;
    auto lock = std::make_unique<QLockFile>(file.absoluteFilePath() + QStringLiteral(".lock"));
    // A writer killed between creating its lock file and filling it in leaves an empty one that
    // only its age shows to be dead. A live writer's lock is never taken however old: it holds a
    // system lock on the file, and Qt removes only a lock file it can lock itself.
    lock->setStaleLockTime(200);
    if (!lock->tryLock(WaitForLockMs))
        return nullptr;
    // Temporary files of writers killed half-way (this store's and QSettings', the same name):
    // with the lock held, no live writer owns one.
    QDir dir = file.dir();
    for (const QString &left : dir.entryList({file.fileName() + QStringLiteral(".??????")},
                                             QDir::Files | QDir::Hidden | QDir::System)) {
        if (std::all_of(left.end() - 6, left.end(),
                        [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }))
            dir.remove(left);
    }
    return lock;
}

IniFile::Written IniFile::write(const Contents &before, const QList<Change> &changes) const
{
    Written result;
    const QString file = target();
    const QFileInfo info(file);
    // A file its owner may not write is one the player keeps as it is; root could write it.
    if (before.state == Contents::State::Refused ||
        (info.exists() && !(info.isWritable() && info.permission(QFile::WriteOwner))))
        return result;
    IniText text = before.text();
    for (const Change &change : changes)
        text.setText(change.path, change.text);
    // What is written must read back as meant; what it loses of the file as found is kept.
    const QByteArray after = text.bytes();
    const IniText written = IniText::parse(after);
    for (const Change &change : changes) {
        if (written.text(change.path) != change.text)
            return result;
    }
    if (before.state == Contents::State::TooLarge || !text.whole() || !(written == text)) {
        result.keptCopy = keepAsFound(file);
        if (result.keptCopy.isEmpty())
            return result;
    }
    result.ok = replaceFile(file, after);
    // Nothing was changed, so a copy would say nothing the file does not.
    if (!result.ok && !result.keptCopy.isEmpty())
        QFile::remove(std::exchange(result.keptCopy, QString()));
    return result;
}

} // namespace store
