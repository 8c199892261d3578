#pragma once
// What charts, the catalogue and synthetic instruments ask of an instrument object (a merged or
// a synthetic instrument) beside the node protocol, and the program-wide state of the
// data-file collection walk.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"
#include "model/Node.h"
#include <QObject>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace corv {

class datacluster;

class InstrumentObject : public Node {
public:
    QString Symbol;
    // Number of data files behind the instrument.
    virtual int32_t GetNumberFiles() = 0;
    // File type code of data file `filenum` as decimal text.
    virtual QString GetFileType(int32_t filenum) = 0;
    // Row of the instrument's real-time values in the real-time table; 0 when none.
    virtual int32_t GetRealTimeFileObjUniqueId() = 0;
    // Position of the real-time column matching `ColumnName` (Integer); 0 when none.
    virtual rt::Variant GetRealTimeFileObjRTPriceIndex(const QString& ColumnName) = 0;
    virtual void ReSetRealTimeFileObj_DontReadMeEverFlag() = 0;
    // `graph`: a chart window, or a synthetic instrument's relay; a QObject that is a
    // RealTimeListener (data/DataFileLinks.h).
    virtual void AddGraphLink(QObject* graph) = 0;
    virtual void RemoveGraphLink(QObject* graph) = 0;
    // A further data file of the instrument's ticker.
    virtual void SetupAdd(const std::shared_ptr<Node>& SourceObj) = 0;
    // True when the instrument's values were rebuilt from values saved in a chart file.
    virtual bool savedDataValues() const = 0;
};

// Both names are of the same price kind: close, open, high, low, volume and, with openInterest,
// open interest.
bool samePriceKind(const QString& a, const QString& b, bool openInterest);

// The source node of input i (1-based) of a cluster; null when the input has no source.
std::shared_ptr<Node> inputSourceNode(const datacluster& dc, int32_t i);

namespace QORTEX1 {
// The symbols and categories gathered by the normal data-file collection walk, keyed by the
// symbol and parallel by position; the starter of the walk creates both empty.
struct FileCollectState {
    rt::KeyedList<QString> FileCollect_Symbols;
    rt::KeyedList<int16_t> FileCollect_Categories;
};
FileCollectState& fileCollect();
} // namespace QORTEX1

// Services of other subsystems the instruments call; each left empty does nothing.
struct InstrumentServices {
    // Drops the orders booked for a data source (order routing).
    std::function<void(int32_t FileUniqueId)> Clear_File_Orders;
    // Removes a ticker from the catalogue's ticker index.
    std::function<void(const QString& ticker)> RemoveInst;
};
InstrumentServices& instrumentServices();

namespace FileModule {
// The last update date of a data source: a data file's modification time, the current time for
// QuoteCom, feed-hub and eSignal series, 0 when it cannot be told. An unknown type shows
// "Unknown filetype in GetFileDate" and gives 0. The data source's installed service
// (fileObjectServices().getFileDate) answers in its place.
double GetFileDate(const QString& Path, const QString& Symbol, const QString& FileName, int16_t FileType,
                   double frequency);
} // namespace FileModule

} // namespace corv
