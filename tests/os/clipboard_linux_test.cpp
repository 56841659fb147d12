// The X11 clipboard service on its own: what the owner thread does at close, with a clipboard
// manager that fetches the offer the way managers do (MULTIPLE, INCR), and without a display.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "os/clipboard.h"
#include "support/desktop.h"

namespace orv::os {
namespace {

using test::TestClient;
using Bytes = std::vector<std::uint8_t>;

// A fake offer for tests: fixed bytes for each format.
class FixedOffer final : public ClipboardOffer {
  public:
    FixedOffer(Bytes png, Bytes bmp) : png_(std::move(png)), bmp_(std::move(bmp)) {}
    std::span<const std::uint8_t> Encoded(ClipboardFormat format) noexcept override {
        return format == ClipboardFormat::Png ? png_ : bmp_;
    }

  private:
    Bytes png_, bmp_;
};

// Byte i is i * step + i / 4096, cut to eight bits. The multiples alone repeat every 256 bytes, so
// the second term moves the pattern on by one each 4096 bytes: with step 7, byte 0 is 0 and byte
// 4096 is 1. Neighbouring blocks of that size therefore differ, and a swap of them shows in a
// comparison.
Bytes Counting(std::size_t n, std::uint8_t step) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * step + (i >> 12));
    return b;
}

// xcb hands events and replies over as malloc'd memory that the caller must free. The deleter is a
// function pointer, so even an empty Reply has to be given &std::free.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The next event that `match` accepts, within five seconds.
template <class Match>
Reply<xcb_generic_event_t> Next(xcb_connection_t* c, Match match) {
    // Events that do not match are freed and lost to later calls, so callers must wait for events
    // in the order in which they arrive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            Reply<xcb_generic_event_t> event(e, &std::free);
            if (match(*e)) return event;
            continue;
        }
        // The poll does not block, so the loop rests only when the queue is empty; queued events
        // are gone through without a pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {nullptr, &std::free};
}

// A property's value, read and deleted; an INCR value is followed to its empty last step.
std::optional<Bytes> TakeProperty(TestClient& client, xcb_window_t window, xcb_atom_t property) {
    xcb_connection_t* c = client.connection();
    // The delete flag is set because removing the property is what asks an INCR owner for its next
    // step. The length counts 32-bit units and is large enough for the whole value, as the server
    // deletes nothing while bytes remain unread.
    auto get = [&] {
        return Reply<xcb_get_property_reply_t>(
            xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_ATOM_ANY, 0, UINT32_MAX / 4),
                                   nullptr),
            &std::free);
    };
    auto reply = get();
    if (!reply) return std::nullopt;
    auto bytes = [](const xcb_get_property_reply_t& r) {
        Bytes b(static_cast<std::size_t>(std::max(xcb_get_property_value_length(&r), 0)));
        if (!b.empty()) std::memcpy(b.data(), xcb_get_property_value(&r), b.size());
        return b;
    };
    // The read above has already deleted the INCR marker, which is the signal for the owner to
    // start sending.
    if (reply->type != client.Atom("INCR")) return bytes(*reply);
    Bytes joined;
    for (;;) {
        // Each deletion by get() raises a property event as well, so only new values count as
        // steps. The mask 0x7F strips the bit that marks events sent by another client.
        const auto e = Next(c, [&](const xcb_generic_event_t& ev) {
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(ev);
            return (ev.response_type & 0x7F) == XCB_PROPERTY_NOTIFY && p.window == window && p.atom == property &&
                p.state == XCB_PROPERTY_NEW_VALUE;
        });
        // A timeout or a failed read gives nothing at all, so that a partly received picture is
        // not returned as if it were whole.
        if (!e || !(reply = get())) return std::nullopt;
        const Bytes step = bytes(*reply);
        if (step.empty()) return joined;
        joined.insert(joined.end(), step.begin(), step.end());
    }
}

class ClipboardService : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!display_.Start("64x48x24", &why)) GTEST_SKIP() << why;
    }
    // This also runs after a skipped SetUp and after tests that closed the clipboard or stopped
    // the display themselves, so both calls must bear being repeated.
    void TearDown() override {
        CloseClipboard();
        display_.Stop();
    }
    test::PrivateDisplay display_;
};

