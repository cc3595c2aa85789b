// The tour window's dialogs, drops between tour windows and the comparison, driven through the
// main window as a user would: its tour menu, the graph popup, the table selection.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

#include "shell/ui/main_form.h"
#include "tour/files/tour_file.h"
#include "views/child_tour.h"
#include "views/compare/compare_page.h"
#include "views/dialogs/edit_tour_form.h"
#include "views/dialogs/form_set_mark.h"
#include "views/graph/graph_page.h"
#include "views/pages/table_page.h"
#include "views/pages/tour_pages.h"
#include "views/pages/user_page.h"

namespace vd::views {
namespace {

namespace ed = tour::edit;

// One QApplication serves the whole test program: the first call creates it, later calls return
// the same one. argc and argv are static because QApplication keeps referring to them for as long
// as it lives.
QApplication& app() {
    static int argc = 1;
    static char name[] = "dialogs_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive static destructors.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// Runs action on the next modal dialog of type Dialog; reports whether one opened.
template <typename Dialog> std::shared_ptr<bool> onModal(std::function<void(Dialog*)> action) {
    // Shared with the timer's callback, which may run after this function has returned. Callers
    // read it only once the command that should open the dialog is through.
    auto seen = std::make_shared<bool>(false);
    // The zero timer fires in the next event loop to run, which is the dialog's own modal loop. So
    // call this before the command that opens the dialog; afterwards would be too late, as that
    // command returns only when the dialog is closed.
    QTimer::singleShot(0, [action, seen] {
        // With no modal widget, or one of another type, the cast gives null: action is not run and
        // the flag stays false.
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            *seen = true;
            // The flag is already set here, so the dialog counts as opened even if action closes
            // it.
            action(d);
        }
    });
    return seen;
}

// Tests compare it as "Achtung|" plus this text, the form in which the fixture records a message.
const QString kInvalid =
    "Ungültige Eingabe!\nIm Eingabefeld wird ein ganzzahliger Parameter erwartet.";

// Gives each test a fresh main window whose files lie in a temporary directory. Message boxes
// never open: the sink records them in shown_ and answers from answers_, so a test can check what
// the user would have been told and decide what he replies.
class DialogsTest : public testing::Test {
protected:
    // The application object has to exist before the first widget, and the directory before the
    // paths that are built from it.
    void SetUp() override {
        app();
        ASSERT_TRUE(dir_.isValid());
        form_ = std::make_unique<shell::TMainForm>(
            shell::TMainForm::Places{path("Velodat.INI"), dir_.path(), dir_.path()}, false);
        // The sink uses members of this fixture. form_ is declared last and therefore destroyed
        // first, so shown_ and answers_ outlive the window that can call it.
        form_->setMessageSink([this](QMessageBox::Icon, const QString& caption, const QString& text,
                                     QMessageBox::StandardButtons) {
            shown_ << caption + "|" + text;
            // Without a queued answer every question is answered Yes. A test that wants No has to
            // put it into answers_ before the command.
            if (answers_.empty())
                return QMessageBox::Yes;
            const auto a = answers_.front();
            answers_.pop_front();
            return a;
        });
        form_->resize(1200, 900);
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The demo tour under another title and note, a day later and 40 m higher.
    QString secondTour() {
        // Works on a copy loaded afresh and saves it in the test's directory, so the demo file is
        // not written to. The sample count stays that of the demo tour, which the comparison test
        // relies on; the texts set here are what it reads back from the labels.
        tour::TTourData t;
        tour::TUnits units;
        EXPECT_EQ(tour::loadTourFile(VELODAT_DEMO_TOUR, t, {units}), Status::Ok);
        t.Texts.Title = "Abendrunde am See";
        t.Texts.StartPlace = "Seebad";
        t.Texts.Destination = "Bootshaus";
        t.Texts.Note = {"Zweite Runde des Tages.", "Gegenwind am Damm."};
        t.RecStart += 1;
        for (tour::TTourSample& s : t.slot(0).Samples)
            s.Alti += 40;
        EXPECT_EQ(tour::SaveTour(path("second.tur").toStdString(), t, -1), Status::Ok);
        return path("second.tur");
    }

    // Relies on the newly opened window becoming the current one. Null when there is no window or
    // it holds something other than a tour. currentSubWindow is used because, unlike
    // activeSubWindow, it also answers while the main window itself is not active, and most tests
    // never show it.
    TChildTour* open(const QString& file) {
        form_->OpenByContent(file, {}, -1);
        auto* sub = form_->mdiArea()->currentSubWindow();
        return sub ? qobject_cast<TChildTour*>(sub->widget()) : nullptr;
    }

    // Both tours open, the demo tour active.
    std::pair<TChildTour*, TChildTour*> openBoth() {
        TChildTour* demo = open(VELODAT_DEMO_TOUR);
        TChildTour* second = open(secondTour());
        // Opening the second tour made its window the current one. The main window's menu commands
        // are meant for the demo tour, so that one is activated again.
        form_->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(demo->parentWidget()));
        return {demo, second};
    }

