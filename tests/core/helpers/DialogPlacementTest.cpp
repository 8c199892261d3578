#include "core/AppContext.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Globals.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace corv;
using namespace corv::QORTEX1;

namespace {

// Monitors in pixels at 15 twips per pixel; work area = monitor unless given.
MonitorLayout layoutOf(std::initializer_list<QRect> monitors)
{
    MonitorLayout l;
    for (const QRect& r : monitors)
        l.monitors.push_back({r, r});
    return l;
}

// One monitor of 19,200 x 14,400 twips.
const MonitorLayout kOne = layoutOf({QRect(0, 0, 1280, 960)});

PlacementRequest loadedRequest()
{
    PlacementRequest rq;
    rq.mainformLoaded = true;
    rq.mainWindow = {1000, 500, 12000, 9000};
    rq.align = rq.mainWindow;
    rq.alignIsMainWindow = true;
    rq.dialog = {0, 0, 6000, 4500};
    return rq;
}

void expectRect(const PlacementPlan& p, float l, float t, float w, float h, const char* what)
{
    EXPECT_TRUE(p.move) << what;
    EXPECT_FLOAT_EQ(p.left, l) << what;
    EXPECT_FLOAT_EQ(p.top, t) << what;
    EXPECT_FLOAT_EQ(p.width, w) << what;
    EXPECT_FLOAT_EQ(p.height, h) << what;
}

} // namespace

TEST(DialogPlacementTest, MonitorsOfPoints)
{
    MonitorLayout two = layoutOf({QRect(0, 0, 1280, 960), QRect(1280, 0, 1024, 768)});
    two.monitors[0].work = QRect(0, 0, 1280, 920); // task bar at the bottom
    EXPECT_EQ(GetMonitorFromXYPoint(two, 10, 10, 0), 1);
    EXPECT_EQ(GetMonitorFromXYPoint(two, 1300, 10, 0), 2);
    EXPECT_EQ(GetMonitorFromXYPoint(two, 1300, 900, 0), 0); // below the second monitor
    EXPECT_EQ(GetMonitorFromXYPoint(two, 1300, 900, MONITOR_DEFAULTTOPRIMARY), 1);
    EXPECT_EQ(GetMonitorFromXYPoint(two, 1300, 900, MONITOR_DEFAULTTONEAREST), 1);
    EXPECT_EQ(GetMonitorFromXYPoint(two, 2000, 800, MONITOR_DEFAULTTONEAREST), 2);

    float l, t, w, h;
    GetMonitorCoordinates(two, 1500, 1500, l, t, w, h);
    EXPECT_EQ(QRectF(l, t, w, h), QRectF(0, 0, 19200, 13800)); // work area in twips
    GetMonitorCoordinates(two, 20000, 1500, l, t, w, h);
    EXPECT_EQ(QRectF(l, t, w, h), QRectF(19200, 0, 15360, 11520));
    GetMonitorCoordinates(two, 20000, 14000, l, t, w, h); // on no monitor: the primary one
    EXPECT_EQ(QRectF(l, t, w, h), QRectF(0, 0, 19200, 13800));

    MonitorLayout old = two;
    old.monitorServices = false;
    EXPECT_EQ(GetMonitorFromXYPoint(old, 10, 10, 1), -1);
    GetMonitorCoordinates(old, 20000, 1500, l, t, w, h);
    EXPECT_EQ(QRectF(l, t, w, h), QRectF(1, 1, 19200, 14400)); // fallback: the primary screen

    // The virtual desktop and the monitor count, with the caller's fallback when there is none.
    EXPECT_EQ(GetSystemMetrics2(two, 76, -5), 0);
    EXPECT_EQ(GetSystemMetrics2(two, 78, -5), 2304);
    EXPECT_EQ(GetSystemMetrics2(two, 79, -5), 960);
    EXPECT_EQ(GetSystemMetrics2(two, 80, -5), 2);
    EXPECT_EQ(GetSystemMetrics2(old, 78, -5), -5);
}

