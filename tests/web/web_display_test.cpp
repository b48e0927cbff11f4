// web_display_test.cpp - the web display's server over a layer of the test's own: every
// refused request changes nothing, the token's way from the URL into the cookie, frames as
// differences per page, which page drives, the order in which input runs, the display's
// end, and help.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "display/web/web_display.h"
#include "fake_layer.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using namespace std::chrono_literals;

// An open page's stream of server-sent events, read on a thread of its own.
class EventStream {
public:
    // Runs the real server on the local machine over a FakeLayer and talks to it by HTTP as a
    // browser would. EventStream keeps /events open on its own thread and gathers the text that
    // take() waits for. The fixture starts the display, cuts the token out of its URL and posts
    // input with the matching cookie. Posted input waits until runLayer() calls idle on the test's
    // thread, so tests read a page key, post with it, run the layer and then look at the log.
    EventStream(uint16_t port, const std::string& cookie) : client_("127.0.0.1", port) {
        // Started in the body and not in the initializer list, because the thread uses the mutex
        // and text, which are declared after it and must exist first.
        reader_ = std::thread([this, cookie] {
            client_.Get("/events", {{"Cookie", cookie}}, [this](const char* data, std::size_t length) {
                std::lock_guard lock(mutex_);
                text_.append(data, length);
                arrived_.notify_all();
                return true;
            });
            std::lock_guard lock(mutex_);
            // Set however the request ended, so a waiting take() returns at once and does not sit
            // out its ten seconds.
            ended_ = true;
            arrived_.notify_all();
        });
    }
    ~EventStream() { close(); }

    void close() {
        // stop() makes the blocked Get return; without it the join would wait for as long as the
        // server keeps the stream open.
        client_.stop();
        // The test lets the destructor call close() again after an explicit call.
        if (reader_.joinable()) reader_.join();
    }
    // Waits until the stream has brought `part` (after what was taken already); returns the
    // text up to the end of the event that holds it, and takes it.
    std::string take(const std::string& part) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 10s, [&] { return text_.find(part) != std::string::npos || ended_; });
        const std::size_t at = text_.find(part);
        if (at == std::string::npos) return "";
        // A blank line ends an event. Events before the one that matches are taken along with it,
        // so take() calls must follow the order in which the events are sent: asking for the role
        // first would drop the hello event.
        const std::size_t end = text_.find("\n\n", at);
        const std::string taken = text_.substr(0, end == std::string::npos ? text_.size() : end + 2);
        text_.erase(0, taken.size());
        return taken;
    }
    std::string pageKey() {
        const std::string hello = take("event: hello");
        const std::size_t at = hello.find("\"page\":\"");
        // The marker searched for is 8 characters long, and the 32 after it are the key.
        return at == std::string::npos ? "" : hello.substr(at + 8, 32);
    }

private:
    httplib::Client client_;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string text_;
    bool ended_ = false;
};

// The help test finds the first topic by its context number, 400, and the second by its keyword.
const W16WEBTOPIC topics[] = {
    {"editor", "The Formula Editor", "Formula Editor", 400, "Build formulas.\n\nsee: StrLeft"},
    {"StrLeft", "StrLeft", "StrLeft", 0, "The first characters.\n\n  StrLeft('Form', 2) = 'Fo'"},
};

class WebDisplayTest : public ::testing::Test {
protected:
    WebDisplayTest() {
        // Each view is filled in before the next add(), which may move the earlier ones. Window 2
        // is a child of window 1, and window 3 is behind the modal dialog and cannot be reached.
        w16::WindowView& dialog = layer.add(1, 0, 0, "BorDlgKXDialog21", {10, 10, 310, 210});
        dialog.text = "Formula Editor";
        dialog.modal = true;
        w16::WindowView& edit = layer.add(2, 1, 100, "KXEdit21", {20, 40, 300, 80});
        edit.baseClass = "EDIT";
        edit.text = "Qty";
        w16::WindowView& behind = layer.add(3, 0, 0, "BorDlgKXDialog21", {400, 10, 500, 100});
        behind.reachable = false;
        options.topics = topics;
        options.topicCount = 2;
    }

