// Runs a task once, right after a widget's first paint.
#include "ui/platform/firstframe.h"

#include <QEvent>
#include <QTimer>

namespace ui {

namespace {

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *widget, std::function<void()> task)
        : QObject(widget), m_task(std::move(task))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        // Painting and handing the frame to the window system happen in one go; a zero timer
        // runs once both are done. The task lives as long as the widget.
        QTimer::singleShot(0, watched, std::move(m_task));
        deleteLater();
        return false;
    }

private:
    std::function<void()> m_task;
};

} // namespace

void afterFirstPaint(QWidget *widget, std::function<void()> task)
{
    new FirstPaint(widget, std::move(task));
}

} // namespace ui