    // Finds a main window command by its object name; null if there is none.
    QAction* item(const char* name) const { return form_->findChild<QAction*>(name); }

    QStringList shown_;
    std::deque<QMessageBox::StandardButton> answers_;
    // Removes its files when destroyed, which happens after form_ is gone.
    QTemporaryDir dir_;
    std::unique_ptr<shell::TMainForm> form_;
};

// The control in the graph page that takes the drops, found by its object name.
QWidget* graphImage(TChildTour* w) {
    return w->graphPage()->findChild<QWidget*>("GraphicImage");
}

// An item view receives its drag and drop events on the viewport, not on the view itself, so
// events have to be sent there.
QWidget* tableViewport(TChildTour* w) {
    return w->tourPages()->table()->grid()->viewport();
}

// What a tour drag from the graph page of `from` carries.
std::unique_ptr<QMimeData> tourDrag(TChildTour* from) {
    // The data is the word "graph", the process id and the address of the tour in hexadecimal. An
    // address means something only inside its own process, and only while the window of `from` is
    // open. The check below makes sure that the page reads the same tour back.
    auto data = std::make_unique<QMimeData>();
    data->setData(TGraphPage::kTourMimeType,
                  "graph " + QByteArray::number(QCoreApplication::applicationPid()) + " " +
                      QByteArray::number(quintptr(&from->data()), 16));
    EXPECT_EQ(TGraphPage::draggedTour(data.get()), &from->data());
    return data;
}

// Sends only the enter event and reports whether it was accepted; no menu opens and no tour
// changes.
bool dragOver(TChildTour* from, QWidget* onto) {
    auto data = tourDrag(from);
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(onto, &enter);
    return enter.isAccepted();
}

// Drops the tour of `from` on a control of `to`; true when the window offered its menu, whose
// item `choice` is then chosen.
bool drop(TChildTour* from, TChildTour* to, QWidget* onto, const QString& choice) {
    // The drop goes to the control that took the drag when it entered.
    if (!dragOver(from, onto))
        return false;
    // The data of the enter event ended with dragOver, so the drop needs its own; both name the
    // same tour.
    auto data = tourDrag(from);
    QDropEvent event(QPointF(40, 40), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto, &event);
    // The visible menu is the sign that the drop was taken. It belongs to the receiving window,
    // whose tour is the one to be changed.
    QMenu* menu = to->tourPopup();
    if (!menu->isVisible())
        return false;
    // Closes the popup so that it does not stay open over the rest of the test; its actions can be
    // triggered without it. If no item has the text `choice`, nothing is triggered and the result
    // is still true, so the text must match exactly.
    menu->hide();
    for (QAction* a : menu->actions())
        if (a->text() == choice)
            a->trigger();
    return true;
}

// The tab of a hidden page stays in the widget, so its visibility is asked for and not its
// presence. A name that finds no page gives index -1, which counts as not shown.
bool tabShown(TChildTour* w, const char* page) {
    QTabWidget* tabs = w->pages();
    return tabs->isTabVisible(tabs->indexOf(tabs->findChild<QWidget*>(page)));
}

// The search goes through the panel first because the lists of both panels have the same object
// name.
QStringList noteLines(TChildTour* w, const char* panel) {
    QStringList lines;
    auto* list = w->comparePage()->findChild<QWidget*>(panel)->findChild<QListWidget*>("lbCmpNote");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace

TEST_F(DialogsTest, ComparingShowsTheOtherTourAndEndsFromTheMenu) {
    auto [demo, second] = openBoth();
    ASSERT_TRUE(demo && second);
    EXPECT_TRUE(demo->data().Saved);
    // The second round starts from a window that has already ended a comparison, so notes, tabs or
    // flags left over from the first would show.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(drop(second, demo, graphImage(demo), "Vergleichen")) << round;
        EXPECT_TRUE(demo->comparing());
        // The other tour is put into slot 1; slot 0 keeps the window's own samples.
        EXPECT_EQ(demo->data().SampleCount(1), second->data().SampleCount(0));
        EXPECT_TRUE(demo->data().Saved); // comparing changes nothing to keep
        EXPECT_EQ(demo->pages()->currentWidget(), demo->graphPage());
        EXPECT_TRUE(tabShown(demo, "tsCompare"));
        for (const char* page : {"psInfo", "tsTable", "tsMark"})
            EXPECT_FALSE(tabShown(demo, page)) << page;

        // Each comparison lists the notes once.
        EXPECT_EQ(noteLines(demo, "pnCompareSub"),
                  (QStringList{"Zweite Runde des Tages.", "Gegenwind am Damm."}));
        // The main panel shows the notes of the window's own tour, the sub panel those of the
        // dropped one.
        EXPECT_EQ(noteLines(demo, "pnCompareMain").size(), int(demo->data().Texts.Note.size()));
        auto* sub = demo->comparePage()->findChild<QWidget*>("pnCompareSub");
        EXPECT_EQ(sub->findChild<QLabel*>("lbCmpTitle")->text(), "Abendrunde am See");
        EXPECT_EQ(sub->findChild<QLabel*>("lbCmpPlaces")->text(), "von Seebad nach Bootshaus");
        // secondTour leaves the rider alone, so the name is the one from the demo file.
        EXPECT_EQ(sub->findChild<QLabel*>("lbCmpRider")->text(), "Muster, Erika");

        // A comparing window takes no further drops, on either control.
        for (QWidget* onto : {graphImage(demo), tableViewport(demo)}) {
            // The refusal already comes with the enter event, so drop sends no drop event and no
            // menu appears.
            EXPECT_FALSE(dragOver(second, onto));
            EXPECT_FALSE(drop(second, demo, onto, "Anhängen"));
        }
        // Both tours come from the same file and have equally many samples. Had the refused drop
        // appended something, slot 0 would now be longer.
        EXPECT_EQ(demo->data().SampleCount(0), second->data().SampleCount(0));

        // The commands get their enabled state here. It has to run before the trigger, since
        // triggering a disabled QAction does nothing.
        form_->idleUpdate();
        ASSERT_TRUE(item("TourCancelCompareItem")->isEnabled());
        item("TourCancelCompareItem")->trigger();
        EXPECT_FALSE(demo->comparing());
        EXPECT_FALSE(tabShown(demo, "tsCompare"));
        for (const char* page : {"psInfo", "tsTable", "tsMark"})
            EXPECT_TRUE(tabShown(demo, page)) << page;
        form_->idleUpdate();
        EXPECT_FALSE(item("TourCancelCompareItem")->isEnabled());
    }
    // Neither starting nor ending a comparison asks or reports anything.
    EXPECT_TRUE(shown_.isEmpty()) << shown_.join("; ").toStdString();
}

TEST_F(DialogsTest, DropsAreRefusedOnTheOwnImageAndOnTheClockAxis) {
    auto [demo, second] = openBoth();
    // Both controls take the tour at first, so the refusals further down come from the change of
    // axis alone.
    EXPECT_TRUE(dragOver(second, graphImage(demo)));
    EXPECT_TRUE(dragOver(second, tableViewport(demo)));
    // Plain data (a file from outside) is left to the main window.
    QMimeData other;
    // Text only, without the tour's own data type, so the graph does not accept it.
    other.setText("hello");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(graphImage(demo), &enter);
    EXPECT_FALSE(enter.isAccepted());

    // The axis is chosen on the graph page, yet the table refuses the tour from then on as well.
    demo->graphPage()->ClickXAchsenButton(TGraphPage::Axis::Clock);
    EXPECT_FALSE(dragOver(second, graphImage(demo)));
    EXPECT_FALSE(drop(second, demo, tableViewport(demo), "Vergleichen"));
    EXPECT_FALSE(demo->comparing());
}

TEST_F(DialogsTest, AppendingJoinsTheToursForGood) {
    auto [demo, second] = openBoth();
    const int before = demo->data().SampleCount(0);
    // One sample fewer than the source has: its first sample falls together with the last one here
    // and is not added. A tour of 10 samples and one of 5 give 14.
    const int added = second->data().SampleCount(0) - 1;
    ASSERT_TRUE(drop(second, demo, tableViewport(demo), "Anhängen"));
    EXPECT_EQ(demo->data().SampleCount(0), before + added);
    // The table has to follow the longer tour, one row for each sample.
    EXPECT_EQ(demo->tourPages()->table()->grid()->model()->rowCount(), before + added);
    EXPECT_FALSE(demo->data().Saved);
    EXPECT_TRUE(demo->data().TourFlags & tour::kFlagAppended);
    // After appending, times in the tour no longer match one continuous clock, so the clock axis
    // is not offered any more.
    EXPECT_FALSE(demo->graphPage()->findChild<QWidget*>("btnGraphWatch")->isEnabled());
    EXPECT_EQ(second->data().SampleCount(0), added + 1); // the source stays as it was
}

TEST_F(DialogsTest, SaveAndPrintWaitWhileAFieldHoldsAnError) {
    TChildTour* demo = open(VELODAT_DEMO_TOUR);
    // A copy of its own, so that a save that went through would show.
    const QString file = path("copy.tur");
    ASSERT_TRUE(demo->saveAs(file));
    // The bytes on disk before the save is tried; they must be the same afterwards.
    const QByteArray saved = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    form_->show();
    // A field gets the keyboard focus only in an active window, so this test has to show the form
    // and wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    // The field's page must be in front, as a hidden field cannot take the focus.
    demo->pages()->setCurrentWidget(demo->tourPages()->user());
    auto* weight = demo->findChild<QLineEdit*>("edUserBodyWeight");
    weight->setFocus();
    // setText does not count as finished editing, so nothing has complained about the wrong value
    // when the save command comes.
    weight->setText("7x");
    // Set by hand so that there is something to save; it has to be still false after the refused
    // save.
    demo->data().Saved = false;

    form_->idleUpdate();
    ASSERT_TRUE(item("FileSaveItem")->isEnabled());
    item("FileSaveItem")->trigger();
    // Exactly one message, and it comes from the save command.
    EXPECT_EQ(shown_, QStringList{"Achtung|" + kInvalid});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), saved);
    EXPECT_FALSE(demo->data().Saved);

