// Export of a cluster's rows as delimited text to a file or the clipboard.

#include "ModelTestSupport.h"

#include "core/rt/DateTime.h"
#include "core/helpers/Progress.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "../support/TestSupport.h"

using namespace corv;
using namespace corv::test;

namespace {

// Records what a view of the program's progress object is told during the export.
class RecordingBar : public ProgressView {
public:
    void progressShown(const QString& caption) override { events << "show " + caption; }
    void progressPercent(int32_t percent) override { events << "update " + QString::number(percent); }
    void progressHidden() override { events << "hide"; }
    QStringList events;
};

class ExportTest : public ModelTest {
protected:
    ExportTest()
    {
        programProgress().addView(bar);
        dc->Setup(0, 6, 0);
        dc->AddInput(std::make_shared<OutputObject>(), "Close", 0, 0);
        dc->AddInput(std::make_shared<OutputObject>(), "Volume", 0, 0);
        dc->AddOutput("Average");
        dc->setNumberRows(3);
        const double day = rt::DateSerial(2024, 3, 5);
        const double dates[] = {day, day + 1, day + 1 + 0.5625}; // the third at 13:30
        const float close[] = {101.25f, kMissingFloat, 3.3E38f};
        const float volume[] = {1000, 2000, 0.1f};
        const float average[] = {100, 100.5f, kMissingFloat};
        for (int r = 1; r <= 3; ++r) {
            dc->IndexColumn()->setRow(r, dates[r - 1]);
            dc->InputColumnObjs.item(1)->setRow(r, close[r - 1]);
            dc->InputColumnObjs.item(2)->setRow(r, volume[r - 1]);
            dc->OutputColumns()->item(1)->setRow(r, average[r - 1]);
        }
    }
    QString file(const char* name) const { return dir.path() + "/" + name; }

    std::shared_ptr<RecordingBar> bar = std::make_shared<RecordingBar>();
    std::shared_ptr<datacluster> dc = std::make_shared<datacluster>();
    QTemporaryDir dir;
};

const QByteArray kRows = "3/5/2024,101.25,1000,100\r\n"
                         "3/6/2024,*,2000,100.5\r\n"
                         "3/6/2024 1:30:00 PM,3.3E+38,0.1,*\r\n";

} // namespace

TEST_F(ExportTest, FileWithDescriptionAndHeading)
{
    dc->Export(file("a.txt"), 6, ",", rt::Variant::fromString("My prices"), "", 0, 0);
    EXPECT_EQ(readAll(file("a.txt")), "\"My prices\"\r\n"
                                      "\"Date\",\"Close\",\"Volume\",\"Average\"\r\n" +
                                          kRows);
    EXPECT_EQ(bar->events, (QStringList{"show Exporting to " + file("a.txt"), "update 33", "update 67",
                                        "update 100", "hide"}));
}

TEST_F(ExportTest, TickerInputsOnlyAndAppend)
{
    dc->Export(file("b.txt"), 6, "\t", rt::Variant(), "IBM", 0, -1);
    EXPECT_EQ(readAll(file("b.txt")), "\"Ticker Symbol\"\t\"Date\"\t\"Close\"\t\"Volume\"\r\n"
                                      "\"IBM\"\t3/5/2024\t101.25\t1000\r\n"
                                      "\"IBM\"\t3/6/2024\t*\t2000\r\n"
                                      "\"IBM\"\t3/6/2024 1:30:00 PM\t3.3E+38\t0.1\r\n");
    // Appending adds row lines only.
    dc->setNumberRows(1);
    dc->Export(file("b.txt"), 6, "\t", rt::Variant::fromString("ignored"), "MSFT", -1, -1);
    EXPECT_TRUE(readAll(file("b.txt")).endsWith("0.1\r\n\"MSFT\"\t3/5/2024\t101.25\t1000\r\n"));
    EXPECT_EQ(readAll(file("b.txt")).count("Ticker Symbol"), 1);
}

TEST_F(ExportTest, NoRows)
{
    dc->setNumberRows(0);
    dc->Export(file("c.txt"), 6, ";", rt::Variant::fromString(""), "", 0, 0);
    EXPECT_EQ(readAll(file("c.txt")), "\"Date\";\"Close\";\"Volume\";\"Average\"\r\n");
    // Appending nothing to a missing file creates it empty; an existing one stays as it was.
    dc->Export(file("d.txt"), 6, ";", rt::Variant(), "", -1, 0);
    ASSERT_TRUE(QFile::exists(file("d.txt")));
    EXPECT_EQ(readAll(file("d.txt")), "");
    dc->Export(file("c.txt"), 6, ";", rt::Variant(), "", -1, 0);
    EXPECT_EQ(readAll(file("c.txt")), "\"Date\";\"Close\";\"Volume\";\"Average\"\r\n");
}

TEST_F(ExportTest, Clipboard)
{
    dc->Export("", 6, ";", rt::Variant::fromString("Desc"), "IBM", -1, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "\"Desc\"\r"
                                                    "\"Ticker Symbol\"\t\"Date\"\t\"Close\"\t\"Volume\"\t\"Average\"\r"
                                                    "IBM\t3/5/2024\t101.25\t1000\t100\r"
                                                    "IBM\t3/6/2024\t*\t2000\t100.5\r"
                                                    "IBM\t3/6/2024 1:30:00 PM\t3.3E+38\t0.1\t*\r");
    EXPECT_EQ(bar->events, (QStringList{"show Exporting to clipboard", "hide"}));

    // Progress after every 50th row only.
    bar->events.clear();
    dc->setNumberRows(120);
    for (int r = 1; r <= 120; ++r)
        dc->IndexColumn()->setRow(r, 45000 + r);
    dc->Export("", 6, ",", rt::Variant(), "", 0, 0);
    EXPECT_EQ(bar->events, (QStringList{"show Exporting to clipboard", "update 42", "update 83", "hide"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text().count('\r'), 121);
}

TEST_F(ExportTest, Failures)
{
    // A frequency without a date column, and a file that cannot be written.
    EXPECT_THROW(dc->Export(file("e.txt"), 5, ",", rt::Variant(), "", 0, 0), err::RuntimeError);
    EXPECT_THROW(dc->Export(dir.path() + "/missing/e.txt", 6, ",", rt::Variant(), "", 0, 0), err::RuntimeError);
    EXPECT_EQ(bar->events.last(), "hide");
}
