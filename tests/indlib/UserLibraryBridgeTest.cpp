// User-library call bridge: array and value forms against two small libraries built with the
// tests, the library and routine caches, and the listing of a library file's routines.

#include "IndlibTestSupport.h"

#include <tqrind32/userlib.h>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace corv::indlib::test {
namespace {

namespace fs = std::filesystem;

const char* const kArrayLib = USERLIB_ARRAY_PATH;
const char* const kValueLib = USERLIB_VALUE_PATH;

const void* lastPointer()
{
    void* h = dlopen(kArrayLib, RTLD_NOW | RTLD_LOCAL);
    auto fn = reinterpret_cast<const void* (*)()>(dlsym(h, "LastPointer"));
    const void* p = fn();
    dlclose(h);
    return p;
}

std::int16_t noop() { return 0; }

fs::path tempDir()
{
    fs::path d = fs::temp_directory_path() / ("indlib_userlib_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

// ---- Array form -------------------------------------------------------------------------------

TEST(UserLibraryArray, SubFillsSingleArrayOutputUntouchedRowsStayMissing)
{
    std::vector<float> x{1, 2, 3, 4, 5, 6, 7};
    std::vector<float> out(7, -1.0f);
    Call c1;
    c1.column(x).number(7).number(2.5f).number(0).run(out, noop);
    const std::int32_t kinds[] = {4, 5, 1, 104};
    const std::int32_t types[] = {0, 0, 0, 0};
    CallDLLArray(kArrayLib, "ScaleColumn", 0, 4, kinds, 4, types, 0);
    EXPECT_TRUE(sameColumn(out, {2.5f, 5, M, 10, 12.5f, M, 17.5f}));
    EXPECT_EQ(lastPointer(), x.data());  // a Single column goes over as the host's own array
}

TEST(UserLibraryArray, ConstantDeclaredAsSingleArrayIsExpanded)
{
    std::vector<float> out(4, -1.0f);
    Call c2;
    c2.number(3.0f).number(4).number(1.0).number(0).run(out, noop);
    const std::int32_t kinds[] = {4, 5, 1, 104};
    CallDLLArray(kArrayLib, "ScaleColumn", 0, 4, kinds, 4, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {3, 3, M, 3}));
}

TEST(UserLibraryArray, DateColumnAsDoubleArrayIsTheHostsOwnAsSingleArrayIsConverted)
{
    std::vector<double> dates{45000.25, 45001.5, 45002.75};
    std::vector<float> out(3, 0.0f);
    std::deque<float> consts{3.0f};
    registerDates(1, dates);
    registerSlot(2, &consts[0], &consts[0]);
    registerColumn(0, out);
    const std::int32_t kinds[] = {2, 5};
    const std::int32_t types[] = {9500, 0};
    CallDLLArray(kArrayLib, "SumDates", 1, 2, kinds, 0, types, 0);
    EXPECT_EQ(lastPointer(), dates.data());
    for (float v : out) EXPECT_FLOAT_EQ(v, static_cast<float>(45000.25 + 45001.5 + 45002.75));

    const std::int32_t singleKinds[] = {4};
    CallDLLArray(kArrayLib, "FirstSingle", 3, 1, singleKinds, 0, types, 0);
    EXPECT_NE(lastPointer(), static_cast<const void*>(dates.data()));
    for (float v : out) EXPECT_EQ(v, static_cast<float>(45000.25));
}

TEST(UserLibraryArray, IntegerOutputSentinelsGiveMissingRows)
{
    struct Case
    {
        std::int32_t kind;
        float which;
    } cases[] = {{106, 0.0f}, {108, 1.0f}};
    for (const Case& c : cases) {
        std::vector<float> out(4, -1.0f);
        Call c3;
    c3.number(4).number(0).number(c.which).run(out, noop);
        const std::int32_t kinds[] = {5, c.kind, 5};
        CallDLLArray(kArrayLib, "IntegerRows", 0, 3, kinds, 2, nullptr, 0);
        EXPECT_TRUE(sameColumn(out, {M, 10, M, 30})) << c.kind;
    }
}

TEST(UserLibraryArray, IntegerResultIsNotTestedForSentinelsInArrayForm)
{
    std::vector<float> out(2, 0.0f);
    Call c4;
    c4.number(-2147483647.0f).run(out, noop);
    const std::int32_t kinds[] = {5};
    CallDLLArray(kArrayLib, "Echo", 5, 1, kinds, 0, nullptr, 0);
    EXPECT_EQ(out[0], -2147483647.0f);
    EXPECT_EQ(out[1], -2147483647.0f);
}

TEST(UserLibraryArray, OutOfRangeResultsBecomeMissing)
{
    std::vector<float> out(4, 0.0f);
    Call c5;
    c5.number(4).run(out, noop);
    const std::int32_t kinds[] = {5};
    CallDLLArray(kArrayLib, "OutOfRange", 2, 1, kinds, 0, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {M, M, 2, 3}));
}

TEST(UserLibraryArray, NoParametersAndTruncatedIntegerArrays)
{
    std::vector<float> out(3, 0.0f);
    registerColumn(0, out);
    CallDLLArray(kArrayLib, "FortyTwo", 5, 0, nullptr, 0, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {42, 42, 42}));

