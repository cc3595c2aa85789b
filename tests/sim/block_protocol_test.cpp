// The memory block protocol: both state machines against each other over a scripted line that
// loses, damages, delays or drops answers, with a fake clock.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "device/link/block_device.h"
#include "device/link/block_download.h"
#include "device/link/block_host.h"

namespace vd::device {
namespace {

using Reply = BlockDevice::Reply;
using Millis = BlockHost::Millis;

// What the line does with one answer: deliver it at once, lose it, hold it back for 5000 ms of
// fake time, or close for good.
enum class Action { Send, Drop, Late, HangUp };

// The device end of the line. Time passes only while the host waits for bytes.
class ScriptedLine : public ByteLink {
public:
    ScriptedLine(int family, std::vector<std::uint8_t> image)
        : image_(std::move(image)), device_(family, image_) {}

    // Decides per answer what the line does with it; may change the answer's bytes.
    std::function<Action(Reply&)> script;
    Millis now = 0;
    std::map<int, int> requestsOfBlock; // block number -> how often it was answered

    // Queued bytes always go first, so what arrived before a hang-up is still read before Closed
    // is reported. With an empty queue the whole timeout passes on the fake clock. Timeout is
    // returned even if a late answer came due in that time; the next read delivers it.
    LinkRead read(std::span<std::uint8_t> buf, int timeoutMs) override {
        deliverLate();
        if (pending_.empty()) {
            if (hungUp_)
                return {0, LinkStatus::Closed};
            // At least 1 ms, since with a timeout of zero the clock would stand still and nothing
            // waiting on it would ever come due.
            now += std::max(timeoutMs, 1);
            deliverLate();
            return {0, LinkStatus::Timeout};
        }
        std::size_t n = 0;
        // A few bytes at a time, as a serial driver hands them over.
        while (n < buf.size() && n < 40 && !pending_.empty()) {
            // At most 40 bytes a call, so the answer with a 256-byte block takes several reads and
            // the host has to put it together.
            buf[n++] = pending_.front();
            pending_.pop_front();
        }
        return {n, LinkStatus::Ok};
    }

    // Hands the host's bytes to the device and passes each answer through the script before
    // queueing it, so changes the script makes to the bytes reach the host.
    bool write(std::span<const std::uint8_t> bytes) override {
        if (hungUp_)
            return false;
        for (Reply& r : device_.receive(bytes)) {
            // Counted before the script decides, so dropped answers count as well; the test of the
            // number of attempts needs that. Answers that belong to no block, such as the identify
            // answer, have a negative number and are left out.
            if (r.block >= 0)
                ++requestsOfBlock[r.block];
            switch (script ? script(r) : Action::Send) {
            case Action::Send:
                pending_.insert(pending_.end(), r.bytes.begin(), r.bytes.end());
                break;
            case Action::Drop:
                break;
            case Action::Late:
                late_.emplace(now + 5000, r.bytes);
                break;
            case Action::HangUp:
                // This write still succeeds, but the remaining answers are lost. From now on
                // write() fails, and read() reports Closed once the queue is empty.
                hungUp_ = true;
                return true;
            }
        }
        return true;
    }

private:
    // The map is sorted by due time, so the loop can stop at the first answer that is not due. The
    // bytes are copied out before erase() ends the reference to them.
    void deliverLate() {
        while (!late_.empty() && late_.begin()->first <= now) {
            const auto& bytes = late_.begin()->second;
            pending_.insert(pending_.end(), bytes.begin(), bytes.end());
            late_.erase(late_.begin());
        }
    }

