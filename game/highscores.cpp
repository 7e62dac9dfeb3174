// The high-score table and its sort.
#include "game/highscores.h"

#include "game/platformerror.h"
#include "game/settings.h"

#include <QScopeGuard>

#include <utility>

namespace game {

using settings::defaultHighScore;
using settings::DefaultHighScoreName;
using settings::highScoreName;
using settings::HighScoreRanks;
using settings::highScoreScore;

HighScoreList::HighScoreList(int pairs) : m_pairs(pairs), m_key(settings::highScoreKey(pairs))
{
    for (int rank = HighScoreRanks; rank >= 1; --rank)
        m_records.append(TRekord{DefaultHighScoreName, defaultHighScore(rank, m_pairs)});
}

void HighScoreList::LoadHighScores(const SettingsStore &ini,
                                   const std::function<void(const PlatformError &)> &onError)
{
    // The rest of the game counts on ten records: a rank not read keeps its default.
    QList<TRekord> loaded;
    for (int rank = 1; rank <= HighScoreRanks; ++rank)
        loaded.append(TRekord{DefaultHighScoreName, defaultHighScore(rank, m_pairs)});
    m_stored.reset();
    const auto sorted = qScopeGuard([&] {
        m_records = loaded;
        SortHighScores();
    });
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        TRekord record = loaded[rank - 1];
        try {
            record.Score = ini.ReadNumber(m_key, highScoreScore(rank), record.Score);
        } catch (const PlatformError &error) {
            onError(error);
        }
        try {
            record.Name = ini.ReadText(m_key, highScoreName(rank), record.Name);
        } catch (const PlatformError &error) {
            onError(error);
        }
        loaded[rank - 1] = record; // an error that ends the load leaves the rank's defaults
    }
    m_stored = loaded;
}

void HighScoreList::LoadHighScores(const SettingsStore &ini)
{
    LoadHighScores(ini, [](const PlatformError &error) { throw error; });
}

QList<TRekord> HighScoreList::storedRecords(const SettingsStore &ini) const
{
    HighScoreList stored(m_pairs);
    stored.LoadHighScores(ini, [](const PlatformError &) {});
    return *stored.m_stored;
}

int HighScoreList::CompareByScore(const TRekord &a, const TRekord &b)
{
    if (a.Score > b.Score)
        return -1;
    if (a.Score < b.Score)
        return 1;
    return 0;
}

// The order this sort leaves is the order the table shows and saves, so it is kept exactly,
// equal scores included. It is not stable: in a table already in order, two records with the same
// score change places and three come out reversed, so a new score equal to older ones lands above
// them.
void HighScoreList::SortHighScores()
{
    if (!m_records.isEmpty())
        quickSort(0, m_records.size() - 1);
}

void HighScoreList::quickSort(qsizetype lo, qsizetype hi)
{
    qsizetype i = lo;
    do {
        i = lo;
        qsizetype j = hi;
        // A copy: exchanges may move the pivot record, but the whole partition compares with it.
        const TRekord pivot = m_records[(lo + hi) / 2];
        do {
            while (CompareByScore(m_records[i], pivot) < 0)
                ++i;
            while (CompareByScore(m_records[j], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(m_records[i], m_records[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (lo < j)
            quickSort(lo, j);
        lo = i;
    } while (i < hi);
}

void HighScoreList::insert(const TRekord &record)
{
    if (!m_records.isEmpty())
        m_records.removeLast();
    m_records.append(record);
    SortHighScores();
}

// Two instances of the game share one store. Each saves the whole table, so a table that another
// instance changed after this one read it would lose that instance's records. The table is
// therefore read again, under the store's lock, right before the save; when it is what this
// table last knew, nothing changed and the table in memory is saved as it is, in its own order.
// Otherwise the stored table is taken, sorted as a load sorts it, and the records this table
// never managed to store (saves that failed) and then the new one go into it as insertions
// would, each only if it still qualifies against the records already there.
void HighScoreList::InsertHighScore(const QString &name, qint32 score, SettingsStore &ini)
{
    const TRekord record{name, score};
    bool saved = false;
    const auto keepUnsaved = qScopeGuard([&] {
        if (!saved)
            m_unsaved.append(record);
    });
    ini.WriteTexts(m_key, [&] {
        const QList<TRekord> stored = storedRecords(ini);
        if (m_stored && stored == *m_stored) {
            insert(record);
        } else {
            m_records = stored;
            SortHighScores();
            for (const TRekord &r : m_unsaved + QList<TRekord>{record}) {
                if (qualifies(r.Score))
                    insert(r);
            }
        }
        return values();
    });
    saved = true;
    m_stored = m_records;
    m_unsaved.clear();
}

QList<SettingsStore::NamedText> HighScoreList::values() const
{
    QList<SettingsStore::NamedText> values;
    for (int rank = 1; rank <= m_records.size(); ++rank) {
        const TRekord &record = m_records[rank - 1];
        values.append({highScoreName(rank), record.Name});
        values.append({highScoreScore(rank), QString::number(record.Score)});
    }
    return values;
}

void HighScoreList::SaveHighScores(SettingsStore &ini)
{
    ini.WriteTexts(m_key, values());
    m_stored = m_records;
    m_unsaved.clear();
}

qint32 HighScoreList::lowestScore() const
{
    return m_records.isEmpty() ? 0 : m_records.constLast().Score;
}

} // namespace game
