// The memory driver's keyboard: bytes and terminal sequences from standard
// input become key codes; the end of input reads as Key_closed.
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "tests/graphics/memscreen.hpp"

namespace {

// Standard input reads the given bytes, then its end, while the object lives.
struct Stdin {
    int saved;
    explicit Stdin(const std::string& bytes, bool close_writer = true) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        saved = dup(0);
        dup2(fds[0], 0);
        close(fds[0]);
        writer = fds[1];
        if (close_writer) {
            close(writer);
            writer = -1;
        }
    }
    ~Stdin() {
        if (writer >= 0) close(writer);
        dup2(saved, 0);
        close(saved);
    }
    int writer = -1;
};

struct KeyCase {
    std::string in;
    std::vector<int> codes;
};

const KeyCase key_cases[] = {
    {"5xq", {'5', 'x', 'q', Key_closed, Key_closed}},
    {"\x1b[A\x1b[B\x1b[C\x1b[D", {Key_up, Key_down, Key_right, Key_left, Key_closed}},
    {"\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D",
     {Key_ctrl_up, Key_ctrl_down, Key_ctrl_right, Key_ctrl_left, Key_closed}},
    {"\x1bOP\x1bOQ\x1bOR\x1bOS", {Key_f1, Key_f2, Key_f3, Key_f4, Key_closed}},
    {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {Key_f1, Key_f2, Key_f3, Key_f4, Key_closed}},
    // Sequences of other keys are whole but unknown; a lone ESC is the Escape key.
    {"\x1b[15~b\x1b[1;2A\x1bOx-", {0x100, 'b', 0x100, 0x100, '-', Key_closed}},
    {"\x1bq\x1b\x1b[A", {0x1b, 'q', 0x1b, Key_up, Key_closed}},
    {"\xe9\x60\t", {0xe9, '`', '\t', Key_closed}},
    {"\x1b[1;5", {0x100, Key_closed, Key_closed}},   // cut short by the end of input
    // A sequence ends at its final byte, however long or odd, and is one key;
    // the bytes after it are keys of their own.
    {"\x1b[" + std::string(14, '1') + "Ox", {0x100, 'x', Key_closed}},
    {"\x1b[" + std::string(15, ';') + "O\x1bOP", {0x100, Key_f1, Key_closed}},
    {"\x1b[Ox", {0x100, 'x', Key_closed}},
    {"\x1b[" + std::string(5000, '\x80') + "A5", {0x100, '5', Key_closed}},
    {"\x1bO", {0x100, Key_closed}},
    {"", {Key_closed, Key_closed}},
};

TEST(Keys, TerminalSequencesAndEndOfInput) {
    GrSetDriver("memory");
    for (const KeyCase& c : key_cases) {
        Stdin in(c.in);
        std::vector<int> got;
        for (size_t i = 0; i < c.codes.size(); ++i) got.push_back(GrKeyRead());
        EXPECT_EQ(got, c.codes) << testing::PrintToString(c.in);
    }
}

TEST(Keys, EventsWithoutWindowAreKeysOnly) {
    GrSetDriver("memory");
    Stdin in("x", false);
    GrMouseEvent e;
    GrMouseGetEventT(0x9f, &e, 0);
    EXPECT_EQ(e.flags, Gr_m_keypress);
    EXPECT_EQ(e.key, 'x');
    GrMouseGetEventT(0x9f, &e, 0);   // nothing queued yet
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(e.key, 0);
    close(in.writer);
    in.writer = -1;
    GrMouseGetEventT(0x9f, &e, 1000);
    EXPECT_EQ(e.key, Key_closed);
}

}   // namespace
