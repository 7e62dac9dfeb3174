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
#include <system_error>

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

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1; // in the data, -1 for none
};

// Qt's line reader: a line ends at a line break outside quotes or at a ';' that starts a
// comment; a backslash escapes the next character, a line break included. `lossy` learns of what
// a rewrite cannot keep: comments, and quotes left open over a line break.
bool readLine(QByteArrayView data, qsizetype &pos, Line &line, bool &lossy)
{
    const qsizetype n = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < n && isSpace(data[line.start]))
        ++line.start;
    qsizetype i = line.start;
    for (; i < n; ++i) {
        const char c = data[i];
        if (c == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i;
        } else if (c == '\n' || c == '\r') {
            if (i == line.start)
                ++line.start;
            else if (!inQuotes)
                break;
            else
                lossy = true;
        } else if (c == '\\') {
            if (i + 1 < n) {
                const char escaped = data[++i];
                if (i + 1 < n && ((escaped == '\n' && data[i + 1] == '\r') ||
                                  (escaped == '\r' && data[i + 1] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == line.start) {
                lossy = true;
                while (i + 1 < n && data[i + 1] != '\n' && data[i + 1] != '\r')
                    ++i;
                while (i + 1 < n && isSpace(data[i + 1]))
                    ++i;
                line.start = i + 1;
            } else if (!inQuotes) {
                lossy = true;
                break;
            }
        }
    }
    if (inQuotes)
        lossy = true;
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

// A key or section name: "\" stands for "/", %XX and %UXXXX for any character.
QString unescapedKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    QString result;
    const qsizetype n = decoded.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        const qsizetype digitsAt = i + 1 + (i + 1 < n && decoded[i + 1] == u'U' ? 1 : 0);
        const qsizetype digits = digitsAt == i + 2 ? 4 : 2;
        bool ok = false;
        const ushort code = c == u'%' && digitsAt + digits <= n
                                ? QStringView(decoded).sliced(digitsAt, digits).toUShort(&ok, 16)
                                : 0;
        if (!ok) {
            result += c;
            ++i;
            continue;
        }
        result += QChar(code);
        i = digitsAt + digits;
    }
    return result;
}

QByteArray escapedKey(const QString &key)
{
    QByteArray result;
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/')
            result += '\\';
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                 (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.')
            result += char(c);
        else if (c <= 0xff)
            result += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        else
            result += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
    }
    return result;
}

void chopTrailingBlanks(QString &text, qsizetype limit)
{
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

// The escape after a backslash at `i`: appends what it stands for and moves past it. False when
// the value ends inside it, which (as in Qt) leaves trailing blanks in place.
bool unescape(QByteArrayView value, qsizetype &i, QString &out)
{
    static constexpr char Simple[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                         {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                         {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const qsizetype n = value.size();
    if (++i >= n)
        return false;
    const char c = value[i++];
    for (const auto &simple : Simple) {
        if (c == simple[0]) {
            out += QLatin1Char(simple[1]);
            return true;
        }
    }
    const bool hex = c == 'x';
    if (hex && i >= n)
        return false;
    if ((hex && hexValue(value[i]) >= 0) || (c >= '0' && c <= '7')) {
        char16_t code = hex ? 0 : char16_t(c - '0');
        for (; i < n; ++i) {
            const int digit = hex ? hexValue(value[i])
                                  : (value[i] >= '0' && value[i] <= '7' ? value[i] - '0' : -1);
            if (digit < 0)
                break;
            code = char16_t((code << (hex ? 4 : 3)) + digit);
        }
        out += QChar(code);
        return i < n;
    }
    if ((c == '\n' || c == '\r') && i < n && (value[i] == '\n' || value[i] == '\r') &&
        value[i] != c)
        ++i; // a line continued
    return true;
}

// A value as Qt's reader takes it apart (escapes, quotes, blanks at either end), a comma being
// a character like any other.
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
    qsizetype chopLimit = 0;
    while (i < n) {
        if (value[i] == '\\') {
            if (!unescape(value, i, out))
                return out;
            chopLimit = out.size();
        } else if (value[i] == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = out.size();
            }
        } else {
            qsizetype j = i + 1;
            while (j < n && value[j] != '\\' && value[j] != '"')
                ++j;
            out += fromUtf8(value.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopTrailingBlanks(out, chopLimit);
    return out;
}

// Whether a value kept as found reads the same on a line of its own.
bool standsAlone(QByteArrayView raw)
{
    const QByteArray line = "k=" + raw.toByteArray() + '\n';
    qsizetype pos = 0;
    Line read;
    bool lossy = false;
    return readLine(line, pos, read, lossy) && !lossy && pos == line.size() - 1;
}

qsizetype argumentCount(QStringView text)
{
    return text.sliced(text.indexOf(u'(') + 1).count(u' ') +
           text.sliced(text.indexOf(u'(') + 1).count(u')');
}

// What Qt makes of a value's text: the text itself, or (for the @ forms Qt decodes into other
// types) none.
std::optional<QString> textOf(const QString &s)
{
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(u"@ByteArray("))
            return std::nullopt;
        if (s.startsWith(u"@String("))
            return s.sliced(8).chopped(1);
        if (s.startsWith(u"@Variant(") || s.startsWith(u"@DateTime(")) {
            const bool dateTime = s.startsWith(u"@D");
            QByteArray bytes = QStringView(s).sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant value;
            stream >> value;
            if (value.metaType().id() == QMetaType::QString)
                return value.toString();
            return std::nullopt;
        }
        if ((s.startsWith(u"@Rect(") && argumentCount(s) == 4) ||
            (s.startsWith(u"@Size(") && argumentCount(s) == 2) ||
            (s.startsWith(u"@Point(") && argumentCount(s) == 2) || s == u"@Invalid()")
            return std::nullopt;
    }
    if (s.startsWith(u"@@"))
        return s.sliced(1);
    return s;
}

// A text as QSettings writes it, except that a character Qt cannot write in UTF-8 (half of a
// surrogate pair, a byte-order mark that a reader would drop) is written as an escape, so that
// every text reads back as it was.
QByteArray escapedText(QString text)
{
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        needsQuotes = needsQuotes || c == u';' || c == u',' || c == u'=';
        if (escapeNextIfHex && c < 0x80 && hexValue(char(c)) >= 0) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfHex = false;
        static constexpr char Named[] = "\0\a\b\f\n\r\t\v";
        static constexpr char Letter[] = "0abfnrtv";
        const char *named = c < 0x80 && c != 0 ? std::strchr(Named + 1, char(c)) : nullptr;
        const bool paired = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                            QChar::isLowSurrogate(text[i + 1].unicode());
        if (c == 0 || named) {
            out += '\\';
            out += Letter[named ? named - Named : 0];
            escapeNextIfHex = c == 0;
        } else if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c);
        } else if (c <= 0x1f || c == 0xfeff || (QChar::isSurrogate(c) && !paired)) {
            out += "\\x" + QByteArray::number(c, 16);
            escapeNextIfHex = true;
        } else {
            out += QStringView(text).sliced(i, paired ? 2 : 1).toUtf8();
            i += paired ? 1 : 0;
        }
    }
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

} // namespace

IniText IniText::parse(QByteArrayView bytes)
{
    IniText result;
    QByteArrayView data = bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes;
    // Qt joins the lines of every section of one name, then reads them as one.
    QMap<QString, QByteArray> sections;
    QString section;
    qsizetype sectionStart = 0;
    qsizetype pos = 0;
    Line line;
    bool lossy = false;
    const auto flush = [&](qsizetype end) {
        QByteArray &joined = sections[section];
        if (!joined.isEmpty())
            joined += '\n';
        joined += data.sliced(sectionStart, end - sectionStart);
    };
    while (readLine(data, pos, line, lossy)) {
        const QByteArrayView text = data.sliced(line.start, line.length);
        if (!text.startsWith('['))
            continue;
        flush(line.start);
        qsizetype close = text.indexOf(']');
        if (close < 0 || !text.sliced(close + 1).trimmed().isEmpty())
            result.m_whole = false;
        const QByteArrayView name = text.first(close < 0 ? text.size() : close).sliced(1).trimmed();
        if (name.compare("general", Qt::CaseInsensitive) == 0)
            section.clear();
        else if (name.compare("%general", Qt::CaseInsensitive) == 0)
            section = QString::fromLatin1(name.sliced(1)) + u'/';
        else
            section = unescapedKey(name) + u'/';
        sectionStart = pos;
    }
    flush(data.size());
    result.m_whole = result.m_whole && !lossy;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        result.parseSection(it.key(), *it);
    return result;
}

void IniText::parseSection(const QString &section, QByteArrayView data)
{
    qsizetype pos = 0;
    Line line;
    bool lossy = false;
    while (readLine(data, pos, line, lossy)) {
        if (line.equals < 0) {
            m_whole = false;
            continue;
        }
        const QString key = section + unescapedKey(data.sliced(line.start, line.equals - line.start)
                                                       .trimmed());
        const QByteArrayView raw =
            data.sliced(line.equals + 1, line.start + line.length - line.equals - 1);
        Entry entry{textOf(unescapedValue(raw)), QByteArray()};
        if (!entry.text && standsAlone(raw))
            entry.raw = raw.toByteArray();
        else if (!entry.text)
            m_whole = false; // it would run on into the lines after it
        if (m_entries.contains(key))
            m_whole = false; // the last one counts, as in Qt, and the others are lost
        m_entries.insert(key, entry);
    }
    if (lossy)
        m_whole = false;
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
    const QString prefix = group + u'/';
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (group.isEmpty() || it.key().startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void IniText::setText(const QString &path, const QString &text)
{
    // A value already there is replaced where it stands, in the spelling found; a new one goes
    // into the section the file already has, whatever its case.
    QString key = path;
    const qsizetype slash = path.lastIndexOf(u'/');
    for (auto it = m_entries.cbegin(); it != m_entries.cend() && !m_entries.contains(path); ++it) {
        if (it.key().compare(path, Qt::CaseInsensitive) == 0) {
            key = it.key();
            break;
        }
        if (key == path && slash > 0 && it.key().startsWith(path.first(slash + 1), Qt::CaseInsensitive))
            key = it.key().first(slash) + path.sliced(slash);
    }
    m_entries.insert(key, Entry{text, QByteArray()});
}

QByteArray IniText::bytes() const
{
    QMap<QString, QMap<QString, QByteArray>> sections;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->raw.isEmpty() && !it->text)
            continue; // kept only in the copy of the file as found
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().first(slash);
        sections[section].insert(it.key().sliced(slash + 1),
                                 it->text ? escapedText(*it->text) : it->raw);
    }
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        QByteArray name = escapedKey(section.key());
        if (name.isEmpty())
            name = "General";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            name = "%General";
        if (!out.isEmpty())
            out += Eol;
        out += '[' + name + ']' + Eol;
        for (auto it = section->cbegin(); it != section->cend(); ++it)
            out += escapedKey(it.key()) + '=' + *it + Eol;
    }
    return out;
}

