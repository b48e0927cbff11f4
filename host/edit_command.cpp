// edit_command.cpp - zef edit: builds the container as zef run does, shows the Formula
// Editor through the web display, and when the editor ends saves the container and prints
// the formulas with their first rows.
//
// The editor's callbacks: the "Values" window lists a column's distinct values, sorted
// (Numbers by value, dates by time, texts byte by byte), 500 at a time: the first listing
// shows the first 500, each listing again the next 500 (after the last, the first again),
// and the list-again flag tells whether more follow. Deletions are allowed. Help requests
// open the topics of editor.help beside the editor.
//
// The browser is opened (xdg-open) only in a desktop session, and never with the address
// on its command line, where other users of the machine could read the token: it opens a
// file of the user's own (mode 0600 in a folder of mode 0700) that sends it on.
#include "edit_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include "block_file.h"
#include "commands.h"
#include "container_setup.h"
#include "csv_reader.h"
#include "editor_help.h"
#include "error_report.h"
#include "output.h"
#include "session.h"
#include "w16web.h"
#include "zef21.h"

extern char** environ;

namespace zefhost {

namespace {

constexpr std::size_t valuesPerListing = 500;
constexpr std::size_t rowsShown = 5;

// ---- the Values window -------------------------------------------------------------------

struct ValueListing {
    std::vector<std::string> values;  // distinct, sorted
    std::size_t next = 0;             // the first value of the next listing
};

class ValueLists {
public:
    explicit ValueLists(const DataTable& table) : table_(table) {}

    // Fills the list box with the next values of the item; true when more remain.
    bool list(const std::string& item, HWND listBox, bool first) {
        ValueListing& listing = listingOf(item);
        if (first || listing.next >= listing.values.size()) listing.next = 0;
        SendMessage(listBox, LB_RESETCONTENT, 0, 0);
        const std::size_t end = std::min(listing.next + valuesPerListing, listing.values.size());
        for (std::size_t i = listing.next; i < end; ++i)
            SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(listing.values[i].c_str()));
        listing.next = end;
        return end < listing.values.size();
    }

private:
    ValueListing& listingOf(const std::string& item) {
        auto known = listings_.find(item);
        if (known != listings_.end()) return known->second;
        ValueListing& listing = listings_[item];
        const int index = table_.find(item);
        if (index < 0) return listing;
        const Column& column = table_.columns[static_cast<std::size_t>(index)];
        std::vector<std::size_t> rows;
        for (std::size_t row = 0; row < table_.rows; ++row)
            if (!column.isNull(row)) rows.push_back(row);
        auto before = [&column](std::size_t a, std::size_t b) {
            if (column.type == ColumnType::Number)
                return KITNUMCOMPARE(column.values[a].data(), column.values[b].data()) < 0;
            if (column.type == ColumnType::DateTime) return dateToText(column.values[a].data()) < dateToText(column.values[b].data());
            return std::strcmp(column.cell(a), column.cell(b)) < 0;
        };
        std::sort(rows.begin(), rows.end(), before);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || before(rows[i - 1], rows[i])) listing.values.emplace_back(column.cell(rows[i]));
        return listing;
    }

    const DataTable& table_;
    std::map<std::string, ValueListing> listings_;
};

ValueLists* valueLists = nullptr;  // the running editor's

int16_t listValues(EC, const char* itemName, HWND listBox, int16_t firstListing, int16_t* listAgain) {
    if (!valueLists || !itemName) return 0;
    const bool more = valueLists->list(itemName, listBox, firstListing != 0);
    if (listAgain) *listAgain = more ? 1 : 0;
    return 1;
}

int16_t allowDeletion(EC, HEXP, HWND) { return 1; }

// ---- the web display and the terminal ----------------------------------------------------

struct DisplayCloser {
    void operator()(W16WEB* web) const {
        W16SETDISPLAY(nullptr);
        W16WEBCLOSE(web);
    }
};
using Display = std::unique_ptr<W16WEB, DisplayCloser>;

