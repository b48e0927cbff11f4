// catalog_command.cpp - zef catalog: the answers of the DIALEX21 catalog.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands.h"
#include "dialex21.h"
#include "values.h"

namespace zefhost {

namespace {

constexpr int16_t flagCount = 49, intCount = 12, stringCount = 24;
constexpr int16_t nameIndex = 12, versionIndex = 11, columnTypeCountIndex = 4, parameterCountIndex = 6;

std::string serverString(int16_t server, int16_t index, bool* present = nullptr) {
    char buffer[512] = {};
    const bool found = DIALEXQUERYSERVERSTR(server, index, buffer) != 0;
    if (present) *present = found;
    return buffer;
}

std::vector<int16_t> servers() {
    std::vector<int16_t> codes;
    for (int16_t position = 1;; ++position) {
        const int16_t code = DIALEXQUERYSUPPORTEDSERVERS(position);
        if (code == 0) break;
        codes.push_back(code);
    }
    return codes;
}

std::vector<std::string> texts(int16_t server, int16_t (*query)(int16_t, int16_t, char*)) {
    std::vector<std::string> all;
    char buffer[128];
    for (int16_t index = 0; index < 1000; ++index) {
        buffer[0] = '\0';
        if (!query(server, index, buffer)) break;
        all.emplace_back(buffer);
    }
    return all;
}

// A server by its code or by its display name (ignoring case).
int16_t findServer(const std::string& wanted) {
    const std::vector<int16_t> codes = servers();
    if (!wanted.empty() && wanted.find_first_not_of("0123456789") == std::string::npos && wanted.size() < 6) {
        const int code = std::stoi(wanted);
        for (const int16_t known : codes)
            if (known == code) return known;
        throw std::runtime_error("there is no server with the code " + wanted + " (the codes run from 1 to " +
                                 std::to_string(codes.size()) + ")");
    }
    std::vector<int16_t> matches;
    for (const int16_t code : codes)
        if (equalsIgnoringCase(serverString(code, nameIndex), wanted)) matches.push_back(code);
    if (matches.empty())
        throw std::runtime_error("there is no server named \"" + wanted + "\"; zef catalog lists them");
    if (matches.size() > 1) {
        std::string list;
        for (const int16_t code : matches) list += (list.empty() ? "" : ", ") + std::to_string(code);
        throw std::runtime_error("several servers are named \"" + wanted + "\" (codes " + list + "); name one by its code");
    }
    return matches.front();
}

const char* columnTypeName(int16_t code) {
    static const char* const names[] = {"integer",           "small integer", "floating point", "fixed character",
                                        "varying character", "long",          "decimal",        "date",
                                        "time",              "date-time"};
    return code >= 1 && code <= 10 ? names[code - 1] : "?";
}

void listServers() {
    std::printf("%-4s  %-18s  %-12s  %9s  %9s  %12s\n", "code", "server", "versions", "functions", "keywords",
                "column types");
    for (const int16_t code : servers()) {
        const int16_t typeCount = DIALEXQUERYSERVERINT(code, columnTypeCountIndex);
        std::printf("%4d  %-18s  %-12s  %9zu  %9zu  %12d\n", code, serverString(code, nameIndex).c_str(),
                    serverString(code, versionIndex).c_str(), texts(code, DIALEXQUERYFUNCTIONSTR).size(),
                    texts(code, DIALEXQUERYPARMKEYWORDSTR).size(), typeCount < 0 ? 0 : typeCount);
    }
    char tables[512] = {};
    int16_t count = 0;
    DIALEXQUERYSYSTEMTABLES(tables, &count);
    std::printf("\nsystem tables (%d): %s\n", count, tables);
}

void showFlags(int16_t server) {
    std::printf("flags\n");
    for (int16_t i = 0; i < flagCount; ++i) std::printf("  %2d  %2d\n", i, DIALEXQUERYSERVERBOOL(server, i));
}

void showInts(int16_t server) {
    std::printf("integers\n");
    for (int16_t i = 0; i < intCount; ++i) std::printf("  %2d  %d\n", i, DIALEXQUERYSERVERINT(server, i));
}

void showStrings(int16_t server) {
    std::printf("strings\n");
    for (int16_t i = 0; i < stringCount; ++i) {
        bool present = false;
        const std::string text = serverString(server, i, &present);
        std::printf("  %2d  %s\n", i, present ? ("\"" + text + "\"").c_str() : "(none)");
    }
}

void showTexts(const char* title, const std::vector<std::string>& all) {
    std::printf("%s (%zu)\n", title, all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::size_t comma = all[i].find(',');
        std::printf("  %3zu  %-20s %s\n", i, all[i].substr(0, comma).c_str(),
                    comma == std::string::npos ? "" : all[i].substr(comma + 1).c_str());
    }
}

void showTypes(int16_t server) {
    const int16_t count = DIALEXQUERYSERVERINT(server, columnTypeCountIndex);
    const ColTypeInfo* types = DIALEXQUERYCOLTYPEINFO(server);
    std::printf("column types (%d)\n", count < 0 ? 0 : count);
    for (int16_t i = 0; types && i < count; ++i) {
        const ColTypeInfo& type = types[i];
        std::printf("  %-20.40s %2d %-17s %6d %4d %4d %4d %4d %2d", type.typeName, type.columnType,
                    columnTypeName(type.columnType), type.values[0], type.values[1], type.values[2], type.values[3],
                    type.values[4], type.values[5]);
        if (type.declaration[0]) std::printf("  [%.50s]", type.declaration);
        if (type.altName[0]) std::printf("  also %.20s", type.altName);
        std::printf("\n");
    }
}

void showParams(int16_t server) {
    const int16_t count = DIALEXQUERYSERVERINT(server, parameterCountIndex);
    const SqlParamInfo* params = DIALEXQUERYSQLPARAMLIST(server);
    std::printf("connection parameters (%d)\n", params && count > 0 ? count : 0);
    for (int16_t i = 0; params && i < count; ++i) {
        const SqlParamInfo& param = params[i];
        const int value = param.value[0] | param.value[1] << 8;
        std::printf("  %5u  %-20.255s value %d  (%u, %u, %u)\n", param.id, param.name, value, param.values[0],
                    param.values[1], param.values[2]);
    }
}

void showSummary(int16_t server) {
    std::printf("%s (code %d), versions %s\n", serverString(server, nameIndex).c_str(), server,
                serverString(server, versionIndex).c_str());
    const int16_t types = DIALEXQUERYSERVERINT(server, columnTypeCountIndex);
    const int16_t params = DIALEXQUERYSERVERINT(server, parameterCountIndex);
    std::printf("  %zu functions, %zu keywords, %d column types, %d connection parameters\n",
                texts(server, DIALEXQUERYFUNCTIONSTR).size(), texts(server, DIALEXQUERYPARMKEYWORDSTR).size(),
                types < 0 ? 0 : types, DIALEXQUERYSQLPARAMLIST(server) && params > 0 ? params : 0);
    static const char* const labels[] = {"date-time literal", "date picture", "time picture", "date-time picture",
                                         "sample date", "sample time", "sample date-time", "owner name",
                                         "system owner name", "outer join (left)", "outer join (right)"};
    for (int16_t i = 0; i <= 10; ++i) {
        bool present = false;
        const std::string text = serverString(server, i, &present);
        if (present && !text.empty()) std::printf("  %-19s %s\n", labels[i], text.c_str());
    }
}

}  // namespace

int catalogCommand(const CatalogOptions& options) {
    try {
        if (options.server.empty()) {
            if (options.flags || options.ints || options.strings || options.functions || options.keywords ||
                options.types || options.params)
                throw std::runtime_error("name a server for --flags, --ints, --strings, --functions, --keywords, --types or --params");
            listServers();
            return 0;
        }
        const int16_t server = findServer(options.server);
        const bool any = options.flags || options.ints || options.strings || options.functions || options.keywords ||
                         options.types || options.params;
        if (!any) showSummary(server);
        if (options.flags) showFlags(server);
        if (options.ints) showInts(server);
        if (options.strings) showStrings(server);
        if (options.functions) showTexts("functions", texts(server, DIALEXQUERYFUNCTIONSTR));
        if (options.keywords) showTexts("keywords", texts(server, DIALEXQUERYPARMKEYWORDSTR));
        if (options.types) showTypes(server);
        if (options.params) showParams(server);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zef: %s\n", error.what());
        return 1;
    }
}

}  // namespace zefhost
