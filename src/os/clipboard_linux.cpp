// The clipboard as the X11 CLIPBOARD selection.
//
// Owning: one thread (the Owner below) with its own display connection holds the selection. It
// takes it with a server timestamp (from a property change on its window, as the selection
// rules ask), answers TARGETS, TIMESTAMP, MULTIPLE, image/png and image/bmp, and sends what
// does not fit in one request in INCR steps. It stops when another program takes the selection
// and nothing is left to send, or when the library unloads; then it first asks a running
// clipboard manager to save the picture. The thread only waits in poll(), on the connection
// and on an eventfd that wakes it, so it always stops when asked, and at once when the display
// has gone.
//
// Reading: a connection of the calling thread's own, opened and closed within the call, with
// a bounded wait for every answer of the owner. When the owner is this process's own thread,
// its offer is taken directly.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include "os/clipboard.h"
#include "os/x11_display_linux.h"

namespace orv::os {

namespace {

using x11::Clock;
using x11::Event;
using x11::EventKind;
using x11::XPtr;
using namespace std::chrono_literals;

// How long a reader waits for the owner: for the list of targets, for the picture's first
// answer (an owner may encode the picture first), and between two INCR steps.
constexpr auto kTargetsWait = 2s;
constexpr auto kPictureWait = 5s;
constexpr auto kStepWait = 5s;
// How long the owner keeps an INCR transfer whose requestor has stopped reading, waits for its
// own timestamp, and lets a clipboard manager take the picture at unload.
constexpr auto kTransferIdle = 10s;
constexpr auto kTimestampWait = 2s;
constexpr auto kManagerWait = 5s;
// The largest INCR step; smaller where the server's request limit is lower.
constexpr std::size_t kMaxStepBytes = std::size_t{1} << 20;

struct Atoms {
    xcb_atom_t clipboard = XCB_ATOM_NONE, targets = XCB_ATOM_NONE, timestamp = XCB_ATOM_NONE, multiple = XCB_ATOM_NONE,
               incr = XCB_ATOM_NONE, atomPair = XCB_ATOM_NONE, png = XCB_ATOM_NONE, bmp = XCB_ATOM_NONE,
               manager = XCB_ATOM_NONE, saveTargets = XCB_ATOM_NONE,
               property = XCB_ATOM_NONE,  // our own property that answers come in
        clock = XCB_ATOM_NONE;            // and the one changed for a server timestamp

    // False when the server did not answer every one.
    bool Intern(xcb_connection_t* c) {
        struct Name {
            xcb_atom_t* atom;
            const char* text;
        };
        const Name names[] = {{&clipboard, "CLIPBOARD"},
                              {&targets, "TARGETS"},
                              {&timestamp, "TIMESTAMP"},
                              {&multiple, "MULTIPLE"},
                              {&incr, "INCR"},
                              {&atomPair, "ATOM_PAIR"},
                              {&png, "image/png"},
                              {&bmp, "image/bmp"},
                              {&manager, "CLIPBOARD_MANAGER"},
                              {&saveTargets, "SAVE_TARGETS"},
                              {&property, "_ORVCORE_SELECTION"},
                              {&clock, "_ORVCORE_TIMESTAMP"}};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i].text)), names[i].text);
        bool all = true;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const XPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
            *names[i].atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            all = all && reply;
        }
        return all;
    }
};

// A whole property, read with one request; none when it is not there.
XPtr<xcb_get_property_reply_t> GetWholeProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                                bool remove) {
    const auto cookie =
        xcb_get_property(c, remove ? 1 : 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4);
    return XPtr<xcb_get_property_reply_t>(xcb_get_property_reply(c, cookie, nullptr));
}

std::span<const std::uint8_t> PropertyBytes(const xcb_get_property_reply_t& reply) {
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(&reply));
    const int length = xcb_get_property_value_length(&reply);
    return {data, length > 0 ? static_cast<std::size_t>(length) : 0};
}

// ---- the owner --------------------------------------------------------------------------------

// One INCR transfer in progress: the next step goes out when the requestor deletes the property.
struct Transfer {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::shared_ptr<ClipboardOffer> keep;  // holds the bytes below
    std::span<const std::uint8_t> bytes;
    std::size_t sent = 0;
    Clock::time_point lastStep;
};

