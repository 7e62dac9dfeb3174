// The settings store over QSettings: an INI file of its own, or the registry on Windows.
#include "store/regini.h"

#include "store/platformerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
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
    return QCoreApplication::translate("store::RegIni", "Invalid data type for '%1'").arg(name);
}

QString failedToCreateKey(const QString &key)
{
    return QCoreApplication::translate("store::RegIni", "Failed to create key %1").arg(key);
}

QString failedToSetData(const QString &name)
{
    return QCoreApplication::translate("store::RegIni", "Failed to set data for '%1'").arg(name);
}

QString keptCopyNotice(const QString &copy)
{
    return QCoreApplication::translate(
               "store::RegIni",
               "Part of the settings file could not be read or kept as it was, so the file as it "
               "was is kept in %1. Pairlings has written a new settings file and goes on with it.")
        .arg(copy);
}

QString joinPath(const QString &group, const QString &name)
{
    return group.isEmpty() ? name : group + u'/' + name;
}

// What counts as text: a value that Qt hands back as a QString, and a bare "a, b" that Qt would
// take for a list (see IniSnapshot). Everything else was put there by something other than this
// game, which writes text only and lets Qt escape it, and is refused with the read error, as a
// registry value of another type would be:
//  - @ByteArray(...), @Point(...), @Rect(...), @Size(...), @Variant(...) of anything but a string,
//    and @Invalid() or an @ value Qt cannot decode (an invalid QVariant),
//  - on Windows a REG_DWORD, REG_BINARY or REG_MULTI_SZ value.
// Text of unknown @ form ("@Foo(1)"), a quoted "a,b" and an empty value are text.
QString textOf(const QVariant &value, const QString &name)
{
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

const IniSnapshot &RegIni::snapshot() const
{
    const std::optional<QByteArray> bytes = IniFile(m_location).contents();
    // A file that cannot be read holds nothing the game can use: every value takes its default.
    const QByteArray stored = bytes.value_or(QByteArray());
    if (m_parsedBytes != stored) {
        m_parsed = IniSnapshot::parse(stored, m_location);
        m_parsedBytes = stored;
    }
    return m_parsed;
}

std::optional<QString> RegIni::readValue(const QString &key, const QString &name) const
{
    const QString path = joinPath(settingsPath(key), name);
    if (m_format == QSettings::IniFormat) {
        const IniSnapshot &stored = snapshot();
        if (!stored.contains(path))
            return std::nullopt;
        return textOf(stored.value(path), name);
    }
    const QSettings settings(m_location, m_format);
    if (!settings.contains(path))
        return std::nullopt;
    return textOf(settings.value(path), name);
}

QString RegIni::ReadText(const QString &key, const QString &name, const QString &defaultText) const
{
    return readValue(key, name).value_or(defaultText);
}

qint32 RegIni::ReadNumber(const QString &key, const QString &name, qint32 defaultNumber) const
{
    const std::optional<QString> text = readValue(key, name);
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
    WriteTexts(key, QList<NamedText>{{name, text}});
}

void RegIni::WriteNumber(const QString &key, const QString &name, qint32 number)
{
    WriteText(key, name, QString::number(number));
}

void RegIni::WriteFlag(const QString &key, const QString &name, bool flag)
{
    WriteText(key, name, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

void RegIni::WriteTexts(const QString &key, const QList<NamedText> &values)
{
    WriteTexts(key, [&] { return values; });
}

void RegIni::WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose)
{
    const QString group = settingsPath(key);
    if (m_format != QSettings::IniFormat) {
        const QList<NamedText> values = compose();
        if (values.isEmpty())
            return;
        QSettings writer(m_location, m_format);
        const QString failure = keyExists(writer, group) ? failedToSetData(values.first().name)
                                                         : failedToCreateKey(key);
        for (const NamedText &value : values)
            writer.setValue(joinPath(group, value.name), value.text);
        writer.sync();
        if (writer.status() != QSettings::NoError)
            throw PlatformError(failure);
        return;
    }

    const IniFile file(m_location);
    // The message of a failure: the key is created by the first write into it.
    const auto failure = [&](const QList<NamedText> &values, const QByteArray &stored) {
        const QString name = values.isEmpty() ? QString() : values.first().name;
        return PlatformError(IniSnapshot::parse(stored, m_location).hasGroup(group)
                                 ? failedToSetData(name)
                                 : failedToCreateKey(key));
    };

    IniFile::Written written;
    {
        const std::unique_ptr<QLockFile> lock = file.lock();
        if (!lock) {
            // The values are not worked out without the lock; the message names the first of
            // them all the same, as the store holds it now.
            throw failure(compose(), file.contents().value_or(QByteArray()));
        }
        const QList<NamedText> values = compose();
        if (values.isEmpty())
            return;
        const std::optional<QByteArray> before = file.contents();
        if (!before)
            throw failure(values, QByteArray());
        QList<IniFile::Change> changes;
        for (const NamedText &value : values)
            changes.append({joinPath(group, value.name), value.text});
        written = file.write(*before, changes);
        if (!written.ok)
            throw failure(values, *before);
    }
    if (!written.keptCopy.isEmpty() && m_notice)
        m_notice(keptCopyNotice(QDir::toNativeSeparators(written.keptCopy)));
}

} // namespace store
