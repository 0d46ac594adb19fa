#include "app/pages/page.h"

namespace orvex::app {

Page* makeSealPage(AppState& state, Bindings& bindings) { return new Page(state, bindings); }

}  // namespace orvex::app
