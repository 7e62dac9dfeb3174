// What the file and the registry share: the texts read as numbers and flags, the messages.
#include "store/regini.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <limits>

namespace store {

QString RegIni::settingsPath(const QString &key) const
{
    static const QString prefix = QStringLiteral("Software\\Quillbrook\\Pairlings\\");
    QString path = key;
    if (!m_registry && path.startsWith(prefix, Qt::CaseInsensitive))
        path.remove(0, prefix.size());
    return path.replace(u'\\', u'/');
}

QString RegIni::invalidDataType(const QString &name)
{
    return QCoreApplication::translate("store::RegIni", "Invalid data type for '%1'").arg(name);
}

// The key is created by the first write into it, so a failed write names what it could not do.
game::PlatformError RegIni::writeFailure(bool keyExisted, const QString &key,
                                         const QList<NamedText> &values)
{
    const QString name = values.isEmpty() ? QString() : values.first().name;
    return game::PlatformError(
        keyExisted
            ? QCoreApplication::translate("store::RegIni", "Failed to set data for '%1'").arg(name)
            : QCoreApplication::translate("store::RegIni", "Failed to create key %1").arg(key));
}

QString RegIni::keptCopyNotice(const QString &copy)
{
    return QCoreApplication::translate(
               "store::RegIni",
               "Part of the settings file could not be read or kept as it was, so the file as it "
               "was is kept in %1. Pairlings has written a new settings file and goes on with it.")
        .arg(copy);
}

QString RegIni::ReadText(const QString &key, const QString &name, const QString &defaultText) const
{
    return readValue(settingsPath(key), name).value_or(defaultText);
}

// Leading blanks, an optional sign, then decimal digits, or hexadecimal ones after "$", "x" or
// "0x", and nothing after them, within 32 signed bits: "$FFFFFFFF" is out of range, not -1.
qint32 RegIni::ReadNumber(const QString &key, const QString &name, qint32 defaultNumber) const
{
    static const QRegularExpression form(
        QStringLiteral("^[ \\t]*([+-]?)(?:(?:\\$|0[xX]|[xX])([0-9A-Fa-f]+)|([0-9]+))\\z"));
    const QRegularExpressionMatch match =
        form.match(readValue(settingsPath(key), name).value_or(""));
    const bool hex = match.hasCaptured(2);
    bool ok = false;
    const qint64 magnitude = match.captured(hex ? 2 : 3).toLongLong(&ok, hex ? 16 : 10);
    const qint64 number = match.captured(1) == u"-" ? -magnitude : magnitude;
    return ok && number >= std::numeric_limits<qint32>::min() &&
                   number <= std::numeric_limits<qint32>::max()
               ? qint32(number)
               : defaultNumber;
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

} // namespace store
