#include "programs/examplecharts/ExampleCharts.h"

#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/Graph_Window.h"
#include "core/err/Error.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/rt/DateTime.h"
#include "core/settings/MainSettings.h"
#include "core/startup/StartupState.h"
#include "data/FileModule.h"
#include "data/InstType.h"
#include "dialogs/HelpMod.h"
#include "indicators/IndicatorCatalogue.h"
#include "indicators/IndicatorObject.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "programs/exampledata/ExampleSeries.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <initializer_list>
#include <memory>

namespace corv::examplecharts {

namespace {

// Colours as the chart keeps them: red in the low byte, blue in the high byte.
constexpr int32_t rgb(int r, int g, int b)
{
    return int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16);
}

constexpr int32_t kBackground = rgb(12, 16, 26);
constexpr int32_t kAxes = rgb(220, 224, 232);
constexpr int32_t kGrid = rgb(58, 64, 80);
constexpr int32_t kPrice = rgb(80, 200, 120);
constexpr int32_t kVolume = rgb(70, 120, 210);
constexpr int32_t kYellow = rgb(255, 210, 40);
constexpr int32_t kCyan = rgb(40, 200, 255);
constexpr int32_t kOrange = rgb(255, 140, 30);
constexpr int32_t kViolet = rgb(190, 130, 255);
constexpr int32_t kWhite = rgb(235, 235, 235);
constexpr int32_t kPink = rgb(255, 105, 160);
constexpr int32_t kTeal = rgb(60, 220, 190);

// Line types of a series.
constexpr int16_t kLine = 4;
constexpr int16_t kBars = 6;
constexpr int16_t kArea = 7;

// The file of a sample library as the build delivers it in the program folder.
QString sampleLibraryFile(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral(".so");
}

// One chart being made: the window's model with its instruments' pages.
class ExampleChart {
public:
    ExampleChart(const QStringList& tickers, const QString& name)
        : g(*new Graph_Window)
    {
        // The window lives in an MDI area as in the main window; it is shown before it is saved.
        QMdiSubWindow* sub = area.addSubWindow(&g);
        sub->resize(kWidth, kHeight);
        std::vector<int32_t> instruments;
        for (const QString& t : tickers)
            instruments.push_back(instrument(t));
        // The last two years and some months before them, for the indicators to settle.
        const QDate first = exampledata::lastDay().addYears(-2).addMonths(-kSettleMonths);
        const double firstDay = rt::fromQDate(first);
        if (!g.Setup(instruments, QORTEX1::kFreqDaily, float(firstDay)))
            err::raise(5, QStringLiteral("The chart %1 could not be set up").arg(name));
        g.GraphName = name;
        g.background_color = kBackground;
        g.axes_color = kAxes;
        g.grid_color = kGrid;
        g.xaxisgridflag = true;
        g.yaxisgridflag = true;
        g.price_color = kPrice;
        g.volume_color = kVolume;
        // The price and volume series of the new chart take the chart's colours.
        for (const auto& s : g.series) {
            if (s->Subgraph == 1)
                s->LineColor = kPrice;
            else if (s->Subgraph == 2)
                s->LineColor = kVolume;
        }
    }

    int32_t pages() { return doc().Files.count(); }

    // A price column of a page, as the wizards take it from the chart's data catalogue.
    rt::Variant price(int32_t page, const QString& column)
    {
        doc().GetDataCollection_Init();
        const DataCollection d = doc().GetDataCollection(0);
        for (qsizetype e = 0; e < d.datanames.size(); ++e) {
            if (d.datanames[e].compare(column, Qt::CaseInsensitive) != 0)
                continue;
            const CatalogueItem& item = d.dataoutobjs[size_t(e)][size_t(page - 1)];
            if (item.unfilled())
                break;
            return OutputObjMod::DuplicateGDCOutputObject(rt::Variant::fromObject(item.first()), -1, column, 0,
                                                          g.frequency);
        }
        err::raise(5, QStringLiteral("The chart has no column %1").arg(column));
    }

    // The first output of a node.
    rt::Variant output(const std::shared_ptr<IndicatorObject>& node)
    {
        // Computed from the page's own instrument: shown by the indicator's name alone.
        const OutputList outs = OutputObjMod::GetOutputObjects(node, -1, -1, g.frequency);
        if (outs.isEmpty())
            err::raise(5, QStringLiteral("The indicator %1 has no output").arg(node->name));
        return rt::Variant::fromObject(outs.item(1));
    }

