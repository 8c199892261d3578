#pragma once
// A scripted MetaStock File Library for the tests: its open and lock answers, its securities and
// the price records of the security being read come from the test; it counts and records calls.
#include "data/MetaStockLibrary.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace corv::test {

using Metastock::PriceRec;
using Metastock::SecurityInfo;

// A library whose open answers come from a script; it counts its calls.
class ScriptedLibrary : public Metastock::MetaStockFileLibrary {
public:
    std::deque<std::int32_t> openAnswers;
    std::deque<std::int32_t> initAnswers{0};
    std::vector<std::int32_t> openFlags;
    int shutdowns = 0, closes = 0, inits = 0;
    std::vector<std::pair<QByteArray, std::int32_t>> securities; // symbol field, handle

    std::int32_t MSFL1_Initialize(const QString& app, const QString& user, std::int32_t version) override
    {
        EXPECT_EQ(app, "Corvtrader");
        EXPECT_EQ(user, "CorvtraderUser");
        EXPECT_EQ(version, 6510);
        ++inits;
        const std::int32_t r = initAnswers.empty() ? 0 : initAnswers.front();
        if (!initAnswers.empty())
            initAnswers.pop_front();
        return r;
    }
    std::int32_t MSFL1_OpenDirectory(const QString&, std::uint8_t& dir, std::int32_t flags) override
    {
        openFlags.push_back(flags);
        dir = 7;
        const std::int32_t r = openAnswers.empty() ? -1 : openAnswers.front();
        if (!openAnswers.empty())
            openAnswers.pop_front();
        return r;
    }
    std::int32_t MSFL1_CloseDirectory(std::uint8_t) override { return ++closes, 0; }
    std::int32_t MSFL1_Shutdown() override { return ++shutdowns, 0; }
    std::int32_t MSFL1_GetFirstSecurityInfo(std::uint8_t, SecurityInfo& info) override { return fill(0, info); }
    std::int32_t MSFL1_GetSecurityCount(std::uint8_t, std::int32_t& count) override
    {
        count = std::int32_t(securities.size());
        return 0;
    }
    std::int32_t MSFL1_GetNextSecurityInfo(std::int32_t h, SecurityInfo& info) override
    {
        for (std::size_t i = 0; i + 1 < securities.size(); ++i)
            if (securities[i].second == h)
                return fill(i + 1, info);
        return -1;
    }

    std::int32_t MSFL1_LockSecurity(std::int32_t h, std::int32_t lockType) override
    {
        calls << QStringLiteral("Lock %1 %2").arg(h).arg(lockType);
        const std::int32_t r = lockAnswers.empty() ? 0 : lockAnswers.front();
        if (!lockAnswers.empty())
            lockAnswers.pop_front();
        return r;
    }
    std::int32_t MSFL1_UnlockSecurity(std::int32_t h) override
    {
        calls << QStringLiteral("Unlock %1").arg(h);
        return 0;
    }
    std::int32_t MSFL1_SeekBeginData(std::int32_t h) override
    {
        calls << QStringLiteral("Seek %1").arg(h);
        next = 0;
        return 0;
    }
    std::int32_t MSFL1_GetDataRecordCount(std::int32_t, std::int16_t& count) override
    {
        count = recordCount ? *recordCount : std::int16_t(records.size());
        return 0;
    }
    std::int32_t MSFL1_ReadDataRec(std::int32_t, PriceRec& record) override
    {
        if (next >= records.size() || int(next) == failAt)
            return -1;
        record = records[next++];
        return 0;
    }

    std::deque<std::int32_t> lockAnswers;
    std::vector<PriceRec> records;
    std::optional<std::int16_t> recordCount; // the count the library reports, else the records'
    int failAt = -1;                         // the read (from 0) that fails
    std::size_t next = 0;
    QStringList calls;

private:
    std::int32_t fill(std::size_t i, SecurityInfo& info)
    {
        if (i >= securities.size())
            return -1;
        info.szSymbol = securities[i].first;
        info.hSecurity = securities[i].second;
        return 0;
    }
};

} // namespace corv::test
