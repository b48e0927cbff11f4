// editor_help.h - the help of zef edit: the topics of host/help/editor.help, which the
// Formula Editor opens beside itself in the page (the contexts 400 and 401, the keyword
// "Error messages", a topic per function named by the function's name).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "w16web.h"

namespace zefhost {

struct HelpTopicText {
    std::string id, title, keywords, body;
    int32_t context = 0;
};

// The topics of a help source (the layout is described at the top of editor.help).
std::vector<HelpTopicText> parseHelp(std::string_view source);
// The topics of zef edit, built into the program.
const std::vector<HelpTopicText>& editorHelp();
// The topics as the web display takes them; they point into topics.
std::vector<W16WEBTOPIC> webTopics(const std::vector<HelpTopicText>& topics);

}  // namespace zefhost
