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

// FileModule::GetFileDate lives with the catalogue (data/FileModule.cpp).

} // namespace corv