class Owner {
  public:
    ~Owner() {
        Close();
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    bool Offer(std::shared_ptr<ClipboardOffer> offer);
    std::shared_ptr<ClipboardOffer> OfferOwnedBy(xcb_window_t window, const std::string& display);
    void Close();

  private:
    // What the thread alone touches while it runs.
    struct Serving {
        std::unique_ptr<x11::Display> display;
        xcb_window_t window = XCB_NONE;
        Atoms atoms;
        std::size_t stepBytes = 0;
        std::shared_ptr<ClipboardOffer> offer;  // on offer now
        xcb_timestamp_t ownedSince = 0;
        std::shared_ptr<ClipboardOffer> taking;  // waiting for its timestamp
        std::uint64_t takingSerial = 0;
        Clock::time_point takingDeadline;
        std::list<Transfer> transfers;
        bool handingOver = false;
        Clock::time_point handoverDeadline;
    };

    void Run(Serving& s);
    void Wake();
    void Answer(std::uint64_t serial, bool taken, const Serving& s);
    void Publish(const Serving& s);
    void Handle(Serving& s, const xcb_generic_event_t& e);
    void Serve(Serving& s, const xcb_selection_request_event_t& request);
    bool Convert(Serving& s, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    void Step(Serving& s, Transfer& t);
    void EndTransfer(Serving& s, std::list<Transfer>::iterator t);

    std::mutex mutex_;
    std::condition_variable answered_;
    std::thread thread_;
    int wakeFd_ = -1;
    bool running_ = false;  // the thread has not decided to end
    bool stop_ = false;
    std::shared_ptr<ClipboardOffer> pending_;
    std::uint64_t pendingSerial_ = 0, answeredSerial_ = 0;
    bool lastTaken_ = false;
    // Published by the thread for readers of this process.
    std::shared_ptr<ClipboardOffer> published_;
    xcb_window_t publishedWindow_ = XCB_NONE;
    std::string publishedDisplay_;
};

Owner& TheOwner() {
    // Destroyed when the library unloads (or the process exits), which stops the thread.
    static Owner owner;
    return owner;
}

void Owner::Wake() {
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0) (void)!::write(wakeFd_, &one, sizeof one);
}

bool Owner::Offer(std::shared_ptr<ClipboardOffer> offer) {
    std::unique_lock lock(mutex_);
    if (!running_ && thread_.joinable()) {  // the last thread ended by itself
        lock.unlock();
        thread_.join();
        lock.lock();
    }
    if (!running_) {
        auto serving = std::make_unique<Serving>();
        serving->display = x11::Display::Open();
        if (!serving->display) return false;
        xcb_connection_t* c = serving->display->connection();
        if (!serving->atoms.Intern(c)) return false;
        serving->window = serving->display->CreateHiddenWindow(XCB_EVENT_MASK_PROPERTY_CHANGE);
        const std::size_t maxRequest = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
        serving->stepBytes = std::min(kMaxStepBytes, maxRequest > 4096 ? maxRequest - 1024 : 3072);
        if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd_ < 0 || serving->display->failed()) return false;
        running_ = true;
        stop_ = false;
        thread_ = std::thread([this, s = std::move(serving)] { Run(*s); });
    }
    pending_ = std::move(offer);
    const std::uint64_t serial = ++pendingSerial_;
    Wake();
    // The thread answers every request (within its timestamp wait); the bound only guards
    // against a thread that cannot run.
    answered_.wait_for(lock, kTimestampWait + 3s, [&] { return answeredSerial_ >= serial; });
    return answeredSerial_ == serial && lastTaken_;
}

std::shared_ptr<ClipboardOffer> Owner::OfferOwnedBy(xcb_window_t window, const std::string& display) {
    std::lock_guard lock(mutex_);
    if (window == XCB_NONE || window != publishedWindow_ || display != publishedDisplay_) return nullptr;
    return published_;
}

void Owner::Close() {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stop_ = true;
        Wake();
    }
    thread_.join();
    std::lock_guard lock(mutex_);
    stop_ = false;
    running_ = false;
}

void Owner::Answer(std::uint64_t serial, bool taken, const Serving& s) {
    Publish(s);
    std::lock_guard lock(mutex_);
    answeredSerial_ = serial;
    lastTaken_ = taken;
    answered_.notify_all();
}

// Tells this process's readers what the thread serves now.
void Owner::Publish(const Serving& s) {
    std::lock_guard lock(mutex_);
    published_ = s.offer;
    publishedWindow_ = s.offer ? s.window : XCB_NONE;
    publishedDisplay_ = s.display->name();
}

