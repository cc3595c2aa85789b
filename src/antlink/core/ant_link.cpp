/*
 * Runs the exchange of commands and answers with devices over a fixed set of channels, driven by
 * host requests, vendor responses and channel events. A request is queued and goes out at once on
 * an idle channel, otherwise on a later tick. Sending moves the channel from Idle to Handed, the
 * burst's completion to Awaiting, and the matching answer back to Idle with an event for the host.
 * busy_ spaces the vendor calls. The class has no lock of its own: callers must serialise their
 * calls, and other calls may enter during each env_.pause.
 */
#include "antlink/core/ant_link.h"

#include <algorithm>
#include <cstring>

#include "antlink/core/ant_message.h"
#include "antlink/core/recording_file.h"
#include "common/bytes.h"

namespace vd::antlink {
namespace {

bool isValidChannel(int ch) {
    return ch >= 0 && ch < kChannels;
}

std::uint8_t commandCode(Operation op) {
    switch (op) {
    case Operation::Pairing: return cmd::kPair;
    case Operation::AssignId: return cmd::kAssignId;
    case Operation::RecordCount: return cmd::kRecordCount;
    case Operation::FileHeader: return cmd::kFileHeader;
    // A file being received is asked for with the same command as a new one; the block number in
    // the arguments tells them apart.
    case Operation::FileRequest:
    case Operation::Receiving: return cmd::kFile;
    case Operation::DeleteAll: return cmd::kDeleteAll;
    case Operation::Settings: return cmd::kSettings;
    case Operation::Ending: return cmd::kEnd;
    case Operation::None: break;
    }
    return cmd::kKeepLink;
}

// Ids drawn for a device without one, before the last draw is taken as it is.
constexpr int kIdDraws = 100000;

} // namespace

AntLink::AntLink(Vendor& vendor, Environment& env, HostEvents& host, PairingStore& store)
    : vendor_(vendor), env_(env), host_(host), store_(store) {}

// sharedBuffer stays the host's and must remain valid until stop. It may be null; answers are then
// not copied out.
void AntLink::start(std::uint8_t* sharedBuffer, std::span<const std::uint8_t, 8> networkKey) {
    for (auto& c : channels_) {
        c.file.abandon();
        c = ChannelRecord{};
    }
    shared_ = sharedBuffer;
    started_ = true;
    busy_ = true;
    // A call that was refused brings no response, so there is nothing to wait for.
    if (!vendor_.setNetworkKey(0, networkKey))
        busy_ = false;
    waitWhileBusy();
}

void AntLink::stop() {
    for (int ch = 0; ch < kChannels; ++ch) {
        auto& c = channels_[ch];
        // A channel never set up since the start, or released already, has nothing to close;
        // on a stick that does not answer each call would wait in vain.
        const bool released = c.state == LinkState::Released || c.state == LinkState::Unassigned;
        if (!released || c.inUse || c.linked) {
            configCall(ch, Call::Close);
            configCall(ch, Call::Unassign);
        }
        c.file.abandon();
        c.inUse = c.linked = false;
    }
    // Cleared after the closing calls, so that events are still handled while the channels close.
    // From here on events are ignored and no device is found.
    started_ = false;
    shared_ = nullptr;
}

// One vendor call at a time: a call waits for the previous one's response (or gives up after
// about half a second), and a configuration call waits for its own.
void AntLink::waitWhileBusy() {
    // When the pauses run out busy_ is still true and the caller goes on all the same, so a silent
    // stick slows the calls down but does not hang them.
    for (int i = 0; busy_ && i < kBusyPauses; ++i)
        env_.pause(kBusyPauseMs);
}

void AntLink::configCall(int ch, Call call, std::uint8_t arg) {
    auto& c = channels_[ch];
    static constexpr LinkState kSent[] = {LinkState::UnassignSent, LinkState::AssignSent,
                                          LinkState::IdSent,       LinkState::PeriodSent,
                                          LinkState::FreqSent,     LinkState::OpenSent,
                                          LinkState::CloseSent};
    // The table is indexed by the value of call, so its order must match the declaration of Call.
    // Request has no entry and leaves the channel's state alone.
    if (call != Call::Request)
        c.state = kSent[int(call)];
    waitWhileBusy();
    // Set before the vendor call, since setting it afterwards could wipe out a response that has
    // already come.
    busy_ = true;
    const auto n = std::uint8_t(ch);
    bool ok = false;
    switch (call) {
    case Call::Unassign: ok = vendor_.unassignChannel(n); break;
    case Call::Assign: ok = vendor_.assignChannel(n, 0, 0); break;
    case Call::ChannelId:
        // In an ANT channel id a device number of 0 matches any device.
        ok = vendor_.setChannelId(n, 0, kDeviceType | kPairingBit, kTransmissionType);
        break;
    case Call::Period: ok = vendor_.setChannelPeriod(n, kChannelPeriod); break;
    case Call::RfFreq: ok = vendor_.setChannelRfFreq(n, kRadioChannel); break;
    case Call::Open: ok = vendor_.openChannel(n); break;
    case Call::Close: ok = vendor_.closeChannel(n); break;
    case Call::Request: ok = vendor_.requestMessage(n, arg); break;
    }
    // A call the stick never took gets no response to wait for.
    if (!ok)
        busy_ = false;
    // After this the response has moved the state on, or the pauses ran out and the state is still
    // the one set above. pairingRequest tells an opened channel from a failed one by it.
    waitWhileBusy();
}

// Waits for the previous call but not for its own end, which onChannelEvent reports later. Waiting
// here could block the very thread that delivers that event.
void AntLink::sendBurst(int ch, std::span<const std::uint8_t> bytes) {
    waitWhileBusy();
    busy_ = true;
    if (!vendor_.sendBurst(std::uint8_t(ch), bytes))
        busy_ = false;
}

std::uint8_t AntLink::pairingRequest() {
    if (!started_)
        return kNotInit;
    const auto free = std::find_if(channels_.begin(), channels_.end(),
                                   [](const ChannelRecord& c) { return !c.inUse && !c.linked; });
    if (free == channels_.end())
        return kNoFreeChannel;
    const int ch = int(free - channels_.begin());
    auto& c = *free;
    // The stick may still hold the channel from an earlier use. When there is nothing to unassign,
    // the wrong-state response counts as unassigned too.
    configCall(ch, Call::Close);
    configCall(ch, Call::Unassign);
    // The answers to these two requests do nothing but clear busy_.
    configCall(0, Call::Request, msg::kVersion);
    configCall(0, Call::Request, msg::kCapabilities);
    // Relies on LinkState being declared in the order of the setup steps.
    if (c.state < LinkState::AssignSent) {
        // Scales 0..32767 to 0..255 in whole numbers: 16384 gives 4177920 / 32767 = 127, and only
        // 32767 gives 255.
        c.pairingByte = std::uint8_t(env_.random() * 255 / 32767);
        configCall(ch, Call::Assign);
        configCall(ch, Call::ChannelId);
        configCall(ch, Call::Period);
        configCall(ch, Call::RfFreq);
        c.deviceType = kDeviceType;
        c.transmissionType = kTransmissionType;
        c.radioChannel = kRadioChannel;
        c.period = kChannelPeriod;
        c.op = Operation::None;
    }
    configCall(ch, Call::Open);
    // The device's first message may already have moved the channel on while the call waited.
    return c.state >= LinkState::Searching ? kDone : kStickFailed;
}

ChannelRecord* AntLink::channelOf(std::uint32_t deviceId) {
    // A device paired again keeps its id in the record of the channel it left: the linked
    // channel is the one that counts.
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const ChannelRecord& c) {
        return c.deviceId == deviceId && c.linked;
    });
    if (it == channels_.end())
        it = std::find_if(channels_.begin(), channels_.end(),
                          [&](const ChannelRecord& c) { return c.deviceId == deviceId; });
    return started_ && it != channels_.end() ? &*it : nullptr;
}

