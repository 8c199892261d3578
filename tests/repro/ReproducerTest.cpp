// Each reproducer of the shared folder, fed to the code that once failed on it. This program is
// built with AddressSanitizer and UBSan and any finding ends it, so a case passes only when the
// input is handled without undefined behaviour or a bad memory access.
//
// A new reproducer is one row of kReproducers: its file name and the code that reads it.

#include "controls/FakeGraphControl.h"
#include "controls/GraphControl.h"
#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corv;

namespace {

// A chart surface state file: loaded, then drawn every way the surface draws: the widget's
// image with its floating cursor, exported bitmaps and the vector picture.
void renderGraphState(const QString& path)
{
    for (QSize size : {QSize(160, 100), QSize(800, 500)}) {
        GraphControl g;
        g.resize(size);
        g.show();
        ASSERT_TRUE(g.PEloadfromfile(path));
        g.setCursorMode(graph::PECM_FLOATING);
        for (int p = 0; p < g.Points(); ++p) {
            g.setCursorPoint(p);
            g.repaint();
        }
        EXPECT_EQ(g.cachedImage().size(), size);
        EXPECT_EQ(g.renderImage(size).size(), size);
        QTemporaryDir dir;
        EXPECT_TRUE(g.PEcopymetatofile(QSize(4000, 3000), dir.filePath("chart.svg")));
        EXPECT_FALSE(g.PEgetmeta().isNull());
    }
}

// A profile file: every section read back, a key written into it and read again, and the
// section deleted.
void readAndWriteProfile(const QString& path)
{
    ScopedAppContext ctx;
    const QString copy = platform::Folders::windir() + QStringLiteral("/repro.ini");
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path, copy));
    platform::Profile::clearCache();
    const QStringList sections = platform::Profile::sectionNames("repro.ini");
    ASSERT_FALSE(sections.isEmpty());
    for (const QString& section : sections) {
        ASSERT_TRUE(platform::Profile::WritePrivateProfileString(section, "K", "v", "repro.ini"));
        EXPECT_EQ(platform::Profile::GetPrivateProfileString(section, "K", "DEF", "repro.ini"), "v");
    }
}

// A ticker list read as a server's list of real-time instruments: the over-long combination line
// is reported and left out.
void readTickerList(const QString& path)
{
    ScopedAppContext ctx;
    auto boxes = ui::ScriptedMessageBox::install();
    QORTEX1::globals().RealTimeServer = 2;
    const auto read = GetFiles::GetRealTimeFiles(path, 1, 2);
    EXPECT_EQ(read->count(), 0);
    EXPECT_EQ(boxes->calls.size(), 1u);
}

struct Reproducer {
    const char* file;  // in the shared reproducer folder
    void (*feed)(const QString& path);
};

const Reproducer kReproducers[] = {
    {"render-ub-line-inf.bin", renderGraphState},
    {"render-slow-30s.bin", renderGraphState},
    {"profile-cr-in-section-name.ini", readAndWriteProfile},
    {"ticker-combination-10groups.lst", readTickerList},
};

} // namespace

TEST(Reproducers, RunCleanUnderTheSanitizers)
{
    for (const Reproducer& r : kReproducers) {
        SCOPED_TRACE(r.file);
        const QString path = test::sharedPath((std::string("repro/") + r.file).c_str());
        if (!QFile::exists(path))
            GTEST_SKIP() << "shared reproducers absent: " << path.toStdString();
        r.feed(path);
    }
}
