// The data directories that follow from other software: the TradeStation export folder, the
// Dial/Data download folder and the folders of the data CD-ROM; and the set-up of the TradeStation
// objects at start-up.
#include "core/AppContext.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/settings/DirectoryList.h"
#include "core/startup/StartupState.h"
#include "data/CatalogueDirectories.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/GetFiles.h"
#include "data/TradeStationFiles.h"

namespace corv::FileModule {

namespace {

using platform::FileSys;

// The file-access object of the registered TradeStation, reached as the TradeStation object.
class OmegaObjectHeaders : public TradeStationHeaders {
public:
    explicit OmegaObjectHeaders(std::shared_ptr<data::OmegaObject> o) : o_(std::move(o)) {}
    int32_t OpenHeaderFile(const QString& Path) override { return o_->OpenHeaderFile(Path); }
    void ReadHeaders(const QString& Path, QStringList& Symbols, QStringList& names, std::vector<int16_t>& Categories,
                     bool& OpenFlag, bool& highflag, bool& lowflag, bool& closeflag, bool& VolumeFlag,
                     bool& OpenIntFlag) override
    {
        o_->ReadHeaders(Path, Symbols, names, Categories, OpenFlag, highflag, lowflag, closeflag, VolumeFlag,
                        OpenIntFlag);
    }
    void CloseHeaderFile() override { o_->CloseHeaderFile(); }

private:
    std::shared_ptr<data::OmegaObject> o_;
};

// The folder test of the TradeStation set-up: the path names an existing folder (or file); a
// look-up that fails with an error counts as finding it.
bool folderExists(const QString& path)
{
    bool found = true;
    err::ignoreErrors([&] { found = !FileSys::findCaseInsensitive(path).isEmpty(); });
    return found;
}

// The folder test giving the name on disk; empty when it finds nothing.
QString realFolder(const QString& path)
{
    QString found;
    err::ignoreErrors([&] { found = FileSys::findCaseInsensitive(path); });
    return found;
}

QString downloadDataPath()
{
    const QString& p = QORTEX1::startupGlobals().DownloadDataPath;
    return p.isEmpty() ? platform::Folders::AppPath() + QLatin1Char('/') + QLatin1String(QORTEX1::kDownloadDataFolder)
                       : p;
}

// Replaces element i of the list in place: the new element goes before it, the old one is removed.
template <class T>
void replaceAt(rt::KeyedList<T>& list, int32_t i, T item)
{
    list.add(std::move(item), {}, rt::KeyedPos(i));
    list.remove(i + 1);
}

// The first entry of the category, 0 when none.
int32_t entryOfCategory(int16_t cat)
{
    const auto& d = directoryGlobals();
    for (int32_t i = 1; i <= d.DirCategory.count(); ++i) {
        if (d.DirCategory.item(i) == cat)
            return i;
    }
    return 0;
}

// Appends an entry and, for a rescan, its empty instrument list; answers its position.
int32_t appendEntry(const QString& path, int16_t cat, int16_t type, bool rescan)
{
    auto& d = directoryGlobals();
    d.DirPath.add(path);
    d.DirCategory.add(cat);
    d.DirFileType.add(type);
    if (rescan)
        d.DirInst.add(std::make_shared<rt::Collection>());
    return d.DirPath.count();
}

// Puts the instruments of a rescanned entry in place and maps them into the table.
void mapRescanned(int32_t index, const GetFiles::InstList& list)
{
    auto& d = directoryGlobals();
    while (d.DirInst.count() < index)
        d.DirInst.add(std::make_shared<rt::Collection>());
    replaceAt(d.DirInst, index, list);
    AddPathInstruments(index);
}

} // namespace

int16_t zzz_ReadOmegaINIFile(QString& omegaprog, QString& omegaroot)
{
    CORV_PROC("FileModule", "zzz_ReadOmegaINIFile");
    using platform::Profile;
    const QString file = QStringLiteral("omega.ini");
    const QString prog = Profile::GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Prog"),
                                                          QStringLiteral("-1"), file, Profile::kBufferSize);
    if (prog == QLatin1String("-1"))
        return -1;
    omegaprog = prog.toUpper();
    const QString root = Profile::GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("RootDir"),
                                                          QStringLiteral("-1"), file, Profile::kBufferSize);
    if (root == QLatin1String("-1"))
        return -1;
    omegaroot = root.toUpper();
    return 0;
}

