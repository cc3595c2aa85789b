// File dialog filters given in the "Description (*.ext)|*.ext|..." form, for Qt's file dialogs.
#pragma once

#include <QString>
#include <QStringList>

namespace vd::shell {

// One Qt name filter per description|pattern pair: "Description (pattern)"; the pattern "*.*"
// becomes "*", since file names here need not have an extension.
QStringList qtNameFilters(const QString& pairs);
// The filter of a 1-based filter index; an index outside the list picks the first filter.
QString filterAt(const QStringList& filters, int index);
// The 1-based index of a filter in the list (1 when it is not there).
int filterIndex(const QStringList& filters, const QString& filter);

} // namespace vd::shell
