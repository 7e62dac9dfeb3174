// The INI file behind the settings store where there is no registry: read as one snapshot, written
// in one piece under a lock that is given up after a bounded wait.
#pragma once

#include <QByteArray>
#include <QList>
#include <QLockFile>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace store {

// What an INI file held at one moment, parsed the way QSettings parses it, except that an
// unquoted comma in a value is part of the text: a person who types "Smith, John" means a name,
// not the list that Qt would read.
class IniSnapshot {
public:
    IniSnapshot() = default;
    // Where there is no room for Qt's private copy of the bytes, Qt reads `file` itself, which
    // should hold the same bytes.
    static IniSnapshot parse(const QByteArray &bytes, const QString &file);

    bool contains(const QString &path) const { return m_values.contains(path); }
    QVariant value(const QString &path) const { return m_values.value(path); }
    // Whether any value lies under the group (the group's name compared without case).
    bool hasGroup(const QString &group) const;

private:
    QMap<QString, QVariant> m_values;
};

// The store's file, by name; the name may be a symbolic link, and everything here concerns the
// file the link leads to.
class IniFile {
public:
    explicit IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

    // The file as it stands now; a file that does not exist reads as empty, one that exists but
    // cannot be read as nothing.
    std::optional<QByteArray> contents() const;

    struct Change {
        QString path; // group/name
        QString text;
    };

    // Locks the file against every other writer (another instance of the game, or QSettings in
    // an older one) for the length of one write, within WaitForLockMs or not at all: a lock that
    // a folder, a file another user owns or a hung instance holds must not freeze the game.
    // Holding it, clears the temporary files of writers that were killed before they finished.
    // Null when the lock could not be taken.
    std::unique_ptr<QLockFile> lock() const;
    static constexpr int WaitForLockMs = 2000;

    struct Written {
        bool ok = false;
        // Where the file as found was kept, when the rewrite would have lost some of it.
        QString keptCopy;
    };
    // Rewrites the file from `before` (its contents under the lock) with the changes applied, in
    // one step: the new file is written in full beside the old one and then put in its place,
    // so a kill or a full disk at any moment leaves either the old file or the new one.
    Written write(const QByteArray &before, const QList<Change> &changes) const;

    // The file really written: the name with every symbolic link followed.
    QString target() const;

private:
    QString m_fileName;
};

} // namespace store
