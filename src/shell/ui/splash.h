// The splash window shown once while the main window is being created.
#pragma once

#include <QDialog>

class QProgressBar;
class QTimer;

namespace vd::shell {

class TSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 486;
    static constexpr int kHeight = 308;
    static constexpr int kTicks = 5;
    static constexpr int kTickMs = 50;

    explicit TSplash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void tick();

    QProgressBar* progress_;
    QTimer* timer_;
    int count_ = 0;
};

} // namespace vd::shell
