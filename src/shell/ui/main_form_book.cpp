// The main window's part of the tour book: opening its window and the tour of a row.
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "book/core/book_index.h"
#include "book/ui/book_window.h"
#include "device/core/tour_from_image.h"
#include "platform/ini.h"
#include "shell/ui/main_form.h"
#include "shell/ui/mdi_client.h"
#include "shell/ui/screen_fit.h"
#include "views/child_tour.h"
#include "views/ui_text.h"
#include "vx/core/vx_files.h"
#include "vx/ui/vx_data_win.h"

namespace vd::shell {
namespace {

// The folders the user added to the tour book, kept in the settings file.
constexpr const char* kBookSection = "Tourenbuch";

QStringList bookFolders(const platform::IniFile& ini) {
    QStringList folders;
    for (int i = 1;; ++i) {
        const std::string f = ini.get(kBookSection, "Folder" + std::to_string(i), "");
        if (f.empty())
            return folders;
        folders << QString::fromStdString(f);
    }
}

} // namespace

void TMainForm::FileBook() {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (qobject_cast<book::TBookWindow*>(sub->widget())) {
            mdi_->setActiveSubWindow(sub);
            return;
        }
    platform::IniFile ini;
    ini.load(iniPath_.toStdString());
    book::ReadOptions options;
    options.units = units_;
    options.user = readUser(ini);
    options.raw.rawFileSetting = settings_.RawFile;
    const QStringList folders = QStringList{dataFolder()} + bookFolders(ini);

    auto* win = new book::TBookWindow(folders, QString::fromStdString(book::defaultIndexPath()),
                                      options);
    connect(win, &book::TBookWindow::openRide, this, &TMainForm::openBookRide);
    connect(win, &book::TBookWindow::foldersEdited, this, [this](const QStringList& all) {
        platform::IniFile file;
        if (!file.load(iniPath_.toStdString()))
            return;
        // The data folder always belongs to the book; only the added folders are kept. The list
        // ends at the first empty entry, so those of removed folders are emptied.
        int i = 1;
        for (; i < all.size(); ++i)
            file.set(kBookSection, "Folder" + std::to_string(i), all[i].toStdString());
        for (; !file.get(kBookSection, "Folder" + std::to_string(i), "").empty(); ++i)
            file.set(kBookSection, "Folder" + std::to_string(i), "");
        file.save();
    });
    QMdiSubWindow* sub = addChildWindow(*mdi_, win);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // At the area's top left: a place the area picks beside other windows may leave the book's
    // right part outside.
    const QSize area = mdi_->viewport()->size();
    fitInArea(sub, QRect(0, 0, std::max(800, area.width() - 40), std::max(560, area.height() - 40)));
    sub->show();
    mdi_->setActiveSubWindow(sub);
}

void TMainForm::openBookRide(const QString& path, const QString& part) {
    const std::string file = path.toStdString();
    bool opened = false;
    switch (fileKind(file)) {
    case FileKind::Tour:
    case FileKind::VxText:
        openFile(path);
        return;
    case FileKind::Raw: {
        device::MemoryImage image;
        device::RawLoadOptions raw;
        raw.rawFileSetting = settings_.RawFile;
        if (device::loadRawFile(file, raw, image) != Status::Ok)
            break;
        for (const device::TourEntry& e : device::scanTours(image.bytes, image.kind, image.headerDate))
            if (QString::number(e.number) == part) {
                placeTour(new views::TChildTour(*this, device::originOf(image, e), image.bytes,
                                                e.firstWord));
                opened = true;
                break;
            }
        break;
    }
    case FileKind::Zip: {
        std::string textPath;
        if (vx::convertArchiveEntry(file, part.toStdString(), textPath) != Status::Ok)
            break;
        const QString text = QString::fromStdString(textPath);
        OpenByContent(text, path, -1);
        vx::removeTextFolder(text);
        return;
    }
    case FileKind::None: break;
    }
    if (!opened)
        message(QMessageBox::Warning, VdText::tr("Achtung"),
                VdText::tr("Die Tour %1 in %2 kann nicht geöffnet werden: die Datei wurde "
                           "geändert oder ist nicht mehr lesbar. Das Tourenbuch liest sie neu ein.")
                    .arg(part, QDir::toNativeSeparators(path)),
                QMessageBox::Ok);
}

} // namespace vd::shell
