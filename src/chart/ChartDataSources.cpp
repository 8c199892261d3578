#include "chart/ChartDataSources.h"

#include "core/rt/Convert.h"
#include "data/DataFileLinks.h"
#include "data/FileObject.h"
#include "data/InstrumentObject.h"

namespace corv::chartsources {

namespace {
InstrumentObject* instrumentOf(const std::shared_ptr<Node>& s)
{
    return dynamic_cast<InstrumentObject*>(s.get());
}
FileObject* fileOf(const std::shared_ptr<Node>& s)
{
    return dynamic_cast<FileObject*>(s.get());
}
} // namespace

QString symbolOf(const std::shared_ptr<Node>& source)
{
    if (auto* i = instrumentOf(source))
        return i->Symbol;
    if (auto* f = fileOf(source))
        return f->Symbol;
    return {};
}

QString nameOf(const std::shared_ptr<Node>& source)
{
    return source ? source->name : QString();
}

int32_t numberFiles(const std::shared_ptr<Node>& source)
{
    if (auto* i = instrumentOf(source))
        return i->GetNumberFiles();
    return fileOf(source) ? 1 : 0;
}

int32_t fileType(const std::shared_ptr<Node>& source, int32_t i)
{
    if (auto* inst = instrumentOf(source))
        return int32_t(rt::Val(inst->GetFileType(i)));
    if (auto* f = fileOf(source))
        return f->FileType;
    return 0;
}

bool hasQuoteComFile(const std::shared_ptr<Node>& source)
{
    const int32_t n = numberFiles(source);
    for (int32_t j = 1; j <= n; ++j)
        if (fileType(source, j) == 13)
            return true;
    return false;
}

void addGraphLink(const std::shared_ptr<Node>& source, QObject* link)
{
    if (auto* i = instrumentOf(source))
        i->AddGraphLink(link);
    else if (auto* f = fileOf(source))
        AddGraphLink(*f, link);
}

void removeGraphLink(const std::shared_ptr<Node>& source, QObject* link)
{
    if (auto* i = instrumentOf(source))
        i->RemoveGraphLink(link);
    else if (auto* f = fileOf(source))
        RemoveGraphLink(*f, link);
}

} // namespace corv::chartsources
