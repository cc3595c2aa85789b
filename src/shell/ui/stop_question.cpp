/*
 * Asks with a modal message box whether a run is to be stopped and reports the answer as a bool.
 */
#include "shell/ui/stop_question.h"

#include <QMessageBox>
#include <QPushButton>

namespace vd::shell {

bool askStopRun(QWidget* parent, const QString& caption, const QString& text,
                const QString& stopText, const QString& keepText) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::NoButton, parent);
    box.setObjectName("dlgStopRun");
    QPushButton* stop = box.addButton(stopText, QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(keepText, QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    // exec()'s return value does not identify custom buttons, so the pressed button itself is
    // compared.
    return box.clickedButton() == stop;
}

} // namespace vd::shell
