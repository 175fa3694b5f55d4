/*
 * Prints a notice to standard error and exits with success.
 */
#include <cstdio>

int main() {
    std::fprintf(stderr, "RunTimeYeb: there is no game to play yet.\n");
    return 0;
}
