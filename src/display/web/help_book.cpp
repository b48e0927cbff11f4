// help_book.cpp - looking up help topics.
#include "display/web/help_book.h"

#include <strings.h>

#include <nlohmann/json.hpp>

namespace w16web {

// Copies the host's topics into strings of its own, dropping those without an id, and answers
// lookups by walking them in the host's order, so the first match wins. The pointers that find and
// byId return lead into this list and last only as long as the book keeps it.
HelpBook::HelpBook(const W16WEBTOPIC* topics, int16_t count) {
    for (int16_t i = 0; topics && i < count; ++i) {
        const W16WEBTOPIC& given = topics[i];
        if (!given.id) continue;
        HelpTopic topic{given.id, given.title ? given.title : given.id, given.body ? given.body : "", {}, given.context};
        for (std::string_view rest = given.keywords ? given.keywords : ""; !rest.empty();) {
            // Without a separator, min turns npos into the length of the rest. "open;;save" yields
            // "open", then an empty piece that is skipped, then "save".
            const std::size_t end = std::min(rest.find(';'), rest.size());
            if (end > 0) topic.keywords.emplace_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        topics_.push_back(std::move(topic));
    }
}

const HelpTopic* HelpBook::find(uint16_t command, uintptr_t datum) const {
    if (command == HELP_CONTEXT) {
        // Context 0 marks a topic without a number, so a request for 0 finds nothing.
        for (const HelpTopic& topic : topics_)
            if (topic.context != 0 && static_cast<uintptr_t>(topic.context) == datum) return &topic;
        return nullptr;
    }
    if (command != HELP_KEY || datum == 0) return nullptr;
    const char* keyword = reinterpret_cast<const char*>(datum);
    // The keywords of all topics are tried before any id, so a later topic's keyword beats an
    // earlier topic's id.
    for (const HelpTopic& topic : topics_)
        for (const std::string& candidate : topic.keywords)
            if (strcasecmp(candidate.c_str(), keyword) == 0) return &topic;
    for (const HelpTopic& topic : topics_)
        if (strcasecmp(topic.id.c_str(), keyword) == 0) return &topic;
    return nullptr;
}

const HelpTopic* HelpBook::byId(const std::string& id) const {
    for (const HelpTopic& topic : topics_)
        if (topic.id == id) return &topic;
    return nullptr;
}

std::string HelpBook::json(const HelpTopic& topic) {
    // With the replace handler, bytes that are not UTF-8 become replacement characters; the
    // default handler would throw.
    return nlohmann::json({{"id", topic.id}, {"title", topic.title}, {"body", topic.body}})
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string HelpBook::contents() const {
    nlohmann::json list = nlohmann::json::array();
    for (const HelpTopic& topic : topics_) list.push_back({topic.id, topic.title});
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace w16web