    void start() {
        // A test must change options or the screen's first state before this call if the display
        // is to start with them. On a second call the new display is built before the old one is
        // destroyed.
        display = std::make_unique<w16web::WebDisplay>(options, layer);
        const std::string url = display->url();
        // The token is the last part of the URL; 6 is the length of "token=".
        token = url.substr(url.find("token=") + 6);
        // The name carries the port because browsers share cookies between the ports of one host;
        // two displays would otherwise overwrite each other's token.
        cookie = "w16web-" + std::to_string(display->port()) + "=" + token;
    }
    httplib::Client client() { return httplib::Client("127.0.0.1", display->port()); }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(display->port()); }
    httplib::Result postInput(const std::string& body, httplib::Headers extra = {}) {
        httplib::Headers headers{{"Cookie", cookie}, {"Origin", origin()}};
        // Headers may hold a name twice, so a default is taken out before the test's own value
        // goes in; otherwise both would be sent.
        for (auto& header : extra) headers.erase(header.first);
        headers.insert(extra.begin(), extra.end());
        return client().Post("/input", headers, body, "application/json");
    }
    // Runs what the pages posted, on this thread as the layer would.
    void runLayer() { display->idle(0); }

    FakeLayer layer;
    W16WEBOPTIONS options{};
    std::unique_ptr<w16web::WebDisplay> display;
    std::string token, cookie;
};

TEST_F(WebDisplayTest, RefusedRequestsGetTheirAnswerAndChangeNothing) {
    start();
    // A page must be open, as input with an unknown key is refused with 409 and would hide the
    // reason a case is about.
    EventStream page(display->port(), cookie);
    const std::string key = page.pageKey();
    ASSERT_EQ(key.size(), 32u);
    // This body is accepted at the end of the test, so where a case uses it, the refusal comes
    // from the token, Host or Origin.
    const std::string input = R"({"page":")" + key + R"(","events":[[258,0,0,65,0]]})";
    const std::string port = std::to_string(display->port());

    struct Case {
        const char* what;
        std::string method, path;
        httplib::Headers headers;
        std::string body, type;
        int status;
    };
    // 401 stands for no token under this display's cookie name, 403 for a wrong token or Origin,
    // 421 for a wrong Host and 409 for a page that is not open. The foreign Host on input also has
    // a foreign Origin and gets 421, so the Host is judged first. The body that is too large is
    // one byte over the limit.
    const Case cases[] = {
        {"no token", "GET", "/", {}, "", "", 401},
        {"no token, input", "POST", "/input", {{"Origin", origin()}}, input, "application/json", 401},
        {"a wrong token in the cookie", "GET", "/events", {{"Cookie", "w16web-" + port + "=" + std::string(64, '0')}}, "", "", 403},
        {"a wrong token in the URL", "GET", "/?token=" + std::string(64, 'a'), {}, "", "", 403},
        {"the token cut short", "GET", "/display.js", {{"Cookie", cookie.substr(0, cookie.size() - 1)}}, "", "", 403},
        {"another display's cookie only", "GET", "/", {{"Cookie", "w16web-1=" + token}}, "", "", 401},
        {"a foreign Host", "GET", "/", {{"Cookie", cookie}, {"Host", "attacker.example:" + port}}, "", "", 421},
        {"the Host of another port", "GET", "/", {{"Cookie", cookie}, {"Host", "127.0.0.1:1"}}, "", "", 421},
        {"a foreign Host on input", "POST", "/input", {{"Cookie", cookie}, {"Host", "attacker.example"}, {"Origin", "http://attacker.example"}}, input, "application/json", 421},
        {"a foreign Origin", "POST", "/input", {{"Cookie", cookie}, {"Origin", "http://attacker.example"}}, input, "application/json", 403},
        {"an Origin of another port", "POST", "/input", {{"Cookie", cookie}, {"Origin", "http://127.0.0.1:1"}}, input, "application/json", 403},
        {"no Origin", "POST", "/input", {{"Cookie", cookie}}, input, "application/json", 403},
        {"the null Origin", "POST", "/input", {{"Cookie", cookie}, {"Origin", "null"}}, input, "application/json", 403},
        {"not JSON", "POST", "/input", {{"Cookie", cookie}, {"Origin", origin()}}, "{\"page\":", "application/json", 400},
        {"a form post", "POST", "/input", {{"Cookie", cookie}, {"Origin", origin()}}, "page=x", "application/x-www-form-urlencoded", 415},
        {"a message that is not input", "POST", "/input", {{"Cookie", cookie}, {"Origin", origin()}}, R"({"page":")" + key + R"(","events":[[16,0,0,0,0]]})", "application/json", 400},
        {"a coordinate out of range", "POST", "/input", {{"Cookie", cookie}, {"Origin", origin()}}, R"({"page":")" + key + R"(","events":[[513,40000,0,0,0]]})", "application/json", 400},
        {"an unknown member", "POST", "/input", {{"Cookie", cookie}, {"Origin", origin()}}, R"({"page":")" + key + R"(","run":"rm"})", "application/json", 400},
        {"no page", "POST", "/input", {{"Cookie", cookie}, {"Origin", origin()}}, R"({"events":[[258,0,0,65,0]]})", "application/json", 400},
        {"a page that is not open", "POST", "/input", {{"Cookie", cookie}, {"Origin", origin()}}, R"({"page":"0123","events":[[258,0,0,65,0]]})", "application/json", 409},
        {"too large", "POST", "/input", {{"Cookie", cookie}, {"Origin", origin()}}, std::string(w16web::WebDisplay::kMaxBody + 1, ' '), "application/json", 413},
        {"an unknown path", "GET", "/etc/passwd", {{"Cookie", cookie}}, "", "", 404},
        {"an unknown help topic", "GET", "/help/Nothing", {{"Cookie", cookie}}, "", "", 404},
    };
    for (const Case& c : cases) {
        // A client for each case, so that no connection carries over from one refusal to the next.
        httplib::Client http = client();
        const httplib::Result result = c.method == "GET" ? http.Get(c.path.c_str(), c.headers)
                                                         : http.Post(c.path.c_str(), c.headers, c.body, c.type.c_str());
        // Stops the test when no answer came, since the lines below read through the result.
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what;
        EXPECT_THAT(result->body, Not(HasSubstr(token))) << c.what;
        EXPECT_FALSE(result->has_header("Set-Cookie")) << c.what;
    }
    // Accepted input would wait in the display until idle runs. Without this call the log would be
    // empty even if a refused request had been queued.
    runLayer();
    EXPECT_THAT(layer.actions(), ElementsAre());

    // The same input from the page itself is taken.
    const httplib::Result accepted = postInput(input);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 204);
    runLayer();
    EXPECT_THAT(layer.actions(), ElementsAre("input 258 0 0 65 0"));
}

