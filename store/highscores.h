// The high-score table: ten records, best first, loaded from and saved to the settings store.
#pragma once

#include "store/platformerror.h"
#include "store/regini.h"

#include <QList>
#include <QString>

#include <functional>

namespace store {

struct TRekord {
    QString Name;
    qint32 Score = 0;

    friend bool operator==(const TRekord &, const TRekord &) = default;
};

class HighScoreList {
public:
    // The table of a first run: "Quillbrook" with 400 down to 40, so the table has its ten records
    // even before a load or after one that failed.
    HighScoreList();

    // Reads pont1, nev1, ..., pont10, nev10 and sorts. A store error ends the load at the value
    // that failed and propagates; the table then holds the records read before it and the
    // defaults of the ranks from there on, sorted.
    void LoadHighScores(const RegIni &ini);
    // The same reads, but a value that cannot be read counts as absent: it takes its default,
    // the load goes on, and the error goes to onError. Start-up uses this so that one damaged
    // value never costs the player the rest of the table.
    void LoadHighScores(const RegIni &ini,
                        const std::function<void(const PlatformError &)> &onError);
    // -1 when a comes first (higher score), 0 for equal scores, +1 otherwise; names play no part.
    static int CompareByScore(const TRekord &a, const TRekord &b);
    void SortHighScores();
    // Replaces the record at rank 10, sorts and saves. A store error leaves the table in memory
    // changed and the values written before the failure stored.
    void InsertHighScore(const QString &name, qint32 score, RegIni &ini);
    // Writes nev1, pont1, ..., nev10, pont10 in the order of the table in memory.
    void SaveHighScores(RegIni &ini) const;

    const QList<TRekord> &records() const { return m_records; }
    qint32 lowestScore() const;
    bool qualifies(qint32 score) const { return score >= lowestScore(); }

private:
    void quickSort(qsizetype lo, qsizetype hi);

    QList<TRekord> m_records;
};

} // namespace store
