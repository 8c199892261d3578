#pragma once
// The directory list of the instrument catalogue and the paths the settings give it.
//
// LEAST FORM: the variables that the data-directory list file and the install record fill, and
// the category names that the file's reader matches. The directory scan and the data sources
// dialog come with the instrument catalogue.

#include "core/AppContext.h"
#include "core/rt/KeyedList.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace corv::FileModule {

struct DirectoryGlobals {
    QString installedfrompath; // folder the program was installed from (no trailing "\")
    QString cdrompath;         // CD-ROM data path, without a trailing backslash after reading
    // The directory list: four parallel lists, item i of each belonging to directory i.
    rt::KeyedList<QString> DirPath;
    rt::KeyedList<int16_t> DirCategory;
    rt::KeyedList<int16_t> DirFileType;
    rt::KeyedList<std::shared_ptr<rt::Collection>> DirInst;
};

inline DirectoryGlobals& directoryGlobals()
{
    return AppContext::current().state<DirectoryGlobals>();
}

// The display name of an instrument category: singular or plural, capitalised or in lower case.
// Codes without a row of their own (such as -2) take the row of -1.
inline QString GetCategoryText(int16_t category, bool plural = false, bool capitalised = true)
{
    struct Forms {
        const char* singular;
        const char* singularLower;
        const char* pluralCaps;
        const char* pluralLower;
    };
    static const Forms forms[] = {
        {"Miscellaneous Instrument", "miscellaneous instrument", "Miscellaneous Instruments",
         "miscellaneous instruments"},
        {"Future", "future", "Futures", "futures"},
        {"Future Option", "future option", "Future Options", "future options"},
        {"Stock", "stock", "Stocks", "stocks"},
        {"Stock Option", "stock option", "Stock Options", "stock options"},
        {"Index", "index", "Indexes", "indexes"},
        {"Currency Option", "currency option", "Currency Options", "currency options"},
        {"Mutual Fund", "mutual fund", "Mutual Funds", "mutual funds"},
        {"Money Market Fund", "money market fund", "Money Market Funds", "money market funds"},
        {"Index Option", "index option", "Index Options", "index options"},
        {"Cash", "cash", "Cash", "cash"},
        {"Bond", "bond", "Bonds", "bonds"},
        {"Spread", "spread", "Spreads", "spreads"},
        {"Forex", "forex", "Forex", "forex"},
        {"CPC Symbol", "CPC symbol", "CPC symbol", "CPC symbol"},
        {"Industry Group", "industry group", "Industry Groups", "industry groups"},
        {"Exchange Rate", "exchange rate", "Exchange Rates", "exchange rates"},
        {"Canadian Stock", "canadian stock", "Canadian Stocks", "candian stocks"},
        {"Future (Continuous)", "future (continuous)", "Futures (Continuous)", "futures (continuous)"},
        {"Omega Export", "omega export", "Omega Exports", "omega exports"},
        {"Dial Data File", "dial data file", "Dial Data Files", "dial data files"},
    };
    const int row = category >= -1 && category <= 19 ? category + 1 : 0;
    const Forms& f = forms[row];
    const char* text = plural ? (capitalised ? f.pluralCaps : f.pluralLower)
                              : (capitalised ? f.singular : f.singularLower);
    return QString::fromLatin1(text);
}

} // namespace corv::FileModule
