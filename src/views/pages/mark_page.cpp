/*
 * Shows the tour's marks in a table and offers deletion from a popup menu. Refresh has the marks
 * completed, resets the model and fits the columns. A rename starts in the model and is passed on
 * through the page's own signal, while a deletion starts here and is reported by edited. In both
 * cases the page changes the tour and leaves the reaction to whoever is connected.
 */
#include "views/pages/mark_page.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "tour/edit/marks.h"
#include "tour/eval/mark_rows.h"
#include "views/pages/mark_table_model.h"
#include "views/ui_text.h"

namespace vd::views {

TMarkPage::TMarkPage(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
                     QWidget* parent)
    : QWidget(parent), tour_(tour), host_(host), model_(new TMarkTableModel(tour, units, this)),
      sgMark_(new QTableView(this)), popup_(new QMenu(this)) {
    setObjectName("tsMark");
    setWindowTitle(VdText::tr("Marken"));
    sgMark_->setObjectName("sgMark");
    sgMark_->setModel(model_);
    sgMark_->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgMark_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgMark_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    sgMark_->verticalHeader()->hide();
    sgMark_->verticalHeader()->setDefaultSectionSize(sgMark_->fontMetrics().height() + 6);
    sgMark_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    sgMark_->horizontalHeader()->setHighlightSections(false);
    // Needed for customContextMenuRequested to be emitted at all.
    sgMark_->setContextMenuPolicy(Qt::CustomContextMenu);

    popup_->setObjectName("PopupMenuMarke");
    popup_->addAction(VdText::tr("Marke löschen..."), this, &TMarkPage::ItemMarkDeleteClick);
    // An item view reports the position relative to its viewport, so that is the widget to map
    // from; mapping from the table would be off by the header's height.
    connect(sgMark_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(sgMark_->viewport()->mapToGlobal(pos)); });
    connect(model_, &TMarkTableModel::renamed, this, &TMarkPage::renamed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sgMark_);
    Refresh();
}

void TMarkPage::Refresh() {
    // Comes before Reload so that the table and the widths measured below use the completed marks.
    tour::edit::CompleteMarks(tour_);
    model_->Reload();
    QHeaderView* header = sgMark_->horizontalHeader();
    // A column gets the larger of its preset width and its widest text plus 12 pixels. With a
    // preset of 80 and a widest text of 100 it becomes 112. Header lines are measured one by one
    // because the header text contains a line break.
    for (int c = 0; c < tour::kMarkColumns; ++c) {
        const QString text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int textWidth = 0;
        for (const QString& line : text.split('\n'))
            textWidth = std::max(textWidth, header->fontMetrics().horizontalAdvance(line));
        // Dates and names may be wider than the column in the system's font; marks are few.
        for (int r = 0; r < model_->rowCount(); ++r)
            textWidth = std::max(textWidth, sgMark_->fontMetrics().horizontalAdvance(
                                                model_->index(r, c).data().toString()));
        header->resizeSection(c, std::max(tour::MarkColumnWidth(c), textWidth + 12));
    }
    if (model_->rowCount() > 0)
        sgMark_->setCurrentIndex(model_->index(0, tour::mcName));
}

void TMarkPage::ItemMarkDeleteClick() {
    // Without a current cell the index is invalid and its row is -1, which the check below turns
    // away.
    const int row = sgMark_->currentIndex().row();
    if (row < 0 || row >= int(tour_.Marks.size()))
        return;
    // Name and time are read for the question while the mark still exists.
    const QString name = model_->index(row, tour::mcName).data().toString();
    const QString clock = model_->index(row, tour::mcClock).data().toString();
    if (host_.message(QMessageBox::Warning, VdText::tr("Achtung"),
                      QString(VdText::tr("Möchten Sie die Marke %1, %2 Uhr löschen")).arg(name, clock),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    // The model is not told that a row has gone, so a Refresh has to follow the edited signal.
    const tour::edit::EditResult result = tour::edit::DeleteMark(tour_, row);
    if (result.changed)
        emit edited(result);
}

} // namespace vd::views
