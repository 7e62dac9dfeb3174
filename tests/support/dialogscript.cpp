// Answers the program's modal dialogs as they open.
#include "tests/support/dialogscript.h"

#include <QApplication>
#include <QDialog>

namespace testing {

DialogScript::DialogScript()
{
    // A dialog's exec() blocks its caller but runs its own event loop, which still delivers this
    // timer, so poll() can answer it.
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &DialogScript::poll);
    m_poll.start();
}

void DialogScript::expect(bool ok, std::function<void()> whileOpen)
{
    m_answers.append({ok, std::move(whileOpen)});
}

void DialogScript::poll()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    shown.append(dialog);
    if (m_answers.isEmpty()) {
        ++unexpected;
        dialog->reject();
        return;
    }
    // Taken off the list before whileOpen runs, so the callback can call expect() without
    // disturbing the answer in use.
    const Answer answer = m_answers.takeFirst();
    if (answer.whileOpen)
        answer.whileOpen();
    answer.ok ? dialog->accept() : dialog->reject();
}

} // namespace testing
