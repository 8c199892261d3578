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

// The display name of an instrument category: singular or plural, capitalised or not. Only the
// singular capitalised forms are given here; other forms answer the same text.
inline QString GetCategoryText(int16_t category, bool plural = false, bool capitalised = true)
{
    (void)plural;
    (void)capitalised;
    static const char* const names[] = {
        "Future", "Future Option", "Stock", "Stock Option", "Index", "Currency Option",
        "Mutual Fund", "Money Market Fund", "Index Option", "Cash", "Bond", "Spread", "Forex",
        "CPC Symbol", "Industry Group", "Exchange Rate", "Canadian Stock", "Future (Continuous)",
        "Omega Export", "Dial Data File"};
    if (category >= 0 && category < int16_t(sizeof(names) / sizeof(names[0])))
        return QString::fromLatin1(names[category]);
    return QStringLiteral("Miscellaneous Instrument");
}

} // namespace corv::FileModule
