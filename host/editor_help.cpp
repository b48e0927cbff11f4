// editor_help.cpp - reading the help source of zef edit.
#include "editor_help.h"

#include <string>

namespace zefhost {

// Splits the help text built into the program into topics, line by line, and hands them to the web
// display. A line with the @topic field opens a topic, and the lines after it fill the topic at
// the back of the list until the next one opens. The parsed list is built once and then kept,
// because the display's records hold pointers into its strings.
extern const char editorHelpSource[];  // host/help/editor.help, built in

namespace {

std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return std::string(text);
}

void finish(std::vector<HelpTopicText>& topics) {
    if (topics.empty()) return;
    std::string& body = topics.back().body;
    while (!body.empty() && body.back() == '\n') body.pop_back();
}

}  // namespace

std::vector<HelpTopicText> parseHelp(std::string_view source) {
    std::vector<HelpTopicText> topics;
    while (!source.empty()) {
        // On a last line without a newline find gives npos, and the minimum turns that into the
        // rest of the source; the clamp below keeps remove_prefix within it.
        const std::size_t end = std::min(source.find('\n'), source.size());
        const std::string_view line = source.substr(0, end);
        source.remove_prefix(std::min(end + 1, source.size()));
        auto field = [&line](std::string_view name) { return line.substr(0, name.size()) == name; };
        if (field("@topic ")) {
            finish(topics);
            topics.push_back({trimmed(line.substr(7)), "", "", "", 0});
        } else if (topics.empty()) {
            continue;  // the comments before the first topic
        } else if (field("@title ")) {
            topics.back().title = trimmed(line.substr(7));
        } else if (field("@keywords ")) {
            topics.back().keywords = trimmed(line.substr(10));
        } else if (field("@context ")) {
            // stoi throws when no number follows the field name, and that ends the parsing.
            topics.back().context = std::stoi(trimmed(line.substr(9)));
        } else if (!topics.back().body.empty() || !trimmed(line).empty()) {
            // Blank lines before the first text of a body are skipped, those inside it stay, and
            // finish drops the newlines at its end.
            topics.back().body.append(line).append("\n");
        }
    }
    finish(topics);
    return topics;
}

const std::vector<HelpTopicText>& editorHelp() {
    static const std::vector<HelpTopicText> topics = parseHelp(editorHelpSource);
    return topics;
}

// Growing, changing or destroying topics while the result is in use leaves its pointers dangling.
std::vector<W16WEBTOPIC> webTopics(const std::vector<HelpTopicText>& topics) {
    std::vector<W16WEBTOPIC> web;
    for (const HelpTopicText& topic : topics)
        web.push_back({topic.id.c_str(), topic.title.c_str(), topic.keywords.c_str(), topic.context, topic.body.c_str()});
    return web;
}

}  // namespace zefhost