TEST(DialogPlacementTest, RememberedPositions)
{
    PlacementRequest rq = loadedRequest();
    rq.SavedLeftRelative = 300;
    rq.SavedTopRelative = 200;
    rq.width = 4800;
    rq.height = 3600;

    rq.DontAlignFlag = true;
    expectRect(planPlacement(kOne, rq), 1300, 700, 4800, 3600, "kept where remembered");

    rq.DontAlignFlag = false;
    expectRect(planPlacement(kOne, rq), 4600, 3200, 4800, 3600, "centred over the main window");

    rq.alignIsMainWindow = false;
    rq.align = {2000, 1500, 6000, 4500};
    expectRect(planPlacement(kOne, rq), 2240, 1740, 4800, 3600, "cascaded from its opener");

    rq.align = {15000, 11000, 4000, 3000};
    expectRect(planPlacement(kOne, rq), 7200, 5400, 4800, 3600, "past both edges: centred on the monitor");

    rq = loadedRequest();
    rq.SavedLeftRelative = 300;
    rq.SavedTopRelative = 200;
    rq.width = 0;
    rq.height = 3600;
    expectRect(planPlacement(kOne, rq), 4000, 3200, 6000, 3600, "no width: own width, centred");
}

TEST(DialogPlacementTest, RememberedMonitorOfTwo)
{
    const MonitorLayout two = layoutOf({QRect(0, 0, 1280, 960), QRect(1280, 0, 1280, 960)});
    PlacementRequest rq = loadedRequest();
    rq.SavedLeftRelative = 20000;
    rq.SavedTopRelative = 1000;
    rq.width = 4800;
    rq.height = 3600;
    // Centred over the main window it would cross to the first monitor: it is centred on the
    // second instead, the monitor of its remembered position.
    expectRect(planPlacement(two, rq), 19200 + 9600 - 2400, 3200, 4800, 3600, "second monitor");
    const PlacementPlan p = planPlacement(two, rq);
    EXPECT_FLOAT_EQ(p.monitor.MonitorLeft, 19200);
}

TEST(DialogPlacementTest, WideDialogsAndTheTutor)
{
    PlacementRequest rq = loadedRequest();
    rq.dialog = {0, 0, 25000, 4500};
    expectRect(planPlacement(kOne, rq), 0, 2750, 19200, 4500, "cut to the monitor");

    rq.tutorChecked = true;
    rq.dialogSizable = true;
    expectRect(planPlacement(kOne, rq), 32, 2750, 12800, 4500, "narrowed beside the tutor");
    rq.dialogSizable = false;
    expectRect(planPlacement(kOne, rq), 30, 2750, 25000, 4500, "fixed border beside the tutor");

    // The tutor's check mark counts only once the main window has loaded.
    rq.mainformLoaded = false;
    rq.WindowWidth = 12000;
    rq.WindowHeight = 9000;
    EXPECT_FALSE(planPlacement(kOne, rq).tutorChecked);
}

TEST(DialogPlacementTest, HelpAndTutorBesideTheDialog)
{
    const MonitorRect mon{0, 0, 19200, 14400};
    HelpPlan h = planHelp(77, true, false, 1000, 4800, mon);
    EXPECT_EQ(h.action, HelpAction::SetHelp);
    h = planHelp(77, true, false, 9000, 4800, mon); // ends past two thirds (12,800)
    EXPECT_EQ(h.action, HelpAction::SetHelpPos);
    EXPECT_FLOAT_EQ(h.x, 13830);
    EXPECT_FLOAT_EQ(h.y, 0);
    EXPECT_FLOAT_EQ(h.dx, 19200 - 13830);
    EXPECT_FLOAT_EQ(h.dy, 14400);
    EXPECT_EQ(planHelp(77, false, true, 1000, 4800, mon).action, HelpAction::SetTutor);
    EXPECT_EQ(planHelp(77, false, true, 9000, 4800, mon).action, HelpAction::SetTutorPos);
    EXPECT_EQ(planHelp(0, true, true, 1000, 4800, mon).action, HelpAction::None);
    EXPECT_EQ(planHelp(77, false, false, 1000, 4800, mon).action, HelpAction::None);

    // Help button with the tutor on: the dialog stays, and help goes beside it unless the width
    // passed was 0.
    PlacementRequest rq = loadedRequest();
    rq.tutorChecked = true;
    rq.helpclick = true;
    rq.width = 4800;
    rq.height = 3600;
    const PlacementPlan p = planPlacement(kOne, rq);
    EXPECT_FALSE(p.move);
    EXPECT_EQ(planHelp(77, true, true, p.left, rq.width, p.monitor).action, HelpAction::SetHelpPos);
    EXPECT_EQ(planHelp(77, true, true, p.left, 0, p.monitor).action, HelpAction::SetHelp);
}

