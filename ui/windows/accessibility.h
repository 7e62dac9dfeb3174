// What a screen reader finds in the program's windows (through Qt's accessibility, AT-SPI on
// Linux): the cards as buttons named by their place or their animal, the side panel's controls
// by their hints, each counter as one element, the dialogs by what they are, and a notification
// element that announces the course of play.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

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

// The announcements of play: a status bar, drawn nowhere, holding notification elements, each
// with its announcement as its one label. A screen reader speaks a notification each time it is
// shown; inside a status bar it says the text without the word "notification" before it, and
// braille and the screen reader's message history take the text from the label. A reader that
// is busy reads a notification's text some time after it was shown, so the announcements take
// turns among a few notifications, each keeping its text until its turn comes round again. What
// is said during one round of event processing (a card turned and the verdict on its pair) goes
// out as one announcement.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *window);
    void say(const QString &text);
    // Takes back a text not yet announced, whose news a later text of the same round tells.
    void unsay(const QString &text);
    // Runs once what is said in this round has gone out: news that a screen reader should hear
    // after the announcement (a card's new name, which it would otherwise speak first).
    void after(const std::function<void()> &then);

signals:
    // Each announcement as it goes out, for whoever listens besides a screen reader.
    void announced(const QString &text);

private:
    void flush();
    void runAfter();

    QList<QWidget *> m_notifications;
    qsizetype m_next = 0;
    QStringList m_pending;
    bool m_flushQueued = false;
    QList<std::function<void()>> m_after;
    bool m_afterRunning = false;
};

} // namespace ui
