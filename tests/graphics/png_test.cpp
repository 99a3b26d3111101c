// Saving contexts as PNG: the decoded pixels are the shown colours; every
// failure is reported and leaves no file of its own behind.
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/graphics/memscreen.hpp"
#include "tests/support/png.hpp"
#include "tests/support/same.hpp"
#include "tests/support/tempdir.hpp"

namespace {

bool exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// Decoded RGB pixels as 0xRRGGBB, with the size.
std::vector<uint32_t> decode(const std::string& name, int& w, int& h) {
    const Png_rgb png = Read_png(name);
    w = png.w;
    h = png.h;
    std::vector<uint32_t> px(size_t(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = png.at(i);
    return px;
}

TEST(Png, RoundTripGivesTheShownColours) {
    Temp_dir dir;
    for (int bpp : {4, 8, 16, 24}) {
        memory_screen(23, 11, bpp);
        GrClearScreen(GrAllocColor(10, 200, 30));
        GrFilledCircle(5, 5, 4, GrAllocColor(250, 0, 0));
        GrHLine(0, 22, 10, GrWhite());
        GrContext* c = GrCreateContext(17, 9);
        GrBitBlt(c, 0, 0, nullptr, 2, 1, 18, 9, GrWRITE);
        for (GrContext* ctx : {c, (GrContext*)nullptr}) {
            std::string name =
                dir.path() + "/img" + std::to_string(bpp) + (ctx ? "c" : "s") + ".png";
            ASSERT_EQ(GrSaveContextToPng(ctx, name.c_str()), 0) << bpp;
            const GrContext& want = ctx ? *ctx : *GrScreenContext();
            int w = 0, h = 0;
            std::vector<uint32_t> got = decode(name, w, h);
            ASSERT_EQ(w, want.w);
            ASSERT_EQ(h, want.h);
            for (size_t i = 0; i < got.size(); ++i)
                ASSERT_EQ(got[i], Gr_rgb(want.px[i])) << bpp << " bits, pixel " << i;
        }
        GrDestroyContext(c);
    }
}

TEST(Png, FailuresAreReported) {
    Temp_dir dir;
    memory_screen(8, 8, 24);
    std::string missing = dir.path() + "/no/such/dir.png";
    EXPECT_NE(GrSaveContextToPng(nullptr, missing.c_str()), 0);
    EXPECT_NE(GrSaveContextToPng(nullptr, dir.path().c_str()), 0);   // a directory
    EXPECT_TRUE(exists(dir.path()));
    EXPECT_NE(GrSaveContextToPng(nullptr, ""), 0);
    if (exists("/dev/full")) {   // every write fails; the device stays
        EXPECT_NE(GrSaveContextToPng(nullptr, "/dev/full"), 0);
        EXPECT_TRUE(exists("/dev/full"));
    }
    GrSetDriver("memory");   // no mode: no screen to save
    EXPECT_NE(GrSaveContextToPng(nullptr, (dir.path() + "/none.png").c_str()), 0);
    EXPECT_FALSE(exists(dir.path() + "/none.png"));
}

// A write error removes the file the save created and says nothing on standard
// error (its caller reports it); an existing file is never opened.
TEST(Png, WriteErrorRemovesItsFileQuietlyAndNoOtherFileIsWritten) {
    Temp_dir dir;
    memory_screen(300, 300, 24);
    for (int y = 0; y < 300; ++y)   // noise, so that the file is large
        for (int x = 0; x < 300; ++x)
            GrScreenContext()->px[size_t(y) * 300 + x] = (x * 7919 + y * 104729) * 2654435761u;
    std::string fresh = dir.path() + "/fresh.png", old = dir.path() + "/old.png";
    FILE* f = fopen(old.c_str(), "w");
    fputs("the user's file", f);
    fclose(f);
    // A file size limit makes the writes fail part way; SIGXFSZ is ignored, as
    // the program ignores it, so that the write past the limit fails instead.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    auto handler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    testing::internal::CaptureStderr();
    int fresh_result = GrSaveContextToPng(nullptr, fresh.c_str());
    int old_result = GrSaveContextToPng(nullptr, old.c_str());
    std::string said = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, handler);
    EXPECT_EQ(fresh_result, 1);
    EXPECT_FALSE(exists(fresh));
    EXPECT_EQ(said, "");
    EXPECT_EQ(old_result, Gr_png_exists);
    EXPECT_TRUE(Same_bytes(Read_file(old), "the user's file"));
}

}   // namespace
