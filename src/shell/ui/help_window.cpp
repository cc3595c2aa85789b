/*
 * Shows HTML help pages in a text browser beside a search list, and maps windows, tour tabs and
 * help contexts to page names. The constructor reads every page of the folder once into pages_,
 * and the search works on that copy, not on the files. Typing refills the result list, and a
 * change of the current row opens the page named in the item's data. Showing a page or starting a
 * search goes through bringToFront, which places the window the first time. The two mapping
 * functions need no help window and give just a name for showPage.
 */
#include "shell/ui/help_window.h"

#include <algorithm>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "device/ui/interface_dlg.h"
#include "views/ui_text.h"

namespace vd::shell {

namespace {

// Pages of the windows and dialogs by their object names; a tour window's page has a section
// per tab.
struct PageOf {
    // Compared letter by letter with QObject::objectName, so renaming a window there without
    // changing this table sends its F1 key to an outer window's page or to the index.
    const char* objectName;
    const char* page;
};
const PageOf kPages[] = {
    {"MainForm", "hauptfenster.html"},
    {"TAVDataWin", "geraetespeicher.html"},
    {"VX2007DataWin", "vx-daten.html"},
    {"TFormTAV5Setup", "tav5-einstellungen.html"},
    {"BookWindow", "tourenbuch.html"},
    {"TFormTImport", "vx-einlesen.html"},
    {"TFormTExplorer", "vx-service.html"},
    {"OptionsDlg", "optionen.html"},
    {"InterfaceDlg", "schnittstelle.html"},
    {"DeviceDlg", "geraetewahl.html"},
    {"EditTourForm", "daten-editieren.html"},
    {"FormSetMark", "marke-setzen.html"},
    {"InfoForm", "info.html"},
    {"FormFwUpdate", "tav4pro-aktualisieren.html"},
    {"TFTav5Update", "tav5-flasher.html"},
    {"HelpWindow", "hilfe.html"},
};
// Here the second field is a section inside tour.html, not a file name.
const PageOf kTourTabs[] = {
    {"tsGraph", "grafik"},       {"psInfo", "info"},       {"tsUser", "sportler"},
    {"tsEvaluation", "auswertung"}, {"tsPuls", "puls"},    {"tsTable", "tabelle"},
    {"tsMark", "marken"},        {"tsCompare", "vergleich"},
};
// The contents' order of the pages, for the search results.
const char* const kOrder[] = {
    "index.html",           "anschliessen.html",    "hauptfenster.html", "tour.html",
    "geraetespeicher.html", "vx-daten.html",        "vx-einlesen.html",  "vx-service.html",
    "tourenbuch.html",
    "tav5-einstellungen.html", "tav4pro-aktualisieren.html", "tav5-flasher.html",
    "optionen.html",        "geraetewahl.html",     "schnittstelle.html",
    "daten-editieren.html", "marke-setzen.html",    "drucken.html",
    "info.html",            "hilfe.html",
};
// The size the window opens with on a screen that has room for it.
constexpr int kOpenWidth = 900, kOpenHeight = 640;

// Qt's HTML reader puts a picture that follows a list, outside any paragraph, into the list's
// last item: the item's number then stands beside the picture's foot and its text below it. A
// page is read with such a picture in a paragraph of its own.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // The base class finds and reads the file along the search paths. Pictures, style sheets and
    // pages that were not found pass through unchanged; a page that was read goes on as a string
    // with the pictures wrapped.
    QVariant loadResource(int type, const QUrl& name) override {
        const QVariant data = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource || data.userType() != QMetaType::QByteArray)
            return data;
        // Group 1 is the closing list tag with the white space after it, group 2 the picture tag:
        // "</ol> <img src=...>" becomes "</ol> <p><img src=...></p>". A picture already inside a
        // paragraph does not match, because its <p> stands between the two. Being static, the
        // expression is compiled once.
        static const QRegularExpression bareAfterList(
            R"((</(?:ol|ul)>\s*)(<img\b[^>]*>))", QRegularExpression::CaseInsensitiveOption);
        return QString::fromUtf8(data.toByteArray()).replace(bareAfterList, "\\1<p>\\2</p>");
    }
};

QString pageByName(const QString& name) {
    for (const PageOf& p : kPages)
        if (name == QLatin1String(p.objectName))
            return p.page;
    return {};
}

} // namespace

