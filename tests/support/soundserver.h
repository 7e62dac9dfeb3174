// The private sound servers of the tests (tests/soundserver.sh), for the tests that start them.
#pragma once

#include <QString>
#include <QStringList>

namespace testing {

// Runs tests/soundserver.sh with these arguments to its end ("start KIND DIR", "stop DIR", "down
// DIR", "up DIR") and returns its exit status: 2 when the server's programs are missing, -1 when
// it hung or crashed. Its output goes to output when one is given, otherwise on to the test's.
int serverScript(const QStringList &args, QString *output = nullptr);

} // namespace testing
