// The settings store on Windows: the registry (or a given INI file), through QSettings.
#include "store/regini.h"

#include <QSettings>

namespace store {

// Qt opens the key a QSettings object is given with write access, creating it, even to read from
// it. Rooted at HKEY_CURRENT_USER itself, which always exists, a read opens its subkeys read-only
// and creates nothing; a write creates the missing levels of its path.
RegIni::RegIni() : m_location(QStringLiteral("HKEY_CURRENT_USER")), m_registry(true) {}

RegIni::RegIni(const QString &iniFile) : m_location(iniFile) {}

std::optional<QString> RegIni::readValue(const QString &group, const QString &name) const
{
    const QSettings settings(m_location,
                             m_registry ? QSettings::NativeFormat : QSettings::IniFormat);
    const QVariant value = settings.value(group + u'/' + name);
    if (value.isValid() && value.metaType().id() != QMetaType::QString)
        throw invalidDataType(name);
    return value.isValid() ? std::optional(value.toString()) : std::nullopt;
}

void RegIni::WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose)
{
    const QString group = settingsPath(key);
    const QList<NamedText> values = compose();
    if (values.isEmpty())
        return;
    QSettings writer(m_location, m_registry ? QSettings::NativeFormat : QSettings::IniFormat);
    const qsizetype slash = group.lastIndexOf(u'/');
    writer.beginGroup(group.first(qMax(slash, qsizetype(0))));
    const bool existed =
        writer.childGroups().contains(group.sliced(slash + 1), Qt::CaseInsensitive);
    writer.endGroup();
    for (const NamedText &value : values)
        writer.setValue(group + u'/' + value.name, value.text);
    writer.sync();
    if (writer.status() != QSettings::NoError)
        throw writeFailure(existed, key, values);
}

} // namespace store
