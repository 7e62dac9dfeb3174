// The settings store in memory.
#include "tests/support/memorystore.h"

#include "game/platformerror.h"

namespace testing {

// Keeps settings as text under a key and a name, in a Contents block that stores made by share()
// hold jointly, so a write, a simulated failure or a pending notice set through one store is seen
// by the others. Numbers and flags are stored as decimal text and parsed again on reading. The
// typed reads all go through read(), which tells a missing value from one that is not text.
MemoryStore::MemoryStore() : MemoryStore(std::make_shared<Contents>()) {}

MemoryStore::MemoryStore(std::shared_ptr<Contents> contents) : m_contents(std::move(contents)) {}

std::unique_ptr<MemoryStore> MemoryStore::share() const
{
    return std::unique_ptr<MemoryStore>(new MemoryStore(m_contents));
}

bool MemoryStore::isEmpty() const
{
    return m_contents->keys.isEmpty();
}

void MemoryStore::putNotText(const QString &key, const QString &name)
{
    // An empty optional marks a value that exists but is not text; reading it throws instead of
    // giving the default.
    m_contents->keys[key][name] = std::nullopt;
}

void MemoryStore::setWritesFail(bool fail)
{
    m_contents->writesFail = fail;
}

void MemoryStore::setNoticeAtNextWrite(const QString &notice)
{
    m_contents->pendingNotice = notice;
}

std::optional<QString> MemoryStore::read(const QString &key, const QString &name) const
{
    const auto values = m_contents->keys.constFind(key);
    // Absence must be ruled out first, since value() would also give an empty optional for a
    // missing name.
    if (values == m_contents->keys.cend() || !values->contains(name))
        return std::nullopt;
    const std::optional<QString> value = values->value(name);
    if (!value)
        throw game::PlatformError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value;
}

QString MemoryStore::ReadText(const QString &key, const QString &name,
                              const QString &defaultText) const
{
    return read(key, name).value_or(defaultText);
}

qint32 MemoryStore::ReadNumber(const QString &key, const QString &name, qint32 defaultNumber) const
{
    const std::optional<QString> text = read(key, name);
    bool ok = false;
    const qint32 number = text ? text->toInt(&ok) : 0;
    // Text that does not parse, such as "12a", gives the default, just as a missing value does.
    return ok ? number : defaultNumber;
}

bool MemoryStore::ReadFlag(const QString &key, const QString &name, bool defaultFlag) const
{
    return ReadNumber(key, name, defaultFlag ? 1 : 0) != 0;
}

void MemoryStore::WriteText(const QString &key, const QString &name, const QString &text)
{
    WriteTexts(key, QList<NamedText>{{name, text}});
}

void MemoryStore::WriteNumber(const QString &key, const QString &name, qint32 number)
{
    WriteText(key, name, QString::number(number));
}

void MemoryStore::WriteFlag(const QString &key, const QString &name, bool flag)
{
    WriteText(key, name, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

void MemoryStore::WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose)
{
    // Runs before the failure check, so compose is called even when the write then fails.
    const QList<NamedText> values = compose();
    if (m_contents->writesFail) {
        // The key is created by the first write into it.
        throw game::PlatformError(m_contents->keys.contains(key)
                                      ? QStringLiteral("Failed to set data for '%1'")
                                            .arg(values.isEmpty() ? QString() : values.first().name)
                                      : QStringLiteral("Failed to create key %1").arg(key));
    }
    // Returning here keeps an empty write from creating the key or using up the pending notice.
    if (values.isEmpty())
        return;
    auto &stored = m_contents->keys[key];
    for (const NamedText &value : values)
        stored[value.name] = value.text;
    // Cleared before the handler runs, so the notice is given once at most, even if the handler
    // writes again.
    const QString notice = std::exchange(m_contents->pendingNotice, QString());
    if (!notice.isEmpty() && m_notice)
        m_notice(notice);
}

} // namespace testing