void Owner::Run(Serving& s) {
    xcb_connection_t* c = s.display->connection();
    for (;;) {
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            if (pending_) {
                if (s.taking) {  // superseded before it was taken
                    answeredSerial_ = s.takingSerial;
                    lastTaken_ = false;
                }
                s.taking = std::move(pending_);
                s.takingSerial = pendingSerial_;
                s.takingDeadline = Clock::now() + kTimestampWait;
                // A zero-length append changes nothing but brings a PropertyNotify with the
                // server's time, the timestamp the selection is taken with.
                xcb_change_property(c, XCB_PROP_MODE_APPEND, s.window, s.atoms.clock, XCB_ATOM_INTEGER, 32, 0, nullptr);
                xcb_flush(c);
            }
            stopping = stop_;
        }
        if (stopping && !s.handingOver) {
            if (!s.offer) break;
            // The targets to save go in our property; with no manager running, the server itself
            // answers at once, with no property.
            const xcb_atom_t saved[] = {s.atoms.png, s.atoms.bmp};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, s.window, s.atoms.property, XCB_ATOM_ATOM, 32,
                                std::size(saved), saved);
            xcb_convert_selection(c, s.window, s.atoms.manager, s.atoms.saveTargets, s.atoms.property, s.ownedSince);
            xcb_flush(c);
            s.handingOver = true;
            s.handoverDeadline = Clock::now() + kManagerWait;
        }

        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            const Event e(raw);
            Handle(s, *e);
        }
        xcb_flush(c);
        if (s.display->failed()) break;

        const auto now = Clock::now();
        if (s.handingOver && (now >= s.handoverDeadline || !s.offer)) break;
        if (s.taking && now >= s.takingDeadline) {
            s.taking.reset();
            Answer(s.takingSerial, false, s);
        }
        for (auto t = s.transfers.begin(); t != s.transfers.end();) {
            auto next = std::next(t);
            if (now - t->lastStep >= kTransferIdle) EndTransfer(s, t);
            t = next;
        }
        {
            std::lock_guard lock(mutex_);
            if (!s.offer && !s.taking && !pending_ && s.transfers.empty() && !s.handingOver) {
                running_ = false;  // nothing left to serve: a new offer starts a new thread
                break;
            }
        }

        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        ::poll(fds, 2, 500);
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            (void)!::read(wakeFd_, &count, sizeof count);
        }
    }
    std::lock_guard lock(mutex_);
    running_ = false;
    if (s.taking) {
        answeredSerial_ = s.takingSerial;
        lastTaken_ = false;
    }
    published_.reset();
    publishedWindow_ = XCB_NONE;
    answered_.notify_all();
    // The display closes with `s` when this lambda's capture goes.
}

void Owner::Handle(Serving& s, const xcb_generic_event_t& e) {
    xcb_connection_t* c = s.display->connection();
    switch (EventKind(e)) {
    case 0: {  // an error: a requestor window that went away ends its transfers
        const auto& error = reinterpret_cast<const xcb_generic_error_t&>(e);
        for (auto t = s.transfers.begin(); t != s.transfers.end();) {
            auto next = std::next(t);
            if (t->requestor == error.resource_id) EndTransfer(s, t);
            t = next;
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
        if (p.window == s.window && p.atom == s.atoms.clock && s.taking) {
            xcb_set_selection_owner(c, s.window, s.atoms.clipboard, p.time);
            const XPtr<xcb_get_selection_owner_reply_t> owner(
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, s.atoms.clipboard), nullptr));
            const bool taken = owner && owner->owner == s.window;
            if (taken) {
                s.offer = std::move(s.taking);
                s.ownedSince = p.time;
            }
            s.taking.reset();
            Answer(s.takingSerial, taken, s);
            break;
        }
        if (p.state != XCB_PROPERTY_DELETE) break;
        for (auto& t : s.transfers)
            if (t.requestor == p.window && t.property == p.atom) {
                Step(s, t);
                break;
            }
        break;
    }
    case XCB_SELECTION_REQUEST: Serve(s, reinterpret_cast<const xcb_selection_request_event_t&>(e)); break;
    case XCB_SELECTION_CLEAR: {
        const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(e);
        if (clear.selection == s.atoms.clipboard && clear.owner == s.window && s.offer) {
            s.offer.reset();
            Publish(s);
        }
        break;
    }
    case XCB_SELECTION_NOTIFY: {
        const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
        if (s.handingOver && n.selection == s.atoms.manager) {  // saved or refused: done
            s.offer.reset();
            Publish(s);
        }
        break;
    }
    default: break;
    }
}

