#pragma once
// The instrument symbol of a chart page's data source (data file, merged or synthetic
// instrument), as the chart reads it by name; any other node does not answer it (error 438).

#include <QString>

namespace corv {
class Node;
}

namespace corv::chartdetail {

QString dataSourceSymbol(const Node* node);

} // namespace corv::chartdetail