    // Should the print dialog open after all, it is rejected at once; otherwise the test would
    // hang in its modal loop.
    auto printDialog = onModal<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
    item("FilePrintItem")->trigger();
    // If no dialog opened, no event loop has run since the timer was set. It runs here, finds no
    // dialog and leaves the flag false.
    QCoreApplication::processEvents();
    EXPECT_FALSE(*printDialog);
}

// Opens the edit dialog for the rows first..last from the main window's tour menu, fills it and
// presses OK. fill returns false to press Cancel instead.
bool editRows(shell::TMainForm& form, TChildTour* w, int first, int last,
              std::function<bool(TEditTourForm*)> fill) {
    // The edit command works on the selected rows of the table, so the page, the selection and
    // then idleUpdate, which enables the command, must come in this order.
    w->pages()->setCurrentWidget(w->tourPages()->table());
    w->tourPages()->table()->selectSamples(first, last);
    form.idleUpdate();
    QAction* edit = form.findChild<QAction*>("TourEditItem");
    EXPECT_TRUE(edit->isEnabled());
    // Has to be prepared before the trigger, because trigger returns only after the dialog is
    // closed.
    auto seen = onModal<TEditTourForm>([fill](TEditTourForm* d) {
        if (fill(d))
            d->findChild<QPushButton*>("btnOK")->click();
        // Still visible means that fill asked for Cancel or that OK was refused because of a wrong
        // field. Without the reject the modal loop would never end.
        if (d->isVisible())
            d->reject();
    });
    edit->trigger();
    return *seen;
}

