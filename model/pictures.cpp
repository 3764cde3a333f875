/*
 * Turns a draw into one of ten empty-lot pictures; r from 50 to 109 gives 2 to 7.
 */
#include "pictures.h"

namespace valdorin {

std::string emptyPictureFor(int r) {
    int number;
    if (r < 50)
        number = 1;
    else if (r < 110)
        number = r / 10 - 3;
    else if (r < 115)
        number = 8;
    else if (r < 119)
        number = 9;
    else
        number = 10;
    return "budovy/b" + std::to_string(number) + ".bmp";
}

} // namespace valdorin
