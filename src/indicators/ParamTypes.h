#pragma once
// The parameter-type table: the 98 kinds a catalogue parameter can accept, each with its code
// and texts, and the merge of two codes into the stricter one.
//
// A code below 100 is a numeric kind; 100 and above a series kind in its hundreds, optionally
// with a numeric kind in its last two digits (502 accepts a closing-price series or a constant of
// kind 2); 9000/9200/9500 are variables; 20000..20600 trading strategies. Catalogue rows name a
// parameter's table row (`param_typenum`) and its code (`param_code`).

#include <QString>

#include <array>
#include <cstdint>

namespace corv::QORTEX1 {

struct ParamType {
    int16_t code;
    const char* text;  // `type_text`: the kind and its legal range
    const char* text2; // `type_text2`: the parameter the code is meant for, or ""
};

inline constexpr int kParamTypeRows = 98;

// Rows 1..98 in order; element 0 is row 1.
extern const std::array<ParamType, kParamTypeRows> kParamTypes;

// The table as the program holds it after start-up (rows 1..`number_types`).
struct ParamTypeTable {
    int16_t number_types = 0;
    std::array<int16_t, kParamTypeRows + 1> type_code{};
    std::array<QString, kParamTypeRows + 1> type_text;
    std::array<QString, kParamTypeRows + 1> type_text2;
};

ParamTypeTable& paramTypeTable();

// Fills the table from kParamTypes; `number_types` ends at 98.
void Load_Parameter_Types();

// The row of a code (1..98), 0 when the table has no row for it (composite codes have none).
int paramTypeRow(int code);

// Series part (code minus its last two digits) and numeric part of a code.
constexpr int seriesPart(int code) { return code - code % 100; }
constexpr int numericPart(int code) { return code % 100; }

// The stricter of two codes bound to one value: `a` the code of a further parameter, `b` the code
// merged so far. Not symmetric.
int16_t zzz_more_restrictive(int16_t a, int16_t b);

} // namespace corv::QORTEX1
