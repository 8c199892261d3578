// Renders a demonstration chart into the build folder so its look can be checked by eye.

#include "DemoChart.h"
#include "controls/GraphControl.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace corv;
using namespace corv::graph;

TEST(GraphControlDemo, RendersDemonstrationChart)
{
    GraphControl g;
    g.resize(1100, 700);
    test::buildDemoChart(g);
    g.setMainTitle(QStringLiteral("Acme Corp (ACME)"));
    g.PEactions(REINITIALIZE_RESETIMAGE);
    const QString path = QStringLiteral(CORV_TEST_BINARY_DIR) + "/graph_demo.png";
    ASSERT_TRUE(g.PEcopybitmaptofile(QSize(1100, 700), path));
    QImage img(path);
    EXPECT_EQ(img.size(), QSize(1100, 700));

    // A zoomed view of the last 60 bars with the floating cursor, and a dense view of a long series.
    g.setMainTitle(QString());
    g.setZoomMode(true);
    g.PEnset(pe::PointsToGraph, 60);
    g.setHorzScrollPos(g.Points() - 60 + 1);
    test::fitZoomedAxes(g);
    g.setCursorMode(PECM_FLOATING);
    g.setCursorPoint(g.Points() - 10);
    g.PEactions(RESET_IMAGE);
    g.grab().save(QStringLiteral(CORV_TEST_BINARY_DIR) + "/graph_demo_zoomed.png");

    for (int n : {400, 800}) {
        GraphControl medium;
        medium.resize(1100, 700);
        test::DemoOptions mo;
        mo.points = n;
        test::buildDemoChart(medium, mo);
        ASSERT_TRUE(medium.PEcopybitmaptofile(QSize(1100, 700),
                                              QStringLiteral(CORV_TEST_BINARY_DIR) + QStringLiteral("/graph_demo_%1.png").arg(n)));
    }

    GraphControl dense;
    dense.resize(1100, 700);
    test::DemoOptions o;
    o.points = 20000;
    test::buildDemoChart(dense, o);
    ASSERT_TRUE(dense.PEcopybitmaptofile(QSize(1100, 700), QStringLiteral(CORV_TEST_BINARY_DIR) + "/graph_demo_dense.png"));
}