// result is set on every path. needIdle is false for calls that may be made while another
// operation runs, such as reading the percentage of a file transfer.
ChannelRecord* AntLink::find(std::uint32_t deviceId, std::uint8_t& result, bool needIdle) {
    ChannelRecord* it = channelOf(deviceId);
    if (!it) {
        result = kUnknownDevice;
        return nullptr;
    }
    if (!it->linked) {
        result = kNotLinked;
        return nullptr;
    }
    // A queued command that has not gone out yet counts as running: a second one would be
    // dropped while its request reported success.
    if (needIdle && (it->op != Operation::None || it->pending)) {
        result = kBusy;
        return nullptr;
    }
    result = kDone;
    return it;
}

std::uint8_t AntLink::requestRecordNumber(std::uint32_t deviceId) {
    std::uint8_t rc;
    if (ChannelRecord* c = find(deviceId, rc, false))
        queue(int(c - channels_.data()), Operation::RecordCount, nullptr);
    return rc;
}

std::uint8_t AntLink::requestFileHeader(std::uint32_t deviceId, std::uint16_t index,
                                        FileHeader* header) {
    std::uint8_t rc;
    ChannelRecord* c = find(deviceId, rc, true);
    if (!c)
        return rc;
    // The pointer is kept until the second header packet arrives, so the caller's record must live
    // that long. Null is allowed.
    c->headerTarget = header;
    Packet args{};
    // Byte 0 is left for the command code. Index 258 goes out as the bytes 2 and 1.
    putU16le(&args[1], index);
    queue(int(c - channels_.data()), Operation::FileHeader, &args);
    return rc;
}

