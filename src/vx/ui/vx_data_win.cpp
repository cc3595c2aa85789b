/*
 * Shows the recordings of one raw-data archive in a grid and opens, copies or prints them. The
 * window does not read the archive format itself: it looks up two functions in the import library
 * by name, one for the list and one for turning an entry into a text file. ShowFile stores the
 * path, and FillGrid then fetches the list for that path and rebuilds headings, cells and widths.
 * A double click has the library write a text file, lets the host open it and then deletes its
 * folder. Printing works from the grid's cells, so the grid must have been filled before.
 */
#include "vx/ui/vx_data_win.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/file_io.h"
#include "platform/library.h"
#include "platform/library_exports.h"
#include "shell/ui/main_host.h"
#include "tour/units.h"
#include "views/print/list_print.h"
#include "vx/core/archive.h"
#include "vx/core/list_rows.h"
#include "views/ui_text.h"

namespace vd::vx {
namespace {

using GetVXListFn = std::int32_t (*)(std::int32_t maxLength, const char* archive, char* buffer);
using GetVXFileFromRawDataFn = std::int32_t (*)(const char* archive, char* buffer);

// Size in bytes of the one buffer that carries the entry name to the library and brings the text
// file's path back.
constexpr std::size_t kEntryBufferSize = 500;
const char* const kLibName = "ZirkoVXImport.dll";
const char* const kDamagedText = QT_TRANSLATE_NOOP(
    "Velodat",
    "Die Aufzeichnung %1 in %2 ist beschädigt oder unvollständig übertragen und kann nicht "
    "geöffnet werden. Lesen Sie die Touren erneut vom Gerät ein.");
const char* const kUnreadableText = QT_TRANSLATE_NOOP(
    "Velodat",
    "Die Aufzeichnung %1 konnte nicht aus %2 gelesen werden. Prüfen Sie, ob die Datei noch "
    "vorhanden und lesbar ist.");

// Shown both when the library is missing and when it lacks the wanted function; the callers treat
// the two alike.
QString libErrorText() {
    return VdText::tr("Invalid function call in %1").arg(kLibName);
}

// The width is a minimum in pixels; 0 hides the column.
struct ColumnSpec {
    const char* caption;
    int width;
};
// The order must match the lc column indexes, which address the same grid. The name column is
// hidden but still filled, because a double click takes the entry name from it.
constexpr std::array<ColumnSpec, kListColumns> kColumns = {{
    {QT_TRANSLATE_NOOP("Velodat", "lfd."), 30},
    {QT_TRANSLATE_NOOP("Velodat", "Name"), 0},
    {QT_TRANSLATE_NOOP("Velodat", "Datum"), 70},
    {QT_TRANSLATE_NOOP("Velodat", "Uhrzeit"), 50},
    {QT_TRANSLATE_NOOP("Velodat", "Rec-Zeit"), 70},
    {QT_TRANSLATE_NOOP("Velodat", "Strecke"), 70},
    {QT_TRANSLATE_NOOP("Velodat", "Starthöhe"), 50},
    {QT_TRANSLATE_NOOP("Velodat", "Modus"), 70},
}};

// The printed list: the captions in a band of one line, the cells right-aligned, a line of room
// at the frame.
constexpr views::ListPrintStyle kListStyle{1, 1, false, Qt::AlignRight};

} // namespace

// The text file lies alone in a private folder the library made below the temporary folder;
// only such a folder is ever deleted here.
void removeTextFolder(const QString& textPath) {
    const QFileInfo info(textPath);
    const QDir folder = info.absoluteDir();
    // Both conditions must hold: the folder's name has the prefix and its parent is the temporary
    // folder. With /tmp as that folder, /tmp/VX2007.ab12cd/tour.txt removes /tmp/VX2007.ab12cd
    // with all its contents, while a text file in a home folder removes nothing.
    if (folder.dirName().startsWith("VX2007.") &&
        QFileInfo(folder.absolutePath()).dir() == QDir(QDir::tempPath()))
        QDir(folder.absolutePath()).removeRecursively();
}

TVX2007DataWin::TVX2007DataWin(shell::TMainHost& host,
                               std::function<const platform::Library*()> vxLib, QWidget* parent)
    : QWidget(parent), host_(host), vxLib_(std::move(vxLib)), Panel1(new QLabel(this)),
      StringGrid(new QTableWidget(this)) {
    setObjectName("VX2007DataWin");
    // An accepted close deletes the window, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Panel1->setObjectName("Panel1");
    QFont bold("Arial");
    bold.setPixelSize(19);
    bold.setBold(true);
    Panel1->setFont(bold);
    StringGrid->setObjectName("StringGrid");
    StringGrid->setColumnCount(kListColumns);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->verticalHeader()->hide();
    StringGrid->verticalHeader()->setDefaultSectionSize(17);
    StringGrid->setPalette(QApplication::palette("QMenu"));
    // The grid counts rows from 0, StringGridDblClick from 1.
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { StringGridDblClick(row + 1); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(StringGrid);
}

bool TVX2007DataWin::ShowFile(const QString& path) {
    // Must be set before FillGrid, because tourList reads the archive path from here. It stays set
    // when filling fails, while hasData_ is then left unchanged.
    fileName_ = path;
    setWindowTitle(path);
    if (!FillGrid())
        return false;
    Panel1->setText(QString(" VX8.x ") + VdText::tr("Rohdaten"));
    setWindowTitle(QString(VdText::tr("Rohdaten")) + " - " + path);
    hasData_ = true;
    return true;
}

bool TVX2007DataWin::tourList(QString& list) {
    list.clear();
    const platform::Library* lib = vxLib_ ? vxLib_() : nullptr;
    auto getList = lib ? lib->function<GetVXListFn>("GetVXList") : nullptr;
    if (!getList) {
        host_.message(QMessageBox::Critical, QString(), libErrorText(), QMessageBox::Ok);
        return false;
    }
    const QByteArray archive = QFile::encodeName(fileName_);
    // The first call passes no buffer and only asks for the length; the second one fetches the
    // text. A length of 120 gives a buffer of 121 bytes, whose last byte is set to zero again
    // after the call, so the text ends inside the buffer.
    const std::int32_t length = getList(0, archive.constData(), nullptr);
    // A missing archive or an empty list counts as success with an empty text, so the grid comes
    // up without rows and without an error box. False is kept for a library that cannot be called.
    if (!QFileInfo::exists(fileName_) || length <= 0)
        return true;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    getList(length, archive.constData(), buffer.data());
    buffer.back() = '\0';
    list = QString::fromLocal8Bit(buffer.data());
    return true;
}

// The frame's own borders are added on top: a sub-window 410 wide with 400 inside becomes 510 wide
// for a client width of 500. The height stays as it is.
void TVX2007DataWin::fitWidth(int clientWidth) {
    // Inside the frame the sub-window's layout sets this widget's size: size the frame instead.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->resize(clientWidth + sub->width() - sub->contentsRect().width(), sub->height());
    else
        resize(clientWidth, height());
}

bool TVX2007DataWin::FillGrid() {
    QString list;
    if (!tourList(list))
        return false;
    // Set only after the list has arrived, so the early return above has no cursor to restore.
    // Override cursors stack: each one set needs its own restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tour::TUnits& units = host_.units();
    // The headings are rebuilt on each fill because the distance caption carries the current unit.
    for (int c = 0; c < kListColumns; ++c) {
        QString caption = VdText::tr(kColumns[c].caption);
        if (c == lcDist)
            caption += " " + QString::fromStdString(units.DistUnitText(true));
        auto* item = new QTableWidgetItem(caption);
        StringGrid->setHorizontalHeaderItem(c, item);
        StringGrid->setColumnHidden(c, kColumns[c].width == 0);
    }
    const std::vector<ListRow> rows = listRows(list.toStdString(), units);
    // A refill may have fewer rows than before; this drops the surplus ones. Items replaced below
    // are deleted by the table, which owns them.
    StringGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < kListColumns; ++c) {
            auto* item = new QTableWidgetItem(c == lcMode ? coreText(rows[r][c]) : QString::fromStdString(rows[r][c]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            StringGrid->setItem(r, c, item);
        }
    }
    // The widths are those of a small system font; a larger font widens a column rather than
    // cutting its dates and captions.
    int width = 10;
    for (int c = 0; c < kListColumns; ++c) {
        if (StringGrid->isColumnHidden(c))
            continue;
        StringGrid->resizeColumnToContents(c);
        // A column set to 70 becomes 82 when its contents need 82, and stays at 70 when they need
        // 60.
        StringGrid->setColumnWidth(c, std::max(kColumns[c].width, StringGrid->columnWidth(c)));
        width += StringGrid->columnWidth(c);
    }
    fitWidth(width);
    QApplication::restoreOverrideCursor();
    return true;
}

void TVX2007DataWin::StringGridDblClick(int row) {
    // A row outside the grid has no item, and the call then does nothing.
    const QTableWidgetItem* nameItem = StringGrid->item(row - 1, lcName);
    if (!nameItem)
        return;
    const platform::Library* lib = vxLib_ ? vxLib_() : nullptr;
    auto convert = lib ? lib->function<GetVXFileFromRawDataFn>("GetVXFileFromRawData") : nullptr;
    if (!convert) {
        host_.message(QMessageBox::Critical, QString(), libErrorText(), QMessageBox::Ok);
        return;
    }
    std::array<char, kEntryBufferSize> buffer{};
    // Goes back to the local encoding in which tourList received the names. Cut to 499 bytes, so
    // at least one zero of the cleared buffer remains as the terminator.
    const QByteArray name = nameItem->text().toLocal8Bit().left(kEntryBufferSize - 1);
    std::copy(name.begin(), name.end(), buffer.begin());
    const std::int32_t result = convert(QFile::encodeName(fileName_).constData(), buffer.data());
    if (result != platform::kVxConverted) {
        // Only the result for damage gets the text about reading the device again; other failures
        // are reported as an archive that could not be read.
        const char* text = result == platform::kVxDamaged ? kDamagedText : kUnreadableText;
        host_.message(QMessageBox::Warning, VdText::tr("Achtung"),
                      VdText::tr(text).arg(nameItem->text(), fileName_), QMessageBox::Ok);
        return;
    }
    buffer.back() = '\0';
    const QString textPath = QFile::decodeName(buffer.data());
    // The host must open the text file before the next line deletes it with its folder. It also
    // gets the archive's path and the row, since the text file does not outlast this call.
    host_.OpenByContent(textPath, fileName_, row);
    removeTextFolder(textPath);
}

bool TVX2007DataWin::CopyTo(const QString& target) const {
    // Refusing an existing target also rules out copying the archive onto itself.
    if (target.isEmpty() || !QFileInfo::exists(fileName_) || QFileInfo::exists(target))
        return false;
    std::vector<std::uint8_t> bytes;
    // The archive is read completely first, so a failed read or a file above the size limit leaves
    // the target untouched.
    if (!readFile(QFile::encodeName(fileName_).toStdString(), vx::kMaxArchiveBytes, bytes).ok())
        return false;
    return writeFile(QFile::encodeName(target).toStdString(),
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .ok();
}

bool TVX2007DataWin::print(QPrinter& printer) {
    views::ListPrint in;
    in.fileName = fileName_;
    // Stops at the start altitude, so the mode column is not printed, whereas the hidden name
    // column is. Headings and cells exist only once FillGrid has run.
    for (int c = 0; c <= lcStartAlti; ++c)
        in.headings << StringGrid->horizontalHeaderItem(c)->text();
    for (int r = 0; r < StringGrid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c <= lcStartAlti; ++c)
            row << StringGrid->item(r, c)->text();
        in.rows.push_back(row);
    }
    in.flags = host_.settings().Flags;
    in.logoName = QString::fromStdString(host_.settings().LogoName);
    in.message = [this](const QString& caption, const QString& text) {
        host_.message(QMessageBox::Warning, caption, text, QMessageBox::Ok);
    };
    return views::printList(printer, kListStyle, in);
}

// Only a window without a file name asks. Yes lets it close only if saving succeeds; Cancel, or
// dismissing the box, keeps it open.
bool TVX2007DataWin::FormCloseQuery() {
    if (!fileName_.isEmpty())
        return true;
    switch (host_.message(QMessageBox::Warning, VdText::tr("Achtung"), VdText::tr("Möchten Sie die Rohdaten speichern?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes:
        return host_.FileSaveAs(this);
    default:
        return false;
    }
}

void TVX2007DataWin::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

} // namespace vd::vx
