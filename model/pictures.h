#pragma once

#include <string>
#include <string_view>

namespace valdorin {

// Lot picture files, relative to the current folder.
inline const std::string kRubblePicture = "budovy/b0.bmp";

// The empty-lot picture for a draw r of Random(125): b1 for 40 % of lots, b2..b10 rarer.
std::string emptyPictureFor(int r);
inline std::string buildingPicture(std::string_view code) {
    return "budovy/" + std::string(code) + ".bmp";
}

} // namespace valdorin
