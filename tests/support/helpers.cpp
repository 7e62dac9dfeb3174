// Small helpers the tests share.
#include "tests/support/helpers.h"

#include <algorithm>

namespace testing {

qint64 numberFromEnvironment(const char *name, qint64 fallback)
{
    bool ok = false;
    // Text such as 12x clears ok, while 0 is kept as a real value.
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

QList<game::TRekord> asSet(QList<game::TRekord> table)
{
    // Highest score first, ties by name: Bob 50, Ann 50 becomes Ann 50, Bob 50.
    std::sort(table.begin(), table.end(), [](const game::TRekord &a, const game::TRekord &b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Name < b.Name;
    });
    return table;
}

} // namespace testing
