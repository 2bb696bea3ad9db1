/*
 * Command-line entry: takes exactly one path and exits with Describe's status.
 */
#include <iostream>

#include "mesh_info.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: meshinfo FILE\n";
        return 1;
    }
    return meshinfo::Describe(argv[1], std::cout, std::cerr);
}
