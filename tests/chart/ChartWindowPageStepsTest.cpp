// Chart pages added and removed on the real chart window: the window's own steps (selector bar,
// layout, status caption, the pages' real-time price positions, the chart's registration on the
// pages' data sources), the scan mode, and the chart's registration on other instruments'
// real-time data sources.

#include "ChartWindowTestSupport.h"

#include "core/settings/DirectoryList.h"
#include "data/DataFileLinks.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/InstType.h"
#include "model/OutputObject.h"

#include <QFrame>

namespace corv::test {
namespace {

// A page instrument fed by a real-time file (0: none) whose columns are Open 1, High 2, Low 3
// and Close 4.
class FedInstrument : public TestInstrument {
public:
    FedInstrument(const QString& symbol, int32_t rtFile)
        : TestInstrument(symbol, "Name " + symbol), rtFile_(rtFile), dc_(std::make_shared<datacluster>())
    {
        dc_->Setup(0, 6.0, 0);
        for (const char* column : {"Open", "High", "Low", "Close"})
            dc_->AddOutput(QString::fromLatin1(column));
    }
    std::shared_ptr<datacluster> cluster() const override { return dc_; }
    int32_t GetRealTimeFileObjUniqueId() override { return rtFile_; }
    rt::Variant GetRealTimeFileObjRTPriceIndex(const QString& column) override
    {
        if (failingColumn == column)
            err::raise(438, QStringLiteral("Object doesn't support this property or method"));
        const int16_t k = int16_t(QStringList{"Open", "High", "Low", "Close"}.indexOf(column) + 1);
        return rt::Variant::fromInteger(rtFile_ == 0 ? int16_t(0) : k);
    }
    QString failingColumn;

private:
    int32_t rtFile_;
    std::shared_ptr<datacluster> dc_;
};

// The chart window with the data sources of new pages made here, and its recalculation recorded.
class PagesChart : public TestChart {
public:
    std::shared_ptr<Node> pageDataSource(int32_t inst) override
    {
        const QString symbol = InstType::record(inst).Symbol;
        auto& f = made[symbol];
        if (!f)
            f = std::make_shared<FedInstrument>(symbol, 10 * inst);
        return f;
    }
    bool zzz_Graph_UpdateData(bool force, const QString& text, const QString& ticker, bool recalc) override
    {
        calls << QString("zzz_Graph_UpdateData %1 '%2' '%3' %4").arg(force).arg(text, ticker).arg(recalc);
        return false;
    }
    std::map<QString, std::shared_ptr<FedInstrument>> made;
};

// The main window's status bar captions recorded with the frame's other calls.
class CaptionFrame : public RecordingFrame {
public:
    void showStatusCaption(const QString& text) override { calls << "showStatusCaption " + text; }
};

// A node that uses another instrument's real-time data: a file-collection walk in real-time mode
// gathers that instrument's server series.
class OtherInstrumentUser : public PlainNode {
public:
    OtherInstrumentUser() : PlainNode(ObjType::kIndicator, "Spread", {"Value"}) {}
    using PlainNode::OBJ_FileCollect;
    void OBJ_FileCollect(int32_t) override
    {
        auto& q = QORTEX1::globals();
        if (!q.FileCollect_RealTime_FileObjs_Flag)
            return;
        for (const auto& f : uses)
            q.FileCollect_RealTime_FileObjs->add(rt::Variant::fromObject(f));
    }
    std::vector<std::shared_ptr<FileObject>> uses;
};

class ChartWindowPageSteps : public ChartWindowTest {
protected:
    ChartWindowPageSteps() : captions(std::make_shared<CaptionFrame>())
    {
        setChartFrame(captions);
        auto& d = FileModule::directoryGlobals();
        d.DirPath.add(ctx.root() + "/d0/");
        d.DirCategory.add(0);
        d.DirFileType.add(4);
    }

