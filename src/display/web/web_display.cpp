// web_display.cpp - the web display's server, pages and layer callbacks.
#include "display/web/web_display.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

#include "display/web/page_assets.h"
#include "display/web/token.h"

namespace w16web {

namespace {

// Shows the layer's windows in browser pages over HTTP and brings the pages' input back. The
// constructor binds the port, builds the guard and the routes, and only then starts the server's
// thread. idle() puts a snapshot into frames_ and wakes the streams, and streamFrames() sends each
// page what its own view lacks. Input takes the way back through answerInput() and pending_ to
// idle(). mutex_ guards the frames, the pages, the queue and closing_; gone_ is atomic, so that
// stop() needs no lock.
constexpr int kDefaultWidth = 1024, kDefaultHeight = 768;
constexpr auto kDefaultIdle = std::chrono::minutes(30);
// How often a waiting idle looks at the gone flag, which a signal handler sets without
// waking it; and how long a stream stays silent before it sends a comment, which also
// finds pages that have gone.
constexpr auto kGoneCheck = std::chrono::milliseconds(100);
constexpr auto kHeartbeat = std::chrono::seconds(2);

// Scripts and styles load only from the display's own address, so the page must keep them in
// files: inline ones are blocked. Images may also be data URLs.
const char* const kContentPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// The context is the WebDisplay that the constructor stored in display_.
int16_t idleCallback(void* context, int32_t timeoutMs) { return static_cast<WebDisplay*>(context)->idle(timeoutMs); }

void helpCallback(void* context, HWND, const char*, uint16_t command, uintptr_t data) {
    static_cast<WebDisplay*>(context)->help(command, data);
}

// The blank line ends the event. The data must be a single line, since a line break in it would
// end the data field early.
std::string event(const char* name, const std::string& data) {
    return std::string("event: ") + name + "\ndata: " + data + "\n\n";
}

}  // namespace

WebDisplay::WebDisplay(const W16WEBOPTIONS& options, LayerLink& layer)
    : layer_(layer),
      idleLimit_(options.idleSeconds > 0 ? std::chrono::seconds(options.idleSeconds) : kDefaultIdle),
      help_(options.topics, options.topicCount),
      lastPageSeen_(Clock::now()) {
    const auto token = MakeToken();
    if (!token) throw std::runtime_error("the system gives no random numbers for the display's token");
    token_ = *token;
    const auto regular = layer_.fontFile(false);
    const auto bold = layer_.fontFile(true);
    // Copied, so that the server's threads can answer font requests without calling the layer.
    fontRegular_.assign(regular.begin(), regular.end());
    fontBold_.assign(bold.begin(), bold.end());

    display_.context = this;
    display_.width = static_cast<int16_t>(options.width > 0 ? options.width : kDefaultWidth);
    display_.height = static_cast<int16_t>(options.height > 0 ? options.height : kDefaultHeight);
    display_.idle = &idleCallback;
    display_.help = &helpCallback;

    server_ = std::make_unique<httplib::Server>();
    // An open event stream keeps its thread for as long as it lasts. With 8 pages the pool has 2 *
    // 8 + 8 = 24 threads, which leaves 16 for other connections.
    server_->new_task_queue = [] { return new httplib::ThreadPool(2 * kMaxPages + 8); };
    server_->set_payload_max_length(kMaxBody);
    server_->set_keep_alive_max_count(1000);
    server_->set_keep_alive_timeout(2);  // what a closing display waits for idle connections
    server_->set_tcp_nodelay(true);      // a frame goes out at once, not after the last one was acknowledged
    // bind_to_port answers yes or no, bind_to_any_port the port it chose or a negative number;
    // both are brought to one number here. Port 0 in the options lets the system choose.
    const int bound = options.port ? (server_->bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                                   : server_->bind_to_any_port("127.0.0.1");
    if (bound <= 0) throw std::runtime_error("the display cannot listen on 127.0.0.1" +
                                             (options.port ? ":" + std::to_string(options.port) : std::string()));
    port_ = static_cast<uint16_t>(bound);
    // The guard compares the Host header with the real port, so it can be built only after
    // binding, and it must exist before the server thread takes requests.
    guard_ = std::make_unique<RequestGuard>(token_, port_);
    route();
    serverThread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop that comes before the server runs would be lost, and the server would then
    // wait for connections for ever: the display is usable only once it runs.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

WebDisplay::~WebDisplay() {
    {
        // Set under the mutex, so that a stream or idle() cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    framesChanged_.notify_all();
    inputArrived_.notify_all();
    {
        // Every open page hears of the end before the server stops, within a bound.
        std::unique_lock lock(mutex_);
        // A page counts as finished once its end event was written or closePage() has removed it;
        // with no pages the wait is over at once.
        pagesEnded_.wait_for(lock, std::chrono::seconds(2), [&] {
            return std::all_of(pages_.begin(), pages_.end(), [](const auto& page) { return page->endSent; });
        });
    }
    server_->stop();
    // The handlers use this object's members, so the server's thread must have ended before they
    // are destroyed.
    if (serverThread_.joinable()) serverThread_.join();
}

std::string WebDisplay::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
}

// ---------------------------------------------------------------------------------------
// The layer's side.
// ---------------------------------------------------------------------------------------

bool WebDisplay::idleTimeOver() const {
    return pages_.empty() && Clock::now() - lastPageSeen_ >= idleLimit_;
}

// Returns 0 when the display is over, and 1 when input was run or the time ran out. A negative
// timeout waits without a deadline; a timeout of 0 still publishes a snapshot and runs what is
// already queued.
int16_t WebDisplay::idle(int32_t timeoutMs) {
    if (gone_.load()) return 0;
    // Taken outside the mutex, since screen_ belongs to the layer's thread; the pages need not
    // wait for the layer.
    layer_.snapshot(screen_);
    {
        std::lock_guard lock(mutex_);
        frames_.update(screen_, layer_);
        ++frameCount_;
    }
    framesChanged_.notify_all();

    const auto deadline = timeoutMs < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mutex_);
    for (;;) {
        // Queued input is looked at before the end conditions, so that a batch already accepted is
        // still run when the display closes during the wait.
        if (!pending_.empty()) {
            std::deque<InputBatch> batches;
            batches.swap(pending_);
            // Released before the layer is called: server threads can go on queueing, and a help()
            // call that comes out of the input can take the mutex.
            lock.unlock();
            for (const InputBatch& batch : batches) runBatch(batch);
            return 1;
        }
        if (gone_.load() || closing_) return 0;
        // Counts from the moment the last page went, or from construction when none has come.
        // gone_ is not reset, so later calls return 0 at once.
        if (idleTimeOver()) {
            gone_.store(true);
            return 0;
        }
        const auto now = Clock::now();
        if (now >= deadline) return 1;
        // Waits in slices of at most 100 ms: a timeout of 250 ms takes slices of 100, 100 and 50
        // unless input arrives.
        inputArrived_.wait_until(lock, std::min(deadline, now + kGoneCheck));
    }
}

void WebDisplay::runBatch(const InputBatch& batch) {
    if (batch.clipboard) layer_.setClipboardText(*batch.clipboard);
    for (const W16INPUTEVENT& event : batch.events) layer_.input(event);
}

void WebDisplay::help(uint16_t command, uintptr_t data) {
    std::string topic;
    // The JSON value null stands in place of a topic when help is closed.
    if (command == HELP_QUIT) {
        topic = "null";
    } else if (const HelpTopic* found = help_.find(command, data)) {
        topic = HelpBook::json(*found);
    } else {
        // For HELP_KEY the data is a pointer to the keyword's text, otherwise a number: an unknown
        // 40 gives "There is no help topic for 40."
        const std::string asked =
            command == HELP_KEY && data ? std::string(reinterpret_cast<const char*>(data)) : std::to_string(data);
        topic = HelpBook::json({"", "Help", "There is no help topic for " + asked + ".", {}, 0});
    }
    {
        std::lock_guard lock(mutex_);
        frames_.setHelp(std::move(topic));
        ++frameCount_;
    }
    framesChanged_.notify_all();
}

// ---------------------------------------------------------------------------------------
// The pages' side.
// ---------------------------------------------------------------------------------------

bool WebDisplay::refused(const httplib::Request& request, httplib::Response& response) const {
    // Kept in named strings because RequestFacts holds only views, which must stay valid until
    // check() returns.
    const std::string host = request.get_header_value("Host"), origin = request.get_header_value("Origin"),
                      cookie = request.get_header_value("Cookie"), token = request.get_param_value("token");
    const RequestFacts facts{request.method, host, origin, cookie, token};
    const Verdict verdict = guard_->check(facts);
    if (verdict == Verdict::Allowed) return false;
    response.status = RequestGuard::status(verdict);
    response.set_content(RequestGuard::reason(verdict), "text/plain; charset=utf-8");
    return true;
}

void WebDisplay::route() {
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // Handled ends the request here, so a refused one does not reach a route.
        return refused(request, response) ? httplib::Server::HandlerResponse::Handled
                                          : httplib::Server::HandlerResponse::Unhandled;
    });
    server_->set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        // The first address holds the token; without a referrer the browser does not pass that
        // address on with later requests.
        response.set_header("Referrer-Policy", "no-referrer");
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("X-Frame-Options", "DENY");
        response.set_header("Content-Security-Policy", kContentPolicy);
    });
    for (const PageAsset& asset : PageAssets())
        server_->Get(asset.path, [this](const httplib::Request& request, httplib::Response& response) {
            answerPage(request, response);
        });
    server_->Get("/font/regular.ttf", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(reinterpret_cast<const char*>(fontRegular_.data()), fontRegular_.size(), "font/ttf");
    });
    server_->Get("/font/bold.ttf", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(reinterpret_cast<const char*>(fontBold_.data()), fontBold_.size(), "font/ttf");
    });
    // Browsers ask for an icon; there is none.
    server_->Get("/favicon.ico", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    server_->Get("/help", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(help_.contents(), "application/json");
    });
    server_->Get(R"(/help/([A-Za-z0-9_@.\-]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const HelpTopic* topic = help_.byId(request.matches[1]);
        if (!topic) {
            response.status = 404;
            return;
        }
        response.set_content(HelpBook::json(*topic), "application/json");
    });
    server_->Get("/events", [this](const httplib::Request&, httplib::Response& response) { answerEvents(response); });
    server_->Post("/input", [this](const httplib::Request& request, httplib::Response& response) {
        answerInput(request, response);
    });
}

