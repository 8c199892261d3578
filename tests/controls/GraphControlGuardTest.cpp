// The chart surface widget under the error guard: a failure while the image is painted (on the
// thread that paints it) reaches the error handler from the event loop, on the GUI thread and
// outside Qt's paint code, and the widget goes on working.

#include "controls/GraphControl.h"
#include "controls/GraphRenderer.h"
#include "core/AppContext.h"
#include "core/err/ProcFrame.h"
#include "core/program/ScriptedErrorDialog.h"
#include "TestSupport.h"

#include <QApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

using namespace corv;
using namespace corv::graph;

namespace {

constexpr qint32 kWhite = rgbValue(255, 255, 255);
constexpr qint32 kRed = rgbValue(220, 20, 20);

// A chart whose painting fails on the painting thread while `failing` holds.
class FailingChart : public GraphControl {
public:
    std::atomic<bool> failing{true};
    std::atomic<QThread*> paintThread{nullptr};

protected:
    void paintImage(QImage& image) override
    {
        if (!failing) {
            GraphControl::paintImage(image);
            return;
        }
        GraphRenderer::paintOffThread(image, [this](QPainter&) {
            paintThread = QThread::currentThread();
            CORV_PROC("GraphControl", "Paint");
            err::raise(7);
        });
    }
};

// A red bar chart on white, so a painted image is easy to tell from the desk.
void setUpRedBars(GraphControl& g)
{
    g.setGraphBackColor(kWhite);
    g.setDeskColor(kWhite);
    g.setGridLineControl(PEGLC_NONE);
    g.setSubsets(1);
    g.setPoints(4);
    for (int p = 0; p < 4; ++p)
        g.setYData(0, p, 50);
    g.setPlottingMethods(0, PEGPM_BAR);
    g.setSubsetColors(0, kRed);
    g.setManualScaleControlY(PEMSC_MINMAX);
    g.setManualMinY(0);
    g.setManualMaxY(100);
}

bool showsRed(GraphControl& g)
{
    const QImage shot = g.grab().toImage();
    int x = 0, y = 0;
    double gx = 2, gy = 25;
    int axis = 0;
    g.PEconvpixeltograph(axis, x, y, gx, gy, false, false, -1);
    return shot.pixelColor(x, y) == toQColor(kRed);
}

} // namespace

TEST(GraphControlGuard, AFailedRepaintIsReportedFromTheEventLoopAndTheWidgetGoesOn)
{
    struct Row {
        const char* name;
        err::Answer answer;
        bool fixedWhileAsked;  // the cause goes away while the dialog is up
    };
    const Row rows[] = {
        {"continue, then a redraw paints again", err::Answer::Continue, false},
        {"retry paints the image anew", err::Answer::Retry, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedAppContext ctx{ScopedAppContext::KeepFolders};
        auto dialog = err::ScriptedErrorDialog::install({row.answer});
        FailingChart g;
        setUpRedBars(g);
        bool onGuiThread = false, painting = true;
        dialog->onAsk = [&](const err::ErrorFacts&, err::DialogMode) {
            onGuiThread = QThread::currentThread() == qApp->thread();
            painting = g.paintingActive();
            if (row.fixedWhileAsked)
                g.failing = false;
        };
        g.resize(300, 200);
        g.show();
        CORV_WAIT_FOR(!dialog->calls.empty(), 5000);
        EXPECT_EQ(dialog->calls.front().facts.number, 7);
        EXPECT_EQ(dialog->calls.front().facts.source, "GraphControl.Paint");
        EXPECT_NE(g.paintThread.load(), qApp->thread());
        EXPECT_TRUE(onGuiThread);
        EXPECT_FALSE(painting);

        // While the failure stands, repaints show the desk and ask nobody again.
        g.repaint();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->calls.size(), 1u);
        if (row.answer == err::Answer::Continue) {
            EXPECT_FALSE(showsRed(g));
            g.failing = false;
            g.PEactions(RESET_IMAGE);
        }
        CORV_WAIT_FOR(showsRed(g), 5000);
        EXPECT_EQ(dialog->calls.size(), 1u);
    }
}
