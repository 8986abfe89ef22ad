/*
 * whenFirstShown runs the callback at once for a visible widget. Otherwise it attaches a filter,
 * owned by the widget, that waits for the widget's first Show event.
 */
#include "qt/firstshow.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace qt {

namespace {

class FirstShow : public QObject {
public:
    FirstShow(QWidget *widget, std::function<void()> apply) : QObject(widget), m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            // The filter detaches and schedules its own deletion before calling, so the callback
            // runs only once. It returns false, so the widget still sees its Show.
            const std::function<void()> apply = std::move(m_apply);
            deleteLater();
            apply();
        }
        return false;
    }

private:
    std::function<void()> m_apply;
};

} // namespace

void whenFirstShown(QWidget *widget, std::function<void()> apply)
{
    if (widget->isVisible())
        apply();
    else
        new FirstShow(widget, std::move(apply));
}

} // namespace qt
