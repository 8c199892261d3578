#include "wizards/OptionCatalogue.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace corv::Qortex2 {

namespace {

int16_t truth(bool on)
{
    return on ? -1 : 0;
}

// Position (1-based) of the first stored default of the name, 0 when none.
int32_t defaultPosition(const Collection& values, const Collection& names, const QString& name)
{
    for (int32_t j = 1; j <= values.count(); ++j)
        if (j <= names.count() && names.item(j).toString() == name)
            return j;
    return 0;
}

// Replaces position i of the value set under the same key.
void replaceValue(Collection& set, int32_t i, const QString& name, bool value)
{
    set.remove(i);
    if (set.count() >= i)
        set.add(rt::Variant::fromBoolean(value), name, rt::KeyedPos(i));
    else
        set.add(rt::Variant::fromBoolean(value), name);
}

QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text, int image)
{
    const int index = optionNodeCount(tree) + 1;
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    node->setData(0, kOptionImageRole, image);
    node->setData(0, kOptionIndexRole, index);
    return node;
}

} // namespace

std::shared_ptr<Collection> OptionsSetToDefault(const QStringList& OptionNames, const std::vector<bool>& Reset,
                                                const Collection& DefaultValues, const Collection& DefaultNames)
{
    CORV_PROC("Qortex2", "OptionsSetToDefault");
    auto set = std::make_shared<Collection>();
    for (qsizetype i = 0; i < OptionNames.size(); ++i) {
        bool value = size_t(i) < Reset.size() && Reset[size_t(i)];
        if (const int32_t j = defaultPosition(DefaultValues, DefaultNames, OptionNames[i]))
            value = DefaultValues.item(j).toLong() != 0;
        set->add(rt::Variant::fromBoolean(value), OptionNames[i]);
    }
    return set;
}

bool WizardOptions_DefaultLookup(const Collection& DefaultValues, const Collection& DefaultNames, const QString& name)
{
    const int32_t j = defaultPosition(DefaultValues, DefaultNames, name);
    return j > 0 && DefaultValues.item(j).toLong() != 0;
}

void WizardOptions_DefaultSet(Collection& DefaultValues, Collection& DefaultNames, const QString& name, bool flag)
{
    CORV_PROC("Qortex2", "WizardOptions_DefaultSet");
    if (const int32_t j = defaultPosition(DefaultValues, DefaultNames, name)) {
        if (DefaultValues.item(j).toLong() != truth(flag))
            DefaultValues.item(j) = rt::Variant::fromLong(truth(flag));
        return;
    }
    if (flag) {
        DefaultValues.add(rt::Variant::fromLong(-1));
        DefaultNames.add(rt::Variant::fromString(name));
    }
}

void WizOptionSet(Collection& OptionValues, const QStringList& OptionNames, const QString& optionname,
                  bool optionvalue, QString& txt)
{
    CORV_PROC("WizObj", "WizOptionSet");
    const qsizetype at = OptionNames.indexOf(optionname);
    if (at < 0)
        return;
    const int32_t i = int32_t(at) + 1;
    if (OptionValues.item(i).toBool() == optionvalue)
        return;
    if (optionvalue)
        txt += optionname + QChar(13);
    replaceValue(OptionValues, i, optionname, optionvalue);
}

int optionNodeCount(const QTreeWidget* tree)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        ++n;
    return n;
}

QTreeWidgetItem* optionNode(const QTreeWidget* tree, int index)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if ((*it)->data(0, kOptionIndexRole).toInt() == index)
            return *it;
    err::raise(35600, QStringLiteral("Index out of bounds"));
}

void WizardOptions_TreeViewDisplay(QTreeWidget* tree, const OptionTable& t, const Collection& DefaultValues,
                                   const Collection& DefaultNames, const Collection* OptionValues,
                                   const QString& WizardNodeName)
{
    CORV_PROC("Qortex2", "WizardOptions_TreeViewDisplay");
    const bool defaultsMode = !WizardNodeName.isEmpty();
    QTreeWidgetItem* wizardNode = defaultsMode ? addNode(tree, nullptr, WizardNodeName, kImageFolder) : nullptr;
    auto optionOn = [&](qsizetype i) {
        return defaultsMode ? WizardOptions_DefaultLookup(DefaultValues, DefaultNames, t.optionNames[i])
                            : OptionValues->item(int32_t(i) + 1).toBool();
    };
    std::vector<QTreeWidgetItem*> categoryNodes(size_t(t.categoryNames.size()), nullptr);
    for (qsizetype c = 0; c < t.categoryNames.size(); ++c) {
        bool any = false, anyOn = false;
        for (qsizetype i = 0; i < t.optionNames.size(); ++i)
            if (t.optionCategories.at(size_t(i)) == int(c)) {
                any = true;
                anyOn = anyOn || optionOn(i);
            }
        if (!any)
            continue;
        QTreeWidgetItem* node = addNode(tree, wizardNode, t.categoryNames[c], kImageFolder);
        node->setExpanded(t.categoryExpanded.at(size_t(c)) || anyOn);
        categoryNodes[size_t(c)] = node;
    }
    for (qsizetype i = 0; i < t.optionNames.size(); ++i) {
        const int c = t.optionCategories.at(size_t(i));
        if (c < 0 || c >= int(categoryNodes.size()))
            err::raise(9, QStringLiteral("Subscript out of range"));
        const bool stored = WizardOptions_DefaultLookup(DefaultValues, DefaultNames, t.optionNames[i]);
        int image = kImageOff;
        if (defaultsMode)
            image = stored ? kImageOn : kImageOff;
        else if (OptionValues->item(int32_t(i) + 1).toBool())
            image = stored ? kImageOn : kImageOnNoDefault;
        QTreeWidgetItem* node = addNode(tree, categoryNodes[size_t(c)], t.optionNames[i], image);
        node->setData(0, kOptionTagRole, int32_t(i) + 1);
    }
}

void WizardOptions_TreeViewProcess(QTreeWidget* tree, const OptionTable& t, Collection& DefaultValues,
                                   Collection& DefaultNames, Collection& OptionValues, int32_t startnode,
                                   int32_t endnode)
{
    CORV_PROC("Qortex2", "WizardOptions_TreeViewProcess");
    const bool valuesMode = startnode == 0 && endnode == 0;
    const int first = startnode == 0 ? 1 : startnode;
    const int last = endnode == 0 ? optionNodeCount(tree) : endnode;
    for (int n = first; n <= last; ++n) {
        QTreeWidgetItem* node = optionNode(tree, n);
        if (node->childCount() > 0)
            continue;
        const int32_t i = node->data(0, kOptionTagRole).toInt();
        if (i < 1 || i > t.optionNames.size())
            err::raise(9, QStringLiteral("Subscript out of range"));
        const int image = node->data(0, kOptionImageRole).toInt();
        const QString& name = t.optionNames[i - 1];
        if (valuesMode) {
            const bool on = image == kImageOn || image == kImageOnNoDefault;
            if (OptionValues.item(i).toBool() != on)
                replaceValue(OptionValues, i, name, on);
        } else {
            WizardOptions_DefaultSet(DefaultValues, DefaultNames, name, image == kImageOn);
        }
    }
}

} // namespace corv::Qortex2
