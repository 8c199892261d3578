// The merged instrument: set-up from data files, the merge of overlapping files, the saved form
// through archiving, added files, the file collection and the real-time file.

#include "InstrumentTestSupport.h"

#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/rt/BinaryIO.h"
#include "core/rt/DateTime.h"
#include "core/rt/VArray.h"
#include "data/CorrectionIndex.h"
#include "data/DataSourceRecreate.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "realtime/RealTime.h"

#include <QDir>
#include <random>
#include <QFile>

namespace corv::test {
namespace {

using Files = std::vector<std::shared_ptr<Node>>;

std::shared_ptr<ColumnObject> out(const MergeObject& m, int j) { return m.data()->OutputColumn(rt::Variant::fromLong(j)); }

QStringList outputNames(const MergeObject& m)
{
    QStringList n;
    for (int j = 1; j <= m.data()->numberoutputs(); ++j)
        n << out(m, j)->name;
    return n;
}

class MergeObjectTest : public InstrumentTest {};

TEST_F(MergeObjectTest, ColumnsOfOnePriceKindShareAnOutput)
{
    auto a = file("AAA", {1, 2}, {"Open", "High", "Low", "C", "Vol"}, {{1, 1}, {2, 2}, {0, 0}, {1, 1}, {5, 5}});
    auto b = file("AAA", {3}, {"Close", "Volume", "Bid"}, {{1}, {5}, {7}});
    b->FileName = "aaa2.csv";
    auto m = merged({a, b});
    EXPECT_EQ(outputNames(*m), QStringList({"Open", "High", "Low", "C", "Vol", "Bid"}));
    EXPECT_EQ(m->inputmap, (std::vector<int16_t>{1, 2, 3, 4, 5, 4, 5, 6}));
    EXPECT_EQ(m->GetNumberFiles(), 2);
    EXPECT_EQ(m->Symbol, "AAA");
    EXPECT_EQ(m->name, "AAA Inc");
    EXPECT_EQ(m->GetFileType(2), "1");
    EXPECT_EQ(m->getfilename(2), "aaa2.csv");
    EXPECT_THROW(m->GetPath(3), err::RuntimeError);

    auto single = merged({file("P", {1}, {"Close", "Price"}, {{1}, {1}})});
    EXPECT_EQ(outputNames(*single), QStringList({"Close"}));
    EXPECT_EQ(single->inputmap, (std::vector<int16_t>{1, 1}));
}

TEST_F(MergeObjectTest, FrequencyServerOrderAndDuplicates)
{
    const double fiveMin = QORTEX1::FrequencyNew_Create(14, 5);
    const double oneMin = QORTEX1::FrequencyNew_Create(14, 1);
    EXPECT_EQ(merged({file("A", {1}, {"Close"}, {{1}}, 1, 6.0), file("A", {1}, {"Close"}, {{1}}, 2, fiveMin)})
                  ->data()
                  ->frequency,
              fiveMin);
    EXPECT_EQ(merged({file("A", {1}, {"Close"}, {{1}}, 1, 27.0)}, oneMin)->data()->frequency, oneMin);
    EXPECT_EQ(merged({file("A", {1}, {"Close"}, {{1}}, 1, 0.0)})->data()->frequency, 6.0);

    auto plain = file("X", {1}, {"Close"}, {{1}}, 1);
    auto quote = file("XQ", {1}, {"Close"}, {{1}}, 13);
    auto esig = file("XE", {1}, {"Close"}, {{1}}, 17);
    Files order{plain, quote, esig};
    auto m = std::make_shared<MergeObject>();
    m->Setup(order, 3, 0);
    EXPECT_EQ(order, (Files{esig, quote, plain}));
    EXPECT_EQ(m->Symbol, "XE");
    EXPECT_EQ(m->Category, 3);

    // Same name ignoring case and same type: kept apart only by last updates 11 days or more apart.
    std::map<QString, double> dates;
    fileObjectServices().getFileDate = [&](const QString& p, const QString&, const QString&, int16_t, double) {
        return dates[p];
    };
    auto first = file("D", {1}, {"Close"}, {{1}});
    auto second = file("D", {1}, {"Close"}, {{1}});
    first->Path = "/other/";
    second->Path = platform::Folders::AppPath() + "/mirror/";
    second->FileName = "d.CSV";
    struct Row {
        const char* name;
        double d1, d2;
        std::shared_ptr<Node> kept; // nullptr: both
    };
    for (const Row& row : {Row{"20 days apart", 100, 120, nullptr}, Row{"5 days apart", 100, 105, second},
                           Row{"one date unknown", 0, 120, second}}) {
        SCOPED_TRACE(row.name);
        dates = {{first->Path, row.d1}, {second->Path, row.d2}};
        Files f{first, second};
        MergeObject().Setup(f, 0, 0);
        EXPECT_EQ(f, row.kept ? Files{row.kept} : (Files{first, second}));
    }
    second->Path = "/elsewhere/";
    dates = {{first->Path, 100}, {second->Path, 101}};
    Files f{first, second};
    MergeObject().Setup(f, 0, 0);
    EXPECT_EQ(f, Files{first});
}

// Two overlapping files whose levels differ are brought to one level: the file that runs further
// stands where both have values, the other is rescaled by the quotient at the last common row.
TEST_F(MergeObjectTest, OverlappingFilesAreMergedOnOneLevel)
{
    const std::vector<double> hd{1, 2, 3, 4, 5, 6}, rd{4, 5, 6, 7, 8, 9};
    struct Row {
        const char* name;
        float factor;
        bool volume;
        std::vector<float> expected;
    };
    const std::vector<float> hist{10, 11, 12, 13, 14, 15};
    for (const Row& row : {Row{"levels differ by 2", 2.0f, false, {20, 22, 24, 26, 28, 30, 32, 34, 36}},
                           Row{"within the band", 1.05f, false, {10, 11, 12, 13, 14, 15, 16 * 1.05f, 17 * 1.05f, 18 * 1.05f}},
                           Row{"volume less than 100 apart", 3.0f, true, {10, 11, 12, 13, 14, 15, 48, 51, 54}}}) {
        std::vector<float> recent;
        for (float v : {13.f, 14.f, 15.f, 16.f, 17.f, 18.f})
            recent.push_back(v * row.factor);
        const QString col = row.volume ? "Volume" : "Close";
        for (bool historyFirst : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (historyFirst ? ", history first" : ", recent first"));
            auto h = file("S", hd, {col}, {hist});
            auto r = file("S", rd, {col}, {recent});
            r->FileName = "s2.csv";
            auto m = historyFirst ? merged({h, r}) : merged({r, h});
            ASSERT_EQ(refresh(*m, 1), -1);
            EXPECT_EQ(m->data()->NumberRows(), 9);
            EXPECT_EQ(values(out(*m, 1)), row.expected);
            // The matched inputs are let go once merged.
            EXPECT_EQ(m->data()->InputColumn(rt::Variant::fromLong(1))->NumberRows(), 0);
        }
    }
}

// After a merge the weekly copies follow the new daily outputs.
TEST_F(MergeObjectTest, CompressedCopiesFollowTheMerge)
{
    // Two weeks of weekdays.
    std::vector<double> days;
    std::vector<float> closes;
    for (int d = 0; d < 12; ++d) {
        if (d % 7 < 5) {
            days.push_back(rt::DateSerial(2026, 6, 1) + d); // a Monday
            closes.push_back(float(10 + d));
        }
    }
    auto f = file("W", days, {"Close"}, {closes});
    auto m = merged({f});
    const auto weekly = OutputObjMod::GetOutputObjects(m, 0, 0, 5.0);
    ASSERT_EQ(weekly.count(), 1);
    refresh(*m, 1);
    EXPECT_EQ(m->data()->NumberRowsFreq(5.0), 2);
    EXPECT_EQ(values(m->data()->OutputColumnFreq(5.0, rt::Variant::fromLong(1))), (std::vector<float>{14, 21}));

    f->dc->OutputColumn(rt::Variant::fromLong(1))->setRow(10, 99);
    refresh(*m, 2);
    EXPECT_EQ(values(m->data()->OutputColumnFreq(5.0, rt::Variant::fromLong(1))), (std::vector<float>{14, 99}));
}

TEST_F(MergeObjectTest, SameFilesTwiceAddNothingAndGapsTakeTheClose)
{
    auto a = file("G", {1, 2, 3}, {"Close"}, {{5, 6, 7}});
    auto twin = file("G", {1, 2, 3}, {"Close"}, {{9, 9, 9}});
    twin->FileName = "g2.csv";
    auto same = merged({a, twin});
    refresh(*same, 1);
    EXPECT_EQ(values(out(*same, 1)), (std::vector<float>{5, 6, 7}));

    auto closes = file("G", {1, 2, 3}, {"Close"}, {{5, 6, 7}});
    auto bars = file("G", {3, 4, 5}, {"Open", "High", "Low", "Close"}, {{6, 0, 7}, {8, 9, 9}, {6, 7, M}, {7, 8, 9}});
    bars->FileName = "g3.csv";
    auto m = merged({closes, bars});
    refresh(*m, 1);
    EXPECT_EQ(outputNames(*m), QStringList({"Close", "Open", "High", "Low"}));
    EXPECT_EQ(values(out(*m, 1)), (std::vector<float>{5, 6, 7, 8, 9}));
    EXPECT_EQ(values(out(*m, 2)), (std::vector<float>{5, 6, 6, 8, 7}));
    EXPECT_EQ(values(out(*m, 3)), (std::vector<float>{5, 6, 8, 9, 9}));
    EXPECT_EQ(values(out(*m, 4)), (std::vector<float>{5, 6, 6, 7, 9}));

    // The only file of a real-time server is copied as it stands.
    auto server = merged({file("Q", {1, 2}, {"Open", "Close"}, {{0, M}, {4, 5}}, 13)});
    refresh(*server, 1);
    EXPECT_EQ(values(out(*server, 1)), (std::vector<float>{0, M}));
}

TEST_F(MergeObjectTest, RefreshAnswersEachPassOnceAndKeepsPassKindsApart)
{
    auto f = file("R", {1, 2}, {"Close"}, {{1, 2}});
    auto m = merged({f});
    EXPECT_EQ(refresh(*m, 7), -1);
    EXPECT_EQ(refresh(*m, 7), -1);
    EXPECT_EQ(f->refreshes, 1);
    f->changes = false;
    EXPECT_EQ(refresh(*m, 8), 0);
    f->changes = true;
    EXPECT_EQ(refresh(*m, 7, -1), -1); // a circular pass of the same number is another pass
    EXPECT_EQ(f->refreshes, 3);

    // A copy walk leaves a series with rows alone.
    EXPECT_EQ(m->Refresh(0, 0, 9, 0, rt::Variant::fromInteger(1), -1, -1), 0);
    EXPECT_EQ(f->refreshes, 3);
}

TEST_F(MergeObjectTest, PlaceholderWithSavedValuesAnswersWithoutFiles)
{
    auto p = std::make_shared<MergeObject>();
    p->SetupNull("T", 2, "Tee", {}, {}, {}, {}, 0);
    EXPECT_EQ(outputNames(*p), QStringList({"Close"}));
    EXPECT_EQ(p->data()->frequency, 6.0);
    EXPECT_EQ(refresh(*p, 1), -1);
    EXPECT_EQ(refresh(*p, 2), -1);
    EXPECT_THROW(p->GetInputMap(1), err::RuntimeError);
}

// ---- Saved form -------------------------------------------------------------------------------

rt::Variant roundTrip(const rt::Variant& v)
{
    QByteArray bytes;
    {
        rt::BinaryWriter w(bytes);
        w.writeVariant(v);
    }
    rt::BinaryReader r(bytes);
    return r.readVariant();
}

TEST_F(MergeObjectTest, SavedFormLayout)
{
    auto a = file("SV", {1}, {"Open", "High", "Low", "Close", "Volume"}, {{1}, {2}, {3}, {4}, {5}});
    auto b = file("SV", {2}, {"Close"}, {{4}}, 13);
    b->Path = "/rt/";
    auto m = merged({a, b});
    m->Category = 4;
    rt::VArray arr = m->propertyarray().array();
    EXPECT_EQ(arr.lbound(), 0);
    EXPECT_EQ(arr.ubound(), 21);
    EXPECT_TRUE(arr.item(0).isEmpty());
    EXPECT_EQ(arr.item(1).type(), rt::VarType::Long);
    EXPECT_EQ(arr.item(1).toLong(), -123456789);
    EXPECT_EQ(arr.item(2).type(), rt::VarType::Integer);
    EXPECT_EQ(arr.item(2).toLong(), 230);
    EXPECT_EQ(arr.item(3).toDouble(), 1.04);
    EXPECT_EQ(arr.item(4).toString(), "SV");
    EXPECT_EQ(arr.item(5).type(), rt::VarType::Integer);
    EXPECT_EQ(arr.item(7).toLong(), 2);
    EXPECT_EQ(arr.item(8).toString(), "/rt/"); // the server series first
    EXPECT_EQ(arr.item(10).type(), rt::VarType::Integer);
    EXPECT_EQ(arr.item(10).toLong(), 13);
    EXPECT_EQ(arr.item(13).toLong(), 1);
    EXPECT_EQ(arr.item(14).type(), rt::VarType::Integer);
    EXPECT_EQ(arr.item(14).toLong(), 5);
    EXPECT_EQ(arr.item(15).toString(), "Close");
    EXPECT_EQ(arr.item(20).type(), rt::VarType::Boolean);
    EXPECT_FALSE(arr.item(20).toBool());
    EXPECT_TRUE(arr.item(21).isEmpty());

    Qortex2::globals().FileSave_SaveDataValuesFlag = true;
    rt::VArray withValues = roundTrip(m->propertyarray()).array();
    EXPECT_TRUE(withValues.item(20).toBool());
    EXPECT_TRUE(withValues.item(21).isArray());
    EXPECT_TRUE(withValues.item(0).isEmpty());

    Qortex2::globals().FileSave_SaveDataValuesFlag = false;
    rt::VArray bare = std::make_shared<MergeObject>()->propertyarray().array();
    EXPECT_EQ(bare.ubound(), 10);
    EXPECT_EQ(bare.item(7).toLong(), 0);
    EXPECT_EQ(bare.item(8).toLong(), 0);
}

// A saved form of an older version, in the chart's archive.
rt::Variant olderForm(double version, const QString& ticker, bool damaged = false)
{
    rt::VArray a = rt::VArray::propertyArray(version >= 1.03 ? 13 : 10);
    a.item(1) = rt::Variant::fromLong(damaged ? 42 : -123456789);
    a.item(2) = rt::Variant::fromInteger(230);
    a.item(3) = rt::Variant::fromDouble(version);
    a.item(4) = rt::Variant::fromString(ticker);
    a.item(5) = rt::Variant::fromInteger(2);
    a.item(6) = rt::Variant::fromString(ticker + " Corp");
    a.item(7) = rt::Variant::fromLong(1);
    a.item(8) = rt::Variant::fromString("C:\\DATA");
    a.item(9) = rt::Variant::fromString(ticker + ".csv");
    a.item(10) = rt::Variant::fromInteger(1);
    if (version >= 1.03) {
        a.item(11) = rt::Variant::fromInteger(2);
        a.item(12) = rt::Variant::fromString("Close");
        a.item(13) = rt::Variant::fromString("Volume");
    }
    return rt::Variant::fromArray(std::move(a));
}

TEST_F(MergeObjectTest, ArchivedFormsReadBackAndADamagedOneLosesNothingElse)
{
    ObjectModule::RegisterDataSourceRecreation();
    Catalogue cat;
    cat.add("IBM", {file("IBM", {1}, {"Close"}, {{1}})});

    // A series of the catalogue goes through a saving pass and comes back as the catalogue's.
    auto node = InstType::instfileobj(1, 0, false, false, false, 0);
    rt::Variant slot;
    {
        ObjectModule::ArchivingPass pass;
        ObjectModule::ObjectArchive(node, slot);
    }
    slot = roundTrip(slot);
    ASSERT_TRUE(slot.isArray());
    EXPECT_TRUE(slot.array().item(0).isEmpty());
    {
        ObjectModule::UnArchivingPass pass;
        EXPECT_EQ(ObjectModule::UnArchiveAs<Node>(slot), node);
    }

    // A damaged form shows the message, restores as nothing and abandons that open; the forms
    // after it in the open become bare placeholders, not failures.
    boxes->answers = {ui::vbOK};
    {
        ObjectModule::UnArchivingPass pass;
        EXPECT_FALSE(ObjectModule::ObjectUnArchive(roundTrip(olderForm(1.03, "OLD", true))).isObject());
        EXPECT_TRUE(ObjectModule::ObjectUnArchive(roundTrip(olderForm(1.03, "V103"))).objectAs<MergeObject>());
    }
    EXPECT_EQ(prompts(), QStringList({"Error - Invalid array in makefile setup"}));
    EXPECT_TRUE(ObjectModule::globals().MakeFile_Abort_Flag);

    // The next open reads versions 1.02 and 1.03 of unknown tickers back into placeholders that
    // keep their description.
    ObjectModule::globals().MakeFile_Abort_Flag = false;
    boxes->answers = {ui::vbNo, ui::vbNo};
    std::vector<rt::Variant> restored;
    {
        ObjectModule::UnArchivingPass pass;
        for (const auto& form : {olderForm(1.02, "V102"), olderForm(1.03, "V103")})
            restored.push_back(ObjectModule::ObjectUnArchive(roundTrip(form)));
    }
    auto v102 = restored[0].objectAs<MergeObject>();
    auto v103 = restored[1].objectAs<MergeObject>();
    ASSERT_TRUE(v102 && v103);
    EXPECT_EQ(v102->Symbol, "V102");
    EXPECT_EQ(v102->paths, std::vector<QString>{"C:\\DATA"});
    EXPECT_EQ(outputNames(*v102), QStringList({"Close"}));
    EXPECT_EQ(v103->name, "V103 Corp");
    EXPECT_EQ(outputNames(*v103), QStringList({"Close", "Volume"}));
}

// ---- Correction files ---------------------------------------------------------------------------

void writeIndex(const QString& symbol, const QStringList& lines)
{
    QDir().mkpath(platform::Folders::AppPath() + "/Correct");
    QFile f(Corrections::IndexPath(symbol));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join("\r\n") + "\r\n").toLatin1());
}

