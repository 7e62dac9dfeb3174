// The settings store: named text values under registry-style key paths, per user.
#pragma once

#include "game/settingsstore.h"

#include <QString>

#include <functional>
#include <optional>

namespace store {

// On Windows the registry; elsewhere an INI file of the game's own: sections, key=value lines and
// the escapes a name needs. Every operation reads the store as it stands, so a change made behind
// the program's back (another instance, a hand edit) is seen by the next call. A write waits about
// two seconds at most for another writer to finish, and then fails.
//
// The INI file is only ever a regular file, or a link that the player made in a folder no one
// else may write: anything else in its place reads as empty and is never written, and no more
// than MaxFileBytes of it is read. A file that is read-only is not rewritten. A write that would
// lose part of what the file holds (lines that do not read, comments, repeated values, bytes that
// are not UTF-8, a file far too large to be this game's) first keeps the file as it was beside it,
// and says where through the notice handler once the write is done.
class RegIni final : public game::SettingsStore {
public:
    // The per-user store: $XDG_CONFIG_HOME/Quillbrook/Pairlings.ini (or under ~/.config), found
    // without touching the file; on Windows the registry under HKEY_CURRENT_USER.
    RegIni();
    // A store in one given INI file (tests, tools).
    explicit RegIni(const QString &iniFile);

    // A settings file is a few hundred bytes; one far larger is no file of this game's.
    static constexpr qint64 MaxFileBytes = 1 << 20;
    static constexpr int WaitForLockMs = 2000;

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

    // Where the store lives: the INI file (empty where the user has no home), or the registry
    // root on Windows.
    QString fileName() const { return m_location; }

private:
    // The key as a group of the file: the registry prefix, which the file needs not, dropped.
    QString settingsPath(const QString &key) const;
    std::optional<QString> readValue(const QString &group, const QString &name) const;
    static QString invalidDataType(const QString &name);
    static game::PlatformError writeFailure(bool keyExisted, const QString &key,
                                            const QList<NamedText> &values);
    static QString keptCopyNotice(const QString &copy);

    QString m_location;
    bool m_registry = false;
    std::function<void(const QString &)> m_notice;
};

} // namespace store
