// web_display.h - the web display: the HTTP server on the loopback, the pages connected to
// it, and the W16DISPLAY callbacks through which the layer shows its windows and waits for
// input.
//
// Threads. The layer's thread calls idle() and help(); the server's threads answer the
// pages. They meet under one mutex: idle() publishes each snapshot to the frames and waits
// for input; a page's input is queued and run by idle() on the layer's thread, in the order
// it came, so that a pasted text is on the layer's clipboard before the Ctrl+V that
// follows it. Each page's stream (server-sent events) waits for new frames and sends each
// page what it has not seen yet.
//
// Pages. The page opened last drives: its input is taken, the others only watch (their
// input is refused with 409) and are told so. When the driving page goes, the page opened
// before it drives again.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display/web/frames.h"
#include "display/web/help_book.h"
#include "display/web/input_batch.h"
#include "display/web/layer_link.h"
#include "display/web/request_guard.h"
#include "w16web.h"

namespace httplib {
class Server;
class Request;
class Response;
class DataSink;
}  // namespace httplib

namespace w16web {

class WebDisplay {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxPages = 8;
    static constexpr std::size_t kMaxBody = 64 * 1024;

    // Throws std::runtime_error when the token or the port cannot be had.
    WebDisplay(const W16WEBOPTIONS& options, LayerLink& layer);
    ~WebDisplay();
    WebDisplay(const WebDisplay&) = delete;
    WebDisplay& operator=(const WebDisplay&) = delete;

    uint16_t port() const { return port_; }
    std::string url() const;
    const W16DISPLAY* display() const { return &display_; }
    void stop() { gone_.store(true); }

    // The W16DISPLAY callbacks (layer's thread).
    int16_t idle(int32_t timeoutMs);
    void help(uint16_t command, uintptr_t data);

private:
    struct Page {
        std::string key;
        uint64_t opened = 0;  // the order in which pages came
        PageView view;
        uint64_t framesSeen = 0;  // the frame count when the page was last brought up to date
        bool helloSent = false;
        bool drivingSent = false;
        bool driving = false;
        bool endSent = false;  // the page was told that the program ended
    };

    void route();
    bool refused(const httplib::Request& request, httplib::Response& response) const;
    void answerPage(const httplib::Request& request, httplib::Response& response) const;
    void answerInput(const httplib::Request& request, httplib::Response& response);
    void answerEvents(httplib::Response& response);
    bool streamFrames(const std::shared_ptr<Page>& page, httplib::DataSink& sink);
    void closePage(const std::shared_ptr<Page>& page);
    bool isDriver(const Page& page) const;
    void runBatch(const InputBatch& batch);
    bool idleTimeOver() const;

    LayerLink& layer_;
    std::string token_;
    uint16_t port_ = 0;
    std::chrono::seconds idleLimit_;
    std::unique_ptr<RequestGuard> guard_;
    HelpBook help_;
    std::vector<uint8_t> fontRegular_, fontBold_;
    W16DISPLAY display_{};
    std::unique_ptr<httplib::Server> server_;
    std::thread serverThread_;
    std::atomic<bool> gone_{false};

    mutable std::mutex mutex_;
    std::condition_variable inputArrived_;
    std::condition_variable framesChanged_;
    std::condition_variable pagesEnded_;  // a page was told the end, or went
    w16::Screen screen_;  // the last snapshot (layer's thread)
    Frames frames_;
    uint64_t frameCount_ = 0;
    std::deque<InputBatch> pending_;
    std::vector<std::shared_ptr<Page>> pages_;
    uint64_t pagesOpened_ = 0;
    Clock::time_point lastPageSeen_;
    bool closing_ = false;
};

}  // namespace w16web
