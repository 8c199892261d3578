#pragma once
// Shared set-up of the chart document tests: a fresh program state with temporary folders, a
// scripted message box and error dialog, a recording main-window host, and charts whose held
// content covers every kind of value a chart file carries.

#include "chart/ChartFrame.h"
#include "chart/Graph_Window.h"

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/rt/VArray.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "TestSupport.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace corv::test {

// The main window's side as the chart sees it, recorded.
class RecordingHost : public ChartFrame {
public:
    QStringList calls;
    bool alertsChecked = false;
    // What the Save As dialog answers, and the arguments it was given.
    QString saveAsAnswer;
    bool saveAsDataChoice = false;
    QStringList saveAsArgs;

    void showStatusCaption(const QString& text) override { calls << "ShowCaption " + text; }
    void hideStatusCaption() override { calls << "HideCaption"; }
    void menu_update() override { calls << "menu_update"; }
    void Refresh() override { calls << "Refresh"; }
    void Tutorial_Update() override { calls << "Tutorial_Update"; }
    void ShowTrackingForm() override { calls << "ShowTrackingForm"; }
    void setCurrentWorkspaceChangesMade(bool on) override
    {
        if (on)
            calls << "CurrentWorkspaceChangesMade";
    }
    bool alertWindowMenuChecked() override { return alertsChecked; }
    void Insert_Prediction_MenuItem_Click(Graph_Window&) override { calls << "Insert_Prediction"; }
    void Insert_TradingSignal_MenuItem_Click(Graph_Window&) override { calls << "Insert_TradingSignal"; }
    QString FileSaveAsAPI(const QString& FileName, const QString& defaultExt, const QString& filter, int16_t filterindex,
                          const QString& initdir, QWidget*, int32_t HelpTopic, bool& SaveDataInChart,
                          bool ShowDataSavedFlag) override
    {
        QString shownFilter = filter;
        shownFilter.replace(QChar(0), QLatin1Char('|'));
        saveAsArgs = {FileName, defaultExt, shownFilter, QString::number(filterindex), initdir,
                      QString::number(HelpTopic), ShowDataSavedFlag ? "offered" : "not offered"};
        SaveDataInChart = saveAsDataChoice;
        return saveAsAnswer;
    }
};

class ChartDocumentTest : public ::testing::Test {
protected:
    ChartDocumentTest()
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        host = std::make_shared<RecordingHost>();
        setChartFrame(host);
        box = ui::ScriptedMessageBox::install();
        errors = err::ScriptedErrorDialog::install();
        QDir().mkpath(platform::Folders::AppPath() + "/charts");
    }

    QString path(const QString& name) const { return ctx.root() + "/" + name; }
    QString chartsFolder() const { return platform::Folders::AppPath() + "/charts"; }

    // A nested property array 0..n with an empty element 0.
    static rt::Variant nested(std::initializer_list<rt::Variant> elements)
    {
        rt::VArray a = rt::VArray::propertyArray(int32_t(elements.size()));
        int32_t i = 0;
        for (const rt::Variant& v : elements)
            a.item(++i) = v;
        return rt::Variant::fromArray(std::move(a));
    }

    // A window with every field of its own set away from its defaults and child lists that hold
    // dates, byte arrays, texts, typed arrays and nested arrays.
    static std::unique_ptr<Graph_Window> richChart()
    {
        using rt::Variant;
        auto g = std::make_unique<Graph_Window>();
        g->Category = 3;
        g->GraphName = QStringLiteral("Acme é.cht");
        g->frequency = 6;
        g->AfterHoursFlag = -1;
        g->background_color = 0;
        g->axes_color = 0xFFFFFF;
        g->grid_color = 0x808080;
        g->price_color = 0x00FF00;
        g->volume_color = 0x0000FF;
        g->xaxisgridflag = true;
        g->datanumber = 2;
        g->NumberVisibleSubGraphs = 2;
        g->FirstDateLoadedFlag = -1;
        g->FirstDateLoaded = 36526.25;
        g->LastDateLoaded = 45000;
        g->SnapShotFlag = -1;
        for (int16_t s : {1, 2, 2})
            g->InputSubGraphs.add(s);
        rt::VArray doubles = rt::VArray::vector(rt::VarType::Double, 1, 3);
        doubles.at<double>(2) = 1.5;
        rt::VArray dates = rt::VArray::vector(rt::VarType::Date, 0, 1);
        dates.at<double>(1) = 45000.75;
        rt::VArray texts = rt::VArray::vector(rt::VarType::String, 0, 1);
        texts.strings()[1] = QStringLiteral("Close");
        const Variant cluster = nested({Variant::fromLong(-123456789), Variant::fromInteger(130), Variant::fromDouble(1.0),
                                        Variant::fromDate(45000.5), Variant::fromArray(rt::VArray::fromBytes("\x01\x02\xff")),
                                        Variant::fromArray(doubles), Variant::fromArray(dates), Variant::fromArray(texts),
                                        nested({Variant::fromString("inner"), Variant::fromSingle(0.5f), Variant()})});
        auto& h = g->heldContent;
        h.clusters = {cluster, nested({Variant::fromLong(-123456789), Variant::fromInteger(130)})};
        h.files = {Variant::fromLong(1), Variant::fromLong(2)};
        h.series = {nested({Variant::fromString("Close"), Variant::fromBoolean(true)})};
        h.zooms = {nested({Variant::fromLong(10), Variant::fromLong(90)})};
        h.subgraphs = {nested({Variant::fromInteger(1)}), nested({Variant::fromInteger(2)})};
        h.drawings = {nested({Variant::fromDouble(1.25)})};
        h.templates = {nested({Variant::fromLong(-123456789), Variant::fromInteger(100), Variant::fromString("My RSI")})};
        return g;
    }

    static rt::VArray propsOf(Graph_Window& g)
    {
        rt::VArray props;
        g.Getpropertyarray(props);
        return props;
    }

    // Element for element, naming the first index that differs.
    static void expectSameElements(const rt::VArray& actual, const rt::VArray& expected)
    {
        ASSERT_EQ(actual.lbound(), expected.lbound());
        ASSERT_EQ(actual.ubound(), expected.ubound());
        for (int32_t i = expected.lbound(); i <= expected.ubound(); ++i)
            ASSERT_TRUE(actual.item(i) == expected.item(i))
                << "element " << i << ": " << rt::typeName(actual.item(i).varType()).toStdString() << " vs "
                << rt::typeName(expected.item(i).varType()).toStdString();
    }

    ScopedAppContext ctx;
    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<ui::ScriptedMessageBox> box;
    std::shared_ptr<err::ScriptedErrorDialog> errors;
};

} // namespace corv::test