void WebDisplay::answerPage(const httplib::Request& request, httplib::Response& response) const {
    // The token came in the URL: hand it over as the cookie and send the browser to the
    // address without it, so that it stays in neither the address bar nor the history.
    if (request.has_param("token")) {
        // The guard has already compared this token, so the cookie goes only to a browser that
        // brought the right one. 303 makes it load the new address with GET.
        response.status = 303;
        response.set_header("Set-Cookie", guard_->cookie());
        response.set_header("Location", "/");
        return;
    }
    // The route takes the path as a pattern, in which the dot of /display.js matches any
    // character; the exact comparison sends such near misses to the 404 below.
    for (const PageAsset& asset : PageAssets())
        if (request.path == asset.path) {
            response.set_content(reinterpret_cast<const char*>(asset.data), asset.size, asset.type);
            return;
        }
    response.status = 404;
}

void WebDisplay::answerInput(const httplib::Request& request, httplib::Response& response) {
    const std::string type = request.get_header_value("Content-Type");
    // Only the start is compared, so that "application/json; charset=utf-8" passes too.
    if (type.rfind("application/json", 0) != 0) {
        response.status = 415;
        return;
    }
    auto batch = ReadInputBatch(request.body);
    if (!batch) {
        response.status = 400;
        response.set_content("malformed input\n", "text/plain; charset=utf-8");
        return;
    }
    {
        // The driver test and the queueing share one lock, so that no other page can become the
        // driver in between.
        std::lock_guard lock(mutex_);
        const auto page = std::find_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p->key == batch->page; });
        if (page == pages_.end() || !isDriver(**page)) {
            response.status = 409;
            response.set_content("another page drives the windows\n", "text/plain; charset=utf-8");
            return;
        }
        pending_.push_back(std::move(*batch));
    }
    inputArrived_.notify_all();
    // Says that the input is queued, not that the layer has handled it.
    response.status = 204;
}

