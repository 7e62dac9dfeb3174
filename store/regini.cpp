// The settings store: an INI file of its own, or the registry on Windows through QSettings.
#include "store/regini.h"

#include "store/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>

#include <limits>

namespace store {

using game::PlatformError;

namespace {

// The INI file belongs to the game alone, so the registry prefix is dropped there: the key
// Software\Quillbrook\Pairlings\Settings is the group [Settings].
const QString IniPrefix = QStringLiteral("Software\\Quillbrook\\Pairlings\\");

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

// Leading blanks, an optional sign, then decimal digits, or hexadecimal ones after "$", "x" or
// "0x", and nothing after them. Hexadecimal is held to the same signed range as decimal, so
// "$FFFFFFFF" is out of range rather than -1.
std::optional<qint32> toNumber(QStringView text)
{
    while (text.startsWith(u' ') || text.startsWith(u'\t'))
        text = text.sliced(1);
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    int base = 10;
    for (const QStringView prefix : {u"$", u"0x", u"0X", u"x", u"X"}) {
        if (base == 10 && text.startsWith(prefix)) {
            base = 16;
            text = text.sliced(prefix.size());
        }
    }
    qint64 magnitude = 0;
    for (const QChar c : text) {
        const int digit =
            c.isDigit() && c.unicode() < 128 ? c.digitValue()
            : base == 16 && c.isLetter() && c.unicode() < 128
                ? (c.toLower().unicode() <= u'f' ? c.toLower().unicode() - u'a' + 10 : -1)
                : -1;
        magnitude = magnitude * base + digit;
        if (digit < 0 || magnitude > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (text.isEmpty() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

// Anything but text was put there by something other than this game, which writes text only,
// and is refused with the read error, as a registry value of another type would be.
QString textOf(const std::optional<QString> &text, const QString &name)
{
    if (!text)
        throw PlatformError(invalidDataType(name));
    return *text;
}

} // namespace

RegIni::RegIni()
#ifdef Q_OS_WIN
    // Qt opens the key a QSettings object is given with write access, creating it, even to read
    // from it. Rooted at HKEY_CURRENT_USER itself, which always exists, a read opens its subkeys
    // read-only and creates nothing; a write creates the missing levels of its path.
    : m_location(QStringLiteral("HKEY_CURRENT_USER")), m_format(QSettings::NativeFormat)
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
    return path.replace(u'\\', u'/');
}

std::optional<QString> RegIni::readValue(const QString &key, const QString &name) const
{
    const QString path = joinPath(settingsPath(key), name);
    if (m_format == QSettings::IniFormat) {
        // A file that cannot be read holds nothing the game can use: every value its default.
        const IniText stored = IniFile(m_location).read().text();
        return stored.contains(path) ? std::optional(textOf(stored.text(path), name))
                                     : std::nullopt;
    }
    const QSettings settings(m_location, m_format);
    if (!settings.contains(path))
        return std::nullopt;
    const QVariant value = settings.value(path);
    return textOf(value.metaType().id() == QMetaType::QString ? std::optional(value.toString())
                                                              : std::nullopt,
                  name);
}

QString RegIni::ReadText(const QString &key, const QString &name, const QString &defaultText) const
{
    return readValue(key, name).value_or(defaultText);
}

qint32 RegIni::ReadNumber(const QString &key, const QString &name, qint32 defaultNumber) const
{
    const std::optional<QString> text = readValue(key, name);
    return text ? toNumber(*text).value_or(defaultNumber) : defaultNumber;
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

void RegIni::writeRegistry(const QString &key, const std::function<QList<NamedText>()> &compose)
{
    const QString group = settingsPath(key);
    const QList<NamedText> values = compose();
    if (values.isEmpty())
        return;
    QSettings writer(m_location, m_format);
    const qsizetype slash = group.lastIndexOf(u'/');
    writer.beginGroup(group.left(std::max<qsizetype>(slash, 0)));
    const bool existed = writer.childGroups().contains(group.mid(slash + 1), Qt::CaseInsensitive);
    writer.endGroup();
    for (const NamedText &value : values)
        writer.setValue(joinPath(group, value.name), value.text);
    writer.sync();
    if (writer.status() != QSettings::NoError)
        throw PlatformError(existed ? failedToSetData(values.first().name)
                                    : failedToCreateKey(key));
}

void RegIni::WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose)
{
    if (m_format != QSettings::IniFormat) {
        writeRegistry(key, compose);
        return;
    }
    const QString group = settingsPath(key);
    const IniFile file(m_location);
    // The message of a failure: the key is created by the first write into it.
    const auto failure = [&](const QList<NamedText> &values, const IniFile::Contents &stored) {
        const QString name = values.isEmpty() ? QString() : values.first().name;
        return PlatformError(stored.text().hasGroup(group) ? failedToSetData(name)
                                                           : failedToCreateKey(key));
    };
    IniFile::Written written;
    {
        const std::unique_ptr<QLockFile> lock = file.lock();
        const QList<NamedText> values = compose();
        if (!lock)
            throw failure(values, file.read());
        if (values.isEmpty())
            return;
        const IniFile::Contents before = file.read();
        QList<IniFile::Change> changes;
        for (const NamedText &value : values)
            changes.append({joinPath(group, value.name), value.text});
        written = file.write(before, changes);
        if (!written.ok)
            throw failure(values, before);
    }
    if (!written.keptCopy.isEmpty() && m_notice)
        m_notice(keptCopyNotice(QDir::toNativeSeparators(written.keptCopy)));
}

} // namespace store