    // Must stay declared before device_: members are built in this order, and the device is given
    // this image, not the constructor's moved-from parameter.
    std::vector<std::uint8_t> image_;
    BlockDevice device_;
    std::deque<std::uint8_t> pending_;
    std::multimap<Millis, std::vector<std::uint8_t>> late_;
    bool hungUp_ = false;
};

// i * 7 alone repeats every 256 bytes and would make all blocks alike. Adding i >> 8 sets
// neighbours apart: byte 0 is 0, while byte 256 is 1792 + 1, which is 1 as a byte. A block stored
// in its neighbour's place therefore shows.
std::vector<std::uint8_t> patternImage(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = std::uint8_t(i * 7 + (i >> 8));
    return image;
}

struct Outcome {
    BlockHost::State state;
    BlockHost::Failure failure;
    std::vector<std::uint8_t> image;
};

// Runs a whole download with the line's fake clock as the host's time, so waiting costs no real
// time. The result is copied out because the host ends with this function.
Outcome download(ScriptedLine& line, int family, int baud = 9600) {
    BlockHost host(family, baud);
    BlockDownload run(host, line, [&] { return line.now; });
    run.run();
    return {host.state(), host.failure(), host.image()};
}

// Once, at the answer of one block, the line does something to it.
std::function<Action(Reply&)> onceAt(int block, std::function<Action(Reply&)> what) {
    // Shared, because std::function copies the lambda and all copies must agree on whether it has
    // happened. It is never reset, so each script serves one download.
    auto done = std::make_shared<bool>(false);
    return [=](Reply& r) {
        if (r.block != block || *done)
            return Action::Send;
        *done = true;
        return what(r);
    };
}

TEST(BlockProtocol, DownloadsEveryImageSizeOfBothFamilies) {
    struct Case {
        int family;
        std::size_t size;
        int baud;
    };
    // 65680 is no multiple of the block size: 256 full blocks make 65536 bytes, and 144 remain for
    // a short last block.
    for (const Case c : {Case{kFamilyTav4Line, 32768, 9600}, Case{kFamilyTav4Line, 65680, 9600},
                         Case{kFamilyTav5Line, 65536, 4800}}) {
        SCOPED_TRACE(c.size);
        const auto image = patternImage(c.size);
        ScriptedLine line(c.family, image);
        const Outcome o = download(line, c.family, c.baud);
        EXPECT_EQ(o.state, BlockHost::State::Done);
        EXPECT_EQ(o.image, image);
        // Rounded up, this gives 128, 257 and 256 blocks, so every block was asked for, the short
        // one included.
        EXPECT_EQ(line.requestsOfBlock.size(), (c.size + kBlockSize - 1) / kBlockSize);
    }
}

TEST(BlockProtocol, RecoversFromDamagedLostAndLateAnswers) {
    struct Case {
        const char* name;
        std::function<Action(Reply&)> script;
    };
    const Case cases[] = {
        {"bad checksum", onceAt(3,
                                [](Reply& r) {
                                    r.bytes[40] ^= 0x10;
                                    return Action::Send;
                                })},
        {"bytes lost", onceAt(3,
                              [](Reply& r) {
                                  // The header still announces the full length, so the frame comes
                                  // up 40 bytes short.
                                  r.bytes.erase(r.bytes.begin() + 100, r.bytes.begin() + 140);
                                  return Action::Send;
                              })},
        {"answer lost", onceAt(3, [](Reply&) { return Action::Drop; })},
        {"answer late", onceAt(3, [](Reply&) { return Action::Late; })},
        {"damaged length", onceAt(3,
                                  [](Reply& r) {
                                      // Hits the length field, which follows the start byte and
                                      // the type. The parser must not wait for the huge frame this
                                      // announces.
                                      r.bytes[3] = 0xFF;
                                      return Action::Send;
                                  })},
        {"garbage before answer", onceAt(3,
                                         [](Reply& r) {
                                             // After one stray byte the junk looks like the start
                                             // of a frame, so the first bytes of the real answer
                                             // are taken for the rest of its header.
                                             const std::uint8_t junk[] = {0x55, 0x02, 0x72, 0x10};
                                             r.bytes.insert(r.bytes.begin(), std::begin(junk),
                                                            std::end(junk));
                                             return Action::Send;
                                         })},
    };
    const auto image = patternImage(32768);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLine line(kFamilyTav4Line, image);
        line.script = c.script;
        const Outcome o = download(line, kFamilyTav4Line);
        EXPECT_EQ(o.state, BlockHost::State::Done);
        EXPECT_EQ(o.image, image);
        // A second request for block 3 proves that the fault really struck and was mended by
        // asking again.
        EXPECT_GE(line.requestsOfBlock[3], 2);
    }
}

TEST(BlockProtocol, FailsClearlyWhenTheDeviceGoesWrong) {
    struct Case {
        const char* name;
        std::function<Action(Reply&)> script;
        BlockHost::Failure failure;
    };
    const Case cases[] = {
        {"stalls", [](Reply& r) { return r.block >= 5 ? Action::Drop : Action::Send; },
         BlockHost::Failure::NoAnswer},
        {"hangs up", [](Reply& r) { return r.block >= 2 ? Action::HangUp : Action::Send; },
         BlockHost::Failure::Disconnected},
        {"always damaged",
         [](Reply& r) {
             // Damaged every time, so no repeat can help. Answers do arrive, which is why the
             // failure is BadAnswers and not NoAnswer.
             if (r.block == 5)
                 r.bytes[10] ^= 1;
             return Action::Send;
         },
         BlockHost::Failure::BadAnswers},
        {"never identifies", [](Reply& r) { return r.block < 0 ? Action::Drop : Action::Send; },
         BlockHost::Failure::NoAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedLine line(kFamilyTav4Line, patternImage(32768));
        line.script = c.script;
        const Outcome o = download(line, kFamilyTav4Line);
        EXPECT_EQ(o.state, BlockHost::State::Failed);
        EXPECT_EQ(o.failure, c.failure);
        // A failed download hands out no partial image, although some cases had received good
        // blocks.
        EXPECT_TRUE(o.image.empty());
    }
    // A stalled device is asked exactly as often as the host tries, then given up.
    ScriptedLine line(kFamilyTav4Line, patternImage(32768));
    line.script = [](Reply& r) { return r.block >= 5 ? Action::Drop : Action::Send; };
    download(line, kFamilyTav4Line);
    EXPECT_EQ(line.requestsOfBlock[5], BlockHost::kAttempts);
    // Blocks are fetched in order, so giving up on block 5 means that block 6 was never requested.
    EXPECT_EQ(line.requestsOfBlock.count(6), 0u);
}

TEST(BlockProtocol, RefusesADeviceOfTheWrongFamilyOrSize) {
    struct Case {
        int deviceFamily;
        std::size_t size;
    };
    // The first device is of the other family. The other two have the right family but a size it
    // does not come in: 65536 belongs to the TAV5 line here, and 4096 to neither.
    for (const Case c : {Case{kFamilyTav5Line, 65536}, Case{kFamilyTav4Line, 65536},
                         Case{kFamilyTav4Line, 4096}}) {
        ScriptedLine line(c.deviceFamily, patternImage(c.size));
        const Outcome o = download(line, kFamilyTav4Line);
        EXPECT_EQ(o.failure, BlockHost::Failure::WrongDevice);
        // The identify answer alone settles it, before any block is requested.
        EXPECT_TRUE(line.requestsOfBlock.empty());
    }
}

TEST(BlockProtocol, RefusalFromTheDeviceEndsTheDownload) {
    ScriptedLine line(kFamilyTav4Line, patternImage(32768));
    line.script = [](Reply& r) {
        if (r.block == 1) {
            const std::uint8_t reason = kRefuseBadBlock;
            // Only the bytes are replaced, so the host gets a well-formed refusal where it expects
            // block 1. It must stop at once with Refused instead of trying again.
            r.bytes = encodeFrame(kAnsRefused, std::span(&reason, 1));
        }
        return Action::Send;
    };
    EXPECT_EQ(download(line, kFamilyTav4Line).failure, BlockHost::Failure::Refused);
}

TEST(BlockDevice, AnswersRequestsAndIgnoresDamagedOnes) {
    const auto image = patternImage(65680);
    BlockDevice dev(kFamilyTav4Line, image);
    auto ask = [&](std::vector<std::uint8_t> bytes) { return dev.receive(bytes); };
    // The block number is sent low byte first: 0x00, 0x01 is 0 + 1 * 256.
    const std::uint8_t last[] = {0x00, 0x01}; // block 256: the 144-byte tail
    // Block 257, one past the end. The device answers with a refusal and does not stay silent as
    // it does for damaged requests.
    const std::uint8_t beyond[] = {0x01, 0x01};

    auto r = ask(encodeFrame(kReqBlock, last));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].block, 256);
    EXPECT_EQ(r[0].bytes.size(), kFrameOverhead + 2 + 144);

