// Each reproducer of the shared folder, fed to the code that once failed on it. This program is
// built with AddressSanitizer and UBSan and any finding ends it, so a case passes only when the
// input is handled without undefined behaviour or a bad memory access.
//
// A new reproducer is one row of kReproducers: its file name and the code that reads it.

#include "controls/FakeGraphControl.h"
#include "controls/GraphControl.h"
#include "TestSupport.h"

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

struct Reproducer {
    const char* file;  // in the shared reproducer folder
    void (*feed)(const QString& path);
};

const Reproducer kReproducers[] = {
    {"render-ub-line-inf.bin", renderGraphState},
    {"render-slow-30s.bin", renderGraphState},
};

} // namespace

TEST(Reproducers, RunCleanUnderTheSanitizers)
{
    for (const Reproducer& r : kReproducers) {
        SCOPED_TRACE(r.file);
        const QString path = test::sharedPath((std::string("repro/") + r.file).c_str());
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
        r.feed(path);
    }
}