std::uint8_t AntLink::requestFile(std::uint32_t deviceId, std::uint16_t index) {
    std::uint8_t rc;
    ChannelRecord* c = find(deviceId, rc, true);
    if (!c)
        return rc;
    const LocalDate d = env_.today();
    const std::string name = recordingFileName(d.day, d.month, d.year, index);
    const std::string profile = store_.recordingsDir();
    auto sink = profile.empty() ? nullptr : createRecordingFile(deviceFolder(profile, deviceId), name);
    // Nothing has been sent yet, so a failure leaves the channel as it was.
    if (!sink)
        return kFileNotCreated;
    // The receiver must be ready before the request is queued, because an idle channel sends it at
    // once.
    c->file.begin(index, std::move(sink));
    if (shared_) {
        std::memset(shared_, 0, name.size() + 1);
        std::memcpy(shared_, name.data(), std::min(name.size(), kSharedBufferSize - 1));
    }
    Packet args{};
    // Bytes 3 and 4 stay 0 for a new file; resumeFile puts the block to go on from there.
    putU16le(&args[1], index);
    queue(int(c - channels_.data()), Operation::FileRequest, &args);
    return rc;
}

std::uint8_t AntLink::deleteAllFile(std::uint32_t deviceId) {
    std::uint8_t rc;
    if (ChannelRecord* c = find(deviceId, rc, true))
        queue(int(c - channels_.data()), Operation::DeleteAll, nullptr);
    return rc;
}

std::uint8_t AntLink::transferSetting(std::uint32_t deviceId, SettingsRecord* settings) {
    std::uint8_t rc;
    ChannelRecord* c = find(deviceId, rc, true);
    if (!c)
        return rc;
    // A null pointer sends a record of zero values.
    SettingsRecord none{};
    c->settings = packSettings(settings ? *settings : none);
    c->settingsBurst = antlink::settingsBurst(c->settings);
    // Any value below 40 makes deviceAnswer send the settings a second time after the first
    // acceptance; the second acceptance then ends the operation.
    c->settingsProgress = 7;
    queue(int(c - channels_.data()), Operation::Settings, nullptr);
    return rc;
}

