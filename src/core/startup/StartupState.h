#pragma once
// Program-wide values that the program entry and the start-up routine write.
//
// These belong to the modules QORTEX1 and Qortex2; they are kept here, in the start-up's own
// struct, so that the start-up does not depend on the order in which the rest of those modules
// is built.

#include <QString>

namespace corv::QORTEX1 {

struct StartupGlobals {
    // Folders, without a trailing separator.
    QString AppPath;
    QString windir;
    QString winsys;

    QString MSGBOXTITLE;
    double ProgramStartTime = 0; // date serial
    float DeskTopLeft = 0;       // virtual desktop, twips
    float DeskTopTop = 0;
    float DeskTopWidth = 0;
    float DeskTopHeight = 0;
    bool ini_read_flag = false;  // false marks the first run
    QString DownloadPath;
    QString DownloadDataPath;
    QString OSType;
    bool TradeStationExport = false;
    float MainFormMaxLeft = 0;   // twips
    float mainformmaxtop = 0;
    float mainformmaxwidth = 0;
    float mainformmaxheight = 0;
    QString HelpFile;            // the application's help file

    // Set by the distributed-optimisation client window before it runs the start-up.
    bool DistributedGAClient = false;
    bool DistributedGAClientHidden = false;

    bool MainFormUnloaded = false;

    // True only in a development run (CORV_DEVELOPMENT_RUN set to a non-zero number when the
    // program starts): developer diagnostics show their messages only then.
    bool DevelopmentRunFlag = false;
};

StartupGlobals& startupGlobals();

// The download folder and its data folder, relative to the program folder: the one spelling
// with which the start-up creates them and the download settings look them up.
inline constexpr char kDownloadFolder[] = "Download";
inline constexpr char kDownloadDataFolder[] = "Download/Data";

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

struct ReleaseGlobals {
    // The version text shown by the splash window and the About box; empty in a
    // distributed-optimisation client.
    QString GlobalReleaseLabel;
};

QString& GlobalReleaseLabel();

} // namespace corv::Qortex2
