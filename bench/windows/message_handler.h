// message_handler.h - the plain C++ side of the dispatch benchmark: a message handled by a
// virtual function of an object made in another file, so that the call stays indirect.
#pragma once

#include <memory>

#include "w16.h"

namespace bench {

struct MessageHandler {
    virtual ~MessageHandler() = default;
    virtual LRESULT handle(HWND, uint16_t message, WPARAM, LPARAM) = 0;
};
std::unique_ptr<MessageHandler> makeMessageHandler();

}  // namespace bench
