// The settings store: named text values under registry-style key paths, per user.
#pragma once

#include "game/settingsstore.h"

#include <QSettings>
#include <QString>

#include <functional>
#include <optional>

namespace store {

// On Linux an INI file in QSettings' own format, on Windows the registry. Every operation reads
// the store as it stands, so a change made behind the program's back (another instance, a hand
// edit) is seen by the next call. A write waits about two seconds at most for another writer to
// finish, and then fails.
//
// The INI file is only ever a regular file (or a link to one): anything else in its place reads
// as empty and is never written. A file that is read-only is not rewritten. A write that would
// lose part of what the file holds (lines that do not read, comments, repeated values, a file far
// too large to be this game's) first keeps the file as it was beside it, and says where through
// the notice handler once the write is done.
class RegIni final : public game::SettingsStore {
public:
    // The per-user store: on Linux the INI file $XDG_CONFIG_HOME/Quillbrook/Pairlings.ini, on
    // Windows the registry under HKEY_CURRENT_USER.
    RegIni();
    // A store in one given INI file (tests, tools).
    explicit RegIni(const QString &iniFile);

    QString ReadText(const QString &key, const QString &name,
                     const QString &defaultText) const override;
    qint32 ReadNumber(const QString &key, const QString &name, qint32 defaultNumber) const override;
    bool ReadFlag(const QString &key, const QString &name, bool defaultFlag) const override;

    void WriteText(const QString &key, const QString &name, const QString &text) override;
    void WriteNumber(const QString &key, const QString &name, qint32 number) override;
    void WriteFlag(const QString &key, const QString &name, bool flag) override;

    using game::SettingsStore::WriteTexts;
    void WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose) override;

    void setNoticeHandler(std::function<void(const QString &)> handler) override
    {
        m_notice = std::move(handler);
    }

    // Where the store lives: the INI file, or the registry root on Windows.
    QString fileName() const;

private:
    QString settingsPath(const QString &key) const;
    std::optional<QString> readValue(const QString &key, const QString &name) const;
    void writeRegistry(const QString &key, const std::function<QList<NamedText>()> &compose);

    QString m_location;
    QSettings::Format m_format;
    std::function<void(const QString &)> m_notice;
};

} // namespace store
