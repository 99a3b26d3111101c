// F4 on the memory driver: the numbered series of PNG files in the program's
// directory, the image's size and content, every name taken, and the stop when
// the file cannot be written.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "config/lookup.hpp"
#include "redraw_fixture.hpp"
#include "tests/support/png.hpp"
#include "tests/support/same.hpp"
#include "tests/support/wait.hpp"
#include "viewer/cursor.hpp"
#include "viewer/images.hpp"
#include "viewer/redraw.hpp"

namespace {

struct Png : Png_rgb {
    bool Has(uint32_t colour) const {
        for (std::size_t i = 0; i < rgb.size() / 3; ++i)
            if (at(i) == colour) return true;
        return false;
    }
};

Png Decode(const std::string& name) { return {Read_png(name)}; }

bool Exists(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

// Three points with the program "installed" in the run's directory.
struct Image_run : Memory_run {
    explicit Image_run(const std::string& base = "")
        : Memory_run({0, 1, 2}, {0, 1, 0}, {0.1L, 0.1L, 0.1L}) {
        if (!base.empty())
            std::ofstream(dir.file("tarvelgx.cfg"))
                << "[Tarvel]\nImageBaseFileName=" << base << "\n";
        Lookup_set_program_name(dir.file("tarvelgx").c_str());
        Full_pass(r);
        Cursor_readout(r);
    }
};

TEST(Images, NumberedSeriesReusesAFreedNumber) {
    Image_run m;
    Save_image(m.r);
    Save_image(m.r);
    EXPECT_TRUE(Exists(m.dir.file("tarve000.png")));
    EXPECT_TRUE(Exists(m.dir.file("tarve001.png")));
    std::remove(m.dir.file("tarve000.png").c_str());
    Save_image(m.r);
    EXPECT_TRUE(Exists(m.dir.file("tarve000.png")));
    EXPECT_FALSE(Exists(m.dir.file("tarve002.png")));
}

TEST(Images, BaseNameEndingInDigitsGetsThreeMore) {
    Image_run m("run7");
    Save_image(m.r);
    EXPECT_TRUE(Exists(m.dir.file("run7000.png")));
}

// The frame rectangle as it stands: the cursor line and the status text, but
// neither "imaging..." nor the pointer read-out; "imaging..." is gone afterwards.
TEST(Images, ImageIsTheFrameRectangle) {
    Image_run m;
    const Screen& sc = m.r.sc;
    Pointer_readout(m.r, 300, 200);
    ASSERT_GT(m.Count(m.r.s.Clrtxt, sc.Bw + 2, sc.Ymhei + 1 - sc.Hei, sc.Xmax, sc.Ymhei + 1), 0);
    Save_image(m.r);
    Png png = Decode(m.dir.file("tarve000.png"));
    EXPECT_EQ(png.w, GrMaxX() - 1);
    EXPECT_EQ(png.h, sc.Ymhei);
    EXPECT_TRUE(png.Has(Gr_rgb(m.r.s.Clrxpl)));
    EXPECT_TRUE(png.Has(Gr_rgb(m.r.s.Clrsym)));
    EXPECT_FALSE(png.Has(Gr_rgb(m.r.s.Clrkey)));
    // Image pixel (x, y) is screen pixel (x + Xim1, y + Yim1).
    auto at = [&](int sx, int sy) {
        std::size_t i = (std::size_t(sy - sc.Yim1) * png.w + (sx - sc.Xim1)) * 3;
        return uint32_t(png.rgb[i]) << 16 | uint32_t(png.rgb[i + 1]) << 8 | png.rgb[i + 2];
    };
    EXPECT_EQ(at(sc.Xri, sc.Ymin + 5), Gr_rgb(m.r.s.Clrxpl));
    EXPECT_EQ(at(sc.Xim1, sc.Ymin + 5), Gr_rgb(m.r.s.Clrtxt));   // the frame's left side
    int status = 0, pointer = 0;
    for (int y = sc.Ymhei + 1 - sc.Hei; y < sc.Ymhei; ++y) {
        for (int x = sc.Xmin; x <= sc.Bw; ++x) status += at(x, y) == Gr_rgb(m.r.s.Clrtxt);
        for (int x = sc.Bw + 2; x <= sc.Xmax; ++x) pointer += at(x, y) == Gr_rgb(m.r.s.Clrtxt);
    }
    EXPECT_GT(status, 0);
    EXPECT_EQ(pointer, 0);
    EXPECT_EQ(m.Count(m.r.s.Clrkey, 0, 0, GrMaxX(), sc.Ymhei - 2), 0);
}

// With every name taken no file is written over; the status line says so.
TEST(Images, AllNamesTakenWritesNothing) {
    Image_run m;
    char name[32];
    for (int n = 0; n < 1000; ++n) {
        std::snprintf(name, sizeof name, "tarve%03d.png", n);
        std::ofstream(m.dir.file(name)) << "mine";
    }
    Save_image(m.r);
    for (int n : {0, 1, 500, 999}) {
        std::snprintf(name, sizeof name, "tarve%03d.png", n);
        EXPECT_TRUE(Same_bytes(Read_file(m.dir.file(name)), "mine")) << name;
    }
    EXPECT_FALSE(Exists(m.dir.file("tarve1000.png")));
    const Screen& sc = m.r.sc;
    EXPECT_GT(m.Count(m.r.s.Clrkey, sc.Bw + 2, sc.Ymhei + 1 - sc.Hei, sc.Xmax, sc.Ymhei + 1), 0);
}

TEST(ImagesDeath, UnwritableImageLogsAndStops) {
    Image_run m("no/such/directory/img");
    EXPECT_EXIT(Save_image(m.r), testing::ExitedWithCode(0), "");
    std::string log = Read_file(m.dir.file("tarvel.log"));
    const std::string line = "The image file creating has failed!\n";
    ASSERT_GE(log.size(), line.size());
    EXPECT_EQ(log.substr(log.size() - line.size()), line);
}

// A name held by a directory, a device or a pipe is not taken, but the save
// never writes into what it did not create: the run stops with the log line
// (a pipe without a reader would block the save for ever).
TEST(ImagesDeath, NameHeldByNoRegularFileStopsWithoutWritingIntoIt) {
    struct Case {
        const char* what;
        int (*make)(const char* name);
    };
    const Case cases[] = {
        {"directory", [](const char* n) { return mkdir(n, 0755); }},
        {"link to /dev/null", [](const char* n) { return symlink("/dev/null", n); }},
        {"pipe", [](const char* n) { return mkfifo(n, 0644); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image_run m;
        const std::string name = m.dir.file("tarve000.png");
        ASSERT_EQ(c.make(name.c_str()), 0);
        EXPECT_EXIT(
            {
                alarm(Wait_ms / 1000);   // a save blocked on the pipe fails, not hangs
                Save_image(m.r);
            },
            testing::ExitedWithCode(0), "");
        std::string log = Read_file(m.dir.file("tarvel.log"));
        const std::string line = "The image file creating has failed!\n";
        ASSERT_GE(log.size(), line.size());
        EXPECT_EQ(log.substr(log.size() - line.size()), line);
        EXPECT_FALSE(Is_regular_file(name));
        EXPECT_FALSE(Exists(m.dir.file("tarve001.png")));
    }
}

// Programs saving side by side in one directory: each file is claimed by one
// of them, so no image is lost and none holds parts of two. Each child marks
// its frame with its own colour, so every file tells whose it is.
TEST(Images, ProgramsSavingSideBySideLoseNoImage) {
    constexpr int Programs = 4, Saves = 50;
    Image_run m;
    const Screen& sc = m.r.sc;
    auto mark = [](int k) { return GrAllocColor(10 + 60 * k, 200, 100); };
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int k = 0; k < Programs; ++k) {
        pid_t pid = fork();
        if (pid == 0) {
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0) _exit(3);   // all start at the closing of the pipe
            GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
            GrHLine(sc.Xim1 + 5, sc.Xim1 + 25, sc.Yim1 + 5, mark(k));
            for (int i = 0; i < Saves; ++i) Save_image(m.r);
            _exit(0);
        }
        children.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) {
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int of[Programs] = {};
    char name[32];
    for (int n = 0; n < Programs * Saves; ++n) {
        std::snprintf(name, sizeof name, "tarve%03d.png", n);
        Png png = Decode(m.dir.file(name));
        ASSERT_TRUE(png.ok) << name;
        ASSERT_EQ(png.w, GrMaxX() - 1) << name;
        ASSERT_EQ(png.h, sc.Ymhei) << name;
        for (int k = 0; k < Programs; ++k)
            of[k] += png.at(std::size_t(5) * std::size_t(png.w) + 10) == Gr_rgb(mark(k));
    }
    std::snprintf(name, sizeof name, "tarve%03d.png", Programs * Saves);
    EXPECT_FALSE(Exists(m.dir.file(name)));
    for (int k = 0; k < Programs; ++k) EXPECT_EQ(of[k], Saves) << "program " << k;
}

}   // namespace
