// The catalogue's instrument objects: a synthetic instrument for a bracketed ticker, else a
// merged instrument over the data sources of the entry and of the entries merged into it.

#include "data/FileObject.h"
#include "core/settings/DirectoryList.h"
#include "data/FileModule.h"
#include "data/HedgeObject.h"
#include "data/InstType.h"
#include "data/MergeObject.h"

namespace corv {

namespace {

// The category of the entry's data directory; -2 when it has none.
int16_t InstCategory(int32_t index)
{
    const InstType::InstRecord& r = InstType::record(index);
    const auto& dirs = FileModule::directoryGlobals();
    if (r.pathindex >= 1 && r.pathindex <= dirs.DirCategory.count())
        return dirs.DirCategory.item(r.pathindex);
    return -2;
}

bool isExpressionTicker(const QString& ticker)
{
    return ticker.startsWith(QLatin1Char('[')) && ticker.indexOf(QLatin1Char(']')) == ticker.size() - 1;
}

} // namespace

void InstallInstrumentFactory()
{
    InstType::nodeFactory().make = [](int32_t index, double freq, bool AfterHoursFlag,
                                      double startdate) -> std::shared_ptr<Node> {
        const InstType::InstRecord& r = InstType::record(index);
        if (isExpressionTicker(r.Symbol)) {
            auto h = std::make_shared<HedgeObject>();
            h->Setup(index, r.Symbol, r.description, freq, InstCategory(index));
            return h;
        }
        std::vector<std::shared_ptr<Node>> files;
        auto gather = [&](int32_t i) {
            if (auto f = InstType::zzz_getfileobj(i, freq, AfterHoursFlag, files, startdate))
                files.push_back(f);
        };
        gather(index);
        for (int32_t i = 1; i <= InstType::instCount(); ++i) {
            if (i != index && InstType::record(i).mergedtoindex == index)
                gather(i);
        }
        auto m = std::make_shared<MergeObject>();
        if (!files.empty())
            m->Setup(files, InstCategory(index), freq);
        return m;
    };
}

} // namespace corv