void setField(TEditTourForm* d, const char* name, const QString& text) {
    d->findChild<QLineEdit*>(name)->setText(text);
}

TEST_F(DialogsTest, EditDialogShowsTheStartSampleAndClampsHeartRate) {
    TChildTour* demo = open(VELODAT_DEMO_TOUR);
    // A copy, since the edit changes the samples in place.
    const auto before = demo->data().slot(0).Samples;
    QString heartCaption, altiCaption;
    ASSERT_TRUE(editRows(*form_, demo, 10, 10, [&](TEditTourForm* d) {
        EXPECT_EQ(d->windowTitle(), "Tour editieren");
        EXPECT_TRUE(d->findChild<QRadioButton*>("rbChangeItem")->isChecked());
        // The heart rate is a float and is shown rounded: 132.5 + 0.5 cut to an integer gives 133.
        EXPECT_EQ(d->findChild<QLineEdit*>("edPuls")->text(),
                  QString::number(int(before[10].Puls + 0.5f)));
        // The captions are found through the field they belong to, so that their text can be
        // checked.
        for (QLabel* l : d->findChildren<QLabel*>()) {
            if (l->buddy() == d->findChild<QLineEdit*>("edPuls"))
                heartCaption = l->text();
            if (l->buddy() == d->findChild<QLineEdit*>("edAlti"))
                altiCaption = l->text();
        }
        // Above the upper limit: the dialog accepts it and stores 254 without a message.
        setField(d, "edPuls", "300");
        return true;
    }));
    EXPECT_EQ(heartCaption, "&Herzfrequenz [bpm]:");
    EXPECT_EQ(altiCaption, "Höhe [m]:");
    const auto& after = demo->data().slot(0).Samples;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[10].Puls, 254);
    // Without its box only the start sample changes.
    EXPECT_EQ(after[11].Puls, before[11].Puls);
    EXPECT_EQ(after[9].Puls, before[9].Puls);
    EXPECT_FALSE(demo->data().Saved);
    EXPECT_TRUE(demo->data().TourFlags & tour::kFlagEdited);
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(DialogsTest, EditDialogTakesFeetAndClearsARangeOfTemperatures) {
    // Set before the tour is opened. Entries are then in feet while the samples stay in metres:
    // 1000 ft is 304.8 m.
    form_->units().SetAltiUnit(1);
    TChildTour* demo = open(VELODAT_DEMO_TOUR);
    // Only a sample that has a temperature can show that it was cleared.
    ASSERT_TRUE(tour::hasValue(demo->data().slot(0).Samples[3].Temp));
    ASSERT_TRUE(editRows(*form_, demo, 3, 6, [](TEditTourForm* d) {
        setField(d, "edAlti", "1000");
        // An empty field means "no value". With its box checked it applies to all selected
        // samples, 3 to 6.
        setField(d, "edTemp", "");
        d->findChild<QCheckBox*>("cbTemp")->setChecked(true);
        return true;
    }));
    const auto& s = demo->data().slot(0).Samples;
    EXPECT_FLOAT_EQ(s[3].Alti, 304.8f);
    EXPECT_NE(s[4].Alti, 304.8f); // altitude without its box: the start sample only
    for (int i = 3; i <= 6; ++i)
        EXPECT_FALSE(tour::hasValue(s[i].Temp)) << i;
    // The neighbours on both sides of the range keep their temperature.
    EXPECT_TRUE(tour::hasValue(s[7].Temp));
    EXPECT_TRUE(tour::hasValue(s[2].Temp));
}

