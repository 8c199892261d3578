#pragma once
// The workspace file (.wrk): the open chart windows (their chart files, places, sizes and window
// states, in load order) and the main window's last arrangement, as one array of tagged values
// written by rt::BinaryWriter::writeElements.
//
// Elements: 1 marker -123456789 (Long), 2 class code 10 (Integer), 3 version 1.1 (Double),
// 4 the chart count C (Long), 5 lastarrange (Integer; absent in version 1), then six cells per
// chart: file name (String), Top, Left, Width, Height (Singles, twips) and window state (Integer).
//
// Plain code with no windows: the main window's workspace operations (MainformFileWorkspace.cpp)
// call it, and the reader's hostile-input tests run it under the sanitizers.

#include "core/rt/VArray.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace corv::WorkspaceFile {

constexpr int32_t kMarker = -123456789;
constexpr int16_t kClassCode = 10;
constexpr double kVersion = 1.1;

struct ChartPlace {
    QString file; // may be empty: a chart never saved
    float top = 0;
    float left = 0;
    float width = 0;
    float height = 0;
    int16_t windowState = 0; // 0 normal, 1 minimised, 2 maximised
};

struct Workspace {
    int16_t lastarrange = 0;
    std::vector<ChartPlace> charts;
};

// The array 0..N (element 0 Empty) of a workspace; N = 6 x C + 5.
rt::VArray toArray(const Workspace& ws);
// The file's bytes.
QByteArray encode(const Workspace& ws);

// What the reader got of a file: the cells 1..count read (element 0 Empty), the count the file
// declares, and, for a file damaged after its count, the error that stopped the reading.
struct Cells {
    rt::VArray cells;
    int32_t declared = 0;
    QString damage; // empty when every declared cell was read
};
// Reads the count and then the cells one by one from the device's position; `perCell` runs
// before each cell (the message loop) and `progress` after it with the device position. A count
// that cannot be read raises; a damaged cell ends the reading and is recorded in `damage`.
Cells readCells(QIODevice& file, const std::function<void()>& perCell = {},
                const std::function<void(qint64)>& progress = {});

// The head check of a read array.
enum class Head { Valid, BadMarker, BadClass, BadVersion };

struct Restore {
    Head head = Head::Valid;
    QString classText;   // element 2 as text (for its message)
    QString versionText; // element 3 as text
    bool hasArrange = false;
    int16_t lastarrange = 0;
    std::vector<ChartPlace> charts; // the complete records
    // Records the cells ran out in (or held values of the wrong kind): the file name when it
    // was read, else the record's number ("chart 3").
    QStringList unreadable;
};
// Checks the head and collects the records (conversions: whole numbers to nearest, halves to
// even). Never raises on bad cells: they end the records and are named in `unreadable`.
Restore restore(const rt::VArray& cells);

// The file a stored chart path names: the path itself when it exists, else the same file name
// (split on both "/" and "\") in the workspace file's folder; empty when neither exists.
QString findChart(const QString& stored, const QString& workspaceFile);

} // namespace corv::WorkspaceFile
