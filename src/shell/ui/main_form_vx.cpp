// The main window's VX data window commands: archives opened by content, Save As (a copy of the
// archive) and printing the archive's list.
#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/ui/file_filter.h"
#include "shell/ui/main_form.h"
#include "shell/ui/mdi_client.h"
#include "shell/ui/screen_fit.h"
#include "vx/ui/vx_data_win.h"
#include "views/ui_text.h"

namespace vd::shell {

namespace {

constexpr int kArchiveFilterIndex = 2;
constexpr int kVxWidth = 410;
constexpr int kVxHeightLess = 61;

} // namespace

vx::TVX2007DataWin* TMainForm::vxOf(QWidget* w) const {
    return mdiChild<vx::TVX2007DataWin>(w);
}

vx::TVX2007DataWin* TMainForm::activeVx() const {
    return vxOf(activeChild());
}

vx::TVX2007DataWin* TMainForm::firstVx() const {
    return firstMdiChild<vx::TVX2007DataWin>(*mdi_);
}

vx::TVX2007DataWin* TMainForm::newVx() {
    auto* win = new vx::TVX2007DataWin(*this, [this] { return vxLib(); });
    QMdiSubWindow* sub = addChildWindow(*mdi_, win);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
    fitInArea(sub, QRect(0, 0, kVxWidth,
                         std::max(kVxHeightLess, mdi_->viewport()->height() - kVxHeightLess)));
    connect(this, &TMainForm::optionsChanged, win, [win](bool unitsChanged, bool) {
        if (unitsChanged)
            win->FillGrid();
    });
    return win;
}

void TMainForm::openVxArchive(const QString& path) {
    vx::TVX2007DataWin* win = firstVx();
    if (!vxReplaceAsked_ && win && win->HasData() && !replaceDataConfirmed())
        return;
    const bool created = win == nullptr;
    if (created)
        win = newVx();
    auto* sub = qobject_cast<QMdiSubWindow*>(win->parentWidget());
    if (!win->ShowFile(path)) {
        if (created)
            delete sub;
        return;
    }
    sub->show();
    mdi_->setActiveSubWindow(sub);
    windowListDirty_ = true;
}

bool TMainForm::saveVxAs(vx::TVX2007DataWin* win) {
    const QString target = askSaveName(this, VdText::tr("Rohdaten speichern unter"), dataFolder(), "daz",
                                       VdText::tr(kRawSaveFilter), kArchiveFilterIndex);
    saveConfirmed_ = !target.isEmpty();
    if (!saveConfirmed_)
        return false;
    // The copy never replaces a file: a name confirmed for overwriting is refused aloud
    // instead of leaving the user to believe the archive was kept.
    if (!win->CopyTo(target)) {
        message(
            QMessageBox::Warning, VdText::tr("Achtung"),
            QString(VdText::tr("Die Rohdaten konnten nicht in der Datei %1 gespeichert werden.")).arg(target),
            QMessageBox::Ok);
        saveConfirmed_ = false;
    }
    return saveConfirmed_;
}

} // namespace vd::shell
