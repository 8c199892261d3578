#pragma once
// A chart page's data-source object as the chart window reads it: a data file (FileObject), a
// merged or a synthetic instrument. Symbol, name, its data files' count and types, and the
// chart's registration for real-time updates.

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace corv {

class Node;

namespace chartsources {

QString symbolOf(const std::shared_ptr<Node>& source);
QString nameOf(const std::shared_ptr<Node>& source);
// Data files behind the object (a data file is one), and the file type code of file i (1-based).
int32_t numberFiles(const std::shared_ptr<Node>& source);
int32_t fileType(const std::shared_ptr<Node>& source, int32_t i);
// Some data file of the object is a QuoteCom file (type 13).
bool hasQuoteComFile(const std::shared_ptr<Node>& source);
// Registers the chart (`link`, the chart's real-time listener) on the object, and takes one
// registration away.
void addGraphLink(const std::shared_ptr<Node>& source, QObject* link);
void removeGraphLink(const std::shared_ptr<Node>& source, QObject* link);

} // namespace chartsources
} // namespace corv
