// What the child windows ask of the main window: its folders and settings, the unit choice,
// Save As and opening by content, and the one place where message boxes are shown.
#pragma once

#include <QMessageBox>
#include <QString>

#include "common/file_io.h"
#include "shell/core/settings.h"
#include "views/ui_text.h"

class QWidget;

namespace vd::tour {
class TUnits;
}

namespace vd::shell {

class TMainHost {
public:
    virtual ~TMainHost() = default;

    virtual QString IniPath() const = 0;
    virtual QString IniDir() const = 0;
    virtual QString DataDir() const = 0;
    // ComPort, Flags, LogoName and the other options.
    virtual const Settings& settings() const = 0;
    virtual tour::TUnits& units() = 0;

    // Save As for a child window (the active one when sender is null); true when the dialog
    // was confirmed.
    virtual bool FileSaveAs(QWidget* sender) = 0;
    // Opens a file by its content; name and number go to a tour made from a VX text file.
    virtual void OpenByContent(const QString& path, const QString& name, int number) = 0;
    // True while the program ends: children skip their redrawing.
    virtual bool closing() const = 0;
    // Opens the help at a context's page (the dialogs' "Hilfe" buttons).
    virtual void showHelp(int context) {}

    // Shows a modal message box and returns the button chosen.
    virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons) = 0;

    // Tells that a file could not be read, naming it and the reason.
    void readFailed(const FileStatus& st) {
        message(QMessageBox::Warning, VdText::tr("Achtung"),
                QString(VdText::tr("Die Datei %1 kann nicht gelesen werden: %2."))
                    .arg(QString::fromStdString(shownName(st.path)),
                         coreText(fileFaultTextGerman(st))),
                QMessageBox::Ok);
    }
};

} // namespace vd::shell
