#include "data/FileObject.h"

#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/ui/MessageBox.h"
#include "data/RealTimeTables.h"
#include "model/ColumnObject.h"

#include "DataTestFixture.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

class ServerSetupTest : public test::DataFormatTest {
protected:
    std::shared_ptr<ui::ScriptedMessageBox> box = ui::ScriptedMessageBox::install();
    void SetUp() override { QORTEX1::globals().AllowTickbyTick = true; }
};

TEST_F(ServerSetupTest, ColumnsByServerFrequencyAndOption)
{
    const double tick5 = QORTEX1::FrequencyNew_Create(27, 5);
    struct Row {
        const char* name;
        int16_t type;
        double freq;
        int16_t server;
        bool tickByTick;
        int32_t columns;
    };
    const Row rows[] = {
        {"QuoteCom 1 minute", 13, QORTEX1::FrequencyNew_Create(14, 1), 2, true, 5},
        {"QuoteCom 30 seconds", 13, 15, 2, true, 16},
        {"QuoteCom range", 13, QORTEX1::FrequencyNew_Create(24, 0.5), 2, true, 16},
        {"QuoteCom shares", 13, QORTEX1::FrequencyNew_Create(22, 100), 2, true, 16},
        {"QuoteCom ticks, eSignal active", 13, tick5, 7, true, 5},
        {"QuoteCom ticks, option off", 13, tick5, 2, false, 5},
        {"eSignal ticks", 17, tick5, 7, true, 16},
        {"M3 ticks", 15, tick5, 5, true, 2},
        {"M3 5 minutes", 15, QORTEX1::FrequencyNew_Create(14, 5), 5, true, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QORTEX1::globals().RealTimeServer = row.server;
        QORTEX1::globals().AllowTickbyTick = row.tickByTick;
        FileObject f;
        if (row.type == 13)
            f.SetupRealTime(QStringLiteral("ES"), QStringLiteral("E-mini"), 0, row.freq, true);
        else if (row.type == 17)
            f.SetupEsignal(QStringLiteral("ES"), QStringLiteral("E-mini"), 0, row.freq);
        else
            f.SetupUMDS(QStringLiteral("ES"), QStringLiteral("E-mini"), 0, row.freq);
        EXPECT_EQ(f.FileType, row.type);
        EXPECT_EQ(f.FileName, QStringLiteral("ES"));
        EXPECT_EQ(f.number_columns, row.columns);
        EXPECT_EQ(f.cluster()->numberoutputs(), row.columns);
        EXPECT_EQ(f.AfterHoursFlag, row.type == 13);
        if (row.columns == 16) {
            EXPECT_EQ(f.cluster()->OutputColumn(rt::Variant::fromLong(16))->name,
                      QStringLiteral("Avg Ask Trade Volume"));
        }
        if (row.columns == 2) {
            EXPECT_EQ(f.cluster()->OutputColumn(rt::Variant::fromLong(1))->name, QStringLiteral("Close"));
        }
    }
    EXPECT_TRUE(box->calls.empty());
}

TEST_F(ServerSetupTest, BarLengthAndLegacyCodes)
{
    FileObject m3;
    m3.SetupUMDS(QStringLiteral("X"), QString(), 0, QORTEX1::FrequencyNew_Create(14, 5));
    EXPECT_DOUBLE_EQ(m3.timeincrement, 5.0 / 1440);
    FileObject legacy;
    legacy.SetupRealTime(QStringLiteral("X"), QString(), 0, 8, false);
    EXPECT_EQ(legacy.frequency, 14 - 30e-12);
    EXPECT_EQ(legacy.frequencybase, 14);
    EXPECT_EQ(legacy.frequencybarsize, 30);
    EXPECT_DOUBLE_EQ(legacy.timeincrement, 30.0 / 1440);
    FileObject ticks;
    QORTEX1::globals().RealTimeServer = 7;
    ticks.SetupEsignal(QStringLiteral("X"), QString(), 0, QORTEX1::FrequencyNew_Create(27, 5));
    EXPECT_EQ(ticks.timeincrement, 0);
    EXPECT_EQ(ticks.number_columns, 16);
}

TEST_F(ServerSetupTest, UnexpectedFrequencyIsReportedExceptByESignal)
{
    FileObject q;
    q.SetupRealTime(QStringLiteral("X"), QString(), 0, 1, false);
    ASSERT_EQ(box->calls.size(), 1u);
    EXPECT_EQ(box->calls[0].prompt, QStringLiteral("Unexpected frequency in QuoteCom setup"));
    EXPECT_EQ(box->calls[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(q.timeincrement, 0);
    EXPECT_GT(q.RTfileuniqueid, 0);
    FileObject e;
    e.SetupEsignal(QStringLiteral("X"), QString(), 0, 1);
    EXPECT_EQ(box->calls.size(), 1u);
    FileObject m;
    m.SetupUMDS(QStringLiteral("X"), QString(), 0, 23);
    FileObject o;
    int16_t bits = 125;
    o.SetupOmega2000(QStringLiteral("X"), QString(), 0, QStringLiteral("/ts/"), bits, 1);
    ASSERT_EQ(box->calls.size(), 3u);
    EXPECT_EQ(box->calls[1].prompt, QStringLiteral("Unexpected frequency in UMDS setup"));
    EXPECT_EQ(box->calls[2].prompt, QStringLiteral("Unexpected frequency in Omega setup"));
    EXPECT_EQ(o.Path, QStringLiteral("/ts/"));
    EXPECT_EQ(o.number_columns, 6);
    EXPECT_EQ(o.VolumeCol, 5);
}

TEST_F(ServerSetupTest, RealTimeNumbersAndTableWidth)
{
    QORTEX1::globals().RealTimeServer = 2;
    auto& t = RealTime::tables();
    const int32_t n = t.RTFileUniqueIdCount;
    FileObject a, b, c;
    b.SetupRealTime(QStringLiteral("A"), QString(), 0, 15, false);
    a.SetupUMDS(QStringLiteral("B"), QString(), 0, QORTEX1::FrequencyNew_Create(27, 1));
    c.SetupEsignal(QStringLiteral("C"), QString(), 0, 6);
    EXPECT_EQ(b.RTfileuniqueid, n + 1);
    EXPECT_EQ(a.RTfileuniqueid, n + 2);
    EXPECT_EQ(c.RTfileuniqueid, n + 3);
    EXPECT_EQ(t.RTMaxCols, 16); // never lowered by the narrower series after it
    ASSERT_EQ(t.rtfiledata.size(), size_t(n + 4));
    EXPECT_EQ(t.rtfiledata[size_t(n + 3)].size(), 16u);
    ASSERT_GE(t.RTFileBidAskData.size(), size_t(n + 2));
    EXPECT_EQ(t.RTFileBidAskData[size_t(n + 1)].size(), 11u);
}

} // namespace
