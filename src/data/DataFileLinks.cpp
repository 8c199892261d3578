#include "data/DataFileLinks.h"

namespace corv {

namespace {

QString keyOf(QObject* graph)
{
    const auto* l = dynamic_cast<const RealTimeListener*>(graph);
    return l ? QString::number(l->listenerUniqueId()) : QString();
}

} // namespace

FileObject* dataFileOf(const Node* node)
{
    return node ? dynamic_cast<FileObject*>(const_cast<Node*>(node)) : nullptr;
}

void AddGraphLink(FileObject& f, QObject* graph)
{
    const QString key = keyOf(graph);
    if (key.isEmpty())
        return;
    if (auto* count = f.GraphLinksCount.find(key)) {
        *count = rt::Variant::fromLong(count->toLong() + 1);
        return;
    }
    f.GraphLinks.add(QPointer<QObject>(graph), key);
    f.GraphLinksCount.add(rt::Variant::fromLong(1), key);
    f.DontReadMeEver = false;
}

void RemoveGraphLink(FileObject& f, QObject* graph)
{
    const QString key = keyOf(graph);
    auto* count = key.isEmpty() ? nullptr : f.GraphLinksCount.find(key);
    if (!count)
        return;
    if (count->toLong() <= 1) {
        f.GraphLinksCount.remove(key);
        if (f.GraphLinks.contains(key))
            f.GraphLinks.remove(key);
    } else {
        *count = rt::Variant::fromLong(count->toLong() - 1);
    }
}

int32_t GraphLinkCount(const FileObject& f, int32_t uniqueid)
{
    const auto* count = f.GraphLinksCount.find(QString::number(uniqueid));
    return count ? count->toLong() : 0;
}

} // namespace corv
