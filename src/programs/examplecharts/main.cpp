// examplecharts: builds the example charts into the charts folder of the program folder.
//
//   examplecharts --out <program folder>
//
// Runs after the example price series, the indicator catalogue and the sample libraries are in
// the program folder. It works without a display and writes nothing but the chart files: the
// Windows folder of the run is a temporary one, and a message any step shows fails the build.

#include "programs/examplecharts/ExampleCharts.h"

#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "data/DataSourceRecreate.h"
#include "data/InstType.h"
#include "dialogs/HelpMod.h"
#include "indicators/IndicatorObject.h"
#include "trading/TradeObject.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Every message is a failure of the build: it is printed and answered with its default button.
class PrintedMessages : public corv::ui::MessageBoxService {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        std::fprintf(stderr, "examplecharts: %s: %s\n", qPrintable(title), qPrintable(prompt));
        ++count;
        return corv::ui::msgBoxDefaultAnswer(buttons);
    }
    int count = 0;
};

} // namespace

int main(int argc, char** argv)
{
    using namespace corv;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: examplecharts --out <program folder>\n");
        return 2;
    }
    const QString programFolder = QDir(args.at(at + 1)).absolutePath();
    QTemporaryDir windows;
    if (!windows.isValid()) {
        std::fprintf(stderr, "examplecharts: no temporary folder\n");
        return 1;
    }
    qputenv("CORV_APPPATH", QFile::encodeName(programFolder));
    qputenv("CORV_WINDIR", QFile::encodeName(windows.path()));
    qunsetenv("CORV_WINSYS");

    QApplication app(argc, argv);
    AppContext& ctx = AppContext::current();
    auto messages = std::make_shared<PrintedMessages>();
    ctx.setService<ui::MessageBoxService>(messages);
    ObjectModule::RegisterDataSourceRecreation();
    ObjectModule::makeFileHooks().IsExampleChart = HelpMod::IsExampleChart;
    ObjectModule::RegisterIndicatorClass();
    ObjectModule::RegisterTradeClass();
    InstType::installCacheRelease();

    QString failed;
    bool built = false;
    try {
        examplecharts::prepareProgram(programFolder);
        built = examplecharts::buildAll(programFolder, failed);
    } catch (const std::exception& e) {
        failed = QString::fromLocal8Bit(e.what());
    }
    ctx.setService<ui::MessageBoxService>(nullptr);
    if (!built || messages->count > 0) {
        std::fprintf(stderr, "examplecharts: the example charts were not built%s%s\n", failed.isEmpty() ? "" : ": ",
                     qPrintable(failed));
        return 1;
    }
    return 0;
}
