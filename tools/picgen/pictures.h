#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace pg {

// Each picture at its design size times scale (1, or 2 for the "@2x" files of HiDPI screens):
// the same drawing under a scaled painter, so only the sharpness differs.
QImage titleImage(int scale = 1);              // 1025 x 577 title screen
QImage townImage(int scale = 1);               // 1300 x 60 skyline strip
QImage grassImage(int scale = 1);              // 1300 x 21 grass strip
QImage toolbarImage(int index, int scale = 1); // 40 x 40, 0..6
QImage menuImage(int index, int scale = 1);    // 16 x 16, 0..7
constexpr int kToolbarCount = 7;
constexpr int kMenuCount = 8;

// Renders an SVG resource (":/picgen/...") to a transparent square image.
QImage renderSvg(const QString& resource, int size);

// Every lot picture labelled, plus a sample 13 x 8 suburb built from them.
QImage contactSheet();

// A plausible suburb for the sample grid and the title screen: row-major names.
QStringList sampleSuburb(int cols, int rows);

} // namespace pg