    std::vector<float> in{1.9f, -2.7f, 3.2f};
    Call c6;
    c6.column(in).number(3).number(0).run(out, noop);
    const std::int32_t kinds[] = {6, 5, 106};
    CallDLLArray(kArrayLib, "CopyLongs", 0, 3, kinds, 3, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {1, -2, 3}));
}

TEST(UserLibraryArray, MissingLibraryRoutineOrUnusableDeclarationFillsMissing)
{
    std::vector<float> out(3, 7.0f);
    registerColumn(0, out);
    CallDLLArray("/nonexistent/libnothing.so", "FortyTwo", 5, 0, nullptr, 0, nullptr, 1);
    EXPECT_TRUE(sameColumn(out, {M, M, M}));

    out.assign(3, 7.0f);
    CallDLLArray(kArrayLib, "NoSuchRoutine", 5, 0, nullptr, 0, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {M, M, M}));

    out.assign(3, 7.0f);
    CallDLLArray(kArrayLib, "FortyTwo", 5, 101, nullptr, 0, nullptr, 0);  // over 100 parameters
    EXPECT_TRUE(sameColumn(out, {M, M, M}));

    out.assign(3, 7.0f);
    CallDLLArray(kArrayLib, "FortyTwo", 0, 0, nullptr, 0, nullptr, 0);  // no result declared
    EXPECT_TRUE(sameColumn(out, {M, M, M}));
}

TEST(UserLibraryArray, CachedLibraryIsUsedByNameEvenAfterTheFileChanged)
{
    const fs::path dir = tempDir();
    const fs::path copy = dir / "cached_lib.so";
    fs::copy_file(kArrayLib, copy, fs::copy_options::overwrite_existing);
    std::vector<float> out(2, 0.0f);
    registerColumn(0, out);
    CallDLLArray(copy.c_str(), "FortyTwo", 5, 0, nullptr, 0, nullptr, 0);
    EXPECT_EQ(out[0], 42.0f);

    // Replace the file with the other library: the cached one still answers.
    fs::remove(copy);
    fs::copy_file(kValueLib, copy);
    out.assign(2, 0.0f);
    CallDLLArray(copy.c_str(), "FortyTwo", 5, 0, nullptr, 0, nullptr, 0);
    EXPECT_EQ(out[0], 42.0f);
    // With the unload flag a cached library is used and stays usable afterwards.
    CallDLLArray(copy.c_str(), "FortyTwo", 5, 0, nullptr, 0, nullptr, 1);
    EXPECT_EQ(out[1], 42.0f);
    out.assign(2, 0.0f);
    CallDLLArray(copy.c_str(), "FortyTwo", 5, 0, nullptr, 0, nullptr, 0);
    EXPECT_EQ(out[1], 42.0f);
    fs::remove_all(dir);
}

TEST(UserLibraryArray, UnloadFlagLoadsAndFreesAroundTheCall)
{
    std::vector<float> out(2, 0.0f);
    registerColumn(0, out);
    const std::int32_t kinds[] = {5};
    float v = 9.0f;
    registerSlot(1, &v, &v);
    registerColumn(0, out);
    CallDLLArray(kValueLib, "Checked", 5, 1, kinds, 0, nullptr, 1);
    EXPECT_TRUE(sameColumn(out, {9, 9}));
}

// ---- Value form -------------------------------------------------------------------------------

TEST(UserLibraryValue, CalledPerRowWithEachRowsValues)
{
    std::vector<float> high{10, 20, 30};
    std::vector<float> low{8, 10, 20};
    std::vector<float> out(3, 0.0f);
    Call c7;
    c7.column(high).column(low).run(out, noop);
    const std::int32_t kinds[] = {3, 3};
    CallDLLValue(kValueLib, "Mid", 1, 2, kinds, 0, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {9, 15, 25}));
}

TEST(UserLibraryValue, IntegerResultSentinelsGiveMissingRows)
{
    std::vector<float> x{5, -1, 7};
    std::vector<float> out(3, 0.0f);
    Call c8;
    c8.column(x).run(out, noop);
    const std::int32_t kinds[] = {5};
    CallDLLValue(kValueLib, "Checked", 5, 1, kinds, 0, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {5, M, 7}));

    std::vector<float> y{0, 3};
    std::vector<float> out2(2, 0.0f);
    Call c9;
    c9.column(y).run(out2, noop);
    CallDLLValue(kValueLib, "CheckedInt", 7, 1, kinds, 0, nullptr, 0);
    EXPECT_TRUE(sameColumn(out2, {M, 3}));
}