// What a clipboard manager saved, fetching the targets the owner asked it to save in one
// MULTIPLE request, and taking the clipboard over afterwards.
struct Saved {
    std::vector<xcb_atom_t> asked;
    std::optional<Bytes> png, bmp;
    bool pairsConverted = false;
};

// Plays the manager's side on a connection and thread of its own, so that the owner can be served
// while the test thread is inside CloseClipboard. A return before the end leaves the remaining
// fields at their defaults, and the test's comparisons then fail.
Saved RunManager(std::promise<void>& ready) {
    Saved saved;
    TestClient m;
    if (!m.ok()) return saved;
    xcb_connection_t* c = m.connection();
    // TakeProperty waits for property events on this window, which arrive only because the mask
    // asks for them.
    const xcb_window_t w = m.CreateWindow(0, 0, 1, 1, 0, XCB_EVENT_MASK_PROPERTY_CHANGE);
    const xcb_atom_t manager = m.Atom("CLIPBOARD_MANAGER"), clipboard = m.Atom("CLIPBOARD"), png = m.Atom("image/png"),
                     bmp = m.Atom("image/bmp"), pairs = m.Atom("PAIRS"), pngProperty = m.Atom("SAVED_PNG"),
                     bmpProperty = m.Atom("SAVED_BMP");
    // The ownership must have reached the server before the promise is set, or the close could
    // look for a manager and find none.
    xcb_set_selection_owner(c, w, manager, XCB_CURRENT_TIME);
    m.Sync();
    ready.set_value();

    const auto request = Next(c, [&](const xcb_generic_event_t& e) {
        return (e.response_type & 0x7F) == XCB_SELECTION_REQUEST &&
            reinterpret_cast<const xcb_selection_request_event_t&>(e).target == m.Atom("SAVE_TARGETS");
    });
    if (!request) return saved;
    // A copy of the request, because the closing notification has to repeat its requestor, target,
    // property and time.
    const auto save = *reinterpret_cast<const xcb_selection_request_event_t*>(request.get());
    Reply<xcb_get_property_reply_t> list(
        xcb_get_property_reply(c, xcb_get_property(c, 0, save.requestor, save.property, XCB_ATOM_ATOM, 0, 64), nullptr),
        &std::free);
    if (list) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
        // The length is in bytes and an atom takes four, so 8 bytes give two atoms.
        saved.asked.assign(atoms, atoms + xcb_get_property_value_length(list.get()) / 4);
    }

    // Pairs of a target and the property to receive it. The middle pair names a target the offer
    // lacks, to show that one refusal does not stop the other two.
    const xcb_atom_t wanted[] = {png, pngProperty, m.Atom("text/nothing"), m.Atom("SAVED_NOTHING"), bmp, bmpProperty};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, pairs, m.Atom("ATOM_PAIR"), 32, 6, wanted);
    xcb_convert_selection(c, w, clipboard, m.Atom("MULTIPLE"), pairs, XCB_CURRENT_TIME);
    xcb_flush(c);
    // Waiting here also drops the property events raised when the owner wrote the INCR markers.
    // Left in the queue, they would look to TakeProperty like the first steps.
    const auto done =
        Next(c, [&](const xcb_generic_event_t& e) { return (e.response_type & 0x7F) == XCB_SELECTION_NOTIFY; });
    if (done && reinterpret_cast<const xcb_selection_notify_event_t*>(done.get())->property == pairs) {
        Reply<xcb_get_property_reply_t> back(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, pairs, XCB_ATOM_ANY, 0, 64), nullptr), &std::free);
        const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(back.get()));
        // Even positions hold the targets. The owner puts None in place of one it could not
        // convert, so a[2] must be None while a[0] and a[4] stay as they were.
        saved.pairsConverted = a[0] == png && a[2] == XCB_ATOM_NONE && a[4] == bmp;
        // Fetching one after the other works because an INCR owner holds back the steps of a
        // property until its marker is deleted. Steps for the second property sent any earlier
        // would be thrown away by the waits of the first.
        saved.png = TakeProperty(m, w, pngProperty);
        saved.bmp = TakeProperty(m, w, bmpProperty);
    }

    // Keeps the clipboard itself from now on, and tells the owner it is done.
    xcb_set_selection_owner(c, w, clipboard, XCB_CURRENT_TIME);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.requestor = save.requestor;
    notify.selection = manager;
    notify.target = save.target;
    notify.property = save.property;
    notify.time = save.time;
    // With an empty event mask the server delivers the event to the client that created the
    // requestor window, whatever events that client selected.
    xcb_send_event(c, 0, save.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    m.Sync();
    return saved;
}

