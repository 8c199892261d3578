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

// What one call looks for, and its delete-mode result.
struct Search {
    const QString& ticker;
    const QString& name;
    int16_t Category;
    bool DeleteTicker;
    bool TickerDeleted;
};

// The state of one list while it is read.
struct ListScan {
    QString FileName;
    QString fullPath;
    QString display;  // the list's name without ".LST", in capitals
    int16_t listCat = 0;
    bool nyse = false;
    bool MatchTicker = false;
    bool MatchName = false;
    bool MatchCategory = false;
    int32_t MatchLSTCount = 0;
    QStringList kept;  // delete mode: the lines the rewritten list keeps
};

// 4. The list's category, NYSE kind and names.
ListScan openList(const QString& pathname, const QString& FileName)
{
    ListScan l;
    l.FileName = FileName;
    l.listCat = FileModule::DetermineCategory(FileName.section(QLatin1Char('.'), 0, 0));
    l.nyse = FileName.toLower().contains(QStringLiteral("nyse."));
    const int lstAt = FileName.indexOf(QStringLiteral(".LST"), 0, Qt::CaseInsensitive);
    l.display = (lstAt < 0 ? FileName : FileName.left(lstAt)).toUpper();
    l.fullPath = pathname + FileName;
    return l;
}

// Asks whether to delete what the list holds of the ticker; Yes unmaps the ticker of the list.
bool confirmDeletion(const Search& s, const ListScan& l, const QString& what, const QString& question)
{
    const QString title = modeldetail::msgBoxTitle();
    const QString CR = QStringLiteral("\r");
    const int answer = ui::MsgBox(title + QStringLiteral(" has found the ticker ") + what + QStringLiteral(" in ") +
                                      l.display + CR + CR + question,
                                  ui::vbYesNo, title);
    if (answer != ui::vbYes)
        return false;
    RemoveTicker(s.ticker, l.fullPath, s.Category);
    return true;
}

// A match in search mode: the name and category tests.
void noteMatch(const Search& s, ListScan& l, const QString& description)
{
    l.MatchTicker = true;
    if (s.name == description)
        l.MatchName = true;
    if (l.listCat == s.Category)
        l.MatchCategory = true;
}

// 5. A combination listing: each combination that spells the ticker is a match; in delete mode a
// confirmed combination drops the whole line.
void readCombination(const Search& s, ListScan& l, const TickerList::Line& e, const QString& raw, int lineNumber)
{
    bool writeflag = true;
    const auto combo = TickerList::parseCombination(e.Tick);
    if (!TickerList::combinationWithinCap(combo, l.fullPath, lineNumber)) {
        if (s.DeleteTicker)
            l.kept << raw;
        return;
    }
    TickerList::forEachCombination(combo, [&](const QString& tick2, const QString& key) {
        if (tick2.compare(s.ticker, Qt::CaseInsensitive) != 0)
            return true;
        if (!s.DeleteTicker) {
            noteMatch(s, l, FileModule::zzz_FuturesName(key, e.desc));
        } else if (confirmDeletion(s, l, tick2 + QStringLiteral(" in the ticker combination listing ") + e.Tick,
                                   QStringLiteral("Do you want to delete this ticker/ticker combination?"))) {
            l.MatchTicker = true;
            writeflag = false;
        }
        return true;
    });
    if (s.DeleteTicker && writeflag)
        l.kept << raw;
}

// Whether a plain entry is of the kind the list rules skip: a futures entry starting with "-",
// or on an NYSE list a ticker with one of "-#.+/" or a description with "%".
bool skippedEntry(const ListScan& l, const TickerList::Line& e)
{
    if (l.listCat == 0)
        return e.Tick.startsWith(QLatin1Char('-'));
    if (!l.nyse)
        return false;
    for (QChar c : QStringLiteral("-#.+/"))
        if (e.Tick.contains(c))
            return true;
    return e.desc.contains(QLatin1Char('%'));
}

