#pragma once
// Data files and charts for the merged and synthetic instrument tests: a data-source node with
// fixed dates and columns, a chart that records the real-time calls it receives, and catalogue
// entries whose merged series are built from such files.

#include "core/AppContext.h"
#include "core/rt/Missing.h"
#include "core/ui/MessageBox.h"
#include "data/DataFileLinks.h"
#include "data/FileObject.h"
#include "data/HedgeObject.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/datacluster.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace corv::test {

inline constexpr float M = kMissingFloat;

// One data file: fixed dates and columns.
class FakeFile : public FileObject {
public:
    FakeFile(const QString& symbol, const std::vector<double>& dates, const QStringList& names,
             const std::vector<std::vector<float>>& columns, int16_t type = 1, double freq = 6.0)
    {
        name = symbol + " Inc";
        Symbol = symbol;
        FileType = type;
        frequency = freq;
        Path = "/data/";
        FileName = symbol + ".csv";
        dc = FileObject::cluster();
        dc->Setup(0, freq, 0);
        for (const auto& n : names)
            dc->AddOutput(n);
        dc->setNumberRows(int32_t(dates.size()));
        std::copy(dates.begin(), dates.end(), dc->IndexColumn()->values().begin());
        for (size_t j = 0; j < columns.size(); ++j) {
            auto v = dc->OutputColumn(rt::Variant::fromLong(int32_t(j + 1)))->values();
            std::copy(columns[j].begin(), columns[j].end(), v.begin());
        }
    }
    int16_t Refresh(int32_t, int32_t, int32_t id, int16_t circ, const rt::Variant&, double, double) override
    {
        int32_t& last = circ ? LastCircularRefreshId : LastNormalRefreshId;
        if (last == id)
            return 0;
        last = id;
        ++refreshes;
        return changes ? -1 : 0;
    }
    void OBJ_FreeMemory(int16_t, int16_t, int32_t) override { ++freed; }
    void OBJ_RefreshNames(int32_t) override {}
    void OBJ_PropagateNameChange(const QString&, const QString&, int32_t, int32_t) override {}
    int32_t OBJ_FamilyTreeSearch(int32_t, int32_t, int32_t, const rt::Variant&) override { return 0; }
    void OBJ_Unsetup_RefreshCircular(int32_t) override {}

    std::shared_ptr<datacluster> dc;
    // Answers a change on the first visit of each pass while set.
    bool changes = true;
    int refreshes = 0;
    int freed = 0;
};

inline std::shared_ptr<FakeFile> file(const QString& symbol, const std::vector<double>& dates, const QStringList& names,
                                      const std::vector<std::vector<float>>& columns, int16_t type = 1,
                                      double freq = 6.0)
{
    return std::make_shared<FakeFile>(symbol, dates, names, columns, type, freq);
}

// A chart that records what real-time sources and synthetic instruments tell it.
class FakeChart : public QObject, public RealTimeListener {
public:
    explicit FakeChart(int32_t id, bool loaded = true) : id(id), loaded(loaded) {}
    int32_t listenerUniqueId() const override { return id; }
    bool GraphLoaded() override { return loaded; }
    void zzz_Graph_UpdateLastPrice(int32_t rtFile) override { ticks.push_back(rtFile); }
    void UpdateFullBar(const QString& ticker, double dateval, double ServerTime, bool RecalcFlag,
                       int32_t NewDataFlag) override
    {
        bars.push_back({ticker, dateval, ServerTime, RecalcFlag, NewDataFlag});
    }
    struct Bar {
        QString ticker;
        double dateval;
        double ServerTime;
        bool RecalcFlag;
        int32_t NewDataFlag;
    };
    int32_t id;
    bool loaded;
    std::vector<int32_t> ticks;
    std::vector<Bar> bars;
};

// A merged series set up from files.
inline std::shared_ptr<MergeObject> merged(std::vector<std::shared_ptr<Node>> files, double desired = 0)
{
    auto m = std::make_shared<MergeObject>();
    m->Setup(files, 0, desired);
    return m;
}

// The values of output (or input) column j.
inline std::vector<float> values(const std::shared_ptr<ColumnObject>& c)
{
    auto v = c->values();
    return {v.begin(), v.end()};
}

// Refreshes a node in a new normal pass.
inline int16_t refresh(Node& n, int32_t id, int16_t circ = 0)
{
    return n.Refresh(0, 0, id, circ, rt::Variant(), -1, -1);
}

// A fresh program state with a scripted message box.
class InstrumentTest : public ::testing::Test {
protected:
    InstrumentTest() : boxes(ui::ScriptedMessageBox::install()) {}
    ScopedAppContext ctx{ScopedAppContext::WithTempFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes;

    QStringList prompts() const { return boxes->prompts(); }
};

// Catalogue entries served by merged series of given files, and synthetic instruments for
// bracketed tickers (the catalogue's own node factory).
class Catalogue {
public:
    Catalogue()
    {
        InstType::nodeFactory().make = [this](int32_t index, double, bool, double) -> std::shared_ptr<Node> {
            const QString t = InstType::record(index).Symbol;
            if (t.startsWith('[') && t.endsWith(']')) {
                auto h = std::make_shared<HedgeObject>();
                h->Setup(index, t, InstType::record(index).description, 6.0, 2);
                return h;
            }
            auto it = files.find(t);
            if (it == files.end())
                return nullptr;
            auto srcs = it->second;
            auto m = std::make_shared<MergeObject>();
            m->Setup(srcs, 0, 0);
            m->instarrayindex = index;
            return m;
        };
    }
    void add(const QString& ticker, std::vector<std::shared_ptr<Node>> f, int16_t cat = 2)
    {
        const int32_t i = InstType::zzz_getinfopackage("", ticker, ticker + " Inc", 1, 0, 6.0, cat, false);
        InstType::typeinstcol(cat)->add(i, ticker);
        files[ticker] = std::move(f);
    }
    std::map<QString, std::vector<std::shared_ptr<Node>>> files;
};

} // namespace corv::test
