// The INI file behind the settings store: snapshots, the bounded lock and the one-step rewrite.
#include "store/inifile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace store {

namespace {

// Stands in for an unquoted comma while Qt parses a value, so that Qt reads one text instead of
// a list. A noncharacter: no name a player types holds it, and a file that does is parsed as it
// stands.
const QByteArray CommaMark = QByteArrayLiteral("\xef\xb7\x90");
constexpr char16_t CommaMarkChar = u'\xfdd0';

struct Scan {
    // The file with every unquoted comma in a value replaced by CommaMark.
    QByteArray commasAsText;
    // Whether Qt takes in every line, and a rewrite keeps all the file says.
    bool whole = true;
};

// Follows Qt's line reader (escapes, quotes, comments after ';') far enough to tell what Qt makes
// of each line. Qt skips a line it cannot parse (no "=", a section without "]"), lets an open
// quote run on over the line breaks that follow, taking the rest of the file into one value, and
// drops comments; when it rewrites the file, all of that is gone. Qt never writes such lines
// itself (it escapes line breaks and quotes ';' inside values), so a file that holds them was
// written by a person or another tool.
Scan scan(const QByteArray &data)
{
    Scan result;
    QByteArray &out = result.commasAsText;
    out.reserve(data.size() + 16);
    const qsizetype n = data.size();
    qsizetype i = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    out += data.left(i);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (;;) {
        while (i < n && isSpace(data[i]))
            out += data[i++];
        if (i == n)
            return result;
        const qsizetype start = i;
        const bool section = data[start] == '[';
        qsizetype end = n;
        bool inQuotes = false;
        bool hasEquals = false;
        while (i < n) {
            const char c = data[i++];
            if (c == '\\') {
                // Escapes the next character; before a line break it continues the line.
                out += c;
                if (i < n) {
                    const char escaped = data[i++];
                    out += escaped;
                    if (i < n && ((escaped == '\n' && data[i] == '\r') ||
                                  (escaped == '\r' && data[i] == '\n')))
                        out += data[i++];
                }
                continue;
            }
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=' && !inQuotes) {
                hasEquals = true;
            } else if (c == ',' && !inQuotes && hasEquals && !section) {
                out += CommaMark;
                continue;
            } else if (c == '\n' || c == '\r') {
                if (inQuotes) {
                    result.whole = false;
                    out += c;
                    continue;
                }
                end = i - 1;
                out += c;
                break;
            } else if (c == ';' && !inQuotes) {
                result.whole = false;
                end = i - 1;
                out += c;
                while (i < n && data[i] != '\n' && data[i] != '\r')
                    out += data[i++];
                break;
            }
            out += c;
        }
        if (inQuotes)
            result.whole = false;
        if (end == start)
            continue; // a comment line
        if (section) {
            const qsizetype close = data.indexOf(']', start);
            if (close == -1 || close >= end)
                result.whole = false;
        } else if (!hasEquals) {
            result.whole = false;
        }
    }
}

std::filesystem::path nativePath(const QString &name)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

// Written, and with `durable` on the disk too, or false; a write that runs out of room says so
// here.
bool writeAll(QFile &file, const QByteArray &bytes, bool durable = false)
{
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
#ifdef Q_OS_UNIX
    if (durable && ::fsync(file.handle()) != 0)
        return false;
#else
    Q_UNUSED(durable)
#endif
    return file.error() == QFileDevice::NoError;
}

