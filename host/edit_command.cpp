// edit_command.cpp - zef edit: builds the container as zef run does, shows the Formula
// Editor through the web display, and when the editor ends saves the container and prints
// the formulas with their first rows.
//
// Before the editor opens, the file is read through once as zef run reads it, so that a
// fault anywhere in it (a ragged record, a value not of its column's type) stops zef edit
// at once with its place, as it stops zef run; the editor reads the file again, so a
// stream (standard input) is first copied to a temporary file.
//
// The editor's callbacks: the "Values" window lists a column's distinct values, sorted
// and read from the file when they are first asked for (value_listings.h), 500 at a
// time: the first listing shows the first 500, each listing again the next 500 (after
// the last, the first again), and the list-again flag tells whether more follow.
// Deletions are allowed. Help requests open the topics of editor.help beside the editor.
//
// When the editor ends, the formulas are listed with their types and texts, and those
// with a value of their own are computed for the first rows as zef run computes them
// (after a pass for the aggregates when a formula calls one), shown as zef run shows
// rows: an aligned table on a terminal, CSV otherwise.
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
#include <memory>
#include <stdexcept>

#include "block_file.h"
#include "commands.h"
#include "container_setup.h"
#include "csv_reader.h"
#include "editor_help.h"
#include "error_report.h"
#include "output.h"
#include "program_folder.h"
#include "progress.h"
#include "record_stream.h"
#include "row_pass.h"
#include "run_passes.h"
#include "session.h"
#include "value_listings.h"
#include "w16web.h"
#include "zef21.h"

extern char** environ;

namespace zefhost {

namespace {

constexpr std::size_t rowsShown = 5;

// ---- the Values window -------------------------------------------------------------------

ValueListings* valueListings = nullptr;  // the running editor's

// Hands the listings to the callback while they live.
class ListingsInUse {
public:
    explicit ListingsInUse(ValueListings& listings) { valueListings = &listings; }
    ~ListingsInUse() { valueListings = nullptr; }
    ListingsInUse(const ListingsInUse&) = delete;
    ListingsInUse& operator=(const ListingsInUse&) = delete;
};

// A fault met while the values are read (the file changed since the editor opened) is
// reported on standard error; the list stays empty.
int16_t listValues(EC, const char* itemName, HWND listBox, int16_t firstListing, int16_t* listAgain) {
    if (!valueListings || !itemName) return 0;
    ValueListing listing;
    try {
        listing = valueListings->list(itemName, firstListing != 0);
    } catch (const std::exception& error) {
        reportFault(error);
    }
    SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    for (const std::string& value : listing.values)
        SendMessage(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(value.c_str()));
    if (listAgain) *listAgain = listing.more ? 1 : 0;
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

// The rows of the file, as the reading before the editor found them.
struct FileRows {
    std::size_t count = 0;  // every row
    uint64_t shownEnd = 0;  // the offset after the rows shown at the end
};

FileRows readThrough(InputSource& input, const DataTable& table) {
    FileRows rows{0, table.dataStart};
    DataRecords data(input);
    Progress progress("zef edit: reading " + input.name(), input.size(), "bytes", Progress::Clock::now());
    std::size_t seen = 0;
    rows.count = eachRow(data.records(), table, progress, [&](const Row&) {
        if (++seen <= rowsShown) rows.shownEnd = data.records().offset();
    });
    return rows;
}

// The formulas with their types and texts, then the values of the first rows.
void printFormulas(Session& session, const DataTable& table, InputSource& input, const FileRows& rows) {
    Aggregates& aggregates = session.aggregates();
    aggregates.prepare(session.ec());
    const std::vector<PlannedFormula> formulas = planFormulas(session);
    if (aggregates.any()) Passes(input, 1, Progress::Clock::now()).aggregates(table, aggregates);
    if (formulas.empty()) {
        std::printf("The container holds no formulas.\n");
        return;
    }
    std::size_t width = 0;
    for (const PlannedFormula& planned : formulas) width = std::max(width, planned.formula.name.size());
    std::printf("Formulas\n");
    for (const PlannedFormula& planned : formulas)
        std::printf("  %-*s  %-18s %s\n", static_cast<int>(width), planned.formula.name.c_str(),
                    describeType(planned.formula.category, planned.formula.type).c_str(), planned.formula.text.c_str());
    std::vector<OutputEntry> entries;
    std::vector<OutputColumn> columns;
    for (std::size_t i = 0; i < formulas.size(); ++i)
        if (formulas[i].role != Role::NotEvaluated) {
            entries.push_back({-1, static_cast<int>(i)});
            columns.push_back({formulas[i].formula.name, static_cast<ColumnType>(formulas[i].formula.type)});
        }
    if (entries.empty()) return;
    std::printf("\nThe first %zu of %s rows\n", std::min(rowsShown, rows.count), groupDigits(rows.count).c_str());
    const std::unique_ptr<ByteSource> shown = input.range(table.dataStart, rows.shownEnd);
    RecordStream records(*shown, input.name(), table.dataLine, false);
    const RowDestination destination(stdout, columns, isatty(STDOUT_FILENO) != 0, OutputFormat::Csv);
    Progress none("", 0, "", Progress::Clock::now());
    rowsPass(records, RowJob{table, session, formulas, entries}, *destination.writer, none);
    destination.writer->finish();
}

}  // namespace

int editCommand(const EditOptions& options) {
    try {
        if (!options.load.empty() && !options.formulasFile.empty())
            throw std::runtime_error("--formulas and --load cannot be given together");
        if (options.set && options.range) throw std::runtime_error("--set and --range cannot be given together");
        std::vector<TypeChoice> choices;
        for (const std::string& option : options.types) choices.push_back(typeChoiceFromOption(option));
        InputSource input(options.data);
        DataTable table = DataTable::read(*input.fromStart(), options.data, choices);
        input.spool();
        const FileRows rows = readThrough(input, table);
        Session session(&table);
        ValueListings values(input, table);
        const ListingsInUse listings(values);
        ZEFSETLISTVALUESCALLBACK(session.ec(), &listValues);
        ZEFSETDELPERMISSIONCALLBACK(session.ec(), &allowDeletion);
        ZEFSETHELPPATH(session.ec(), programFolder().c_str(), GetModuleHandle(nullptr));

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
            if (!setUpContainer(session, table, options.load, specs, StaleItems::Drop)) return 1;
            result = runEditor(session, options);
        }
        std::fprintf(stderr, result ? "zef edit: the editor ended with OK\n" : "zef edit: the editor was cancelled\n");
        if (!options.save.empty()) writeContainerFile(options.save, session.block());
        printFormulas(session, table, input, rows);
        std::fflush(stdout);
        return 0;
    } catch (const std::exception& error) {
        reportFault(error);
    }
    return 1;
}

}  // namespace zefhost
