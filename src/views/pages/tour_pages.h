// TTourPages: the tour window's pages other than the graph (info, rider, evaluation, pulse,
// table, marks), built over one tour and kept in step with each other.
//
// The window puts the pages into its tabs, hands every change made elsewhere (graph popup,
// dialogs, drops) to Apply, and runs CommitPendingInput before it saves or prints.
#pragma once

#include <QObject>

#include "tour/edit/edit_result.h"
#include "tour/tour_data.h"
#include "tour/units.h"
#include "views/pages/page_host.h"

class QWidget;

namespace vd::views {

class TEvaluationPage;
class TInfoPage;
class TMarkPage;
class TPulsPage;
class TTablePage;
class TUserPage;

class TTourPages : public QObject {
    Q_OBJECT
public:
    // The pages are created as children of pageParent; the window moves them into its tabs.
    TTourPages(tour::TTourData& tour, const tour::TUnits& units, TPageHost& host,
               QWidget* pageParent);

    TInfoPage* info() const { return info_; }
    TUserPage* user() const { return user_; }
    TEvaluationPage* evaluation() const { return evaluation_; }
    TPulsPage* puls() const { return puls_; }
    TTablePage* table() const { return table_; }
    TMarkPage* marks() const { return marks_; }

    // Before saving or printing: the check of the field that has the focus runs as if it was
    // left. False when it or an earlier check refused its input: saving or printing is
    // abandoned.
    bool CommitPendingInput(QWidget* focus);
    bool CommitPendingInput();

    // Refreshes the pages an operation on the tour named. Operations started on the table
    // and marks pages are applied here and then passed on to the host's tourEdited.
    void Apply(const tour::edit::EditResult& result);
    // Rebuilds every page (after the unit settings changed).
    void RebuildAll();
    // Comparison started or ended: the evaluation page's mode follows.
    void SetCompareMode(bool comparing);

private:
    tour::TTourData& tour_;
    TPageHost& host_;
    TInfoPage* info_;
    TUserPage* user_;
    TEvaluationPage* evaluation_;
    TPulsPage* puls_;
    TTablePage* table_;
    TMarkPage* marks_;
};

} // namespace vd::views