W16WEB* runningDisplay = nullptr;

void stopDisplay(int) { W16WEBSTOP(runningDisplay); }

// Ctrl+C (and a termination request) while the editor runs make the display report that
// it has gone: the editor ends as cancelled and zef finishes its work.
class InterruptsEndTheEditor {
public:
    explicit InterruptsEndTheEditor(W16WEB* web) {
        runningDisplay = web;
        struct sigaction action {};
        action.sa_handler = &stopDisplay;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInterrupt_);
        sigaction(SIGTERM, &action, &oldTerminate_);
    }
    ~InterruptsEndTheEditor() {
        sigaction(SIGINT, &oldInterrupt_, nullptr);
        sigaction(SIGTERM, &oldTerminate_, nullptr);
        runningDisplay = nullptr;
    }
    InterruptsEndTheEditor(const InterruptsEndTheEditor&) = delete;
    InterruptsEndTheEditor& operator=(const InterruptsEndTheEditor&) = delete;

private:
    struct sigaction oldInterrupt_ {}, oldTerminate_ {};
};

// The file that hands the address to the browser; removed with its folder at the end.
class BrowserOpener {
public:
    explicit BrowserOpener(const std::string& url) {
        if (url.empty() || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) return;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::string folder = std::string(runtime && *runtime ? runtime : "/tmp") + "/zef-edit-XXXXXX";
        if (!mkdtemp(folder.data())) return;
        folder_ = folder;
        file_ = folder_ + "/open.html";
        const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return;
        const std::string page = "<!doctype html><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0;url=" +
                                 url + "\"><title>zef edit</title>";
        const bool written = write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
        close(fd);
        if (!written) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char program[] = "xdg-open";
        char* argv[] = {program, file_.data(), nullptr};
        if (posix_spawnp(&child_, "xdg-open", &actions, nullptr, argv, environ) != 0) child_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BrowserOpener() {
        if (child_) waitpid(child_, nullptr, WNOHANG);
        if (!file_.empty()) unlink(file_.c_str());
        if (!folder_.empty()) rmdir(folder_.c_str());
    }
    BrowserOpener(const BrowserOpener&) = delete;
    BrowserOpener& operator=(const BrowserOpener&) = delete;
    bool opened() const { return child_ != 0; }

private:
    std::string folder_, file_;
    pid_t child_ = 0;
};

Display startDisplay(const EditOptions& options, const std::vector<W16WEBTOPIC>& topics) {
    if (options.port < 0 || options.port > 65535) throw std::runtime_error("--port must be 0 to 65535");
    W16WEBOPTIONS settings{};
    settings.port = static_cast<uint16_t>(options.port);
    settings.topics = topics.data();
    settings.topicCount = static_cast<int16_t>(topics.size());
    Display web(W16WEBSTART(&settings));
    if (!web)
        throw std::runtime_error(options.port ? "the editor's page cannot be served on 127.0.0.1:" + std::to_string(options.port)
                                              : std::string("the editor's page cannot be served on 127.0.0.1"));
    return web;
}

// ---- the editor --------------------------------------------------------------------------

HEXP runEditor(const Session& session, const EditOptions& options) {
    const EC ec = session.ec();
    HEXP start = 0;
    if (!options.formula.empty()) {
        start = ZEFHEXPFROMNAME(ec, options.formula.c_str());
        if (!start) throw std::runtime_error("the container has no formula named " + options.formula);
    }
    if (options.formula.empty() && options.item.empty() && !options.set && !options.range)
        return ZEFBUILDEXPRESSION(0, ec, 0, 0);
    const int16_t type = options.set ? 1 : options.range ? 2 : 0;
    return ZEFBUILDEXPRESSIONOFTYPE(0, ec, start, 0, type, options.item.c_str());
}

std::string helpFolder() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    const std::string exe(self, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/') + 1);
}

// The formulas with their types and texts, then the values of the first rows.
void printFormulas(Session& session, const DataTable& table) {
    const std::vector<Formula> formulas = session.formulas();
    if (formulas.empty()) {
        std::printf("The container holds no formulas.\n");
        return;
    }
    std::size_t width = 0;
    for (const Formula& formula : formulas) width = std::max(width, formula.name.size());
    std::printf("Formulas\n");
    for (const Formula& formula : formulas)
        std::printf("  %-*s  %-18s %s\n", static_cast<int>(width), formula.name.c_str(),
                    describeType(formula.category, formula.type).c_str(), formula.text.c_str());
    std::vector<OutputColumn> columns;
    std::vector<const Formula*> shown;
    for (const Formula& formula : formulas)
        if (formula.category == Category::Formula) {
            columns.push_back({formula.name, formula.type == DT_NUMBER});
            shown.push_back(&formula);
        }
    if (shown.empty()) return;
    const std::size_t rows = std::min(rowsShown, table.rows);
    std::printf("\nThe first %zu of %s rows\n", rows, groupDigits(table.rows).c_str());
    std::unique_ptr<RowWriter> writer;
    if (isatty(STDOUT_FILENO)) writer = std::make_unique<AlignedWriter>(stdout, columns);
    else writer = std::make_unique<CsvWriter>(stdout, columns);
    std::vector<std::string> cells(shown.size());
    for (std::size_t row = 0; row < rows; ++row) {
        session.setRow(row);
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (!session.evaluate(*shown[i], cells[i])) cells[i].clear();
        writer->row(cells);
    }
    writer->finish();
}

}  // namespace

