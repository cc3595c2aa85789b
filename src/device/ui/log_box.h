// Line operations on the update window's log box.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace vd::device {

void addLogLine(QPlainTextEdit* log, const QString& line);
// Replaces the last line; adds one when the log is empty.
void replaceLastLogLine(QPlainTextEdit* log, const QString& line);
// Removes the lines from the one at index first to the end.
void removeLogLinesFrom(QPlainTextEdit* log, int first);
// The number of lines; 0 for an empty log.
int logLineCount(const QPlainTextEdit* log);

} // namespace vd::device
