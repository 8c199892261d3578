#include "TestSupport.h"

#include "core/AppContext.h"
#include "indicators/ParamMapping.h"
#include "model/OutputObjectUtils.h"

#include <gtest/gtest.h>

using namespace corv;

namespace {

rt::Variant text(const char* t) { return rt::Variant::fromString(QString::fromUtf8(t)); }

rt::Variant collection(std::initializer_list<rt::Variant> items)
{
    auto c = std::make_shared<CollectionObject>();
    for (const rt::Variant& v : items)
        c->items.add(v);
    return rt::Variant::fromObject(c);
}

} // namespace

TEST(ParamMapping, LinkNames)
{
    const std::pair<const char*, const char*> rows[] = {
        {"FAST [1 to 10]", "FAST"},   {"  SLOW  ", "SLOW"}, {"AB[3]", "A"}, {"A[3]", ""},
        {"NA[ME [5]", "N"},           {"[5]", ""},          {"", ""},
    };
    for (const auto& [link, name] : rows) {
        SCOPED_TRACE(link);
        EXPECT_EQ(QORTEX1::ParamMapping_getlinkname(QString::fromUtf8(link)), QString::fromUtf8(name));
    }
}

TEST(ParamMapping, LinksCollectedInOrder)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const rt::Variant seriesLink = collection({collection({text("SERIES"), text("SERIES")}), collection({})});
    const rt::Variant plainSeries = collection({collection({rt::Variant::fromObject(std::make_shared<CollectionObject>())})});
    rt::Collection prm;
    prm.add(collection({text("1 to 10"), text("FAST [5]"), seriesLink}));
    prm.add(collection({text("FAST [5]"), plainSeries, text("SLOW [0.5 to 2]")}));
    rt::Collection links;
    QORTEX1::ParamMapping_SetupParamForm(links, prm);
    ASSERT_EQ(links.count(), 4);
    EXPECT_EQ(links.item(1).toString(), "FAST [5]");
    EXPECT_EQ(links.item(2).object(), seriesLink.object());
    EXPECT_EQ(links.item(3).toString(), "FAST [5]"); // not made unique
    EXPECT_EQ(links.item(4).toString(), "SLOW [0.5 to 2]");
}
