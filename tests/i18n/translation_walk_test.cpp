// Every window and dialog of the main program, in English and in French, shows no German text
// left over: the translation is loaded as the program loads it, each window is built with a tour,
// a device memory and a VX archive in it, and every text a user can see is checked.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

#include "platform/serial/port_table.h"
#include "shell/ui/device_dlg.h"
#include "shell/ui/help_window.h"
#include "shell/ui/info_form.h"
#include "shell/ui/main_form.h"
#include "shell/ui/options_dlg.h"
#include "views/child_tour.h"
#include "views/dialogs/edit_tour_form.h"
#include "views/dialogs/form_set_mark.h"
#include "device/ui/interface_dlg.h"

namespace vd {
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "translation_walk_test";
    static char* argv[] = {name, nullptr};
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// German that must not remain: umlauts and sharp s, and words of the windows that are German
// only. Proper names (Velodat, TAV5, VX8.x) and the language list pass.
bool looksGerman(const QString& text) {
    static const QRegularExpression umlaut(QString::fromUtf8("[äöüÄÖÜß]"));
    static const QRegularExpression words(
        "\\b(und|oder|nicht|der|die|das|mit|von|nach|bis|bei|ein/aus|Datei|Ansicht|Fenster|"
        "Hilfe|Drucken|Speichern|Schlie|Abbrechen|Einstellungen|Schnittstelle|Strecke|Zeit|"
        "Uhrzeit|Datum|Fahrzeit|Puls|Herzfrequenz|Trittfrequenz|Geschwindigkeit|Temperatur|"
        "Leistung|Steigung|Gef|Mittel|Marke|Marken|Daten|Bitte|Fehler|Achtung|Vergleich|"
        "Haupttour|Untertour|Erholung|Erholungspuls|Gewicht|Verein|Vorname|Geburtstag|Tabelle|"
        "Grafik|Auswertung|Rohdaten|Gesamt|Modus|Bemerkung|Kilometerstand|Anteil|innerhalb|"
        "oberhalb|unterhalb|Obergrenze|Untergrenze|Steigen|Sinken|Start bis|Ende|Suchen|Inhalt|"
        "Zur|Vor|Verbinden|Optionen|Allgemein|Einheit|Einheiten|Bestätigen|Automatisch|"
        "Sportler|Anhängen|Nummer|Titel|Notiz|Startort|Zielort|Kalorien:|Material)\\b");
    QString t = text;
    t.remove('&');
    t.remove("Sprache / Language / Langue");
    t.remove("Deutsch");
    // The demo ride's mark names are the rider's data.
    t.remove(QString::fromUtf8("Fuß Kapellenberg"));
    return t.contains(umlaut) || t.contains(words);
}

void collect(QWidget* root, QStringList& out) {
    const auto add = [&out](const QString& where, const QString& text) {
        if (looksGerman(text))
            out << where + ": " + text;
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QString where = w->objectName().isEmpty() ? w->metaObject()->className()
                                                        : w->objectName();
        add(where + " title", w->windowTitle());
        add(where + " tip", w->toolTip());
        add(where + " status", w->statusTip());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(where, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(where, b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(where, g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            add(where + " placeholder", e->placeholderText());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(where, c->itemText(i));
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(where + " tab", t->tabText(i));
        if (auto* m = qobject_cast<QMenu*>(w))
            add(where, m->title());
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                add(where + " column", v->model()->headerData(c, Qt::Horizontal).toString());
        for (QAction* a : w->actions()) {
            add(where + " item", a->text());
            add(where + " item tip", a->statusTip());
        }
    }
}

class TranslationWalk : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        app();
        ASSERT_TRUE(dir_.isValid());
        translator_ = std::make_unique<QTranslator>();
        ASSERT_TRUE(translator_->load(QString("velodat_") + GetParam(),
                                      VELODAT_BIN_DIR "/translations"));
        QCoreApplication::installTranslator(translator_.get());
    }
    void TearDown() override { QCoreApplication::removeTranslator(translator_.get()); }

    QTemporaryDir dir_;
    std::unique_ptr<QTranslator> translator_;
};

TEST_P(TranslationWalk, NoGermanLeftInAnyWindow) {
    QStringList german;
    QDir(dir_.path()).mkpath("prog");
    shell::TMainForm form({dir_.filePath("Velodat.INI"), dir_.path(), VELODAT_BIN_DIR}, false);
    form.setMessageSink([&german](QMessageBox::Icon, const QString& caption, const QString& text,
                                  QMessageBox::StandardButtons) {
        if (looksGerman(caption + " " + text))
            german << "message: " + caption + " / " + text;
        return QMessageBox::Cancel;
    });
    form.show();
    form.OpenByContent(VELODAT_TEST_DATA "/../../data/demo.tur", {}, -1);
    form.OpenByContent(VELODAT_TEST_DATA "/device/corpus_raw/tav5.dat", {}, -1);
    form.OpenByContent(VELODAT_TEST_DATA "/vx/sample.daz", {}, -1);
    ASSERT_EQ(form.mdiArea()->subWindowList().size(), 3);
    form.idleUpdate();
    collect(&form, german);
    for (QMenu* menu : form.menuBar()->findChildren<QMenu*>())
        collect(menu, german);

    auto* tour = form.findChild<views::TChildTour*>();
    ASSERT_NE(tour, nullptr);
    auto* pages = tour->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        collect(pages->widget(i), german);
    }

    tour::TUnits units;
    shell::Settings settings;
    shell::TOptionsDlg options(settings, units, true);
    collect(&options, german);
    shell::TDeviceDlg device(2);
    collect(&device, german);
    shell::TInfoForm info(dir_.path(), dir_.path());
    collect(&info, german);
    shell::THelpWindow help(dir_.path());
    collect(&help, german);
    device::TInterfaceDlg ports(nullptr, platform::PortTable(), {});
    collect(&ports, german);
    views::TFormSetMark mark(nullptr, units);
    collect(&mark, german);

    EXPECT_TRUE(german.isEmpty()) << german.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationWalk, testing::Values("en", "fr"));

} // namespace
} // namespace vd
