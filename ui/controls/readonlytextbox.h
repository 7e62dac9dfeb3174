// A read-only text box: several lines broken between words, on a transparent ground so that the
// window's skin shows through, in a sunken frame, with a vertical scroll bar on a solid track.
#pragma once

#include <QColor>
#include <QPlainTextEdit>

namespace ui {

class ReadOnlyTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    ReadOnlyTextBox(QWidget *parent, const QString &name, QRect geometry);

    // The colour the scroll bar's track is painted in, between the arrows and around the thumb.
    static QColor trackColour() { return {0, 0, 255}; }
};

} // namespace ui
