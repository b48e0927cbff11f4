// message_handler.cpp - the handler of the dispatch benchmark's virtual call.
#include "windows/message_handler.h"

namespace bench {
namespace {

struct SumHandler final : MessageHandler {
    LRESULT handle(HWND, uint16_t, WPARAM wParam, LPARAM lParam) override { return LRESULT(wParam) + lParam; }
};

}  // namespace

std::unique_ptr<MessageHandler> makeMessageHandler() { return std::make_unique<SumHandler>(); }

}  // namespace bench
