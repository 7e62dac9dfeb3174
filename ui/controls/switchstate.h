// What a switch drawn as a picture tells a screen reader when it is flipped.
#pragma once

#include <QAccessible>
#include <QWidget>

namespace ui {

// A check box's own event, so that Orca reads the new state as it does a check box's.
inline void tellSwitchFlipped(QWidget *control)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace ui
