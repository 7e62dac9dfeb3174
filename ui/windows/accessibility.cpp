// What a screen reader finds in the program's windows.
#include "ui/windows/accessibility.h"

#include "assets/catalogue.h"
#include "ui/controls/cardview.h"
#include "ui/controls/imagebutton.h"
#include "ui/controls/picturecontrol.h"
#include "ui/controls/shadowlabel.h"
#include "ui/controls/skin.h"
#include "ui/windows/dialogs.h"
#include "ui/windows/spoken.h"
#include "ui/windows/tform1.h"

#include <QAccessibleWidget>
#include <QTimer>

#include <utility>

namespace ui {

namespace accessibility {

namespace {

const char UnspokenProperty[] = "pairlings_unspoken";

// A card that the board in play leaves out is not there for a screen reader either.
bool spoken(const QWidget *w)
{
    if (const auto *card = qobject_cast<const CardView *>(w))
        return card->card().hasParent();
    return !w->isWindow() && !qobject_cast<const Skin *>(w) &&
           !w->property(UnspokenProperty).toBool();
}

// A window or dialog whose children are only the elements that speak: no skin, no lone digit.
class WindowAccessible : public QAccessibleWidget {
public:
    WindowAccessible(QWidget *w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> list = children();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(children().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget *> children() const
    {
        QList<QWidget *> list;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && spoken(w))
                list.append(w);
        }
        return list;
    }
};

// A control that the keyboard and a screen reader press through its press() slot, the same path
// as a click.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            QMetaObject::invokeMethod(object(), "press", Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
};

// An image button; one that is a switch (the voice) is on or off as its owner sets it, and reads
// as a check box, the role of Qt's that a screen reader reads with its state. Decided when
// asked, since Qt may make this view while the button is still being set up.
class ImageButtonAccessible : public ButtonAccessible {
public:
    using ButtonAccessible::ButtonAccessible;
    QAccessible::Role role() const override
    {
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = ButtonAccessible::state();
        s.checkable = button()->isCheckable();
        s.checked = s.checkable && button()->isChecked();
        return s;
    }

private:
    const ImageButton *button() const { return static_cast<const ImageButton *>(widget()); }
};

class CardAccessible : public ButtonAccessible {
public:
    using ButtonAccessible::ButtonAccessible;
    QString text(QAccessible::Text t) const override
    {
        const auto *form = qobject_cast<const TForm1 *>(widget()->window());
        if (t == QAccessible::Name && form)
            return cardName(*form, *widget());
        return ButtonAccessible::text(t);
    }
};

// A picture control: a switch (the sound's) is a check box, whose checked state a screen reader
// reads when it changes and when asked where it is; the first digit of a
// counter stands for its three digit pictures as one element with the counter's value, read
// when asked and never announced, so the countdown does not talk every second. Decided when
// asked, since Qt may make this view while the control is still being set up.
class PictureAccessible : public ButtonAccessible {
public:
    using ButtonAccessible::ButtonAccessible;

    QAccessible::Role role() const override
    {
        if (picture()->isCheckable())
            return QAccessible::CheckBox;
        return counter() ? QAccessible::StaticText : QAccessible::Client;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = ButtonAccessible::state();
        s.checkable = picture()->isCheckable();
        s.checked = s.checkable && picture()->isChecked();
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        const int which = counter();
        if (t != QAccessible::Name || !which)
            return ButtonAccessible::text(t);
        const auto *form = static_cast<const TForm1 *>(widget()->parentWidget());
        const game::Counters &c = const_cast<TForm1 *>(form)->game().counters();
        return which == 1 ? spoken::bonusCounter(c.Bonus()) : spoken::scoreCounter(c.Score());
    }
    QRect rect() const override
    {
        // The three digits stand side by side, 25 pixels apart.
        QRect r = ButtonAccessible::rect();
        if (counter())
            r.setWidth(r.width() + 2 * 25);
        return r;
    }
    QStringList actionNames() const override
    {
        return picture()->isCheckable() ? ButtonAccessible::actionNames() : QStringList{};
    }

private:
    const PictureControl *picture() const { return static_cast<const PictureControl *>(widget()); }
    // 1 for the bonus, 2 for the score, 0 for any other picture.
    int counter() const
    {
        const auto *form = qobject_cast<const TForm1 *>(widget()->parentWidget());
        if (!form)
            return 0;
        return widget() == form->ub1 ? 1 : widget() == form->ts1 ? 2 : 0;
    }
};

// A shadowed label reads as its text, without the access-key markers.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        QString text = static_cast<const ShadowLabel *>(widget())->text();
        text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.simplified();
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<TForm1 *>(object))
        return new WindowAccessible(form, QAccessible::Window);
    if (auto *dialog = qobject_cast<SkinnedDialog *>(object))
        return new WindowAccessible(dialog, QAccessible::Dialog);
    if (auto *card = qobject_cast<CardView *>(object))
        return new CardAccessible(card);
    if (auto *button = qobject_cast<ImageButton *>(object))
        return new ImageButtonAccessible(button);
    if (auto *label = qobject_cast<ShadowLabel *>(object))
        return new LabelAccessible(label);
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::StatusBar);
    // The announcer's notification, and the label inside it that holds the text.
    if (auto *w = qobject_cast<QWidget *>(object); w && w->parentWidget()) {
        if (qobject_cast<Announcer *>(w->parentWidget()))
            return new QAccessibleWidget(w, QAccessible::Notification);
        if (qobject_cast<Announcer *>(w->parentWidget()->parentWidget()))
            return new QAccessibleWidget(w, QAccessible::StaticText);
    }
    if (auto *picture = qobject_cast<PictureControl *>(object))
        return new PictureAccessible(picture);
    return nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void setUnspoken(QWidget *control)
{
    control->setProperty(UnspokenProperty, true);
}

