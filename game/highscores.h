// The high-score table: ten records, best first, loaded from and saved to the settings store.
#pragma once

#include "game/platformerror.h"
#include "game/settingsstore.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace game {

struct TRekord {
    QString Name;
    qint32 Score = 0;

    friend bool operator==(const TRekord &, const TRekord &) = default;
};

class HighScoreList {
public:
    // The table of the board of that many pairs, as a first run has it: "Quillbrook" with 400
    // down to 40 on the board of 24 pairs (scaled to a smaller board's pairs), so the table has
    // its ten records even before a load or after one that failed. Each board's table lives under
    // a key of its own.
    explicit HighScoreList(int pairs = 24);

    // Reads pont1, nev1, ..., pont10, nev10 and sorts. A store error ends the load at the value
    // that failed and propagates; the table then holds the records read before it and the
    // defaults of the ranks from there on, sorted.
    void LoadHighScores(const SettingsStore &ini);
    // The same reads, but a value that cannot be read counts as absent: it takes its default,
    // the load goes on, and the error goes to onError. Start-up uses this so that one damaged
    // value never costs the player the rest of the table.
    void LoadHighScores(const SettingsStore &ini,
                        const std::function<void(const PlatformError &)> &onError);
    // -1 when a comes first (higher score), 0 for equal scores, +1 otherwise; names play no part.
    static int CompareByScore(const TRekord &a, const TRekord &b);
    void SortHighScores();
    // Replaces the record at rank 10, sorts and saves. Another instance of the game may have
    // saved records since this table was loaded or last saved; then the table is first taken
    // from the store, with this table's unsaved records in it, and the new record goes into that,
    // if it still qualifies. A store error leaves the table in memory changed and the store as
    // it was.
    void InsertHighScore(const QString &name, qint32 score, SettingsStore &ini);
    // Writes nev1, pont1, ..., nev10, pont10 in the order of the table in memory, in one step:
    // a failure or a kill leaves the stored table as it was.
    void SaveHighScores(SettingsStore &ini);

    const QList<TRekord> &records() const { return m_records; }
    // The board whose table this is, by its pairs.
    int pairs() const { return m_pairs; }
    qint32 lowestScore() const;
    bool qualifies(qint32 score) const { return score >= lowestScore(); }

private:
    void quickSort(qsizetype lo, qsizetype hi);
    void insert(const TRekord &record);
    QList<SettingsStore::NamedText> values() const;
    // The stored records in stored order, each value that cannot be read counting as absent.
    QList<TRekord> storedRecords(const SettingsStore &ini) const;

    int m_pairs;
    QString m_key;
    QList<TRekord> m_records;
    // The records as this table last read or wrote them in the store, in stored order; none
    // before a load.
    std::optional<QList<TRekord>> m_stored;
    // Records inserted since the last save that worked.
    QList<TRekord> m_unsaved;
};

} // namespace game
