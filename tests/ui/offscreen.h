// What the user-interface tests share about the offscreen platform.
#pragma once

#include <QtGlobal>

namespace testing {

// The offscreen platform has no window shapes and no stacking, and says so on every window;
// those lines would drown the test's own output.
inline void quietOffscreenWarnings()
{
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (!message.startsWith(QLatin1String("This plugin does not support")))
                previous(type, context, message);
        });
}

} // namespace testing