TEST(UserLibraryValue, OutputBufferKeepsThePreviousRowsValueWhenNotWritten)
{
    std::vector<float> x{-1, 2, -3, 4};
    std::vector<float> out(4, 0.0f);
    Call c10;
    c10.column(x).number(0).run(out, noop);
    const std::int32_t kinds[] = {1, 102};
    CallDLLValue(kValueLib, "DoubleIfPositive", 0, 2, kinds, 2, nullptr, 0);
    // Row 0: the buffer still holds the missing sentinel; row 2 keeps row 1's 4.
    EXPECT_TRUE(sameColumn(out, {M, 4, 4, 8}));
}

TEST(UserLibraryValue, ByRefResultAndOutOfRangeSingle)
{
    std::vector<float> x{1, 2};
    std::vector<float> out(2, 0.0f);
    Call c11;
    c11.column(x).run(out, noop);
    const std::int32_t refKinds[] = {4};
    CallDLLValue(kValueLib, "PlusOne", 4, 1, refKinds, 0, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {2, 3}));

    std::vector<float> y{50, 500};
    Call c12;
    c12.column(y).run(out, noop);
    const std::int32_t valKinds[] = {3};
    CallDLLValue(kValueLib, "Huge", 3, 1, valKinds, 0, nullptr, 0);
    EXPECT_TRUE(sameColumn(out, {50, M}));
}

TEST(UserLibraryValue, MissingRoutineFillsMissing)
{
    std::vector<float> out(2, 1.0f);
    registerColumn(0, out);
    CallDLLValue(kValueLib, "mid", 1, 0, nullptr, 0, nullptr, 0);  // names are case-sensitive
    EXPECT_TRUE(sameColumn(out, {M, M}));
}

// ---- Routine names of a library file ----------------------------------------------------------

std::vector<std::string> listNames()
{
    std::vector<std::string> names;
    char buffer[256];
    GetFunctionName(1, buffer);
    while (buffer[0] != '\0') {
        names.emplace_back(buffer);
        GetFunctionName(0, buffer);
    }
    return names;
}

TEST(UserLibraryNames, ListsTheRoutinesOfALibraryWithoutLoadingIt)
{
    const std::int32_t len = GetFunctionNames(kValueLib);
    ASSERT_GT(len, 0);
    std::vector<std::string> names = listNames();
    std::int32_t total = 0;
    for (const auto& n : names) total += static_cast<std::int32_t>(n.size() + 1);
    EXPECT_EQ(total, len);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Checked", "CheckedInt", "DoubleIfPositive", "Huge",
                                                "Mid", "PlusOne"}));
    char buffer[64] = "x";
    EXPECT_EQ(GetFunctionName(0, buffer), 0);  // past the end stays empty
    EXPECT_EQ(buffer[0], '\0');
    CallDLLFreeHeap();
    EXPECT_EQ(GetFunctionName(1, buffer), 0);
}

TEST(UserLibraryNames, FilesThatAreNotSharedLibrariesAreRefused)
{
    const fs::path dir = tempDir();
    std::ifstream in(kArrayLib, std::ios::binary);
    const std::string lib((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    };
    EXPECT_EQ(GetFunctionNames((dir / "absent.so").c_str()), -1);
    EXPECT_EQ(GetFunctionNames(write("text.so", "just some text\n").c_str()), -1);
    EXPECT_EQ(GetFunctionNames(write("empty.so", "").c_str()), -1);
    EXPECT_EQ(GetFunctionNames(write("head.so", lib.substr(0, 200)).c_str()), -1);
    EXPECT_EQ(GetFunctionNames(write("half.so", lib.substr(0, lib.size() / 2)).c_str()), -1);
    EXPECT_EQ(GetFunctionNames(dir.c_str()), -1);  // a folder

    // Random corruption never crashes and never lists names beyond the file.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::string bad = lib;
        for (int k = 0; k < 8; ++k) {
            // Headers at the start and the section table at the end are where it matters.
            const std::size_t pos = k % 2 == 0 ? rng() % 64 : bad.size() - 1 - rng() % 2048;
            bad[pos] = static_cast<char>(rng());
        }
        const std::string path = write("fuzz.so", bad);
        const std::int32_t len = GetFunctionNames(path.c_str());
        EXPECT_TRUE(len == -1 || len > 0);
        if (len > 0) listNames();
    }
    CallDLLFreeHeap();
    fs::remove_all(dir);
}

} // namespace
} // namespace corv::indlib::test
