#pragma once
// The program's regional settings.
//
// en-US values unless the [Intl] section of win.ini in the Windows folder overrides them; the host
// locale is never consulted. Loaded once per AppContext on first use; `Regional::reload()` reads
// win.ini again (tests, or after the settings changed).
//
// Keys of [Intl]: sDecimal, sThousand, sList, sCurrency, s1159, s2359, sShortDate, sLongDate,
// sTimeFormat, sDate, sTime, iDate, iTime, iTLZero, iCurrDigits, iCurrency, iNegCurr, iDigits,
// iLzero, iNegNumber. Without sShortDate the short date is built from iDate and sDate (and
// without iDate/sDate they are taken from sShortDate); likewise the time format from iTime,
// iTLZero and sTime. Out-of-range numbers and empty separators keep the defaults.

#include <QString>

namespace corv::rt {

struct RegionalSettings {
    QString decimal = ".";          // sDecimal
    QString thousand = ",";         // sThousand
    QString list = ",";             // sList
    QString shortDate = "M/d/yyyy"; // sShortDate
    QString longDate = "dddd, MMMM dd, yyyy"; // sLongDate
    QString timeFormat = "h:mm:ss tt";        // sTimeFormat
    QString timeSeparator = ":";    // sTime
    QString dateSeparator = "/";    // sDate
    QString am = "AM";              // s1159
    QString pm = "PM";              // s2359
    QString currency = "$";         // sCurrency
    int iDate = 0;        // 0 M/D/Y, 1 D/M/Y, 2 Y/M/D
    int iTime = 0;        // 0 12-hour, 1 24-hour
    int iTLZero = 0;      // 1: leading zero on hours
    int iCurrDigits = 2;  // digits after the decimal separator in currency
    int iCurrency = 0;    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int iNegCurr = 0;     // negative currency form, 0 "($1)" ... 15
    int iDigits = 2;      // digits after the decimal separator in numbers
    int iLzero = 1;       // 1: leading zero before the decimal separator
    int iNegNumber = 1;   // 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
};

class Regional {
public:
    // The settings in force (loaded on first use).
    static const RegionalSettings& get();
    // Reads win.ini [Intl] again.
    static void reload();
    // Replaces the settings (tests).
    static void set(const RegionalSettings& settings);
};

} // namespace corv::rt
