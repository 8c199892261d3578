// Discovery in AIQ data stores and in the Dial/Data download folder. Both read the store only
// through the AIQ reader library; the download folder is listed by its mirror file, a text list of
// the downloaded tickers and their categories.
#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/platform/Ansi.h"
#include "core/platform/FileSys.h"
#include "core/settings/AiqPaths.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/AiqReaderLibrary.h"
#include "data/FileModule.h"
#include "data/GetFiles.h"
#include "data/GetFilesDetail.h"
#include "data/InstType.h"

#include <QFile>

#include <array>

namespace corv::GetFiles {

using namespace detail;
using platform::FileSys;

namespace {

struct AiqType {
    const char* text;
    int16_t fileType;
    int16_t columnbits;
};

// In the order in which a type text is looked up; the text compares exactly.
constexpr std::array<AiqType, 5> kAiqTypes{{{"Stock", 7, 125},
                                            {"Warrant", 9, 125},
                                            {"Index", 8, 125},
                                            {"Mutual Fund", 11, 1793},
                                            {"Futures", 10, 253}}};

const AiqType* aiqType(const QString& text)
{
    for (const AiqType& t : kAiqTypes) {
        if (text == QLatin1String(t.text))
            return &t;
    }
    return nullptr;
}

// The text of a library buffer: the bytes before its first NUL, at most the buffer's 100 bytes.
QString bufferText(const QByteArray& buffer)
{
    QByteArray b = buffer.left(kAiqBufferBytes);
    const int nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return rt::ansi::decode(b);
}

bool inFolder(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return false;
    return !FileSys::list(folder + QLatin1Char('/') + pattern).isEmpty();
}

// The settings name that the reader library is to be given for the folder.
QString aiqSettingsName(const QString& pathname)
{
    QString name = QStringLiteral("KVXRDAIQ");
    QORTEX1::INI_writeAIQ(pathname, name);
    return name;
}

data::AiqReaderLibrary& aiqLibrary()
{
    return data::aiqReaderLibrary();
}

// Uninstalls the reader library when the scope ends, also when a read fails.
struct AiqInstalled {
    ~AiqInstalled() { aiqLibrary().UninstallAIQ(); }
};

// Reads the next line of the mirror file where the entry cannot end yet.
QString requiredLine(QFile& f, const QString& path)
{
    QString line;
    if (!readTextLine(f, line))
        err::raise(62, QStringLiteral("Input past end of file ") + path);
    return line;
}

int16_t categoryCode(const QString& line, const QString& path)
{
    bool ok = false;
    const int code = line.trimmed().toInt(&ok);
    if (!ok)
        err::raise(13, QStringLiteral("Type mismatch: category code '") + line + QStringLiteral("' in ") + path);
    if (code < -1 || code > 20)
        err::raise(9, QStringLiteral("Subscript out of range: category code ") + line + QStringLiteral(" in ") + path);
    return int16_t(code);
}

QString oneDirectoryMessage(const QString& pathname, const QString& mapped)
{
    const QString cr2 = QStringLiteral("\r\r");
    return QStringLiteral("Corvane Trader can only map one Downloaded directory at a time.") + cr2 + pathname +
           QStringLiteral("was not added to the directory list because ") + mapped +
           QStringLiteral(" was previously mapped.") + cr2 + QStringLiteral("To add ") + pathname +
           QStringLiteral(" you must first unmap ") + mapped + QStringLiteral(", then map ") + pathname +
           QStringLiteral(" by selecting Data Directories from the Tools menu.");
}

void readMirrorEntries(QFile& mirror, const QString& path, int16_t pathindex, rt::Collection& result)
{
    auto& cats = FileModule::globals().DialDataDownloadCategories;
    cats.clear();
    const QString mirrorName = path + QStringLiteral("mstrmir.tqr");
    data::AiqReaderLibrary& lib = aiqLibrary();
    while (!mirror.atEnd() && cats.count() < kMaxMirrorEntries) {
        const QString ticker = requiredLine(mirror, mirrorName);
        const QString category = requiredLine(mirror, mirrorName);
        const AiqType* t = aiqType(category);
        if (!t) {
            ui::MsgBox(QStringLiteral("Unknown dial data category '") + category +
                           QStringLiteral("' encountered while reading ") + mirrorName,
                       ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
        }
        requiredLine(mirror, mirrorName);
        const int16_t cat = categoryCode(requiredLine(mirror, mirrorName), mirrorName);
        const QString description = requiredLine(mirror, mirrorName);
        QString key;
        if (!readTextLine(mirror, key))
            break; // the last entry is incomplete
        if (t && lib.ReadFromTicker(rt::ansi::encode(key)) != 0) {
            cats.add(cat);
            InstType::catalogue().Instruments = InstType::typeinstcol(cat);
            result.add(rt::Variant::fromLong(
                InstType::zzz_getinfopackage(key, ticker, description, pathindex, t->columnbits, 6.0, cat, false)));
        }
    }
}

} // namespace

DownloadMapping& downloadMapping()
{
    return AppContext::current().state<DownloadMapping>();
}

InstList GetAIQFiles(const QString& pathname, int16_t pathindex, int16_t fileType, int16_t cat)
{
    CORV_PROC("GetFiles", "GetAIQFiles");
    auto result = newList();
    const QString path = withSeparator(pathname);
    const QString folder = FileSys::findCaseInsensitive(path);
    if (!inFolder(folder, QStringLiteral("mstrmir.tqr")) && inFolder(folder, QStringLiteral("master.adf")) &&
        inFolder(folder, QStringLiteral("master.ndx"))) {
        const QByteArray ini = rt::ansi::encode(aiqSettingsName(path));
        data::AiqReaderLibrary& lib = aiqLibrary();
        data::AiqTickerFields fields;
        int32_t answer = lib.LoadTickers2(ini, fields, -1);
        // A library that never reports the end of its list is stopped after kMaxAiqTickers calls.
        for (int32_t calls = 1; answer != 0 && calls <= kMaxAiqTickers; ++calls) {
            if (answer == -1) {
                const AiqType* t = aiqType(bufferText(fields.TickerType));
                if (t && t->fileType == fileType) {
                    result->add(rt::Variant::fromLong(InstType::zzz_getinfopackage(
                        bufferText(fields.FileName), bufferText(fields.ticker), bufferText(fields.Company), pathindex,
                        t->columnbits, 6.0, cat, false)));
                }
            }
            answer = lib.LoadTickers2(ini, fields, 0);
        }
    }
    return result;
}

InstList GetAIQTQRFiles(const QString& pathname, int16_t pathindex)
{
    CORV_PROC("GetFiles", "GetAIQTQRFiles");
    auto result = newList();
    const QString path = withSeparator(pathname);
    const QString folder = FileSys::findCaseInsensitive(path);
    for (const char* name : {"mstrmir.tqr", "master.adf", "master.ndx", "*.dta"}) {
        if (!inFolder(folder, QLatin1String(name)))
            return result;
    }
    DownloadMapping& mapping = downloadMapping();
    if (!mapping.TempAIQTQRPathName.isEmpty() && mapping.TempAIQTQRPathName.compare(path, Qt::CaseInsensitive) != 0) {
        ui::MsgBox(oneDirectoryMessage(path, mapping.TempAIQTQRPathName), ui::vbOKOnly, QStringLiteral("Corvane Trader"));
        return result;
    }
    const QString mirrorPath = FileSys::list(folder + QStringLiteral("/mstrmir.tqr")).value(0);
    QFile mirror(folder + QLatin1Char('/') + mirrorPath);
    if (!mirror.open(QIODevice::ReadOnly))
        err::raise(75, QStringLiteral("Path/File access error: ") + mirror.fileName());
    QString line;
    if (!readTextLine(mirror, line) || line != QLatin1String("1"))
        return result;

    const QString ini = aiqSettingsName(path);
    data::AiqReaderLibrary& lib = aiqLibrary();
    {
        AiqInstalled installed;
        lib.InstallAIQ();
        lib.SetMMDDYYFormat(-1);
        if (lib.SetIni(rt::ansi::encode(ini)) != 0)
            readMirrorEntries(mirror, path, pathindex, *result);
    }
    mirror.close();

    if (result->count() > 0)
        mapping.TempAIQTQRPathName = path;
    else if (!QORTEX1::startupGlobals().DistributedGAClient)
        ui::MsgBox(QStringLiteral("The directory ") + path +
                       QStringLiteral(" may have valid downloaded files, but the directory may have been moved or "
                                      "renamed.  If this is the case, please restore the directory to its original "
                                      "location and remap it."),
                   ui::vbOKOnly, QStringLiteral("Corvane Trader"));
    return result;
}

} // namespace corv::GetFiles
