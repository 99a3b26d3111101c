// Fuzz target of the memory driver's key reader: the bytes are standard input,
// the key codes read until its end are compared with a plain decoding of the
// same bytes by whole strings, and after the end every read gives Key_closed
// with no byte held back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/graphics/grx.hpp"

namespace {

struct Sequence {
    const char* seq;
    int code;
};
const Sequence sequences[] = {{"[A", Key_up},
                              {"[B", Key_down},
                              {"[C", Key_right},
                              {"[D", Key_left},
                              {"[1;5A", Key_ctrl_up},
                              {"[1;5B", Key_ctrl_down},
                              {"[1;5C", Key_ctrl_right},
                              {"[1;5D", Key_ctrl_left},
                              {"OP", Key_f1},
                              {"OQ", Key_f2},
                              {"OR", Key_f3},
                              {"OS", Key_f4},
                              {"[11~", Key_f1},
                              {"[12~", Key_f2},
                              {"[13~", Key_f3},
                              {"[14~", Key_f4}};

int Code_of(const std::string& seq) {
    for (const Sequence& s : sequences)
        if (seq == s.seq) return s.code;
    return 0x100;
}

// ESC then "O" and one byte, "[" up to a byte from 0x40 to 0x7e, or ESC alone.
std::vector<int> Decode_plainly(const std::string& in) {
    std::vector<int> codes;
    std::size_t i = 0;
    while (i < in.size()) {
        const unsigned char b = static_cast<unsigned char>(in[i++]);
        if (b != 0x1b || i == in.size() || (in[i] != '[' && in[i] != 'O')) {
            codes.push_back(b);
            continue;
        }
        const std::size_t start = i++;
        std::size_t end = std::string::npos;   // one past the sequence's last byte
        if (in[start] == 'O') {
            if (i < in.size()) end = i + 1;
        } else {
            for (std::size_t j = i; j < in.size() && end == std::string::npos; j++)
                if (in[j] >= 0x40 && in[j] <= 0x7e) end = j + 1;
        }
        if (end == std::string::npos) {   // cut short by the end of input
            codes.push_back(0x100);
            break;
        }
        codes.push_back(Code_of(in.substr(start, end - start)));
        i = end;
    }
    return codes;
}

// Standard input reads exactly these bytes, then its end.
void Set_stdin(const std::uint8_t* data, std::size_t size) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    if (size > 0 && write(fds[1], data, size) != ssize_t(size))
        std::abort();   // max_len < pipe size
    close(fds[1]);
    if (dup2(fds[0], 0) != 0) std::abort();
    close(fds[0]);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool driver = GrSetDriver("memory") != 0;
    if (!driver) std::abort();
    const std::vector<int> want =
        Decode_plainly(std::string(reinterpret_cast<const char*>(data), size));
    Set_stdin(data, size);
    for (int code : want)
        if (GrKeyRead() != code) std::abort();
    // The end of input: Key_closed, also when asked again, and nothing left over.
    if (GrKeyRead() != Key_closed || GrKeyRead() != Key_closed) std::abort();
    char extra;
    if (read(0, &extra, 1) != 0) std::abort();
    return 0;
}
