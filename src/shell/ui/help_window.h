// The program's own help window: our HTML pages in a text browser, with a contents button,
// back and forward, and a search over every page.
//
// helpPageFor names the page (and section) that F1 opens for a window or dialog; the pages
// live in the "help" folder beside the program.
#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace vd::shell {

// The page, with an optional "#section", for the active window or dialog w; "index.html" when
// it has no page of its own.
QString helpPageFor(const QWidget* w);
// The page of a dialog's help context (the "Hilfe" buttons).
QString helpPageForContext(int context);

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(const QString& folder, QWidget* parent = nullptr);

    // Shows page ("name.html" or "name.html#section") and brings the window to the front.
    void showPage(const QString& page);
    // Shows the window with the focus in the search field.
    void startSearch();
    // The pages whose text holds every word of the query (case ignored), as their file names,
    // in the order of the contents.
    QStringList search(const QString& query) const;
    QTextBrowser* browser() const { return browser_; }

private:
    void runSearch();
    void bringToFront();
    // Sizes and places the window so that it lies wholly on the screen it opens on.
    void fitIntoScreen();

    QString folder_;
    QTextBrowser* browser_;
    QLineEdit* query_;
    QListWidget* results_;
    // Every page's file name, title and plain text, read once.
    struct Page {
        QString file, title, text;
    };
    std::vector<Page> pages_;
    bool placed_ = false;
};

} // namespace vd::shell
