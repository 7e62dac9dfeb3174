// A read-only text box.
#include "ui/controls/readonlytextbox.h"

#include "ui/controls/focusring.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace ui {

namespace {

// Paints the track in one solid colour and leaves the arrows and the thumb to the application's
// style, so the bar looks like every other scroll bar apart from its track.
class SolidTrackStyle : public QProxyStyle {
public:
    // Built on the application's own style, whatever it is, rather than the platform default.
    SolidTrackStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest(*bar);
        const QRect track = subControlRect(control, bar, SC_ScrollBarGroove, widget);
        painter->fillRect(track, ReadOnlyTextBox::trackColour());
        rest.subControls &= ~(SC_ScrollBarGroove | SC_ScrollBarAddPage | SC_ScrollBarSubPage);
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }
};

} // namespace

ReadOnlyTextBox::ReadOnlyTextBox(QWidget *parent, const QString &name, QRect geometry)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The platform's memo boxes keep their text close to the frame.
    document()->setDocumentMargin(2);

    // The ground stays unpainted, so the skin shows through behind the text.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette ground = palette();
    ground.setColor(QPalette::Base, Qt::transparent);
    setPalette(ground);

    auto *style = new SolidTrackStyle;
    style->setParent(this);
    verticalScrollBar()->setStyle(style);

    // The viewport and the scroll bar cover the box's edge: the ring lies over them.
    new focusring::Overlay(this, focusring::Ground::DarkAroundLight);
}

} // namespace ui
