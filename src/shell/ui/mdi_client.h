// The MDI client area of the main window, with an optional picture centred on its background.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

namespace vd::shell {

// The window of type W that a sub-window holds (or that w is itself); null for any other.
template <class W> W* mdiChild(QWidget* w) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
        w = sub->widget();
    return qobject_cast<W*>(w);
}

// The first window of type W in the area's order of sub-windows; null when there is none.
template <class W> W* firstMdiChild(const QMdiArea& area) {
    for (QMdiSubWindow* sub : area.subWindowList())
        if (W* win = mdiChild<W>(sub))
            return win;
    return nullptr;
}

// Adds w to the area in a frame of its own. The frame's menu keeps its items but not their keys:
// Ctrl+W and Ctrl+F4 belong to "Fenster > Schließen", and two actions on one key make Qt run
// neither.
QMdiSubWindow* addChildWindow(QMdiArea& area, QWidget* w);

class TMdiClient : public QMdiArea {
    Q_OBJECT
public:
    explicit TMdiClient(QWidget* parent = nullptr);
    // Takes the picture when the file loads as one; otherwise the plain background stays.
    void setBackgroundPicture(const QString& path);
    bool hasBackgroundPicture() const { return !picture_.isNull(); }
    // "Nebeneinander": the shown windows fill the area exactly. "Übereinander": they are
    // stepped by their title bar's height and keep most of the area.
    void tile();
    void cascade();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The windows to arrange (shown and not minimised), the active one last.
    QList<QMdiSubWindow*> arranged() const;
    QPixmap picture_;
};

} // namespace vd::shell
