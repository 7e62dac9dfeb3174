// The settings store over QSettings: an INI file of its own, or the registry on Windows.
#include "store/regini.h"

#include "store/platformerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <QVariant>

#include <limits>
#include <optional>

namespace store {

namespace {

// The INI file belongs to the game alone, so the registry prefix is dropped there: the key
// Software\Quillbrook\Pairlings\Settings is the group [Settings].
const QString IniPrefix = QStringLiteral("Software\\Quillbrook\\Pairlings\\");

#ifdef Q_OS_WIN
// Qt opens the key a QSettings object is given with write access, creating it, even to read from
// it. Rooted at HKEY_CURRENT_USER itself, which always exists, a read opens its subkeys with read
// access only and creates nothing; a write creates the missing levels of its path.
const QString RegistryRoot = QStringLiteral("HKEY_CURRENT_USER");
#endif

QString invalidDataType(const QString &name)
{
    return QStringLiteral("Invalid data type for '%1'").arg(name);
}

QString failedToCreateKey(const QString &key)
{
    return QStringLiteral("Failed to create key %1").arg(key);
}

QString failedToSetData(const QString &name)
{
    return QStringLiteral("Failed to set data for '%1'").arg(name);
}

QString joinPath(const QString &group, const QString &name)
{
    return group.isEmpty() ? name : group + u'/' + name;
}

// What counts as text: a value that Qt hands back as a QString. Everything else was put there by
// something other than this game, which writes text only and lets Qt escape it, and is refused
// with the read error, as a registry value of another type would be:
//  - a bare list "a,b" (a QStringList; toString() would quietly give ""),
//  - @ByteArray(...), @Point(...), @Rect(...), @Size(...), @Variant(...) of anything but a string,
//    and @Invalid() or an @ value Qt cannot decode (an invalid QVariant),
//  - on Windows a REG_DWORD, REG_BINARY or REG_MULTI_SZ value.
// Text of unknown @ form ("@Foo(1)"), a quoted "a,b" and an empty value are text.
std::optional<QString> readValue(const QSettings &settings, const QString &path,
                                 const QString &name)
{
    // Qt parses an INI file one section at a time, as its keys are asked for, and looks for a
    // key's section among the section names that sort before the key. A nested section such as
    // [HighScores/Extra] sorts between [HighScores] and its keys, so Qt looks there and reports
    // the table's values absent, and the next save would write the defaults over them. Listing
    // the top-level groups parses every section first.
    if (settings.format() == QSettings::IniFormat)
        settings.childGroups();
    if (!settings.contains(path))
        return std::nullopt;
    const QVariant value = settings.value(path);
    if (value.metaType().id() != QMetaType::QString)
        throw PlatformError(invalidDataType(name));
    return value.toString();
}

// Leading blanks, an optional sign, then decimal digits, or hexadecimal ones after "$", "x" or
// "0x", and nothing after them. Hexadecimal is held to the same signed range as decimal, so
// "$FFFFFFFF" is out of range rather than -1.
std::optional<qint32> toNumber(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return std::nullopt;

    constexpr qint64 Largest = qint64(std::numeric_limits<qint32>::max());
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > Largest + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > Largest)
        return std::nullopt;
    return static_cast<qint32>(value);
}

// A damaged INI file. Qt's reader skips a line it cannot parse (no "=", a section without "]")
// and lets an open quote run on over the line breaks that follow, taking the rest of the file
// into one value. A write then rewrites the whole file from what was read, and what Qt did not
// take in is gone. Qt never writes such a file itself (it escapes line breaks inside values), so
// one found here was damaged by a person or a tool, and the game refuses to write into it: the
// player gets the write error, and the table stays in the file for mending. Reading it gives
// whatever Qt takes in and the defaults for the rest.
//
// QSettings::FormatError is no help here: Qt sets it only when it parses a section, not again
// for a later object that finds the file in Qt's cache, never for an open quote, and Qt 6.4 sets
// it for a UTF-8 byte-order mark, which loses nothing. So the file is checked here, following
// Qt's line reader (escapes, quotes, comments after ';') far enough to tell whether every line
// is one that Qt takes in whole.
bool readsWhole(const QByteArray &data)
{
    const qsizetype n = data.size();
    qsizetype i = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (;;) {
        while (i < n && isSpace(data[i]))
            ++i;
        if (i == n)
            return true;
        const qsizetype start = i;
        qsizetype end = n;
        bool inQuotes = false;
        bool hasEquals = false;
        while (i < n) {
            const char c = data[i++];
            if (c == '\\') {
                // Escapes the next character; before a line break it continues the line.
                if (i < n) {
                    const char escaped = data[i++];
                    if (i < n && ((escaped == '\n' && data[i] == '\r') ||
                                  (escaped == '\r' && data[i] == '\n')))
                        ++i;
                }
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=' && !inQuotes) {
                hasEquals = true;
            } else if (c == '\n' || c == '\r') {
                if (inQuotes)
                    return false;
                end = i - 1;
                break;
            } else if (c == ';' && !inQuotes) {
                end = i - 1;
                while (i < n && data[i] != '\n' && data[i] != '\r')
                    ++i;
                break;
            }
        }
        if (inQuotes)
            return false;
        if (end == start)
            continue; // a comment line
        if (data[start] == '[') {
            const qsizetype close = data.indexOf(']', start);
            if (close == -1 || close >= end)
                return false;
        } else if (!hasEquals) {
            return false;
        }
    }
}

// Qt 6.4 renames its temporary file over the store even when the end of it could not be written
// (QSaveFile::commit() misses a failed final flush), so on a full disk Qt would put a cut-off
// file in the place of the table and report success. The room for the new file is therefore
// tried first, with a scratch file of at least its size beside the store.
bool hasRoomFor(const QString &file, qint64 bytes)
{
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QTemporaryFile scratch(info.absoluteFilePath() + QStringLiteral(".room-XXXXXX"));
    if (!scratch.open())
        return false;
    const QByteArray fill(bytes, '\n');
    return scratch.write(fill) == fill.size() && scratch.flush();
}

// QSettings locks the store with a lock file beside it while it writes. A writer killed between
// creating that file and filling it in leaves an empty one behind, which Qt only takes for stale
// after 30 s: the game would freeze at its next write. A lock file that no live process holds
// (Qt holds its lock files open and locked) is removed first; a live writer is still waited for.
void clearDeadLock(const QString &file)
{
    QLockFile lock(file + QStringLiteral(".lock"));
    if (lock.tryLock(0))
        lock.unlock();
    else if (lock.error() == QLockFile::LockFailedError)
        lock.removeStaleLockFile();
}

bool keyExists(QSettings &settings, const QString &group)
{
    if (group.isEmpty())
        return true;
    const qsizetype slash = group.lastIndexOf(u'/');
    if (slash >= 0)
        settings.beginGroup(group.left(slash));
    const bool found = settings.childGroups().contains(group.mid(slash + 1), Qt::CaseInsensitive);
    if (slash >= 0)
        settings.endGroup();
    return found;
}

} // namespace