int editCommand(const EditOptions& options) {
    try {
        if (!options.load.empty() && !options.formulasFile.empty())
            throw std::runtime_error("--formulas and --load cannot be given together");
        if (options.set && options.range) throw std::runtime_error("--set and --range cannot be given together");
        DataTable table = DataTable::load(options.data);
        Session session(&table);
        ValueLists values(table);
        valueLists = &values;
        ZEFSETLISTVALUESCALLBACK(session.ec(), &listValues);
        ZEFSETDELPERMISSIONCALLBACK(session.ec(), &allowDeletion);
        ZEFSETHELPPATH(session.ec(), helpFolder().c_str(), GetModuleHandle(nullptr));

        const std::vector<W16WEBTOPIC> topics = webTopics(editorHelp());
        HEXP result = 0;
        {
            Display web = startDisplay(options, topics);
            char url[160];
            W16WEBURL(web.get(), url, sizeof url);
            std::fprintf(stderr, "zef edit: the Formula Editor is at\n  %s\n", url);
            const BrowserOpener browser(options.noOpen ? std::string() : std::string(url));
            std::fprintf(stderr, "%s Ctrl+C ends it.\n",
                         browser.opened() ? "It opens in your browser." : "Open that address in a browser on this machine.");
            const InterruptsEndTheEditor interrupts(web.get());
            W16SETDISPLAY(W16WEBDISPLAY(web.get()));

            std::vector<FormulaSpec> specs;
            if (!options.formulasFile.empty()) specs = readFormulaFile(options.formulasFile);
            if (!setUpContainer(session, table, options.load, specs, StaleItems::Drop)) {
                valueLists = nullptr;
                return 1;
            }
            result = runEditor(session, options);
        }
        valueLists = nullptr;
        std::fprintf(stderr, result ? "zef edit: the editor ended with OK\n" : "zef edit: the editor was cancelled\n");
        if (!options.save.empty()) writeContainerFile(options.save, session.block());
        printFormulas(session, table);
        std::fflush(stdout);
        return 0;
    } catch (const InputError& error) {
        std::fprintf(stderr, "zef: %s\n", describeInputError(error).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zef: %s\n", error.what());
    }
    valueLists = nullptr;
    return 1;
}

}  // namespace zefhost
