// Small pictures and helpers shared by the retouching tests.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/raster/bitmap.h"
#include "core/base/progress.h"

namespace orvex::retouch::testing {

using raster::Bitmap;
using raster::PixelFormat;

inline const TColor kRed = makeColor(255, 0, 0);
inline const TColor kGreen = makeColor(0, 255, 0);
inline const TColor kBlue = makeColor(0, 0, 255);
inline const TColor kGrey = makeColor(132, 132, 132);  // reads back as written: 132 = 8 * 16 + 4

inline Bitmap paper(int w, int h) { return Bitmap(w, h, PixelFormat::Rgb555); }

// A disk of four inks in diagonal bands on white paper: horizontal runs of one
// colour, colour changes inside the ink, and paper all round.
inline Bitmap bandedDisk(int n) {
    Bitmap b = paper(n, n);
    const TColor inks[] = {clBlack, kRed, kBlue, kGrey};
    const double c = (n - 1) / 2.0, r = n * 0.4;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= r * r) b.setPixel(x, y, inks[(x / 5 + y / 3) % 4]);
    return b;
}

inline Bitmap solidDisk(int n, double radius) {
    Bitmap b = paper(n, n);
    const double c = n / 2;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= radius * radius) b.setPixel(x, y, clBlack);
    return b;
}

inline int countColour(const Bitmap& b, TColor colour) {
    int count = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) count += b.pixel(x, y) == colour;
    return count;
}

struct RecordingSink : ProgressSink {
    std::vector<std::pair<std::string, int>> reports;
    int clears = 0;
    void progress(std::string_view caption, int percent) override { reports.emplace_back(caption, percent); }
    void clear() override { ++clears; }
    // Every percentage 0..100 once, in order, all under one caption.
    bool countedUpFully(std::string_view caption) const {
        if (reports.size() != 101) return false;
        for (int i = 0; i <= 100; ++i)
            if (reports[i].first != caption || reports[i].second != i) return false;
        return true;
    }
};

}  // namespace orvex::retouch::testing
