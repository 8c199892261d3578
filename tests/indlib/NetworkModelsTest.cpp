// Network model calls through stand-in run-time libraries built with the tests.

#include "IndlibTestSupport.h"

#include <tqrind32/netmodels.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace corv::indlib::test {
namespace {

namespace fs = std::filesystem;

// Points the run-time library search at the stand-ins and holds them loaded, so that their
// counters survive the library's load and free around each call.
class NetworkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("CORV_RUNTIME_LIBRARY_PATH", FAKE_RUNTIME_DIR, 1);
        cv2_ = dlopen(FAKE_RUNTIME_DIR "/CV2-32.DLL", RTLD_NOW | RTLD_LOCAL);
        wrap_ = dlopen(FAKE_RUNTIME_DIR "/CVWRAP.DLL", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(cv2_, nullptr);
        ASSERT_NE(wrap_, nullptr);
        dir_ = fs::temp_directory_path() / ("indlib_net_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        ::unsetenv("CORV_RUNTIME_LIBRARY_PATH");
        EXPECT_EQ(openCount(cv2_), 0);
        EXPECT_EQ(openCount(wrap_), 0);
        dlclose(cv2_);
        dlclose(wrap_);
        fs::remove_all(dir_);
    }
    static int openCount(void* lib)
    {
        return reinterpret_cast<int (*)()>(dlsym(lib, "FakeOpenCount"))();
    }
    float lastFactor() { return reinterpret_cast<float (*)()>(dlsym(wrap_, "FakeLastFactor"))(); }
    std::string network(int inputs, int outputs)
    {
        const fs::path p = dir_ / ("net_" + std::to_string(inputs) + "_" + std::to_string(outputs));
        std::ofstream(p) << inputs << " " << outputs << "\n";
        return p.string();
    }

    void* cv2_ = nullptr;
    void* wrap_ = nullptr;
    fs::path dir_;
};

TEST_F(NetworkFixture, Cv2NetworkFiresPerRow)
{
    std::vector<float> a{1, -1, 3, 4, 3.0e38f};
    std::vector<float> b{1, 1, 1, 1, 3.0e38f};
    std::vector<float> out(5, -7.0f);
    registerColumn(1, a);
    registerColumn(2, b);
    registerColumn(0, out);
    CallCV2Net(network(2, 3).c_str(), 1, 2);
    // Output 2 of the network is 2 x (a + b); status 38 on row 1 gives a missing row only; an
    // output beyond the float range is missing.
    EXPECT_TRUE(sameColumn(out, {4, M, 8, 10, M}));
}

TEST_F(NetworkFixture, Cv2ErrorStatusEndsTheEvaluation)
{
    std::vector<float> a{1, -2, 3, 4};
    std::vector<float> out(4, -7.0f);
    registerColumn(1, a);
    registerColumn(0, out);
    CallCV2Net(network(1, 1).c_str(), 0, 1);
    EXPECT_TRUE(sameColumn(out, {1, -2, M, M}));
}

TEST_F(NetworkFixture, ShapeMismatchOrMissingPiecesLeaveTheOutput)
{
    std::vector<float> a{1, 2};
    std::vector<float> out(2, -7.0f);
    registerColumn(1, a);
    registerColumn(0, out);
    CallCV2Net(network(2, 1).c_str(), 0, 1);   // the network has 2 inputs
    CallCV2Net(network(1, 1).c_str(), 1, 1);   // no output 2
    CallCV2Net((dir_ / "absent").c_str(), 0, 1);
    CallCVPredNet(network(2, 1).c_str(), 0, 2);  // 1 input + the factor
    float factor = 50.0f;
    registerColumn(1, a);
    registerSlot(2, &factor, &factor);
    registerColumn(0, out);
    CallCVPredNet(network(1, 1).c_str(), 3, 2);
    EXPECT_TRUE(sameColumn(out, {-7, -7}));
}

TEST(NetworkModels, RuntimeLibrariesNotAvailableLeaveTheOutput)
{
    ::unsetenv("CORV_RUNTIME_LIBRARY_PATH");
    std::vector<float> a{1, 2};
    float factor = 50.0f;
    std::vector<float> out(2, -7.0f);
    registerColumn(1, a);
    registerSlot(2, &factor, &factor);
    registerColumn(0, out);
    CallCV2Net("any.net", 0, 1);
    CallCVPredNet("any.net", 0, 2);
    EXPECT_TRUE(sameColumn(out, {-7, -7}));
}

TEST_F(NetworkFixture, PredictionNetworkWithFiringFactorAndMissingInputs)
{
    std::vector<float> a{1, M, 3, -2, 5};
    std::vector<float> b{1, 1, 1, 0, 1};
    float factor = 50.0f;
    std::vector<float> out(5, -7.0f);
    registerColumn(1, a);
    registerColumn(2, b);
    registerSlot(3, &factor, &factor);
    registerColumn(0, out);
    CallCVPredNet(network(2, 2).c_str(), 1, 3);
    EXPECT_EQ(lastFactor(), 0.5f);
    // Output 2 = 2 x (a + b) x 0.5; a missing input gives a missing row; the error status on
    // row 3 ends the evaluation after that row.
    EXPECT_TRUE(sameColumn(out, {2, M, 4, -2, M}));
}

} // namespace
} // namespace corv::indlib::test
