// The one error type of the platform's services, the settings store and the sound output: what
// went wrong, in the words the player reads in the error box. It lives with the store, the
// library that every other one builds on, so the store can throw it and the rules and the
// windows catch it.
#pragma once

#include <QString>

#include <stdexcept>

namespace store {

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

} // namespace store