    // A node of the catalogue row with abbreviation `abbr`: every parameter given in order, a
    // series as a reference, a number as itself.
    std::shared_ptr<IndicatorObject> indicator(const QString& abbr, std::initializer_list<rt::Variant> parameters,
                                               int32_t page)
    {
        const auto& q = QORTEX1::globals();
        int16_t row = 0;
        for (int16_t i = 1; i <= q.number_indicators; ++i)
            if (q.indabbr[size_t(i)] == abbr)
                row = i;
        if (row == 0)
            err::raise(5, QStringLiteral("The indicator catalogue has no %1").arg(abbr));
        if (q.number_param[size_t(row)] != int16_t(parameters.size()))
            err::raise(5, QStringLiteral("%1 takes %2 parameters").arg(abbr).arg(q.number_param[size_t(row)]));
        return make(row, parameters, page);
    }

    // A node of a user-library routine: the catalogue's user-library row of its form.
    std::shared_ptr<IndicatorObject> libraryIndicator(bool arrayForm, std::initializer_list<rt::Variant> parameters,
                                                      int32_t page)
    {
        const auto& q = QORTEX1::globals();
        const int16_t code = arrayForm ? 10000 : 10001;
        int16_t row = 0;
        for (int16_t i = 1; i <= q.number_indicators; ++i)
            if (q.ind_dll_number[size_t(i)] == code)
                row = i;
        if (row == 0)
            err::raise(5, QStringLiteral("The indicator catalogue has no user-library row"));
        auto node = std::make_shared<IndicatorObject>();
        if (arrayForm) {
            // High, low and close as double arrays, the number of bars, the output array.
            node->SetupDLL(sampleLibraryFile("Sampleind2"), QStringLiteral("Sampleind2"), 5, 5, 5, {0, 2, 2, 2, 5, 2},
                           {0, 0, 0, 0, 2, 1}, {{}, "High", "Low", "Close", "# of Bars", "Output"},
                           {0, 100, 100, 100, 0, 0});
        } else {
            // High, low and the close before as doubles; the routine's result is the output.
            node->SetupDLL(sampleLibraryFile("Sampleind1"), QStringLiteral("Sampleind1"), 1, 0, 3, {0, 1, 1, 1},
                           {0, 0, 0, 0}, {{}, "High", "Low", "Previous Close"}, {0, 100, 100, 100});
        }
        setUp(*node, row, parameters, page);
        return node;
    }

    // Adds one output of each page's node as one series.
    // A name given shows in place of the indicator's formula (as the user's Edit, Rename does).
    void add(const std::vector<std::shared_ptr<IndicatorObject>>& perPage, int16_t style, int32_t colour,
             int subgraph, const QString& name = {})
    {
        SeriesOutputs outs;
        for (const auto& n : perPage)
            outs.push_back({output(n).objectAs<OutputObject>()});
        ChartAddArgs args;
        args.style = style;
        args.color = colour;
        args.Subgraph = float(subgraph);
        args.SkipAutoSave = true;
        doc().Add(outs, args);
        if (!name.isEmpty())
            renames.emplace_back(doc().series.item(doc().series.count()), name);
    }

    // The subgraphs' shares of the chart height, top first.
    void proportions(std::initializer_list<float> shares)
    {
        if (int32_t(shares.size()) != doc().GraphSubgraphs.count())
            err::raise(5, QStringLiteral("The chart has %1 subgraphs").arg(doc().GraphSubgraphs.count()));
        int32_t k = 1;
        for (float p : shares) {
            doc().GraphSubgraphs.item(k)->Proportion = p;
            ++k;
        }
    }

    // Shows the chart, puts the last two years in view and saves it: the zoom is kept in the file.
    void save(const QString& file)
    {
        area.resize(kWidth + 40, kHeight + 40);
        area.show();
        g.parentWidget()->show();
        g.show();
        QDeadlineTimer deadline(60000);
        while (!g.GraphLoaded && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!g.GraphLoaded)
            err::raise(5, QStringLiteral("The chart %1 did not load").arg(g.GraphName));
        for (auto& [s, name] : renames) {
            doc().GraphSelections.clear();
            doc().GraphSelections.add(s, s->uniquename);
            if (!doc().EditRenameSelected(name))
                err::raise(5, QStringLiteral("The series could not be named ") + name);
        }
        doc().GraphSelections.clear();
        const QDate last = exampledata::lastDay();
        g.zzz_graph_codezoom(rt::fromQDate(last.addYears(-2)), rt::fromQDate(last), 0, 0, false);
        QCoreApplication::processEvents();
        QString target = file;
        if (!g.FileSave(target, false))
            err::raise(75, QStringLiteral("The chart could not be saved as ") + file);
    }

