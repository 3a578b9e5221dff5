#pragma once

class QWidget;

namespace app {

// The numeric control ID of a pane or control (the message pane's 1101, the options bar's
// combo 102...). Widgets without one report 0.
void SetControlId(QWidget* widget, int controlId);
int ControlId(const QWidget* widget);

// The descendant of `parent` with the control ID, or null.
QWidget* FindControl(const QWidget* parent, int controlId);

} // namespace app