TEST_F(WebDisplayTest, TheTokenComesInTheUrlOnceAndThenOnlyInTheCookie) {
    start();
    httplib::Client http = client();
    const httplib::Result first = http.Get(("/?token=" + token).c_str());
    ASSERT_TRUE(first);
    // The client does not follow redirects unless told to, so the test sees the 303 itself. It
    // sends the browser on to an address without the token.
    EXPECT_EQ(first->status, 303);
    EXPECT_EQ(first->get_header_value("Location"), "/");
    const std::string setCookie = first->get_header_value("Set-Cookie");
    // The semicolon shows that the cookie's value ends with the token and has nothing added.
    EXPECT_THAT(setCookie, HasSubstr(cookie + ";"));
    EXPECT_THAT(setCookie, HasSubstr("HttpOnly"));
    EXPECT_THAT(setCookie, HasSubstr("SameSite=Strict"));
    EXPECT_EQ(first->get_header_value("Referrer-Policy"), "no-referrer");

    for (const char* path : {"/", "/display.js", "/input.js", "/draw.js", "/help.js", "/display.css", "/help",
                             "/help/StrLeft", "/font/regular.ttf"}) {
        const httplib::Result result = http.Get(path, {{"Cookie", cookie}});
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_THAT(result->body, Not(HasSubstr(token))) << path;
    }
    const httplib::Result page = http.Get("/", {{"Cookie", cookie}});
    EXPECT_THAT(page->get_header_value("Content-Security-Policy"), HasSubstr("script-src 'self'"));
    EXPECT_THAT(page->body, HasSubstr("id=\"desktop\""));

    EventStream stream(display->port(), cookie);
    EXPECT_THAT(stream.take("event: frame"), Not(HasSubstr(token)));
}