    ChartDocument& doc() { return g; }

private:
    // The instrument of a ticker in the instrument catalogue, in whichever category it lies.
    static int32_t instrument(const QString& ticker)
    {
        for (int32_t category = -1; category <= 20; ++category) {
            const auto& tickers = InstType::typeinstcol(category, false);
            if (const int32_t* index = tickers ? tickers->find(ticker) : nullptr; index && *index >= 1)
                return *index;
        }
        err::raise(5, QStringLiteral("The example instrument %1 is not in the instrument catalogue").arg(ticker));
    }

    std::shared_ptr<IndicatorObject> make(int16_t row, std::initializer_list<rt::Variant> parameters, int32_t page)
    {
        auto node = std::make_shared<IndicatorObject>();
        setUp(*node, row, parameters, page);
        return node;
    }

    void setUp(IndicatorObject& node, int16_t row, std::initializer_list<rt::Variant> parameters, int32_t page)
    {
        rt::Collection values;
        std::vector<QString> texts(1);
        for (const rt::Variant& v : parameters) {
            values.add(v);
            const auto ref = v.isObject() ? v.objectAs<OutputObject>() : nullptr;
            texts.push_back(ref ? ref->name() : QString());
        }
        const auto date = price(page, QStringLiteral("Close")).objectAs<OutputObject>();
        node.Setup(row, values, texts, g.frequency, 0, date, nullptr);
    }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 420;
    // Months of bars before the two years in view, for the indicators to settle.
    static constexpr int kSettleMonths = 8;

    QMdiArea area;
    Graph_Window& g;
    std::vector<std::pair<std::shared_ptr<GraphSeriesObject>, QString>> renames;
};

rt::Variant number(double v)
{
    return rt::Variant::fromDouble(v);
}

// Example 1: moving averages, bands and an oscillator over the candles and volume of a stock.
void example1(const QString& file)
{
    ExampleChart c({QStringLiteral("ZALD")}, QStringLiteral("Example 1 - Colors and Simple Indicators"));
    const auto close = c.price(1, QStringLiteral("Close"));
    c.add({c.indicator(QStringLiteral("BBHigh"), {close, number(20), number(2)}, 1)}, kLine, kViolet, 1);
    c.add({c.indicator(QStringLiteral("BBLow"), {close, number(20), number(2)}, 1)}, kLine, kViolet, 1);
    c.add({c.indicator(QStringLiteral("SMA"), {close, number(20)}, 1)}, kLine, kYellow, 1);
    c.add({c.indicator(QStringLiteral("SMA"), {close, number(50)}, 1)}, kLine, kCyan, 1);
    c.add({c.indicator(QStringLiteral("EMA"), {close, number(100)}, 1)}, kLine, kOrange, 1);
    c.add({c.indicator(QStringLiteral("RSI"), {close, number(14)}, 1)}, kLine, kPink, 0);
    c.proportions({0.62f, 0.14f, 0.24f});
    c.save(file);
}

// Example 3: the true range of the two sample libraries on every page of a chart of four stocks.
void example3(const QString& file)
{
    ExampleChart c({QStringLiteral("ZBRW"), QStringLiteral("ZCAL"), QStringLiteral("ZDUN"), QStringLiteral("ZEVR")},
                   QStringLiteral("Example 3 - True Range and Multiple Pages"));
    std::vector<std::shared_ptr<IndicatorObject>> arrayForm, valueForm;
    for (int32_t p = 1; p <= c.pages(); ++p) {
        const auto high = c.price(p, QStringLiteral("High"));
        const auto low = c.price(p, QStringLiteral("Low"));
        const auto close = c.price(p, QStringLiteral("Close"));
        arrayForm.push_back(c.libraryIndicator(true, {high, low, close, rt::Variant(), rt::Variant()}, p));
        // The value form sees one bar at a time: the close before comes as a series of its own.
        const auto previous = c.indicator(QStringLiteral("SMALag"), {close, number(1), number(1)}, p);
        valueForm.push_back(c.libraryIndicator(false, {high, low, c.output(previous)}, p));
    }
    c.add(arrayForm, kBars, kTeal, 0, QStringLiteral("True Range (Sampleind2, array form)"));
    c.add(valueForm, kLine, kOrange, 0, QStringLiteral("True Range (Sampleind1, value form)"));
    c.proportions({0.52f, 0.12f, 0.18f, 0.18f});
    c.save(file);
}

// Example 4: indicators of indicators, arithmetic and logic operators.
void example4(const QString& file)
{
    ExampleChart c({QStringLiteral("ZGLN")}, QStringLiteral("Example 4 - Complex Formulas"));
    const auto high = c.price(1, QStringLiteral("High"));
    const auto low = c.price(1, QStringLiteral("Low"));
    const auto close = c.price(1, QStringLiteral("Close"));
    // The typical price: (high + low + close) / 3.
    const auto sum = c.indicator(QStringLiteral("A+B+C"), {high, low, close}, 1);
    c.add({c.indicator(QStringLiteral("A/B"), {c.output(sum), number(3)}, 1)}, kLine, kWhite, 1,
          QStringLiteral("Typical Price"));
    const auto fast = c.indicator(QStringLiteral("SMA"), {close, number(20)}, 1);
    const auto slow = c.indicator(QStringLiteral("SMA"), {close, number(50)}, 1);
    c.add({fast}, kLine, kYellow, 1);
    c.add({slow}, kLine, kCyan, 1);
    // The spread of the averages in percent: (fast - slow) / slow x 100.
    const auto spread = c.indicator(QStringLiteral("A-B"), {c.output(fast), c.output(slow)}, 1);
    const auto ratio = c.indicator(QStringLiteral("A/B"), {c.output(spread), c.output(slow)}, 1);
    c.add({c.indicator(QStringLiteral("AxB"), {c.output(ratio), number(100)}, 1)}, kLine, kOrange, 0,
          QStringLiteral("Average Spread %"));
    // An average of an oscillator.
    const auto rsi = c.indicator(QStringLiteral("RSI"), {close, number(14)}, 1);
    c.add({rsi}, kLine, kPink, 0);
    c.add({c.indicator(QStringLiteral("EMA"), {c.output(rsi), number(9)}, 1)}, kLine, kWhite, 4);
    // Up-trend and strength together: fast above slow AND the oscillator above 50.
    const auto trend = c.indicator(QStringLiteral("A>B"), {c.output(fast), c.output(slow)}, 1);
    const auto strong = c.indicator(QStringLiteral("A>B"), {c.output(rsi), number(50)}, 1);
    c.add({c.indicator(QStringLiteral("AND2"), {c.output(trend), c.output(strong)}, 1)}, kArea, kTeal, 0,
          QStringLiteral("Uptrend AND RSI above 50"));
    c.proportions({0.46f, 0.1f, 0.16f, 0.16f, 0.12f});
    c.save(file);
}

} // namespace

