// The MDI client area of the main window, with an optional picture centred on its background.
#pragma once

#include <QMdiArea>
#include <QPixmap>

namespace vd::shell {

class TMdiClient : public QMdiArea {
    Q_OBJECT
public:
    explicit TMdiClient(QWidget* parent = nullptr);
    // Takes the picture when the file loads as one; otherwise the plain background stays.
    void setBackgroundPicture(const QString& path);
    bool hasBackgroundPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace vd::shell