TEST_F(WebDisplayTest, APageGetsTheWholeScreenFirstAndThenOnlyWhatChanged) {
    start();
    EventStream first(display->port(), cookie);
    // Gives the display its first snapshot of the layer's screen.
    runLayer();
    const std::string whole = first.take("event: frame");
    EXPECT_THAT(whole, HasSubstr("\"screen\":[800,600]"));
    EXPECT_THAT(whole, HasSubstr("\"order\":[1,2,3]"));
    EXPECT_THAT(whole, HasSubstr("\"text\":\"Formula Editor\""));
    EXPECT_THAT(whole, HasSubstr("\"text\":\"Qty\""));

    layer.screen.windows[1].text = "Qty * Price";
    // The serial goes up with the text, to mark the window as painted anew.
    layer.screen.windows[1].paintSerial = 2;
    runLayer();
    const std::string change = first.take("Qty * Price");
    // This text belongs to window 1, which did not change, so it must be missing from the
    // difference; so must the order and the screen size.
    EXPECT_THAT(change, Not(HasSubstr("Formula Editor")));
    EXPECT_THAT(change, Not(HasSubstr("\"order\"")));
    EXPECT_THAT(change, Not(HasSubstr("\"screen\"")));

    // The last window in the vector is the one with handle 3, hence the list of gone handles
    // below.
    layer.screen.windows.pop_back();
    runLayer();
    EXPECT_THAT(first.take("\"gone\""), HasSubstr("\"gone\":[3]"));

    // A page opened again (a reload) sees the present state whole.
    EventStream reloaded(display->port(), cookie);
    // The layer has not run since this page opened, so the frame comes from the state the display
    // already holds.
    const std::string again = reloaded.take("event: frame");
    EXPECT_THAT(again, HasSubstr("Formula Editor"));
    EXPECT_THAT(again, HasSubstr("Qty * Price"));
    EXPECT_THAT(again, Not(HasSubstr("\"h\":3")));
}

