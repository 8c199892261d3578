#include "data/DataSourceRecreate.h"

#include "core/AppContext.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/rt/Convert.h"
#include "core/rt/VArray.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/DataSourcesForm.h"
#include "core/settings/DirectoryList.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "data/TickerSearch.h"
#include "model/datacluster.h"
#include "model/detail/Neighbours.h"

#include <cmath>
#include <functional>

namespace corv::ObjectModule {

MakeFileHooks& makeFileHooks() { return AppContext::current().state<MakeFileHooks>(); }

QString StripDataSaved(const QString& text)
{
    const int p = text.indexOf(QStringLiteral("(data saved"));
    if (p < 0)
        return text;
    return text.left(std::max(0, p - 1));
}

void RegisterDataSourceRecreation()
{
    ObjectClass cls;
    cls.recreate = [](const rt::Variant& a, bool other) { return MakeFile2(a, other); };
    RegisterObjectClass(ObjType::kDataFile, cls);
    RegisterObjectClass(ObjType::kMergedInstrument, cls);
    RegisterObjectClass(ObjType::kSyntheticInstrument, cls);
}

namespace {

const QString CR = QStringLiteral("\r");

struct ChartValues {
    bool readable = false;
    double frequency = 0;
    bool AfterHoursFlag = false;
    QString GraphFileName;
    double FirstDateLoaded = 0;
};

OpeningChart* openingChart()
{
    QObject* chart = QORTEX1::globals().CurrentChart.data();
    return chart ? dynamic_cast<OpeningChart*>(chart) : nullptr;
}

ChartValues chartValues()
{
    ChartValues v;
    err::ignoreErrors([&] {
        if (const auto* c = openingChart()) {
            v.frequency = c->chartFrequency();
            v.AfterHoursFlag = c->chartAfterHoursFlag();
            v.GraphFileName = c->chartFileName();
            v.FirstDateLoaded = c->chartFirstDateLoaded();
            v.readable = true;
        }
    });
    return v;
}

// The chart's Files, then its OtherInstrumentFiles, as merged instruments (others are passed over).
std::vector<std::shared_ptr<MergeObject>> chartDataSources()
{
    std::vector<std::shared_ptr<MergeObject>> out;
    err::ignoreErrors([&] {
        if (const auto* c = openingChart()) {
            for (const auto& list : {c->chartFiles(), c->chartOtherInstrumentFiles()}) {
                for (const auto& n : list) {
                    if (auto m = std::dynamic_pointer_cast<MergeObject>(n))
                        out.push_back(m);
                }
            }
        }
    });
    return out;
}

void refreshMainform()
{
    if (const auto& f = makeFileHooks().MainformRefresh)
        f();
}

int ask(const QString& prompt, int buttons)
{
    return ui::MsgBox(prompt, buttons, modeldetail::msgBoxTitle());
}

// Element n of the saved array; Empty beyond its bounds.
rt::Variant el(const rt::VArray& a, int32_t n)
{
    if (!a.isAllocated() || a.dims() != 1 || n < a.lbound() || n > a.ubound())
        return {};
    return a.get(n);
}

QString textOf(const rt::Variant& v)
{
    QString s;
    err::ignoreErrors([&] { s = v.toString(); });
    return s;
}

// The instrument-table index of the ticker in a category's ticker collection; 0 when the category
// is outside -1 to 20 or the ticker is not there.
int32_t lookUp(int16_t category, const QString& ticker)
{
    if (category < -1 || category > 20)
        return 0;
    const auto& col = InstType::catalogue().typeinstcol[size_t(category + 1)];
    if (!col)
        return 0;
    const int32_t* i = col->find(ticker);
    return i && *i >= 1 && *i <= InstType::instCount() ? *i : 0;
}

QString remainder()
{
    return QStringLiteral("' category.  If you do not add any directories or the data no longer exists, your chart "
                          "will be missing data and any indicators or predictions that use this data will need to be "
                          "changed.") +
           CR + CR + QStringLiteral("Would you like to add any data directories at this time?");
}

// What one re-creation has read of the saved array and found so far.
struct Recreation {
    Recreation(const rt::Variant& a, bool other) : arr(a.isArray() ? a.array() : noArray()), OtherInstrumentDataFlag(other)
    {
    }
    static const rt::VArray& noArray()
    {
        static const rt::VArray kNoArray;
        return kNoArray;
    }