TEST(DialogPlacementTest, BeforeTheMainWindowLoads)
{
    PlacementRequest rq;
    rq.WindowLeft = 0;
    rq.WindowTop = 0;
    rq.WindowWidth = 12000;
    rq.WindowHeight = 9000;
    rq.dialog = {3000, 1500, 6000, 4500};
    const PlacementPlan p = planPlacement(kOne, rq);
    EXPECT_TRUE(p.windowPositionChanged);
    EXPECT_EQ(p.WindowLeft, 3000);
    EXPECT_EQ(p.WindowTop, 1500);
    expectRect(p, 3000 + 6000 - 3000, 1500 + 4500 - 2250, 6000, 4500, "centred on the saved rectangle");

    // A system without monitor services: the primary screen from (1, 1).
    MonitorLayout old = kOne;
    old.monitorServices = false;
    rq.dialog = {30000, 1500, 6000, 4500};
    const PlacementPlan q = planPlacement(old, rq);
    EXPECT_FLOAT_EQ(q.monitor.MonitorLeft, 1);
    EXPECT_FLOAT_EQ(q.monitor.MonitorWidth, 19200);
    EXPECT_FLOAT_EQ(q.left, 1 + 9600 - 3000); // centred on the screen
}

TEST(DialogPlacementTest, CentringTheSplash)
{
    const TwipsRect main{1000, 500, 12000, 9000};
    TwipsRect r = planCenter(kOne, main, 6000, 3000, true);
    EXPECT_FLOAT_EQ(r.left, 4000);
    EXPECT_FLOAT_EQ(r.top, 3500);
    r = planCenter(kOne, main, 6000, 3000, false);
    EXPECT_FLOAT_EQ(r.left, 6600);
    EXPECT_FLOAT_EQ(r.top, 5700);
    r = planCenter(kOne, TwipsRect{15000, 12000, 6000, 3000}, 8000, 5000, true);
    EXPECT_FLOAT_EQ(r.left, 19200 - 8000);
    EXPECT_FLOAT_EQ(r.top, 14400 - 5000);
    r = planCenter(kOne, main, 30000, 20000, true);
    EXPECT_FLOAT_EQ(r.left, 0);
    EXPECT_FLOAT_EQ(r.top, 0);
}

TEST(DialogPlacementTest, PositionTexts)
{
    struct Row {
        const char* text;
        float f[4];
        double d[4];
    } rows[] = {
        {"300;200;4800;3600", {300, 200, 4800, 3600}, {300, 200, 4800, 3600}},
        {"10,20,30,40", {10, 20, 30, 40}, {10, 20, 30, 40}},
        {"10 ; 20", {10, 20, 0, 0}, {10, 0, 0, 0}},
        {"1;2", {1, 2, 0, 0}, {1, 0, 0, 0}},
        {"1;2;3", {1, 2, 3, 0}, {1, 2, 0, 0}},
        {"0", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"abc;5", {0, 5, 0, 0}, {0, 0, 0, 0}},
        {" 1.5 ; -2.25 ; 3;4;5", {1.5f, -2.25f, 3, 4}, {1.5, -2.25, 3, 4}},
        {"38000.5;38100.25;0;1", {38000.5f, 38100.25f, 0, 1}, {38000.5, 38100.25, 0, 1}},
    };
    for (const Row& r : rows) {
        float f[4] = {9, 9, 9, 9};
        zzz_PositionParse(f[0], f[1], f[2], f[3], r.text);
        double d[4] = {9, 9, 9, 9};
        zzz_PositionParse_Double(d[0], d[1], d[2], d[3], r.text);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(f[i], r.f[i]) << r.text << " #" << i;
            EXPECT_EQ(d[i], r.d[i]) << r.text << " #" << i;
        }
    }
    int16_t i[4];
    zzz_PositionParse_Integer(i[0], i[1], i[2], i[3], "2.5;3.5;-1;7");
    EXPECT_EQ(i[0], 2);
    EXPECT_EQ(i[1], 4);
    EXPECT_EQ(i[2], -1);
    EXPECT_EQ(i[3], 7);
    EXPECT_EQ(test::errorOf([&] { zzz_PositionParse_Integer(i[0], i[1], i[2], i[3], "1;40000"); }), 6);

    // The settings text written for a position reads back the same.
    const DialogPosition pos{300, -200.5f, 4800, 3600};
    EXPECT_EQ(positionText(pos), "300;-200.5;4800;3600");
    DialogPosition back;
    zzz_PositionParse(back.left, back.top, back.width, back.height, positionText(pos));
    EXPECT_EQ(back, pos);
}

