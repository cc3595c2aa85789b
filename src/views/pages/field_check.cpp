#include "views/pages/field_check.h"

#include <QFocusEvent>
#include <QTimer>

namespace vd::views {

namespace {

class LeaveFilter : public QObject {
public:
    LeaveFilter(QLineEdit* field, std::function<void()> check)
        : QObject(field), check_(std::move(check)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this] { check_(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> check_;
};

} // namespace

void checkOnLeave(QLineEdit* field, std::function<void()> check) {
    field->installEventFilter(new LeaveFilter(field, std::move(check)));
}

void refocus(QLineEdit* field) {
    // The message box that refused the input may have left no window active; without an
    // active window the field would get no focus events, and the corrected text would never
    // be checked.
    field->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

} // namespace vd::views
