#include "data/DataSourcesForm.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"
#include "core/settings/DirectoryList.h"
#include "data/CatalogueDirectories.h"
#include "data/FileObject.h"
#include "data/GetFiles.h"
#include "data/InstType.h"

namespace corv::DataSourcesForm {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

void ShowModal(int16_t hiddenTabs)
{
    auto& g = globals();
    g.HiddenTabs = hiddenTabs;
    if (g.showModal)
        g.showModal();
    g.HiddenTabs = 0;
}

std::vector<ProbeResult> ProcessDirectory(const QString& path)
{
    CORV_PROC("DataSourcesForm", "ProcessDirectory");
    const QString lower = path.toLower();
    FileModule::UpdateCorvaneTraderCDROMDirectory(lower);
    const int16_t cat = FileModule::DetermineCategory(path);
    std::vector<ProbeResult> found;
    static const int16_t kinds[] = {FileTypes::kAscii, FileTypes::kTqrBinary, FileTypes::kOmega,
                                    FileTypes::kOmega2000, FileTypes::kCsi, FileTypes::kMetaStock,
                                    FileTypes::kDialData, 7, 8, 9, 10, 11};
    for (int16_t kind : kinds) {
        auto list = GetFiles::discover(path, 0, cat, kind);
        if (list && !list->isEmpty())
            found.push_back({kind, cat, list});
    }
    return found;
}

void zzz_Remove_Dir(int32_t i)
{
    CORV_PROC("DataSourcesForm", "zzz_Remove_Dir");
    auto& d = FileModule::directoryGlobals();
    if (i < 1 || i > d.DirPath.count())
        return;
    d.DirPath.remove(i);
    d.DirCategory.remove(i);
    d.DirFileType.remove(i);
    if (i > d.DirInst.count())
        return;
    if (const auto& list = d.DirInst.item(i)) {
        FileModule::forEachDirInstrument(*list, [](int32_t n) {
            if (n >= 1 && n <= InstType::instCount())
                InstType::record(n).pathindex = -1;
        });
    }
    d.DirInst.remove(i);
}

void applyDirectories(const std::vector<DirectoryRow>& rows)
{
    CORV_PROC("DataSourcesForm", "OKButton_Click");
    auto& d = FileModule::directoryGlobals();
    d.DirPath = {};
    d.DirCategory = {};
    d.DirFileType = {};
    d.DirInst = {};
    for (const DirectoryRow& r : rows) {
        d.DirPath.add(r.path);
        d.DirCategory.add(r.category);
        d.DirFileType.add(r.fileType);
        d.DirInst.add(r.instruments ? r.instruments : std::make_shared<rt::Collection>());
    }
    FileModule::MakeInstruments();
    InstType::UpdateMinMaxFreqs();
}

} // namespace corv::DataSourcesForm
