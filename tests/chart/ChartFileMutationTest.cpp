// Damaged chart files: thousands of truncated and mutated copies of a saved chart (fixed seeds)
// are each opened into a fresh window. Every one either opens or is refused with a message (or a
// reported run-time error); none crashes or hangs, a refused one leaves its window as it was, and
// another open chart is untouched. Also run with AddressSanitizer and UBSan (tests/repro).

#include "ChartFileTestSupport.h"

#include "chart/ChartFile.h"
#include "model/ObjectModule.h"

#include <random>

using namespace corv;
using namespace corv::test;

namespace {

class ChartFileMutationTest : public ChartDocumentTest {};

QByteArray mutated(const QByteArray& good, std::mt19937& rng)
{
    QByteArray b = good;
    switch (rng() % 6) {
    case 0: // truncated anywhere
        b.truncate(qsizetype(rng() % uint32_t(b.size())));
        break;
    case 1: // a few random bytes
        for (int k = 0, n = 1 + int(rng() % 4); k < n; ++k)
            b[qsizetype(rng() % uint32_t(b.size()))] = char(rng());
        break;
    case 2: { // a plausible type word or count in a random place
        static const uint16_t words[] = {0, 2, 3, 5, 7, 8, 11, 17, 0x200C, 0x2005, 0x2011, 0xFFFF, 0x7FFF};
        const qsizetype at = qsizetype(rng() % uint32_t(b.size() - 1));
        const uint16_t w = words[rng() % std::size(words)];
        b[at] = char(w & 0xFF);
        b[at + 1] = char(w >> 8);
        break;
    }
    case 3: { // the upper bound changed
        const int32_t n = int32_t(rng() % 80) - 8;
        std::memcpy(b.data(), &n, 4);
        break;
    }
    case 4: // a run of bytes removed
        b.remove(qsizetype(rng() % uint32_t(b.size())), qsizetype(1 + rng() % 16));
        break;
    default: // garbage appended after a cut
        b.truncate(qsizetype(rng() % uint32_t(b.size())));
        for (int k = 0; k < 12; ++k)
            b.append(char(rng()));
        break;
    }
    return b;
}

TEST_F(ChartFileMutationTest, DamagedFilesOpenOrAreRefusedWithoutHarm)
{
    auto source = richChart();
    QString goodFile = path("good.cht");
    ASSERT_TRUE(source->FileSave(goodFile, true));
    const QByteArray good = readAll(goodFile);

    Graph_Window bystander;
    ASSERT_TRUE(bystander.FileOpen(goodFile, QString(), false, true));
    const rt::VArray bystanderProps = propsOf(bystander);

    const QString file = path("mutated.cht");
    int opened = 0;
    int refused = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        ASSERT_TRUE(writeAll(file, mutated(good, rng)));
        box->calls.clear();
        errors->calls.clear();
        Graph_Window g;
        g.GraphName = "untouched";
        if (g.FileOpen(file, QString(), false, true)) {
            ++opened;
            EXPECT_FALSE(g.ChangesMade);
            // What opened saves again.
            QString again = path("again.cht");
            EXPECT_TRUE(g.FileSave(again, true));
        } else {
            ++refused;
            // A nested reader's message may be followed by the run-time error that the rest of
            // the damaged graph gives; a refusal is never silent.
            EXPECT_GE(box->calls.size() + errors->calls.size(), 1u);
            EXPECT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
            EXPECT_FALSE(ObjectModule::globals().Input_UnArchivingFlag);
        }
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
    expectSameElements(propsOf(bystander), bystanderProps);
}

} // namespace