// Where Qt parses and rewrites private copies of the file: a file system in memory where there is
// one, since Qt forces each file it writes out to the disk, and these are thrown away at once.
QString scratchTemplate()
{
    static const QString folder = [] {
        for (const QString &candidate :
             {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/dev/shm")}) {
            const QFileInfo info(candidate);
            if (!candidate.isEmpty() && info.isDir() && info.isWritable())
                return info.absoluteFilePath();
        }
        return QDir::tempPath();
    }();
    return folder + QStringLiteral("/pairlings-store-XXXXXX.ini");
}

// Qt's own parse of the bytes, through a private file that no other object of Qt's settings
// cache has seen: Qt reuses a parse while a file's size and modification time (in whole
// milliseconds) stay the same, and two saves of the table within one millisecond can have the
// same size.
std::optional<QMap<QString, QVariant>> parseWithQt(const QByteArray &bytes)
{
    QTemporaryFile scratch(scratchTemplate());
    if (!scratch.open() || !writeAll(scratch, bytes))
        return std::nullopt;
    scratch.close();
    QMap<QString, QVariant> values;
    const QSettings settings(scratch.fileName(), QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError)
        return std::nullopt;
    // An empty key (a line "=x") is one that nobody can ask for.
    for (const QString &key : settings.allKeys()) {
        if (!key.isEmpty())
            values.insert(key, settings.value(key));
    }
    return values;
}

// Qt's rewrite of the bytes with the changes made, in Qt's own format. Qt 6.4 puts a file whose
// end could not be written in the place of the old one and reports success (QSaveFile::commit()
// misses a failed final flush), so the rewrite is only tried with ample room for it.
std::optional<QByteArray> rewriteWithQt(const QByteArray &bytes,
                                        const QList<IniFile::Change> &changes)
{
    qint64 room = 4 * bytes.size() + 65536;
    for (const IniFile::Change &change : changes)
        room += 24 * (change.path.size() + change.text.size());
    if (QStorageInfo(QFileInfo(scratchTemplate()).absolutePath()).bytesAvailable() < room)
        return std::nullopt;
    QTemporaryFile scratch(scratchTemplate());
    if (!scratch.open() || !writeAll(scratch, bytes))
        return std::nullopt;
    scratch.close();
    {
        QSettings settings(scratch.fileName(), QSettings::IniFormat);
        for (const IniFile::Change &change : changes)
            settings.setValue(change.path, change.text);
        settings.sync();
        if (settings.status() == QSettings::AccessError)
            return std::nullopt;
    }
    QFile rewritten(scratch.fileName());
    if (!rewritten.open(QIODevice::ReadOnly))
        return std::nullopt;
    return rewritten.readAll();
}

QMap<QString, QVariant> textCommas(QMap<QString, QVariant> values)
{
    for (QVariant &value : values) {
        if (value.metaType().id() == QMetaType::QString)
            value = value.toString().replace(QChar(CommaMarkChar), QLatin1Char(','));
    }
    return values;
}

enum class Rewrite { Faithful, Lossy, Broken };

// How the values read after Qt's rewrite compare with what was there and the changes. Qt cannot
// write back everything it reads: an @Variant of a number, for one, comes back as the number's
// text, and some damaged files lose keys or change texts. That is lossy, and the file as it was is
// kept. A change that does not read back as written means the write did not work.
Rewrite compare(const QMap<QString, QVariant> &before, const QList<IniFile::Change> &changes,
                const QMap<QString, QVariant> &after)
{
    QMap<QString, QVariant> expected = before;
    for (const IniFile::Change &change : changes) {
        const QVariant value = after.value(change.path);
        if (value.metaType().id() != QMetaType::QString || value.toString() != change.text)
            return Rewrite::Broken;
        expected.insert(change.path, change.text);
    }
    if (expected.keys() != after.keys())
        return Rewrite::Lossy;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant &other = after.value(it.key());
        if (it->metaType() != other.metaType())
            return Rewrite::Lossy;
        if (it->metaType().id() == QMetaType::QString && *it != other)
            return Rewrite::Lossy;
    }
    return Rewrite::Faithful;
}

// The name of a copy beside the file that says what it is, and that no file has yet.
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

QString keepCopy(const QString &file, const QByteArray &bytes)
{
    const QFileInfo info(file);
    for (int attempt = 1; attempt <= 100; ++attempt) {
        QFile copy(copyName(info, attempt));
        if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (copy.exists())
                continue;
            return {};
        }
        if (!writeAll(copy, bytes, true)) {
            copy.remove();
            return {};
        }
        copy.close();
        return copy.fileName();
    }
    return {};
}

// Writes the new file in full beside the old one (so on the same file system: a full disk shows
// here, before anything is replaced) and then renames it over the old one, which the system does
// in one step.
bool replaceFile(const QString &file, const QByteArray &bytes)
{
    QTemporaryFile temp(file + QStringLiteral(".XXXXXX"));
    if (!temp.open() || !writeAll(temp, bytes, true))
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

bool isLeftoverSuffix(QStringView suffix)
{
    if (suffix.size() != 6)
        return false;
    for (const QChar c : suffix) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return true;
}

// Temporary files of writers killed half-way: this store's own, those of Qt's settings writer
// (the same pattern) and those of an earlier room check. Only called with the lock held, so no
// live writer owns one.
void clearLeftovers(const QString &file)
{
    const QFileInfo info(file);
    const QString name = info.fileName();
    QDir dir = info.dir();
    const QStringList found =
        dir.entryList({name + QStringLiteral(".??????"), name + QStringLiteral(".room-??????")},
                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : found) {
        if (isLeftoverSuffix(QStringView(entry).right(6)))
            dir.remove(entry);
    }
}

// Private copies that a killed instance left in the scratch folder. Another instance may be
// reading through one right now, so only those an hour old go.
void clearOldScratch()
{
    QDir dir = QFileInfo(scratchTemplate()).dir();
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QFileInfoList found = dir.entryInfoList({QStringLiteral("pairlings-store-*.ini*")},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : found) {
        if (entry.lastModified() < hourAgo)
            dir.remove(entry.fileName());
    }
}

} // namespace

