#include "data/DataFileMembers.h"

#include "model/Node.h"

#include <algorithm>

namespace corv {

void DataFileMembers::AddGraphLink(const std::shared_ptr<RealTimeListener>& graph)
{
    if (!graph)
        return;
    const int32_t id = graph->listenerUniqueId();
    for (auto& link : GraphLinks) {
        if (link.uniqueid == id) {
            ++link.count;
            return;
        }
    }
    GraphLinks.push_back({graph, id, 1});
    DontReadMeEver = false;
}

void DataFileMembers::RemoveGraphLink(const std::shared_ptr<RealTimeListener>& graph)
{
    if (!graph)
        return;
    const int32_t id = graph->listenerUniqueId();
    auto it = std::find_if(GraphLinks.begin(), GraphLinks.end(), [id](const GraphLink& l) { return l.uniqueid == id; });
    if (it == GraphLinks.end())
        return;
    if (it->count == 1)
        GraphLinks.erase(it);
    else
        --it->count;
}

DataFileMembers* dataFileOf(const Node* node)
{
    return node ? dynamic_cast<DataFileMembers*>(const_cast<Node*>(node)) : nullptr;
}

} // namespace corv
