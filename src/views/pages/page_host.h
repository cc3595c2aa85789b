// What the tour window's pages ask of the window that holds them: message boxes, the window's
// pending-error flag, and the parts of the window outside the pages (graph page, tabs, dialogs)
// that follow a change made on a page.
#pragma once

#include <QMessageBox>
#include <QString>

#include "tour/edit/edit_result.h"
#include "views/ui_text.h"

namespace vd::views {

class TPageHost {
public:
    virtual ~TPageHost() = default;

    // Shows a modal message box and returns the button chosen.
    virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons) = 0;

    // The tour was changed on a page (Saved is already cleared): the window's caption and
    // commands follow.
    virtual void tourChanged() {}
    // A weight changed and power was recomputed: the graph page redraws its power diagram.
    virtual void powerChanged() {}
    // A heart-rate limit changed: the graph page repaints its zone band.
    virtual void pulsLimitsChanged() {}
    // An operation changed the tour; the pages have refreshed themselves, the window refreshes
    // the rest (graph page, compare page, tab visibility, marks button).
    virtual void tourEdited(const tour::edit::EditResult& result) {}
    // The mark evaluated on the pulse page (-1: none); saved with the tour.
    virtual void pulsMarkChosen(int index) {}
    // Table page: "Daten editieren..." for sample indices first..last (edit dialog).
    virtual void editRowsRequested(int first, int last) {}
    // "Vergleich beenden" from the table page's popup.
    virtual void endCompareRequested() {}

    // The question before a stretch of samples is deleted; true only for Yes.
    bool confirmDelete() {
        return message(QMessageBox::Warning, VdText::tr("Achtung"), VdText::tr("Möchten Sie die Daten löschen?"),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) ==
               QMessageBox::Yes;
    }

    // Set while an input field holds a refused value: saving and printing wait until the
    // field is corrected.
    bool pendingError = false;
};

} // namespace vd::views
