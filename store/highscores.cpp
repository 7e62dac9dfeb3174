// The high-score table and its sort.
#include "store/highscores.h"

#include "store/platformerror.h"
#include "store/settings.h"

#include <utility>

namespace store {

using settings::defaultHighScore;
using settings::DefaultHighScoreName;
using settings::highScoreName;
using settings::HighScoreRanks;
using settings::highScoreScore;

HighScoreList::HighScoreList()
{
    for (int rank = HighScoreRanks; rank >= 1; --rank)
        m_records.append(TRekord{DefaultHighScoreName, defaultHighScore(rank)});
}

void HighScoreList::LoadHighScores(const RegIni &ini,
                                   const std::function<void(const PlatformError &)> &onError)
{
    QList<TRekord> loaded;
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        qint32 score = defaultHighScore(rank);
        QString name = DefaultHighScoreName;
        try {
            score = ini.ReadNumber(HighScoreKey, highScoreScore(rank), defaultHighScore(rank));
        } catch (const PlatformError &error) {
            onError(error);
        }
        try {
            name = ini.ReadText(HighScoreKey, highScoreName(rank), DefaultHighScoreName);
        } catch (const PlatformError &error) {
            onError(error);
        }
        loaded.append(TRekord{name, score});
    }
    m_records = loaded;
    SortHighScores();
}

void HighScoreList::LoadHighScores(const RegIni &ini)
{
    QList<TRekord> loaded;
    try {
        for (int rank = 1; rank <= HighScoreRanks; ++rank) {
            const qint32 score =
                ini.ReadNumber(HighScoreKey, highScoreScore(rank), defaultHighScore(rank));
            const QString name =
                ini.ReadText(HighScoreKey, highScoreName(rank), DefaultHighScoreName);
            loaded.append(TRekord{name, score});
        }
    } catch (const PlatformError &) {
        // The rest of the game counts on ten records; the ranks not read keep their defaults.
        for (auto rank = int(loaded.size()) + 1; rank <= HighScoreRanks; ++rank)
            loaded.append(TRekord{DefaultHighScoreName, defaultHighScore(rank)});
        m_records = loaded;
        SortHighScores();
        throw;
    }
    m_records = loaded;
    SortHighScores();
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

void HighScoreList::InsertHighScore(const QString &name, qint32 score, RegIni &ini)
{
    if (!m_records.isEmpty())
        m_records.removeLast();
    m_records.append(TRekord{name, score});
    SortHighScores();
    SaveHighScores(ini);
}

void HighScoreList::SaveHighScores(RegIni &ini) const
{
    for (int rank = 1; rank <= m_records.size(); ++rank) {
        const TRekord &record = m_records[rank - 1];
        ini.WriteText(HighScoreKey, highScoreName(rank), record.Name);
        ini.WriteNumber(HighScoreKey, highScoreScore(rank), record.Score);
    }
}

qint32 HighScoreList::lowestScore() const
{
    return m_records.isEmpty() ? 0 : m_records.constLast().Score;
}

} // namespace store