    const rt::VArray& arr;
    const bool OtherInstrumentDataFlag;
    const ChartValues chart = chartValues();
    int16_t code = 0;
    double version = 0;
    QString ticker;
    QString fullname;
    int16_t Category = 0;
    double freq = 0;
    bool AfterHoursFlag = false;
    rt::KeyedList<QString> paths;
    rt::KeyedList<QString> filenames;
    rt::KeyedList<int16_t> filetypes;
    rt::KeyedList<QString> filecolumnnames;
    int32_t instobj = 0;
    int32_t datasavedindex = 0;
    bool freqflag = false;
};

// How a step of the catalogue search ends.
enum class Next {
    GoOn,       // the next step
    LookAgain,  // back to the catalogue look-up (step 6)
    Stop,       // no more searching: the placeholder (step 12) unless something was found
};

void abortOpen() { globals().MakeFile_Abort_Flag = true; }

void strip(Recreation& r)
{
    r.ticker = StripDataSaved(r.ticker);
    r.fullname = StripDataSaved(r.fullname);
}

// A rejected array: the message, the abort flag set.
bool reject(const QString& message)
{
    ui::MsgBox(message, ui::vbOKOnly, modeldetail::msgBoxTitle());
    abortOpen();
    return false;
}

// 1. The array's frame: marker, class code and version. False (after the message) when rejected.
bool checkArray(Recreation& r)
{
    if (numericOr(el(r.arr, 1)) != kMarker)
        return reject(QStringLiteral("Error - Invalid array in makefile setup"));
    const double codeValue = numericOr(el(r.arr, 2));
    r.code = codeValue == 140 ? 140 : codeValue == 230 ? 230 : codeValue == 270 ? 270 : 0;
    if (r.code == 0)
        return reject(QStringLiteral("Error - Invalid object (") + textOf(el(r.arr, 2)) +
                      QStringLiteral(" in makefile setup"));
    const double v = r.version = numericOr(el(r.arr, 3));
    if (r.code == 270 && !(v == 1 || v == 1.1 || v == 1.2))
        return reject(QStringLiteral("Error - Invalid composite ticker version (") + textOf(el(r.arr, 3)) +
                      QStringLiteral(" in makefile setup"));
    if (r.code != 270 && !(v == 1 || v == 1.01 || v == 1.02 || v == 1.03 || v == 1.04))
        return reject(QStringLiteral("Error - Invalid version (") + textOf(el(r.arr, 3)) +
                      QStringLiteral(" in makefile setup"));
    return true;
}

// 2. The saved description: ticker, full name and category.
void readDescription(Recreation& r)
{
    const auto& g = globals();
    if (r.code == 270) {
        r.ticker = el(r.arr, 4).toString();
        r.fullname = el(r.arr, 5).toString();
        r.Category = el(r.arr, 6).toInteger();
        if (r.version <= 1.1) {
            // Restoring the old saved cluster registers the nodes it refers to in the pass.
            auto dropped = std::make_shared<datacluster>();
            dropped->setPropertyarray(el(r.arr, 7));
        }
        return;
    }
    r.ticker = el(r.arr, 4).toString();
    if (r.ticker == QStringLiteral("~") && r.OtherInstrumentDataFlag && !g.MakeFile_ForceNull_Flag_Ticker.isEmpty())
        r.ticker = g.MakeFile_ForceNull_Flag_Ticker;
    // An empty ticker or name takes the (first) data file's name.
    const int32_t fileNameElement = r.code == 140 ? 8 : 9;
    if (r.version >= 1.02 && r.ticker.isEmpty())
        r.ticker = textOf(el(r.arr, fileNameElement));
    r.Category = el(r.arr, 5).toInteger();
    if (r.version >= 1.01) {
        r.fullname = el(r.arr, 6).toString();
        if (r.version >= 1.02 && r.fullname.isEmpty())
            r.fullname = textOf(el(r.arr, fileNameElement));
    }
}

// 3. The frequency wanted: the opening chart's, or the frequency override of a template open.
void takeWantedFrequency(Recreation& r)
{
    if (!r.chart.readable)
        return;
    r.freq = r.chart.frequency;
    r.AfterHoursFlag = r.chart.AfterHoursFlag;
    const auto& q = QORTEX1::globals();
    if (q.NewIndicatorfrequency != 0) {
        r.freq = q.NewIndicatorfrequency;
        r.AfterHoursFlag = q.NewIndicatorAfterHoursFlag;
    }
}

// 4. (class 230) The saved files and, from version 1.03, the column names; answers the position
// of the data-saved flag.
int32_t readMergedFiles(Recreation& r)
{
    const rt::VArray& arr = r.arr;
    const int32_t n = el(arr, 7).toLong();
    if (n < 0 || (n > 0 && 7 + 3 * int64_t(n) > int64_t(arr.ubound())))
        err::raise(9, QStringLiteral("Saved data source lists more files than it holds"));
    int32_t pos = 8;
    for (int32_t k = 0; k < n; ++k, pos += 3) {
        r.paths.add(el(arr, pos).toString());
        r.filenames.add(el(arr, pos + 1).toString());
        r.filetypes.add(el(arr, pos + 2).toInteger());
    }
    if (r.version >= 1.03) {
        const int32_t m = el(arr, pos).toLong();
        if (m < 0 || (m > 0 && int64_t(pos) + m > int64_t(arr.ubound())))
            err::raise(9, QStringLiteral("Saved data source lists more column names than it holds"));
        for (int32_t k = 1; k <= m; ++k)
            r.filecolumnnames.add(el(arr, pos + k).toString());
        pos += m + 1;
    }
    return pos;
}

// 4.1 The data-saved question, settled once per open: Yes keeps the saved data (the placeholder
// without a look-up), No looks the stripped ticker up, Cancel abandons the open.
Next askDataSaved(Recreation& r, int32_t flagPos)
{
    auto& g = globals();
    if (g.MakeFile_NoWarning_Flag)
        return Next::GoOn;
    int answer = 0;
    int32_t example = 0;
    if (const auto& f = makeFileHooks().IsExampleChart)
        err::ignoreErrors([&] { example = f(r.chart.GraphFileName); });
    if (example > 0)
        answer = ui::vbYes;
    else if (QORTEX1::startupGlobals().DistributedGAClient)
        answer = ui::vbYes;
    else if (!g.MakeFile_DataSavedAsk_Flag)
        answer = ask(QStringLiteral("The chart being opened has data saved in it.") + CR + CR +
                         QStringLiteral("Using the data saved in the chart allows you to view the chart/data "
                                        "in the exact same state as when it was saved.  However, no other "
                                        "data sources (files, data feeds, etc.) are utilized when using the "
                                        "saved data and therefore no realtime updates or other such data "
                                        "changes will occur.") +
                         CR + CR + QStringLiteral("Do you want to use the data saved in the chart?"),
                     ui::vbYesNoCancel | ui::vbExclamation);
    else
        answer = g.MakeFile_DataSavedAsk_Ret;
    g.MakeFile_DataSavedAsk_Ret = answer;
    g.MakeFile_DataSavedAsk_Flag = true;
    if (answer == ui::vbYes) {
        r.datasavedindex = flagPos + 1;
        return Next::Stop;
    }
    if (answer == ui::vbNo) {
        strip(r);
        return Next::GoOn;
    }
    refreshMainform();
    abortOpen();
    return Next::Stop;
}

// 4.2 An earlier data source of this open kept its saved data: this one points at the opening
// chart's placeholder of the same ticker.
void findSavedDataPlaceholder(Recreation& r)
{
    if (r.ticker.contains(QStringLiteral("(data saved")))
        r.ticker = StripDataSaved(r.ticker) + QStringLiteral(" (data saved");
    for (const auto& src : chartDataSources()) {
        if (src->Symbol.startsWith(r.ticker)) {
            r.ticker = src->Symbol;
            r.fullname = src->name;
            return;
        }
    }
    ui::MsgBox(QStringLiteral("Data Saved unable to restore properly error"), ui::vbOKOnly, modeldetail::msgBoxTitle());
}

// 4. Files and the data saved in the chart. Stop: the placeholder without a look-up.
Next readFilesAndSavedData(Recreation& r)
{
    if (r.code == 140 && r.version >= 1.02) {
        r.paths.add(el(r.arr, 7).toString());
        r.filenames.add(el(r.arr, 8).toString());
        r.filetypes.add(el(r.arr, 9).toInteger());
        return Next::GoOn;
    }
    if (r.code != 230)
        return Next::GoOn;
    const int32_t pos = readMergedFiles(r);
    if (r.version < 1.04)
        return Next::GoOn;
    const auto& g = globals();
    if (el(r.arr, pos).toBool())
        return askDataSaved(r, pos);
    if (g.MakeFile_DataSavedAsk_Flag && g.MakeFile_DataSavedAsk_Ret == ui::vbYes)
        findSavedDataPlaceholder(r);
    else
        strip(r);
    return Next::GoOn;
}

// 6. The catalogue: the ticker in its own category, at a frequency its data serves; failing
// that, the opening chart's placeholder holding saved data for the ticker.
void lookUpInCategory(Recreation& r)
{
    r.instobj = lookUp(r.Category, r.ticker);
    if (r.instobj) {
        const double minfrequency = InstType::record(r.instobj).minfrequency;
        const int32_t base = QORTEX1::FrequencyNew_GetBaseFrequency(r.freq);
        if (minfrequency >= r.freq || base == QORTEX1::kFreqRange || base == QORTEX1::kFreqShares) {
        } else if (r.OtherInstrumentDataFlag) {
            r.freq = minfrequency;
        } else {
            r.instobj = 0;
            r.freqflag = true;
        }
    }
    if (r.instobj)
        return;
    for (const auto& src : chartDataSources()) {
        if (src->Symbol.contains(QStringLiteral("(data saved")) && StripDataSaved(src->Symbol) == r.ticker) {
            r.ticker = src->Symbol;
            r.fullname = src->name;
            const int32_t i = lookUp(r.Category, r.ticker);
            if (i && InstType::record(i).minfrequency >= r.freq)
                r.instobj = i;
            break;
        }
    }
    if (!r.instobj)
        strip(r);
}

// 7. Other categories, in rising order, without a question.
void lookUpInOtherCategories(Recreation& r)
{
    if (r.version < 1.02 || r.instobj)
        return;
    for (int16_t cat = -1; cat <= 20 && !r.instobj; ++cat) {
        if (cat == r.Category)
            continue;
        const int32_t i = lookUp(cat, r.ticker);
        if (i && InstType::record(i).minfrequency >= r.freq)
            r.instobj = i;
    }
}

bool isMapped(const QString& path, int16_t type)
{
    const auto& d = FileModule::directoryGlobals();
    for (int32_t i = 1; i <= d.DirPath.count() && i <= d.DirFileType.count(); ++i) {
        if (d.DirPath.item(i) == path && d.DirFileType.item(i) == type)
            return true;
    }
    return false;
}

bool fileExists(const QString& path)
{
    bool exists = false;
    err::ignoreErrors([&] { exists = platform::FileSys::isFile(path); });
    return exists;
}

// Steps 8 and 9: the directory directoryOf(k) of each saved file k is offered when the file is
// there, no data directory of the file's type maps the directory followed by mapSuffix, and the
// directory was not offered before in this open. Yes maps it (followed by mapSuffix) in the
// saved category; No goes on with the next file or, with noStopsAsking, stops asking; Cancel
// abandons the open. A mapping rebuilds the catalogue and looks again.
Next offerDirectories(Recreation& r, const std::function<QString(int32_t k)>& directoryOf, const QString& mapSuffix,
                      bool noStopsAsking, const std::function<QString(const QString& dir)>& question)
{
    if (r.version < 1.02 || r.instobj)
        return Next::GoOn;
    auto& g = globals();
    auto& d = FileModule::directoryGlobals();
    bool redoflag = false;
    for (int32_t k = 1; k <= r.paths.count(); ++k) {
        const QString dir = directoryOf(k);
        const int16_t type = r.filetypes.item(k);
        if (!fileExists(dir + QLatin1Char('/') + r.filenames.item(k)) || isMapped(dir + mapSuffix, type))
            continue;
        if (g.MakeFile_NoWarning_Flag || g.WarnedDirectories.contains(dir.toUpper()))
            continue;
        g.WarnedDirectories.add(true, dir.toUpper());
        const int answer = ask(question(dir), ui::vbYesNoCancel | ui::vbExclamation);
        refreshMainform();
        if (answer == ui::vbYes) {
            d.DirPath.add(dir + mapSuffix);
            d.DirCategory.add(r.Category);
            d.DirFileType.add(type);
            redoflag = true;
        } else if (answer == ui::vbNo) {
            if (noStopsAsking)
                break;
        } else {
            abortOpen();
            return Next::Stop;
        }
    }
    if (!redoflag)
        return Next::GoOn;
    FileModule::SetPathInstruments();
    FileModule::MakeInstruments();
    return Next::LookAgain;
}

// 8. The saved directories.
Next offerSavedDirectories(Recreation& r)
{
    const QString catText = FileModule::GetCategoryText(r.Category, true, true);
    return offerDirectories(
        r, [&r](int32_t k) { return r.paths.item(k); }, QString(), false, [&](const QString& dir) {
            return QStringLiteral("The chart being opened requires one or more data files from the directory '") +
                   dir.toLower() + QStringLiteral("'.  This directory is not currently mapped to any category.") +
                   CR + CR + QStringLiteral("Would you like this directory mapped to the ") + catText +
                   QStringLiteral(" category?");
        });
}

// 9. The category's default directory.
Next offerCategoryDirectory(Recreation& r)
{
    if (r.version < 1.02 || r.instobj)
        return Next::GoOn;
    const QString catDir = FileModule::DetermineCategoryPath(r.Category);
    return offerDirectories(
        r, [&catDir](int32_t) { return catDir; }, QStringLiteral("/"), true, [&](const QString& dir) {
            return QStringLiteral("The chart being opened could not find the original data files for ") +
                   r.fullname + QStringLiteral(" (") + r.ticker + QStringLiteral(")  However, data for ") + r.ticker +
                   QStringLiteral(" was found in the directory '") + dir.toLower() + QStringLiteral("'.") + CR + CR +
                   QStringLiteral("Would you like this directory to be added to the list of directories "
                                  "that Corvane Trader recognizes as containing market data?");
        });
}

// 10.1 A TradeStation set-up names the missing files and abandons the open.
void reportMissingFiles(const Recreation& r)
{
    QStringList files;
    for (int32_t k = 1; k <= r.paths.count(); ++k)
        files << r.paths.item(k) + QLatin1Char('\\') + r.filenames.item(k);
    if (files.size() == 1)
        ui::MsgBox(QStringLiteral("Corvane Trader could not find the data file '") + files.front().toLower() +
                       QStringLiteral("' necessary to load the specified chart.  To change the data "
                                      "file used by this chart, remap the proper data directory, reload "
                                      "the chart in Corvane Trader, and resave it to disk."),
                   ui::vbOKOnly);
    else
        ui::MsgBox(QStringLiteral("Corvane Trader could not find the data files '") +
                       files.join(QStringLiteral(", ")).toLower() +
                       QStringLiteral("' necessary to load the specified chart.  To change the data "
                                      "files used by this chart, remap the proper data directories, "
                                      "reload the chart in Corvane Trader, and resave it to disk."),
                   ui::vbOKOnly);
    refreshMainform();
    abortOpen();
}

// 10.2 With a list-based real-time server: the ticker from a server list not yet in use, or a
// custom real-time ticker the user agrees to add. True when the ticker became available.
bool findRealTimeTicker(Recreation& r)
{
    const auto& q = QORTEX1::globals();
    if (!((q.RealTimeServer == 6 && !q.RealTimeServer_Markets.isEmpty()) || q.RealTimeServer == 2 ||
          q.RealTimeServer == 7))
        return false;
    if (SearchForTickerInLSTfiles(r.ticker, r.fullname, r.Category, false))
        return true;
    if (ask(modeldetail::msgBoxTitle() + QStringLiteral(" was unable to find ") + r.fullname + QStringLiteral(" (") +
                r.ticker + QStringLiteral(") in any of the unmapped realtime server categories.") + CR + CR +
                QStringLiteral("Would you like to add this ticker to a custom realtime server category?"),
            ui::vbYesNo) != ui::vbYes)
        return false;
    if (r.Category == -2)
        r.Category = -1;
    FileModule::AddCustomRealTimeTicker(r.ticker, r.fullname, r.Category);
    return true;
}

// 10.4 and 10.5 The offer to add data directories through the data sources dialog.
Next offerDataSources(const Recreation& r)
{
    const QString catText = FileModule::GetCategoryText(r.Category, true, true);
    QString prompt;
    if (r.freqflag) {
        prompt = QStringLiteral("The chart being opened requires additional data for ") + r.fullname +
                 QStringLiteral(" (") + r.ticker + QStringLiteral(").  The ") + r.ticker +
                 QStringLiteral(" data already mapped is too high a periodicity to be used in the ") +
                 QORTEX1::GetFrequencyText(r.freq) + QStringLiteral(" Chart being opened.") + CR + CR +
                 QStringLiteral("You must add at least one directory which contains the required data to "
                                "the directories which Corvane Trader recognizes as containing market data "
                                "for the '") +
                 catText + remainder();
    } else {
        prompt = QStringLiteral("The chart being opened requires data for ") + r.fullname + QStringLiteral(" (") +
                 r.ticker +
                 QStringLiteral(").  You must add at least one directory which contains this data to the "
                                "directories which Corvane Trader recognizes as containing market data for "
                                "the '") +
                 catText + remainder();
    }
    const auto& g = globals();
    const int answer = ask(prompt, (g.FileMapMsgNoCancelButtonFlag ? ui::vbYesNo : ui::vbYesNoCancel) | ui::vbQuestion);
    refreshMainform();
    if (answer == ui::vbYes) {
        DataSourcesForm::ShowModal(4);
        return Next::LookAgain;
    }
    if (answer != ui::vbNo)
        abortOpen();
    return Next::Stop;
}

// 10. Nothing found.
Next reportNothingFound(Recreation& r)
{
    if (QORTEX1::startupGlobals().TradeStationExport) {
        reportMissingFiles(r);
        return Next::Stop;
    }
    if (findRealTimeTicker(r))
        return Next::LookAgain;
    return offerDataSources(r);
}

// Steps 6 to 10, repeated while a step made more data available.
void searchCatalogue(Recreation& r)
{
    for (;;) {
        lookUpInCategory(r);
        lookUpInOtherCategories(r);
        Next next = offerSavedDirectories(r);
        if (next == Next::GoOn)
            next = offerCategoryDirectory(r);
        if (next == Next::GoOn)
            next = r.instobj ? Next::Stop : reportNothingFound(r);
        if (next != Next::LookAgain)
            return;
    }
}

// 12.2 The first " (data saved)" or " (data saved #n)" suffix that makes the ticker unique.
QString dataSavedSuffix(const QString& ticker)
{
    const QString suffix = QStringLiteral(" (data saved)");
    if (InstType::IsUniqueInstTicker(ticker + suffix))
        return suffix;
    for (int n = 2; n <= 1000; ++n) {
        const QString s = QStringLiteral(" (data saved #") + QString::number(n) + QLatin1Char(')');
        if (InstType::IsUniqueInstTicker(ticker + s))
            return s;
    }
    return suffix;
}

// 12.4 The placeholder holding the chart's saved data becomes an instrument of the catalogue.
void registerSavedData(const Recreation& r, const std::shared_ptr<MergeObject>& node)
{
    node->data()->setPropertyarray(el(r.arr, r.datasavedindex));
    node->SaveDataValues = -1;
    auto& cat = InstType::catalogue();
    cat.Instruments = InstType::typeinstcol(r.Category);
    const int32_t idx =
        InstType::zzz_getinfopackage(QString(), r.ticker, r.fullname, 0, 0, r.freq, r.Category, true);
    InstType::AddInst(r.ticker, idx);
    node->instarrayindex = idx;
    InstType::mergeobjcol(InstType::record(idx)).add(node, InstType::nodeCacheKey(r.freq, r.AfterHoursFlag));
}

// 12. The placeholder: a merged instrument that keeps the saved description.
std::shared_ptr<Node> makePlaceholder(Recreation& r)
{
    auto& g = globals();
    if (g.MakeFile_ForceNull_Flag && !r.OtherInstrumentDataFlag) {
        g.MakeFile_ForceNull_Flag_Ticker = r.ticker;
        r.ticker = QStringLiteral("~");
    }
    if (r.datasavedindex > 0) {
        r.ticker = StripDataSaved(r.ticker);
        const QString suffix = dataSavedSuffix(r.ticker);
        r.ticker += suffix;
        if (!r.fullname.isEmpty())
            r.fullname += suffix;
    }
    auto node = std::make_shared<MergeObject>();
    node->SetupNull(r.ticker, r.Category, r.fullname, r.paths, r.filenames, r.filetypes, r.filecolumnnames,
                    r.chart.readable ? r.chart.frequency : 6.0);
    if (r.datasavedindex > 0)
        registerSavedData(r, node);
    return node;
}

} // namespace

std::shared_ptr<Node> MakeFile2(const rt::Variant& a, bool OtherInstrumentDataFlag)
{
    CORV_PROC("ObjectModule", "MakeFile2");
    const auto& g = globals();
    Recreation r(a, OtherInstrumentDataFlag);
    if (!g.MakeFile_Abort_Flag) {
        if (!checkArray(r))
            return nullptr;
        readDescription(r);
        takeWantedFrequency(r);
        // 5. No look-up while every data source becomes a placeholder.
        if (readFilesAndSavedData(r) == Next::GoOn && !g.MakeFile_ForceNull_Flag)
            searchCatalogue(r);
        // 11. Found.
        if (r.instobj && !g.MakeFile_Abort_Flag)
            return InstType::instfileobj(r.instobj, r.freq, r.AfterHoursFlag, false, false, r.chart.FirstDateLoaded);
    }
    return makePlaceholder(r);
}

} // namespace corv::ObjectModule
