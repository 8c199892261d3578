#pragma once
// What a chart window's document operations (save, open, autosave, the save-changes prompt) use
// of the main window around it: the status bar's caption, the menus, the workspace's changed
// flag, the tracking window, the tutor, the alerts and orders window's menu check, the Insert
// commands that reopen a wizard, and the Save As dialog.
//
// The main window installs its own ChartHost in the AppContext; tests install a recording one.
// LEAST FORM (the defaults below, used until the main window installs one): the status caption,
// menus, workspace flag, tracking window, tutor and Insert commands do nothing, the alerts menu
// item is unchecked, and the Save As dialog is the program's FileDialog::FileSaveAsAPI.

#include <QString>

#include <cstdint>

class QWidget;

namespace corv {

class Graph_Window;

class ChartHost {
public:
    virtual ~ChartHost() = default;

    // Mainform.StatusBar.ShowCaption / HideCaption.
    virtual void ShowCaption(const QString& /*text*/) {}
    virtual void HideCaption() {}
    // Mainform.menu_update, Mainform.Refresh and Mainform.Tutorial_Update.
    virtual void menu_update() {}
    virtual void Refresh() {}
    virtual void Tutorial_Update() {}
    // Mainform.ShowTrackingForm.
    virtual void ShowTrackingForm() {}
    // Mainform.CurrentWorkspaceChangesMade raised.
    virtual void setCurrentWorkspaceChangesMade() {}
    // The check of View > "Alerts and Orders Window".
    virtual bool alertWindowMenuChecked() { return false; }
    // Insert > Prediction and Insert > Trading Strategy on the given (active) chart.
    virtual void Insert_Prediction_MenuItem_Click(Graph_Window& /*chart*/) {}
    virtual void Insert_TradingSignal_MenuItem_Click(Graph_Window& /*chart*/) {}
    // Mainform.TradeStation5: the pending TradeStation request came through the kvx-ro32 bridge.
    virtual bool TradeStation5() { return false; }
    // Tools > Program Options (Mainform.Tools_Program_Options_Click).
    virtual void Tools_Program_Options_Click() {}
    // The main window (owner of dialogs); null without one.
    virtual QWidget* mainWindow() { return nullptr; }
    // FileDialog.FileSaveAsAPI.
    virtual QString FileSaveAsAPI(const QString& FileName, const QString& defaultExt, const QString& filter,
                                  int16_t filterindex, const QString& initdir, QWidget* ParentForm,
                                  int32_t HelpTopic, bool& SaveDataInChart, bool ShowDataSavedFlag);
};

// The installed host, or the least form.
ChartHost& chartHost();

} // namespace corv
