// The floor of a whole program's cost: a C++ program that reads the 3000 bytes of a planet file and
// exits, and does nothing else. Built with the C++ run-time shared (kosmiq_floor) and linked in
// (kosmiq_floor_static), to stand beside the figures of kosmiq-map and mapcheck.
#include <fstream>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    char bytes[3000];
    in.read(bytes, sizeof bytes);
    return in.gcount() == static_cast<std::streamsize>(sizeof bytes) ? 0 : 1;
}
