// Small helpers the tests share.
#include "tests/support/helpers.h"

#include <algorithm>

namespace testing {

qint64 numberFromEnvironment(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

QList<store::TRekord> asSet(QList<store::TRekord> table)
{
    std::sort(table.begin(), table.end(), [](const store::TRekord &a, const store::TRekord &b) {
        return a.Score != b.Score ? a.Score > b.Score : a.Name < b.Name;
    });
    return table;
}

} // namespace testing
