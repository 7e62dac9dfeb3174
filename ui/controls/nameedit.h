// A one-line edit box for a name, with a limit on typing only: the player cannot type, paste or
// drop the text beyond the limit (counted in characters as a person counts them) nor put in
// control characters or line breaks, but a longer text that the program puts in is shown whole
// and can be shortened. Its whole text is selected when the focus arrives from the keyboard or with
// the window, so that typing replaces it.
#pragma once

#include <QLineEdit>

namespace ui {

class TypingLimit;

class NameEdit : public QLineEdit {
    Q_OBJECT
public:
    NameEdit(QWidget *parent, const QString &name, QRect geometry, int typingLimit);

    // Puts in a text from the program, whole, whatever its length.
    void showText(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TypingLimit *m_limit;
};

} // namespace ui
