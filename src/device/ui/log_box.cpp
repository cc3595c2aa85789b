#include "device/ui/log_box.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace vd::device {

int logLineCount(const QPlainTextEdit* log) {
    return log->document()->isEmpty() ? 0 : log->document()->blockCount();
}

void addLogLine(QPlainTextEdit* log, const QString& line) {
    log->appendPlainText(line);
}

void replaceLastLogLine(QPlainTextEdit* log, const QString& line) {
    if (logLineCount(log) == 0) {
        addLogLine(log, line);
        return;
    }
    QTextCursor c(log->document()->lastBlock());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(line);
    log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}

void removeLogLinesFrom(QPlainTextEdit* log, int first) {
    if (first >= logLineCount(log))
        return;
    if (first <= 0) {
        log->clear();
        return;
    }
    // From the end of the line before to the end of the text, so no empty line is left behind.
    QTextCursor c(log->document()->findBlockByNumber(first - 1));
    c.movePosition(QTextCursor::EndOfBlock);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

} // namespace vd::device