// The nearest ancestor with a known name wins, so a widget without a page takes the page of the
// window around it. A tour window is checked before the table because its answer depends on the
// open tab: with "tsPuls" in front the result is "tour.html#puls".
QString helpPageFor(const QWidget* w) {
    // From a widget inside a window (the MDI child with the focus) outwards.
    for (; w; w = w->parentWidget()) {
        if (w->objectName() == "ChildTour") {
            // A missing tab widget or an empty one leaves the tab name empty, and an unlisted tab
            // matches no entry; both end at tour.html without a section.
            const auto* tabs = w->findChild<const QTabWidget*>("pcTour");
            const QString tab = tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName()
                                                              : QString();
            for (const PageOf& t : kTourTabs)
                if (tab == QLatin1String(t.objectName))
                    return QString("tour.html#%1").arg(t.page);
            return "tour.html";
        }
        const QString page = pageByName(w->objectName());
        if (!page.isEmpty())
            return page;
    }
    return "index.html";
}

// The numbers must agree with those the dialogs send with their help request. A number outside the
// cases below opens the contents page, so a new dialog needs its own case here.
QString helpPageForContext(int context) {
    if (context == device::TInterfaceDlg::kHelpContext)
        return "schnittstelle.html";
    if (context >= 60 && context <= 63)
        return "optionen.html";
    if (context == 30)
        return "daten-editieren.html";
    if (context >= 70 && context <= 83)
        return "tour.html";
    return "index.html";
}

THelpWindow::THelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder) {
    setObjectName("HelpWindow");
    setWindowTitle(VdText::tr("Velodat – Hilfe"));
    // Closing hides the window without deleting it, so the page texts, the history and the
    // position are still there when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    browser_ = new HelpBrowser(this);
    browser_->setObjectName("HelpBrowser");
    // The English and French pages sit one folder below the German ones: their pictures (of the
    // windows in their language) lie beside them, the notes are the German pages'.
    browser_->setSearchPaths({folder_, folder_ + "/.."});
    browser_->setOpenExternalLinks(true);
    query_ = new QLineEdit(this);
    query_->setObjectName("HelpQuery");
    query_->setPlaceholderText(VdText::tr("Suchbegriff"));
    query_->setClearButtonEnabled(true);
    results_ = new QListWidget(this);
    results_->setObjectName("HelpResults");

    auto* contents = new QPushButton(VdText::tr("&Inhalt"), this);
    auto* back = new QPushButton(VdText::tr("&Zurück"), this);
    auto* forward = new QPushButton(VdText::tr("&Vor"), this);
    // There is no history yet. From here on the browser's two signals switch these buttons.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { showPage("index.html"); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    // The search runs on each change of the text, including the clear button; it needs no Enter.
    connect(query_, &QLineEdit::textChanged, this, &THelpWindow::runSearch);
    // Enter opens the first hit: setting the row raises currentRowChanged, and the handler below
    // shows the page.
    connect(query_, &QLineEdit::returnPressed, this, [this] {
        if (results_->count() > 0)
            results_->setCurrentRow(0);
    });
    // Reacts to the current row rather than to clicks, so moving through the list with the arrow
    // keys also turns the pages.
    connect(results_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no item is current, as in an emptied list; item(-1) would be null.
        if (row < 0)
            return;
        showPage(results_->item(row)->data(Qt::UserRole).toString());
        // The first place of the first word is marked on the page.
        const QString first = query_->text().split(' ', Qt::SkipEmptyParts).value(0);
        if (!first.isEmpty())
            browser_->find(first);
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {contents, back, forward})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(VdText::tr("&Suchen:"), side);
    label->setBuddy(query_);
    sideLayout->addWidget(label);
    sideLayout->addWidget(query_);
    sideLayout->addWidget(results_);
    auto* split = new QSplitter(this);
    split->addWidget(side);
    split->addWidget(browser_);
    // Extra width goes to the browser, while the search column keeps its width when the window
    // grows.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 680});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split);
    resize(kOpenWidth, kOpenHeight);

    const QDir dir(folder_);
    QStringList files = dir.entryList({"*.html"}, QDir::Files);
    // Pages are ordered by their place in kOrder. A page not listed there gets the rank 20, the
    // table's length, and so comes after the listed ones, sorted by file name. The search keeps
    // this order, which makes it the order of the results too.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        auto rank = [](const QString& f) {
            for (std::size_t i = 0; i < std::size(kOrder); ++i)
                if (f == QLatin1String(kOrder[i]))
                    return int(i);
            return int(std::size(kOrder));
        };
        // The file name as second part keeps pages of equal rank in a fixed order.
        return std::pair(rank(a), a) < std::pair(rank(b), b);
    });
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        // A page that cannot be read is left out of the search, and the others still load.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The page is parsed as HTML so that the search sees the text a reader sees; tags and
        // attributes cannot give a hit.
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(file.readAll()));
        QString title = doc.metaInformation(QTextDocument::DocumentTitle);
        // Only a leading program name is cut, so a title such as "Velodat – Optionen" is listed as
        // "Optionen". A page without a title appears under its file name.
        title.remove(QRegularExpression("^Velodat – "));
        pages_.push_back({f, title.isEmpty() ? f : title, doc.toPlainText()});
    }
}

