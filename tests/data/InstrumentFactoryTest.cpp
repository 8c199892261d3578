// The catalogue's instrument objects, as its cache makes them, end to end: text files of one ticker in two directories
// merged on one price level, and a synthetic instrument over catalogue tickers.

#include "InstrumentTestSupport.h"

#include "core/platform/Folders.h"
#include "core/settings/DirectoryList.h"
#include "data/DataSourceRecreate.h"

#include <QDir>
#include <QFile>

namespace corv::test {
namespace {

class InstrumentFactoryTest : public InstrumentTest {
protected:
    // A daily text file of closes from 2024-01-first to 2024-01-last, each close = day x factor.
    void writeFile(const QString& dir, const QString& name, int first, int last, float factor)
    {
        QDir().mkpath(dir);
        QByteArray text = "Date,Close\r\n";
        for (int d = first; d <= last; ++d)
            text += "2024-01-" + QByteArray::number(d).rightJustified(2, '0') + "," +
                    QByteArray::number(double(d * factor)) + "\r\n";
        QFile f(dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    int32_t addDirectory(const QString& dir)
    {
        auto& d = FileModule::directoryGlobals();
        d.DirPath.add(dir);
        d.DirCategory.add(int16_t(2));
        d.DirFileType.add(int16_t(1));
        return d.DirPath.count();
    }
    int32_t addEntry(const QString& ticker, const QString& file, int32_t dir)
    {
        const int32_t i = InstType::zzz_getinfopackage(file, ticker, ticker + " Inc", int16_t(dir), 0, 6.0, 2, false);
        InstType::record(i).Category = 2;
        if (!InstType::typeinstcol(2)->contains(ticker))
            InstType::typeinstcol(2)->add(i, ticker);
        return i;
    }
    QString root() const { return platform::Folders::AppPath() + "/prices"; }
};

TEST_F(InstrumentFactoryTest, FilesInTwoDirectoriesBecomeOneSeriesOnOneLevel)
{
    writeFile(root() + "/history", "AAA.txt", 2, 12, 1.0f);
    writeFile(root() + "/recent", "AAA.csv", 8, 20, 2.0f);
    const int32_t a = addEntry("AAA", "AAA.txt", addDirectory(root() + "/history"));
    const int32_t b = addEntry("AAA", "AAA.csv", addDirectory(root() + "/recent"));
    InstType::record(b).mergedtoindex = a;
    InstType::record(a).mergeindexes.push_back(b);

    auto m = std::dynamic_pointer_cast<MergeObject>(InstType::instfileobj(a, 6.0, false, false, false, 0));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetNumberFiles(), 2);
    ASSERT_EQ(refresh(*m, 1), -1);
    const auto closes = values(m->data()->OutputColumn(rt::Variant::fromLong(1)));
    ASSERT_EQ(closes.size(), 19u);
    // Before the recent file starts, the history is brought to its level (x 2).
    EXPECT_EQ(closes.front(), 4.0f);
    EXPECT_EQ(closes[6], 16.0f);
    EXPECT_EQ(closes.back(), 40.0f);
    EXPECT_EQ(InstType::instfileobj(a, 6.0, false, false, false, 0), m);
}

TEST_F(InstrumentFactoryTest, BracketedTickersBecomeSyntheticInstruments)
{
    ObjectModule::RegisterDataSourceRecreation();
    writeFile(root(), "AAA.csv", 2, 6, 10.0f);
    writeFile(root(), "BBB.csv", 2, 6, 4.0f);
    const int32_t dir = addDirectory(root());
    addEntry("AAA", "AAA.csv", dir);
    addEntry("BBB", "BBB.csv", dir);
    const int32_t s = addEntry("[2*AAA/BBB]", "", -1);

    auto h = std::dynamic_pointer_cast<HedgeObject>(InstType::instfileobj(s, 6.0, false, false, false, 0));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->GetNumberFiles(), 2);
    ASSERT_EQ(refresh(*h, 1), -1);
    EXPECT_EQ(values(h->data()->OutputColumn(rt::Variant::fromLong(4))), std::vector<float>(5, 5.0f));
    EXPECT_EQ(prompts(), QStringList());
}

} // namespace
} // namespace corv::test
