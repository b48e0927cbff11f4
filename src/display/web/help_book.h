// help_book.h - the host's help, as the display keeps it: topics found by context number,
// keyword or id.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "w16web.h"

namespace w16web {

struct HelpTopic {
    std::string id, title, body;
    std::vector<std::string> keywords;
    int32_t context = 0;
};

class HelpBook {
public:
    HelpBook() = default;
    HelpBook(const W16WEBTOPIC* topics, int16_t count);

    // The topic a help request names (HELP_CONTEXT: its context number; HELP_KEY: a keyword,
    // letter case ignored, or failing that an id), or nullptr.
    const HelpTopic* find(uint16_t command, uintptr_t datum) const;
    const HelpTopic* byId(const std::string& id) const;
    // A topic as the page reads it: {"id", "title", "body"}.
    static std::string json(const HelpTopic& topic);
    // The titles and ids of every topic, in the host's order: [[id, title], ...].
    std::string contents() const;

private:
    std::vector<HelpTopic> topics_;
};

}  // namespace w16web
