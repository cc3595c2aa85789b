// The page header and footer shared by every printout of the program (tours, device memory
// lists, VX data lists).
//
// The header is a box with a 3-pixel black frame across the page area: at the bottom of a
// portrait page, or as a strip along the left edge of a landscape page, where the whole header is
// turned by 90 degrees (it reads from top to bottom). It holds a logo band (built-in logo at the
// start, the user's logo at the end, the product name and the centred title) and below it two
// blocks of label/value cells and the page cell "Seite:", where the footer writes "n von m".
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "views/print/print_layout.h"
#include "views/ui_text.h"

class QPrinter;

namespace vd::views {

// Shows a message of a print job: caption and text ("Achtung", warning icon). Empty = a
// message box.
using PrintMessageSink = std::function<void(const QString& caption, const QString& text)>;

// One text cell of the header: a bold label and a normal value. Without a label the value takes
// the whole cell.
struct HeaderCell {
    QString label;
    QString value;
};

struct PageHeaderContent {
    QString title;                  // centred, 14-point bold
    std::vector<HeaderCell> first;  // left block, up to three rows
    std::vector<HeaderCell> second; // middle block, up to three rows
};

// Where the user's logo comes from (settings LogoName and option bit 0x4).
struct HeaderLogo {
    bool enabled = false;
    QString path;
};

inline const char* const kLogoError = QT_TRANSLATE_NOOP("Velodat", "Fehler beim Einfügen des Logos!");

class TPageHeader {
public:
    // The user's logo is read once here; a file that cannot be read is reported through the
    // sink and the header goes on without it.
    TPageHeader(QPainter& painter, const PageRect& area, bool landscape, const HeaderLogo& logo,
                const PrintMessageSink& sink);

    // Line heights of 8 and 14 points and the digit width of bold 8-point Arial.
    int s() const { return s_; }
    int S() const { return S_; }
    int w() const { return w_; }
    // Height of the header (its width in landscape): 2 x S + 4.5 x s.
    int height() const { return headerHeight(s_, S_); }
    // The page area left for the printout: above the header, or right of it in landscape.
    PageRect body() const;

    // Draws the header of one page and returns its height.
    int draw(const PageHeaderContent& content);
    // Writes "page von count" into the page cell in bold 8-point Arial.
    void drawFooter(int page, int count);

private:
    // Header coordinates: (0, 0) is the top left of the box as read, x runs along the header.
    void enterHeader();
    int boxWidth() const { return landscape_ ? area_.height : area_.width; }
    void drawCellText(const QRect& cell, const QString& text);
    void drawBlock(const std::vector<HeaderCell>& cells, int left, int right);

    QPainter& p_;
    PageRect area_;
    bool landscape_;
    int s_ = 0, S_ = 0, w_ = 0;
    QImage builtIn_;
    QImage user_;
    QRect pageCell_; // header coordinates
};

// The page area (pageArea) of the printer's printable page, in device pixels.
PageRect printerPageArea(const QPrinter& printer, bool landscape);

// Prints a printout of `pages` pages, the copies in the order the print dialog asked for
// (sheetOrder): each sheet gets the header, the page's body drawn by drawPage and the footer.
void printSheets(QPrinter& printer, TPageHeader& header, const PageHeaderContent& content,
                 int pages, int copies, bool collate,
                 const std::function<void(int page)>& drawPage);

} // namespace vd::views
