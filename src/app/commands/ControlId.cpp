/*
 * Stores a control's numeric ID as a dynamic property on the widget itself, so the ID goes away
 * with the widget and needs no separate table.
 */
#include "app/commands/ControlId.h"

#include <QVariant>
#include <QWidget>

namespace app {
namespace {

constexpr char kProperty[] = "trawlixControlId";

} // namespace

void SetControlId(QWidget* widget, int controlId)
{
    widget->setProperty(kProperty, controlId);
}

int ControlId(const QWidget* widget)
{
    // An unset property is an invalid QVariant, whose toInt gives 0.
    return widget ? widget->property(kProperty).toInt() : 0;
}

QWidget* FindControl(const QWidget* parent, int controlId)
{
    for (QWidget* child : parent->findChildren<QWidget*>()) {
        if (ControlId(child) == controlId)
            return child;
    }
    return nullptr;
}

} // namespace app
