// Input fields are checked when the user leaves them for another control of the window; losing
// the focus to a message box or a popup is not leaving.
#pragma once

#include <QLineEdit>
#include <functional>

namespace vd::views {

// Runs check after the field lost the focus by the user's move (queued, so that the focus has
// settled and the check may put it back).
void checkOnLeave(QLineEdit* field, std::function<void()> check);

// A refused input: the field takes the focus back with its text selected.
void refocus(QLineEdit* field);

} // namespace vd::views