std::uint8_t AntLink::endComm(std::uint32_t deviceId) {
    // Uses channelOf instead of find, so neither a lost link nor a running operation keeps the
    // host from ending a device.
    ChannelRecord* c = channelOf(deviceId);
    if (!c)
        return kUnknownDevice;
    endChannel(int(c - channels_.data()));
    return kDone;
}

// Sends the device the end command, then closes and unassigns the channel. A running file is given
// up and a waiting command dropped.
void AntLink::endChannel(int ch) {
    auto& c = channels_[ch];
    // Stays in place until the response to the unassign call, where channelResponse takes it as
    // the sign to raise kEventReleased.
    c.op = Operation::Ending;
    c.lastActivity = env_.nowMs();
    c.pending = false;
    c.state = LinkState::Idle;
    c.file.abandon();
    c.command = Packet{};
    c.command[0] = cmd::kEnd;
    sendBurst(ch, c.command);
    // configCall first waits for the burst above, so that the end command gets its chance to go
    // out before the channel closes.
    configCall(ch, Call::Close);
    configCall(ch, Call::Unassign);
    c.inUse = c.linked = false;
}

std::uint16_t AntLink::filePercentage(std::uint32_t deviceId) {
    std::uint8_t rc;
    ChannelRecord* c = find(deviceId, rc, false);
    return c ? c->file.percentage() : rc;
}

// The vendor has put the content into response_ before this call: channel, answered message and
// code for a channel event.
void AntLink::onResponse(std::uint8_t messageId) {
    switch (messageId) {
    case msg::kVersion:
    case msg::kChannelId:
    case msg::kChannelStatus:
    case msg::kCapabilities:
        busy_ = false;
        return;
    case msg::kChannelEvent:
        if (isValidChannel(response_[0]))
            channelResponse(response_[0], response_[1], response_[2]);
        return;
    default:
        return;
    }
}

void AntLink::channelResponse(int ch, std::uint8_t respondedId, std::uint8_t code) {
    auto& c = channels_[ch];
    // The stick is still busy with a burst, whatever message it answers. The channel keeps its
    // state, so tick sends a handed command again later, unless the link has been silent for too
    // long.
    if (code == kTransferInProgress) {
        busy_ = false;
        if (c.state >= LinkState::Idle && env_.nowMs() - c.lastActivity > kLinkLossMs)
            linkLost(ch);
        return;
    }
    switch (respondedId) {
    case msg::kUnassign:
        busy_ = false;
        // A wrong-state response means there was nothing to unassign, which comes to the same for
        // the link.
        if (code == kResponseNoError || code == kChannelInWrongState) {
            c.state = LinkState::Unassigned;
            c.linked = false;
            if (c.op == Operation::Ending) {
                c.op = Operation::None;
                raise(c, kEventReleased);
            }
        }
        break;
    case msg::kAssign:
        busy_ = false;
        if (code == kResponseNoError)
            c.state = LinkState::Assigned;
        break;
    case msg::kChannelId: busy_ = false; c.state = LinkState::IdSet; break;
    case msg::kPeriod: busy_ = false; c.state = LinkState::PeriodSet; break;
    case msg::kRfFreq: busy_ = false; c.state = LinkState::FreqSet; break;
    case msg::kOpen:
        busy_ = false;
        // On another code the state stays OpenSent, and pairingRequest reports kStickFailed.
        if (code == kResponseNoError)
            c.state = LinkState::Searching;
        break;
    case msg::kClose:
        busy_ = false;
        if (code == kResponseNoError)
            c.state = LinkState::Closed;
        break;
    case msg::kNetworkKey:
    case msg::kTxPower:
    case msg::kCwTest:
    case msg::kRequest:
    case msg::kBroadcast:
    case msg::kAcknowledged:
    case msg::kBurst:
    case msg::kCwInit:
        busy_ = false;
        break;
    default:
        break;
    }
}

