#pragma once
// The fields of the instrument records that a discovery list names, for comparing in one step.

#include "data/GetFiles.h"
#include "data/InstType.h"

#include <vector>

namespace corv::test {

struct DiscoveredRecord {
    QString FileName, Symbol, description;
    int32_t columnbits;
    double frequency;
    int16_t pathindex;
    bool operator==(const DiscoveredRecord&) const = default;
};

inline std::vector<DiscoveredRecord> discoveredRecords(const GetFiles::InstList& list)
{
    std::vector<DiscoveredRecord> v;
    for (const auto& x : *list) {
        const auto& r = InstType::record(x.toLong());
        v.push_back({r.FileName, r.Symbol, r.description, r.columnbits, r.frequency, r.pathindex});
    }
    return v;
}

} // namespace corv::test
