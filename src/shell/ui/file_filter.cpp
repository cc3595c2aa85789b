/*
 * Translates filter strings made of description|pattern pairs into Qt's name filters, and converts
 * between a filter and its 1-based index. The save dialog builds on both: it turns the pairs into
 * a list, preselects one entry by index and returns the chosen path. Unknown filters and indexes
 * fall back to the first entry.
 */
#include "shell/ui/file_filter.h"

#include <QFileDialog>

namespace vd::shell {

QStringList qtNameFilters(const QString& pairs) {
    QStringList parts = pairs.split('|');
    QStringList out;
    // A last description without a pattern is skipped, as i + 1 must still be inside the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString pattern = parts[i + 1] == "*.*" ? QStringLiteral("*") : parts[i + 1];
        // The pattern in the description is cut off, since it is added again below: "Rohdaten
        // (*.dat)" becomes "Rohdaten" and then "Rohdaten (*.dat)". A description that starts with
        // the bracket is kept whole.
        int paren = description.lastIndexOf('(');
        if (paren > 0)
            description = description.left(paren).trimmed();
        // Qt separates several patterns by spaces, so "*.a;*.b" becomes "*.a *.b".
        out << QString("%1 (%2)").arg(description, pattern.replace(';', ' '));
    }
    return out;
}

QString filterAt(const QStringList& filters, int index) {
    if (filters.isEmpty())
        return {};
    return index >= 1 && index <= filters.size() ? filters[index - 1] : filters.first();
}

int filterIndex(const QStringList& filters, const QString& filter) {
    int i = int(filters.indexOf(filter));
    return i < 0 ? 1 : i + 1;
}

QString askSaveName(QWidget* parent, const QString& title, const QString& folder,
                    const QString& suffix, const QString& filterPairs, int filterIndex) {
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    const QStringList filters = qtNameFilters(filterPairs);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filterAt(filters, filterIndex));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace vd::shell
