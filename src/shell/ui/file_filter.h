// File dialog filters given in the "Description (*.ext)|*.ext|..." form, for Qt's file dialogs,
// and the save dialog of the main window's save-as command.
#pragma once

#include <QString>
#include <QStringList>
#include "views/ui_text.h"

class QWidget;

namespace vd::shell {

// The filter of the save dialog for memory images and VX archives.
inline const char* const kRawSaveFilter =
    QT_TRANSLATE_NOOP("Velodat", "Rohdaten (*.dat)|*.dat|VX8.x Rohdaten (*.daz)|*.daz|alle Dateien (*.*)|*.*");

// One Qt name filter per description|pattern pair: "Description (pattern)"; the pattern "*.*"
// becomes "*", since file names here need not have an extension.
QStringList qtNameFilters(const QString& pairs);
// The filter of a 1-based filter index; an index outside the list picks the first filter.
QString filterAt(const QStringList& filters, int index);
// The 1-based index of a filter in the list (1 when it is not there).
int filterIndex(const QStringList& filters, const QString& filter);

// Runs a save dialog in folder with the title, the default suffix and the filter pairs, the
// filter of the 1-based index chosen; it asks before an existing file is taken. The chosen file,
// or empty when the dialog was cancelled.
QString askSaveName(QWidget* parent, const QString& title, const QString& folder,
                    const QString& suffix, const QString& filterPairs, int filterIndex);

} // namespace vd::shell