RegIni::RegIni()
#ifdef Q_OS_WIN
    : m_location(RegistryRoot), m_format(QSettings::NativeFormat)
#else
    : m_location(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillbrook"),
                           QStringLiteral("Pairlings"))
                     .fileName()),
      m_format(QSettings::IniFormat)
#endif
{
}

RegIni::RegIni(const QString &iniFile) : m_location(iniFile), m_format(QSettings::IniFormat) {}

QString RegIni::fileName() const
{
    return m_location;
}

QString RegIni::settingsPath(const QString &key) const
{
    QString path = key;
    if (m_format == QSettings::IniFormat && path.startsWith(IniPrefix, Qt::CaseInsensitive))
        path.remove(0, IniPrefix.size());
    path.replace(u'\\', u'/');
    return path;
}

QString RegIni::ReadText(const QString &key, const QString &name, const QString &defaultText) const
{
    const QSettings settings(m_location, m_format);
    return readValue(settings, joinPath(settingsPath(key), name), name).value_or(defaultText);
}

qint32 RegIni::ReadNumber(const QString &key, const QString &name, qint32 defaultNumber) const
{
    const QSettings settings(m_location, m_format);
    const std::optional<QString> text =
        readValue(settings, joinPath(settingsPath(key), name), name);
    if (!text)
        return defaultNumber;
    return toNumber(*text).value_or(defaultNumber);
}

bool RegIni::ReadFlag(const QString &key, const QString &name, bool defaultFlag) const
{
    return ReadNumber(key, name, defaultFlag ? 1 : 0) != 0;
}

void RegIni::WriteText(const QString &key, const QString &name, const QString &text)
{
    // Looks at the store first. This object also leaves Qt's parse of the file in Qt's cache for
    // the writer below.
    QSettings settings(m_location, m_format);
    const QString group = settingsPath(key);
    const QString path = joinPath(group, name);
    const bool keyExisted = keyExists(settings, group);
    const bool valueExisted = settings.contains(path);
    const QVariant before = settings.value(path);
    const QString failure = keyExisted ? failedToSetData(name) : failedToCreateKey(key);

    if (m_format == QSettings::IniFormat) {
        QFile file(m_location);
        const QByteArray stored = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (!readsWhole(stored))
            throw PlatformError(failedToSetData(name));
        // Generous: Qt may escape every character of the new entry, and tidy the old ones.
        const qint64 newSize = stored.size() + stored.size() / 4 +
                               6 * (group.size() + name.size() + text.size()) + 256;
        if (!hasRoomFor(m_location, newSize))
            throw PlatformError(failure);
        clearDeadLock(m_location);
    }

    // A QSettings object keeps the first error it meets, and Qt 6.4 flags a harmless UTF-8
    // byte-order mark as a FormatError while parsing, which would hide a failed write. This object
    // finds the file already parsed, so its status speaks of the write alone; one that starts
    // with an error (a file that cannot be read) is not written with.
    QSettings writer(m_location, m_format);
    if (writer.status() != QSettings::NoError)
        throw PlatformError(failure);
    // Qt writes a temporary file and renames it over the old one, so a crash in the middle leaves
    // the old file whole.
    writer.setValue(path, text);
    writer.sync();
    if (writer.status() == QSettings::NoError)
        return;

    // A failed change stays pending in a cache that Qt shares across the process, and later
    // objects would read it as if it were stored. Put back what the store still holds.
    if (valueExisted)
        writer.setValue(path, before);
    else
        writer.remove(path);
    throw PlatformError(failure);
}

void RegIni::WriteNumber(const QString &key, const QString &name, qint32 number)
{
    WriteText(key, name, QString::number(number));
}

void RegIni::WriteFlag(const QString &key, const QString &name, bool flag)
{
    WriteText(key, name, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace store