void Owner::Serve(Serving& s, const xcb_selection_request_event_t& request) {
    xcb_connection_t* c = s.display->connection();
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = XCB_ATOM_NONE;
    // Old requestors leave the property out: the target names it then.
    const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
    const bool current = request.time == XCB_CURRENT_TIME || request.time >= s.ownedSince;
    if (s.offer && request.selection == s.atoms.clipboard && current) {
        if (request.target == s.atoms.multiple) {
            // Pairs of (target, property), each converted in turn; a target that fails becomes None.
            const auto pairs = request.property != XCB_ATOM_NONE
                ? GetWholeProperty(c, request.requestor, request.property, false)
                : nullptr;
            if (pairs && pairs->format == 32) {
                std::vector<xcb_atom_t> list(static_cast<std::size_t>(xcb_get_property_value_length(pairs.get())) / 4);
                // An empty list (another program's to send) has no array to copy into.
                if (!list.empty()) std::memcpy(list.data(), xcb_get_property_value(pairs.get()), list.size() * 4);
                for (std::size_t i = 0; i + 1 < list.size(); i += 2)
                    if (list[i] == s.atoms.multiple || !Convert(s, request.requestor, list[i], list[i + 1]))
                        list[i] = XCB_ATOM_NONE;
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, pairs->type, 32,
                                    static_cast<std::uint32_t>(list.size()), list.data());
                notify.property = request.property;
            }
        } else if (Convert(s, request.requestor, request.target, property)) {
            notify.property = property;
        }
    }
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
}

bool Owner::Convert(Serving& s, xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    xcb_connection_t* c = s.display->connection();
    const Atoms& a = s.atoms;
    if (target == a.targets) {
        const xcb_atom_t list[] = {a.targets, a.timestamp, a.multiple, a.png, a.bmp};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32, std::size(list), list);
        return true;
    }
    if (target == a.timestamp) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &s.ownedSince);
        return true;
    }
    if (target != a.png && target != a.bmp) return false;
    const std::span<const std::uint8_t> bytes =
        s.offer->Encoded(target == a.png ? ClipboardFormat::Png : ClipboardFormat::Bmp);
    if (bytes.empty() || bytes.size() > UINT32_MAX) return false;
    if (bytes.size() <= s.stepBytes) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, target, 8,
                            static_cast<std::uint32_t>(bytes.size()), bytes.data());
        return true;
    }
    // INCR: the size as a lower bound, then one step each time the requestor deletes the property.
    // Watching the requestor's window for that is ours to select on our connection.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &mask);
    const auto size = static_cast<std::uint32_t>(bytes.size());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, a.incr, 32, 1, &size);
    s.transfers.push_back({requestor, property, target, s.offer, bytes, 0, Clock::now()});
    return true;
}

void Owner::Step(Serving& s, Transfer& t) {
    const std::size_t n = std::min(s.stepBytes, t.bytes.size() - t.sent);
    xcb_change_property(s.display->connection(), XCB_PROP_MODE_REPLACE, t.requestor, t.property, t.type, 8,
                        static_cast<std::uint32_t>(n), t.bytes.data() + t.sent);
    t.lastStep = Clock::now();
    if (n == 0) {  // the empty step that ends the transfer has gone out
        for (auto it = s.transfers.begin(); it != s.transfers.end(); ++it)
            if (&*it == &t) {
                EndTransfer(s, it);
                return;
            }
    }
    t.sent += n;
}

void Owner::EndTransfer(Serving& s, std::list<Transfer>::iterator t) {
    const xcb_window_t requestor = t->requestor;
    s.transfers.erase(t);
    const bool more = std::any_of(s.transfers.begin(), s.transfers.end(),
                                  [&](const Transfer& other) { return other.requestor == requestor; });
    if (!more) {
        const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(s.display->connection(), requestor, XCB_CW_EVENT_MASK, &none);
    }
}

// ---- the reader -------------------------------------------------------------------------------

class Reader {
  public:
    Reader(x11::Display& display, const Atoms& atoms, xcb_window_t window)
        : display_(display), c_(display.connection()), atoms_(atoms), window_(window) {}

    // The selection converted to `target` (INCR steps joined), or none.
    std::optional<std::vector<std::uint8_t>> Convert(xcb_atom_t target, Clock::duration firstWait,
                                                     std::size_t maxBytes);

