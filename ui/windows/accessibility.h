// What a screen reader finds in the program's windows (through Qt's accessibility, AT-SPI on
// Linux): the cards as buttons named by their place or their animal, the side panel's controls
// by their hints, each counter as one element, the dialogs by what they are, and a notification
// element that announces the course of play.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace assets {
class Catalogue;
}

namespace ui {

class TForm1;

namespace accessibility {

// Hands every control of the program its accessible view; once, after the application exists.
void install();

// Leaves a control out of the screen reader's tree, because another element speaks for it (the
// second and third digit of a counter, a rank beside its row).
void setUnspoken(QWidget *control);

// A card face's shown name and initial ("Fox", "F").
struct FaceName {
    QString name;
    QString initial;
};
FaceName faceName(const assets::Catalogue &catalogue, int face);

// What a card says of itself: its place while face down, its animal and letter once turned up.
QString cardName(const TForm1 &form, const QWidget &cardView);

} // namespace accessibility

// The announcements of play: a status bar, drawn nowhere, holding a notification element with
// the announcement as its one label. A screen reader speaks the notification each time it is
// shown; inside a status bar it says the text without the word "notification" before it, and
// braille and the screen reader's message history take the text from the label. What is said
// during one round of event processing (a card turned and the verdict on its pair) goes out as
// one announcement.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *window);
    void say(const QString &text);
    // Takes back a text not yet announced, whose news a later text of the same round tells.
    void unsay(const QString &text);

    // The notification element and its label, for the accessible views.
    QWidget *notification() const { return m_notification; }
    QWidget *label() const { return m_label; }

signals:
    // Each announcement as it goes out, for whoever listens besides a screen reader.
    void announced(const QString &text);

private:
    void flush();

    QWidget *m_notification;
    QWidget *m_label;
    QStringList m_pending;
};

} // namespace ui
