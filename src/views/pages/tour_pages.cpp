/*
 * Creates the six pages over one shared tour and routes each change to the pages it affects. An
 * edit arrives as a result with refresh flags, and Apply turns the flags into page refreshes.
 * Edits made on the table and marks pages come in by signal, go through Apply and then reach the
 * host. The rider page is not touched by Apply; only RebuildAll fills it again.
 */
#include "views/pages/tour_pages.h"

#include <QApplication>
#include <QLineEdit>

#include "tour/derived/calculate.h"
#include "views/pages/evaluation_page.h"
#include "views/pages/info_page.h"
#include "views/pages/mark_page.h"
#include "views/pages/puls_page.h"
#include "views/pages/table_page.h"
#include "views/pages/user_page.h"

namespace vd::views {

namespace ed = tour::edit;

TTourPages::TTourPages(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
                       QWidget* pageParent)
    : QObject(pageParent), tour_(tour), host_(host),
      info_(new TInfoPage(tour, units, host, pageParent)),
      user_(new TUserPage(tour, units, host, pageParent)),
      evaluation_(new TEvaluationPage(tour, units, pageParent)),
      puls_(new TPulsPage(tour, units, host, pageParent)),
      table_(new TTablePage(tour, units, host, pageParent)),
      marks_(new TMarkPage(tour, units, host, pageParent)) {
    connect(user_, &TUserPage::powerChanged, this, [this] { evaluation_->Refresh(tour::cvLeist); });
    // Operations started on a page are news for the rest of the window too.
    auto pageEdited = [this](const ed::EditResult& result) {
        // The pages are refreshed before the host hears of the edit, so it finds them up to date.
        Apply(result);
        host_.tourEdited(result);
    };
    connect(table_, &TTablePage::edited, this, pageEdited);
    connect(marks_, &TMarkPage::edited, this, pageEdited);
    // A rename skips Apply: just the entry in the pulse page's list changes, and that list keeps
    // its chosen item.
    connect(marks_, &TMarkPage::renamed, this, [this](int index, const ed::EditResult& result) {
        puls_->RenameMarkEntry(index, tour_.Marks[index].Name);
        host_.tourEdited(result);
    });
}

bool TTourPages::CommitPendingInput() {
    return CommitPendingInput(QApplication::focusWidget());
}

bool TTourPages::CommitPendingInput(QWidget* focus) {
    bool ok = true;
    if (user_->isWeightField(focus))
        ok = user_->ChangeIntEdit(static_cast<QLineEdit*>(focus));
    else if (puls_->isLimitField(focus))
        ok = focus->objectName() == "edPulsValOtg" ? puls_->ExitPulsOtg() : puls_->ExitPulsUtg();
    // An earlier refusal still counts here, even when the focus is now in a field without a check.
    return ok && !host_.pendingError;
}

void TTourPages::Apply(const ed::EditResult& r) {
    if (!r.changed)
        return;
    if (r.refresh & ed::rfTable)
        table_->Refresh();
    if (r.refresh & ed::rfMarks)
        marks_->Refresh();
    // cvAll is passed on as 0xFFFF; other channel masks go through unchanged.
    if (r.refresh & ed::rfEvaluation)
        evaluation_->Refresh(r.channels == tour::cvAll ? 0xFFFF : r.channels);
    // Build covers the recovery list as well, so RefreshMarks is needed only when the pulse page
    // is not rebuilt.
    if (r.refresh & ed::rfPuls)
        puls_->Build();
    else if (r.refresh & ed::rfMarks)
        puls_->RefreshMarks();
    if (r.refresh & ed::rfInfo)
        info_->Build();
}

void TTourPages::RebuildAll() {
    info_->Build();
    user_->Build();
    evaluation_->Refresh();
    table_->Refresh();
    marks_->Refresh();
    puls_->Build();
}

void TTourPages::SetCompareMode(bool comparing) {
    evaluation_->SetCompareMode(comparing);
}

} // namespace vd::views
