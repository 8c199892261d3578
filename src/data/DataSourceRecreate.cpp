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

} // namespace

std::shared_ptr<Node> MakeFile2(const rt::Variant& a, bool OtherInstrumentDataFlag)
{
    CORV_PROC("ObjectModule", "MakeFile2");
    auto& g = globals();
    const QString title = modeldetail::msgBoxTitle();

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
    const ChartValues chart = chartValues();
    static const rt::VArray kNoArray;
    const rt::VArray& arr = a.isArray() ? a.array() : kNoArray;

    auto abort = [&] { g.MakeFile_Abort_Flag = true; };

    if (!g.MakeFile_Abort_Flag) {
        // 1. The array's frame.
        if (numericOr(el(arr, 1)) != kMarker) {
            ui::MsgBox(QStringLiteral("Error - Invalid array in makefile setup"), ui::vbOKOnly, title);
            abort();
            return nullptr;
        }
        const double codeValue = numericOr(el(arr, 2));
        const int16_t code = codeValue == 140 ? 140 : codeValue == 230 ? 230 : codeValue == 270 ? 270 : 0;
        if (code == 0) {
            ui::MsgBox(QStringLiteral("Error - Invalid object (") + textOf(el(arr, 2)) +
                           QStringLiteral(" in makefile setup"),
                       ui::vbOKOnly, title);
            abort();
            return nullptr;
        }
        const double version = numericOr(el(arr, 3));
        if (code == 270 && !(version == 1 || version == 1.1 || version == 1.2)) {
            ui::MsgBox(QStringLiteral("Error - Invalid composite ticker version (") + textOf(el(arr, 3)) +
                           QStringLiteral(" in makefile setup"),
                       ui::vbOKOnly, title);
            abort();
            return nullptr;
        }
        if (code != 270 && !(version == 1 || version == 1.01 || version == 1.02 || version == 1.03 || version == 1.04)) {
            ui::MsgBox(QStringLiteral("Error - Invalid version (") + textOf(el(arr, 3)) +
                           QStringLiteral(" in makefile setup"),
                       ui::vbOKOnly, title);
            abort();
            return nullptr;
        }

        // 2. The saved description.
        if (code == 270) {
            ticker = el(arr, 4).toString();
            fullname = el(arr, 5).toString();
            Category = el(arr, 6).toInteger();
            if (version <= 1.1) {
                // Restoring the old saved cluster registers the nodes it refers to in the pass.
                auto dropped = std::make_shared<datacluster>();
                dropped->setPropertyarray(el(arr, 7));
            }
        } else {
            ticker = el(arr, 4).toString();
            if (ticker == QStringLiteral("~") && OtherInstrumentDataFlag && !g.MakeFile_ForceNull_Flag_Ticker.isEmpty())
                ticker = g.MakeFile_ForceNull_Flag_Ticker;
            // An empty ticker or name takes the (first) data file's name.
            const int32_t fileNameElement = code == 140 ? 8 : 9;
            if (version >= 1.02 && ticker.isEmpty())
                ticker = textOf(el(arr, fileNameElement));
            Category = el(arr, 5).toInteger();
            if (version >= 1.01) {
                fullname = el(arr, 6).toString();
                if (version >= 1.02 && fullname.isEmpty())
                    fullname = textOf(el(arr, fileNameElement));
            }
        }

        // 3. The frequency wanted.
        if (chart.readable) {
            freq = chart.frequency;
            AfterHoursFlag = chart.AfterHoursFlag;
            const auto& q = QORTEX1::globals();
            if (q.NewIndicatorfrequency != 0) {
                freq = q.NewIndicatorfrequency;
                AfterHoursFlag = q.NewIndicatorAfterHoursFlag;
            }
        }

        // 4. Files and the data saved in the chart.
        bool goPlaceholder = false;
        if (code == 140 && version >= 1.02) {
            paths.add(el(arr, 7).toString());
            filenames.add(el(arr, 8).toString());
            filetypes.add(el(arr, 9).toInteger());
        } else if (code == 230) {
            const int32_t n = el(arr, 7).toLong();
            if (n < 0 || (n > 0 && 7 + 3 * int64_t(n) > int64_t(arr.ubound())))
                err::raise(9, QStringLiteral("Saved data source lists more files than it holds"));
            int32_t pos = 8;
            for (int32_t k = 0; k < n; ++k, pos += 3) {
                paths.add(el(arr, pos).toString());
                filenames.add(el(arr, pos + 1).toString());
                filetypes.add(el(arr, pos + 2).toInteger());
            }
            if (version >= 1.03) {
                const int32_t m = el(arr, pos).toLong();
                if (m < 0 || (m > 0 && int64_t(pos) + m > int64_t(arr.ubound())))
                    err::raise(9, QStringLiteral("Saved data source lists more column names than it holds"));
                for (int32_t k = 1; k <= m; ++k)
                    filecolumnnames.add(el(arr, pos + k).toString());
                pos += m + 1;
            }
            if (version >= 1.04) {
                const bool dataSaved = el(arr, pos).toBool();
                if (dataSaved) {
                    if (!g.MakeFile_NoWarning_Flag) {
                        int answer = 0;
                        int32_t example = 0;
                        if (const auto& f = makeFileHooks().IsExampleChart)
                            err::ignoreErrors([&] { example = f(chart.GraphFileName); });
                        if (example > 0)
                            answer = ui::vbYes;
                        else if (QORTEX1::startupGlobals().DistributedGAClient)
                            answer = ui::vbYes;
                        else if (!g.MakeFile_DataSavedAsk_Flag)
                            answer = ask(
                                QStringLiteral("The chart being opened has data saved in it.") + CR + CR +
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
                            datasavedindex = pos + 1;
                            goPlaceholder = true;
                        } else if (answer == ui::vbNo) {
                            ticker = StripDataSaved(ticker);
                            fullname = StripDataSaved(fullname);
                        } else {
                            refreshMainform();
                            abort();
                            goPlaceholder = true;
                        }
                    }
                } else if (g.MakeFile_DataSavedAsk_Flag && g.MakeFile_DataSavedAsk_Ret == ui::vbYes) {
                    if (ticker.contains(QStringLiteral("(data saved")))
                        ticker = StripDataSaved(ticker) + QStringLiteral(" (data saved");
                    bool found = false;
                    for (const auto& src : chartDataSources()) {
                        if (src->Symbol.startsWith(ticker)) {
                            ticker = src->Symbol;
                            fullname = src->name;
                            found = true;
                            break;
                        }
                    }
                    if (!found)
                        ui::MsgBox(QStringLiteral("Data Saved unable to restore properly error"), ui::vbOKOnly, title);
                } else {
                    ticker = StripDataSaved(ticker);
                    fullname = StripDataSaved(fullname);
                }
            }
        }

        // 5. No look-up while every data source becomes a placeholder.
        if (!goPlaceholder && !g.MakeFile_ForceNull_Flag) {
            for (;;) {
                // 6. The catalogue.
                instobj = lookUp(Category, ticker);
                if (instobj) {
                    const double minfrequency = InstType::record(instobj).minfrequency;
                    const int32_t base = QORTEX1::FrequencyNew_GetBaseFrequency(freq);
                    if (minfrequency >= freq || base == QORTEX1::kFreqRange || base == QORTEX1::kFreqShares) {
                    } else if (OtherInstrumentDataFlag) {
                        freq = minfrequency;
                    } else {
                        instobj = 0;
                        freqflag = true;
                    }
                }
                if (!instobj) {
                    for (const auto& src : chartDataSources()) {
                        if (src->Symbol.contains(QStringLiteral("(data saved")) && StripDataSaved(src->Symbol) == ticker) {
                            ticker = src->Symbol;
                            fullname = src->name;
                            const int32_t i = lookUp(Category, ticker);
                            if (i && InstType::record(i).minfrequency >= freq)
                                instobj = i;
                            break;
                        }
                    }
                    if (!instobj) {
                        ticker = StripDataSaved(ticker);
                        fullname = StripDataSaved(fullname);
                    }
                }

                // 7. Other categories, in rising order.
                if (version >= 1.02 && !instobj) {
                    for (int16_t cat = -1; cat <= 20 && !instobj; ++cat) {
                        if (cat == Category)
                            continue;
                        const int32_t i = lookUp(cat, ticker);
                        if (i && InstType::record(i).minfrequency >= freq)
                            instobj = i;
                    }
                }

                auto& d = FileModule::directoryGlobals();
                auto mapped = [&](const QString& path, int16_t type) {
                    for (int32_t i = 1; i <= d.DirPath.count() && i <= d.DirFileType.count(); ++i) {
                        if (d.DirPath.item(i) == path && d.DirFileType.item(i) == type)
                            return true;
                    }
                    return false;
                };
                // A directory the user agreed to map, and the catalogue rebuilt after the mapping.
                auto mapDirectory = [&](const QString& path, int16_t type) {
                    d.DirPath.add(path);
                    d.DirCategory.add(Category);
                    d.DirFileType.add(type);
                };
                auto rebuildCatalogue = [] {
                    FileModule::SetPathInstruments();
                    FileModule::MakeInstruments();
                };
                auto fileExists = [](const QString& path) {
                    bool exists = false;
                    err::ignoreErrors([&] { exists = platform::FileSys::isFile(path); });
                    return exists;
                };
                const QString catText = FileModule::GetCategoryText(Category, true, true);

                // 8. The saved directories.
                if (version >= 1.02 && !instobj) {
                    bool redoflag = false;
                    bool cancelled = false;
                    for (int32_t k = 1; k <= paths.count() && !cancelled; ++k) {
                        const QString dir = paths.item(k);
                        const int16_t type = filetypes.item(k);
                        if (!fileExists(dir + QLatin1Char('/') + filenames.item(k)) || mapped(dir, type))
                            continue;
                        if (g.MakeFile_NoWarning_Flag || g.WarnedDirectories.contains(dir.toUpper()))
                            continue;
                        g.WarnedDirectories.add(true, dir.toUpper());
                        const int answer = ask(
                            QStringLiteral("The chart being opened requires one or more data files from the directory '") +
                                dir.toLower() +
                                QStringLiteral("'.  This directory is not currently mapped to any category.") + CR + CR +
                                QStringLiteral("Would you like this directory mapped to the ") + catText +
                                QStringLiteral(" category?"),
                            ui::vbYesNoCancel | ui::vbExclamation);
                        refreshMainform();
                        if (answer == ui::vbYes) {
                            mapDirectory(dir, type);
                            redoflag = true;
                        } else if (answer != ui::vbNo) {
                            cancelled = true;
                        }
                    }
                    if (cancelled) {
                        abort();
                        break;
                    }
                    if (redoflag) {
                        rebuildCatalogue();
                        continue;
                    }
                }

                // 9. The category's default directory.
                if (version >= 1.02 && !instobj) {
                    bool redoflag = false;
                    bool cancelled = false;
                    const QString catDir = FileModule::DetermineCategoryPath(Category);
                    for (int32_t k = 1; k <= paths.count(); ++k) {
                        const int16_t type = filetypes.item(k);
                        if (!fileExists(catDir + QLatin1Char('/') + filenames.item(k)) ||
                            mapped(catDir + QLatin1Char('/'), type))
                            continue;
                        if (g.MakeFile_NoWarning_Flag || g.WarnedDirectories.contains(catDir.toUpper()))
                            continue;
                        g.WarnedDirectories.add(true, catDir.toUpper());
                        const int answer = ask(
                            QStringLiteral("The chart being opened could not find the original data files for ") +
                                fullname + QStringLiteral(" (") + ticker + QStringLiteral(")  However, data for ") +
                                ticker + QStringLiteral(" was found in the directory '") + catDir.toLower() +
                                QStringLiteral("'.") + CR + CR +
                                QStringLiteral("Would you like this directory to be added to the list of directories "
                                               "that Corvane Trader recognizes as containing market data?"),
                            ui::vbYesNoCancel | ui::vbExclamation);
                        refreshMainform();
                        if (answer == ui::vbYes) {
                            mapDirectory(catDir + QLatin1Char('/'), type);
                            redoflag = true;
                        } else if (answer == ui::vbNo) {
                            break;
                        } else {
                            cancelled = true;
                            break;
                        }
                    }
                    if (cancelled) {
                        abort();
                        break;
                    }
                    if (redoflag) {
                        rebuildCatalogue();
                        continue;
                    }
                }

                if (instobj)
                    break;

                // 10. Nothing found.
                if (QORTEX1::startupGlobals().TradeStationExport) {
                    QStringList files;
                    for (int32_t k = 1; k <= paths.count(); ++k)
                        files << paths.item(k) + QLatin1Char('\\') + filenames.item(k);
                    if (files.size() == 1)
                        ui::MsgBox(QStringLiteral("Corvane Trader could not find the data file '") +
                                       files.front().toLower() +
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
                    abort();
                    break;
                }

                bool TickerFound = false;
                const auto& q = QORTEX1::globals();
                if ((q.RealTimeServer == 6 && !q.RealTimeServer_Markets.isEmpty()) || q.RealTimeServer == 2 ||
                    q.RealTimeServer == 7) {
                    if (SearchForTickerInLSTfiles(ticker, fullname, Category, false)) {
                        TickerFound = true;
                    } else if (ask(title + QStringLiteral(" was unable to find ") + fullname + QStringLiteral(" (") +
                                       ticker +
                                       QStringLiteral(") in any of the unmapped realtime server categories.") + CR +
                                       CR +
                                       QStringLiteral(
                                           "Would you like to add this ticker to a custom realtime server category?"),
                                   ui::vbYesNo) == ui::vbYes) {
                        if (Category == -2)
                            Category = -1;
                        FileModule::AddCustomRealTimeTicker(ticker, fullname, Category);
                        TickerFound = true;
                    }
                }
                if (TickerFound)
                    continue;

                QString prompt;
                if (freqflag) {
                    prompt = QStringLiteral("The chart being opened requires additional data for ") + fullname +
                             QStringLiteral(" (") + ticker + QStringLiteral(").  The ") + ticker +
                             QStringLiteral(" data already mapped is too high a periodicity to be used in the ") +
                             QORTEX1::GetFrequencyText(freq) + QStringLiteral(" Chart being opened.") + CR + CR +
                             QStringLiteral("You must add at least one directory which contains the required data to "
                                            "the directories which Corvane Trader recognizes as containing market data "
                                            "for the '") +
                             catText + remainder();
                } else {
                    prompt = QStringLiteral("The chart being opened requires data for ") + fullname +
                             QStringLiteral(" (") + ticker +
                             QStringLiteral(").  You must add at least one directory which contains this data to the "
                                            "directories which Corvane Trader recognizes as containing market data for "
                                            "the '") +
                             catText + remainder();
                }
                const int answer =
                    ask(prompt, (g.FileMapMsgNoCancelButtonFlag ? ui::vbYesNo : ui::vbYesNoCancel) | ui::vbQuestion);
                refreshMainform();
                if (answer == ui::vbYes) {
                    DataSourcesForm::ShowModal(4);
                    continue;
                }
                if (answer != ui::vbNo)
                    abort();
                break;
            }
        }

        // 11. Found.
        if (instobj && !g.MakeFile_Abort_Flag)
            return InstType::instfileobj(instobj, freq, AfterHoursFlag, false, false, chart.FirstDateLoaded);
    }

    // 12. The placeholder.
    if (g.MakeFile_ForceNull_Flag && !OtherInstrumentDataFlag) {
        g.MakeFile_ForceNull_Flag_Ticker = ticker;
        ticker = QStringLiteral("~");
    }
    if (datasavedindex > 0) {
        ticker = StripDataSaved(ticker);
        QString suffix = QStringLiteral(" (data saved)");
        if (!InstType::IsUniqueInstTicker(ticker + suffix)) {
            for (int n = 2; n <= 1000; ++n) {
                const QString s = QStringLiteral(" (data saved #") + QString::number(n) + QLatin1Char(')');
                if (InstType::IsUniqueInstTicker(ticker + s)) {
                    suffix = s;
                    break;
                }
            }
        }
        ticker += suffix;
        if (!fullname.isEmpty())
            fullname += suffix;
    }
    auto node = std::make_shared<MergeObject>();
    node->SetupNull(ticker, Category, fullname, paths, filenames, filetypes, filecolumnnames,
                    chart.readable ? chart.frequency : 6.0);
    if (datasavedindex > 0) {
        node->data()->setPropertyarray(el(arr, datasavedindex));
        node->SaveDataValues = -1;
        auto& cat = InstType::catalogue();
        cat.Instruments = InstType::typeinstcol(Category);
        const int32_t idx = InstType::zzz_getinfopackage(QString(), ticker, fullname, 0, 0, freq, Category, true);
        InstType::AddInst(ticker, idx);
        node->instarrayindex = idx;
        InstType::mergeobjcol(InstType::record(idx)).add(node, InstType::nodeCacheKey(freq, AfterHoursFlag));
    }
    return node;
}

} // namespace corv::ObjectModule
