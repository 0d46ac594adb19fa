// Helpers of the seal makers' output tests: temporary files, running the
// rasterisers a maker's tools would (rsvg-convert, pdftoppm), reading what
// they draw back as an ink mask, and comparing ink.
#pragma once

#include <charconv>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/raster/bitmap.h"

namespace orvex::io::testing {

inline bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The makers' rasterisers the checks draw our files with are part of the
// test set-up (scripts/deps.sh installs them): missing, the check fails
// rather than passing unchecked.
inline bool requireTool(const std::string& name) {
    if (haveTool(name)) return true;
    ADD_FAILURE() << name << " is not installed; scripts/deps.sh installs it";
    return false;
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A PNG as an ink mask: ink where the pixel is more than half covered and
// darker than mid-grey once laid on white paper.
inline raster::Bitmap readPngMask(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_GA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    raster::Bitmap mask(static_cast<int>(image.width), static_cast<int>(image.height), raster::PixelFormat::Mono1);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * mask.width() + x) * 2;
            const int onWhite = (p[0] * p[1] + 255 * (255 - p[1])) / 255;
            mask.row8(y)[x] = onWhite < 128 ? 0x00 : 0xFF;
        }
    return mask;
}

// The pixels an ink mask's ink spans, edges included; right < left when it has none.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right + 1 - left; }
    int height() const { return bottom + 1 - top; }
};
inline InkBox inkBox(const raster::Bitmap& mask) {
    InkBox box{mask.width(), mask.height(), -1, -1};
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.row8(y)[x] == 0) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// rsvg-convert or pdftoppm draw the file at side x side pixels; an empty
// bitmap when the tool failed.
inline raster::Bitmap rasteriseFile(const std::filesystem::path& file, int side) {
    const std::filesystem::path png = file.string() + ".png";
    const std::string s = std::to_string(side);
    std::string command;
    if (file.extension() == ".svg")
        command = "rsvg-convert -w " + s + " -h " + s + " '" + file.string() + "' -o '" + png.string() + "'";
    else
        command = "pdftoppm -png -singlefile -scale-to-x " + s + " -scale-to-y " + s + " '" + file.string() + "' '" +
                  (file.string() + "") + "'";
    if (std::system((command + " 2>/dev/null").c_str()) != 0) return {};
    return readPngMask(png.string());
}

// Ink pixels both masks share over ink pixels either has (1 when neither has ink).
inline double inkOverlap(const raster::Bitmap& a, const raster::Bitmap& b) {
    int64_t both = 0, either = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool ia = a.row8(y)[x] == 0, ib = b.row8(y)[x] == 0;
            both += ia && ib;
            either += ia || ib;
        }
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

// The page of a vector file in millimetres: the SVG's width and height in mm,
// the PDF's MediaBox and the EPS bounding box in points.
struct PageMm {
    double width = 0, height = 0;
};
// A number as PostScript and SVG write it: with a point, whatever the C
// library's locale says (std::stod would stop at the point on a Russian desktop).
inline double pointNumber(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

inline PageMm pageSizeMm(const std::string& text) {
    std::smatch m;
    constexpr double kMmPerPoint = 25.4 / 72;
    if (std::regex_search(text, m, std::regex(R"(<svg[^>]*width="([0-9.]+)mm" height="([0-9.]+)mm")")))
        return {pointNumber(m[1]), pointNumber(m[2])};
    if (std::regex_search(text, m, std::regex(R"(/MediaBox \[ *0 0 ([0-9.]+) ([0-9.]+) *\])")))
        return {pointNumber(m[1]) * kMmPerPoint, pointNumber(m[2]) * kMmPerPoint};
    if (std::regex_search(text, m, std::regex(R"(%%HiResBoundingBox: 0 0 ([0-9.]+) ([0-9.]+))")))
        return {pointNumber(m[1]) * kMmPerPoint, pointNumber(m[2]) * kMmPerPoint};
    return {};
}

// What a command printed on stdout and stderr, and its exit status.
inline std::pair<int, std::string> runCommand(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return {-1, out};
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return {pclose(p), out};
}

// A number in C notation, whatever the C library's locale (tests also run
// under ru_RU, where strtod stops at the point).
inline double cNumber(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// What ezdxf (Debian's python3-ezdxf, under Debian's own Python) reads in a
// DXF: the header's version, units and extents, and each entity of the model
// space with its layer, type, whether it is closed and its extent.
struct DxfFacts {
    std::string version;
    int insunits = 0;
    double extMaxX = 0, extMaxY = 0;
    struct Entity {
        std::string layer, type;
        bool closed = false;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    std::vector<Entity> entities;
};

inline bool requireEzdxf() {
    if (runCommand("/usr/bin/python3 -c 'import ezdxf'").first == 0) return true;
    ADD_FAILURE() << "python3-ezdxf is not installed; scripts/deps.sh installs it";
    return false;
}

inline DxfFacts readDxf(const std::filesystem::path& file) {
    static const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('version', doc.dxfversion)
print('insunits', doc.header.get('$INSUNITS', 0))
print('extmax', *doc.header.get('$EXTMAX', (0, 0, 0))[:2])
for e in doc.modelspace():
    if e.dxftype() == 'LWPOLYLINE':
        pts, closed = [(p[0], p[1]) for p in e.get_points('xy')], e.closed
    elif e.dxftype() == 'POLYLINE':
        pts, closed = [(p[0], p[1]) for p in e.points()], e.is_closed
    else:
        pts, closed = [], False
    xs, ys = [p[0] for p in pts] or [0], [p[1] for p in pts] or [0]
    print('entity', e.dxf.layer, e.dxftype(), int(bool(closed)), min(xs), min(ys), max(xs), max(ys))
)";
    const std::filesystem::path py = file.string() + ".py";
    writeBytes(py, std::vector<uint8_t>(script, script + std::strlen(script)));
    const auto [status, out] = runCommand("/usr/bin/python3 '" + py.string() + "' '" + file.string() + "'");
    EXPECT_EQ(status, 0) << out;
    DxfFacts facts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        if (key == "version" && rest.size() == 1) facts.version = rest[0];
        else if (key == "insunits" && rest.size() == 1) facts.insunits = std::atoi(rest[0].c_str());
        else if (key == "extmax" && rest.size() == 2) facts.extMaxX = cNumber(rest[0]), facts.extMaxY = cNumber(rest[1]);
        else if (key == "entity" && rest.size() == 7)
            facts.entities.push_back({rest[0], rest[1], rest[2] == "1", cNumber(rest[3]), cNumber(rest[4]),
                                      cNumber(rest[5]), cNumber(rest[6])});
    }
    return facts;
}

}  // namespace orvex::io::testing
