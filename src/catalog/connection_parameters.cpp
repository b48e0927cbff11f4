// connection_parameters.cpp - the connection parameters that IBM AS400 and SQL Server
// connections take, as constant records that the host reads through a pointer. The number
// of a server's records is its integer 6.
#include <string_view>

#include "catalog/catalog.h"

namespace dialex {
namespace {

static_assert(sizeof(SqlParamInfo) == 520);

// A record holds its value as a little-endian 16-bit integer at the start of its value area.
consteval SqlParamInfo parameter(uint16_t id, std::string_view name, uint16_t value,
                                 uint16_t first, uint16_t second, uint16_t third) {
    if (name.size() >= sizeof(SqlParamInfo::name)) throw "a parameter name is too long";
    SqlParamInfo record{};
    record.id = id;
    for (size_t i = 0; i < name.size(); ++i) record.name[i] = name[i];
    record.value[0] = uint8_t(value & 0xFF);
    record.value[1] = uint8_t(value >> 8);
    record.values[0] = first;
    record.values[1] = second;
    record.values[2] = third;
    return record;
}

constexpr SqlParamInfo kAs400Parameters[] = {
    //        id    name                 value  values
    parameter(3006, "AutoCommit",        0,     1, 0, 0),
};

constexpr SqlParamInfo kSqlServerParameters[] = {
    parameter(5103, "MapVTQCursors",     1,     1, 0, 0),
    parameter(5108, "SybAutoCommit",     0,     1, 0, 0),
    parameter(3002, "LockTimeout",       60,    1, 1, 0),
    parameter(5116, "YieldOnServerCall", 10,    1, 1, 1),
};

constexpr int16_t kAs400 = 7;
constexpr int16_t kSqlServer = 8;

}  // namespace

const SqlParamInfo* connectionParameters(int16_t server) {
    switch (server) {
        case kAs400: return kAs400Parameters;
        case kSqlServer: return kSqlServerParameters;
        default: return nullptr;
    }
}

}  // namespace dialex