    // A shown chart of instruments fed by real-time files 11, 22, ... (0 for "BBB").
    PagesChart* chartOf(const QStringList& symbols)
    {
        auto* c = new PagesChart;
        c->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area.addSubWindow(c);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(900, 600);
        c->frequency = 6;
        for (const QString& s : symbols) {
            auto inst = std::make_shared<FedInstrument>(s, s == "BBB" ? 0 : 11 * (c->Files.count() + 1));
            auto dc = std::make_shared<datacluster>();
            dc->Setup(-1, 6.0, 0);
            c->Files.add(inst);
            c->DataClusters.add(dc);
        }
        c->GraphSeriesHost::data = c->DataClusters.item(1);
        c->datanumber = 1;
        c->file_pnt = c->Files.item(1);
        show(c);
        c->calls.clear();
        captions->calls.clear();
        return c;
    }
    // A list entry: an instrument number for a new symbol, the page's own data source otherwise.
    std::vector<ChartPageEntry> list(Graph_Window& c, const QStringList& symbols)
    {
        std::vector<ChartPageEntry> out;
        for (const QString& s : symbols) {
            ChartPageEntry e;
            for (const auto& f : c.Files)
                if (static_cast<TestInstrument&>(*f).Symbol == s)
                    e.node = f;
            if (!e.node)
                e.inst = InstType::zzz_getinfopackage(s + ".Daily", s, s, 1, 0, 6.0, 0, false);
            out.push_back(e);
        }
        return out;
    }
    static QStringList symbols(const Graph_Window& c)
    {
        QStringList out;
        for (const auto& f : c.Files)
            out << static_cast<TestInstrument&>(*f).Symbol;
        return out;
    }
    static QStringList boxTexts(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    std::shared_ptr<CaptionFrame> captions;
};

TEST_F(ChartWindowPageSteps, AddingAndRemovingPagesRunsTheWindowsOwnSteps)
{
    PagesChart* c = chartOf({"AAA", "BBB"});
    QObject* link = GraphWindowTestAccess(*c).link();
    auto bbb = std::dynamic_pointer_cast<FedInstrument>(c->Files.item(2));
    ASSERT_EQ(bbb->links[link], 1) << "the load registered the chart";
    c->Line1->setGeometry(0, 0, 1, 1);

    c->zzz_addremovechartpages(list(*c, {"AAA", "CCC"}), false, false);

    EXPECT_EQ(symbols(*c), (QStringList{"AAA", "CCC"}));
    // The selector bar lists the new page; the status caption came and went around the work.
    EXPECT_EQ(boxTexts(c->Combo1), (QStringList{"AAA", "CCC"}));
    EXPECT_EQ(boxTexts(c->Combo2), (QStringList{"Name AAA", "Name CCC"}));
    EXPECT_EQ(captions->calls, (QStringList{"showStatusCaption Adding/Removing chart pages ...", "hideStatusCaption",
                                            "menu_update"}));
    // The layout ran again.
    EXPECT_GT(c->Line1->width(), 1);
    // The pages' real-time files and price positions.
    const auto& ccc = c->made["CCC"];
    const int32_t cccFile = ccc->GetRealTimeFileObjUniqueId();
    EXPECT_EQ(c->PageRTFileUniqueId, (std::vector<int32_t>{0, 11, cccFile}));
    EXPECT_EQ(c->PageOpenPriceIndex, (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(c->PageHighPriceIndex, (std::vector<int32_t>{0, 2, 2}));
    EXPECT_EQ(c->PageLowPriceIndex, (std::vector<int32_t>{0, 3, 3}));
    EXPECT_EQ(c->PagePriceIndex, (std::vector<int32_t>{0, 4, 4}));
    EXPECT_EQ(c->PageLastFullBarServerTime, (std::vector<double>{0, 0, 0}));
    // The chart's real-time listener is registered on the new page and withdrawn from the old.
    EXPECT_EQ(ccc->links, (std::map<QObject*, int>{{link, 1}}));
    EXPECT_TRUE(bbb->links.empty());
    EXPECT_TRUE(c->ChangesMade);
}

TEST_F(ChartWindowPageSteps, AFailingPriceLookupLeavesItsEntryZero)
{
    PagesChart* c = chartOf({"AAA"});
    std::static_pointer_cast<FedInstrument>(c->Files.item(1))->failingColumn = "High";
    c->zzz_PreSetup_DynamicBars();
    EXPECT_EQ(c->PageRTFileUniqueId, (std::vector<int32_t>{0, 11}));
    EXPECT_EQ(c->PageOpenPriceIndex, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(c->PageHighPriceIndex, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(c->PageLowPriceIndex, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(c->PagePriceIndex, (std::vector<int32_t>{0, 4}));
}

TEST_F(ChartWindowPageSteps, InScanModeOnlyThePagesChangeAndTheDataAreRecalculated)
{
    PagesChart* c = chartOf({"AAA", "BBB"});
    // The second page is shown; the scan drops it, keeps AAA's page and adds CCC.
    c->datanumber = 2;
    c->GraphSeriesHost::data = c->DataClusters.item(2);
    c->file_pnt = c->Files.item(2);
    c->Combo1->setCurrentIndex(1);

    c->zzz_addremovechartpages(list(*c, {"AAA", "CCC"}), true, false);

    EXPECT_EQ(symbols(*c), (QStringList{"AAA", "CCC"}));
    EXPECT_EQ(c->datanumber, 1);
    EXPECT_EQ(c->file_pnt.get(), c->Files.item(1).get());
    EXPECT_EQ(c->GraphSeriesHost::data, c->DataClusters.item(1));
    EXPECT_EQ(c->calls.filter("zzz_Graph_UpdateData"), (QStringList{"zzz_Graph_UpdateData 1 '' '' 0"}));
    // No caption, no menus and no selector-bar refresh while scanning.
    EXPECT_TRUE(captions->calls.isEmpty());
    EXPECT_EQ(boxTexts(c->Combo1), (QStringList{"AAA", "BBB"}));

    // From the scan wizard's page check the data are not recalculated.
    c->calls.clear();
    c->zzz_addremovechartpages(list(*c, {"AAA"}), true, true);
    EXPECT_EQ(symbols(*c), (QStringList{"AAA"}));
    EXPECT_TRUE(c->calls.filter("zzz_Graph_UpdateData").isEmpty());
}

TEST_F(ChartWindowPageSteps, TheChartIsRegisteredOnTheRealTimeSourcesOfOtherInstrumentsItsNodesUse)
{
    PagesChart* c = chartOf({"AAA"});
    auto user = std::make_shared<OtherInstrumentUser>();
    auto feed = std::make_shared<FileObject>();
    feed->FileType = 17;
    user->uses = {feed};
    auto ref = std::make_shared<OutputObject>();
    ref->Setup(user, user->dc->OutputColumn(rt::Variant::fromLong(1)), user->dc->IndexColumn(), int16_t(0),
               int16_t(0));
    const QString name = c->GraphSeriesHost::data->AddInput(ref, "Spread", 0, 0);

    c->zzz_Revise_OtherInstrumentDataCollection();
    ASSERT_EQ(c->OtherInstrumentFiles.count(), 1);
    EXPECT_EQ(c->OtherInstrumentFiles.item(1), feed);
    EXPECT_EQ(GraphLinkCount(*feed, c->uniqueid), 1);
    EXPECT_EQ(feed->GraphLinks.item(1).data(), GraphWindowTestAccess(*c).link());

    // Collected again: still registered once. Without the node: withdrawn.
    c->zzz_Revise_OtherInstrumentDataCollection();
    EXPECT_EQ(GraphLinkCount(*feed, c->uniqueid), 1);
    c->GraphSeriesHost::data->RemoveInput(rt::Variant::fromString(name));
    c->zzz_Revise_OtherInstrumentDataCollection();
    EXPECT_TRUE(c->OtherInstrumentFiles.isEmpty());
    EXPECT_EQ(GraphLinkCount(*feed, c->uniqueid), 0);
}

} // namespace
} // namespace corv::test
