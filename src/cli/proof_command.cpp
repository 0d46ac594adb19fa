// orvex-cli proof: the proof a shop sends its client to sign before the
// rubber is made (the page itself is io::encodeProofSheet's); batch --proof
// writes one beside each row's output.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/export_options.h"
#include "core/base/error.h"
#include "core/base/files.h"
#include "core/io/proof_sheet.h"
#include "core/model/placeholders.h"

namespace orvex::cli {

std::string proofHelp() {
    return "usage: orvex-cli proof DESIGN.rvx OUT.pdf [--order N] [--client TEXT] [--shop TEXT]\n"
           "\n"
           "Writes the proof the client signs before the stamp is made: one A4 page with\n"
           "the seal at its true size and its size in mm, the seal enlarged 3:1 (2:1 when\n"
           "three times does not fit the page; a seal too large for that stays 1:1 alone),\n"
           "the shop, today's date, the order, the client and the line \"Макет согласован\".\n"
           "The designs batch makes from a template get their proofs with --proof, with\n"
           "the template's name and the row's values as a table.\n"
           "Options:\n"
           "  --order N      the order's number (a blank to fill by hand without it)\n"
           "  --client TEXT  the client (likewise)\n"
           "  --shop TEXT    the shop's name (default: $ORVEX_SHOP_NAME)\n";
}

namespace {

// An empty --shop falls back to io::shopNameSetting(). The date is taken from the clock when the
// fields are built.
io::ProofFields proofFields(const std::string& shop) {
    io::ProofFields fields;
    fields.shop = shop.empty() ? io::shopNameSetting() : shop;
    fields.date = io::proofDate(std::time(nullptr));
    return fields;
}

// A ring text that does not fit its ring is said on stderr after the
// design's name, as render says it: the client is about to sign the seal.
void saveProof(const std::string& out, const model::TSealDesign& design, const io::ProofFields& fields,
               const std::string& designPath) {
    // Building the proof and writing it both run inside namingFile, so their failures name the
    // output. Ring overflows are printed before the file is written, and they name the design, not
    // the PDF.
    namingFile(out, [&] {
        const io::DesignProof proof = io::proofOfDesign(design, fields);
        for (const std::string& overflow : proof.overflows)
            std::fprintf(stderr, "%s: %s\n", quotedName(designPath).c_str(), overflow.c_str());
        writeFileAtomically(out, proof.pdf);
    });
}

}  // namespace

// Used for batch --proof. The template's name is its file stem, so "forms/ooo.rvx" gives "ooo".
void saveTemplateProof(const std::string& out, const model::TSealDesign& filled, const std::string& templatePath,
                       const model::TSealDesign& templateDesign, const std::map<std::string, std::string>& values,
                       const std::string& shop) {
    io::ProofFields fields = proofFields(shop);
    fields.templateName = std::filesystem::path(templatePath).stem().string();
    // The rows follow the order of placeholderNames. A placeholder the row's values lack still
    // gets a row, with an empty value, so the table lists every placeholder of the template.
    for (const std::string& name : model::placeholderNames(templateDesign)) {
        const auto v = values.find(name);
        fields.values.emplace_back(name, v == values.end() ? std::string() : v->second);
    }
    // The folders the proof pattern names are made, as the output's are.
    if (const std::filesystem::path folder = std::filesystem::path(out).parent_path(); !folder.empty()) {
        // The error is dropped here; a folder that could not be made shows only through the write
        // in saveProof.
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    saveProof(out, filled, fields, templatePath);
}

// The first two plain words are the design and the output; a third is refused as a second output.
// Without --order or --client those fields stay empty, which help describes as blanks to fill by
// hand.
int runProof(const std::vector<std::string>& args) {
    ArgReader in(args);
    std::vector<std::string> files;
    std::string order, client, shop;
    while (in.more()) {
        const std::string a = in.next();
        if (a == "--order") order = in.value(a);
        else if (a == "--client") client = in.value(a);
        else if (a == "--shop") shop = in.value(a);
        else if (isOption(a)) throw unknownOption(a);
        else if (files.size() < 2) files.push_back(a);
        else throw secondOutput(a);
    }
    if (files.size() != 2) throw UsageError("usage: orvex-cli proof DESIGN.rvx OUT.pdf (see orvex-cli proof --help)");
    const std::string& out = files[1];
    // Only the output's extension is checked; a proof is always a PDF.
    if (io::pictureKindOf(out) != io::PictureKind::Pdf) throw UsageError("output must end in .pdf: " + quotedName(out));
    io::ProofFields fields = proofFields(shop);
    fields.order = order;
    fields.client = client;
    saveProof(out, loadDesignOrStartup(files[0]), fields, files[0]);
    return kExitOk;
}

}  // namespace orvex::cli
