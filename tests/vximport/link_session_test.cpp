// Opening the link and starting a search, against a scripted link: which calls are made when the
// stick is gone, comes back, or does not answer, and what the window is told.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "antlink/core/link_types.h"
#include "vximport/core/link_session.h"

namespace vd::vximport {
namespace {

struct ScriptedLink : LinkCalls {
    std::deque<std::uint8_t> inits, pairings; // results in order; 16 once they run out
    std::string calls;                        // "i" init, "c" close, "p" pairing request
    std::uint8_t init() override { return next(inits, 'i'); }
    void close() override { calls += 'c'; }
    std::uint8_t pairingRequest() override { return next(pairings, 'p'); }

private:
    std::uint8_t next(std::deque<std::uint8_t>& q, char call) {
        calls += call;
        if (q.empty())
            return antlink::kDone;
        const std::uint8_t r = q.front();
        q.pop_front();
        return r;
    }
};

TEST(LinkSession, PairingOpensAfreshWhenTheChannelDoesNotOpen) {
    struct Case {
        const char* what;
        std::deque<std::uint8_t> inits, pairings;
        PairStart::Kind kind;
        std::uint8_t result;
        std::string calls;
        bool openAfter;
    };
    const Case cases[] = {
        {"a stick that works", {}, {}, PairStart::Searching, 16, "ip", true},
        {"no stick at all", {21}, {}, PairStart::NotOpened, 21, "i", false},
        {"stick pulled out since", {16, 21}, {21}, PairStart::StickGone, 21, "ipci", false},
        {"stick plugged in again", {}, {21}, PairStart::Searching, 16, "ipcip", true},
        {"stick that does not answer", {}, {21, 21}, PairStart::StickSilent, 21, "ipcipc", false},
        {"every channel taken: a fresh link frees them", {}, {25}, PairStart::Searching, 16, "ipcip", true},
    };
    for (const Case& c : cases) {
        ScriptedLink link;
        link.inits = c.inits;
        link.pairings = c.pairings;
        LinkSession session(link);
        const PairStart p = session.startPairing();
        EXPECT_EQ(p.kind, c.kind) << c.what;
        EXPECT_EQ(p.result, c.result) << c.what;
        EXPECT_EQ(link.calls, c.calls) << c.what;
        EXPECT_EQ(session.isOpen(), c.openAfter) << c.what;
    }
}

TEST(LinkSession, AClosedLinkIsOpenedByTheNextAttempt) {
    ScriptedLink link;
    LinkSession session(link);
    // The first window finds the stick gone; the user plugs it in and tries again.
    link.pairings = {21};
    link.inits = {16, 21};
    EXPECT_EQ(session.startPairing().kind, PairStart::StickGone);
    EXPECT_EQ(session.startPairing().kind, PairStart::Searching);
    EXPECT_EQ(link.calls, "ipciip");
    // An open link is not opened twice.
    EXPECT_EQ(session.open(), antlink::kDone);
    EXPECT_EQ(link.calls, "ipciip");
}

TEST(LinkSession, ALostLinkTellsWhetherTheStickWentWithIt) {
    ScriptedLink link;
    LinkSession session(link);
    ASSERT_EQ(session.open(), antlink::kDone);
    EXPECT_TRUE(session.stickStillThere());
    EXPECT_TRUE(session.isOpen());
    link.inits = {21};
    EXPECT_FALSE(session.stickStillThere());
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(link.calls, "icici");
    // Closing a closed link makes no call.
    session.close();
    EXPECT_EQ(link.calls, "icici");
}

TEST(LinkSession, SearchSecondsComeFromTheSettingWithinBounds) {
    const std::pair<const char*, int> cases[] = {
        {"", 30}, {"abc", 30}, {"4", 30}, {"5", 5}, {"120", 120}, {"300", 300}, {"301", 30},
        {"12x", 30}, {"-10", 30},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(searchSeconds(text), seconds) << '"' << text << '"';
}

} // namespace
} // namespace vd::vximport
