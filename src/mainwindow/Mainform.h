#pragma once
// The main window.
//
// Minimal form used by the start-up: the frame with its chart area, the File menu (with the
// recent-file items and Exit), the Help menu (Interactive Tutor, Show Videos on Startup, About),
// the status bar's caption panel and percent display, the chart count, the data-directory list
// and recent files read at load, the settings files written at unload, and the unload that ends the program through
// QORTEX1::MainEnd. Workspaces, the tutor window and the rest of the commands come with the main
// window subsystem.

#include "core/ui/Guarded.h"
#include "dialogs/PercentBarObject.h"

#include <QMainWindow>

#include <array>

class QAction;
class QMdiArea;
class QLineEdit;

namespace corv {

class Graph_Window;

class Mainform : public ui::Guarded<QMainWindow> {
public:
    explicit Mainform(QWidget* parent = nullptr);

    // The window's own set-up when it is loaded; leaves it loaded but not shown.
    void MDIForm_Load();
    // The rest of the shutdown; its last call is QORTEX1::MainEnd.
    void MDIForm_Unload();

    // Opens a workspace file and its charts.
    bool WorkSpaceOpen(const QString& fileName);
    // Toggles the interactive tutor.
    void Help_InteractiveTutor_Click();
    void File_RecentFile_MenuItem_Click(int index);
    // File > New: a chart from the new-chart wizard's answer; true when a chart was made.
    bool File_New_Click2();

    // A new chart window in the chart area (not shown until its chart opens).
    Graph_Window* newChartWindow();
    Graph_Window* lastChartWindow() const { return lastChart_; }
    QList<Graph_Window*> chartWindows() const;

    long ChartCount = 0;
    bool TradeStation5 = false;
    PercentBarObject StatusBar;

    QMdiArea* mdiArea = nullptr;
    QLineEdit* Text2 = nullptr; // hidden command text box
    QAction* File_RecentFile_Dash = nullptr;
    std::array<QAction*, 4> File_RecentFile_MenuItem{};
    QAction* File_New = nullptr;
    QAction* File_Exit = nullptr;
    // The right-hand status bar: the chart windows' cursor read-outs.
    QWidget* StatusBar1 = nullptr;
    QAction* Help_InteractiveTutor = nullptr;
    QAction* Help_ShowVideosOnStartup = nullptr;
    QAction* Help_About = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Graph_Window* lastChart_ = nullptr;
    bool unloading_ = false;
};

} // namespace corv