const std::vector<int>& builtExamples()
{
    static const std::vector<int> list = {1, 3, 4};
    return list;
}

const std::vector<WaitingExample>& waitingExamples()
{
    static const std::vector<WaitingExample> list = {
        {2, "alerts"},
        {5, "trading strategies"},
        {6, "trading strategies and real-time data"},
        {7, "trading strategies and optimisation"},
        {8, "trading strategies and optimisation"},
        {9, "trading strategies, optimisation and paper trading"},
        {10, "trading strategies, optimisation and real-time data"},
        {11, "predictions"},
        {12, "predictions"},
        {13, "predictions and optimisation"},
        {14, "trading strategies, optimisation and paper trading"},
        {15, "trading strategies and optimisation"},
        {16, "predictions"},
        {17, "trading strategies"},
        {18, "trading strategies"},
        {19, "trading strategies"},
        {20, "predictions and real-time data"},
        {21, "trading strategies"},
        {22, "trading strategies"},
        {23, "trading strategies and real-time data"},
        {24, "trading strategies"},
        {25, "predictions"},
    };
    return list;
}

QString chartPath(const QString& programFolder, int number)
{
    return programFolder + QStringLiteral("/charts/") + HelpMod::exampleChartFileName(number);
}

void prepareProgram(const QString& programFolder)
{
    auto& s = QORTEX1::startupGlobals();
    s.AppPath = programFolder;
    s.ini_read_flag = QORTEX1::INI_Read();
    QORTEX1::Load_Ind_Info();
    FileModule::SetDefaultFiles();
}

bool buildAll(const QString& programFolder, QString& failed)
{
    if (!QDir().mkpath(programFolder + QStringLiteral("/charts"))) {
        failed = programFolder + QStringLiteral("/charts");
        return false;
    }
    try {
        for (int n : builtExamples()) {
            const QString file = chartPath(programFolder, n);
            switch (n) {
            case 1: example1(file); break;
            case 3: example3(file); break;
            case 4: example4(file); break;
            default: break;
            }
        }
    } catch (const err::RuntimeError& e) {
        failed = e.description();
        return false;
    }
    return true;
}

} // namespace corv::examplecharts
