// Small helpers the tests share.
#pragma once

#include "game/highscores.h"

#include <QList>
#include <QtGlobal>

namespace testing {

// The number in an environment variable (a seed, a count of cases), or the fallback when it is
// unset or not a number.
qint64 numberFromEnvironment(const char *name, qint64 fallback);

// The table as a set of records: the sort of the table is not stable, so a table read back may
// hold two records of equal score the other way round.
QList<game::TRekord> asSet(QList<game::TRekord> table);

} // namespace testing