  private:
    // Waits for the event `match` accepts, dropping others.
    template <class Match>
    Event WaitFor(Clock::time_point deadline, Match match) {
        while (Event e = display_.WaitForEvent(deadline))
            if (match(*e)) return e;
        return nullptr;
    }
    Event NewValue(Clock::time_point deadline) {
        return WaitFor(deadline, [&](const xcb_generic_event_t& e) {
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            return EventKind(e) == XCB_PROPERTY_NOTIFY && p.window == window_ && p.atom == atoms_.property &&
                p.state == XCB_PROPERTY_NEW_VALUE;
        });
    }

    x11::Display& display_;
    xcb_connection_t* c_;
    const Atoms& atoms_;
    xcb_window_t window_;
};

std::optional<std::vector<std::uint8_t>> Reader::Convert(xcb_atom_t target, Clock::duration firstWait,
                                                         std::size_t maxBytes) {
    xcb_delete_property(c_, window_, atoms_.property);
    xcb_convert_selection(c_, window_, atoms_.clipboard, target, atoms_.property, XCB_CURRENT_TIME);
    xcb_flush(c_);
    const Event e = WaitFor(Clock::now() + firstWait, [&](const xcb_generic_event_t& ev) {
        const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(ev);
        return EventKind(ev) == XCB_SELECTION_NOTIFY && n.requestor == window_ && n.selection == atoms_.clipboard;
    });
    if (!e) return std::nullopt;
    const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*e);
    if (notify.property == XCB_ATOM_NONE) return std::nullopt;
    auto reply = GetWholeProperty(c_, window_, atoms_.property, true);
    if (!reply) return std::nullopt;
    if (reply->type != atoms_.incr) {
        const auto bytes = PropertyBytes(*reply);
        if (bytes.size() > maxBytes) return std::nullopt;
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    // INCR: deleting the property (done above) asks for each step; an empty step ends it.
    std::vector<std::uint8_t> joined;
    for (;;) {
        if (!NewValue(Clock::now() + kStepWait)) return std::nullopt;
        reply = GetWholeProperty(c_, window_, atoms_.property, true);
        if (!reply) return std::nullopt;
        const auto bytes = PropertyBytes(*reply);
        if (bytes.empty()) return joined;
        if (bytes.size() > maxBytes - joined.size()) return std::nullopt;
        joined.insert(joined.end(), bytes.begin(), bytes.end());
    }
}

}  // namespace

bool OfferOnClipboard(std::shared_ptr<ClipboardOffer> offer) {
    if (!offer) return false;
    return TheOwner().Offer(std::move(offer));
}

ClipboardContents ReadClipboard(std::size_t maxBytes) {
    ClipboardContents contents;
    const auto display = x11::Display::Open();
    if (!display) return contents;
    xcb_connection_t* c = display->connection();
    Atoms atoms;
    if (!atoms.Intern(c)) return contents;
    contents.status = ClipboardContents::Status::Empty;
    const XPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atoms.clipboard), nullptr));
    if (!owner || owner->owner == XCB_NONE) return contents;
    if (auto own = TheOwner().OfferOwnedBy(owner->owner, display->name())) {
        contents.status = ClipboardContents::Status::Picture;
        contents.own = std::move(own);
        return contents;
    }

    const xcb_window_t window = display->CreateHiddenWindow(XCB_EVENT_MASK_PROPERTY_CHANGE);
    Reader reader(*display, atoms, window);
    const auto targets = reader.Convert(atoms.targets, kTargetsWait, 64 * 1024);
    if (!targets) return contents;
    bool png = false, bmp = false;
    for (std::size_t i = 0; i + 4 <= targets->size(); i += 4) {
        xcb_atom_t atom;
        std::memcpy(&atom, targets->data() + i, 4);
        png = png || atom == atoms.png;
        bmp = bmp || atom == atoms.bmp;
    }
    if (!png && !bmp) return contents;
    auto bytes = reader.Convert(png ? atoms.png : atoms.bmp, kPictureWait, maxBytes);
    if (!bytes || bytes->empty()) return contents;
    contents.status = ClipboardContents::Status::Picture;
    contents.format = png ? ClipboardFormat::Png : ClipboardFormat::Bmp;
    contents.bytes = std::move(*bytes);
    return contents;
}

void CloseClipboard() { TheOwner().Close(); }

}  // namespace orv::os