// The caller must hold mutex_. The numbers start at 1 and are not reused: of the pages 1, 2 and 3
// the third drives, and when it closes, the second.
bool WebDisplay::isDriver(const Page& page) const {
    uint64_t latest = 0;
    for (const auto& p : pages_) latest = std::max(latest, p->opened);
    return page.opened == latest;
}

void WebDisplay::answerEvents(httplib::Response& response) {
    auto page = std::make_shared<Page>();
    {
        std::lock_guard lock(mutex_);
        if (closing_ || pages_.size() >= kMaxPages) {
            response.status = 503;
            return;
        }
        // The page sends this key with its input, which is how answerInput() finds it. Without
        // random bytes the key is the number the page gets on the next line.
        page->key = MakeToken().value_or(std::to_string(pagesOpened_ + 1)).substr(0, 32);
        page->opened = ++pagesOpened_;
        pages_.push_back(page);
    }
    framesChanged_.notify_all();  // the page that drove before now watches
    // httplib calls the first function again and again until it reports the end or fails, then the
    // second once. Both hold the page, so it outlives its removal from pages_.
    response.set_chunked_content_provider(
        "text/event-stream", [this, page](std::size_t, httplib::DataSink& sink) { return streamFrames(page, sink); },
        [this, page](bool) { closePage(page); });
}

