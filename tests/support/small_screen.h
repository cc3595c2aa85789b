// A screen as small as a user's: the offscreen platform is given one screen of the size and scale
// named by VD_SCREEN ("1600x1000@2": 1600 x 1000 pixels at twice the scale, 800 x 500 for the
// windows), set before the application object exists. Without VD_SCREEN the platform's default
// screen stays.
#pragma once

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace vd::test {

inline void useSmallScreen() {
    const QRegularExpressionMatch m =
        QRegularExpression(R"(^(\d+)x(\d+)@(\d+)$)").match(qEnvironmentVariable("VD_SCREEN"));
    if (!m.hasMatch())
        return;
    const QString config = QDir::temp().filePath(
        QString("vd-screen-%1-%2.json").arg(m.captured(0)).arg(QCoreApplication::applicationPid()));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QString(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1,
                          "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(m.captured(1), m.captured(2))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", m.captured(3).toLocal8Bit());
}

// Whether a control can be reached in its window: scrolled to where it is, as much of it shows
// as the window and every scroll area on its way have room for.
inline bool reachable(QWidget* control) {
    QWidget* window = control->window();
    for (QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            scroll->ensureWidgetVisible(control, 0, 0);
    const QRect at(control->mapTo(window, QPoint()), control->size());
    QRect shown = at & window->rect();
    QSize room = window->size();
    for (QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        const QRect inWindow(w->mapTo(window, QPoint()), w->size());
        shown &= inWindow;
        room = room.boundedTo(inWindow.size());
    }
    return !shown.isEmpty() && shown.width() >= std::min(at.width(), room.width()) &&
           shown.height() >= std::min(at.height(), room.height());
}

// The buttons of a window that cannot be reached, by object name or text.
inline QStringList unreachableButtons(QWidget* window) {
    QStringList out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (!b->isHidden() && b->isVisibleTo(window) && !reachable(b))
            out << (b->objectName().isEmpty() ? b->text() : b->objectName());
    return out;
}

} // namespace vd::test