    r = ask(encodeFrame(kReqBlock, beyond));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].type, kAnsRefused);

    auto damaged = encodeFrame(kReqIdentify, {});
    damaged.back() ^= 1;
    EXPECT_TRUE(ask(damaged).empty());

    // A request split over two reads, behind a damaged one, is still answered.
    auto good = encodeFrame(kReqIdentify, {});
    // The device keeps unfinished input between calls. This one brings the damaged request again
    // and three bytes of a good one, so nothing can be answered until the rest arrives.
    damaged.insert(damaged.end(), good.begin(), good.begin() + 3);
    EXPECT_TRUE(ask(damaged).empty());
    r = ask(std::vector<std::uint8_t>(good.begin() + 3, good.end()));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].type, kAnsIdentify);
}

TEST(FrameParser, FindsFramesAmongNoise) {
    const std::uint8_t payload[] = {1, 2, 3};
    const auto frame = encodeFrame(kAnsBlock, payload);
    std::vector<std::uint8_t> stream = {0x00, 0x02, 0x72, 0xFF,
                                        0xFF}; // start byte, impossible length
    stream.insert(stream.end(), frame.begin(), frame.end());

    FrameParser p;
    p.push(stream);
    Frame f;
    // The false start announces 65535 bytes. It is reported once as a bad frame, and the search
    // resumes close behind it; skipping the announced length would swallow the real frame.
    EXPECT_EQ(p.next(f), FrameParser::Result::BadFrame);
    EXPECT_EQ(p.next(f), FrameParser::Result::Frame);
    EXPECT_EQ(f.type, kAnsBlock);
    EXPECT_EQ(f.payload, std::vector<std::uint8_t>(std::begin(payload), std::end(payload)));
    EXPECT_EQ(p.next(f), FrameParser::Result::None);
}

TEST(FrameParser, ChecksumIsCrc16Ccitt) {
    const std::string check = "123456789";
    // The known check value for these nine digits when the register starts at 0xFFFF. Starting at
    // zero, the same polynomial gives 0x31C3, so this also pins the start value.
    EXPECT_EQ(crc16({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0x29B1);
}

} // namespace
} // namespace vd::device
