// The one error type of the services the game runs on, the settings store and the sound output:
// what went wrong, in the words the player reads in the error box. The game owns it, so that it
// can catch what any service throws without knowing how the service is built.
#pragma once

#include <QString>

#include <stdexcept>

namespace game {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace game
