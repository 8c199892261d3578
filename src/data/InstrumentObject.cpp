#include "data/InstrumentObject.h"

#include "core/AppContext.h"
#include "core/helpers/PriceNames.h"
#include "core/platform/FileSys.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/ui/MessageBox.h"
#include "data/FileObject.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "model/detail/Neighbours.h"

#include <QFileInfo>

namespace corv {

bool samePriceKind(const QString& a, const QString& b, bool openInterest)
{
    using namespace QORTEX1;
    return (IsClose(a) && IsClose(b)) || (IsOpen(a) && IsOpen(b)) || (IsHigh(a) && IsHigh(b)) ||
           (IsLow(a) && IsLow(b)) || (IsVolume(a) && IsVolume(b)) ||
           (openInterest && IsOpenInterest(a) && IsOpenInterest(b));
}

std::shared_ptr<Node> inputSourceNode(const datacluster& dc, int32_t i)
{
    const auto ref = dc.InputSource(rt::Variant::fromLong(i));
    return ref ? ref->Source : nullptr;
}

QORTEX1::FileCollectState& QORTEX1::fileCollect() { return AppContext::current().state<FileCollectState>(); }

InstrumentServices& instrumentServices() { return AppContext::current().state<InstrumentServices>(); }

double FileModule::GetFileDate(const QString& Path, const QString& Symbol, const QString& FileName, int16_t FileType,
                               double frequency)
{
    if (const auto& f = fileObjectServices().getFileDate)
        return f(Path, Symbol, FileName, FileType, frequency);
    if (FileType >= 1 && FileType <= 12) {
        const QString p = platform::FileSys::findCaseInsensitive(Path + FileName);
        return p.isEmpty() ? 0.0 : rt::fromQDateTime(QFileInfo(p).lastModified());
    }
    if (FileType == 13 || FileType == 16 || FileType == 17)
        return rt::Now();
    if (FileType == 14 || FileType == 15)
        return 0.0;
    ui::MsgBox(QStringLiteral("Unknown filetype in GetFileDate"), ui::vbOKOnly, modeldetail::msgBoxTitle());
    return 0.0;
}

} // namespace corv
