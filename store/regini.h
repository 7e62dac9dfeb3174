// The settings store: named text values under registry-style key paths, per user.
#pragma once

#include "game/settingsstore.h"

#include <optional>

namespace store {

// On Windows the registry; elsewhere an INI file of the game's own. Every operation reads the
// store as it stands, so a change made behind the program's back (another instance, a hand edit)
// is seen by the next call. A write waits WaitForLockMs at most for another writer, then fails.
//
// The file is only ever a regular file, or a link the player made in a folder no one else may
// write; anything else in its place reads as empty and is never written, and a file larger than
// MaxFileBytes is not read. A read-only file is not rewritten. A write that would lose part of
// the file (lines it cannot read, comments, values given twice, bytes that are not UTF-8, a file
// too large) first keeps the file as found beside it, and says where through the notice handler.
class RegIni final : public game::SettingsStore {
public:
    // The per-user store, found without touching anything there: on Windows the registry under
    // HKEY_CURRENT_USER, elsewhere $XDG_CONFIG_HOME/Quillbrook/Pairlings.ini (or in ~/.config).
    RegIni();
    explicit RegIni(const QString &iniFile);

    static constexpr qint64 MaxFileBytes = 1 << 20; // no settings file of this game's is larger
    static constexpr int WaitForLockMs = 2000;

    QString ReadText(const QString &key, const QString &name,
                     const QString &fallback) const override;
    qint32 ReadNumber(const QString &key, const QString &name, qint32 fallback) const override;
    bool ReadFlag(const QString &key, const QString &name, bool fallback) const override;
    void WriteText(const QString &key, const QString &name, const QString &text) override;
    void WriteNumber(const QString &key, const QString &name, qint32 number) override;
    void WriteFlag(const QString &key, const QString &name, bool flag) override;
    using game::SettingsStore::WriteTexts;
    void WriteTexts(const QString &key, const std::function<QList<NamedText>()> &compose) override;
    void setNoticeHandler(std::function<void(const QString &)> handler) override
    {
        m_notice = std::move(handler);
    }

    // The INI file (empty for a user without a home), or the registry's root on Windows.
    QString fileName() const { return m_location; }

private:
    QString settingsPath(const QString &key) const; // the registry prefix is no group of a file
    std::optional<QString> readValue(const QString &group, const QString &name) const;
    static game::PlatformError invalidDataType(const QString &name);
    static game::PlatformError writeFailure(bool keyExisted, const QString &key,
                                            const QList<NamedText> &values);

    QString m_location;
    bool m_registry = false;
    std::function<void(const QString &)> m_notice;
};

} // namespace store