TEST_F(ClipboardService, AtCloseAClipboardManagerIsHandedThePicture) {
    // Both forms over a mebibyte, so that both go in INCR steps within the one MULTIPLE.
    const Bytes png = Counting(1500000, 7), bmp = Counting(1200000, 13);
    ASSERT_TRUE(OfferOnClipboard(std::make_shared<FixedOffer>(png, bmp)));
    std::promise<void> ready;
    auto manager = std::async(std::launch::async, [&] { return RunManager(ready); });
    // Closing before the manager owns its selection would leave nobody to hand the picture to.
    ready.get_future().wait();
    CloseClipboard();
    const Saved saved = manager.get();

    TestClient client;
    // Atom numbers belong to the server and not to a connection, so this new client gets the same
    // ones that the manager read.
    EXPECT_EQ(saved.asked, (std::vector<xcb_atom_t>{client.Atom("image/png"), client.Atom("image/bmp")}));
    EXPECT_TRUE(saved.pairsConverted);
    EXPECT_EQ(saved.png, std::optional<Bytes>(png));
    EXPECT_EQ(saved.bmp, std::optional<Bytes>(bmp));
}

TEST_F(ClipboardService, WithoutAManagerCloseEndsTheOffer) {
    ASSERT_TRUE(OfferOnClipboard(std::make_shared<FixedOffer>(Bytes{1, 2, 3}, Bytes{4})));
    TestClient client;
    EXPECT_NE(client.SelectionOwner("CLIPBOARD"), xcb_window_t{XCB_NONE});
    CloseClipboard();
    EXPECT_TRUE(client.WaitForOwner("CLIPBOARD", false));
    EXPECT_EQ(ReadClipboard(1 << 20).status, ClipboardContents::Status::Empty);
    // A new offer serves again.
    ASSERT_TRUE(OfferOnClipboard(std::make_shared<FixedOffer>(Bytes{1, 2, 3}, Bytes{4})));
    // A separate program does the reading, so the bytes have to pass through the display. None of
    // them is zero, which lets a plain C string hold the expected value.
    EXPECT_EQ(test::RunProgram({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"}),
              std::optional<std::string>("\x01\x02\x03"));
}

TEST_F(ClipboardService, CloseReturnsAtOnceWhenTheDisplayHasGone) {
    ASSERT_TRUE(OfferOnClipboard(std::make_shared<FixedOffer>(Bytes(10, 1), Bytes(10, 2))));
    display_.Stop();
    const auto start = std::chrono::steady_clock::now();
    CloseClipboard();
    // Not a speed figure: the bound only tells a prompt return from a wait for the manager.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // A display that cannot be reached is told apart from a clipboard without an owner, which
    // reads as Empty.
    EXPECT_EQ(ReadClipboard(1 << 20).status, ClipboardContents::Status::Unavailable);
    EXPECT_FALSE(OfferOnClipboard(std::make_shared<FixedOffer>(Bytes(10, 1), Bytes(10, 2))));
}

TEST_F(ClipboardService, TheReaderJoinsIncrStepsAndKeepsToItsLimit) {
    // Another process's offer, so that the reading goes through the display.
    const Bytes png = Counting(2500000, 3);
    // The process id keeps test runs at the same time from sharing one file.
    const std::string path = ::testing::TempDir() + "/orv_offer_" + std::to_string(::getpid());
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    // The -quiet option keeps xclip in the foreground, so the process started here is the one that
    // serves the selection.
    test::BackgroundProgram xclip({"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path});
    TestClient client;
    ASSERT_TRUE(client.WaitForOwner("CLIPBOARD"));
    ClipboardContents contents = ReadClipboard(std::size_t{64} << 20);
    ASSERT_EQ(contents.status, ClipboardContents::Status::Picture);
    EXPECT_EQ(contents.format, ClipboardFormat::Png);
    EXPECT_EQ(contents.own, nullptr);
    EXPECT_EQ(contents.bytes, png);
    // More than the reader may take counts as nothing.
    EXPECT_EQ(ReadClipboard(png.size() - 1).status, ClipboardContents::Status::Empty);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace orv::os
