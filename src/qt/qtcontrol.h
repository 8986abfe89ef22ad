#pragma once

#include "core/constants.h"
#include "core/controls.h"
#include "core/twips.h"
#include "qt/devicepixels.h"

#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

// Qt side of every control: keeps the twips geometry the logic set (fractions
// included) and places the widget at the nearest whole pixels; forwards mouse,
// wheel and drop events to the control's handlers.
//
// Ownership, the same for every control: a control owns its widget. The widget
// carries the event forwarders and connections that point into the control, so the
// control deletes it when it goes (unless the widget's parent deleted it first), and
// nothing of the control can be reached from a widget that outlives it.

namespace qt {

// Converts one widget's mouse, wheel and drop events into the handlers of a control.
// The wheel is reported in whole notches; what a fine-grained wheel turns in between
// is kept until it adds up to one.
class ControlEvents : public QObject {
public:
    ControlEvents(QWidget *widget, const core::ScreenMetrics &screen, core::DropHandler *onDrop,
                  core::MouseHandler *onMouseDown, core::MouseHandler *onMouseUp, core::MouseHandler *onMouseMove,
                  core::WheelHandler *onWheel);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool wheel(QWheelEvent *event);
    // Hands a mouse event to the handler, when there is one, through a copy of it: the
    // handler may replace itself.
    void mouse(const core::MouseHandler *handler, const QMouseEvent *event) const;

    const core::ScreenMetrics &m_screen;
    core::DropHandler *m_onDrop;
    core::MouseHandler *m_onMouseDown;
    core::MouseHandler *m_onMouseUp;
    core::MouseHandler *m_onMouseMove;
    core::WheelHandler *m_onWheel;
    int m_wheelTurned = 0;   // eighths of a degree not yet reported
};

// Local file paths of a drag's data; empty when it carries none.
core::DropPaths localPaths(const QMimeData *data);
core::MouseEvent toMouseEvent(const QMouseEvent *event, const core::ScreenMetrics &screen);
core::Modifiers toModifiers(Qt::KeyboardModifiers modifiers);

template <class Interface>
class QtControl : public Interface {
public:
    QtControl(QWidget *widget, const core::ScreenMetrics &screen)
        : m_widget(widget), m_owned(widget), m_screen(screen)
    {
        m_widget->hide();
        applyGeometry();
    }
    ~QtControl() override { delete m_owned.data(); }
    QtControl(const QtControl &) = delete;
    QtControl &operator=(const QtControl &) = delete;

    double left() const override { return m_left; }
    double top() const override { return m_top; }
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    void setLeft(double twips) override { m_left = twips; applyGeometry(); }
    void setTop(double twips) override { m_top = twips; applyGeometry(); }
    void setWidth(double twips) override { m_width = twips; applyGeometry(); }
    void setHeight(double twips) override { m_height = twips; applyGeometry(); }
    bool visible() const override { return !m_widget->isHidden(); }
    void setVisible(bool on) override { m_widget->setVisible(on); }
    void raise() override { m_widget->raise(); }
    void setFocus() override { m_widget->setFocus(Qt::OtherFocusReason); }
    bool hasFocus() const override { return m_widget->hasFocus(); }

    QWidget *widget() const { return m_widget; }
    const core::ScreenMetrics &screen() const { return m_screen; }

protected:
    // Watches the widget (or the part of it that receives the mouse, such as a
    // list's viewport) for the handlers the interface has; call once from the subclass.
    void watch(core::MouseHandler *down, core::MouseHandler *up, core::MouseHandler *move, QWidget *target = nullptr)
    {
        QWidget *w = target ? target : m_widget;
        w->setAcceptDrops(true);
        if (move)
            w->setMouseTracking(true);
        w->installEventFilter(new ControlEvents(w, m_screen, &this->onDrop, down, up, move, &this->onWheel));
    }

    virtual void applyGeometry()
    {
        m_widget->setGeometry(logicalRect(deviceRect(), m_screen.pixelRatio));
    }

    // Where the twips geometry lies in device pixels of the client area.
    QRect deviceRect() const { return qt::deviceRect(m_left, m_top, m_width, m_height, m_screen); }

    QWidget *m_widget;
    QPointer<QWidget> m_owned;   // null once a parent deleted the widget
    const core::ScreenMetrics &m_screen;
    double m_left = 0.0;
    double m_top = 0.0;
    double m_width = core::NewControlWidth;
    double m_height = core::NewControlHeight;
};

} // namespace qt
