// The workspace reader on damaged files: truncations and random byte changes of a valid file
// (fixed seeds). Every case reads or fails with a run-time error; none crashes or reads out of
// bounds (this test also runs in the sanitized build of tests/repro).
#include "core/err/Error.h"
#include "mainwindow/WorkspaceFile.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <random>

using namespace corv;

namespace {

QByteArray validFile()
{
    WorkspaceFile::Workspace ws;
    ws.lastarrange = 1;
    ws.charts = {{"/c/a.cht", 0, 0, 100, 100, 0}, {"C:\\b\\b.cht", 10, 20, 300, 400, 2}, {"x.cht", 5, 5, 5, 5, 1}};
    return WorkspaceFile::encode(ws);
}

// Reads and restores; true when it read through, false when it was refused with an error.
bool readAndRestore(const QByteArray& bytes)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    try {
        const WorkspaceFile::Cells c = WorkspaceFile::readCells(b);
        const WorkspaceFile::Restore r = WorkspaceFile::restore(c.cells);
        EXPECT_LE(r.charts.size(), 3u);
        return true;
    } catch (const err::RuntimeError&) {
        return false;
    }
}

} // namespace

TEST(WorkspaceFileMutationTest, TruncationsAndByteChangesNeverCrash)
{
    const QByteArray good = validFile();
    for (qsizetype n = 0; n < good.size(); ++n)
        readAndRestore(good.left(n));
    std::mt19937 rng(20251218);
    int read = 0;
    for (int i = 0; i < 4000; ++i) {
        QByteArray bad = good;
        const int changes = 1 + int(rng() % 4);
        for (int k = 0; k < changes; ++k)
            bad[qsizetype(rng() % uint32_t(bad.size()))] = char(rng() & 0xFF);
        if (rng() % 3 == 0)
            bad.truncate(qsizetype(rng() % uint32_t(bad.size())));
        read += readAndRestore(bad) ? 1 : 0;
    }
    EXPECT_GT(read, 0);
}