TEST_F(WebDisplayTest, ThePageOpenedLastDrivesAndTheOthersWatch) {
    start();
    EventStream first(display->port(), cookie);
    const std::string firstKey = first.pageKey();
    EXPECT_THAT(first.take("event: role"), HasSubstr("\"drive\""));
    EventStream second(display->port(), cookie);
    const std::string secondKey = second.pageKey();
    EXPECT_THAT(first.take("event: role"), HasSubstr("\"watch\""));
    EXPECT_THAT(second.take("event: role"), HasSubstr("\"drive\""));

    // The end of a body whose start and page key are put in front below. It is a left button press
    // at (30, 50), inside the edit's rectangle.
    const std::string events = R"(","events":[[513,30,50,0,1]]})";
    // A page that watches gets the same 409 as one that is not open, and its click must not show
    // up in the log.
    EXPECT_EQ(postInput(R"({"page":")" + firstKey + events)->status, 409);
    EXPECT_EQ(postInput(R"({"page":")" + secondKey + events)->status, 204);
    runLayer();
    EXPECT_THAT(layer.actions(), ElementsAre("input 513 30 50 0 1"));

    // When the driving page goes, the one before it drives again.
    auto third = std::make_unique<EventStream>(display->port(), cookie);
    // Waiting for the key makes sure the third page is open before the second is expected to lose
    // its role.
    third->pageKey();
    EXPECT_THAT(second.take("event: role"), HasSubstr("\"watch\""));
    // Destroying the stream closes its connection, which is how the server learns that the page
    // went.
    third.reset();
    EXPECT_THAT(second.take("event: role"), HasSubstr("\"drive\""));
    EXPECT_EQ(postInput(R"({"page":")" + secondKey + events)->status, 204);
}

TEST_F(WebDisplayTest, InputRunsOnTheLayersThreadInTheOrderItCame) {
    start();
    EventStream page(display->port(), cookie);
    const std::string key = page.pageKey();
    runLayer();  // the display knows the screen
    ASSERT_EQ(postInput(R"({"page":")" + key + R"(","events":[[513,30,50,0,1]]})")->status, 204);
    // Ctrl+V as a page sends it: the new clipboard text, the key down for V (86) with the control
    // state (8), and the character 22.
    ASSERT_EQ(postInput(R"({"page":")" + key + R"(","clipboard":"Price \u00e9\u20ac\ud83d\ude00","events":[[256,0,0,86,8],[258,0,0,22,8]]})")->status, 204);
    EXPECT_THAT(layer.actions(), ElementsAre());  // nothing runs on the server's threads
    runLayer();
    // The batches run as they arrived. Within the second, the clipboard comes before the keys, or
    // Ctrl+V would paste the old text. The accented e and the euro sign become the bytes 0xE9 and
    // 0x80, and the emoji is dropped.
    EXPECT_THAT(layer.actions(), ElementsAre("input 513 30 50 0 1", "clipboard Price \xe9\x80", "input 256 0 0 86 8",
                                             "input 258 0 0 22 8"));
}

TEST_F(WebDisplayTest, TheDisplayGoesWhenStoppedOrWhenNoPageCameForItsIdleTime) {
    // Set before start(), because the display is built from the options there.
    options.idleSeconds = 1;
    start();
    {
        EventStream page(display->port(), cookie);
        page.pageKey();
        // 1200 ms is longer than the idle time of one second, so an open page must be what keeps
        // the display.
        EXPECT_EQ(display->idle(1200), 1);  // a page is open: the time passes, the display stays
    }
    const auto before = std::chrono::steady_clock::now();
    // -1 sets no time limit, so this returns when the display goes and not before.
    EXPECT_EQ(display->idle(-1), 0);  // the page went; a second later so does the display
    // The bound is well under a second, as the idle time may begin to run before the clock is read
    // here.
    EXPECT_GE(std::chrono::steady_clock::now() - before, 500ms);
    // A display that has gone stays gone, also for a call with a short wait.
    EXPECT_EQ(display->idle(10), 0);

    WebDisplayTest::start();
    display->stop();
    EXPECT_EQ(display->idle(-1), 0);
}

TEST_F(WebDisplayTest, HelpRequestsShowTheirTopicInThePages) {
    start();
    EventStream page(display->port(), cookie);
    // The keyword is in lower case and must still find StrLeft.
    display->help(HELP_KEY, reinterpret_cast<uintptr_t>("strleft"));
    EXPECT_THAT(page.take("\"help\""), HasSubstr(R"("help":{"body":"The first characters.\n\n  StrLeft('Form', 2) = 'Fo'","id":"StrLeft","title":"StrLeft"})"));
    display->help(HELP_CONTEXT, 400);
    // take() removed the first help event, so this finds the second one.
    EXPECT_THAT(page.take("\"help\""), HasSubstr(R"("title":"The Formula Editor")"));
    display->help(HELP_KEY, reinterpret_cast<uintptr_t>("Nothing"));
    // A keyword without a topic gives the page a message instead of silence.
    EXPECT_THAT(page.take("\"help\""), HasSubstr("There is no help topic for Nothing."));
    display->help(HELP_QUIT, 0);
    // HELP_QUIT sends null in place of a topic.
    EXPECT_THAT(page.take("\"help\""), HasSubstr("\"help\":null"));
}

TEST_F(WebDisplayTest, ADisplayClosedAtOnceStopsServing) {
    // Repeated because a clash between the server's start and its stop depends on timing and may
    // not show in one round.
    for (int i = 0; i < 20; ++i) {
        start();
        // Read now, as the display is gone when the client needs it.
        const uint16_t port = display->port();
        display.reset();  // returns: the server has stopped
        httplib::Client http("127.0.0.1", port);
        http.set_connection_timeout(1);
        // The result is false when no HTTP answer came at all; an error status would still count
        // as an answer and fail the test.
        EXPECT_FALSE(http.Get("/")) << "round " << i;
    }
}

TEST_F(WebDisplayTest, ClosingTellsThePagesThatTheProgramEnded) {
    start();
    EventStream page(display->port(), cookie);
    // Waits until the stream is open, so that the display cannot close before the page is known to
    // it.
    page.pageKey();
    display.reset();
    // Text that arrived stays in the buffer after the stream has ended, so the event is found even
    // if the connection is already closed.
    EXPECT_THAT(page.take("event: end"), HasSubstr("event: end"));
}

}  // namespace
