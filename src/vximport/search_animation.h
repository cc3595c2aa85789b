// The short animation in the top panel while the window searches for a device.
#pragma once

#include <QTimer>
#include <QWidget>

namespace vd::vximport {

class SearchAnimation : public QWidget {
public:
    explicit SearchAnimation(QWidget* parent);
    void start();
    void stop();
    bool running() const { return timer_.isActive(); }
    int frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer timer_;
    int frame_ = 0;
};

} // namespace vd::vximport