bool IniText::sameValues(const IniText &other) const
{
    return m_entries == other.m_entries;
}

// ---- The file ----

namespace {

std::filesystem::path nativePath(const QString &name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

bool writeAll(QFile &file, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        return false;
#endif
    return file.error() == QFileDevice::NoError;
}

// Whether the player lets the file be changed: a file without its owner's write permission is
// one kept on purpose, also for root, who could write it anyway.
bool isWritable(const QString &file)
{
    const QFileInfo info(file);
    return !info.exists() || (info.isWritable() && info.permission(QFile::WriteOwner));
}

QString copyName(const QFileInfo &file, int attempt)
{
    QString name = file.completeBaseName() + QStringLiteral("-as-found-") +
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (attempt > 1)
        name += QStringLiteral("-%1").arg(attempt);
    if (!file.suffix().isEmpty())
        name += u'.' + file.suffix();
    return file.dir().filePath(name);
}

// Keeps the file as it is beside it, under a name that says what it is: a second name for the
// same file where the file system has them, so that even a huge file costs nothing, else a copy.
QString keepAsFound(const QString &file)
{
    const QFileInfo info(file);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString copy = copyName(info, attempt);
        if (QFileInfo::exists(copy))
            continue;
        std::error_code error;
        std::filesystem::create_hard_link(nativePath(file), nativePath(copy), error);
        if (!error || QFile::copy(file, copy))
            return copy;
        return {};
    }
    return {};
}

bool replaceFile(const QString &file, const QByteArray &bytes)
{
    QTemporaryFile temp(file + QStringLiteral(".XXXXXX"));
    if (!temp.open() || !writeAll(temp, bytes))
        return false;
    // The new file keeps the old one's permissions; a first one gets the usual ones.
    const QFileInfo old(file);
    temp.setPermissions(old.exists() ? old.permissions()
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                           QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    temp.close();
    std::error_code error;
    std::filesystem::rename(nativePath(temp.fileName()), nativePath(file), error);
    if (error)
        return false;
    temp.setAutoRemove(false);
    return true;
}

// Temporary files of writers killed half-way (this store's and QSettings', the same pattern).
// Only called with the lock held, so no live writer owns one.
void clearLeftovers(const QString &file)
{
    const QFileInfo info(file);
    QDir dir = info.dir();
    const QStringList found = dir.entryList({info.fileName() + QStringLiteral(".??????")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : found) {
        const QStringView suffix = QStringView(entry).right(6);
        if (std::all_of(suffix.begin(), suffix.end(),
                        [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }))
            dir.remove(entry);
    }
}

} // namespace

QString IniFile::target() const
{
    // A link may lead to another link, and the last one to a file that does not exist yet.
    QString name = QFileInfo(m_fileName).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(name);
        if (!info.isSymLink())
            return name;
        name = info.symLinkTarget();
    }
    return name;
}

IniFile::Contents IniFile::read() const
{
    using State = Contents::State;
    Contents contents;
#ifdef Q_OS_UNIX
    // Opened without waiting (a FIFO would wait for a writer) and judged by what it is.
    const int fd = ::open(QFile::encodeName(m_fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        contents.state = errno == ENOENT ? State::Absent : State::Refused;
        return contents;
    }
    struct stat status {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        contents.state = State::Refused;
        return contents;
    }
#else
    QFile file(m_fileName);
    if (!QFileInfo::exists(m_fileName))
        return contents;
    if (!QFileInfo(m_fileName).isFile() || !file.open(QIODevice::ReadOnly)) {
        contents.state = State::Refused;
        return contents;
    }
#endif
    contents.bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        contents.state = State::Refused;
    else if (contents.bytes.size() > MaxBytes)
        contents.state = State::TooLarge;
    else
        contents.state = State::Read;
    if (contents.state != State::Read)
        contents.bytes.clear();
    return contents;
}

std::unique_ptr<QLockFile> IniFile::lock() const
{
    const QString file = target();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return nullptr;
    auto lock = std::make_unique<QLockFile>(file + QStringLiteral(".lock"));
    // A writer killed between creating its lock file and filling it in leaves an empty one that
    // only its age shows to be dead. A live writer's lock is never taken for stale however old:
    // it holds a system lock on the file, and Qt removes only a file it can lock itself.
    lock->setStaleLockTime(200);
    if (!lock->tryLock(WaitForLockMs))
        return nullptr;
    clearLeftovers(file);
    return lock;
}

IniFile::Written IniFile::write(const Contents &before, const QList<Change> &changes) const
{
    using State = Contents::State;
    Written result;
    const QString file = target();
    if (before.state == State::Refused || !isWritable(file))
        return result;
    IniText text = before.text();
    for (const Change &change : changes)
        text.setText(change.path, change.text);
    const QByteArray after = text.bytes();
    // What is written must read back as meant; what it loses of the file as found is kept.
    const IniText written = IniText::parse(after);
    for (const Change &change : changes) {
        if (written.text(change.path) != change.text)
            return result;
    }
    if (before.state == State::TooLarge || !text.whole() || !written.sameValues(text)) {
        result.keptCopy = keepAsFound(file);
        if (result.keptCopy.isEmpty())
            return result;
    }
    if (!replaceFile(file, after)) {
        // Nothing was changed, so the copy says nothing the file does not.
        if (!result.keptCopy.isEmpty())
            QFile::remove(std::exchange(result.keptCopy, QString()));
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace store
