#include "data/FileModule.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/HandlerEntry.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/platform/FileSys.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/settings/DirectoryList.h"
#include "core/startup/StartupState.h"
#include "core/startup/StartupSteps.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/DataSourcesForm.h"
#include "data/FileObject.h"

#include <QDateTime>
#include <QFileInfo>

namespace corv::FileModule {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void SetDefaultFiles()
{
    CORV_PROC("FileModule", "SetDefaultFiles");
    Globals& g = globals();
    auto& d = directoryGlobals();
    const int16_t server = QORTEX1::globals().RealTimeServer;
    const bool firstRun = !QORTEX1::startupGlobals().ini_read_flag;
    UpdateCorvaneTraderCDROMDirectory(d.installedfrompath);
    if ((d.DirPath.isEmpty() && server != 6) || firstRun) {
        const int32_t n = d.DirPath.count();
        SetCorvaneTraderDirectories();
        if (n == 0)
            SetDialDataDownloadDirectory(false);
    }
    SetOmegaImportDirectory(false);
    SetPathInstruments();
    g.defaultFilesSet = true;
    if (d.DirPath.count() > 0 || server == 6)
        return;
    auto startupSteps = AppContext::current().service<startup::StartupSteps>();
    if (g.hideSplash)
        g.hideSplash();
    else if (startupSteps && startupSteps->splashVisible())
        startupSteps->hideSplash();
    ui::MsgBox(QStringLiteral("Corvane Trader did not find any data files in '") +
                   (platform::Folders::AppPath() + QStringLiteral("\\data\\...")).toUpper() +
                   QStringLiteral("'.  You must define the data directories to be used before Corvane Trader can run."),
               ui::vbOKOnly | ui::vbExclamation, QORTEX1::startupGlobals().MSGBOXTITLE);
    DataSourcesForm::ShowModal(4);
    if (d.DirPath.count() > 0)
        return;
    if (g.endProgram)
        g.endProgram();
    else if (startupSteps)
        startupSteps->endProgram();
    else
        err::endProgram();
}

void RealTimeCheck()
{
    CORV_PROC("FileModule", "RealTimeCheck");
    globals().realTimeChecked = true;
    auto& q = QORTEX1::globals();
    if (q.RealTimeServer != -1)
        return;
    q.RealTimeServer = 0;
    const auto& d = directoryGlobals();
    for (int32_t i = 1; i <= d.DirFileType.count(); ++i)
        if (d.DirFileType.item(i) == FileTypes::kQuoteCom)
            return;
    const int answer = ui::MsgBox(
        QStringLiteral("A data server is not currently setup.  If you choose not to setup the data server at this "
                       "time, you will need to manually setup the data server at a later time by selecting the "
                       "'Data Sources ...' menu item from the 'Tools' menu.") +
            QStringLiteral("\n\nWould you like to setup a data server at this time?"),
        ui::vbYesNo | ui::vbQuestion, QORTEX1::startupGlobals().MSGBOXTITLE);
    if (answer == ui::vbYes)
        DataSourcesForm::ShowModal(5);
}

double GetFileDate(const QString& Path, const QString& Symbol, const QString& FileName, int16_t FileType,
                   double frequency)
{
    CORV_PROC("FileModule", "GetFileDate");
    if (const auto& f = fileObjectServices().getFileDate)
        return f(Path, Symbol, FileName, FileType, frequency);
    return fileDateOfSource(Path, Symbol, FileName, FileType, frequency);
}

double fileDateOfSource(const QString& Path, const QString& /*Symbol*/, const QString& FileName, int16_t FileType,
                        double /*frequency*/)
{
    switch (FileType) {
    case 0:
    case FileTypes::kUmds: // the M3 market data server gives no date
        return 0;
    case FileTypes::kAscii:
    case FileTypes::kMetaStock:
    case FileTypes::kTqrBinary:
    case FileTypes::kTqrAscii:
    case FileTypes::kCsi: {
        const QString real = platform::FileSys::findCaseInsensitive(Path + FileName);
        if (real.isEmpty())
            return 0;
        const QDateTime t = QFileInfo(real).lastModified();
        return t.isValid() ? rt::fromQDateTime(t) : 0.0;
    }
    case FileTypes::kQuoteCom:
    case FileTypes::kKVXFeed:
    case FileTypes::kEsignal:
        return rt::Now();
    case FileTypes::kOmega:
        // No TradeStation object exists here (SetupOmega creates none).
        ui::MsgBox(QStringLiteral("Error trying to access omega32.exe OLE object while getting file date.  Error "
                                  "encountered was '") +
                       QStringLiteral("Object variable or With block variable not set") + QLatin1Char('\''),
                   ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
        return 0;
    case FileTypes::kOmega2000:
        return 0; // the TradeStation 2000i Global Server is not available here
    default:
        if (FileType >= FileTypes::kDialData && FileType <= FileTypes::kAiqLast)
            return 0; // the AIQ store does not answer here
        ui::MsgBox(QStringLiteral("Unknown filetype in GetFileDate"), ui::vbOKOnly,
                   QORTEX1::startupGlobals().MSGBOXTITLE);
        return 0;
    }
}

OmegaLink& omegaLink()
{
    auto& l = globals().omegaLink;
    if (!l)
        err::raise(91);
    return *l;
}

} // namespace corv::FileModule

namespace corv::InstType {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void releaseCollections()
{
    Globals& g = globals();
    g.Instruments = std::make_shared<TickerCollection>();
    for (auto& c : g.typeinstcol)
        c.reset();
}

void eraseTable()
{
    globals().instarray.clear();
}

} // namespace corv::InstType