IniSnapshot IniSnapshot::parse(const QByteArray &bytes, const QString &file)
{
    IniSnapshot snapshot;
    if (bytes.isEmpty())
        return snapshot;
    // The same bytes parse the same way, so a few recent parses are kept: every store object
    // and every read of an unchanged file would otherwise parse it again.
    static QMutex mutex;
    static QList<std::pair<QByteArray, IniSnapshot>> recent;
    const QMutexLocker locker(&mutex);
    for (const auto &[seen, parsed] : std::as_const(recent)) {
        if (seen == bytes)
            return parsed;
    }
    const bool marked = !bytes.contains(CommaMark);
    const std::optional<QMap<QString, QVariant>> values =
        parseWithQt(marked ? scan(bytes).commasAsText : bytes);
    if (values) {
        snapshot.m_values = marked ? textCommas(*values) : *values;
        recent.prepend({bytes, snapshot});
        if (recent.size() > 8)
            recent.removeLast();
        return snapshot;
    }
    const QSettings settings(file, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        if (!key.isEmpty())
            snapshot.m_values.insert(key, settings.value(key));
    }
    return snapshot;
}

bool IniSnapshot::hasGroup(const QString &group) const
{
    if (group.isEmpty())
        return true;
    const QString prefix = group + u'/';
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (it.key().startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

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

std::optional<QByteArray> IniFile::contents() const
{
    QFile file(target());
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

std::unique_ptr<QLockFile> IniFile::lock() const
{
    const QString file = target();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return nullptr;
    const QString lockName = file + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(lockName);
    const QDeadlineTimer deadline(WaitForLockMs);
    for (;;) {
        if (lock->tryLock(0))
            break;
        if (lock->error() != QLockFile::LockFailedError || deadline.hasExpired())
            return nullptr;
        // A writer killed between creating its lock file and filling it in leaves an empty one,
        // which Qt takes for stale only after 30 s. A live writer keeps its lock file locked
        // (removeStaleLockFile() then leaves it); the short age spares one that has just been
        // created and is about to be.
        const QDateTime modified = QFileInfo(lockName).lastModified();
        if (modified.isValid() && modified.msecsTo(QDateTime::currentDateTime()) > 100)
            lock->removeStaleLockFile();
        QThread::msleep(10);
    }
    clearLeftovers(file);
    clearOldScratch();
    return lock;
}

IniFile::Written IniFile::write(const QByteArray &before, const QList<Change> &changes) const
{
    Written result;
    const Scan found = scan(before);
    bool marked = !before.contains(CommaMark);
    for (const Change &change : changes)
        marked = marked && !change.text.contains(QChar(CommaMarkChar));
    const QByteArray source = marked ? found.commasAsText : before;

    std::optional<QByteArray> after = rewriteWithQt(source, changes);
    if (!after)
        return result;
    const std::optional<QMap<QString, QVariant>> sourceValues =
        source.isEmpty() ? QMap<QString, QVariant>() : parseWithQt(source);
    const std::optional<QMap<QString, QVariant>> afterValues = parseWithQt(*after);
    if (!sourceValues || !afterValues)
        return result;
    const Rewrite rewrite = compare(*sourceValues, changes, *afterValues);
    if (rewrite == Rewrite::Broken)
        return result;
    if (marked)
        after->replace(CommaMark, ",");

    const QString file = target();
    if (!found.whole || rewrite == Rewrite::Lossy) {
        result.keptCopy = keepCopy(file, before);
        if (result.keptCopy.isEmpty())
            return result;
    }
    if (!replaceFile(file, *after)) {
        // Nothing was changed, so the copy says nothing the file does not.
        if (!result.keptCopy.isEmpty())
            QFile::remove(std::exchange(result.keptCopy, QString()));
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace store