void SetupOmega()
{
    CORV_PROC("FileModule", "SetupOmega");
    // The catalogue's first start-up step: data sources learn the dates of their data from here.
    fileObjectServices().getFileDate = fileDateOfSource;
    Globals& g = globals();
    g.omegaSetUp = true;
    g.omegaLink.reset();
    g.omegaFileAccess.reset();
    g.Omega32Enabled = 0;
    g.Omega16Enabled = 0;
    g.Omega2000Enabled = 0;

    QString prog = data::Omg32CD::GetOmegaAppPath();
    if (!prog.isEmpty() && folderExists(prog)) {
        g.Omega2000Enabled = -1;
        g.Omega2000Prog = prog;
        g.Omega32Enabled = -1;
        std::shared_ptr<data::Kvxomg32Library> lib = g.kvxomg32;
        if (!lib)
            lib = std::make_shared<data::UnavailableKvxomg32Library>();
        auto omega = std::make_shared<data::OmegaObject>(lib);
        omega->Omega32Prog = prog;
        g.omegaFileAccess = std::make_shared<OmegaObjectHeaders>(omega);
        fileObjectServices().omegaFiles = omega;
    }
    QString root;
    if (zzz_ReadOmegaINIFile(prog, root) == -1)
        return;
    if (!prog.isEmpty() && folderExists(prog)) {
        g.Omega16Enabled = -1;
        std::shared_ptr<Omega32Automation> omega32 = g.createOmega32 ? g.createOmega32() : nullptr;
        if (!omega32)
            omega32 = std::make_shared<Omega32Automation>();
        g.omegaLink = omega32;
        if (!g.Omega32Enabled)
            g.omegaFileAccess = omega32;
    }
}

void SetOmegaImportDirectory(bool rescan)
{
    CORV_PROC("FileModule", "SetOmegaImportDirectory");
    Globals& g = globals();
    if (!g.OmegaImport16Update && rescan)
        return;
    g.OmegaImport16Update = 0;
    // The folder as it is spelt on disk, so that its files are found where names are case-sensitive.
    const QString folder = realFolder(platform::Folders::AppPath() + QStringLiteral("/omega"));
    if (folder.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/');
    auto& d = directoryGlobals();
    int32_t index = entryOfCategory(18);
    if (index > 0) {
        if (d.DirPath.item(index) != path)
            replaceAt(d.DirPath, index, path);
    } else {
        index = appendEntry(path, 18, FileTypes::kAscii, rescan);
    }
    if (!rescan)
        return;
    mapRescanned(index, GetFiles::GetASCIIFiles(path, 0, 18));
    caption().hide();
}

void SetDialDataDownloadDirectory(bool rescan)
{
    CORV_PROC("FileModule", "SetDialDataDownloadDirectory");
    Globals& g = globals();
    if (!g.DialDataDownloadUpdate && rescan)
        return;
    g.DialDataDownloadUpdate = 0;
    const QString folder = realFolder(downloadDataPath());
    if (folder.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/');
    int32_t index = entryOfCategory(19);
    if (index == 0)
        index = appendEntry(path, 19, FileTypes::kDialData, rescan);
    if (!rescan)
        return;
    auto& mapping = GetFiles::downloadMapping();
    mapping.TempAIQTQRPathName = mapping.AIQTQRPathName;
    const GetFiles::InstList list = GetFiles::GetAIQTQRFiles(path, 0);
    mapping.AIQTQRPathName = mapping.TempAIQTQRPathName;
    if (list->count() > 0)
        mapRescanned(index, list);
    caption().hide();
}

void RescanCD()
{
    CORV_PROC("FileModule", "RescanCD");
    auto& d = directoryGlobals();
    const QString cd = d.cdrompath;
    if (cd.isEmpty())
        return;
    const int32_t n = d.DirPath.count();
    for (int32_t i = 1; i <= n; ++i) {
        const QString path = d.DirPath.item(i);
        if (path.left(cd.size()).compare(cd, Qt::CaseInsensitive) != 0)
            continue;
        mapRescanned(i, GetFiles::GetTQRFiles(path, 0, d.DirCategory.item(i)));
        caption().hide();
    }
}

} // namespace corv::FileModule
