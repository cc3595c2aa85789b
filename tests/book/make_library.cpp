// Writes a generated ride library: make_book_library FOLDER [RIDES] [FIRST-YEAR] [YEARS], or a
// year of training for the diary: make_book_library --diary-year FOLDER YEAR
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library_gen.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--diary-year") {
        const auto rides = vd::book::test::makeDiaryYear(argv[2], std::atoi(argv[3]));
        std::printf("%zu rides in %s\n", rides.size(), argv[2]);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_book_library FOLDER [RIDES] [FIRST-YEAR] [YEARS]\n"
                             "       make_book_library --diary-year FOLDER YEAR\n");
        return 2;
    }
    vd::book::test::LibraryPlan plan;
    if (argc > 2) plan.rides = std::atoi(argv[2]);
    if (argc > 3) plan.firstYear = std::atoi(argv[3]);
    if (argc > 4) plan.years = std::atoi(argv[4]);
    const auto rides = vd::book::test::makeLibrary(argv[1], plan);
    std::printf("%zu rides in %s\n", rides.size(), argv[1]);
    return 0;
}