// The name is relative and is looked up in the browser's search paths; a "#section" part scrolls
// to that anchor. The source is set first, so the window comes up with the new page already in it.
void THelpWindow::showPage(const QString& page) {
    browser_->setSource(QUrl(page));
    bringToFront();
}

// A page that is already open stays, so that a search does not lose the reader's place. The old
// query is selected, and typing replaces it.
void THelpWindow::startSearch() {
    if (browser_->source().isEmpty())
        browser_->setSource(QUrl("index.html"));
    bringToFront();
    query_->setFocus();
    query_->selectAll();
}

// The placing is done once, before the first show. After that placed_ keeps the position and size
// the user gave the window. Raising and activating are needed for a window that is already visible
// but lies behind others.
void THelpWindow::bringToFront() {
    if (!isVisible() && !placed_) {
        placed_ = true;
        fitIntoScreen();
    }
    show();
    raise();
    activateWindow();
}

void THelpWindow::fitIntoScreen() {
    // The screen of the window it helps with, else the one under the mouse.
    QScreen* on = parentWidget() ? parentWidget()->screen() : QGuiApplication::screenAt(QCursor::pos());
    // screenAt gives null when the point lies on no screen.
    if (!on)
        on = QGuiApplication::primaryScreen();
    if (!on)
        return;
    const QRect room = on->availableGeometry();
    // The frame the window manager adds is not known before the first show: keep a margin.
    const int margin = std::min(room.width(), room.height()) / 20;
    // With a free area of 1024 x 600 the margin is 600 / 20 = 30, and the size becomes 900 x 540:
    // the width fits, the height is cut to 600 - 60.
    const QSize size(std::min(kOpenWidth, room.width() - 2 * margin),
                     std::min(kOpenHeight, room.height() - 2 * margin));
    resize(size);
    QRect frame(QPoint(), size);
    // Centred over the window it belongs to, or on the screen, and then pushed back inside.
    // QRect::right() and bottom() name the last pixel, hence the + 1 below. The vertical limit
    // also leaves the margin free at the bottom, for the frame that pushes the contents down.
    frame.moveCenter(parentWidget() ? parentWidget()->frameGeometry().center() : room.center());
    // The whole window stays on the screen, its title bar included.
    move(std::clamp(frame.left(), room.left(), room.right() + 1 - size.width()),
         std::clamp(frame.top(), room.top(), room.bottom() + 1 - size.height() - margin));
}

// Words are separated by spaces and combined with "and"; each may be found in the text or in the
// title. Parts of words count too. A query of nothing but spaces gives no pages, since all_of over
// an empty list would match every one.
QStringList THelpWindow::search(const QString& query) const {
    const QStringList words = query.split(' ', Qt::SkipEmptyParts);
    QStringList out;
    if (words.isEmpty())
        return out;
    for (const Page& p : pages_) {
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& w) {
            return p.text.contains(w, Qt::CaseInsensitive) ||
                   p.title.contains(w, Qt::CaseInsensitive);
        });
        if (all)
            out << p.file;
    }
    return out;
}

// Rebuilds the whole list. The items show the title and carry the file name as user data, which
// the row handler passes to showPage.
void THelpWindow::runSearch() {
    results_->clear();
    for (const QString& file : search(query_->text())) {
        // The lookup cannot miss, because search takes its names from the same pages_; that is why
        // the iterator is used without a check.
        const auto it = std::find_if(pages_.begin(), pages_.end(),
                                     [&](const Page& p) { return p.file == file; });
        auto* item = new QListWidgetItem(it->title, results_);
        item->setData(Qt::UserRole, file);
    }
}

} // namespace vd::shell
