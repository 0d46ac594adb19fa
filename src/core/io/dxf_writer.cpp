// DXF of a vector page through dxflib: units millimetres, y upwards from the
// page's bottom-left corner, every contour of the ink a closed polyline on
// layer ENGRAVE (curves flattened to the settings' tolerance), cut lines
// closed on CUT (red, hairline), marks on MARKS. R2000 writes LWPOLYLINEs,
// R12 (AC1009) POLYLINE/VERTEX/SEQEND.
#include <dl_dxf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/io/vector_page.h"

namespace orvex::io {

namespace {

// AutoCAD shows colour 7 in the contrast colour of the background.
constexpr int kRed = 1, kWhite = 7;  // AutoCAD colour indices; 7 draws black on white
constexpr int kHairline = 0;         // lineweight 0.00 mm

// dxflib writes to a named file: an anonymous memory file stands in, so the
// bytes reach the caller's atomic save without a temporary file on disk.
class MemoryFile {
public:
    // memfd_create gives a file that lives only in memory, and MFD_CLOEXEC keeps it out of child
    // processes. A negative descriptor is reported before dxflib is involved.
    MemoryFile() : fd_(memfd_create("orvex-dxf", MFD_CLOEXEC)) {
        if (fd_ < 0) throw Error("DXF output failed: no memory file");
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    // The /proc path lets dxflib open the memory file by name. It stays valid only while this
    // object holds the descriptor.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }
    // pread reads from offset 0 whatever file position the writer left, 64 KiB at a time until a
    // read returns 0, so the whole file comes back however large it is.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        uint8_t buf[65536];
        off_t at = 0;
        for (;;) {
            const ssize_t n = pread(fd_, buf, sizeof buf, at);
            if (n < 0) throw Error("DXF output failed: the memory file could not be read");
            if (n == 0) break;
            out.insert(out.end(), buf, buf + n);
            at += n;
        }
        return out;
    }

private:
    int fd_;
};

}  // namespace

// Sections go in DXF's fixed order: header, tables, blocks, entities, and objects for R2000 only.
std::vector<uint8_t> writeDxfPage(const VectorPage& page, const VectorSettings& settings) {
    const bool r12 = settings.dxfVersion == DxfVersion::R12;
    MemoryFile file;
    DL_Dxf dxf;
    // AC1009 is R12 and AC1015 is R2000. The version given here decides which entity forms dxflib
    // writes.
    std::unique_ptr<DL_WriterA> dw(dxf.out(file.path().c_str(), r12 ? DL_Codes::AC1009 : DL_Codes::AC1015));
    if (!dw || dw->openFailed()) throw Error("DXF output failed: the memory file could not be opened");

    dxf.writeHeader(*dw);
    // The extents are set to the page rectangle, so zooming to extents frames the whole page,
    // blank margins included.
    dw->dxfString(9, "$INSUNITS");
    dw->dxfInt(70, 4);  // millimetres
    dw->dxfString(9, "$MEASUREMENT");
    dw->dxfInt(70, 1);  // metric
    dw->dxfString(9, "$EXTMIN");
    dw->dxfReal(10, 0);
    dw->dxfReal(20, 0);
    dw->dxfReal(30, 0);
    dw->dxfString(9, "$EXTMAX");
    dw->dxfReal(10, page.widthMm);
    dw->dxfReal(20, page.heightMm);
    dw->dxfReal(30, 0);
    dw->sectionEnd();

    dw->sectionTables();
    dxf.writeVPort(*dw);
    // The count passed to tableLinetypes must match the three linetypes written below it.
    dw->tableLinetypes(3);
    dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw->tableEnd();
    struct Layer {
        const char* name;
        int colour, weight;
    };
    // Layer 0 and ENGRAVE are always declared. CUT and MARKS are declared only when the page has
    // such lines, which keeps the count given to tableLayers equal to the layers written. A weight
    // of -3 is DXF's default lineweight.
    std::vector<Layer> layers = {{"0", kWhite, -3}, {kEngraveLayer, kWhite, -3}};
    if (!page.cutLines.empty()) layers.push_back({kCutLayer, kRed, kHairline});
    if (!page.marks.empty()) layers.push_back({kMarksLayer, kWhite, -3});
    dw->tableLayers(static_cast<int>(layers.size()));
    for (const Layer& l : layers)
        dxf.writeLayer(*dw, DL_LayerData(l.name, 0), DL_Attributes("", l.colour, l.weight, "CONTINUOUS", 1.0));
    dw->tableEnd();
    dw->tableStyle(1);
    dxf.writeStyle(*dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw->tableEnd();
    dxf.writeView(*dw);
    dxf.writeUcs(*dw);
    dw->tableAppid(1);
    dxf.writeAppid(*dw, "ACAD");
    dw->tableEnd();
    dxf.writeDimStyle(*dw, 2.5, 0.625, 0.625, 0.625, 2.5);
    // Only R2000's table set has block records; R12 gets none.
    if (!r12) {
        dxf.writeBlockRecord(*dw);
        dw->tableEnd();
    }
    dw->sectionEnd();

    dw->sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(*dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(*dw, name);
    }
    dw->sectionEnd();

    dw->sectionEntities();
    auto polyline = [&](const std::vector<PointD>& points, bool closed, const char* layer, int weight) {
        if (points.size() < 2) return;
        // Colour 256 is BYLAYER, so each entity takes its layer's colour. A polyline with fewer
        // than two points is skipped.
        dxf.writePolyline(*dw, DL_PolylineData(static_cast<int>(points.size()), 0, 0, closed ? 1 : 0),
                          DL_Attributes(layer, 256, weight, "BYLAYER", 1.0));
        // Page points run from the top-left with y downwards; heightMm - y turns them upwards from
        // the bottom-left. On a 100 mm page, y 20 becomes 80.
        for (const PointD& p : points) dxf.writeVertex(*dw, DL_VertexData(p.x, page.heightMm - p.y, 0, 0));
        dxf.writePolylineEnd(*dw);
    };
    for (const PlacedSeal& seal : page.seals)
        for (const auto& contour : flattenedContours(seal, settings.flattenMm))
            polyline(contour, true, kEngraveLayer, -1);
    for (const auto& line : page.cutLines) polyline(line, true, kCutLayer, kHairline);
    for (const auto& mark : page.marks) polyline(mark, false, kMarksLayer, -1);
    dw->sectionEnd();

    if (!r12) {
        dxf.writeObjects(*dw);
        dxf.writeObjectsEnd(*dw);
    }
    dw->dxfEOF();
    // The writer is closed before bytes() so that its buffered output reaches the memory file.
    dw->close();
    return file.bytes();
}

}  // namespace orvex::io