void AntLink::onChannelEvent(std::uint8_t channel, std::uint8_t ev) {
    if (!started_ || !isValidChannel(channel))
        return;
    const int ch = channel;
    auto& c = channels_[ch];
    switch (ev) {
    case event::kRxSearchTimeout:
        linkLost(ch);
        break;
    // These events recur while a channel is open and so serve as its clock for timeouts, resends
    // and waiting commands.
    case event::kTx:
    case event::kRxBroadcast:
        tick(ch);
        break;
    case event::kTransferRxFailed:
        // Other commands need nothing here, since tick repeats them when no answer comes.
        if (c.op == Operation::FileRequest || c.op == Operation::Receiving)
            resumeFile(ch);
        break;
    case event::kTransferTxCompleted:
        busy_ = false;
        // Checked because keep-link and end bursts complete here as well, and no answer is awaited
        // after them.
        if (c.state == LinkState::Handed) {
            c.state = LinkState::Awaiting;
            c.lastWait = env_.nowMs();
        }
        if (c.op == Operation::Ending) {
            c.linked = false;
            configCall(ch, Call::Close);
        }
        break;
    case event::kTransferTxFailed:
        // The state stays Handed, so tick sends the command again after kResendMs unless the link
        // counts as lost.
        busy_ = false;
        if (c.state >= LinkState::Idle && env_.nowMs() - c.lastActivity > kLinkLossMs)
            linkLost(ch);
        break;
    case event::kChannelClosed:
        c.state = LinkState::Released;
        // A closed channel is still assigned in the stick; the response to this call completes its
        // release.
        configCall(ch, Call::Unassign);
        break;
    case event::kRxAcknowledged:
    case event::kRxBurstPacket:
        deviceAnswer(ch);
        break;
    default:
        break;
    }
}

void AntLink::tick(int ch) {
    auto& c = channels_[ch];
    const std::uint32_t now = env_.nowMs();
    // The first message heard while searching shows that a device is there. With the state set to
    // Idle, queue sends the pairing command at once.
    if (c.state == LinkState::Searching) {
        c.state = LinkState::Idle;
        queue(ch, Operation::Pairing, nullptr);
        c.inUse = true;
        return;
    }
    // Checked before the states below, so that nothing more is sent over a link given up as lost.
    if (now - c.lastActivity > kLinkLossMs) {
        linkLost(ch);
        return;
    }
    switch (c.state) {
    case LinkState::Idle:
        // Goes before a waiting command. sendKeepLink renews lastActivity, so that command can go
        // out on the next tick.
        if (c.linked && now - c.lastActivity > kKeepLinkMs) {
            sendKeepLink(ch);
        } else if (c.pending) {
            std::copy(c.pendingArgs.begin() + 1, c.pendingArgs.end(), c.command.begin() + 1);
            sendOperation(ch, c.pendingOp);
            c.pending = false;
        }
        break;
    case LinkState::Handed:
        // The burst's completion has not been reported, so the command is sent again, at most once
        // per kResendMs.
        if (now - c.lastSend > kResendMs) {
            resendCommand(ch);
            c.lastSend = now;
        }
        break;
    case LinkState::Awaiting:
        if (now - c.lastWait > kResendMs) {
            // The first request again would start over with a position packet the reception
            // no longer expects: a stalled file resumes instead.
            if (c.op == Operation::Receiving) {
                // Asking again is no sign of the device: the link still ends 300 s after it
                // was last heard.
                const std::uint32_t heard = c.lastActivity;
                resumeFile(ch);
                c.lastActivity = heard;
            } else {
                // Leaves lastActivity alone, so repeated questions do not keep a silent link
                // alive.
                resendCommand(ch);
            }
            c.lastWait = now;
        }
        break;
    default:
        break;
    }
}

void AntLink::resumeFile(int ch) {
    auto& c = channels_[ch];
    if (!c.file.active())
        return;
    // The channel must be Idle before queue is called; otherwise the request would wait for a
    // later tick.
    backToIdle(ch);
    Packet args{};
    putU16le(&args[1], c.file.index());
    putU16le(&args[3], c.file.resumeBlock());
    queue(ch, Operation::FileRequest, &args);
}

