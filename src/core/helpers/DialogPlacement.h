#pragma once
// Dialog placement on multi-monitor desktops, monitors, remembered-position texts, list scroll
// extents and the file dialog's Save As hook.
//
// Geometry is in twips (float); the monitor services work in pixels. The computation is done by
// plain functions on a MonitorLayout (the monitors' rectangles in pixels and the twips-per-pixel
// factors) and plain rectangles, so it is tested without windows; the operations that take
// widgets read their geometry, ask those functions and move the widget.
//
// What placement needs of the main window and of the help and tutor module comes through the
// DialogPlacementHost service of the current AppContext; without one there is no main window
// (the saved main-window rectangle of QORTEX1::Globals is used), the tutor is off and the help
// calls do nothing.

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class QListWidget;
class QFileDialog;

namespace corv::QORTEX1 {

// ---------------------------------------------------------------------------------------------
// Monitors

struct MonitorInfo {
    QRect monitor; // the whole monitor, pixels in desktop coordinates
    QRect work;    // its work area (without task bar and docked tool bars)
};

struct MonitorLayout {
    std::vector<MonitorInfo> monitors; // the primary monitor first
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    // False on a system without multi-monitor services: monitor handles are -1 and every
    // placement works on the primary screen from (1, 1) with its full size.
    bool monitorServices = true;

