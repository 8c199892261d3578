#pragma once
// The node protocol: every node of a chart's node graph answers the graph walks.
//
// LEAST FORM: the abstract node with the fields that output references read and the walk
// operations the data cluster and output references call. Each operation raises error 438
// ("Object doesn't support this property or method") unless a node class answers it.

#include "core/err/Error.h"
#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace corv {

class datacluster;

class Node : public rt::Object {
public:
    int32_t uniqueid = 0;
    QString name;
    int16_t Object_Type = 0;
    // References to the node set up with, respectively without, the dependency flag.
    int32_t Dependency_Count = 0;
    int32_t Graph_Count = 0;

    // The node's data cluster, when it has one.
    virtual std::shared_ptr<datacluster> cluster() const { return nullptr; }

    virtual int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid,
                            int16_t CircularRefreshFlag, const rt::Variant& alias,
                            double FirstDateParam, double LastDateParam)
    {
        err::raise(438);
    }
    virtual void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname,
                                         int32_t sourceuniqueid, int32_t PropagateNameChangeId)
    {
        err::raise(438);
    }
    virtual int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId,
                                         int32_t FamilyTreeSearchId, const rt::Variant& alias)
    {
        err::raise(438);
    }
    virtual void OBJ_RefreshNames(int32_t refreshnameid) { err::raise(438); }
    virtual void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId)
    {
        err::raise(438);
    }
    virtual void OBJ_FileCollect(int32_t LocalFileCollectIDCount) { err::raise(438); }
    virtual void RefreshCircular(double& BeginDate, double EndDate, int32_t sourceuniqueid,
                                 const rt::Variant& alias)
    {
        err::raise(438);
    }
    virtual void OBJ_Unsetup_RefreshCircular(int32_t UnsetupRefreshCicularId) { err::raise(438); }
};

} // namespace corv