// Holds one waiting command per channel, which is why find treats a waiting one as busy.
void AntLink::queue(int ch, Operation op, const Packet* args) {
    auto& c = channels_[ch];
    if (c.pending)
        return;
    c.pendingOp = op;
    if (args)
        c.pendingArgs = *args;
    else
        c.pendingArgs = Packet{};
    c.pending = true;
    if (c.state == LinkState::Idle) {
        // Copies from byte 1 on, as sendOperation fills in the command code.
        std::copy(c.pendingArgs.begin() + 1, c.pendingArgs.end(), c.command.begin() + 1);
        c.pending = false;
        sendOperation(ch, op);
    }
}

void AntLink::sendOperation(int ch, Operation op) {
    auto& c = channels_[ch];
    c.command[0] = commandCode(op);
    c.op = op;
    // Both clocks start with the command: lastSend times the resend, lastActivity the loss of the
    // link.
    c.lastActivity = c.lastSend = env_.nowMs();
    // The state moves before the burst goes out: its completion event may come at once.
    c.state = LinkState::Handed;
    resendCommand(ch);
}

void AntLink::resendCommand(int ch) {
    auto& c = channels_[ch];
    // The settings are sent as a burst of their own, kept in the channel so that it can be
    // repeated; the other commands are the one packet in c.command.
    if (c.op == Operation::Settings)
        sendBurst(ch, c.settingsBurst);
    else
        sendBurst(ch, c.command);
}

// Uses a packet of its own and leaves op, state and c.command untouched, so no answer is awaited.
// Renewing lastActivity puts the next one kKeepLinkMs later.
void AntLink::sendKeepLink(int ch) {
    auto& c = channels_[ch];
    Packet keep{};
    keep[0] = cmd::kKeepLink;
    c.lastActivity = c.lastSend = env_.nowMs();
    sendBurst(ch, keep);
}

// The answer handlers call this before they raise their event, so a host that asks again from its
// callback finds the channel idle.
void AntLink::backToIdle(int ch) {
    auto& c = channels_[ch];
    c.op = Operation::None;
    c.lastActivity = env_.nowMs();
    c.state = LinkState::Idle;
}

void AntLink::linkLost(int ch) {
    auto& c = channels_[ch];
    c.file.abandon();
    if (c.linked) {
        // Raised before the channel ends, so the host hears of the loss before the release.
        raise(c, kEventLostLinked);
        endChannel(ch);
        return;
    }
    // Without a link there is no device to send an end command to, so the channel is only closed;
    // the closed event then unassigns it.
    c.inUse = false;
    configCall(ch, Call::Close);
    raise(c, kEventLostUnlinked);
}

