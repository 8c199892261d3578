#pragma once
// The program section "Corvane Trader" of the main settings file: tutor and video flags, default
// chart colours and grid flags, signal pop-up and sound, integrated trading (its password kept in
// the protected secret store, the key written empty), the default date tables of new charts for
// every frequency code 1 .. 27, and the four recent files.

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// Where the brokerage password lives in the secret store.
inline constexpr const char* kSecretService = "Corvane Trader";
inline constexpr const char* kBrokeragePasswordKey = "IntegratedTradingAccountPassword";
// Key number of the older scrambled password: the length of the account number plus this.
inline constexpr int32_t kLegacyPasswordKeyOffset = 3;

// The weekday rule of the default first dates: `d` is an offset in days (not above 0); when
// today's weekday (Sunday 1 .. Saturday 7) plus the remainder of d by 7 (with d's sign) is 1 or
// less, two more days are gone back. Returns today + the adjusted offset.
double defaultDateFromOffset(double today, double d);
// The reverse, used when writing: the offset of `date` from today, plus 2 where the rule applies.
double offsetFromDefaultDate(double today, double date);

// The built-in default date tables (first loaded / displayed by code, last dates 31 December of
// this year, flags 1, 1, 0, 0), computed from `today`.
void setDefaultDateTables(double today);

} // namespace corv::QORTEX1