TEST_F(DialogsTest, EditDialogRefusesNonNumbersAndCancelKeepsTheTour) {
    TChildTour* demo = open(VELODAT_DEMO_TOUR);
    const auto before = demo->data().slot(0).Samples;
    bool stayedOpen = false, pending = false;
    QString shownAlti;
    ASSERT_TRUE(editRows(*form_, demo, 2, 2, [&](TEditTourForm* d) {
        // Two kinds of wrong input: a number out of range is corrected to the limit of 9000, while
        // "12a" is no number and keeps the dialog open.
        setField(d, "edAlti", "99999");
        setField(d, "edCad", "12a");
        d->findChild<QPushButton*>("btnOK")->click();
        // Read inside the callback, because editRows closes the dialog as soon as it returns
        // false.
        stayedOpen = d->isVisible();
        pending = d->pendingError();
        shownAlti = d->findChild<QLineEdit*>("edAlti")->text(); // clamped on the way
        return false;
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(pending);
    EXPECT_EQ(shownAlti, "9000");
    // One message for the non-number; the corrected altitude causes none.
    EXPECT_EQ(shown_, QStringList{"Achtung|" + kInvalid});
    EXPECT_TRUE(demo->data().Saved);
    EXPECT_EQ(demo->data().slot(0).Samples[2].Alti, before[2].Alti);
}

TEST_F(DialogsTest, SettingAMarkWhereOneLiesOnlyRenamesIt) {
    TChildTour* demo = open(VELODAT_DEMO_TOUR);
    TGraphPage* graph = demo->graphPage();
    // Moves the cursor away from where it stands, to a place for the new mark.
    graph->MoveCursor(false, graph->cursorX(false) + 200);
    // The tour may bring marks of its own, so all counts are relative to this one.
    const int marks = int(demo->data().Marks.size());
    QMenu* markMenu = nullptr;
    for (QAction* a : graph->popupMenu()->actions())
        if (a->text() == "Marke setzen")
            markMenu = a->menu();
    ASSERT_NE(markMenu, nullptr);
    EXPECT_TRUE(markMenu->menuAction()->isEnabled());
    QAction* atLeft = markMenu->actions().value(0);
    ASSERT_EQ(atLeft->text(), "am linken Cursor...");

    QString proposed, distCaption;
    auto seen = onModal<TFormSetMark>([&](TFormSetMark* d) {
        EXPECT_EQ(d->windowTitle(), "Marke setzen");
        proposed = d->name();
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text().startsWith("Weg"))
                distCaption = l->text();
        d->accept();
    });
    atLeft->trigger();
    ASSERT_TRUE(*seen);
    // The proposed name counts on from the marks present: with two marks it is "Marke3".
    EXPECT_EQ(proposed, QString("Marke%1").arg(marks + 1));
    EXPECT_EQ(distCaption, "Weg [km]:");
    ASSERT_EQ(int(demo->data().Marks.size()), marks + 1);
    EXPECT_FALSE(demo->data().Saved);

    // Reset so that the renaming has to mark the tour as changed by itself.
    demo->data().Saved = true;
    // The cursor has not moved, so the command meets the mark just set. The dialog proposes that
    // mark's name again; a new mark would have been offered the next number.
    seen = onModal<TFormSetMark>([&](TFormSetMark* d) {
        proposed = d->name();
        d->findChild<QLineEdit*>("Edit1")->setText("Brunnen");
        d->accept();
    });
    atLeft->trigger();
    ASSERT_TRUE(*seen);
    EXPECT_EQ(proposed, QString("Marke%1").arg(marks + 1));
    EXPECT_EQ(int(demo->data().Marks.size()), marks + 1);
    bool renamed = false;
    for (const tour::TTourSample& m : demo->data().Marks)
        renamed |= m.Name == "Brunnen";
    EXPECT_TRUE(renamed);
    EXPECT_FALSE(demo->data().Saved);
}

TEST_F(DialogsTest, GraphPopupDeletesAStretchAfterYes) {
    TChildTour* demo = open(VELODAT_DEMO_TOUR);
    TGraphPage* graph = demo->graphPage();
    // Moves the cursor off its old place so that there is a stretch before it to delete.
    graph->MoveCursor(false, graph->cursorX(false) + 150);
    const int before = demo->data().SampleCount(0);
    QAction* startToLeft = nullptr;
    for (QAction* a : graph->popupMenu()->actions())
        if (a->text() == "Daten löschen")
            startToLeft = a->menu()->actions().value(0);
    ASSERT_NE(startToLeft, nullptr);

    // Only one answer is queued: the first question gets No, the second finds the queue empty and
    // gets the fixture's Yes.
    answers_ = {QMessageBox::No};
    startToLeft->trigger();
    EXPECT_EQ(demo->data().SampleCount(0), before);
    EXPECT_TRUE(demo->data().Saved);

    startToLeft->trigger(); // answered Yes
    // The question comes before each deletion, also after it was once refused.
    EXPECT_EQ(shown_, QStringList(2, "Achtung|Möchten Sie die Daten löschen?"));
    EXPECT_LT(demo->data().SampleCount(0), before);
    // The first remaining sample is set to time 0 and the rest follow it.
    EXPECT_EQ(demo->data().slot(0).Samples.front().Time, 0);
    EXPECT_TRUE(demo->data().TourFlags & tour::kFlagDeleted);
    EXPECT_EQ(demo->tourPages()->table()->grid()->model()->rowCount(), demo->data().SampleCount(0));
}

// Pictures of the edit dialog and of a comparison, written to $VD_SCREENSHOT_DIR when it is set.
TEST_F(DialogsTest, Screenshots) {
    const QString out = qEnvironmentVariable("VD_SCREENSHOT_DIR");
    // Without a directory the pictures are still taken and checked for content, only not written.
    auto save = [&](const QPixmap& shot, const char* name) {
        EXPECT_FALSE(shot.isNull()) << name;
        if (!out.isEmpty())
            shot.save(QDir(out).filePath(name));
    };
    auto [demo, second] = openBoth();
    form_->show();
    ASSERT_TRUE(editRows(*form_, demo, 4, 9, [&](TEditTourForm* d) {
        d->findChild<QCheckBox*>("cbAlti")->setChecked(true);
        d->findChild<QRadioButton*>("rbChangeAll")->setChecked(true);
        save(d->grab(), "edit_dialog.png");
        // Cancels the dialog, so the comparison below shows the tour unchanged.
        return false;
    }));
    ASSERT_TRUE(drop(second, demo, graphImage(demo), "Vergleichen"));
    QWidget* sub = demo->parentWidget();
    sub->resize(1100, 800);
    // Lets the pending layout and paint events of the new size run before the picture is taken.
    QCoreApplication::processEvents();
    save(sub->grab(), "compare_graph.png");
    demo->pages()->setCurrentWidget(demo->comparePage());
    QCoreApplication::processEvents();
    save(sub->grab(), "compare_page.png");
}

} // namespace vd::views
