// The chart file's save and open on the chart window: FileSave, KillAutoSavedFile, FileOpen and
// zzz_FileOpenRefresh.

#include "chart/ChartFile.h"
#include "chart/ChartFrame.h"
#include "chart/ChartOpenState.h"
#include "chart/DataSourceSymbol.h"
#include "chart/Graph_Window.h"

#include "controls/GraphControl.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/FileSys.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/InstType.h"
#include "dialogs/HelpMod.h"
#include "indicators/IndicatorObject.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "orders/AlertFormNew.h"
#include "realtime/RealTime.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <cmath>

namespace corv {

namespace {

const QString& msgBoxTitle()
{
    return QORTEX1::startupGlobals().MSGBOXTITLE;
}

// The wait cursor for the life of a scope (HourGlassBegin / HourGlassEnd).
class HourGlass {
public:
    HourGlass() : old_(QORTEX1::HourGlassBegin()) {}
    ~HourGlass() { QORTEX1::HourGlassEnd(old_); }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;

private:
    int16_t old_;
};

QString saveError(const QString& file, const char* reason)
{
    return QStringLiteral("Error trying to save '") + file + QStringLiteral("'.  ") + QString::fromLatin1(reason);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Save

bool Graph_Window::FileSave(QString& file, bool AutoSaveFlag)
{
    CORV_PROC("Graph_Window", "FileSave");
    err::TitleScope title(QStringLiteral("GraphWin FileSave"));
    HourGlass wait;
    ChartFrame& host = chartFrame();
    const QString oldName = GraphName;
    if (!AutoSaveFlag) {
        if (file.isEmpty()) {
            file = GraphFileName;
        } else {
            GraphFileName = file;
            host.setCurrentWorkspaceChangesMade(true);
        }
        GraphName = platform::FileSys::fileName(GraphFileName);
    }
    host.showStatusCaption(QStringLiteral("Saving ") + file);
    rt::VArray props;
    Getpropertyarray(props);
    const bool result = writeChartFile(file, props);
    host.hideStatusCaption();
    setWindowTitle(GraphName);
    if (GraphName != oldName && QORTEX1::globals().AlertFormLoaded && !AutoSaveFlag) {
        if (AlertFormNew* alerts = AlertFormNew::current()) {
            alerts->Rename_Chart(GraphName, uniqueid);
            alerts->Remove_Alerts(0, QString(), uniqueid, 0);
        }
        // The chart's alerts are listed again under the new name (zzz_Process_Alerts): the
        // chart lists none yet.
    }
    if (result) {
        ChangesMade = false;
        ChangesMadeBrokerageFills = false;
    }
    host.menu_update();
    if (result && !AutoSaveFlag)
        KillAutoSavedFile();
    return result;
}

// Steps 5 to 7 of the save: the replace check, then the whole file written under a temporary
// name beside the target and renamed over it only when complete.
bool Graph_Window::writeChartFile(const QString& file, const rt::VArray& props)
{
    const QFileInfo info(file);
    if (info.exists() && (!info.isWritable() || platform::FileSys::isReadOnly(file))) {
        ui::MsgBox(saveError(file, "The existing file is 'read only' or currently being used by another application."),
                   ui::vbExclamation, msgBoxTitle());
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        ui::MsgBox(saveError(file, "Could not open the file for writing.  Make sure the file is not already being used by "
                                   "another application, marked 'read only', protected and that there is enough disk "
                                   "space to write the file."),
                   ui::vbExclamation, msgBoxTitle());
        return false;
    }
    bool written = err::tryRun([&] { ChartFile::write(out, props); }) && out.commit();
    if (!written) {
        out.cancelWriting();
        ui::MsgBox(saveError(file, "There may not be enough disk space available."), ui::vbExclamation, msgBoxTitle());
    }
    return written;
}

void Graph_Window::KillAutoSavedFile(const QString& path)
{
    CORV_PROC("Graph_Window", "KillAutoSavedFile");
    const QString target = path.isEmpty() ? AutoSaveFileName : path;
    if (target.isEmpty())
        return;
    if (QFileInfo::exists(target)) {
        platform::FileSys::setReadOnly(target, false);
        QFile::remove(target); // a copy in use stays; its name is forgotten all the same
    }
    if (AutoSaveFileName == target)
        AutoSaveFileName.clear();
}

// ---------------------------------------------------------------------------------------------
// Open

bool Graph_Window::FileOpen(const QString& file, const QString& targetsymbol, bool showgraphwindow, bool NotExporting,
                            const std::vector<int32_t>& TemplateInstruments, double Templatefrequency,
                            float TemplateFirstDateLoaded)
{
    CORV_PROC("Graph_Window", "FileOpen");
    auto& q = QORTEX1::globals();
    auto& om = ObjectModule::globals();
    auto& open = ChartOpen::globals();
    auto& errorState = ErrorMod::globals();
    ChartFrame& host = chartFrame();

    // 1. The per-open lists of reported custom indicators and failed user libraries.
    q.GlobalNotSave = std::make_shared<rt::Collection>();
    q.GlobalDLLCantLoadList = std::make_shared<rt::Collection>();

    // 2. The file must exist.
    const auto found = err::tryRun([&] { return platform::FileSys::findCaseInsensitive(file); });
    const QString real = found ? *found : QString();
    if (real.isEmpty() || !QFileInfo(real).isFile()) {
        if (NotExporting)
            ui::MsgBox(QStringLiteral("Could not find the chart file '") + file
                           + QStringLiteral("'.  Please check that the path and filename are specified correctly."),
                       ui::vbQuestion, msgBoxTitle());
        return false;
    }

    // 3 to 7. Read the array.
    errorState.ErrorFileOpenFileName = file;
    programProgress().ShowPercent(QStringLiteral("Reading ") + file);
    rt::VArray props;
    if (!readChartFile(real, props))
        return false;

    // 8, 9. Prepare the rebuild; a template is built at its own frequency.
    om.MakeFile_Abort_Flag = false;
    om.MakeFile_RefreshNames = false;
    om.MakeFile_DataSavedAsk_Flag = false;
    om.MakeFile_OldVersion_Message.clear();
    om.WarnedDirectories = rt::KeyedList<bool>();
    q.CurrentChart = this;
    GraphFileName = file;
    const bool templateMode = Templatefrequency != 0;
    if (templateMode) {
        om.MakeFile_ForceNull_Flag = true;
        om.MakeFile_ForceNull_Flag_Ticker.clear();
        open.LoadFrequencyOverride = QORTEX1::FrequencyNew_ConvertOldFrequency(Templatefrequency);
        open.LoadAfterHoursOverride = false;
    }

    // 10. Rebuild. A run-time error in it goes to the central handler; after it the chart is
    // not usable.
    const bool rebuilt = err::guardOr([&] {
        Setpropertyarray(props);
        return true;
    }, false);

    // 11. Undo the template settings.
    om.MakeFile_ForceNull_Flag = false;
    open.LoadFrequencyOverride = 0;
    open.LoadAfterHoursOverride = false;
    om.MakeFile_OldVersion_Message.clear();
    programProgress().HidePercent();
    q.CurrentChart = nullptr;

    // 12 to 14.
    bool result = false;
    if (om.MakeFile_Abort_Flag || !rebuilt) {
        om.MakeFile_Abort_Flag = false;
    } else {
        // The names of the object graph are refreshed by the rebuild of the graph itself
        // (MakeFile_RefreshNames); the chart holds none of its own.
        if (templateMode) {
            finishTemplateOpen(TemplateInstruments, TemplateFirstDateLoaded);
            if (om.MakeFile_Abort_Flag) {
                om.MakeFile_Abort_Flag = false;
                ChangesMade = false;
                ChangesMadeBrokerageFills = false;
            } else {
                Pego1->setVisible(true);
                ChangesMade = true;
                result = zzz_FileOpenRefresh(targetsymbol, showgraphwindow);
            }
            Qortex2::globals().ChartTemplateFlag = false;
        } else {
            // 14.1 The chart's times follow the user's time zone of today.
            const double current = fileObjectServices().UserTimeZoneDiff;
            if (SavedTimeZoneDiff != current) {
                const int32_t walk = ++open.RefreshUserTimeZoneIdCount;
                if (OBJ_TimeZoneChange(current - SavedTimeZoneDiff, walk, true)) {
                    ui::MsgBox(QStringLiteral("The chart being loaded was created with a different time zone than the "
                                              "current time zone setting.  Time indicators on the chart have been shifted "
                                              "to work with the current time zone setting."),
                               ui::vbOKOnly, msgBoxTitle());
                    host.Refresh();
                }
            }
            // 14.2 The frequencies offered stop at the finest the chart's instruments have.
            ChartMinFrequency = 28.0;
            for (int32_t p = 1; p <= Files.count(); ++p) {
                const auto& source = Files.item(p);
                if (!source || source->instarrayindex <= 0)
                    continue;
                const auto mf = err::tryRun([&] { return InstType::record(source->instarrayindex).minfrequency; });
                if (mf && *mf < ChartMinFrequency)
                    ChartMinFrequency = *mf;
            }
            if (ChartMinFrequency == 28.0)
                ChartMinFrequency = frequency;
            // 14.3
            GraphFileName = file;
            GraphName = platform::FileSys::fileName(file);
            setWindowTitle(GraphName);
            ChangesMade = false;
            ChangesMadeBrokerageFills = false;
            // 14.4, 14.5
            host.showStatusCaption(QStringLiteral("Intializing ") + GraphName);
            result = zzz_FileOpenRefresh(targetsymbol, showgraphwindow);
            host.hideStatusCaption();
            if (om.MakeFile_Abort_Flag) {
                om.MakeFile_Abort_Flag = false;
                ChangesMade = false;
                ChangesMadeBrokerageFills = false;
                result = false;
            }
        }
        // 15. A copy saved while a wizard was open reopens that wizard.
        if (result && !AutoSaveCollection.empty()) {
            const int16_t code = ObjectModule::classCode(AutoSaveCollection.front().get());
            if (code == ObjType::kPrediction)
                host.Insert_Prediction_MenuItem_Click(*this);
            else if (code == ObjType::kTradingStrategy)
                host.Insert_TradingSignal_MenuItem_Click(*this);
        }
    }
    // 16 to 18. Templates the open changed are written back.
    om.MakeFile_DataSavedAsk_Flag = false;
    const auto& installed = ObjectModule::templates().SaveInds;
    for (int32_t k = 1; k <= installed.count(); ++k) {
        const auto& tpl = installed.item(k);
        if (tpl && tpl->SaveObj && tpl->SaveObj->NeedsResaving) {
            tpl->SetCustomPtrs3();
            tpl->SaveAsTemplate();
        }
    }
    errorState.ErrorFileOpenFileName.clear();
    return result;
}

// Steps 4 to 7 of the open: the upper bound and the elements, with the message loop pumped and
// the progress moved from 0 to 50 percent. A damaged file shows its message and changes nothing.
bool Graph_Window::readChartFile(const QString& file, rt::VArray& props)
{
    auto& errorState = ErrorMod::globals();
    const QString shown = errorState.ErrorFileOpenFileName;
    auto fail = [&](long number) {
        programProgress().HidePercent();
        ui::MsgBox(QStringLiteral("Error trying to open '") + shown + QStringLiteral("' (") + QString::number(number)
                       + QStringLiteral(").  The file is not a valid Corvane Trader chart file."),
                   ui::vbQuestion, msgBoxTitle());
        errorState.ErrorFileOpenFileName.clear();
        return false;
    };
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(75); // path/file access error
    const auto n = err::tryRun([&] { return ChartFile::readUpperBound(in); });
    if (!n)
        return fail(err::Err().Number);
    if (*n == 0) {
        in.close();
        programProgress().HidePercent();
        ui::MsgBox(QStringLiteral("'") + shown + QStringLiteral("' is not a valid Corvane Trader chart file."),
                   ui::vbQuestion, msgBoxTitle());
        errorState.ErrorFileOpenFileName.clear();
        return false;
    }
    const qint64 length = in.size();
    ChartFile::ReadHooks hooks;
    hooks.before = [] { QORTEX1::DoEventsLog(QStringLiteral("FileOpen")); };
    hooks.after = [length](qint64 position) {
        if (length > 0) {
            auto percent = int16_t(std::lround(double(position) * 50.0 / double(length)));
            programProgress().UpdatePercent(percent);
        }
    };
    auto read = err::tryRun([&] { return ChartFile::readElements(in, *n, hooks); });
    if (!read)
        return fail(err::Err().Number);
    props = std::move(*read);
    return true;
}

// Step 13 of the open: a template takes the program's default look and the chosen instruments.
void Graph_Window::finishTemplateOpen(const std::vector<int32_t>& TemplateInstruments, float TemplateFirstDateLoaded)
{
    takeDefaultLook();
    // The series take the price and volume colours when they are rebuilt with the chart's graph.
    ChartMinFrequency = 27.0;
    for (int32_t index : TemplateInstruments) {
        const auto mf = err::tryRun([&] { return InstType::record(index).minfrequency; });
        if (mf && *mf < ChartMinFrequency)
            ChartMinFrequency = *mf;
    }
    if (TemplateFirstDateLoaded != 0) {
        FirstDateLoaded = double(TemplateFirstDateLoaded);
        FirstDateLoadedFlag = -1;
    }
    if (!TemplateInstruments.empty()) {
        const auto cat = err::tryRun([&] { return InstType::InstCategory(TemplateInstruments.front()); });
        if (cat)
            Category = *cat;
    }
    GraphFileName.clear();
    GraphName.clear();
    Qortex2::globals().ChartTemplateFlag = true;
    // The template's pages are replaced by pages of the chosen instruments.
    instruments = TemplateInstruments;
    datanumber = instruments.empty() ? 0 : 1;
}

bool Graph_Window::zzz_FileOpenRefresh(const QString& targetsymbol, bool showgraphwindow)
{
    CORV_PROC("Graph_Window", "zzz_FileOpenRefresh");
    if (!targetsymbol.isEmpty()) {
        // The chart's pages by their data sources; a template whose pages are not yet replaced
        // by those of its instruments looks at the instruments.
        int32_t page = 0;
        for (int32_t p = 1; p <= Files.count() && page == 0; ++p) {
            const auto symbol = err::tryRun([&] { return chartdetail::dataSourceSymbol(Files.item(p).get()); });
            if (symbol && symbol->compare(targetsymbol, Qt::CaseInsensitive) == 0)
                page = p;
        }
        for (size_t p = 0; Files.isEmpty() && p < instruments.size() && page == 0; ++p) {
            const auto symbol = err::tryRun([&] { return InstType::record(instruments[p]).Symbol; });
            if (symbol && symbol->compare(targetsymbol, Qt::CaseInsensitive) == 0)
                page = int32_t(p) + 1;
        }
        if (page == 0) {
            ui::MsgBox(QStringLiteral("The chart '") + GraphFileName
                           + QStringLiteral("' does not contain a chart page based upon the instrument whose ticker symbol is '")
                           + targetsymbol + QStringLiteral("'."),
                       ui::vbQuestion, msgBoxTitle());
            return false;
        }
        datanumber = page;
        if (page <= Files.count() && page <= DataClusters.count()) {
            file_pnt = Files.item(page);
            GraphSeriesHost::data = DataClusters.item(page);
        }
    }
    ChartFrame& host = chartFrame();
    if (showgraphwindow) {
        // The chart's data catalogue; a failure there ends the open.
        GetDataCollection_Init();
        if (ObjectModule::globals().MakeFile_Abort_Flag)
            return false;
        if (!unloading_) {
            err::TitleScope title(QStringLiteral("FORefresh"));
            show();
            repaint();
        }
        host.menu_update();
        if (!Qortex2::globals().ChartTemplateFlag)
            HelpMod::SetExampleHelp(GraphFileName, false);
        host.Tutorial_Update();
    } else {
        // A hidden chart only recalculates the data of its current page; a distributed-optimisation
        // client that shows no windows also loads the window, unseen.
        if (QORTEX1::startupGlobals().DistributedGAClientHidden) {
            GetDataCollection_Init();
            loadWindow();
            frameWindow()->hide();
        }
        const int32_t refreshid = ObjectModule::NewRefreshId();
        RealTime::RTOneConnectStatus() = 1;
        const auto done = qScopeGuard([] { RealTime::RTOneConnectStatus() = 0; });
        // A failure is reported; the open goes on.
        if (const auto page = GraphSeriesHost::data)
            err::guard([&] {
                page->Refresh(uniqueid, datanumber, refreshid, 0, 0, rt::Variant(), FirstDateLoaded, LastDateLoaded,
                              datacluster::kTrue);
            });
    }
    return true;
}

} // namespace corv