    // The primary screen's size in twips (Screen.Width / Screen.Height).
    float screenWidth() const;
    float screenHeight() const;
};

// The desktop's monitors as the window system reports them, or the layout installed with
// setMonitorLayoutOverride.
MonitorLayout currentMonitorLayout();
// Replaces the window system's monitors in the current AppContext (tests); nullopt removes it.
void setMonitorLayoutOverride(std::optional<MonitorLayout> layout);

// Monitor handles: 1 + the monitor's position in the layout; 0 none; -1 no monitor services.
// dwFlags as MonitorFromRect takes them: 0 none when the point is on no monitor, 1 the primary
// monitor, 2 the nearest one.
inline constexpr int32_t MONITOR_DEFAULTTONULL = 0;
inline constexpr int32_t MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr int32_t MONITOR_DEFAULTTONEAREST = 2;

// The monitor under the pixel (x, y).
int32_t GetMonitorFromXYPoint(const MonitorLayout& layout, int32_t x, int32_t y, int32_t dwFlags);
int32_t GetMonitorFromXYPoint(int32_t x, int32_t y, int32_t dwFlags);

// Work area, in twips, of the monitor under the point (x, y) in twips; the fallback rectangle
// (1, 1, screen width, screen height) when there is none.
void GetMonitorCoordinates(const MonitorLayout& layout, int32_t x, int32_t y, float& lMonitorLeft,
                           float& lMonitorTop, float& lMonitorWidth, float& lMonitorHeight);
void GetMonitorCoordinates(int32_t x, int32_t y, float& lMonitorLeft, float& lMonitorTop,
                           float& lMonitorWidth, float& lMonitorHeight);

// System metrics in pixels: 0/1 primary screen width/height, 76 .. 79 the virtual desktop's
// left, top, width and height, 80 the number of monitors; 0 for other indices.
int32_t GetSystemMetrics(const MonitorLayout& layout, int32_t index);
// The metric, or lDefault when the system reports no monitor count.
int32_t GetSystemMetrics2(const MonitorLayout& layout, int32_t lItem, int32_t lDefault);
int32_t GetSystemMetrics2(int32_t lItem, int32_t lDefault);

// ---------------------------------------------------------------------------------------------
// Placement computation

struct TwipsRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

struct MonitorRect {
    float MonitorLeft = 0;
    float MonitorTop = 0;
    float MonitorWidth = 0;
    float MonitorHeight = 0;
};

// Everything FormSmartMove_SavedPosition reads, in twips.
struct PlacementRequest {
    bool mainformLoaded = false; // MainformLoadedFlag
    bool tutorChecked = false;   // the main window's Interactive Tutor menu item is checked
    TwipsRect mainWindow;        // the live main window (used when mainformLoaded)
    // The saved main-window rectangle (WindowLeft .. WindowHeight), used before it has loaded.
    int32_t WindowLeft = 0;
    int32_t WindowTop = 0;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    TwipsRect dialog;            // the dialog's current geometry
    bool dialogSizable = false;  // BorderStyle 2 (sizable) or 5 (sizable tool window)
    TwipsRect align;             // alignform
    bool alignIsMainWindow = true;
    int32_t TutorTopic = 0;
    float SavedLeftRelative = 0;
    float SavedTopRelative = 0;
    float width = 0;  // remembered width, 0 none
    float height = 0; // remembered height, 0 none
    bool helpclick = false;
    bool DontAlignFlag = false;
};

struct PlacementPlan {
    bool move = false; // false when the Help button was pressed with the tutor on
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    MonitorRect monitor;
    bool tutorChecked = false;
    // Placement before the main window has loaded moves the saved main-window position to the
    // dialog's current left and top.
    bool windowPositionChanged = false;
    int32_t WindowLeft = 0;
    int32_t WindowTop = 0;
};

PlacementPlan planPlacement(const MonitorLayout& layout, const PlacementRequest& request);

enum class HelpAction { None, SetHelp, SetHelpPos, SetTutor, SetTutorPos };

struct HelpPlan {
    HelpAction action = HelpAction::None;
    // The strip right of the dialog (SetHelpPos / SetTutorPos): x, 0, dx, monitor height.
    float x = 0;
    float y = 0;
    float dx = 0;
    float dy = 0;
};

// Help or tutor beside the placed dialog (`width` is the dialog's real width after the move).
HelpPlan planHelp(int32_t TutorTopic, bool helpclick, bool tutorChecked, float left, float width,
                  const MonitorRect& monitor);

// Left and top of a dialog of the given size centred on `reference` (CenterOverMainForm) or on
// the work area of the monitor under the reference's centre, kept inside that monitor.
TwipsRect planCenter(const MonitorLayout& layout, const TwipsRect& reference, float dialogWidth,
                     float dialogHeight, bool CenterOverMainForm);

// ---------------------------------------------------------------------------------------------
// The main window and the help and tutor module, as placement sees them.

class DialogPlacementHost {
public:
    virtual ~DialogPlacementHost() = default;
    // The main window (Mainform), or null.
    virtual QWidget* mainWindow() = 0;
    // Check mark of the main window's menu item "Interactive T&utor".
    virtual bool interactiveTutorChecked() = 0;
    // HelpMod.SetHelp / SetHelpPos / SetTutor / SetTutorPos.
    virtual void SetHelp(int32_t context, int16_t onTop) = 0;
    virtual void SetHelpPos(int32_t context, float x, float y, float dx, float dy, int16_t onTop) = 0;
    virtual void SetTutor(int32_t context, QWidget* focusForm, int16_t onTop, bool forceTopic) = 0;
    virtual void SetTutorPos(int32_t context, float x, float y, float dx, float dy,
                             QWidget* focusForm, int16_t onTop, bool forceTopic) = 0;
};

// The installed host, or null.
std::shared_ptr<DialogPlacementHost> dialogPlacementHost();
void setDialogPlacementHost(std::shared_ptr<DialogPlacementHost> host);

// ---------------------------------------------------------------------------------------------
// Operations on windows (geometry of a widget in twips: its frame in pixels times the factor)

// Places `frm` at its remembered size on the monitor of its remembered position (or centred over
// the main window), lined up with `alignform` (the main window: centred; another dialog: 240
// twips down and right; null counts as the main window), inside the work area of that monitor;
// beside the help or tutor window when either is in use. `width` and `height` come back as the
// size the dialog really has.
void FormSmartMove_SavedPosition(QWidget* frm, int32_t TutorTopic, float SavedLeftRelative,
                                 float SavedTopRelative, float& width, float& height,
                                 QWidget* alignform, int16_t TutorOnTopFlag, bool helpclick,
                                 bool DontAlignFlag);
// The same without a remembered position.
void FormSmartMove(QWidget* frm, int32_t TutorTopic, QWidget* alignform, int16_t TutorOnTopFlag,
                   bool helpclick);
// Centres `frm` over the main window or over its monitor, kept inside the monitor.
void FormSmartCenter(QWidget* frm, bool CenterOverMainForm);

// Horizontal scroll extent of a list box in pixels: the widest item's text width (rounded) + 20,
// 20 for an empty list.
int32_t listScrollExtent(const QStringList& items, const std::function<double(const QString&)>& textWidth);
// Measures the items of `list` in the font of `frm`, stores the extent in the list's property
// "horizontalExtent" and gives the list a horizontal scroll bar as needed. Returns the extent.
int32_t adjustlistscroll(QWidget* frm, QListWidget* list);

// ---------------------------------------------------------------------------------------------
// Remembered-position texts ("300;200;4800;3600"; "," when the text holds no ";")

void zzz_PositionParse(float& leftval, float& top, float& width, float& height, const QString& text);
// Rounded to whole numbers (halves to even); error 6 outside -32,768 .. 32,767.
void zzz_PositionParse_Integer(int16_t& left, int16_t& top, int16_t& width, int16_t& height,
                               const QString& text);
// A value is read only when a separator follows it ("1;2" sets the first only); the fourth is
// read from what follows the third separator.
void zzz_PositionParse_Double(double& leftval, double& top, double& width, double& height,
                              const QString& text);

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

// Captions the hook gives the Save As dialog.
inline constexpr const char* m_OKCaption = "Save";
inline constexpr const char* m_OpenAsReadOnlyCaption = "Save data in chart";
// Object name of the dialog's "Save data in chart" check box.
inline constexpr const char* kSaveDataCheckBoxName = "chkReadOnly";

// Top-left, in pixels, of a dialog of dlgWidth x dlgHeight pixels centred on the primary screen
// (screen size in twips, each side rounded and divided by the factor with the fraction dropped).
QPoint centredOnPrimaryScreen(float screenWidth, float screenHeight, double twipsPerPixelX,
                              double twipsPerPixelY, int32_t dlgWidth, int32_t dlgHeight);

// Initialisation of the chart's Save As dialog: centres it on the primary screen, captions its
// accept button "Save" and gives it a check box "Save data in chart" (named chkReadOnly; added
// when the dialog has none). Returns 1 after handling a dialog, 0 for none.
int32_t OFNHookProc(QFileDialog* dialog);
// The state of the dialog's "Save data in chart" check box (false when it has none).
bool saveDataInChartChecked(const QFileDialog* dialog);

// A zero-terminated ANSI text at an address, as a string; empty for a null address.
QString StringFromPointer(const char* lPointer);

} // namespace corv::Qortex2
