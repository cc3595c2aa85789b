/*
 * Shows the samples of tour slot 0 in a table view and turns the selected rows into edit and
 * delete requests. The model formats cells on demand from the tour, so Refresh has to run after
 * the samples or the units change. Menu actions, double click and the keys caught in eventFilter
 * end in the same two click handlers, which read the selection as one range of samples. A delete
 * changes the tour here and is reported through edited, while editing rows and ending a comparison
 * are handed to the host.
 */
#include "views/pages/table_page.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "tour/edit/delete_stretch.h"
#include "tour/grid_text.h"
#include "views/pages/tour_table_model.h"
#include "views/ui_text.h"

namespace vd::views {

TTablePage::TTablePage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
                       QWidget* parent)
    : QWidget(parent), tour_(tour), units_(units), host_(host),
      model_(new TTourTableModel(tour, 0, units, this)), sgData_(new QTableView(this)),
      popup_(new QMenu(this)) {
    setObjectName("tsTable");
    setWindowTitle(VdText::tr("Tabelle"));
    sgData_->setObjectName("sgData");
    sgData_->setModel(model_);
    // selectedSamples relies on whole-row selection, because selectedRows() returns just the rows
    // that are selected in all their columns.
    sgData_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgData_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sgData_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgData_->verticalHeader()->hide();
    // Fixed row heights keep a table of tens of thousands of rows quick to scroll.
    sgData_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgData_->verticalHeader()->setDefaultSectionSize(sgData_->fontMetrics().height() + 4);
    sgData_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    sgData_->horizontalHeader()->setHighlightSections(false);
    sgData_->setWordWrap(false);
    sgData_->setContextMenuPolicy(Qt::CustomContextMenu);
    sgData_->installEventFilter(this);

    popup_->setObjectName("PopupMenuTable");
    popup_->addAction(VdText::tr("Daten editieren..."), this, &TTablePage::ItemTableEditClick);
    popup_->addAction(VdText::tr("Daten löschen..."), this, &TTablePage::ItemTableDeleteClick);
    popup_->addSeparator();
    cancelCompare_ =
        popup_->addAction(VdText::tr("Vergleich beenden"), this, [this] { host_.endCompareRequested(); });
    // The position arrives in viewport coordinates, so the viewport maps it; mapping from the view
    // itself would shift the menu by the header's height. The compare entry is set at each opening
    // because the mode can change in between.
    connect(sgData_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        cancelCompare_->setEnabled(tour_.comparing());
        popup_->popup(sgData_->viewport()->mapToGlobal(pos));
    });
    connect(sgData_, &QTableView::doubleClicked, this, &TTablePage::ItemTableEditClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sgData_);
    Refresh();
}

void TTablePage::Refresh() {
    // The reset makes the view read the new row count and drops the selection, so a caller that
    // wants rows selected must select them after this.
    model_->Reload();
    QHeaderView* header = sgData_->horizontalHeader();
    // The two header lines need room for the longest short name in the system's font.
    for (int c = 0; c < tour::kGridColumns; ++c) {
        const QString text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int textWidth = 0;
        for (const QString& line : text.split('\n'))
            textWidth = std::max(textWidth, header->fontMetrics().horizontalAdvance(line));
        // The larger of the standard width and the longest header line plus 12 pixels wins: a 60
        // pixel line against a standard width of 64 gives 72.
        header->resizeSection(c, std::max(tour::GridColumnWidth(c), textWidth + 12));
    }
}

std::optional<std::pair<int, int>> TTablePage::selectedSamples() const {
    const QModelIndexList rows = sgData_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    // selectedRows() promises no order, so both ends are searched for. Gaps are swallowed: rows 9,
    // 4 and 6 give 4 to 9, with the unselected 5, 7 and 8 included.
    auto [lo, hi] = std::minmax_element(
        rows.begin(), rows.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return std::pair(lo->row(), hi->row());
}

void TTablePage::selectSamples(int first, int last) {
    // The Select flag below adds to what is already selected, so the old selection has to go
    // first. Both first and last are included.
    sgData_->clearSelection();
    const QItemSelection sel(model_->index(first, 0), model_->index(last, tour::kGridColumns - 1));
    sgData_->selectionModel()->select(sel, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TTablePage::ItemTableDeleteClick() {
    const auto range = selectedSamples();
    // Tested before the question, so the user is not asked about a delete that cannot happen.
    if (!range || tour_.comparing())
        return;
    if (!host_.confirmDelete())
        return;
    const tour::edit::EditResult result = tour::edit::DeleteStretch(
        tour_, {tour::edit::RangeKind::Rows, range->first, range->second}, units_);
    if (result.changed)
        emit edited(result);
}

void TTablePage::ItemTableEditClick() {
    if (const auto range = selectedSamples())
        host_.editRowsRequested(range->first, range->second);
}

bool TTablePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgData_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Delete:
            ItemTableDeleteClick();
            // Returning true keeps the key from the view's own key handling.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ItemTableEditClick();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vd::views
