// The instrument catalogue's creation of data sources.
#include "data/FileObject.h"
#include "data/InstType.h"

#include "core/err/ProcFrame.h"
#include "core/settings/DirectoryList.h"
#include "core/ui/MessageBox.h"
#include "model/OutputObject.h"

namespace corv::InstType {

namespace {

// A file-based data source of the same file, category and ticker among the inputs of the nodes.
std::shared_ptr<FileObject> sharedFileSource(const std::vector<std::shared_ptr<Node>>& nodes, int16_t fileType,
                                             const QString& path, int16_t cat, const QString& ticker)
{
    for (const auto& node : nodes) {
        const auto dc = node ? node->cluster() : nullptr;
        if (!dc)
            continue;
        for (const auto& ref : dc->InputSourceOutObjs) {
            auto f = ref ? std::dynamic_pointer_cast<FileObject>(ref->Source) : nullptr;
            if (f && f->FileType == fileType && f->Path == path && f->Category == cat &&
                f->Symbol.toUpper() == ticker.toUpper())
                return f;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Node> zzz_getfileobj(int32_t index, double freq, bool AfterHoursFlag,
                                     const std::vector<std::shared_ptr<Node>>& nodes, double startdate)
{
    CORV_PROC("InstType", "zzz_getfileobj");
    InstRecord& r = record(index);
    const auto& dirs = FileModule::directoryGlobals();
    const bool hasDir = index != 9999 && r.pathindex >= 1 && r.pathindex <= dirs.DirPath.count();
    const int16_t fileType = hasDir ? dirs.DirFileType.item(r.pathindex) : FileTypes::kQuoteCom;
    QString folder = hasDir ? dirs.DirPath.item(r.pathindex) : QString();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');

    if (fileType >= 1 && fileType <= FileTypes::kCsi)
        if (auto shared = sharedFileSource(nodes, fileType, folder, r.Category, r.Symbol))
            return shared;

    auto f = std::make_shared<FileObject>();
    int16_t bits = int16_t(r.columnbits);
    switch (fileType) {
    case FileTypes::kAscii:
        f->SetupASCII(folder, r.FileName, r.Category);
        break;
    case FileTypes::kOmega:
        f->SetupOmega(r.Symbol, r.description, r.Category, folder, bits);
        break;
    case FileTypes::kDialData: case 7: case 8: case 9: case 10: case FileTypes::kAiqLast:
        f->SetupAIQ(r.Symbol, r.description, folder, r.FileName, r.Category, bits, fileType, false);
        break;
    case FileTypes::kMetaStock:
        f->SetupMetaStock(r.Symbol, r.description, folder, r.FileName, r.Category, bits);
        break;
    case FileTypes::kCsi:
        f->SetupCSI(r.Symbol, r.description, folder, r.FileName, r.Category, bits);
        break;
    case FileTypes::kTqrBinary: {
        QString base = r.FileName;
        if (base.endsWith(QLatin1String(".tqr"), Qt::CaseInsensitive))
            base.chop(4);
        f->SetupTQRbinary(folder, base, r.Symbol, r.description, r.Category, bits);
        break;
    }
    case FileTypes::kTqrAscii:
        f->SetupTQRASCII(folder, r.FileName, r.Symbol, r.description, r.Category, bits);
        break;
    case FileTypes::kQuoteCom:
        f->SetupRealTime(r.Symbol, r.description, r.Category, freq, AfterHoursFlag);
        break;
    case FileTypes::kOmega2000:
        f->SetupOmega2000(r.Symbol, r.description, r.Category, folder, bits, freq);
        break;
    case FileTypes::kUmds:
        f->SetupUMDS(r.Symbol, r.description, r.Category, freq);
        break;
    case FileTypes::kEsignal:
        f->SetupEsignal(r.Symbol, r.description, r.Category, freq);
        break;
    case FileTypes::kKVXFeed:
        f->SetupKVXFeed(r.Symbol, r.description, r.Category, freq, startdate, bits, {});
        break;
    default:
        ui::MsgBox(QStringLiteral("Filetype not recognized while getting file object"), ui::vbExclamation);
        break;
    }
    // The record's column bits: 0 has become 61 at the first set-up.
    record(index).columnbits = bits;
    f->instarrayindex = index;
    return f;
}

} // namespace corv::InstType
