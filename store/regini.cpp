// What the file and the registry share: texts read as numbers and flags, and the errors.
#include "store/regini.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <limits>

namespace store {

QString RegIni::settingsPath(const QString &key) const
{
    static const QString prefix = QStringLiteral("Software\\Quillbrook\\Pairlings\\");
    const bool dropped = !m_registry && key.startsWith(prefix, Qt::CaseInsensitive);
    return key.sliced(dropped ? prefix.size() : 0).replace(u'\\', u'/');
}

game::PlatformError RegIni::invalidDataType(const QString &name)
{
    return game::PlatformError(
        QCoreApplication::translate("store::RegIni", "Invalid data type for '%1'").arg(name));
}

// The key is made by the first write into it, so a failed write says which of the two failed.
game::PlatformError RegIni::writeFailure(bool keyExisted, const QString &key,
                                         const QList<NamedText> &values)
{
    const QString name = values.isEmpty() ? QString() : values.first().name;
    return game::PlatformError(
        keyExisted
            ? QCoreApplication::translate("store::RegIni", "Failed to set data for '%1'").arg(name)
            : QCoreApplication::translate("store::RegIni", "Failed to create key %1").arg(key));
}

QString RegIni::ReadText(const QString &key, const QString &name, const QString &fallback) const
{
    return readValue(settingsPath(key), name).value_or(fallback);
}

// Leading blanks, an optional sign, then decimal digits, or hexadecimal ones after "$", "x" or
// "0x", and nothing after them, within 32 signed bits: "$FFFFFFFF" is out of range, not -1.
qint32 RegIni::ReadNumber(const QString &key, const QString &name, qint32 fallback) const
{
    static const QRegularExpression form(
        QStringLiteral("^[ \\t]*([+-]?)(?:(?:\\$|0[xX]|[xX])([0-9A-Fa-f]+)|([0-9]+))\\z"));
    const auto match = form.match(readValue(settingsPath(key), name).value_or(QString()));
    const bool hex = match.hasCaptured(2);
    bool ok = false;
    const qint64 magnitude = match.captured(hex ? 2 : 3).toLongLong(&ok, hex ? 16 : 10);
    const qint64 number = match.captured(1) == u"-" ? -magnitude : magnitude;
    using Limits = std::numeric_limits<qint32>;
    return ok && number >= Limits::min() && number <= Limits::max() ? qint32(number) : fallback;
}

bool RegIni::ReadFlag(const QString &key, const QString &name, bool fallback) const
{
    return ReadNumber(key, name, fallback ? 1 : 0) != 0;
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
