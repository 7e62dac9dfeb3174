// What the user-interface tests share about the offscreen platform.
#include "tests/support/offscreen.h"

#include <QString>
#include <QtGlobal>

namespace testing {

void quietOffscreenWarnings()
{
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(QLatin1String("This plugin does not support")))
                previous(type, context, message);
        });
}

} // namespace testing