TEST_F(MergeObjectTest, CorrectionFilesAreNamedFromTheSymbolsIndex)
{
    EXPECT_EQ(Corrections::CorrectSymbol("ES 03/99*a.b:c"), "ES_03%99!a@b~c");
    auto plain = file("ES 03/99", {1}, {"Close"}, {{1}});
    plain->FileName = "es.csv";
    auto tick = file("ES 03/99", {1}, {"Close"}, {{1}}, 13, 1.0);
    tick->FileName = "es.qc";
    auto esig = file("ES 03/99", {1}, {"Close"}, {{1}}, 13, 6.0);
    esig->Path = "/other/";
    esig->FileName = "es.qc";
    writeIndex("ES 03/99", {"/data/nothing", "/other/es.qc*Daily-eSignal", "/DATA/ES.CSV", "/data/es.qc*Date - Tick-QuoteCom"});
    auto m = merged({plain, tick, esig});
    EXPECT_TRUE(QFile::exists(platform::Folders::AppPath() + "/Correct/ES_03%99.MAP"));
    EXPECT_EQ(plain->CorrectionFile, "ES_03%99.003");
    EXPECT_EQ(tick->CorrectionFile, "ES_03%99.004");
    EXPECT_EQ(esig->CorrectionFile, ""); // a QuoteCom series does not match an eSignal line
    EXPECT_EQ(m->MaxCorrectFile, 4);

    QStringList many;
    for (int k = 1; k <= 1200; ++k)
        many << (k == 1100 ? QString("/data/long.csv") : QString("/x/%1").arg(k));
    writeIndex("LONG", many);
    auto lf = file("LONG", {1}, {"Close"}, {{1}});
    lf->FileName = "long.csv";
    auto lm = merged({lf});
    EXPECT_EQ(lf->CorrectionFile, "");
    EXPECT_EQ(lm->MaxCorrectFile, 1200);
    lm->OBJ_FreeMemory(-1, 0, 1);
    EXPECT_EQ(Corrections::globals().CorrectFileCounter, 1200);

    EXPECT_EQ(Corrections::FrequencyOfText("30 min"), QORTEX1::FrequencyNew_Create(14, 30));
    EXPECT_EQ(Corrections::FrequencyOfText("Week"), 5.0);
    EXPECT_FALSE(Corrections::FrequencyOfText("fortnight").has_value());
}

