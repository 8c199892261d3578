#include "data/TickerSearch.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Ansi.h"
#include "core/rt/Strings.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "core/settings/DirectoryList.h"
#include "data/InstType.h"
#include "data/TickerListFile.h"
#include "model/detail/Neighbours.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <vector>

namespace corv::ObjectModule {

namespace {

// A list is in use when the markets text names it: ":NAME:" whenever the text holds a colon,
// else " NAME " in the text with a blank added at each end; letter case ignored.
bool listInUse(const QString& markets, const QString& shortName)
{
    const QString m = markets.toUpper();
    const QString n = rt::Trim(shortName).toUpper();
    if (m.contains(QLatin1Char(':')))
        return m.contains(QLatin1Char(':') + n + QLatin1Char(':'));
    return (QLatin1Char(' ') + m + QLatin1Char(' ')).contains(QLatin1Char(' ') + n + QLatin1Char(' '));
}

struct Candidate {
    QString FileName;
    bool MatchName = false;
    bool MatchCategory = false;
    int32_t MatchLSTCount = 0;
};

// Replaces the list by its rewritten lines (each followed by CR LF), or deletes it when none is
// left. The new list is completely written before it takes the list's name.
void rewriteList(const QString& path, const QStringList& kept)
{
    if (kept.isEmpty()) {
        if (!QFile::remove(path))
            err::raise(75);
        return;
    }
    QSaveFile copy(path + QStringLiteral(".copy"));
    copy.setDirectWriteFallback(false);
    if (!copy.open(QIODevice::WriteOnly))
        err::raise(75);
    for (const QString& line : kept)
        copy.write(rt::ansi::encode(line + QStringLiteral("\r\n")));
    if (!copy.commit())
        err::raise(75);
    if (std::rename(QFile::encodeName(path + QStringLiteral(".copy")).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        QFile::remove(path + QStringLiteral(".copy"));
        err::raise(75);
    }
}

} // namespace

bool SearchForTickerInLSTfiles(const QString& ticker, const QString& name, int16_t Category, bool DeleteTicker)
{
    CORV_PROC("ObjectModule", "SearchForTickerInLSTfiles");
    auto& q = QORTEX1::globals();
    const QString title = modeldetail::msgBoxTitle();
    const QString CR = QStringLiteral("\r");
    bool TickerDeleted = DeleteTicker;
    std::vector<Candidate> candidates;

    const QString pathname = FileModule::realTimeServerFolder();
    const QStringList lists = platform::FileSys::list(pathname + QStringLiteral("*.lst"));
    for (const QString& FileName : lists) {
        bool MatchTicker = false;
        bool MatchName = false;
        bool MatchCategory = false;
        int32_t MatchLSTCount = 0;
        int32_t NewTickerCount = 0;

        const QString shortName = FileName.left(FileName.size() - 4).toUpper();
        if (listInUse(q.RealTimeServer_Markets, shortName) != DeleteTicker)
            continue;

        const int16_t listCat = FileModule::DetermineCategory(FileName.section(QLatin1Char('.'), 0, 0));
        const bool nyse = FileName.toLower().contains(QStringLiteral("nyse."));
        const int lstAt = FileName.indexOf(QStringLiteral(".LST"), 0, Qt::CaseInsensitive);
        const QString display = (lstAt < 0 ? FileName : FileName.left(lstAt)).toUpper();
        const QString fullPath = pathname + FileName;

        QStringList lines;
        if (!TickerList::readLines(platform::FileSys::findCaseInsensitive(fullPath), lines))
            err::raise(53);
        QStringList kept;
        auto keep = [&](const QString& line) {
            kept << line;
            ++NewTickerCount;
        };

        int lineNumber = 0;
        for (const QString& raw : lines) {
            ++lineNumber;
            const TickerList::Line e = TickerList::parseLine(raw);
            if (e.blank)
                continue;
            ++MatchLSTCount;

            if (TickerList::isCombination(e.Tick)) {
                bool writeflag = true;
                const auto combo = TickerList::parseCombination(e.Tick);
                if (!TickerList::combinationWithinCap(combo, fullPath, lineNumber)) {
                    if (DeleteTicker)
                        keep(raw);
                    continue;
                }
                TickerList::forEachCombination(combo, [&](const QString& tick2, const QString& key) {
                    if (tick2.compare(ticker, Qt::CaseInsensitive) != 0)
                        return true;
                    if (DeleteTicker) {
                        const int answer = ui::MsgBox(
                            title + QStringLiteral(" has found the ticker ") + tick2 +
                                QStringLiteral(" in the ticker combination listing ") + e.Tick +
                                QStringLiteral(" in ") + display + CR + CR +
                                QStringLiteral("Do you want to delete this ticker/ticker combination?"),
                            ui::vbYesNo, title);
                        if (answer == ui::vbYes) {
                            MatchTicker = true;
                            RemoveTicker(ticker, fullPath, Category);
                            writeflag = false;
                        }
                    } else {
                        MatchTicker = true;
                        if (name == FileModule::zzz_FuturesName(key, e.desc))
                            MatchName = true;
                        if (listCat == Category)
                            MatchCategory = true;
                    }
                    return true;
                });
                if (DeleteTicker && writeflag)
                    keep(raw);
                continue;
            }

            bool skipped = false;
            QString nameDesc = e.desc;
            if (listCat == 0) {
                skipped = e.Tick.startsWith(QLatin1Char('-'));
                if (e.desc == e.Tick)
                    nameDesc = FileModule::zzz_FuturesName(e.Tick, QString());
            } else if (nyse) {
                for (QChar c : QStringLiteral("-#.+/"))
                    skipped = skipped || e.Tick.contains(c);
                skipped = skipped || e.desc.contains(QLatin1Char('%'));
            }
            if (skipped || e.Tick.compare(ticker, Qt::CaseInsensitive) != 0) {
                if (DeleteTicker)
                    keep(raw);
                continue;
            }
            if (DeleteTicker) {
                const int answer =
                    ui::MsgBox(title + QStringLiteral(" has found the ticker ") + e.Tick + QStringLiteral(" in ") +
                                   display + CR + CR + QStringLiteral("Do you want to delete this ticker?"),
                               ui::vbYesNo, title);
                if (answer == ui::vbYes) {
                    MatchTicker = true;
                    RemoveTicker(ticker, fullPath, Category);
                } else {
                    keep(raw);
                    TickerDeleted = false;
                }
            } else {
                MatchTicker = true;
                if (name == nameDesc)
                    MatchName = true;
                if (listCat == Category)
                    MatchCategory = true;
            }
        }

        if (DeleteTicker) {
            if (MatchTicker)
                rewriteList(platform::FileSys::findCaseInsensitive(fullPath), kept);
        } else if (MatchTicker) {
            candidates.push_back({FileName, MatchName, MatchCategory, MatchLSTCount});
        }
    }

    if (DeleteTicker) {
        FileModule::MakeInstruments();
        return TickerDeleted;
    }

    // Choice of list: name and category together beat the name alone, which beats neither.
    bool nameFound = false;
    bool bothFound = false;
    for (const Candidate& c : candidates) {
        if (c.MatchName && c.MatchCategory) {
            nameFound = bothFound = true;
            break;
        }
        if (c.MatchName)
            nameFound = true;
    }
    const Candidate* best = nullptr;
    int32_t largest = 0;
    for (const Candidate& c : candidates) {
        if (bothFound && !(c.MatchName && c.MatchCategory))
            continue;
        if (!bothFound && nameFound && !c.MatchName)
            continue;
        if (c.MatchLSTCount > largest) {
            best = &c;
            largest = c.MatchLSTCount;
        }
    }
    if (!best)
        return false;

    auto& d = FileModule::directoryGlobals();
    const QString fullPath = pathname + best->FileName;
    const int16_t listCat = FileModule::DetermineCategory(best->FileName.section(QLatin1Char('.'), 0, 0));
    d.DirPath.add(fullPath.toUpper());
    d.DirCategory.add(listCat);
    d.DirFileType.add(FileModule::listFileType(q.RealTimeServer));
    d.DirInst.add(GetFiles::GetRealTimeFiles(platform::FileSys::findCaseInsensitive(fullPath),
                                             int16_t(d.DirPath.count()), listCat));
    // The entry is written as the in-use test reads it (without surrounding blanks), so that a list
    // put into use here is never put into use again: a chart open retries its look-up after every
    // list found.
    q.RealTimeServer_Markets += QLatin1Char(':') + rt::Trim(best->FileName.left(best->FileName.size() - 4)).toUpper() +
                                QStringLiteral(": ");
    return true;
}

void RemoveTicker(const QString& ticker, const QString& FileName, int16_t Category)
{
    CORV_PROC("ObjectModule", "RemoveTicker");
    auto& d = FileModule::directoryGlobals();
    if (d.DirInst.isEmpty())
        return;
    const QString key = FileName.toUpper();
    for (int32_t i = 1; i <= d.DirPath.count(); ++i) {
        if (d.DirPath.item(i) != key)
            continue;
        if (i <= d.DirInst.count() && d.DirInst.item(i)) {
            // Letter case is ignored as in the list search that found the entry, so that a
            // confirmed deletion always unmaps the entry's instrument.
            rt::Collection& list = *d.DirInst.item(i);
            for (int32_t k = list.count(); k >= 1; --k) {
                const int32_t inst = list.item(k).toLong();
                if (inst >= 1 && inst <= InstType::instCount() && InstType::record(inst).Symbol.compare(ticker, Qt::CaseInsensitive) == 0) {
                    InstType::record(inst).pathindex = -1;
                    list.remove(k);
                }
            }
            if (list.isEmpty()) {
                d.DirPath.remove(i);
                d.DirCategory.remove(i);
                d.DirFileType.remove(i);
                d.DirInst.remove(i);
            }
        }
        break;
    }
    err::ignoreErrors([&] { InstType::typeinstcol(Category)->remove(ticker); });
}

bool RemoveTickerCheck(const QString& ticker)
{
    CORV_PROC("ObjectModule", "RemoveTickerCheck");
    const auto& d = FileModule::directoryGlobals();
    const bool feedHub = QORTEX1::globals().RealTimeServer == 6;
    for (int32_t i = 1; i <= d.DirPath.count() && i <= d.DirInst.count(); ++i) {
        const int16_t type = d.DirFileType.item(i);
        if (!(type == 13 || type == 17 || feedHub))
            continue;
        const auto& list = d.DirInst.item(i);
        if (!list || list->isEmpty())
            continue;
        bool used = false;
        FileModule::forEachDirInstrument(*list, [&](int32_t inst) {
            if (used || inst < 1 || inst > InstType::instCount())
                return;
            const InstType::InstRecord& r = InstType::record(inst);
            int32_t judged = inst;
            if (r.mergedtoindex > 0 && InstType::IsEmptyInstFileObj(inst))
                judged = r.mergedtoindex;
            if (judged < 1 || judged > InstType::instCount())
                return;
            if (!InstType::IsEmptyInstFileObj(judged) && r.Symbol == ticker && InstType::InstFileObjDependent(judged))
                used = true;
        });
        if (used)
            return false;
    }
    return true;
}

} // namespace corv::ObjectModule
