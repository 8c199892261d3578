#pragma once
// The instrument catalogue: the instrument table, the per-category ticker collections and the
// cache of shared data-source nodes per instrument, frequency and after-hours setting.
//
// LEAST FORM: the operations the object graph's data-source re-creation and ticker removal use.
// The table's discovery and merging of instruments come with the instrument catalogue.

#include "data/FileModule.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace corv::InstType {

Globals& catalogue();

// Builds the data-source node of a record at a frequency (the merged or synthetic instrument of
// the data-source subsystem). Installed by whoever owns those node classes.
struct NodeFactory {
    std::function<std::shared_ptr<Node>(int32_t index, double freq, bool AfterHoursFlag, double startdate)> make;
};
NodeFactory& nodeFactory();

// The data-source node of record `index` at a frequency (FileObject): first a data source of the
// same file type, folder, category and ticker among the inputs of the clusters of `nodes` (file
// types 1 to 12), else a new one set up by the operation of the record's file type. The file
// type is that of the record's data directory, 13 without one.
// LEAST FORM: TradeStation files (2), AIQ and Dial/Data stores (6 to 11) and feed hub series (16)
// are created with their identity and column bits only; their set-ups come with their readers.
std::shared_ptr<Node> zzz_getfileobj(int32_t index, double freq, bool AfterHoursFlag,
                                     const std::vector<std::shared_ptr<Node>>& nodes, double startdate);

// Number of records in the table.
int32_t instCount();

// Record `index` (1-based); error 9 outside the table.
InstRecord& record(int32_t index);

// The ticker collection of a category (-1 .. 20), created empty when missing; error 9 outside.
std::shared_ptr<TickerCollection>& typeinstcol(int32_t category, bool create = true);

// The key of a frequency in a record's node cache: the frequency as decimal text, "AH" appended
// for after-hours data.
QString nodeCacheKey(double freq, bool AfterHoursFlag);

rt::KeyedList<std::shared_ptr<Node>>& mergeobjcol(InstRecord& r);

// The shared data-source node of a record at a frequency: from the record's cache, or made by
// the node factory and cached on the first request.
std::shared_ptr<Node> instfileobj(int32_t index, double freq, bool AfterHoursFlag, bool emptyfileobjflag,
                                         bool AllowHigherFrequencies, double startdate);

// Removes from record instarrayindex's cache the first node whose uniqueid matches; the
// frequency plays no part in the match.
void InstFileObjRelease(int32_t instarrayindex, double frequency, int32_t uniqueid);

// True when the instrument has no cached data-source node.
bool IsEmptyInstFileObj(int32_t index);

// True when any cached data-source node of the instrument is still held by a chart or a node.
bool InstFileObjDependent(int32_t index);

// Installs the catalogue's cache release in the current program state: the last output
// reference onto a cached data-source node lets the catalogue drop the node.
void installCacheRelease();

// Appends a record and answers its index.
int32_t zzz_getinfopackage(const QString& FileName, const QString& ticker, const QString& name,
                                  int16_t pathindex, int32_t columnbits, double freq, int16_t cat, bool flag);

// Registers ticker -> index in the current ticker collection when the ticker is not there yet.
// (Merging a second record of the same ticker into the first comes with the catalogue.)
void AddInst(const QString& ticker, int32_t index);

// True when the current ticker collection holds no index for the ticker.
bool IsUniqueInstTicker(const QString& ticker);

} // namespace corv::InstType
