/*
 * Fills a grid with the program's icon, its version data, support contacts and two folder paths.
 * Everything happens in the constructor: it reads the version block of a binary, puts the texts
 * into named labels and wires OK to accept. Nothing is stored afterwards, so each opening reads
 * the data afresh. The version text is made by a free function that can also be used without the
 * dialog.
 */
#include "shell/ui/info_form.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

#include "platform/version_info.h"
#include "views/ui_text.h"

namespace vd::shell {

namespace {

// The object name allows a label to be found with findChild, as the dialog keeps no pointers to
// its labels. The parent owns the label.
QLabel* namedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// Each arg() fills the lowest numbered place still open, so the calls must follow the order of %1
// to %4. In the untranslated text 1, 2, 3, 45 and true give "Version 1.2.3 (Build 45),
// Prerelease".
QString versionLine(int major, int minor, int patch, int build, bool prerelease) {
    QString line = QString(VdText::tr("Version %1.%2.%3 (Build %4)"))
                       .arg(major)
                       .arg(minor)
                       .arg(patch)
                       .arg(build);
    if (prerelease)
        line += VdText::tr(", Prerelease");
    return line;
}

TInfoForm::TInfoForm(const QString& iniDir, const QString& dataDir, QWidget* parent,
                     const QString& programFile)
    : QDialog(parent) {
    setObjectName("InfoForm");
    setWindowTitle(VdText::tr("Information"));
    auto* grid = new QGridLayout(this);

    auto* icon = namedLabel("ProgramIcon", QString(), this);
    QIcon appIcon = QApplication::windowIcon();
    // Without a window icon the pixmap would be empty, so the style's computer symbol takes its
    // place.
    if (appIcon.isNull())
        appIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    icon->setPixmap(appIcon.pixmap(48, 48));
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);

    auto* product = namedLabel("ProductName", QString(), this);
    QFont big = product->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    auto* copyrightPrefix = namedLabel("CopyrightPrefix", VdText::tr("Copyright:"), this);
    auto* copyright = namedLabel("Copyright", QString(), this);
    auto* version = namedLabel("Version", QString(), this);

    // The running program's own file is the default; a given path shows another binary's data.
    const QString file =
        programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile;
    platform::TMyFileVersionInfo info(file.toStdString());
    // A binary without a valid version block leaves these three labels empty. They are still added
    // to the grid, so the layout stays the same.
    if (info.IsValid()) {
        using Info = platform::TMyFileVersionInfo;
        product->setText(QString::fromStdString(info.GetString(Info::kProductName)));
        copyright->setText(QString::fromStdString(info.GetString(Info::kLegalCopyright)));
        version->setText(
            versionLine(info.Major(), info.Minor(), info.Patch(), info.Build(), info.IsPrerelease()));
    }
    grid->addWidget(product, 0, 1, 1, 2);
    grid->addWidget(copyrightPrefix, 1, 1);
    grid->addWidget(copyright, 1, 2);
    grid->addWidget(version, 2, 1, 1, 2);

    grid->addWidget(namedLabel("Support1", VdText::tr("Unterstützung: support@zirko-sport.example"), this), 3,
                    1, 1, 2);
    grid->addWidget(namedLabel("Support2", VdText::tr("Telefon: +49 000 000000 (Mo–Fr 9–16 Uhr)"), this), 4, 1,
                    1, 2);

    auto* folders = new QPlainTextEdit(this);
    folders->setObjectName("memFolders");
    folders->setReadOnly(true);
    // The empty string between the two pairs becomes a blank line when the parts are joined.
    folders->setPlainText(QStringList{VdText::tr("Verzeichnis für Ini-Datei:"), iniDir, QString(),
                                      VdText::tr("Verzeichnis für Daten-Dateien:"), dataDir}
                              .join('\n'));
    // The minimum width and fixed height keep the box small; longer paths wrap or scroll inside
    // it.
    folders->setMinimumWidth(380);
    folders->setFixedHeight(110);
    grid->addWidget(folders, 5, 0, 1, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 6, 0, 1, 3);
}

} // namespace vd::shell