bool WebDisplay::streamFrames(const std::shared_ptr<Page>& page, httplib::DataSink& sink) {
    std::string out;
    {
        std::unique_lock lock(mutex_);
        if (!page->helloSent) {
            out += event("hello", "{\"page\":\"" + page->key + "\"}");
            page->helloSent = true;
        }
        const auto wakes = [&] { return closing_ || frameCount_ != page->framesSeen || page->driving != isDriver(*page); };
        // The first call does not wait: hello, role and first frame leave in one write. After two
        // quiet seconds a comment goes out, which browsers ignore but which makes the write fail
        // when the page has gone.
        if (out.empty() && !framesChanged_.wait_for(lock, kHeartbeat, wakes)) out = ":\n\n";
        if (closing_) {
            // The write runs without the mutex, because a slow page would block the others and the
            // layer's thread. endSent is set only afterwards, since the destructor stops the
            // server once it sees it.
            lock.unlock();
            const std::string end = event("end", "{}");
            sink.write(end.data(), end.size());
            sink.done();
            lock.lock();
            page->endSent = true;
            lock.unlock();
            pagesEnded_.notify_all();
            return true;
        }
        // driving starts as false, the same as for a watching page, so drivingSent is needed to
        // send the first role at all.
        if (const bool driving = isDriver(*page); driving != page->driving || !page->drivingSent) {
            page->driving = driving;
            page->drivingSent = true;
            out += event("role", driving ? "\"drive\"" : "\"watch\"");
        }
        // Noted under the same lock that reads the frame, so that a frame published during the
        // write below wakes the next call.
        page->framesSeen = frameCount_;
        if (std::string frame = frames_.frameFor(page->view); !frame.empty()) out += event("frame", frame);
    }
    // A failed write returns false, which ends the stream and leads to closePage().
    return out.empty() || sink.write(out.data(), out.size());
}

void WebDisplay::closePage(const std::shared_ptr<Page>& page) {
    {
        std::lock_guard lock(mutex_);
        pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
        // The idle limit runs from here if this was the last page.
        lastPageSeen_ = Clock::now();
    }
    framesChanged_.notify_all();  // the page opened before it drives again
    pagesEnded_.notify_all();
}

}  // namespace w16web
