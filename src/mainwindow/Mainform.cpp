#include "mainwindow/Mainform.h"
#include "mainwindow/MainformChartFrame.h"

#include "adapters/link/TradeStationLink.h"
#include "chart/Graph_Window.h"
#include "core/program/ErrorReporter.h"
#include "core/err/ProcFrame.h"
#include "core/forms/Titlefrm.h"
#include "core/settings/DataDirList.h"
#include "core/settings/MainSettings.h"
#include "core/settings/RecentFiles.h"
#include "core/program/Mssch.h"
#include "core/ui/Connect.h"
#include "core/ui/MessageBox.h"
#include "core/helpers/Progress.h"
#include "core/rt/KeyedList.h"
#include "wizards/InstrumentLists.h"
#include "wizards/WizChart.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QLabel>
#include <QStatusBar>

namespace corv {

Mainform::Mainform(QWidget* parent) : ui::Guarded<QMainWindow>(parent)
{
    setObjectName(QStringLiteral("Mainform"));
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("MDIClient"));
    mdiArea->setBackground(QColor(128, 128, 128));
    setCentralWidget(mdiArea);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    File_New = file->addAction(QStringLiteral("&New..."));
    File_New->setObjectName(QStringLiteral("File_New"));
    ui::connect(File_New, &QAction::triggered, this, [this] { File_New_Click2(); });
    File_RecentFile_Dash = file->addSeparator();
    File_RecentFile_Dash->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        QAction* a = file->addAction(QString());
        a->setObjectName(QStringLiteral("File_RecentFile_MenuItem%1").arg(i));
        a->setVisible(false);
        ui::connect(a, &QAction::triggered, this, [this, i] { File_RecentFile_MenuItem_Click(i); });
        File_RecentFile_MenuItem[size_t(i)] = a;
    }
    file->addSeparator()->setObjectName(QStringLiteral("File_Dash3"));
    File_Exit = file->addAction(QStringLiteral("E&xit"));
    ui::connect(File_Exit, &QAction::triggered, this, [this] { close(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Help_InteractiveTutor = help->addAction(QStringLiteral("Interactive T&utor"));
    Help_InteractiveTutor->setCheckable(true);
    ui::connect(Help_InteractiveTutor, &QAction::triggered, this, [this] {
        // The command itself does the checking.
        Help_InteractiveTutor->setChecked(!Help_InteractiveTutor->isChecked());
        Help_InteractiveTutor_Click();
    });
    Help_ShowVideosOnStartup = help->addAction(QStringLiteral("Show Videos on Startup"));
    Help_ShowVideosOnStartup->setCheckable(true);
    help->addSeparator();
    Help_About = help->addAction(QStringLiteral("&About Corvane Trader..."));
    ui::connect(Help_About, &QAction::triggered, this, [this] {
        CORV_PROC("Mainform", "Help_About_Click");
        About_Form about(this);
        about.Form_Load();
        about.exec();
    });

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();
}

void Mainform::MDIForm_Load()
{
    CORV_PROC("Mainform", "MDIForm_Load");
    setWindowTitle(ui::programTitle());
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar.attach(statusBar(), StatusBar1);
    resize(1024, 700);
    QORTEX1::INI_read_dir();
    QORTEX1::RecentFileUpdate(QString());
    adapters::KVXrdhwnd32(qint64(Text2->winId()));
    setChartFrame(std::make_shared<MainformChartFrame>(this));
    err::setOpenChartLister([this] {
        std::vector<err::OpenChart> out;
        for (Graph_Window* g : chartWindows())
            out.push_back({g->GraphName, g->GraphFileName});
        return out;
    });
}

void Mainform::MDIForm_Unload()
{
    CORV_PROC("Mainform", "MDIForm_Unload");
    StatusBar.ShowCaption(QStringLiteral("Shutting down ..."));
    QORTEX1::INI_Write();
    QORTEX1::INI_Write_Dir();
    adapters::KVXrdhwnd32(0);
    err::setOpenChartLister({});
    QORTEX1::MainEnd();
}

bool Mainform::WorkSpaceOpen(const QString&)
{
    CORV_PROC("Mainform", "WorkSpaceOpen");
    return false;
}

void Mainform::Help_InteractiveTutor_Click()
{
    CORV_PROC("Mainform", "Help_InteractiveTutor_Click");
    Help_InteractiveTutor->setChecked(!Help_InteractiveTutor->isChecked());
}

void Mainform::File_RecentFile_MenuItem_Click(int)
{
    CORV_PROC("Mainform", "File_RecentFile_MenuItem_Click");
}

Graph_Window* Mainform::newChartWindow()
{
    auto* g = new Graph_Window;
    QMdiSubWindow* sub = mdiArea->addSubWindow(g);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(640, 420);
    lastChart_ = g;
    return g;
}

bool Mainform::File_New_Click2()
{
    CORV_PROC("Mainform", "File_New_Click2");
    WizObj frame;
    bool made = false;
    {
        WizChart wizard(this);
        if (!wizard.run(frame, this))
            return false;
    }
    const rt::Collection* chosen = Qortex2::collectionOf(frame.Result);
    if (!chosen)
        return false;
    std::vector<int32_t> instruments;
    for (const rt::Variant& v : *chosen)
        instruments.push_back(v.toLong());
    const double freq = frame.result2.toDouble();
    const double firstDate = double(float(frame.result4.toDouble()));
    const QString templateFile = frame.result3.toString();
    Graph_Window* chart = newChartWindow();
    if (templateFile.isEmpty()) {
        made = chart->Setup(instruments, freq, firstDate);
        if (made) {
            chart->parentWidget()->show();
            chart->show();
        }
    } else {
        made = chart->FileOpen(templateFile, QString(), true, true, int(freq), firstDate);
    }
    if (made) {
        ++ChartCount;
    } else {
        // A chart window that did not open is released.
        chart->parentWidget()->close();
        if (lastChart_ == chart)
            lastChart_ = nullptr;
    }
    QORTEX1::HourGlassEnd(0);
    return made;
}

QList<Graph_Window*> Mainform::chartWindows() const
{
    QList<Graph_Window*> out;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (auto* g = dynamic_cast<Graph_Window*>(s->widget()))
            out << g;
    return out;
}

void Mainform::closeEvent(QCloseEvent* e)
{
    if (unloading_) {
        e->accept();
        return;
    }
    unloading_ = true;
    e->accept();
    MDIForm_Unload();
}

} // namespace corv
