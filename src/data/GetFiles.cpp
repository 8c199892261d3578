#include "data/GetFiles.h"
#include "data/GetFilesDetail.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/platform/Ansi.h"
#include "core/platform/FileSys.h"
#include "core/rt/Strings.h"
#include "core/rt/VArray.h"
#include "data/CatalogueDirectories.h"
#include "data/FileObject.h"
#include "data/InstType.h"
#include "data/MetaStockFiles.h"
#include "data/TqrSeriesFile.h"

#include <QFile>

#include <cstring>

namespace corv::GetFiles {

using platform::FileSys;

namespace detail {

InstList newList()
{
    return std::make_shared<rt::Collection>();
}

QString withSeparator(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}

// The real folder of `pathname` when it holds a file matching `pattern`, else empty.
QString folderHolding(const QString& pathname, const char* pattern)
{
    const QString folder = FileSys::findCaseInsensitive(pathname);
    if (folder.isEmpty() || FileSys::list(folder + QLatin1Char('/') + QLatin1String(pattern)).isEmpty())
        return QString();
    return folder;
}

// One line without its line end; false at the end of the file. A longer line is cut at
// kMaxLineBytes and the rest of it is passed over.
bool readTextLine(QFile& f, QString& line)
{
    if (f.atEnd())
        return false;
    QByteArray bytes = f.readLine(kMaxLineBytes + 1);
    if (bytes.isEmpty() && f.atEnd())
        return false;
    if (!bytes.endsWith('\n') && !f.atEnd()) {
        char c = 0;
        while (f.getChar(&c) && c != '\n') {
        }
    }
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    line = rt::ansi::decode(bytes);
    return true;
}

} // namespace detail

using namespace detail;

MasterKvx readMasterKvx(const QString& path)
{
    MasterKvx m;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    QString line;
    if (!readTextLine(f, line) || line != QLatin1String("1"))
        return m;
    m.understood = true;
    while (int(m.entries.size()) < kMaxEntries) {
        QString group[4];
        int got = 0;
        while (got < 4 && readTextLine(f, group[got]))
            ++got;
        if (got == 0)
            break;
        if (got < 4) {
            ++m.skipped;
            break;
        }
        bool ok = false;
        const int bits = group[3].trimmed().toInt(&ok);
        if (!ok || bits < INT16_MIN || bits > INT16_MAX || !FileSys::isSafeName(group[0])) {
            ++m.skipped;
            continue;
        }
        m.entries.push_back({group[0], group[1], group[2], int16_t(bits)});
    }
    return m;
}

double tqrFileFrequency(const QString& fileName, bool& ok)
{
    return data::TqrSeriesFile::frequencyFromFileName(fileName, 0, 6.0, ok);
}

InstList GetTQRFiles(QString pathname, int16_t pathindex, int16_t cat)
{
    CORV_PROC("GetFiles", "GetTQRFiles");
    auto result = newList();
    pathname = withSeparator(pathname);
    const QString index = FileSys::findCaseInsensitive(pathname + QStringLiteral("master.kvx"));
    if (!index.isEmpty() && FileSys::isFile(index)) {
        // The index describes the folder alone: no series file is opened.
        const MasterKvx m = readMasterKvx(index);
        if (!m.understood)
            return result;
        InstType::reserveRecords(15000, 15000);
        const int32_t oldCount = InstType::instCount();
        for (const MasterKvxEntry& e : m.entries) {
            InstType::reserveRecords(1, 5000);
            // Records from the index keep an empty description as it stands.
            const int32_t i = InstType::zzz_getinfopackage(e.FileName, e.ticker, e.description, pathindex,
                                                           e.columnbits, 6.0, cat, false);
            InstType::record(i).description = e.description;
            if (pathindex < 1)
                result->add(rt::Variant::fromLong(i));
        }
        if (pathindex >= 1 && InstType::instCount() > oldCount) {
            result->add(rt::Variant::fromLong(-(oldCount + 1)));
            result->add(rt::Variant::fromLong(-InstType::instCount()));
        }
        return result;
    }

    const QString folder = FileSys::findCaseInsensitive(pathname);
    if (folder.isEmpty())
        return result;
    for (const QString& name : FileSys::list(folder + QStringLiteral("/*.tqr"))) {
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = f.read(64);
        if (head.size() < 14 || head.left(10).toUpper() != QByteArrayLiteral("TQR FORMAT"))
            continue;
        float release = 0;
        std::memcpy(&release, head.constData() + 10, 4);
        if (release != 1.0f && release != 2.0f && release != 3.0f)
            continue;
        const QString ticker = rt::Trim(rt::ansi::decode(head.mid(14, 10)));
        const QString desc = rt::Trim(rt::ansi::decode(head.mid(24, 40)));
        double freq = 6.0;
        if (release != 1.0f) {
            bool ok = true;
            freq = tqrFileFrequency(name, ok);
            if (!ok)
                continue; // a frequency word without its number: no usable series
        }
        result->add(rt::Variant::fromLong(
            InstType::zzz_getinfopackage(name.left(name.size() - 4), ticker, desc, pathindex, 0, freq, cat, false)));
    }
    return result;
}

InstList GetASCIIFiles(const QString& pathname, int16_t pathindex, int16_t cat)
{
    CORV_PROC("GetFiles", "GetASCIIFiles");
    auto result = newList();
    const QString folder = FileSys::findCaseInsensitive(pathname);
    if (folder.isEmpty() || !FileSys::isDir(folder))
        return result;
    const QString dir = withSeparator(pathname);
    for (const char* pattern : {"*.csv", "*.txt", "*.prn", "*.asc"}) {
        for (const QString& name : FileSys::list(folder + QLatin1Char('/') + QLatin1String(pattern))) {
            FileObject f;
            if (!f.SetupASCII(dir, name, cat))
                continue;
            const int32_t i = InstType::zzz_getinfopackage2(f.make_newinstrument_from_file(), pathindex, cat);
            result->add(rt::Variant::fromLong(i));
        }
    }
    return result;
}

InstList GetCSIFiles(QString& pathname, int16_t pathindex, int16_t cat)
{
    CORV_PROC("GetFiles", "GetCSIFiles");
    auto result = newList();
    pathname = withSeparator(pathname);
    const QString folder = folderHolding(pathname, "*.dta");
    if (folder.isEmpty())
        return result;
    QString master = FileSys::findCaseInsensitive(folder + QStringLiteral("/qmaster.dat"));
    if (master.isEmpty())
        master = FileSys::findCaseInsensitive(folder + QStringLiteral("/qmaster"));
    QFile f(master);
    if (master.isEmpty() || !f.open(QIODevice::ReadOnly))
        return result;
    auto field = [](const QByteArray& rec, int at, int width) {
        QByteArray b = rec.mid(at, width);
        b.replace('\0', ' ');
        return rt::ansi::decode(b);
    };
    for (int32_t n = 1; n <= INT16_MAX; ++n) {
        const QByteArray rec = f.read(64);
        // A last piece shorter than a record holds no complete record: the list ends there.
        if (rec.size() < 64 || rec.startsWith("9999"))
            break;
        const QString name = rt::Trim(field(rec, 4, 20));
        QString ticker = rt::Trim(field(rec, 45, 6));
        if (ticker.isEmpty())
            ticker = rt::Trim(field(rec, 36, 2));
        if (rec.at(38) == 'C')
            ticker += QLatin1Char(' ') + rt::Trim(field(rec, 25, 4));
        const QString num = QString::number(n).rightJustified(3, QLatin1Char('0'));
        QString file = QStringLiteral("F") + num + QStringLiteral(".DT2");
        if (!FileSys::isFile(folder + QLatin1Char('/') + file))
            file = QStringLiteral("F") + num + QStringLiteral(".DTA");
        if (rec.at(51) != '0' || name.isEmpty() || rt::Trim(ticker).isEmpty() ||
            !FileSys::isFile(folder + QLatin1Char('/') + file))
            continue;
        const double freq = QChar::fromLatin1(rec.at(24)).toUpper() == QLatin1Char('I') ? 27.0 : 6.0;
        result->add(rt::Variant::fromLong(
            InstType::zzz_getinfopackage(file, rt::Trim(ticker), name, pathindex, 253, freq, cat, false)));
    }
    return result;
}

InstList GetMetaStockFiles(QString pathname, int16_t pathindex, int16_t cat)
{
    CORV_PROC("GetFiles", "GetMetaStockFiles");
    auto result = newList();
    const QString folder = folderHolding(withSeparator(pathname), "*.dat");
    if (folder.isEmpty())
        return result;
    for (const data::MetaStockEntry& e : data::MetaStockFiles::listDirectory(folder)) {
        result->add(rt::Variant::fromLong(InstType::zzz_getinfopackage(e.FileName, e.ticker, e.description, pathindex,
                                                                       e.columnbits, e.freq, cat, false)));
    }
    return result;
}

InstList discover(const QString& pathname, int16_t pathindex, int16_t cat, int16_t fileType)
{
    QString path = pathname;
    switch (fileType) {
    case FileTypes::kAscii: return GetASCIIFiles(path, pathindex, cat);
    case FileTypes::kOmega: return GetOmegaFiles(path, pathindex, cat);
    case FileTypes::kMetaStock: return GetMetaStockFiles(path, pathindex, cat);
    case FileTypes::kTqrBinary:
    case FileTypes::kTqrAscii: return GetTQRFiles(path, pathindex, cat);
    case FileTypes::kDialData: return GetAIQTQRFiles(path, pathindex);
    case FileTypes::kCsi: return GetCSIFiles(path, pathindex, cat);
    case FileTypes::kQuoteCom:
    case FileTypes::kEsignal: return GetRealTimeFiles(path, pathindex, cat);
    case FileTypes::kOmega2000: return GetOmega2000Files(path, pathindex, cat);
    case FileTypes::kUmds: return GetUMDSFiles(path, pathindex, cat);
    case FileTypes::kKVXFeed:
        if (path.toUpper().contains(QLatin1String(".LST")))
            return GetRealTimeFiles(path, pathindex, cat);
        return GetKVXFeedFiles(path);
    default:
        if (fileType >= 7 && fileType <= FileTypes::kAiqLast)
            return GetAIQFiles(path, pathindex, fileType, cat);
        return newList();
    }
}

} // namespace corv::GetFiles
