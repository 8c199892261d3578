#include "dialogs/HelpMod.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"

namespace corv::HelpMod {

Globals& globals()
{
    return AppContext::current().state<Globals>();
}

const std::array<ExampleChart, kExampleCount>& exampleCharts()
{
    static const std::array<ExampleChart, kExampleCount> table = {{
        {1, "\\charts\\Example 1 - Colors and Simple Indicators.cht", 118},
        {2, "\\charts\\Example 2 - Crossover Alerts.cht", 120},
        {3, "\\charts\\Example 3 - True Range and Multiple Pages.cht", 119},
        {4, "\\charts\\Example 4 - Complex Formulas.cht", 180},
        {5, "\\charts\\Example 5 - Unoptimized Crossover.cht", 190},
        {6, "\\charts\\Example 6 - DayTrader Version of Example 5.cht", 191},
        {7, "\\charts\\Example 7 - Optimized Crossover.cht", 192},
        {8, "\\charts\\Example 8 - Optimization with Evaluation.cht", 193},
        {9, "\\charts\\Example 9 - Optimized Paper Trading.cht", 383},
        {10, "\\charts\\Example 10 - DayTrader Version of Example 7.cht", 384},
        {11, "\\charts\\Example 11 - Unoptimized Prediction of FOREX.cht", 395},
        {12, "\\charts\\Example 12 - Unoptimized Prediction of Stocks.cht", 396},
        {13, "\\charts\\Example 13 - Optimum Thresholds.cht", 397},
        {14, "\\charts\\Example 14 - Optimize on Paper Trading.cht", 398},
        {15, "\\charts\\Example 15 - Optimize Across All Chart Pages.cht", 399},
        {16, "\\charts\\Example 16 - Input Selection.cht", 402},
        {17, "\\charts\\Example 17 - Buy and Hold Comparison.cht", 403},
        {18, "\\charts\\Example 18 - Portfolio Management.cht", 404},
        {19, "\\charts\\Example 19 - Portfolio Management Long and Short.cht", 408},
        {20, "\\charts\\Example 20 - Eminis Combined Nets Hybrid.cht", 409},
        {21, "\\charts\\Example 21 - Trailing Stop.cht", 413},
        {22, "\\charts\\Example 22 - Hedged Portfolio.cht", 414},
        {23, "\\charts\\Example 23 - DayTrader Specific Time Trading.cht", 415},
        {24, "\\charts\\Example 24 - Complex Indicators and Strategies.cht", 416},
        {25, "\\charts\\Example 25 - Other Ways to Do Predictions.cht", 474},
    }};
    return table;
}

QString exampleChartFileName(int number)
{
    for (const ExampleChart& row : exampleCharts())
        if (row.number == number)
            return QString::fromLatin1(row.suffix).section(QLatin1Char('\\'), -1);
    return QString();
}

int32_t IsExampleChart(const QString& FileName)
{
    CORV_PROC("HelpMod", "IsExampleChart");
    // Paths inside the program use "/", paths from files may use "\\": both count as separators.
    QString name = FileName.toUpper();
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    int32_t topic = -1;
    for (const ExampleChart& row : exampleCharts()) {
        const QString suffix = QString::fromLatin1(row.suffix).toUpper();
        if (name.size() >= suffix.size() && name.right(suffix.size()) == suffix)
            topic = row.topic;
    }
    return topic;
}

void SetExampleHelp(const QString& chartFile, bool)
{
    CORV_PROC("HelpMod", "SetExampleHelp");
    Globals& g = globals();
    QString file = chartFile;
    if (!file.isEmpty())
        g.lastExampleChart = file;
    else
        file = g.lastExampleChart;
    g.lastExampleTopic = IsExampleChart(file);
}

void SetTutor(int topic, QWidget*, bool, bool)
{
    CORV_PROC("HelpMod", "SetTutor");
    globals().lastTutorTopic = topic;
}

void SetHelp(int topic, int)
{
    CORV_PROC("HelpMod", "SetHelp");
    globals().lastHelpTopic = topic;
}

void UnloadTutor(bool)
{
    CORV_PROC("HelpMod", "UnloadTutor");
    ++globals().tutorUnloads;
}

void VideoHelpOnStartup()
{
    CORV_PROC("HelpMod", "VideoHelpOnStartup");
    ++globals().videoRequests;
}

} // namespace corv::HelpMod