void AntLink::deviceAnswer(int ch) {
    auto& c = channels_[ch];
    // Byte 0 of the receive buffer is the channel number; the packet follows it.
    const std::span<const std::uint8_t, kPacketSize> p(c.receive.data() + 1, kPacketSize);
    ByteReader r(p);
    const std::uint8_t code = r.u8();
    if (code == answer::kLinkEnded) {
        endChannel(ch);
        return;
    }
    if (code == answer::kIdle) {
        // While an operation runs, an idle answer is ignored and cannot end it.
        if (c.op == Operation::None) {
            c.state = LinkState::Idle;
            c.lastActivity = env_.nowMs();
        }
        return;
    }
    // Drops an answer that comes twice after a resend: the first one has already left Awaiting, so
    // the host gets one event.
    if (c.state != LinkState::Awaiting)
        return;
    if (c.op == Operation::FileRequest || c.op == Operation::Receiving) {
        // The receiver sees the packet first, because a data packet may begin with the same value
        // as one of the answer codes. What it does not claim, it leaves to the cases below.
        const auto outcome = c.file.packet(p);
        if (outcome != FileReceiver::Outcome::NotMine) {
            fileAnswer(ch, outcome);
            return;
        }
    }
    switch (code) {
    case answer::kDeviceId:
        if (c.op == Operation::Pairing || c.op == Operation::AssignId)
            pairingAnswer(ch, r.u32le());
        break;
    case answer::kCount:
        if (c.op == Operation::RecordCount) {
            if (shared_)
                std::memcpy(shared_, &p[1], 2);
            backToIdle(ch);
            raise(c, kEventRecordCount);
        }
        break;
    case answer::kHeaderFirst:
        // The raw header comes in two packets of seven bytes each. This one fills bytes 0 to 6 of
        // the shared buffer, the next one bytes 7 to 13, and only then is it decoded.
        if (c.op == Operation::FileHeader && shared_)
            std::memcpy(shared_, &p[1], 7);
        break;
    case answer::kHeaderSecond:
        if (c.op == Operation::FileHeader) {
            if (shared_) {
                std::memcpy(shared_ + 7, &p[1], 7);
                if (c.headerTarget)
                    *c.headerTarget =
                        decodeRawHeader(std::span<const std::uint8_t, kRawHeaderSize>(shared_,
                                                                                     kRawHeaderSize));
            }
            backToIdle(ch);
            raise(c, kEventFileHeader);
        }
        break;
    case answer::kDeleted:
        if (c.op == Operation::DeleteAll) {
            backToIdle(ch);
            raise(c, kEventDeleted);
        }
        break;
    case answer::kSettingsTaken:
        if (c.op == Operation::Settings) {
            // The first acceptance finds 7, sets 40 and sends the same burst again; the second
            // finds 40 and finishes.
            if (c.settingsProgress < 40) {
                c.settingsProgress = 40;
                sendOperation(ch, Operation::Settings);
            } else {
                backToIdle(ch);
                raise(c, kEventSettingsDone);
            }
        }
        break;
    case answer::kError:
        if (c.op == Operation::FileHeader || c.op == Operation::FileRequest) {
            // The device will not send the file, so a reception prepared by requestFile is given
            // up before the host is told.
            c.file.abandon();
            backToIdle(ch);
            raise(c, kEventDeviceError);
        }
        break;
    default:
        break;
    }
}

void AntLink::fileAnswer(int ch, FileReceiver::Outcome outcome) {
    auto& c = channels_[ch];
    switch (outcome) {
    case FileReceiver::Outcome::Taken: {
        c.op = Operation::Receiving;
        const std::uint32_t now = env_.nowMs();
        // Each packet taken renews all three clocks, so tick neither asks again nor ends the link
        // while data flows.
        c.lastActivity = c.lastSend = c.lastWait = now;
        break;
    }
    case FileReceiver::Outcome::Complete:
        backToIdle(ch);
        raise(c, kEventFileDone);
        break;
    case FileReceiver::Outcome::Refused:
        backToIdle(ch);
        raise(c, kEventDeviceError);
        break;
    case FileReceiver::Outcome::NotMine:
        break;
    }
}

// A device that reports 0 has no id yet and is given one; any other id completes the link.
void AntLink::pairingAnswer(int ch, std::uint32_t id) {
    auto& c = channels_[ch];
    if (id != 0) {
        store_.setPairingByte(id, c.pairingByte);
        c.deviceId = id;
        c.linked = true;
        backToIdle(ch);
        store_.setLastConnect(id);
        if (shared_)
            putU32le(shared_, id);
        raise(c, kEventLinked);
        return;
    }
    std::uint32_t fresh = 0;
    for (int i = 0; i < kIdDraws; ++i) {
        // Draws from 1 to 32768, since 0 stands for no id, and stops at the first id that is not
        // in the store.
        fresh = std::uint32_t(env_.random() + 1);
        if (!store_.isKnown(fresh))
            break;
    }
    c.command = Packet{};
    putU32le(&c.command[1], fresh);
    // A later answer with an id other than 0 comes back to this method and completes the link;
    // deviceAnswer lets it through for AssignId as for Pairing.
    sendOperation(ch, Operation::AssignId);
}

} // namespace vd::antlink
