#pragma once
// The instrument catalogue: the instrument table, the per-category ticker collections and the
// cache of shared data-source nodes per instrument, frequency and after-hours setting.
//
// A ticker registered a second time in one category joins the first record (the primary) as a
// member, so that one instrument draws its data from several files and servers.

#include "core/rt/Variant.h"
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

// Appends a record and answers its index: the description defaults to the ticker, the three
// frequencies are `freq`. With a positive pathindex the record keeps it and its ticker is
// registered in the current ticker collection (when one is set). `cat` is kept in the record's
// Category for records without a directory.
int32_t zzz_getinfopackage(const QString& FileName, const QString& ticker, const QString& name,
                                  int16_t pathindex, int32_t columnbits, double freq, int16_t cat, bool flag);

// The same from an instrument package (elements 1 to 5: ticker, description, file name, column
// bits, frequency), as a text file's data source makes it; never data saved. Error 9 when the
// package is no array of those five elements.
int32_t zzz_getinfopackage2(const rt::Variant& var, int16_t pathindex, int16_t cat);

// The same with the column names of a server entry: kept (the same collection) when columnbits
// is 0.
int32_t zzz_getinfopackage3(const QString& FileName, const QString& ticker, const QString& name, int32_t columnbits,
                            const std::shared_ptr<rt::KeyedList<QString>>& ColumnNames, int16_t pathindex,
                            double freq, int16_t cat);

// Grows the allocated bound of the table by `step` when fewer than `room` records are free.
void reserveRecords(int32_t room, int32_t step);

// Registers ticker -> index in the current ticker collection; a ticker already there makes the
// record a member of the registered one (InstTypeAdd). Error 91 without a current collection.
void AddInst(const QString& ticker, int32_t index);

// Removes the ticker from the current ticker collection; nothing without one.
void RemoveInst(const QString& ticker);

// True when the current ticker collection holds no index for the ticker.
bool IsUniqueInstTicker(const QString& ticker);

// Makes record addindex a member of record origindex, unless it is the same record or the primary
// already covers its file in its directory.
void InstTypeAdd(int32_t addindex, int32_t origindex);

// The record's category: its directory's, per instrument in the Dial/Data download folder; -2
// when unknown.
int16_t InstCategory(int32_t index);

// Recomputes the record's frequency range over itself and its members that are not withdrawn.
void ReCalcMinMaxFreq(int32_t index);
void UpdateMinMaxFreqs();

// uniqueid of the first node in the record's cache; 0 when it is empty.
int32_t InstFileObjUniqueId(int32_t index);

} // namespace corv::InstType
