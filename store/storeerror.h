// The store's one error type: what went wrong, in the words the player sees.
#pragma once

#include <QString>

#include <stdexcept>

namespace store {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &message);

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace store
