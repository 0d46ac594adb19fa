// A build whose Cairo has no PDF surface (the browser's) writes no proof.
#include "core/base/error.h"
#include "core/io/proof_sheet.h"

namespace orvex::io {

ProofLayout proofLayout(const TracedSeal&, double) { throw Error("Макет для согласования здесь не записать: нет PDF"); }

std::vector<uint8_t> encodeProofSheet(const model::TSealDesign&, const TracedSeal&, const ProofFields&) {
    throw Error("Макет для согласования здесь не записать: нет PDF");
}

}  // namespace orvex::io