// 5. A plain entry: a match unless skipped; in delete mode a confirmed match drops the line and a
// refused one keeps it and makes the result false.
void readPlainEntry(Search& s, ListScan& l, const TickerList::Line& e, const QString& raw)
{
    if (skippedEntry(l, e) || e.Tick.compare(s.ticker, Qt::CaseInsensitive) != 0) {
        if (s.DeleteTicker)
            l.kept << raw;
        return;
    }
    if (!s.DeleteTicker) {
        // A futures entry whose description is its ticker is named after the contract.
        const bool futuresName = l.listCat == 0 && e.desc == e.Tick;
        noteMatch(s, l, futuresName ? FileModule::zzz_FuturesName(e.Tick, QString()) : e.desc);
    } else if (confirmDeletion(s, l, e.Tick, QStringLiteral("Do you want to delete this ticker?"))) {
        l.MatchTicker = true;
    } else {
        l.kept << raw;
        s.TickerDeleted = false;
    }
}

// 4 and 5. Reads the list line by line; blank lines are neither counted nor kept.
void readList(Search& s, ListScan& l)
{
    QStringList lines;
    if (!TickerList::readLines(platform::FileSys::findCaseInsensitive(l.fullPath), lines))
        err::raise(53);
    int lineNumber = 0;
    for (const QString& raw : lines) {
        ++lineNumber;
        const TickerList::Line e = TickerList::parseLine(raw);
        if (e.blank)
            continue;
        ++l.MatchLSTCount;
        if (TickerList::isCombination(e.Tick))
            readCombination(s, l, e, raw, lineNumber);
        else
            readPlainEntry(s, l, e, raw);
    }
}

// The choice of list: name and category together beat the name alone, which beats neither; among
// equals the list with the most entries, the earlier one on a tie. Null when there is none.
const Candidate* chooseList(const std::vector<Candidate>& candidates)
{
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
    return best;
}

// Makes the list a data directory of the catalogue and names it in the server's markets text.
void putListIntoUse(const QString& pathname, const QString& FileName)
{
    auto& q = QORTEX1::globals();
    auto& d = FileModule::directoryGlobals();
    const QString fullPath = pathname + FileName;
    const int16_t listCat = FileModule::DetermineCategory(FileName.section(QLatin1Char('.'), 0, 0));
    d.DirPath.add(fullPath.toUpper());
    d.DirCategory.add(listCat);
    d.DirFileType.add(FileModule::listFileType(q.RealTimeServer));
    d.DirInst.add(GetFiles::GetRealTimeFiles(platform::FileSys::findCaseInsensitive(fullPath),
                                             int16_t(d.DirPath.count()), listCat));
    // The entry is written as the in-use test reads it (without surrounding blanks), so that a list
    // put into use here is never put into use again: a chart open retries its look-up after every
    // list found.
    q.RealTimeServer_Markets +=
        QLatin1Char(':') + rt::Trim(FileName.left(FileName.size() - 4)).toUpper() + QStringLiteral(": ");
}

} // namespace

bool SearchForTickerInLSTfiles(const QString& ticker, const QString& name, int16_t Category, bool DeleteTicker)
{
    CORV_PROC("ObjectModule", "SearchForTickerInLSTfiles");
    Search s{ticker, name, Category, DeleteTicker, DeleteTicker};
    std::vector<Candidate> candidates;
    // 2 and 3. The lists of the server folder: delete mode reads those in use, search mode the others.
    const QString pathname = FileModule::realTimeServerFolder();
    for (const QString& FileName : platform::FileSys::list(pathname + QStringLiteral("*.lst"))) {
        const QString shortName = FileName.left(FileName.size() - 4).toUpper();
        if (listInUse(QORTEX1::globals().RealTimeServer_Markets, shortName) != DeleteTicker)
            continue;
        ListScan l = openList(pathname, FileName);
        readList(s, l);
        // 6. The list rewritten without the confirmed entries, or noted as a candidate.
        if (!l.MatchTicker)
            continue;
        if (DeleteTicker)
            rewriteList(platform::FileSys::findCaseInsensitive(l.fullPath), l.kept);
        else
            candidates.push_back({FileName, l.MatchName, l.MatchCategory, l.MatchLSTCount});
    }
    // 7. The catalogue rebuilt after deletions, or the best list put into use.
    if (DeleteTicker) {
        FileModule::MakeInstruments();
        return s.TickerDeleted;
    }
    const Candidate* best = chooseList(candidates);
    if (!best)
        return false;
    putListIntoUse(pathname, best->FileName);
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
