// The about box: product, version and copyright from the program's version block, support
// contacts and the folders chosen at start-up.
#pragma once

#include <QDialog>

namespace vd::shell {

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    // programFile: the binary whose version block is shown (the running program by default).
    TInfoForm(const QString& iniDir, const QString& dataDir, QWidget* parent = nullptr,
              const QString& programFile = QString());
};

// "Version %d.%d (Build %d)" with ", Prerelease" for a prerelease.
QString versionLine(int major, int minor, int patch, int build, bool prerelease);

} // namespace vd::shell
