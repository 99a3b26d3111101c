// F4: the frame with the graph box, the read-out band and the status line saved
// as the next free numbered PNG image (base name, 000 .. 999, ".png") in the
// program's directory. Entry point: Save_image.
#include "viewer/images.hpp"

#include <string>
#include "config/lookup.hpp"
#include "config/settings.hpp"
#include "datafiles/logfile.hpp"
#include "datafiles/numtext.hpp"
#include "viewer/layout.hpp"

namespace {

constexpr int Image_numbers = 1000;

std::string Three_digits(int n) {
    std::string digits = Integertext(n);
    if (digits.size() == 1) return "00" + digits;
    if (digits.size() == 2) return "0" + digits;
    return digits;
}

std::string Image_name(const std::string& stem, int n) {
    return Cut255(stem + Three_digits(n) + ".png");
}

// The first number from n on whose name is not taken by an existing file;
// Image_numbers when all are taken.
int Free_number(const std::string& stem, int n) {
    while (n < Image_numbers && Is_regular_file(Image_name(stem, n))) ++n;
    return n;
}

void Show_status(const Run& r, const char* text) {
    GrDrawString(text, int(std::char_traits<char>::length(text)), r.sc.Xap1, r.sc.Ymhei - 2,
                 &r.sc.Gtoimg);
}

}   // namespace

void Save_image(Run& r) {
    const Screen& sc = r.sc;
    const std::string stem = Cut255(Program_directory() + Read_image_base());
    int n = Free_number(stem, 0);
    Clear_status_right(sc, r.s.Clrbg);
    if (n == Image_numbers) {
        // Every name is taken: no file of the user's is written over.
        Show_status(r, "no free image name");
        return;
    }
    GrBitBlt(sc.Bitmapb, 0, 0, GrScreenContext(), sc.Xim1, sc.Yim1, sc.Xap1, Image_bottom(sc, r.s),
             GrWRITE);
    Show_status(r, "imaging...");
    // The save creates the file only when it does not exist, so a name found
    // free can still be lost to a program saving beside this one; the next
    // free number is tried then. A directory or special file of the name
    // stays a failure.
    std::string name = Image_name(stem, n);
    int result;
    while ((result = GrSaveContextToPng(sc.Bitmapb, name.c_str())) == Gr_png_exists &&
           Is_regular_file(name)) {
        n = Free_number(stem, n + 1);
        if (n == Image_numbers) {
            Clear_status_right(sc, r.s.Clrbg);
            Show_status(r, "no free image name");
            return;
        }
        name = Image_name(stem, n);
    }
    if (result != 0) {
        Log_line(r.log, "The image file creating has failed!");
        Stopped(r.t, r.Ismice);
    }
    Clear_status_right(sc, r.s.Clrbg);   // "imaging..." goes
}
