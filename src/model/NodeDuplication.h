#pragma once
// Whole-node operations built on the archiving passes: an independent copy of one node
// (ObjectDuplicate), the copy of a node and the graph under it onto another data source
// (GetFileTranspose), and the tests whether two indicators have the same structure
// (MatchIndicators) and whether two custom-indicator templates are the same (MatchSaveObjects).

#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace corv {

class Archivable;
class Node;
class datacluster;

// What the copy of a trading strategy calls on the strategy node.
class TradingStrategyParts {
public:
    virtual ~TradingStrategyParts() = default;
    // Renames the strategy's output columns after its name.
    virtual void RenameOutputs() = 0;
};

// What MatchIndicators reads of an indicator node.
class IndicatorMatchParts {
public:
    virtual ~IndicatorMatchParts() = default;
    virtual int16_t matchIndicatorNumber() const = 0; // catalogue number
    virtual int32_t matchParameterCount() const = 0;
    // Parameter i as a single; the library's negative missing marker for an input-column parameter.
    virtual float matchParam(int32_t i) const = 0;
    virtual int32_t matchOutputParameterNumber() const = 0;
    virtual QString matchProcedureName() const = 0;
    virtual int32_t matchProcedureReturnType() const = 0;
    virtual int16_t matchExcelNewSheet() const = 0;
    virtual int16_t matchExcelSaveFile() const = 0;
    virtual QString matchFileName() const = 0;
};

// What MatchSaveObjects reads of a custom-indicator template record (SaveObject).
class SaveObjectParts {
public:
    virtual ~SaveObjectParts() = default;
    virtual bool matchBooleanFlag() const = 0;
    virtual int16_t matchParamCount() const = 0;
    // Parameter PNum: mapped number (0 for a hidden parameter), name, code and value.
    virtual void matchParam(int16_t PNum, int16_t& MappedParamNum, QString& ParamName, int16_t& code,
                          rt::Variant& Value) const = 0;
};

namespace ObjectModule {

// An independent copy of a node or output reference. `graph` is the data cluster of the chart
// page that will hold the copy (used to name a copied strategy). NotLastChartPageFlag true leaves
// the passes open so that further copies of the same run share the nodes already copied. A class
// code outside the table shows "ObjectDuplicate - Invalid object type (<code>)" and raises error 5.
std::shared_ptr<Archivable> ObjectDuplicate(const std::shared_ptr<Archivable>& obj,
                                            const std::shared_ptr<datacluster>& graph, bool NotLastChartPageFlag);

// Copies srcobj into the new, empty destobj of the same class, with the general-name references
// onto srcfile re-pointed to destfile.
void GetFileTranspose(const std::shared_ptr<Archivable>& srcobj, const std::shared_ptr<Archivable>& destobj,
                      const std::shared_ptr<Node>& srcfile, const std::shared_ptr<Node>& destfile);

// True when the two indicators have the same structure (one-sided at input columns).
bool MatchIndicators(const std::shared_ptr<Node>& Ind1, const std::shared_ptr<Node>& Ind2);

// True when the two templates are the same (names and shown parameters' values aside).
bool MatchSaveObjects(const SaveObjectParts& Save1, const SaveObjectParts& Save2);

} // namespace ObjectModule

} // namespace corv
