// F4: the frame with the graph box, the read-out band and the status line saved
// as the next free numbered PNG image (base name, 000 .. 999, ".png") in the
// program's directory. Entry point: Save_image.
#include "viewer/images.hpp"

#include <string>
#include "config/lookup.hpp"
#include "config/settings.hpp"
#include "datafiles/logfile.hpp"
#include "datafiles/numtext.hpp"

namespace {

constexpr int Image_numbers = 1000;

std::string Three_digits(int n) {
    std::string digits = Integertext(n);
    if (digits.size() == 1) return "00" + digits;
    if (digits.size() == 2) return "0" + digits;
    return digits;
}

// The first name not taken by an existing file; empty when all are taken.
std::string Free_image_name() {
    std::string stem = Cut255(Program_directory() + Read_image_base());
    for (int n = 0; n < Image_numbers; ++n) {
        std::string name = Cut255(stem + Three_digits(n) + ".png");
        if (!Is_regular_file(name)) return name;
    }
    return std::string();
}

// The status line right of its text, where "imaging..." is shown.
void Clear_status_right(const Run& r) {
    const Screen& sc = r.sc;
    GrSetClipBox(sc.Bw + 2, sc.Ymhei + 1 - sc.Hei, sc.Xmax, sc.Ymhei + 1);
    GrClearClipBox(r.s.Clrbg);
}

void Show_status(const Run& r, const char* text) {
    GrDrawString(text, int(std::char_traits<char>::length(text)), r.sc.Xap1, r.sc.Ymhei - 2,
                 &r.sc.Gtoimg);
}

}  // namespace

void Save_image(Run& r) {
    const Screen& sc = r.sc;
    std::string name = Free_image_name();
    Clear_status_right(r);
    if (name.empty()) {
        // Every name is taken: no file of the user's is written over.
        Show_status(r, "no free image name");
        return;
    }
    int bottom = r.s.Iwp > 799 ? sc.Ymhei + 1 : sc.Ymhei;
    GrBitBlt(sc.Bitmapb, 0, 0, GrScreenContext(), sc.Xim1, sc.Yim1, sc.Xap1, bottom, GrWRITE);
    Show_status(r, "imaging...");
    if (GrSaveContextToPng(sc.Bitmapb, name.c_str()) != 0) {
        Log_line(r.log, "The image file creating has failed!");
        Stopped(r.t, r.Ismice);
    }
    GrClearClipBox(r.s.Clrbg);
}