TEST(DialogPlacementTest, FileDialogCentredOnThePrimaryScreen)
{
    EXPECT_EQ(Qortex2::centredOnPrimaryScreen(1024 * 15, 768 * 15, 15, 15, 500, 400), QPoint(262, 184));
    EXPECT_EQ(Qortex2::centredOnPrimaryScreen(1024 * 15, 768 * 15, 15, 15, 1100, 400), QPoint(-38, 184));
    EXPECT_EQ(Qortex2::StringFromPointer("Caf\xe9"), QString::fromUtf8("Caf\u00e9"));
    EXPECT_EQ(Qortex2::StringFromPointer(nullptr), QString());
    EXPECT_EQ(Qortex2::StringFromPointer(""), QString());
}

TEST(DialogPlacementTest, ListScrollExtent)
{
    auto width = [](const QString& s) { return s.size() * 7.6; };
    EXPECT_EQ(listScrollExtent({}, width), 20);
    EXPECT_EQ(listScrollExtent({QString(20, 'x')}, width), 152 + 20);
    EXPECT_EQ(listScrollExtent({"", ""}, width), 1 + 20);
    EXPECT_EQ(listScrollExtent({"ab", QString(10, 'x'), "abc"}, width), 76 + 20);
}

// ---------------------------------------------------------------------------------------------
// Through real widgets (offscreen)

namespace {

struct FakeHost : DialogPlacementHost {
    QWidget* main = nullptr;
    bool tutor = false;
    QStringList calls;
    QWidget* mainWindow() override { return main; }
    bool interactiveTutorChecked() override { return tutor; }
    void SetHelp(int32_t c, int16_t) override { calls << QString("SetHelp %1").arg(c); }
    void SetHelpPos(int32_t c, float x, float y, float dx, float dy, int16_t) override
    {
        calls << QString("SetHelpPos %1 %2 %3 %4 %5").arg(c).arg(x).arg(y).arg(dx).arg(dy);
    }
    void SetTutor(int32_t c, QWidget*, int16_t, bool) override { calls << QString("SetTutor %1").arg(c); }
    void SetTutorPos(int32_t c, float x, float y, float dx, float dy, QWidget*, int16_t, bool) override
    {
        calls << QString("SetTutorPos %1 %2 %3 %4 %5").arg(c).arg(x).arg(y).arg(dx).arg(dy);
    }
};

class DialogPlacementWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setMonitorLayoutOverride(kOne);
        host = std::make_shared<FakeHost>();
        host->main = &main;
        setDialogPlacementHost(host);
        main.setGeometry(100, 40, 800, 600); // 1500, 600, 12000 x 9000 twips
        globals().MainformLoadedFlag = true;
    }

    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<FakeHost> host;
    QWidget main;
};

} // namespace

TEST_F(DialogPlacementWidgetTest, RememberedPositionMovesAndSizesTheDialog)
{
    QDialog dlg;
    dlg.setGeometry(0, 0, 200, 100);
    float w = 4800, h = 3600;
    FormSmartMove_SavedPosition(&dlg, 0, 300, 150, w, h, &main, 0, false, true);
    EXPECT_EQ(dlg.frameGeometry(), QRect(120, 50, 320, 240));
    EXPECT_EQ(w, 4800);
    EXPECT_EQ(h, 3600);

    // Centred over the main window when lined up with it.
    FormSmartMove_SavedPosition(&dlg, 0, 300, 150, w, h, &main, 0, false, false);
    EXPECT_EQ(dlg.frameGeometry(), QRect(100 + 400 - 160, 40 + 300 - 120, 320, 240));

    // A fixed-size dialog reports its real size back.
    QDialog fixed;
    fixed.setFixedSize(300, 200);
    w = 4800;
    h = 3600;
    FormSmartMove_SavedPosition(&fixed, 0, 300, 150, w, h, &dlg, 0, false, false);
    EXPECT_EQ(w, 4500);
    EXPECT_EQ(h, 3000);
    EXPECT_EQ(fixed.pos(), QPoint(340 + 16, 220 + 16)); // 240 twips down and right of its opener
    EXPECT_TRUE(host->calls.isEmpty());
}

