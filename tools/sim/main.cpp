// valdorin-sim: plays one game of Valdorin without a window, from commands on standard input.
#include "driver.h"

#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    valdorin::sim::Driver driver(std::cout, std::cerr);
    return driver.run(std::cin);
}
