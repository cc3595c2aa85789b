#include "shell/ui/mdi_client.h"

#include <QPainter>

namespace vd::shell {

TMdiClient::TMdiClient(QWidget* parent) : QMdiArea(parent) {
    setObjectName("ClientArea");
    // A child reaching past the client area (larger than its share after tiling, or moved
    // out) stays reachable.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TMdiClient::setBackgroundPicture(const QString& path) {
    QPixmap picture;
    if (picture.load(path))
        picture_ = picture;
    viewport()->update();
}

void TMdiClient::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter painter(viewport());
    QRect target(QPoint(), picture_.deviceIndependentSize().toSize());
    target.moveCenter(viewport()->rect().center());
    painter.drawPixmap(target, picture_);
}

} // namespace vd::shell