// Damaged indexes (random bytes, cut lines) name nothing wrongly and never fail.
TEST_F(MergeObjectTest, DamagedCorrectionIndexesNeverFail)
{
    std::mt19937 rng(99);
    const QByteArray good = "/data/x.csv\r\n/data/m.csv*Daily-QuoteCom\r\n/data/m.csv\r\n";
    QDir().mkpath(platform::Folders::AppPath() + "/Correct");
    for (int n = 0; n < 400; ++n) {
        QByteArray bytes = good.left(int(rng() % (good.size() + 1)));
        for (int k = int(rng() % 4); k > 0 && !bytes.isEmpty(); --k)
            bytes[int(rng() % bytes.size())] = char(rng() % 256);
        QFile f(Corrections::IndexPath("M"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto mf = file("M", {1}, {"Close"}, {{1}});
        mf->FileName = "m.csv";
        std::shared_ptr<MergeObject> m;
        ASSERT_NO_THROW(m = merged({mf}));
        EXPECT_TRUE(mf->CorrectionFile.isEmpty() || mf->CorrectionFile.startsWith("M.00"));
        EXPECT_LE(m->MaxCorrectFile, bytes.count('\n') + 1);
    }
}

// ---- Added files, file collection, real-time file ------------------------------------------------

TEST_F(MergeObjectTest, AddedFilesJoinAndMapByKind)
{
    auto base = file("AD", {1}, {"Open", "High", "Low", "Close", "Volume"}, {{1}, {1}, {1}, {1}, {1}});
    auto m = merged({base});
    m->data()->NeedsRefreshing = 0;

    auto ts = file("AD", {1}, {"Close"}, {{1}}, 14);
    ts->FileName = "ts";
    m->SetupAdd(ts);
    EXPECT_EQ(m->GetNumberFiles(), 1);

    auto dup = file("AD", {1}, {"Close"}, {{1}});
    m->SetupAdd(dup); // same name and type, no date
    EXPECT_EQ(m->paths.size(), 1u);
    EXPECT_EQ(m->data()->NeedsRefreshing, 0);

    auto extra = file("AD", {2}, {"C", "O", "VOL", "Open Interest", "Open Interest"}, {{2}, {2}, {2}, {2}, {2}});
    extra->FileName = "ad2.csv";
    writeIndex("AD", {"/a", "/b", "/data/ad2.csv"});
    m->SetupAdd(extra);
    EXPECT_EQ(m->paths.size(), 2u);
    EXPECT_EQ(m->inputmap, (std::vector<int16_t>{1, 2, 3, 4, 5, 4, 1, 5, 6, 6}));
    EXPECT_EQ(outputNames(*m).last(), "Open Interest");
    EXPECT_EQ(extra->CorrectionFile, "AD.003");
    EXPECT_EQ(m->MaxCorrectFile, 3);
    EXPECT_EQ(m->data()->NeedsRefreshing, -1);
    EXPECT_EQ(m->GetNumberFiles(), 2);
}

TEST_F(MergeObjectTest, FileCollectionInBothModes)
{
    auto binary = merged({file("BIN", {1}, {"Close"}, {{1}}, 4)});
    binary->Category = 7;
    auto text = merged({file("TXT", {1}, {"Close"}, {{1}}, 1)});
    auto& fc = QORTEX1::fileCollect();
    binary->OBJ_FileCollect(1);
    binary->OBJ_FileCollect(1);
    text->OBJ_FileCollect(1);
    EXPECT_EQ(fc.FileCollect_Symbols.count(), 1);
    EXPECT_EQ(fc.FileCollect_Categories.item("BIN"), 7);
    EXPECT_EQ(text->LastFileCollectIDCount, 1);

    auto& q = QORTEX1::globals();
    q.FileCollect_RealTime_FileObjs_Flag = true;
    q.FileCollect_RealTime_FileObjs = std::make_shared<rt::Collection>();
    auto rtFile = file("RT", {1}, {"Open", "High", "Low", "Close", "Volume"}, {{1}, {1}, {1}, {1}, {1}}, 16);
    auto rtm = merged({rtFile, file("RT", {1}, {"Close"}, {{1}})});
    rtm->OBJ_FileCollect(2, 0);
    EXPECT_EQ(q.FileCollect_RealTime_FileObjs->count(), 0);
    rtm->OBJ_FileCollect(2, -1);
    rtm->OBJ_FileCollect(2, -1);
    ASSERT_EQ(q.FileCollect_RealTime_FileObjs->count(), 1);
    EXPECT_EQ(q.FileCollect_RealTime_FileObjs->item(1).objectAs<Node>(), rtFile);
}

TEST_F(MergeObjectTest, TheFirstServerFileCarriesLinksAndRealTimeAnswers)
{
    auto text = file("L", {1}, {"Close"}, {{1}});
    auto esig = file("L", {1}, {"Open", "High", "Low", "Close"}, {{1}, {1}, {1}, {1}}, 17);
    auto quote = file("L", {1}, {"Close"}, {{1}}, 13);
    esig->RTfileuniqueid = 4;
    esig->DontReadMeEver = true;
    auto m = merged({text, esig, quote});
    // With several server series the last ends up first.
    EXPECT_EQ(inputSourceNode(*m->data(), 1), quote);

    FakeChart chart(77);
    m->AddGraphLink(&chart);
    m->AddGraphLink(&chart);
    ASSERT_EQ(quote->GraphLinks.count(), 1);
    EXPECT_EQ(GraphLinkCount(*quote, 77), 2);
    EXPECT_TRUE(esig->GraphLinks.isEmpty());
    m->RemoveGraphLink(&chart);
    m->RemoveGraphLink(&chart);
    EXPECT_TRUE(quote->GraphLinks.isEmpty());

    EXPECT_EQ(m->GetRealTimeFileObjUniqueId(), 0); // the quote series, without a number
    EXPECT_EQ(m->GetRealTimeFileObjRTPriceIndex("PRICE").toLong(), 1);
    EXPECT_EQ(m->GetRealTimeFileObjRTPriceIndex("High").toLong(), 2); // looks past the first series
    EXPECT_EQ(m->GetRealTimeFileObjRTPriceIndex("Open Interest").toLong(), 0);
    quote->DontReadMeEver = true;
    m->ReSetRealTimeFileObj_DontReadMeEverFlag();
    EXPECT_FALSE(quote->DontReadMeEver);
    EXPECT_TRUE(esig->DontReadMeEver);

    auto local = merged({file("N", {1}, {"Close"}, {{1}})});
    local->AddGraphLink(&chart);
    EXPECT_EQ(local->GetRealTimeFileObjUniqueId(), 0);
    EXPECT_EQ(local->GetRealTimeFileObjRTPriceIndex("Close").toLong(), 0);
}

TEST_F(MergeObjectTest, TheEndQueuesTheRealTimeItemOnlyWithAServer)
{
    auto& rt = RealTime::items();
    rt.registeredItems = {RealTime::RTItemKey("E", 6.0, false)};
    std::vector<int32_t> cleared;
    instrumentServices().Clear_File_Orders = [&](int32_t id) { cleared.push_back(id); };
    for (int16_t server : {int16_t(-1), int16_t(6)}) {
        QORTEX1::globals().RealTimeServer = server;
        auto f = file("E", {1}, {"Close"}, {{1}}, 16);
        f->RTfileuniqueid = 2;
        auto m = merged({f});
        const int32_t id = m->uniqueid;
        m.reset();
        EXPECT_EQ(cleared.back(), id);
    }
    ASSERT_EQ(rt.removals.size(), 1u);
    EXPECT_EQ(rt.removals[0].ticker, "E");
}

TEST_F(MergeObjectTest, FreeMemoryAndFamilySearch)
{
    auto f = file("F", {1, 2}, {"Close"}, {{1, 2}});
    auto m = merged({f});
    refresh(*m, 1);
    m->Refresh_Count = 1;
    m->OBJ_FreeMemory(-1, 0, 1);
    EXPECT_EQ(m->data()->NumberRows(), 2);
    EXPECT_EQ(f->freed, 0);
    m->Refresh_Count = 0;
    m->OBJ_FreeMemory(-1, -1, 2);
    EXPECT_EQ(m->data()->NumberRows(), 0);
    EXPECT_EQ(f->freed, 1);

    EXPECT_EQ(m->OBJ_FamilyTreeSearch(1, m->uniqueid, 1, {}), -1);
    EXPECT_EQ(m->OBJ_FamilyTreeSearch(2, m->uniqueid, 2, {}), 0);
    EXPECT_FALSE(std::make_shared<MergeObject>()->DataSaved());
}

} // namespace
} // namespace corv::test
