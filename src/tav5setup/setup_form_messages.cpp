// What the setup window tells the user when a device action, a port or a file fails, in the
// window's language (the language file's texts; English when a text is missing).
#include <QStringList>

#include "platform/serial/tty_link.h"
#include "setup_form.h"
#include "tav5flash/flash_ports.h"

namespace vd::tav5 {

namespace {

// Language texts can mark a shortcut letter with '&', which would show up as a stray sign inside a
// sentence. The caption is taken by value, so the caller's text stays as it is.
QString withoutAccelerator(QString caption) { return caption.remove('&'); }

} // namespace

// Block 0 is the common settings and blocks 1 to kProfileCount are the profiles, the numbering
// runExchange uses for arriving blocks. Profile names come from a fixed table and are not
// translated; a number outside the range gives the common title.
QString TFormTAV5Setup::blockTitle(int block) const {
    if (block >= 1 && block <= kProfileCount)
        return kProfileNames[block - 1];
    return withoutAccelerator(text("strCommon", "Common Settings"));
}

// Names the blocks from "from" up to but not including "to", so a count of finished blocks can be
// passed as the end. (0, 1) gives "Common Settings", (0, 3) gives its title, a comma, the first
// profile, "and" and the second profile.
QString TFormTAV5Setup::blockList(int from, int to) const {
    QStringList names;
    for (int b = from; b < to; ++b)
        names << blockTitle(b);
    // An empty range gives an empty text. The return is also needed because takeLast() below must
    // not be called on an empty list.
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(", ") + " " + text("strAnd", "and") + " " + last;
}

// Gives the block and the field, such as "Common Settings, Weight". The zone is printed as it
// comes, with no 1 added, and is ignored by fields that do not belong to a zone.
QString TFormTAV5Setup::fieldTitle(int block, Field f, int zone) const {
    auto t = [this](const char* id, const char* fallback) {
        return withoutAccelerator(text(id, fallback));
    };
    QString name;
    // There is no default case, so a Field value without a case leaves the name empty and the
    // title ends after the comma. A new field needs its line here.
    switch (f) {
    case Field::Altitude: name = t("strAltitude", "Altitude"); break;
    case Field::Pressure: name = t("strUPressure", "Pressure"); break;
    case Field::Time: name = t("strTime", "Time"); break;
    case Field::Date: name = t("strDate", "Date"); break;
    case Field::Birth: name = t("strBirth", "Birthdate"); break;
    case Field::Weight: name = t("strWeight", "Weight"); break;
    case Field::Fitness: name = t("strFitness", "Fitness"); break;
    case Field::HrMin: name = t("strHMin", "Heartrate Min"); break;
    case Field::HrMax: name = t("strHMax", "Heartrate Max"); break;
    case Field::TargetMin: name = t("strTMin", "Target Min"); break;
    case Field::TargetMax: name = t("strTMax", "Target Max"); break;
    case Field::Countdown: name = t("strCountdown", "Countdown"); break;
    case Field::Alarm: name = t("strAlarm", "Alarm"); break;
    // Gives "Equipment, Weight", which keeps it apart from Field::Weight with its plain "Weight".
    case Field::EquipmentWeight:
        name = t("strEquip", "Equipment") + ", " + t("strWeight", "Weight");
        break;
    case Field::Circumference: name = t("strCircum", "Circum"); break;
    case Field::HrCounter: name = t("strHRCounter", "HR-Counter"); break;
    case Field::CadCounter: name = t("strCADCounter", "CAD-Counter"); break;
    // For zone 2 this reads "HR 2 Timer"; the heart rate and cadence limits below have fixed words
    // and do not use the language file.
    case Field::HrTimer: name = QString("HR %1 %2").arg(zone).arg(t("strTimer", "Timer")); break;
    case Field::HrLow: name = QString("HR %1 min").arg(zone); break;
    case Field::HrHigh: name = QString("HR %1 max").arg(zone); break;
    case Field::CadTimer: name = QString("CAD %1 %2").arg(zone).arg(t("strTimer", "Timer")); break;
    case Field::CadLow: name = QString("CAD %1 min").arg(zone); break;
    case Field::CadHigh: name = QString("CAD %1 max").arg(zone); break;
    case Field::Calories: name = t("strTotCal", "Calories"); break;
    }
    return blockTitle(block) + ", " + name;
}

// Turns a problem found by checkRecords, limitsInWrongOrder or decodeSettingsFile into one
// sentence. Which members of p are used depends on its kind: the range for OutOfRange, the other
// field and its value for AboveLimit, and the value alone for the last two.
QString TFormTAV5Setup::problemMessage(const FieldProblem& p) const {
    const QString field = fieldTitle(p.block, p.field, p.zone);
    const QString value = QString::fromStdString(p.value);
    switch (p.kind) {
    // arg() with several strings fills the markers in one pass, so a percent sign inside a value
    // is not taken for a marker, and a translation may put them in another order. Value 300 with
    // lowest 20 and highest 200 ends in "300 is outside 20 to 200."
    case FieldProblem::OutOfRange:
        return text("strOutOfRange", "%1: %2 is outside %3 to %4.")
            .arg(field, value, QString::fromStdString(p.lowest), QString::fromStdString(p.highest));
    // The limit is looked up with the same block and zone as the field, so both names point to the
    // same place in the window.
    case FieldProblem::AboveLimit:
        return text("strAboveLimit", "%1: %2 is above %3 (%4).")
            .arg(field, value, fieldTitle(p.block, p.limit, p.zone),
                 QString::fromStdString(p.limitValue));
    case FieldProblem::NotATime:
        return text("strNotATime", "%1: %2 is no time of day.").arg(field, value);
    case FieldProblem::NotADate:
        return text("strNotADate", "%1: %2 is no date.").arg(field, value);
    }
    return field;
}

// Returns a clause without capital or full stop, because the callers put it after a colon: "...
// could not be read: it is a folder."
QString TFormTAV5Setup::fileFaultMessage(const FileStatus& st) const {
    switch (st.fault) {
    case FileFault::NotFound: return text("strFaultNotFound", "there is no such file");
    case FileFault::Folder: return text("strFaultFolder", "it is a folder");
    case FileFault::NotRegular: return text("strFaultNotRegular", "it is no regular file");
    case FileFault::NoPermission: return text("strFaultPermission", "access is denied");
    case FileFault::DiskFull: return text("strFaultDiskFull", "the disk is full");
    case FileFault::TooLarge: return text("strFaultTooLarge", "it is far too large");
    // These have no entry in the language file and use the general text of fileFaultText.
    case FileFault::SizeLimit:
    case FileFault::Link:
    case FileFault::Other:
    case FileFault::None:
        break;
    }
    return QString::fromStdString(fileFaultText(st));
}

// Explains why a serial port did not open. The error number counts just when there is a device
// path; an empty path means that the port number leads to no device, and this is told as a missing
// port with "-" in place of the path.
QString TFormTAV5Setup::portMessage(const std::string& path, int err) const {
    const QString port = QString::fromStdString(tav5flash::comPortName(port_));
    const QString device = path.empty() ? QString("-") : QString::fromStdString(path);
    const platform::PortStatus status =
        path.empty() ? platform::PortStatus::NotFound : platform::portStatusFromErrno(err);
    switch (status) {
    case platform::PortStatus::NotFound:
        return text("strPortMissing", "%1 (%2) does not exist.\nPlug in the cable, or choose "
                                      "the port it is plugged into in Velodat's interface "
                                      "settings, then try again.")
            .arg(port, device);
    case platform::PortStatus::InUse:
        // InUse is split by the error number because the remedies differ: missing rights call for
        // a change of group, a busy port for closing the other program.
        if (platform::isPermissionError(err))
            return text("strPortDenied", "You may not open %1 (%2).\nAdd your user to the group "
                                         "of the port (usually \"dialout\"), log in again and "
                                         "try again.")
                .arg(port, device);
        return text("strPortBusy", "%1 (%2) is in use by another program.\nClose the program "
                                   "that uses the port, then try again.")
            .arg(port, device);
    case platform::PortStatus::BadSettings:
    case platform::PortStatus::Failed:
    case platform::PortStatus::Ok:
        break;
    }
    return text("strPortFailed", "%1 (%2) could not be opened: %3.")
        .arg(port, device, QString::fromStdString(platform::errnoName(err)));
}

// Builds paragraphs in a fixed order: what went wrong, what became of the settings, what to do
// next. runExchange calls it after it has dealt with a device that gave no sign of life, so the
// wording here can assume that contact was made or a write was attempted.
QString TFormTAV5Setup::exchangeFailureMessage(const Exchange& ex, Exchange::Action action) const {
    QStringList lines;
    switch (ex.failure()) {
    case Exchange::Failure::NoAnswer:
        lines << text("strStopped", "The TAV5 on %1 stopped answering.").arg(linkName_);
        break;
    case Exchange::Failure::Disconnected:
        lines << text("strLineLost", "The connection to the TAV5 on %1 was lost: the cable was "
                                     "pulled or the device was switched off.")
                     .arg(linkName_);
        break;
    case Exchange::Failure::Refused:
    case Exchange::Failure::BadAnswer:
        // The most telling reason wins: a low battery first, then the block that was refused, and
        // the bare answer code if no block is known, which a negative failedBlock() stands for.
        if (ex.lowBattery())
            lines << text("strLowBatt", kLowBatteryText);
        else if (ex.failedBlock() >= 0)
            lines << text("strRefused", "The TAV5 refused %1 (%2).")
                         .arg(blockTitle(ex.failedBlock()), ackText(std::uint8_t(ex.failedCode())));
        else
            lines << text("strBadAnswer", "The TAV5 gave an unexpected answer (%1).")
                         .arg(ackText(std::uint8_t(ex.failedCode())));
        break;
    case Exchange::Failure::None:
        break;
    }
    const int done = ex.blocksDone();
    if (action == Exchange::Action::SetData) {
        // The blocks fall into three groups: those before held were taken, unsure is a single
        // block or negative, and those from keptFrom on were not reached. With held 1, unsure 1
        // and keptFrom 2 the device holds the common settings, the first profile is in doubt and
        // the later blocks are its own.
        const Exchange::WriteLeft left = ex.writeLeft();
        if (!left.touched())
            lines << text("strNothingWritten", "Nothing was written: the TAV5 keeps all its "
                                               "settings.");
        if (left.held > 0)
            lines << text("strHolds", "The TAV5 now holds %1 from this window.")
                         .arg(blockList(0, left.held));
        if (left.unsure >= 0)
            lines << text("strUnsure", "Whether it took %1 is not known.")
                         .arg(blockTitle(left.unsure));
        // Left out when nothing was touched, since the first sentence has then said that all
        // settings were kept.
        if (left.touched() && left.keptFrom < kBlockCount)
            lines << text("strKept", "It kept its own %1.")
                         .arg(blockList(left.keptFrom, kBlockCount));
        lines << text("strWriteAgain", "Check the cable and the PC-connect mode, then press "
                                       "\"Set Datas\" again; \"Get Datas\" shows what the device "
                                       "holds now.");
    } else if (action == Exchange::Action::GetData) {
        // Matches takeProgress in runExchange, which shows blocks in order from 0: with done = 1
        // the common settings are the device's and all profiles are unchanged. With done = 0 there
        // is nothing to tell apart.
        if (done > 0)
            lines << text("strReadPart", "The window shows %1 from the device; %2 are as they "
                                         "were.")
                         .arg(blockList(0, done), blockList(done, kBlockCount));
        lines << text("strReadAgain", "Check the cable and the PC-connect mode, then press "
                                      "\"Get Datas\" again.");
    } else {
        lines << text("strTestAgain", "Check the cable and the PC-connect mode, then test the "
                                      "connection again.");
    }
    return lines.join("\n\n");
}

} // namespace vd::tav5
