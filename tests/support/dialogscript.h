// Answers the program's modal dialogs as they open, for tests of the real windows.
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace testing {

// Answers modal dialogs as they open, in the order given, and rejects any other (a message box,
// a dialog nobody expected), so a failing test never hangs on an open dialog.
class DialogScript : public QObject {
public:
    DialogScript();
    // whileOpen runs while the dialog is up, before it is answered.
    void expect(bool ok, std::function<void()> whileOpen = {});

    QList<QWidget *> shown;
    int unexpected = 0;

private:
    struct Answer {
        bool ok;
        std::function<void()> whileOpen;
    };
    void poll();

    QTimer m_poll;
    QList<Answer> m_answers;
};

} // namespace testing
