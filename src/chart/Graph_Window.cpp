#include "chart/Graph_Window.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/platform/FileSys.h"
#include "data/InstType.h"

#include <QFileInfo>

namespace corv {

Graph_Window::Graph_Window(QWidget* parent) : ui::Guarded<QWidget>(parent)
{
    setObjectName(QStringLiteral("Graph_Window"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(640, 420);
    Form_Initialize();
    zzz_CreateControls();
}

bool Graph_Window::FileOpen(const QString& fileName, const QString&, bool showFlag, bool, int, double,
                            const QString&)
{
    CORV_PROC("Graph_Window", "FileOpen");
    const QString real = platform::FileSys::findCaseInsensitive(fileName);
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return false;
    ErrorMod::globals().ErrorFileOpenFileName = real;
    GraphFileName = real;
    GraphName = platform::FileSys::fileName(real);
    setWindowTitle(QFileInfo(real).completeBaseName());
    ErrorMod::globals().ErrorFileOpenFileName.clear();
    if (showFlag)
        show();
    return true;
}

bool Graph_Window::Setup(const std::vector<int32_t>& instrumentIndexes, double freq, double firstDate)
{
    CORV_PROC("Graph_Window", "Setup");
    if (instrumentIndexes.empty())
        return false;
    instruments = instrumentIndexes;
    frequency = freq;
    FirstDateLoaded = firstDate;
    QStringList tickers;
    for (int32_t index : instruments)
        tickers << InstType::record(index).Symbol;
    GraphName = tickers.join(QStringLiteral(", "));
    setWindowTitle(GraphName);
    return true;
}

bool Graph_Window::OmegaImportDependency(const QString&, const QString&) const
{
    return false;
}

} // namespace corv
