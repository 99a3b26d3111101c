// Saving a context as an 8-bit RGB PNG file with libpng.
//
// Entry point: GrSaveContextToPng.
#include "platform/graphics/state.hpp"
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// libpng's own handlers print to standard error; the caller reports a
// failure itself. The error exit must not return: back to write_png's setjmp.
void png_quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_quiet_warning(png_structp, png_const_charp) {}

// All libpng calls, with its error exit; row is one row of RGB bytes. Nothing
// here is changed between setjmp and a longjmp back to it.
bool write_png(FILE* f, const GrContext& c, png_bytep row) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(c.w), png_uint_32(c.h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.h; ++y) {
        const GrColor* px = c.px.data() + size_t(y) * size_t(c.w);
        for (int x = 0; x < c.w; ++x) {
            uint32_t rgb = Gr_rgb(px[x]);
            row[3 * x] = png_byte(rgb >> 16);
            row[3 * x + 1] = png_byte(rgb >> 8);
            row[3 * x + 2] = png_byte(rgb);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}   // namespace

// A null context is the screen. The file is created here and never opened when
// it exists already, whatever it is (Gr_png_exists), so that no one else's file
// is written into and two programs saving side by side never share one. On
// failure the file this call created is removed again.
int GrSaveContextToPng(GrContext* c, const char* filename) {
    const GrContext* ctx = c ? c : GrScreenContext();
    if (!ctx || ctx->w <= 0 || ctx->h <= 0 || !filename || !*filename) return 1;
    std::vector<png_byte> row;
    try {
        row.resize(size_t(ctx->w) * 3);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    // Saving blocks the program; what it drew just before (its status text)
    // is shown while the file is written.
    gfx_present();
    int fd = open(filename, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? Gr_png_exists : 1;
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(filename);
        return 1;
    }
    bool ok = write_png(f, *ctx, row.data());
    ok = fflush(f) == 0 && ok && !ferror(f);
    ok = fclose(f) == 0 && ok;
    if (!ok) unlink(filename);
    return ok ? 0 : 1;
}
