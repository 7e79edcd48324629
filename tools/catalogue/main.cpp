// zen-catalogue SOURCE OUTPUT: converts the data folder of d3-celestial
// 0.7.35 (SOURCE) into the program's data files in OUTPUT and prints the
// validation report. Exit code 0 when every file was written, 1 otherwise.
#include <cstdio>
#include <string>

#include "catalogue.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zen-catalogue SOURCE-DATA-FOLDER OUTPUT-FOLDER\n");
        return 1;
    }
    catalogue::Catalogue built;
    std::string error;
    if (!catalogue::BuildCatalogue(argv[1], &built, &error) ||
        !catalogue::WriteCatalogue(built, argv[2], &error)) {
        for (const std::string& line : built.report) {
            std::printf("%s\n", line.c_str());
        }
        std::fprintf(stderr, "zen-catalogue: %s\n", error.c_str());
        return 1;
    }
    std::printf("Catalogue written to %s\n", argv[2]);
    for (const std::string& line : built.report) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