TEST_F(DialogPlacementWidgetTest, FormSmartMoveCentresAndCallsHelp)
{
    QDialog dlg;
    dlg.setGeometry(0, 0, 300, 150);
    FormSmartMove(&dlg, 55, &main, -1, true);
    // Beside help: centred on the point 0.335 of the way across the monitor.
    const int left = int(std::lround((19200 * 0.335 - 4500 / 2.0) / 15));
    EXPECT_EQ(dlg.pos(), QPoint(left, 40 + 300 - 75));
    EXPECT_EQ(host->calls, QStringList{"SetHelp 55"});

    host->calls.clear();
    host->tutor = true;
    FormSmartMove(&dlg, 55, &main, -1, false);
    EXPECT_EQ(host->calls, QStringList{"SetTutor 55"});

    // Help button with the tutor on: no move; help beside the dialog's zero width fits.
    host->calls.clear();
    dlg.move(5, 5);
    FormSmartMove(&dlg, 55, &main, -1, true);
    EXPECT_EQ(dlg.pos(), QPoint(5, 5));
    EXPECT_EQ(host->calls, QStringList{"SetHelp 55"});
}

TEST_F(DialogPlacementWidgetTest, BeforeTheMainWindowLoadsTheSavedPositionFollowsTheDialog)
{
    globals().MainformLoadedFlag = false;
    globals().WindowWidth = 12000;
    globals().WindowHeight = 9000;
    QDialog dlg;
    dlg.setGeometry(50, 20, 200, 100);
    FormSmartMove(&dlg, 0, nullptr, 0, false);
    EXPECT_EQ(globals().WindowLeft, 750);
    EXPECT_EQ(globals().WindowTop, 300);
    EXPECT_EQ(dlg.pos(), QPoint(50 + 400 - 100, 20 + 300 - 50));
}

TEST_F(DialogPlacementWidgetTest, SplashCentredOverTheMainWindow)
{
    QWidget splash;
    splash.setGeometry(0, 0, 400, 200);
    FormSmartCenter(&splash, true);
    EXPECT_EQ(splash.pos(), QPoint(100 + 400 - 200, 40 + 300 - 100));
    FormSmartCenter(&splash, false);
    EXPECT_EQ(splash.pos(), QPoint(640 - 200, 480 - 100));
}

TEST_F(DialogPlacementWidgetTest, ListBoxExtent)
{
    QWidget form;
    QListWidget list(&form);
    EXPECT_EQ(adjustlistscroll(&form, &list), 20);
    list.addItem("A rather long line of text in the list");
    list.addItem("short");
    const QFontMetricsF m(form.font());
    const int expected = int(std::nearbyint(m.horizontalAdvance("A rather long line of text in the list"))) + 20;
    EXPECT_EQ(adjustlistscroll(&form, &list), expected);
    EXPECT_EQ(list.property("horizontalExtent").toInt(), expected);
}

TEST_F(DialogPlacementWidgetTest, SaveAsHook)
{
    setMonitorLayoutOverride(layoutOf({QRect(0, 0, 1024, 768)}));
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.resize(500, 400);
    EXPECT_EQ(Qortex2::OFNHookProc(&dlg), 1);
    EXPECT_EQ(dlg.pos(), QPoint(262, 184));
    EXPECT_EQ(dlg.labelText(QFileDialog::Accept), "Save");
    auto* box = dlg.findChild<QCheckBox*>("chkReadOnly");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Save data in chart");
    EXPECT_FALSE(Qortex2::saveDataInChartChecked(&dlg));
    box->setChecked(true);
    EXPECT_TRUE(Qortex2::saveDataInChartChecked(&dlg));
    // A second call finds the same box.
    Qortex2::OFNHookProc(&dlg);
    EXPECT_EQ(dlg.findChildren<QCheckBox*>("chkReadOnly").size(), 1);
    EXPECT_EQ(Qortex2::OFNHookProc(nullptr), 0);

    // A dialog that would open as the platform's own gets the toolkit's, with the box.
    QFileDialog plain;
    EXPECT_EQ(Qortex2::OFNHookProc(&plain), 1);
    EXPECT_TRUE(plain.testOption(QFileDialog::DontUseNativeDialog));
    auto* plainBox = plain.findChild<QCheckBox*>("chkReadOnly");
    ASSERT_NE(plainBox, nullptr);
    EXPECT_EQ(plainBox->text(), "Save data in chart");
}