FaceName faceName(const assets::Catalogue &catalogue, int face)
{
    // The name painted on the card in the run's deck, and its initial as painted in red.
    return {catalogue.faceName(face), catalogue.faceInitial(face)};
}

QString cardName(const TForm1 &form, const QWidget &cardView)
{
    // What the card shows, as a player sees it.
    const game::TKartya &card = static_cast<const CardView &>(cardView).card();
    const game::PictureRef shown = card.Picture();
    if (shown.list == game::PictureRef::List::Kepek && shown.index >= 0 &&
        shown.index < assets::kepek::Count) {
        const FaceName face = faceName(form.catalogue(), shown.index);
        return spoken::cardFace(face.name, face.initial);
    }
    return spoken::cardFaceDown(card.Column() + 1, card.Row() + 1);
}

} // namespace accessibility

namespace {
// Enough for the texts of a turn (the first card, the verdict, the return face down, a key on
// the held board) to keep theirs while a busy screen reader catches up.
constexpr int Notifications = 4;
// What follows an announcement goes out a few at a time: a new deal renames all 48 cards while
// the window becomes active again, and Orca, finding more than 50 events waiting, drops every
// showing among them, an announcement's too.
constexpr int AfterAtOnce = 4;
constexpr int AfterPause = 25;
} // namespace

Announcer::Announcer(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("announcer"));
    auto quiet = [](QWidget *w) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setFocusPolicy(Qt::NoFocus);
        w->setGeometry(0, 0, 0, 0);
    };
    quiet(this);
    for (int i = 0; i < Notifications; ++i) {
        auto *notification = new QWidget(this);
        notification->setObjectName(QStringLiteral("announcement"));
        quiet(notification);
        auto *label = new QWidget(notification);
        label->setObjectName(QStringLiteral("announcementText"));
        quiet(label);
        notification->hide();
        m_notifications.append(notification);
    }
}

void Announcer::say(const QString &text)
{
    // Made whether a screen reader listens or not: a reader may start at any moment, and an
    // announcement costs a tiny widget shown again.
    if (m_pending.contains(text))
        return;
    m_pending.append(text);
    if (!std::exchange(m_flushQueued, true))
        QTimer::singleShot(0, this, &Announcer::flush);
}

void Announcer::unsay(const QString &text)
{
    m_pending.removeOne(text);
}

void Announcer::after(const std::function<void()> &then)
{
    m_after.append(then);
    if (!m_afterRunning && !std::exchange(m_flushQueued, true))
        QTimer::singleShot(0, this, &Announcer::flush);
}

void Announcer::runAfter()
{
    for (int i = 0; i < AfterAtOnce && !m_after.isEmpty(); ++i)
        m_after.takeFirst()();
    m_afterRunning = !m_after.isEmpty();
    if (m_afterRunning)
        QTimer::singleShot(AfterPause, this, &Announcer::runAfter);
}

void Announcer::flush()
{
    m_flushQueued = false;
    if (!m_pending.isEmpty()) {
        // Sentences run on after their own full stop or mark; a bare phrase ("Fox, F") gets one.
        QString text;
        for (const QString &part : std::exchange(m_pending, {})) {
            if (!text.isEmpty()) {
                const QChar last = text.back();
                text += last == u'.' || last == u'!' || last == u'?' ? QStringLiteral(" ")
                                                                     : QStringLiteral(". ");
            }
            text += part;
        }
        // Shown again with its new text: that showing is what the screen reader speaks.
        QWidget *notification = m_notifications.at(m_next);
        m_next = (m_next + 1) % m_notifications.size();
        notification->hide();
        notification->findChild<QWidget *>()->setAccessibleName(text);
        notification->show();
        emit announced(text);
    }
    if (!m_afterRunning)
        runAfter();
}

} // namespace ui
